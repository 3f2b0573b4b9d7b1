#pragma once
// Criteria-text filter of the older list forms: the user writes a condition over the
// list query's columns (operator buttons add one comparison at a time) and picks a
// sort; the dialog builds the command around the list's base query and tests it with
// a condition that is never true before handing it back.
#include "core/framework/filter_dialog.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace korva::framework {

class TF_FiltroGlobal : public FilterDialogBase {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget* parent = nullptr);

    // Builds the command for MainTable. With Oculto the dialog is not shown: a failing
    // test shows its message and ends the caller's operation (korva::Abort). Shown and
    // cancelled, it returns MainTable's current text.
    QString Filtro(db::Query& MainTable, bool Oculto);

    // Operator buttons.
    virtual void SpeedButton3Click();    // =
    virtual void SpeedButton6Click();    // <>
    virtual void SpeedButton14Click();   // <
    virtual void SpeedButton16Click();   // >
    virtual void SpeedButton13Click();   // <=
    virtual void SpeedButton15Click();   // >=
    virtual void SpeedButton7Click();    // Iniciado por
    virtual void SpeedButton11Click();   // Contendo
    virtual void SpeedButton10Click();   // Finalizado por
    virtual void SpeedButton12Click();   // Período
    virtual void SpeedButton9Click();    // E
    virtual void SpeedButton8Click();    // OU
    virtual void SpeedButton4Click();    // (
    virtual void SpeedButton5Click();    // )
    virtual void SpeedButton1Click();    // Limpar
    virtual void SpeedButton2Click();    // Restaurar
    virtual void B_adicionaClick();
    virtual void B_RemoveClick();
    virtual void ListFieldOrderDblClick();
    virtual void ListFieldOrderSelectDblClick();
    virtual void ListFieldWhereDblClick() {}
    virtual void B_OKClick();
    virtual void B_CancelaClick();

    // Set by the list form before Filtro; read afterwards.
    QString ResultCommand;
    std::vector<FilterParameter> ParametersValues;
    int ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    QTabWidget* PageControl1;
    QListWidget* ListFieldWhere;
    QPlainTextEdit* MemoWhere;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QGroupBox* GroupBox1;
    QToolButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8,
        *SpeedButton9, *SpeedButton10, *SpeedButton11, *SpeedButton12, *SpeedButton13, *SpeedButton14,
        *SpeedButton15, *SpeedButton16;
    QListWidget* ListFieldOrder;
    QListWidget* ListFieldOrderSelect;
    QToolButton* B_adiciona;
    QToolButton* B_Remove;
    QCheckBox* ckDesc;
    db::Query* Query1;

    // The sort list as comma text (each item a column name, " desc" for descending).
    QString orderCommaText() const;
    void setOrderCommaText(const QString& text);

private:
    // Builds ResultCommand and tests it; false (after the message) when the test fails.
    bool buildAndTest();
    void appendText(const QString& text);
    void comparison(sqltext::FilterOperator op, const QString& caption);
    void like(sqltext::FilterOperator op, const QString& caption);
    // The selected column of ListFieldWhere, or null.
    const db::Field* selectedField() const;
    void appendBuilt(const std::function<QString()>& build);

    db::Query* MTable = nullptr;
    QString StrWhere;
};

// Lets the list forms reach this dialog and TF_FiltroGlobal2 (called once at start-up).
void registerFilterDialogs();

} // namespace korva::framework

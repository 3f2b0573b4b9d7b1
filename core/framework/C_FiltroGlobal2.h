#pragma once
// Criteria-grid filter of the newer list forms: rows of connector, column, operator
// and one or two values; on OK the dialog rewrites the list's query from its WHERE
// marker on, tests it with a condition that is never true and reopens it.
#include "core/framework/list_hooks.h"
#include "core/framework/filter_dialog.h"
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace korva::framework {

class TF_FiltroGlobal2 : public FilterDialogBase, public FiltroGlobal2Dialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);

    // Shows the criteria of Q_Criterio; on OK rewrites, tests and reopens MTable and sets OK.
    void Filtro(db::Query& MTable);

    // FiltroGlobal2Dialog
    db::Query& criterio() override { return *Q_Criterio; }
    void filtro(db::Query& mainTable) override { Filtro(mainTable); }
    bool ok() const override { return OK; }
    void release() override { free(); }

    virtual void B_OK1Click();
    virtual void B_Cancela1Click();
    virtual void Q_CriterioAfterInsert();
    virtual void DBEdit1Click(int row);
    virtual void DBEdit2Click(int row);
    virtual void DBComboBox2Change(int row);
    // Navigator: new row at the current one, delete the current row (no confirmation).
    virtual void InsertClick();
    virtual void DeleteClick();

    bool OK = false;

    QFrame* DBNavigator1;
    QToolButton* nbInsert;
    QToolButton* nbDelete;
    QScrollArea* DBCtrlGrid1;
    db::Query* Q_Criterio;
    db::UpdateSql Upd_Criterio;
    db::Query* QryTeste;

    // The controls of one criteria row (as the row shows them).
    struct RowControls {
        QFrame* panel;
        QComboBox* DBComboBox3;   // CONECTOR
        QComboBox* DBComboBox1;   // CAMPO
        QComboBox* DBComboBox2;   // OPERADOR
        QLineEdit* DBEdit1;       // VALOR1
        QLineEdit* DBEdit2;       // VALOR2
    };
    const std::vector<RowControls>& rows() const { return rows_; }
    // Rebuilds the row controls from Q_Criterio.
    void refreshRows();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void writeField(int row, const QString& field, const QString& text);
    QString rowText(int row, const QString& field) const;
    void applyValueStates(int row);

    QStringList columnNames_;
    QString CampoDefault;
    std::vector<FilterParameter> ParametersValues;
    std::vector<RowControls> rows_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    bool loading_ = false;
};

} // namespace korva::framework

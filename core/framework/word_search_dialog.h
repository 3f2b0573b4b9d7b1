#pragma once
// The shared part of the search dialogs that narrow a query's rows by a word typed
// for one of its columns: the search panel (word, column, operator, case options),
// the toolbar, the popup menus, the grid and the rewriting of the dialog's query
// between its marker lines.
#include "core/framework/search_support.h"
#include "platform/ui/data_grid.h"
#include "core/framework/form_parts.h"
#include "platform/ui/form.h"
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <type_traits>

namespace korva::framework {

// Shows or hides a button of a toolbar row (a button inside a QToolBar is shown
// through its action).
template <class Bar>
void showToolButton(Bar* bar, QToolButton* button, bool visible)
{
    if constexpr (std::is_base_of_v<QToolBar, Bar>) {
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == button) {
                a->setVisible(visible);
                return;
            }
    }
    button->setVisible(visible);
}

class WordSearchDialog : public ui::Form {
    Q_OBJECT
public:
    struct Options {
        QStringList operators;          // entries of ComboBox2, in order
        bool searchButtonInPanel;       // B_Pesquisa in the panel, or B_Localiza in the toolbar
        QString gridName;               // objectName of the grid
    };
    WordSearchDialog(const Options& options, QWidget* parent = nullptr);

    // Comparison text of the word search.
    QString Predicado(const QString& operador, const QString& valor) const;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
    virtual void DBGrid1DblClick();
    virtual void DBGrid3D1DblClick();
    virtual void DBGrid1TitleClick(int column);
    // The word search: the previous condition is replaced by the new one.
    virtual void Search();

    // Components.
    QFrame* Panel_ToolBar;
    decltype(ToolbarParts::ToolBar1) ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza = nullptr;     // toolbar search button (B_Pesquisa when in the panel)
    QToolButton* B_Tabela = nullptr;
    QFrame* Panel1;
    QLineEdit* Word_Search;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DataGrid* grid;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Localizar1;
    db::Query* Query;

protected:
    // The search button of this dialog.
    QToolButton* searchButton() const { return searchButton_; }
    sqltext::CaseOption caseOption() const;
    // "WHERE ..." from the word, the column, the operator and the case option.
    QString wordSearchLine() const;
    // ComboBox1 := the query's column names.
    void fillColumnList();
    // Selects entry index (0-based) when it exists.
    static void selectEntry(QComboBox* box, int index);
    // Shows or hides the search panel and its commands.
    void offerWordSearch(bool on);
    bool wordSearchOffered() const { return wordSearchOffered_; }
    QVBoxLayout* body() const { return body_; }

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QToolButton* searchButton_ = nullptr;
    QVBoxLayout* body_;
    bool wordSearchOffered_ = false;
};

} // namespace korva::framework

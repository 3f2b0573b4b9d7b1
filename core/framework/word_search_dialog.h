#pragma once
// The shared part of the search dialogs that narrow a query's rows by a word typed
// for one of its columns: the search panel (word, column, operator, case options),
// the toolbar, the popup menus, the grid and the rewriting of the dialog's query
// between its marker lines.
#include "core/framework/search_dialog_frame.h"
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

class WordSearchDialog : public SearchDialogFrame {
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

    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
    void DBGrid1TitleClick(int column) override;
    // The word search: the previous condition is replaced by the new one.
    virtual void Search();

    // Components.
    QToolButton* B_Localiza = nullptr;     // toolbar search button (B_Pesquisa when in the panel)
    QToolButton* B_Tabela = nullptr;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DataGrid* grid;
    QAction* Localizar1;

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
    void wordEnter() override { Localizar1Click(); }

private:
    QToolButton* searchButton_ = nullptr;
    bool wordSearchOffered_ = false;
};

} // namespace korva::framework

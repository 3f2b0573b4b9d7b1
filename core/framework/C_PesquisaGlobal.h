#pragma once
// Parameter search dialog: the caller fills the dialog's query (with a text
// parameter WordSearch when the word search is offered) and its fields, then calls
// Open; the word typed is bound to that parameter.
#include "core/framework/search_support.h"
#include "platform/ui/data_grid.h"
#include "core/framework/form_parts.h"
#include "platform/ui/form.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <exception>
#include <vector>

namespace korva::framework {

class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Returns column ResultField of the picked row, or null when cancelled.
    db::Value Open();
    // Column index (1-based) of the row picked by the last successful Open.
    db::Value GetResults(int index) const;

    void FormShow() override;
    virtual void B_PesquisaClick();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Pesquisar1Click();
    virtual void Pesquisar2Click();
    virtual void DBGrid1DblClick();
    virtual void DBGrid3D1DblClick();
    virtual void DBGrid1TitleClick(int column);

    int ResultField = 1;
    bool WordSearch = true;
    db::Query* Query;

    QFrame* Panel_ToolBar;
    decltype(ToolbarParts::ToolBar1) ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QToolButton* B_Pesquisa;
    QLabel* Label1;
    QLineEdit* Word_Search;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    ui::DataGrid* DBGrid1;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Pesquisar2;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void setWordParameter();
    // FormShow's work: the search panel, the word parameter and the reopening.
    void startSearch();
    std::vector<db::Value> Results;
    bool opening_ = false;
    std::exception_ptr showFailure_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace korva::framework

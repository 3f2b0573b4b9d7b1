#pragma once
// Parameter search dialog: the caller fills the dialog's query (with a text
// parameter WordSearch when the word search is offered) and its fields, then calls
// Open; the word typed is bound to that parameter.
#include "core/framework/search_dialog_frame.h"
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

class TF_PesquisaGlobal : public SearchDialogFrame {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Returns column ResultField of the picked row, or null when cancelled.
    db::Value Open();
    // Column index (1-based) of the row picked by the last successful Open.
    db::Value GetResults(int index) const;

    void FormShow() override;
    virtual void B_PesquisaClick();
    virtual void Pesquisar1Click();
    virtual void Pesquisar2Click();
    void DBGrid1TitleClick(int column) override;

    int ResultField = 1;
    bool WordSearch = true;

    QToolButton* B_Pesquisa;
    QLabel* Label1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    ui::DataGrid* DBGrid1;
    QAction* Pesquisar2;

protected:
    void wordEnter() override { Pesquisar2Click(); }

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

#pragma once
// The common search dialog: a query's rows with a word search on a chosen column
// and title-click sorts; returns one column of the picked row.
#include "core/framework/word_search_dialog.h"
#include "platform/db/params.h"

namespace korva::framework {

class TF_PesquisaGlobal5 : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Shows the rows of SQL; returns column ResultField (1-based) of the picked row,
    // or null when the user cancels. DefaultField and DefaultOperator are 1-based
    // entries of the column and operator lists; OrderField sorts when not empty. The values
    // of SQL's named parameters come in Params.
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString& OrderField = {}, const db::Params& Params = {});

    void FormShow() override;
    void Search() override;          // B_LocalizaClick
    void B_LocalizaClick() { Search(); }
    virtual void Word_SearchChange();
    virtual void QueryAfterOpen();
    virtual void B_SairClick();
    virtual void B_SairClick2();
};

// The shared instance, created at start-up and freed at shut-down.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// Open() on the shared instance, or, where the library has none (a screen shown on its
// own), on one owned by `owner` for this call only.
db::Value pesquisaGlobal5(QWidget* owner, const QString& SQL, int ResultField, int DefaultField,
                          int DefaultOperator, pgStyle Style, const QString& OrderField = {},
                          const db::Params& Params = {});

} // namespace korva::framework

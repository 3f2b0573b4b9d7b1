#pragma once
// Search dialog as TF_PesquisaGlobal5, without an order field and without hiding
// row identifiers; its search button sits in the search panel.
#include "core/framework/word_search_dialog.h"

namespace korva::framework {

class TF_PesquisaGlobal2 : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void FormShow() override;
    void B_PesquisaClick() { Search(); }
    virtual void DBGrid1KeyDown(int key);

    QToolButton* B_Pesquisa;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace korva::framework

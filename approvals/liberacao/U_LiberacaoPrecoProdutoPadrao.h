#pragma once
// The default products of the release spreadsheet ("Produtos Padrão"): products shown in every
// spreadsheet, with their table price, even before a release exists.
#include "core/framework/C_Form5.h"
#include "platform/db/query.h"

class QToolButton;
namespace korva::ui { class DataGrid; }

namespace korva::approvals {

class TF_LiberacaoPrecoProdutoPadrao : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_LiberacaoPrecoProdutoPadrao(QWidget* parent = nullptr);

    void FormShow() override;
    void B_AdicionaClick();
    void B_ExcluiClick();

    ui::DataGrid* DBGrid1;
    QToolButton *B_Adiciona, *B_Exclui;
    db::Query* Q_ProdutosPadrao;
};

} // namespace korva::approvals

#pragma once
// "Redes Lojas": the stores of the chain of the order's client, those already in the order's
// distribution ticked and first; the user ticks up to 50 stores (never a blocked one) and
// "&Confirmar" writes the choice into the order's distribution rows, whole.
#include "core/framework/C_Form5.h"

class QToolButton;

namespace korva::db {
class Field;
class Query;
} // namespace korva::db
namespace korva::ui { class DataGrid; }

namespace korva::orders {

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoDetalhesRedeLojas : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalhesRedeLojas(TF_DigitacaoPedidoDetalhe* detalhe);

    void FormShow() override;
    // A tick is changing (the field holds the new value): a refusal takes it back.
    void cxGridRedesLojasDBTVSELECIONADOPropertiesChange(db::Field& selecionado);
    void B_AdicionarClick();

    // Stores ticked in the dialog.
    int qtdeAdicionada = 0;

    db::Query* Q_RedesLojas;
    db::Query* Q_LocalizaColuna;
    ui::DataGrid* cxGridRedesLojas;
    QFrame* ToolButton1;
    QToolButton* B_Adicionar;

private:
    void GravaLojasSelecionadas();
    TF_DigitacaoPedidoDetalhe* detalhe_;
    bool barraOrdenada_ = false;
};

extern TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas;

} // namespace korva::orders

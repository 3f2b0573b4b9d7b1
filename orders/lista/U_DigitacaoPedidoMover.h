#pragma once
// "Mover Pedido": the focused order of the list moved to another company the user may use
// (the order is cancelled in its company and copied into the other).
#include "core/framework/C_Form5.h"

class QLabel;
class QToolButton;

namespace korva::db { class Query; }
namespace korva::ui { class DBLookupCombo; }

namespace korva::orders {

class TF_DigitacaoPedido;

class TF_DigitacaoPedidoMover : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoMover(TF_DigitacaoPedido* lista);

    void FormShow() override;
    void MostraDadosPedido();
    void B_ConfirmarClick();

    // True once the order was moved.
    bool movido = false;

    db::Query* Q_Empresa;
    ui::DBLookupCombo* ComboEmpresa;
    QLabel *lbEmpresa, *lbPedido, *lbAgente, *lbCliente, *lbCategoria, *lbTotalPedido;
    QToolButton* B_Confirmar;

private:
    TF_DigitacaoPedido* lista_;
};

} // namespace korva::orders

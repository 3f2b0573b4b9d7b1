#pragma once
// "Detalhe - Seleção de Caixas": the free boxes of the item's product; "&Reservar" reserves the
// boxes ticked for the item, one reservation each, whatever the item's quantity.
#include "orders/items/reserva_selecao.h"

namespace korva::orders {

class TF_DigitacaoPedidoDetalheReservaCaixa : public items::ReservaSelecao {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto* itemForm);
    void B_GravaClick() override;
};

} // namespace korva::orders

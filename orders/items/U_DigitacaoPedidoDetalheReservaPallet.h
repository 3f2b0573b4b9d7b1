#pragma once
// "Detalhe - Seleção de Pallet": the free pallets of the item's product with their free boxes;
// "&Reservar" spreads what the item still misses over the pallets ticked, in the list's order.
#include "orders/items/reserva_selecao.h"

namespace korva::orders {

class TF_DigitacaoPedidoDetalheReservaPallet : public items::ReservaSelecao {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto* itemForm);
    void B_GravaClick() override;

private:
    void atualizaEFecha();
};

} // namespace korva::orders

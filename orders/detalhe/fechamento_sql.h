#pragma once
// Statements of the order's close and reopen, its status words and its editing state.
#include <QStringList>

namespace korva::orders::detalhe::sql {

// The status words of the order, derived from the order, its items, its price table and its
// company's parameters (no row for an order without a price table).
QStringList buscaSituacao();            // SEQUENCIAL_PEDIDO
// The minimum order value of the charge kind for the representative (TEM_MINIMO 1 when the
// row exists) and the items dispatched without a dispatched quantity (QTD_ITEM_EXPEDIDO).
QStringList pedidoMinimo();             // SEQUENCIAL_PEDIDO, ID_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE
// Deletes every item of the order.
QStringList excluirItensPedido();       // SEQUENCIAL_PEDIDO

// The close: the order's row locked (FECHADO as stored), the validation, the close and the
// generation of the store orders.
QStringList travaPedido();              // SEQUENCIAL_PEDIDO
QStringList validarPedido();            // SEQUENCIAL_PEDIDO
QStringList fecharPedido();             // SEQUENCIAL_PEDIDO
QStringList geraPedidoDistribuicaoRede();   // SEQUENCIAL_PEDIDO

// What a reopen checks, in one row: the user's permission, the charge kind's type, a transfer
// order behind the order and its manifest's plate and seal.
QStringList checagemReabertura();       // SEQUENCIAL_PEDIDO, ID_ESPECIE_COBRANCA, SEQUENCIAL_ROMANEIO
// Reopen of an order whose store orders were generated: approved again, the cancellation
// cleared, and the store orders undone.
QStringList reabrePedidoDistribuido();  // SEQUENCIAL_PEDIDO
QStringList desfazPedidoDistribuicaoRede(); // SEQUENCIAL_PEDIDO
// Reopen of any other order: open, to be validated again.
QStringList reabrePedido();             // PEDIDO

// The return bulletin behind a re-invoiced order is pending re-invoicing again.
QStringList marcaBoletimPendente();     // SEQUENCIAL_PEDIDO
// The stored FECHADO and SEQUENCIAL_ROMANEIO of the order.
QStringList pedidoGravado();            // SEQUENCIAL_PEDIDO

// What the editing state reads, in one row: an electronic invoice in situation 'D', how many of
// the client's charge kinds the payment condition allows, and how many items the order has.
QStringList estadoEdicao();   // SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO

} // namespace korva::orders::detalhe::sql

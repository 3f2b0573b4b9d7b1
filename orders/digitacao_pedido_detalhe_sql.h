#pragma once
// Statements of the order detail: the order's items and weight, the client, the commission
// entries and the transfer-order check.
#include <QStringList>

namespace korva::orders::detalhe::sql {

QStringList itensPedido();      // SEQUENCIAL_PEDIDO
QStringList peso();             // SEQUENCIAL_PEDIDO
QStringList clienteUf();        // CODIGO_CLIENTE
QStringList itemComissao();     // SEQUENCIAL_PEDIDO
QStringList ordemTransferencia();   // SEQUENCIAL_PEDIDO
QStringList visualizaFrete();   // USUARIO

} // namespace korva::orders::detalhe::sql

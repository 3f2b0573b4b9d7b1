#pragma once
// Statements of the order detail: the opening's settings, the client and the transfer-order
// check (the items' statements are in item_pedido_sql.h).
#include <QStringList>

namespace korva::orders::detalhe::sql {

// What one opening reads once: installation settings, the order company's parameters, the
// user's flags, the client and whether a transfer order generated the order (one row).
QStringList abertura();   // CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO
QStringList clienteUf();        // CODIGO_CLIENTE
QStringList ordemTransferencia();   // SEQUENCIAL_PEDIDO
// The currency index of the order's price table.
QStringList indiceTabelaPreco();
// The client's address and delivery places: all of them (SEQUENCIAL_LOCAL_ENTREGA 0) or one;
// the place's texts only with LOCAL_ENTREGA 1.
QStringList localEntrega();         // CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA, LOCAL_ENTREGA
// The order's re-delivery history (return bulletins of operation 'R'), newest first.
QStringList historicoReentrega();   // SEQUENCIAL_PEDIDO    // NUMERO_TABELA, CODIGO_EMPRESA

} // namespace korva::orders::detalhe::sql

#pragma once
// Statements of load assembly besides the order lists.
#include <QStringList>

namespace korva::manifests::montagem {

// Q_VerificaRoteirizacao, parameter SEQUENCIAL_ROMANEIO: POSSUI_ROTEIRIZACAO,
// DESCRICAO_ROTEIRIZACAO, ROTEIRIZADOR, and PERMITE_ALTERAR (the session's user may change
// a routed load).
QStringList verificaRoteirizacaoSql();

// The orders of a list of keys (parameter PEDIDOS, "{k1,k2}") that are not re-deliveries and
// have a lot taken for one of their items: NUMERO_PEDIDO, QTD_PEDIDOS_EXPEDIDOS.
QStringList pedidosExpedidosSql();

// Customers of the unassigned orders of a delivery sector and city (parameters
// CODIGO_EMPRESA, ID_SETOR_ENTREGA, ID_CIDADE): CODIGO_CLIENTE.
QStringList clientesSetorSql();

// Link steps; each one statement that commits at once.
QString vinculaPedidoSql();      // PEDIDO, ROMANEIO, ROMANEIO_LISTADO, USUARIO -> RESULTADO
QString vinculaReentregaSql();   // PEDIDO, ROMANEIO, BOLETIM, USUARIO -> RESULTADO
QString vinculaSetorSql();       // CODIGO_EMPRESA, ID_SETOR_ENTREGA, ID_CIDADE, ROMANEIO, CLIENTES, USUARIOS -> rows
QString removeSql();             // ROMANEIO, PEDIDOS, BOLETINS -> rows

// Items of an order (parameter SEQUENCIAL_PEDIDO) for the items dialog.
QStringList itensPedidoSql();

} // namespace korva::manifests::montagem

#pragma once
// Statements of the order report: the orders to print (the order list's text with the
// period, search and situation markers taken out and "/*FILTRO*/" closing each branch),
// their items with tax rates for all of them at once, and the printed mark.
#include "platform/db/query.h"
#include <QStringList>
#include <vector>

namespace korva::orders::relatorio::sql {

// Q_Pedidos: one row per order, ordered by key; each branch of the order list ends with
// the line "/*FILTRO*/".
QStringList pedidos();
// The condition that replaces "/*FILTRO*/": the orders under IN-list key 2.
QString filtroChave2();
// The list's parameters for a printing of the company's orders.
void preparaPedidos(db::Query& q, qint64 codigoEmpresa, bool consulta);
// Q_ItemPedido: the items of every order under IN-list key 2 ordered by order and item,
// with ALIQ_ICMS, ALIQ_IPI, PROBLEMA_CADASTRAL, TIPO_UNIDADE_MEDIDA_PRODUTO, QTDE_DECIMAL.
QStringList itensPedidos();
// Q_Pedido_Impresso: IMPRESSO = 1 on the orders whose keys :CHAVES lists ("1,2,3"), the
// rows locked in ascending key order.
QStringList pedidoImpresso();
// The keys as the text :CHAVES takes.
QString chaves(const std::vector<qint64>& pedidos);

} // namespace korva::orders::relatorio::sql

#pragma once
// Statements of the chain-store distribution: the grid of an order's items with their 50 store
// columns and quantities, the order's column list, the completion of the rows and the writing
// of the stores chosen. A column's number is checked (1 to 50) before it names a column.
#include "platform/db/query.h"
#include <QStringList>
#include <functional>

namespace korva::orders::distribuicao::sql {

// The grid (:SEQUENCIAL_PEDIDO): every item of the order with its distribution row, its stores'
// trade names, its total distributed, its quantity in units and its weight.
QStringList itemDistribuicaoRede();
// Writes the 50 quantities of the row read (lock first: a quantity changed meanwhile refuses).
db::UpdateSql updItemDistribuicaoRede();
// The order's column list (:SEQUENCIAL_PEDIDO): CODIGO_CLIENTE and COLUNA of each column held
// by a store (its first store among the order's rows), by column.
QStringList localizaColuna();
// The order's row locked (:SEQUENCIAL_PEDIDO) while its distribution rows are completed or
// their stores written.
QString travaPedido();
// A distribution row for every item of the order (:SEQUENCIAL_PEDIDO) that has none.
QString completaLinhas();
// The stores of the column list (:CODIGO_CLIENTE_1 ... :CODIGO_CLIENTE_50, null for a free
// column) written into every row of the order (:SEQUENCIAL_PEDIDO) that lacks one of them.
QString propagaLojas();
// The store (:CODIGO_CLIENTE) written into column `coluna` of every row of the order.
QString gravaColunaCliente(int coluna);
// Column `coluna` freed on every row of the order: its store and its quantities.
QString liberaColuna(int coluna);
// Every distribution row of the order's items deleted.
QString excluiDistribuicao();


// The stores of the order client's chain (:SEQUENCIAL_PEDIDO) with the columns they hold.
QStringList redesLojas();

} // namespace korva::orders::distribuicao::sql

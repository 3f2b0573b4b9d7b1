#pragma once
// Statements of the order's items on the order detail: the items query with its computed
// columns, the update object it writes through (and the modify statement that also writes the
// commission), the order's weight and its commission entries.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::orders::detalhe::sql {

// The order's items (key > 0), in key order, numbered from 0 (NUM_LINHA). Parameters
// SEQUENCIAL_PEDIDO and V_INDICE_DOLAR (the currency index of the totals).
QStringList itensPedido();
// UpdQ_Item_Pedido: insert, modify and delete by the old key; a modify writes only the columns
// its edit changed, over what was read (the item row is locked meanwhile).
db::UpdateSql updItemPedido();
// Q_UpdateItemPedido: the modify statement used when the company lets an edit change the
// commission: it also writes COMISSAO and QUANTIDADE_ORIGINAL (the new quantity) and leaves the
// dispatch weights, the customer's codes, the note, the average weight, the drawback number and
// the item's table as stored.
QStringList modificaItemPedidoComissao();
// The order's weight (PESO_BRUTO) over the items not cancelled. Parameter SEQUENCIAL_PEDIDO.
QStringList peso();
// The agents' commission entries of the order with the order's commission total.
QStringList itemComissao();   // SEQUENCIAL_PEDIDO

} // namespace korva::orders::detalhe::sql

namespace korva::orders::detalhe::sql {

// The item's chain-store distribution row: kept when the item has one, else a new one with the
// store codes of the first distribution row of another item of the order (nulls when none).
// No commit: the item's save commits it.
void garanteDistribuicaoItem(const db::Value& item, const db::Value& pedido);
// Rows that hang on an item, deleted before the item: its indirect-export references and its
// distribution rows (no commit).
void excluiDependentesItem(const db::Value& item);

} // namespace korva::orders::detalhe::sql

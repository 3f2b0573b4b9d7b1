#pragma once
// Statements of the order detail's approval launchers.
#include <QStringList>

namespace korva::orders::detalhe::sql {

// The releases of an item (:CODIGO_CLIENTE, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO,
// :SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, :DATA_VENCIMENTO, :QUANTIDADE, :SEQUENCIAL_ITEM_PEDIDO):
// the item's own first, then those of no item.
QStringList liberacaoPreco();

} // namespace korva::orders::detalhe::sql

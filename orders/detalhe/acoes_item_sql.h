#pragma once
// Statements of the order detail's item actions.
#include "orders/detalhe/acoes_item_rules.h"
#include "platform/db/value.h"

namespace korva::orders::detalhe::sql {

// The item's dispatch flag, its product's code and description and the number of its lots
// (korva_ven.item_pedido_lote), in one round trip; `existe` false when the item is gone.
ItemParaCorte itemParaCorte(const db::Value& sequencialItemPedido);

} // namespace korva::orders::detalhe::sql

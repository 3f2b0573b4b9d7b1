#pragma once
// The later parts of the order header's save chain, run in order by runPedidoChain.
#include "orders/detalhe/pedido_chain.h"

namespace korva::orders::detalhe {

// 15 to 25: price table, payment condition, charge kind and category.
void passosTermos(db::Query& row, const PedidoChainContext& ctx);
// 26 to 45: credit, discounts, locks, registry situation and derived values.
void passosFinais(db::Query& row, const PedidoChainContext& ctx);

} // namespace korva::orders::detalhe

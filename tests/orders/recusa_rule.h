#pragma once
// The refusal a rule throws, caught for a test (none: an empty optional).
#include "orders/detalhe/pedido_recusa.h"
#include <optional>

namespace korva::test {

template <typename F>
std::optional<orders::detalhe::PedidoRecusa> recusa(F&& f)
{
    try {
        f();
    } catch (const orders::detalhe::PedidoRecusado& r) {
        return r.recusa;
    }
    return std::nullopt;
}

} // namespace korva::test

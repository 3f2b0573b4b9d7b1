#pragma once
// The close and the reopen of an order as the database sees them: each one step, committed
// whole or not at all, under the order's row lock and with what it checks read after the wait.
#include "orders/detalhe/fechamento_rules.h"
#include "platform/db/database.h"
#include <functional>

namespace korva::orders::detalhe {

// Runs fn as a block that commits itself: its own transaction (rolled back whole when fn throws),
// or, inside the caller's transaction, under a savepoint and then committed with it.
void blocoComCommit(db::Database& d, const std::function<void()>& fn);

// The close: the validation's text refuses it (AppError with that text, nothing written);
// otherwise the order is closed, marked validated and its store orders generated. False when
// another user had closed it meanwhile (nothing is done again).
bool fechaPedidoNoBanco(db::Database& d, const db::Value& pedido);

struct PedidoReabertura {
    db::Value pedido, idEspecieCobranca;
    QString numeroPedido;
    db::Value sequencialPedidoOrigem;
    int distribuicaoRede = 0;
    bool painelBoletim = false;
};
struct ResultadoReabertura {
    std::optional<RecusaReabertura> recusa;   // refused: nothing written
    bool distribuicaoDesfeita = false;        // the store orders were undone, the order approved again
};
// The reopen: the checks under the order's lock; then the order opened again, either with its
// store orders undone or to be validated again (FECHADO and REVALIDAR_PEDIDO together).
ResultadoReabertura reabrePedidoNoBanco(db::Database& d, const PedidoReabertura& p);

// Deletes every item of the order, committed at once.
void excluiItensPedido(db::Database& d, const db::Value& pedido);

} // namespace korva::orders::detalhe

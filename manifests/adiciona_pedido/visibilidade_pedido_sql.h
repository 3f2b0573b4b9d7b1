#pragma once
// The orders the order list lets the session's user see, as one condition over an order
// aliased PEDIDO and its representative aliased REP: orders of a sales team only when the
// user belongs to the team (other users' orders when the membership shows the team's
// orders); orders without a team when the user sees every order or the order's region is
// one of the user's, and, for a user who sees only his own orders, only orders he typed or
// whose representative is the user's own entity. A user without an employee row sees none.
#include <QStringList>

namespace korva::manifests::adiciona_pedido {

QStringList visibilidadePedidoSql();

} // namespace korva::manifests::adiciona_pedido

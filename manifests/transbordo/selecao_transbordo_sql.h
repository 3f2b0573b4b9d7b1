#pragma once
// Statements of the transshipment selection: the invoice lists, the removal of orders from
// the child's load and the move of invoices with their orders. Each change is one
// transaction on the server.
#include "manifests/transbordo/selecao_transbordo_rules.h"
#include <QStringList>
#include <vector>

namespace korva::db { class Database; }

namespace korva::manifests::transbordo {

// Authorised invoices whose order is on the manifest (parameters CODIGO_EMPRESA,
// SEQUENCIAL_ROMANEIO), re-deliveries on it aside; the tick SELECIONA is "0".
QStringList notasFiscaisSql();

// Unlinks the orders still on the child's load; the orders unlinked. A routed load the user
// may not change is refused by the server.
std::vector<double> removePedidos(db::Database& db, qint64 romaneio, const std::vector<double>& pedidos);

// Moves the orders of the invoices from `origem` to `destino`, each with all its authorised
// invoices.
MovimentoNotas moveNotas(db::Database& db, qint64 origem, qint64 destino, const std::vector<qint64>& notas);

} // namespace korva::manifests::transbordo

#pragma once
// The writes of the order cuts, each whole or not at all, on the connection given: the discard
// and the recovery of the cuts under key 19 of the session's IN-list, and the cut of one item.
// Locks in the system's order: the orders involved ascending by key, then their items ascending
// by key; what was read is read again once locked.
#include "orders/lista/cortes/cortes_rules.h"
#include "platform/db/value.h"
#include <vector>

namespace korva::db { class Database; }

namespace korva::orders::cortes {

// Key 19 cleared and filled with the item keys (two statements).
void preencheChave(db::Database& d, const std::vector<qint64>& itens);
// Marks the cuts of key 19 discarded (the database's time and user), committed.
void descarta(db::Database& d);
// Takes the cuts of key 19 back into order `pedido` (what remains pending of each, as far as
// the stock covers it), committed; the plan carried out.
PlanoResgate recupera(db::Database& d, const db::Value& pedido);
// Cuts `corte` of an item with a justification, committed; false (nothing written) when what
// remains of the item's original quantity does not cover it any more.
bool corta(db::Database& d, const db::Value& item, double corte, const QString& justificativa);

} // namespace korva::orders::cortes

#pragma once
// Statements of the shipping criteria of an order item: the criteria list with its update
// object, the item's quantity in units expanded through its product's composition, and the
// quantity its stored criteria already hold.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::orders::items::sql {

// Q_CriterioExpedicao: the criteria of :SEQUENCIAL_ITEM_PEDIDO, in the order they were made.
QStringList criteriosExpedicao();
// Upd_CriterioExpedicao: every column but AUTOMATICO, by the old key.
db::UpdateSql updCriterioExpedicao();

// Q_Peso: the item's quantity in units; a kit counts each component's units (items in kilos 0).
double quantidadeItemUnidades(const db::Value& sequencialItem);
// The sum of the quantities of the item's stored criteria.
double quantidadeCriterios(const db::Value& sequencialItem);

} // namespace korva::orders::items::sql

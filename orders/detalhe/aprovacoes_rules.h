#pragma once
// Rules of the order detail's approval launchers without widgets: the quantity a price release
// of an item is stored and found by, and the refusals before a release or a credit request opens.
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// The quantity a release of an item carries: the order's forecast quantity for an order
// negotiated per order ('P'), the item's factor quantity per item ('I'), else 0. A release on a
// table without unit variation keeps no quantity (its form clears it): 0 as well.
double quantidadeLiberacao(const QString& tipoQtdeNegociada, bool variacaoUnidadeVendida,
                           const db::Value& quantidadePrevista, const db::Value& quantidadeItemFator);

// The refusal of the price release of an item (a quantity-mix order with quantity left).
std::optional<QString> recusaLiberacaoPreco(const db::Value& restanteMixProduto);

// The refusal of a credit request without a client.
std::optional<QString> recusaSolicitaCredito(const db::Value& codigoEntidadeCliente);

} // namespace korva::orders::detalhe

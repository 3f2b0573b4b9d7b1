#pragma once
// Statements of the order's card payment link.
#include <QStringList>

namespace korva::orders::detalhe::sql {

// Q_EspecieCobranca: the order's charge kind (:ID_ESPECIE_COBRANCA).
QStringList especieCobrancaCartao();

// The payment order number stored for the order's link (:SEQUENCIAL_PEDIDO).
QStringList orderNumberLink();

} // namespace korva::orders::detalhe::sql

#pragma once
// The card payment services the order screens use: the acquirer's operations a cancellation
// runs and the card history of an order. The orders declare what they need; the library installs
// the payments library's client and viewer at start-up, so that the orders never include it.
#include "orders/lista/cancelamento_rules.h"
#include <functional>

class QWidget;

namespace korva::orders {

// The acquirer's operations, each on a client of its own; until installed every step fails
// with a text that says so.
using CardOperations = std::function<rules::OperacoesCartao()>;
void setCardOperations(CardOperations operations);
rules::OperacoesCartao operacoesCartaoCheckout();

// Creates the payment link of an order on a client of its own: "OK" or the failure's text;
// until installed it answers that the service is missing.
using CardLinkCreator = std::function<QString(const QString& pedido, QString& json)>;
void setCardLinkCreator(CardLinkCreator creator);
QString criaLinkPagamentoCartao(const QString& pedido, QString& json);

// Shows an order's card transactions modally over the parent; nothing until installed.
using CardHistoryViewer = std::function<void(QWidget* parent, double pedido)>;
void setCardHistoryViewer(CardHistoryViewer viewer);
void mostraHistoricoCartao(QWidget* parent, double pedido);

} // namespace korva::orders

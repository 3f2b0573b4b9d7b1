#pragma once
#include <QStringList>

namespace korva::payments::sql {

// Q_HistoricoTransacaoPagamento: one order's card history (:SEQUENCIAL_PEDIDO), operations and
// statuses in words, the acquirer's reason by its code, by date and event date.
QStringList historicoTransacaoPagamento();

} // namespace korva::payments::sql

#pragma once
// An order opened in the detail as the order entry opens it: found by its number in the order
// list (origin "CA") and opened from there, messages answered by a script.
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace korva::orders {
class TF_DigitacaoPedidoDetalhe;
}

namespace korva::bench {

// Finds the order in the list and opens it in the detail; `mede` runs on the detail while it
// is shown. Returns the messages shown meanwhile. Throws std::runtime_error with what `mede`
// threw (and the messages shown), or when the order did not open in the detail; the list is
// torn down in every case.
QStringList abrePedidoNoDetalhe(qint64 pedido, const std::function<void(orders::TF_DigitacaoPedidoDetalhe&)>& mede);

} // namespace korva::bench

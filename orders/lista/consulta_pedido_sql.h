#pragma once
// The statement that opens one order in the order detail for a consultation.
#include <QStringList>

namespace korva::orders::sql {

// The order list's columns for one order (:SEQUENCIAL_PEDIDO, issued at :DATA, of
// :CODIGO_EMPRESA), read with the list's visibility rules; one row per invoice of the order.
// Prepared once: its plan reads the order by its key, whatever the key.
QStringList pedidoConsultado();

} // namespace korva::orders::sql

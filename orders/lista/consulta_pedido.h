#pragma once
// Consultation of one order, as the manifest detail opens it: the order list created unshown
// with its query narrowed to the order, and the order detail shown on it, view-only.
#include <QDateTime>
#include <QtGlobal>

namespace korva::orders {

struct PedidoConsultado {
    qint64 empresa = 0;            // the company chosen in the manifest list
    qint64 sequencialPedido = 0;   // the order's key
    qint64 regiaoVenda = 0;        // the order's sales region
    QDateTime dataEmissao;         // the order's issue date as the order stores it
};

// Shows the order view-only; nothing it shows is saved. Returns false when the list does not
// find the order (the user may not see it).
bool consultaPedido(const PedidoConsultado& pedido);

} // namespace korva::orders

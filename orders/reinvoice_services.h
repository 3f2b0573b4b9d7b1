#pragma once
// The manifest of a re-invoiced order, as the order detail's bulletin action needs it: the order
// is given the manifest of its return bulletin's re-invoiced orders, and undone when that fails.
// The orders declare what they need; the library installs the manifests' routines at start-up,
// so that the orders never include the manifests.
#include "platform/db/value.h"
#include <QDateTime>
#include <functional>

namespace korva::db {
class Query;
}

namespace korva::orders {

// What the routines read of the re-invoiced order's header.
struct PedidoRefaturado {
    qint64 codigoEmpresa = 0;
    QDateTime dataEmissao;
    db::Value regiaoVenda;   // SEQUENCIAL_REGIAO_VENDA
};

struct ReinvoiceServices {
    std::function<void(const PedidoRefaturado& pedido, qint64 boletim, qint64 sequencialPedido)> geraRomaneio;
    std::function<void(qint64 boletim, qint64 sequencialPedido)> desfazPedido;
};
void setReinvoiceServices(ReinvoiceServices services);

// The order's header from its dataset (the detail's MainTable).
PedidoRefaturado pedidoRefaturado(const db::Query& pedido);
// Gives the order the bulletin's manifest (a new one when it has none) and closes it; raises
// with the user's message on failure, and while nothing is installed.
void GeraRomaneioPedidoRefaturado(const PedidoRefaturado& pedido, qint64 boletim, qint64 sequencialPedido);
// Deletes the re-invoiced order with its items and its link to the bulletin.
void DesfazPedidoRefaturado(qint64 boletim, qint64 sequencialPedido);

} // namespace korva::orders

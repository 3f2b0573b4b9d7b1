/*
 * Gives the manifest dialogs access to the order list through a set of small functions. Each one
 * looks up the current list when called, which allows wiring at start-up, before a list exists,
 * and keeps working when the list is closed and opened again.
 */
#include "library/order_entry_wiring.h"
#include "manifests/order_entry_services.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/consulta_pedido.h"
#include <stdexcept>

namespace korva::library {

namespace {
// Turns a missing list into an exception in place of a null dereference. Callers can ask available
// first, which does not throw.
orders::TF_DigitacaoPedido& orderList()
{
    if (!orders::F_DigitacaoPedido)
        throw std::logic_error("the order list is not open");
    return *orders::F_DigitacaoPedido;
}
} // namespace

void wireOrderEntryServices()
{
    manifests::OrderEntryServices s;
    s.available = [] { return orders::F_DigitacaoPedido != nullptr; };
    s.salesTeamFilter = [] { return orderList().EqpVenda(); };
    s.salesRegionFilter = [] { return orderList().RegVenda(); };
    // The ids travel as double here, which holds whole numbers exactly up to 2 to the power of 53.
    s.checkFreightModality = [](qint64 manifest) { return orderList().ValidaTipoFretePedidoRomaneio(double(manifest)); };
    s.confirmOverdueClient = [](qint64 client, qint64 company) {
        return orderList().validaClienteInadimplenteRomaneio(double(client), double(company));
    };
    s.inclusionUser = [] { return orderList().usuarioInclusaoRomaneio; };
    s.inclusionTime = [] { return orderList().dataInclusaoRomaneio; };
    s.consultOrder = [](const manifests::OrderConsultation& c) {
        return orders::consultaPedido({c.company, c.order, c.salesRegion, c.issueDate});
    };
    manifests::setOrderEntryServices(std::move(s));
}

void unwireOrderEntryServices() { manifests::setOrderEntryServices({}); }

} // namespace korva::library

/*
 * Keeps one process-wide set of callbacks in a function-local static; installing replaces the
 * whole set, not single functions.
 */
#include "manifests/order_entry_services.h"
#include <utility>

namespace korva::manifests {

namespace {
OrderEntryServices& installed()
{
    static OrderEntryServices services;
    return services;
}
} // namespace

const OrderEntryServices& orderEntry() { return installed(); }

void setOrderEntryServices(OrderEntryServices services) { installed() = std::move(services); }

} // namespace korva::manifests

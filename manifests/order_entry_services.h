#pragma once
// What the manifest dialogs use of the order list while it stays open behind them.
// The manifests declare it; the library installs the order list's implementation at
// start-up, so that the manifests never include the order screens.
#include <QDateTime>
#include <QString>
#include <functional>

namespace korva::manifests {

// One order of a manifest, as the manifest detail opens it for consultation.
struct OrderConsultation {
    qint64 company = 0;       // the company chosen in the manifest list
    qint64 order = 0;         // SEQUENCIAL_PEDIDO
    qint64 salesRegion = 0;   // the order's sales region
    QDateTime issueDate;      // the order's issue date (DATA_EMISSAO as stored)
};

struct OrderEntryServices {
    // Whether the order list is open; the other services need it.
    std::function<bool()> available;
    // The list's search text for a sales team / a sales region, "0" for every one.
    std::function<QString()> salesTeamFilter;
    std::function<QString()> salesRegionFilter;
    // One freight modality per manifest, when the company asks for it (false refuses, told).
    std::function<bool(qint64 manifest)> checkFreightModality;
    // A client with overdue debts joins a manifest only with a permitted user's confirmation.
    std::function<bool(qint64 client, qint64 company)> confirmOverdueClient;
    // Who confirmed the last such inclusion, and when.
    std::function<QString()> inclusionUser;
    std::function<QDateTime()> inclusionTime;
    // Shows the order in the order detail, view-only (nothing is saved); false when the
    // order list does not find it. Needs no open order list.
    std::function<bool(const OrderConsultation&)> consultOrder;
};

// The installed services (every function empty until the library installs them).
const OrderEntryServices& orderEntry();
void setOrderEntryServices(OrderEntryServices services);

} // namespace korva::manifests

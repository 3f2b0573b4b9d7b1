#pragma once
// What the manifest dialogs use of the order list while it stays open behind them.
// The manifests declare it; the library installs the order list's implementation at
// start-up, so that the manifests never include the order screens.
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace korva::manifests {

// One order opened for consultation from a manifest: the order list's query narrowed to
// that order of the company on its issue day.
struct ConsultaPedido {
    qint64 sequencialPedido = 0;
    qint64 codigoEmpresa = 0;
    qint64 regiaoVenda = 0;
    QDate dataEmissao;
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
    // Shows the order in the order detail, view-only, modally over the owner.
    std::function<void(QWidget* owner, const ConsultaPedido& pedido)> consultOrder;
};

// The installed services (every function empty until the library installs them).
const OrderEntryServices& orderEntry();
void setOrderEntryServices(OrderEntryServices services);

} // namespace korva::manifests

// The trip handed to the monitoring service for a manifest of 300 invoices and 1,000 items
// on the volume database: built (its four statements through the data layer) and
// serialised into the request, beside the raw replay of the statements it sent on the
// same connection, pair by pair (bench/harness).
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/monitoramento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

using namespace korva;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::Database database(QStringLiteral("Data_Base"));
    database.afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
    database.open(bench::conninfo());
    const int romaneio = 99000001;
    size_t deliveries = 0, items = 0, bytes = 0;
    auto screen = [&] {
        manifests::monitoring::Viagem v;
        manifests::monitoring::MontaViagem(v, romaneio);
        const QByteArray request = manifests::monitoring::importarViagemRequest(QStringLiteral("bench"), QStringLiteral("x"), v);
        deliveries = v.Entregas.size();
        items = 0;
        for (const auto& e : v.Entregas)
            for (const auto& n : e.NotasFiscais)
                items += n.Itens.size();
        bytes = size_t(request.size());
    };
    bench::Options o = bench::userWaits(database);
    o.pairs = argc > 1 ? std::max(5, atoi(argv[1])) : bench::pairCount();
    bench::compareWithRaw(database, QStringLiteral("monitoring_trip_build_and_serialise"), screen,
                          {QStringLiteral("nota_saida"), QStringLiteral("item_nota_saida"), QStringLiteral("pedido")}, o);
    std::printf("trip of manifest %d: %zu deliveries, %zu items, request %zu bytes\n", romaneio, deliveries, items, bytes);
    return bench::finish();
}

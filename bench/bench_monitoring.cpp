// The trip handed to the monitoring service for a manifest of 300 invoices and 1,000 items
// on the volume database: built (its four statements through the data layer) and
// serialised into the request, beside the raw libpq time of the same four statements on
// the same connection, pair by pair.
#include "bench/bench_role.h"
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/monitoramento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

using namespace korva;
using Clock = std::chrono::steady_clock;

namespace {

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

double rawStatements(PGconn* conn, const std::vector<QByteArray>& statements, const QByteArray& romaneio)
{
    const auto t0 = Clock::now();
    for (const QByteArray& sql : statements) {
        const char* values[] = {romaneio.constData()};
        PGresult* r = PQexecParams(conn, sql.constData(), 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
            std::exit(1);
        }
        size_t total = 0;
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                total += size_t(PQgetlength(r, i, c));
        PQclear(r);
        if (total == size_t(-1))
            std::puts("");
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::Database database(QStringLiteral("Data_Base"));
    database.afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
    database.open(QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                      .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                           env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", "")));
    const int romaneio = 99000001;
    std::vector<QByteArray> statements;
    for (const QString& s : {manifests::monitoring::sql::cabecalhoViagem(), manifests::monitoring::sql::entregasViagem(),
                             manifests::monitoring::sql::notasViagem(), manifests::monitoring::sql::itensViagem()})
        statements.push_back(db::rewriteParameters(s, nullptr).toUtf8());
    const QByteArray numero = QByteArray::number(romaneio);

    const int pairs = argc > 1 ? std::max(5, atoi(argv[1])) : 41;
    std::vector<double> form, raw, ratio;
    size_t deliveries = 0, items = 0, bytes = 0;
    for (int i = -3; i < pairs; ++i) {   // three warm-up pairs
        const auto t0 = Clock::now();
        manifests::monitoring::Viagem v;
        manifests::monitoring::MontaViagem(v, romaneio);
        const QByteArray request = manifests::monitoring::importarViagemRequest(QStringLiteral("bench"), QStringLiteral("x"), v);
        const double f = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const double r = rawStatements(database.handle(), statements, numero);
        if (i < 0)
            continue;
        deliveries = v.Entregas.size();
        items = 0;
        for (const auto& e : v.Entregas)
            for (const auto& n : e.NotasFiscais)
                items += n.Itens.size();
        bytes = size_t(request.size());
        form.push_back(f);
        raw.push_back(r);
        ratio.push_back(f / r);
    }
    std::sort(ratio.begin(), ratio.end());
    std::printf("trip of manifest %d: %zu deliveries, %zu items, request %zu bytes, %d pairs\n", romaneio, deliveries,
                items, bytes, pairs);
    std::printf("build + serialise: median %.1f ms (min %.1f, max %.1f)\n", median(form),
                *std::min_element(form.begin(), form.end()), *std::max_element(form.begin(), form.end()));
    std::printf("raw statements:    median %.1f ms (min %.1f, max %.1f)\n", median(raw),
                *std::min_element(raw.begin(), raw.end()), *std::max_element(raw.begin(), raw.end()));
    std::printf("ratio: median %.2f, spread p10 %.2f .. p90 %.2f\n", median(ratio), ratio[ratio.size() / 10],
                ratio[ratio.size() * 9 / 10]);
    return 0;
}

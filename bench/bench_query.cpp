// Reading 100,000 rows through Query against raw libpq on the same connection:
// time per open-and-read and the memory held while the rows are open.
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <malloc.h>
#include <sys/resource.h>

using namespace korva::db;

namespace {

constexpr int kRows = 100000;
const char* kSelect = "SELECT codigo, descricao, data, valor FROM bench_rows ORDER BY codigo";

Database* g_db = nullptr;

struct Measure {
    double seconds = 0;
    long long iterations = 0;
    size_t bytes = 0;   // heap in use while the rows are open, above the baseline
};
Measure g_raw, g_query;

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

void connect()
{
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                             .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                                  env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", ""));
    g_db = new Database(QStringLiteral("Data_Base"));
    g_db->open(info);
    // Session-private table: the same rows for both readers, on the same connection.
    g_db->exec(QStringLiteral(
        "CREATE TEMP TABLE bench_rows AS SELECT g::numeric AS codigo, 'Produto ' || g AS descricao,"
        " timestamp '2026-01-01 08:00:00' + g * interval '1 minute' AS data,"
        " round((g % 9973) * 1.37, 2)::numeric(15,2) AS valor FROM generate_series(1, %1) g").arg(kRows));
    g_db->exec(QStringLiteral("ANALYZE bench_rows"));
}

void BM_RawLibpq(benchmark::State& state)
{
    PGconn* conn = g_db->handle();
    size_t peak = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const size_t before = heapInUse();
        PGresult* r = PQexec(conn, kSelect);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            break;
        }
        const int rows = PQntuples(r), cols = PQnfields(r);
        size_t total = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c) {
                const char* v = PQgetvalue(r, i, c);
                total += PQgetlength(r, i, c) + (v[0] != 0);
            }
        benchmark::DoNotOptimize(total);
        peak = std::max(peak, heapInUse() - before);
        PQclear(r);
        g_raw.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_raw.iterations;
    }
    g_raw.bytes = peak;
    state.counters["rows"] = kRows;
    state.counters["heap_MB"] = double(peak) / (1024 * 1024);
}

void BM_Query(benchmark::State& state)
{
    Query q(*g_db);
    q.setSqlText(QString::fromLatin1(kSelect));
    size_t peak = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const size_t before = heapInUse();
        q.open();
        const int n = q.fieldCount();
        double sum = 0;
        qsizetype chars = 0;
        for (q.first(); !q.eof(); q.next())
            for (int c = 0; c < n; ++c) {
                const Value v = q.field(c).value();
                switch (v.kind()) {
                case ValueKind::Text: chars += v.toString().size(); break;
                case ValueKind::DateTime: chars += v.toDateTime().time().minute(); break;
                default: sum += v.toDouble();
                }
            }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        peak = std::max(peak, heapInUse() - before);
        q.close();
        g_query.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_query.iterations;
    }
    g_query.bytes = peak;
    state.counters["rows"] = kRows;
    state.counters["heap_MB"] = double(peak) / (1024 * 1024);
}

BENCHMARK(BM_RawLibpq)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        connect();
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_query: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_raw.iterations && g_query.iterations) {
        const double raw = g_raw.seconds / double(g_raw.iterations);
        const double query = g_query.seconds / double(g_query.iterations);
        std::printf("\nrows: %d\nraw libpq: %.1f ms, %.1f MB\nQuery:     %.1f ms, %.1f MB\n"
                    "ratio: time %.2fx (goal <= 1.3x), memory %.2fx (goal <= 2x)\n",
                    kRows, raw * 1e3, double(g_raw.bytes) / (1024 * 1024), query * 1e3,
                    double(g_query.bytes) / (1024 * 1024), query / raw,
                    g_raw.bytes ? double(g_query.bytes) / double(g_raw.bytes) : 0.0);
        struct rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("process peak RSS: %.1f MB\n", double(ru.ru_maxrss) / 1024);
    }
    delete g_db;
    return 0;
}

// Reading 100,000 rows through Query against raw libpq on the same connection, alternated
// pair by pair: time per open-and-read (every field of every row as a typed value) and the
// memory held while the rows are open.
#include "bench/harness/pairs.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <QCoreApplication>
#include <cstdio>
#include <libpq-fe.h>

using namespace korva;
using namespace korva::db;

namespace {

constexpr int kRows = 100000;
// Two numerics, a text and a timestamp per row, 400,000 values a read. Row 1 holds 1, "Produto 1",
// 08:01 on 2026-01-01 and 1.37. Both readers send this same text, so the server's sort weighs on
// both sides alike.
const char* kSelect = "SELECT codigo, descricao, data, valor FROM bench_rows ORDER BY codigo";

// Largest heap growth in bytes that each reader has reached over its runs; main prints them once
// the pairs are done.
size_t g_rawPeak = 0, g_queryPeak = 0;
volatile double g_sink = 0;   // keeps the reads from being optimised away

void readRaw(PGconn* conn)
{
    const size_t before = bench::heapInUse();
    PGresult* r = PQexec(conn, kSelect);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(r));
        std::exit(1);
    }
    const int rows = PQntuples(r), cols = PQnfields(r);
    size_t total = 0;
    // Takes each value's length and touches its first byte without converting it: "Produto 1" adds
    // 9 + 1. A NULL or empty value adds 0, since libpq then points to an empty string.
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c)
            total += size_t(PQgetlength(r, i, c)) + (*PQgetvalue(r, i, c) != 0);
    g_sink = g_sink + double(total);
    // Has to come before PQclear, while the result still holds all the rows.
    g_rawPeak = std::max(g_rawPeak, bench::heapInUse() - before);
    PQclear(r);
}

void readQuery(Query& q)
{
    const size_t before = bench::heapInUse();
    q.open();
    const int n = q.fieldCount();
    double sum = 0;
    qsizetype chars = 0;
    for (q.first(); !q.eof(); q.next())
        for (int c = 0; c < n; ++c) {
            const Value v = q.field(c).value();
            // Each value is converted to its own type, which the raw reader doesn't do; 08:01 adds
            // its minute, 1.
            switch (v.kind()) {
            case ValueKind::Text: chars += v.toString().size(); break;
            case ValueKind::DateTime: chars += v.toDateTime().time().minute(); break;
            default: sum += v.toDouble();
            }
        }
    g_sink = g_sink + sum + double(chars);
    // Read before the close, so that the rows still held by the query are counted.
    g_queryPeak = std::max(g_queryPeak, bench::heapInUse() - before);
    q.close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Database db(QStringLiteral("Data_Base"));
    try {
        db.open(bench::conninfo());
        // Session-private table: the same rows for both readers, on the same connection.
        db.exec(QStringLiteral(
            "CREATE TEMP TABLE bench_rows AS SELECT g::numeric AS codigo, 'Produto ' || g AS descricao,"
            " timestamp '2026-01-01 08:00:00' + g * interval '1 minute' AS data,"
            " round((g % 9973) * 1.37, 2)::numeric(15,2) AS valor FROM generate_series(1, %1) g").arg(kRows));
        // Autovacuum doesn't reach temporary tables, so without this the planner would have no
        // statistics for the sort.
        db.exec(QStringLiteral("ANALYZE bench_rows"));
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_query: %s\n", e.what());
        return 1;
    }
    Query q(db);
    q.setSqlText(QString::fromLatin1(kSelect));
    std::printf("rows: %d\n", kRows);
    bench::comparePairs(QStringLiteral("query_read_100000_rows"), [&] { readQuery(q); },
                        [&] { readRaw(db.handle()); }, 1.3, 0);
    std::printf("memory while open: Query %.1f MB, raw %.1f MB, %.2fx (goal <= 2x)\n",
                double(g_queryPeak) / (1024 * 1024), double(g_rawPeak) / (1024 * 1024),
                g_rawPeak ? double(g_queryPeak) / double(g_rawPeak) : 0.0);
    return bench::finish();
}

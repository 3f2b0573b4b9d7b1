#include "bench/harness/pairs.h"
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QSet>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <malloc.h>

namespace korva::bench {

namespace {

volatile size_t g_sink = 0;   // keeps the reads of every value from being optimised away

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = p * double(v.size() - 1);
    const size_t lo = size_t(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// With KORVA_BENCH_DUMP naming a folder, each reading statement of a comparison is written there
// as a psql script that explains one run of it with its recorded values.
void dumpStatement(const QString& name, size_t i, const QByteArray& sql, const QByteArray& args)
{
    const QByteArray dir = qgetenv("KORVA_BENCH_DUMP");
    if (dir.isEmpty())
        return;
    QByteArray file = name.toUtf8();
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const QByteArray path = dir + "/" + file + "_" + QByteArray::number(qulonglong(i + 1)) + ".sql";
    if (FILE* f = std::fopen(path.constData(), "w")) {
        std::fprintf(f, "PREPARE korva_dump AS\n%s;\nEXPLAIN (ANALYZE, BUFFERS) EXECUTE korva_dump%s;\nDEALLOCATE korva_dump;\n",
                     sql.constData(), args.isEmpty() ? "" : ("(" + args + ")").constData());
        std::fclose(f);
    }
}

double timeMs(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

QString conninfo()
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
        .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"), env("KORVA_BENCH_DB", "korva_bench"),
             env("KORVA_APP_PASSWORD", ""));
}

int pairCount()
{
    const int n = qEnvironmentVariableIntValue("KORVA_BENCH_PAIRS");
    return n > 0 ? n : 30;
}

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

Comparison comparePairs(const QString& name, const std::function<void()>& screen, const std::function<void()>& raw,
                        double goalRatio, double goalMs, int pairs, int warmup, const std::function<void()>& reset)
{
    auto run = [&reset](const std::function<void()>& fn) {
        const double ms = timeMs(fn);
        if (reset)
            reset();
        return ms;
    };
    for (int i = 0; i < warmup; ++i) {
        run(screen);
        run(raw);
    }
    std::vector<double> s, r, ratio;
    for (int i = 0; i < pairs; ++i) {
        double a, b;
        if (i % 2 == 0) {
            a = run(screen);
            b = run(raw);
        } else {
            b = run(raw);
            a = run(screen);
        }
        s.push_back(a);
        r.push_back(b);
        ratio.push_back(b > 0 ? a / b : 0);
    }
    Comparison c;
    c.screenMs = percentile(s, 0.5);
    c.rawMs = percentile(r, 0.5);
    c.ratio = percentile(ratio, 0.5);
    c.ratioP10 = percentile(ratio, 0.1);
    c.ratioP90 = percentile(ratio, 0.9);
    QString misses;
    if (goalRatio > 0 && c.ratio > goalRatio)
        misses += QStringLiteral("  OVER the ratio goal %1").arg(goalRatio);
    if (goalMs > 0 && c.screenMs > goalMs)
        misses += QStringLiteral("  OVER the time goal %1 ms").arg(goalMs);
    const QByteArray n = name.toUtf8();
    std::printf("%s: screen %.2f ms, raw %.2f ms (medians); ratio %.2f median, %.2f-%.2f (p10-p90), %d pairs%s\n",
                n.constData(), c.screenMs, c.rawMs, c.ratio, c.ratioP10, c.ratioP90, pairs, misses.toUtf8().constData());
    std::printf("RESULT %s screen_ms=%.3f raw_ms=%.3f ratio=%.3f p10=%.3f p90=%.3f\n", n.constData(), c.screenMs,
                c.rawMs, c.ratio, c.ratioP10, c.ratioP90);
    std::fflush(stdout);
    return c;
}

StatementRecorder::StatementRecorder(db::Database& db) : db_(db)
{
    db_.statementTrace = [this](const QString& sql, const db::Params& values) {
        if (!on_)
            return;
        RawStatement st;
        st.sql = sql.toUtf8();
        for (int i = 0; i < values.count(); ++i) {
            const db::Value& v = values.at(i).value();
            // As the data layer binds them: an empty text is a null.
            const bool null = v.isNull() || (v.kind() == db::ValueKind::Text && v.toString().isEmpty());
            st.nulls.push_back(null);
            st.values.push_back(null ? QByteArray() : v.toSqlText().toUtf8());
        }
        recorded_.push_back(std::move(st));
    };
}

StatementRecorder::~StatementRecorder()
{
    db_.statementTrace = nullptr;
}

void StatementRecorder::start()
{
    recorded_.clear();
    on_ = true;
}

std::vector<RawStatement> StatementRecorder::stop()
{
    on_ = false;
    return std::move(recorded_);
}

std::vector<RawStatement> recordStatements(db::Database& db, const std::function<void()>& op)
{
    StatementRecorder rec(db);
    rec.start();
    op();
    return rec.stop();
}

void replayRaw(PGconn* conn, const std::vector<RawStatement>& statements)
{
    std::vector<const char*> vals;
    for (const RawStatement& st : statements) {
        vals.clear();
        for (size_t i = 0; i < st.values.size(); ++i)
            vals.push_back(st.nulls[i] ? nullptr : st.values[i].constData());
        PGresult* res = PQexecParams(conn, st.sql.constData(), int(vals.size()), nullptr, vals.data(), nullptr,
                                     nullptr, 0);
        const auto status = PQresultStatus(res);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "raw replay: %s\n  %s\n", PQresultErrorMessage(res), st.sql.constData());
            PQclear(res);
            std::exit(1);
        }
        size_t total = 0;
        const int rows = PQntuples(res), cols = PQnfields(res);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c)
                total += size_t(PQgetlength(res, i, c)) + (*PQgetvalue(res, i, c) != 0);
        g_sink = g_sink + total;
        PQclear(res);
    }
}

int checkPlans(PGconn* conn, const QString& name, const std::vector<RawStatement>& statements,
               const QStringList& largeTables)
{
    int checked = 0, seqScans = 0;
    QStringList found;
    for (size_t i = 0; i < statements.size(); ++i) {
        const RawStatement& st = statements[i];
        const QString head = QString::fromUtf8(st.sql).trimmed().left(6).toUpper();
        if (head != QLatin1String("SELECT") && !head.startsWith(QLatin1String("WITH")))
            continue;
        const QByteArray stmt = "korva_plan_check_" + QByteArray::number(qulonglong(i));
        PGresult* made = PQprepare(conn, stmt.constData(), st.sql.constData(), int(st.values.size()), nullptr);
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
        if (!ok)
            continue;
        std::vector<const char*> vals;
        QByteArray args;
        for (size_t k = 0; k < st.values.size(); ++k) {
            vals.push_back(st.nulls[k] ? nullptr : st.values[k].constData());
            if (k)
                args += ", ";
            if (st.nulls[k]) {
                args += "NULL";
            } else {
                char* lit = PQescapeLiteral(conn, st.values[k].constData(), size_t(st.values[k].size()));
                args += lit;
                PQfreemem(lit);
            }
        }
        dumpStatement(name, i, st.sql, args);
        for (int run = 0; run < 6; ++run)
            PQclear(PQexecPrepared(conn, stmt.constData(), int(vals.size()), vals.data(), nullptr, nullptr, 0));
        const QByteArray explain = "EXPLAIN EXECUTE " + stmt + (args.isEmpty() ? QByteArray() : "(" + args + ")");
        PGresult* plan = PQexec(conn, explain.constData());
        if (PQresultStatus(plan) == PGRES_TUPLES_OK) {
            ++checked;
            for (int r = 0; r < PQntuples(plan); ++r) {
                const QString line = QString::fromUtf8(PQgetvalue(plan, r, 0));
                for (const QString& t : largeTables)
                    if (line.contains(QStringLiteral("Seq Scan on ") + t + QLatin1Char(' '))) {
                        ++seqScans;
                        found << t + QStringLiteral(" in statement ") + QString::number(i + 1);
                    }
            }
        }
        PQclear(plan);
        PQclear(PQexec(conn, ("DEALLOCATE " + stmt).constData()));
    }
    std::printf("%s plans (prepared, real values, after six runs): %d reading statements, %s\n",
                name.toUtf8().constData(), checked,
                seqScans ? qPrintable(QStringLiteral("SEQUENTIAL SCANS: ") + found.join(QStringLiteral(", ")))
                         : "index scans on the large tables kept");
    std::fflush(stdout);
    return seqScans;
}

Comparison compareWithRaw(db::Database& db, const QString& name, const std::function<void()>& screen,
                          const QStringList& largeTables, double goalMs, const std::function<void()>& reset)
{
    const auto statements = recordStatements(db, screen);
    if (reset)
        reset();
    QSet<QByteArray> distinct;
    for (const auto& st : statements)
        distinct.insert(st.sql);
    std::printf("%s: %zu statements, %lld distinct\n", qPrintable(name), statements.size(), qlonglong(distinct.size()));
    const Comparison c = comparePairs(name, screen, [&] { replayRaw(db.handle(), statements); }, 1.3, goalMs, pairCount(), 3,
                                      reset);
    checkPlans(db.handle(), name, statements, largeTables);
    if (reset)
        reset();
    return c;
}

} // namespace korva::bench

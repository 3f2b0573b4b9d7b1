// Opening a list form on 100,000 rows: time to the first painted grid and the memory it
// takes, beside the raw query time (libpq alone and the data layer's open), and paging
// through the whole grid.
//
//   scripts/bench bench_list_form
//
// Runs against the benchmark database (KORVA_* variables as scripts/bench sets them) as the
// application login with its role enabled; the rows are a temporary table of the session.
#include "bench/bench_role.h"
#include "core/framework/C_EntryGrid2.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

using namespace korva;

namespace {

constexpr int kRows = 100000;
const QString kSql = QStringLiteral(
    "SELECT codigo, nome, valor, data_criacao, situacao FROM bench_lista");

db::Database* database()
{
    static db::Database* d = [] {
        auto env = [](const char* name, const char* fallback) {
            const QByteArray v = qgetenv(name);
            return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
        };
        auto* db = new db::Database(QStringLiteral("Data_Base"));
        db->afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        db->open(QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                     .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                          env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", "")));
        db->exec(QStringLiteral(
            "CREATE TEMP TABLE bench_lista AS "
            "SELECT g::numeric AS codigo, 'CLIENTE ' || g AS nome, round((g % 997) * 1.37, 2) AS valor, "
            "       localtimestamp(0) - (g % 400) * interval '1 day' AS data_criacao, (g % 4)::numeric AS situacao "
            "  FROM generate_series(1, %1) g").arg(kRows));
        db->exec(QStringLiteral("ANALYZE bench_lista"));
        return db;
    }();
    return d;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

class BenchList : public framework::TF_EntryGrid2 {
public:
    BenchList()
    {
        setWindowTitle(QStringLiteral("Lista"));
        Q_Lista = new db::Query(this, QStringLiteral("Data_Base"));
        Q_Lista->setSqlText(kSql);
        DBGrid1 = new ui::DataGrid(this);
        DBGrid1->setQuery(Q_Lista);
        body()->addWidget(DBGrid1);
        resize(1000, 700);
    }
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        MainTable = Q_Lista;
        Grid = DBGrid1;
    }
    db::Query* Q_Lista;
    ui::DataGrid* DBGrid1;
};

void paint(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    QPainter p(&img);
    w->render(&p);
}

void BM_RawQueryLibpq(benchmark::State& state)
{
    PGconn* conn = database()->handle();
    for (auto _ : state) {
        PGresult* r = PQexec(conn, kSql.toUtf8().constData());
        benchmark::DoNotOptimize(PQntuples(r));
        PQclear(r);
    }
    state.counters["rows"] = kRows;
}

void BM_RawQueryDataLayer(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        db::Query q(nullptr, QStringLiteral("Data_Base"));
        q.setSqlText(kSql);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.counters["rows"] = kRows;
}

void BM_ListFormFirstPaint(benchmark::State& state)
{
    database();
    // Growth of the resident set at the first opening (later openings reuse the freed memory).
    static long growth = -1;
    for (auto _ : state) {
        long before = residentKb();
        ui::FormPtr<BenchList> list(ui::Form::create<BenchList>());
        list->show();        // rights, open of the main query
        paint(list.get());   // the first painted grid
        if (growth < 0)
            growth = residentKb() - before;
        if (list->Q_Lista->recordCount() != kRows)
            state.SkipWithError("wrong row count (is the host schema loaded?)");
        state.PauseTiming();
        list.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["rss_growth_kb"] = double(growth);
}

void BM_ListFormPageThroughAllRows(benchmark::State& state)
{
    database();
    ui::FormPtr<BenchList> list(ui::Form::create<BenchList>());
    list->show();
    paint(list.get());
    QScrollBar* bar = list->DBGrid1->verticalScrollBar();
    const int pages = 200;
    for (auto _ : state) {
        for (int i = 0; i <= pages; ++i) {
            bar->setValue(int(qint64(bar->maximum()) * i / pages));
            paint(list->DBGrid1->viewport());
        }
    }
    state.counters["pages"] = pages + 1;
    state.counters["rows"] = kRows;
}

} // namespace

BENCHMARK(BM_RawQueryLibpq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQueryDataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFormFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFormPageThroughAllRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure is recorded, never shown in a box that waits for a click.
    ui::ScopedScriptedDialogs dialogs;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& t : dialogs.texts())
        fprintf(stderr, "message: %s\n", qPrintable(t));
    return dialogs.shown.empty() ? 0 : 1;
}

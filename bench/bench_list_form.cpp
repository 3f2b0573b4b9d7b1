// Opening a list form on 100,000 rows: time to the first painted grid beside the raw
// replay of the statements it sent (pair by pair), the memory it takes, and paging
// through the whole grid.
//
//   scripts/bench bench_list_form
//
// Runs against the benchmark database (KORVA_* variables as scripts/bench sets them) as the
// application login with its role enabled; the rows are a temporary table of the session.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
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
#include <QElapsedTimer>
#include <cstdio>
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
        auto* db = new db::Database(QStringLiteral("Data_Base"));
        db->afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        db->open(bench::conninfo());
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

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure is recorded, never shown in a box that waits for a click.
    ui::ScopedScriptedDialogs dialogs;
    db::Database& db = *database();

    // The list form opened and painted, against the raw replay of the statements it sent.
    auto open = [] {
        ui::FormPtr<BenchList> list(ui::Form::create<BenchList>());
        list->show();        // rights, open of the main query
        paint(list.get());   // the first painted grid
        if (list->Q_Lista->recordCount() != kRows) {
            std::fprintf(stderr, "bench_list_form: wrong row count (is the host schema loaded?)\n");
            std::exit(1);
        }
        list.reset();
        QApplication::processEvents();
    };
    const long before = residentKb();
    const std::vector<bench::RawStatement> statements = bench::recordStatements(db, open);
    std::printf("rows: %d; the first opening grew the resident set by %ld kB; %zu statements\n", kRows,
                residentKb() - before, statements.size());
    bench::comparePairs(QStringLiteral("list_form_first_paint_100000_rows"), open,
                        [&] { bench::replayRaw(db.handle(), statements); });

    // Paging through the whole grid reads no statement: plain time per page.
    ui::FormPtr<BenchList> list(ui::Form::create<BenchList>());
    list->show();
    paint(list.get());
    QScrollBar* bar = list->DBGrid1->verticalScrollBar();
    const int pages = 200;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i <= pages; ++i) {
        bar->setValue(int(qint64(bar->maximum()) * i / pages));
        paint(list->DBGrid1->viewport());
    }
    std::printf("paging through %d rows in %d pages: %.2f ms a page (no statements)\n", kRows, pages + 1,
                double(clock.nsecsElapsed()) / 1e6 / (pages + 1));
    list.reset();
    for (const QString& t : dialogs.texts())
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
    return dialogs.shown.empty() ? bench::finish() : 1;
}

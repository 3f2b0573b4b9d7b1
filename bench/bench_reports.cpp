// A 10,000-row listing of a query's grid to PDF, and the same rows to .xlsx (from the
// grid and from the query): time per output and the peak memory while it is made.
#include "core/framework/C_Print_Form5.h"
#include "core/framework/U_Listagem5.h"
#include "core/grid_export.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/report/open_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>

using namespace korva;

namespace {

constexpr int kRows = 10000;

db::Database* g_db = nullptr;
db::Query* g_query = nullptr;
ui::DataGrid* g_grid = nullptr;
QTemporaryDir* g_dir = nullptr;

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

// Resident memory of the process in kB: now, and the peak since the last reset.
long statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return 0;
}
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void connect()
{
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                             .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                                  env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", ""));
    g_db = new db::Database(QStringLiteral("Data_Base"));
    g_db->open(info);
    g_db->exec(QStringLiteral(
        "CREATE TEMP TABLE bench_listing AS SELECT g AS codigo, lpad(g::text, 6, '0') AS referencia, "
        " 'CLIENTE ' || g || ' COMERCIO DE ALIMENTOS LTDA' AS razao_social, 'CIDADE ' || (g % 300) AS cidade, "
        " date '2026-01-01' + (g % 365) AS emissao, round((g % 9973) * 1.37, 2)::numeric(15,2) AS valor "
        " FROM generate_series(1, %1) g").arg(kRows));
    g_query = new db::Query(*g_db);
    g_query->setSqlText(QStringLiteral("SELECT codigo, referencia, razao_social, cidade, emissao, valor "
                                       "FROM bench_listing ORDER BY codigo"));
    g_query->open();
    g_query->fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("#,##0.00");
    g_grid = new ui::DataGrid;
    g_grid->setQuery(g_query);
    g_grid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    g_grid->addColumn(QStringLiteral("REFERENCIA"), QStringLiteral("Referência"), 70);
    g_grid->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 280);
    g_grid->addColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 100);
    g_grid->addColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 80);
    g_grid->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
}

// Runs one output per iteration; reports the peak resident memory above the
// resident memory before it.
template <class Fn>
void measure(benchmark::State& state, Fn fn)
{
    long peakDelta = 0;
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        resetPeak();
        fn();
        peakDelta = std::max(peakDelta, statusKb("VmHWM:") - before);
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = double(peakDelta) / 1024;
}

void BM_ListingToPdf(benchmark::State& state)
{
    const QString path = g_dir->filePath(QStringLiteral("listagem.pdf"));
    int pages = 0;
    measure(state, [&] {
        framework::TF_Listagem5 listing;
        listing.logo.source = [] { return QImage(); };
        listing.CriaRelatorio(g_grid, framework::ListingSource::Grid);
        listing.QRLabel1().text = QStringLiteral("Listagem Clientes");
        listing.writePdf(path);
        pages = listing.pageCount();
    });
    state.counters["pages"] = pages;
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

void BM_GridToXlsx(benchmark::State& state)
{
    const QString path = g_dir->filePath(QStringLiteral("grid.xlsx"));
    measure(state, [&] { core::exportaGrid(g_grid, path); });
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

void BM_QueryToXlsx(benchmark::State& state)
{
    const QString path = g_dir->filePath(QStringLiteral("consulta.xlsx"));
    ui::ScopedScriptedDialogs dialogs;   // answers "No" to opening the file
    ui::FormPtr<framework::TF_Print_Form5> form(ui::Form::create<framework::TF_Print_Form5>());
    measure(state, [&] {
        dialogs.answers.push_back(ui::No);
        form->exportar_excel2(*g_query, path);
    });
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridToXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryToXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    try {
        connect();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_grid;
    delete g_query;
    delete g_db;
    return 0;
}

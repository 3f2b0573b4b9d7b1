// A 10,000-row listing of a query's grid to PDF, and the same rows to .xlsx (from the
// grid and from the query), each reading its rows again: time per output beside the raw
// replay of its statements, pair by pair, and the peak memory while it is made.
#include "bench/harness/pairs.h"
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
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace korva;

namespace {

constexpr int kRows = 10000;

db::Database* g_db = nullptr;
db::Query* g_query = nullptr;
ui::DataGrid* g_grid = nullptr;
QTemporaryDir* g_dir = nullptr;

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
    g_db = new db::Database(QStringLiteral("Data_Base"));
    g_db->open(bench::conninfo());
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

// The peak resident memory above the resident memory before one run of fn.
long peakMb(const std::function<void()>& fn)
{
    const long before = statusKb("VmRSS:");
    resetPeak();
    fn();
    return (statusKb("VmHWM:") - before) / 1024;
}

// One output, beside the raw replay of the statements it sent (the rows read again).
void compareOutput(const char* name, const std::function<void()>& output, int pairs)
{
    const std::vector<bench::RawStatement> statements = bench::recordStatements(*g_db, output);
    std::printf("%s: %d rows, %zu statements, peak %ld MB above the resident set\n", name, kRows, statements.size(),
                peakMb(output));
    // An output is a batch: no time or ratio goal, the ratio shows what the layout costs.
    bench::PreparedReplay prepared(g_db->handle());
    bench::Options o;
    o.goals = {0, 0};
    o.pairs = pairs;
    o.warmup = 1;
    bench::comparePairs(QString::fromLatin1(name), output, bench::rawReplays(g_db->handle(), statements, prepared), o);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    try {
        connect();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        return 1;
    }
    const int pairs = std::min(bench::pairCount(), 5);
    // Each output reads its rows again, as the list's print button does after a refresh.
    const QString pdf = g_dir->filePath(QStringLiteral("listagem.pdf"));
    int pages = 0;
    compareOutput("listing_to_pdf_10000_rows", [&] {
        g_query->refresh();
        framework::TF_Listagem5 listing;
        listing.logo.source = [] { return QImage(); };
        listing.CriaRelatorio(g_grid, framework::ListingSource::Grid);
        listing.QRLabel1().text = QStringLiteral("Listagem Clientes");
        listing.writePdf(pdf);
        pages = listing.pageCount();
    }, pairs);
    std::printf("listing: %d pages, %.0f kB\n", pages, double(QFile(pdf).size()) / 1024);
    const QString grid = g_dir->filePath(QStringLiteral("grid.xlsx"));
    compareOutput("grid_to_xlsx_10000_rows", [&] {
        g_query->refresh();
        core::exportaGrid(g_grid, grid);
    }, pairs);
    const QString consulta = g_dir->filePath(QStringLiteral("consulta.xlsx"));
    ui::ScopedScriptedDialogs dialogs;   // answers "No" to opening the file
    ui::FormPtr<framework::TF_Print_Form5> form(ui::Form::create<framework::TF_Print_Form5>());
    compareOutput("query_to_xlsx_10000_rows", [&] {
        g_query->refresh();
        dialogs.answers.push_back(ui::No);
        form->exportar_excel2(*g_query, consulta);
    }, pairs);
    form.reset();
    delete g_grid;
    delete g_query;
    delete g_db;
    return bench::finish();
}

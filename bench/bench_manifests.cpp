// The manifest workbench on the volume database, each operation through the real forms
// beside the raw replay of the statements it sent, on the same connection, pair by pair:
// the list of one month and of one day of a company, the opening of the detail of a
// manifest of 200 orders, and a save on the shown detail.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/framework/NumEdit.h"
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QToolButton>
#include <cstdio>
#include <libpq-fe.h>

using namespace korva;

namespace {

db::Database* g_db = nullptr;
manifests::TF_Romaneio* g_form = nullptr;
ui::ScriptedDialogs* g_dialogs = nullptr;
const qint64 kEmpresa = 1;
const qint64 kRomaneio200 = 99000002;   // db/bench/040: company 1, 200 orders, in assembly

template <typename T>
T* ctl(QObject* form, const char* name)
{
    T* c = form->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        std::fprintf(stderr, "bench_manifests: no control %s\n", name);
        std::exit(1);
    }
    return c;
}
template <typename T>
T* ctl(const char* name) { return ctl<T>(g_form, name); }
db::Query& romaneioQuery() { return *ctl<db::Query>("Q_Romaneio"); }

void fail(const QString& what)
{
    std::fprintf(stderr, "bench_manifests: %s %s\n", qPrintable(what),
                 g_dialogs ? qPrintable(bench::messagesLine(g_dialogs->texts())) : "");
    std::exit(1);
}

const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "nota_saida", "pesagem", "cliente", "container",
                               "controle_pedido_entregas"};

// fresh: the operation can start a session of its own (its first run is reported); grids: the
// window whose grids it fills (their first screen painted is reported).
void compare(const char* name, const std::function<void()>& screen, bool fresh = false, QWidget* grids = nullptr)
{
    bench::Options o = bench::userWaits(*g_db, grids);
    if (!fresh)
        o.freshSession = nullptr;
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables, o);
}

void filter(const QDate& from, const QDate& to, qint64 numero)
{
    ctl<QDateEdit>("DataInicial")->setDate(from);
    ctl<QDateEdit>("DataFinal")->setDate(to);
    ctl<framework::TNumEdit>("NumEdit1")->setValue(double(numero));
}

// The list as the user sees it: the search, and the rows of the first page painted.
void listar()
{
    ctl<QToolButton>("B_Localiza")->click();
    ui::DataGrid* grid = ctl<ui::DataGrid>("grdRomaneio");
    const int n = std::min(romaneioQuery().recordCount(), 40);
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < grid->columnCount(); ++c)
            (void)grid->queryModel()->data(grid->queryModel()->index(row, c), Qt::DisplayRole);
}

// The first day of the latest `rows` active manifests of the company: a list from there to
// the last day reads about that many rows on a database of any size.
QDate firstDayOfLatest(int rows)
{
    return g_db->scalar(QStringLiteral("SELECT data FROM korva_ven.romaneio WHERE codigo_empresa = :E AND situacao = 'A'"
                                       " AND sequencial_romaneio < 99000000 ORDER BY data DESC OFFSET :N LIMIT 1"),
                        {{QStringLiteral("E"), db::Value(kEmpresa)}, {QStringLiteral("N"), db::Value(rows - 1)}})
        .toDateTime()
        .date();
}

QDate lastDay()
{
    return g_db->scalar(QStringLiteral("SELECT max(data) FROM korva_ven.romaneio WHERE codigo_empresa = :E AND situacao = 'A'"
                                       " AND sequencial_romaneio < 99000000"),
                        {{QStringLiteral("E"), db::Value(kEmpresa)}})
        .toDateTime()
        .date();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;   // a refusal is recorded, never waits for a click
    g_dialogs = &dialogs;
    g_db = new db::Database(QStringLiteral("Data_Base"));
    try {
        // Every session as the first (a fresh one is opened before a list's first run).
        g_db->afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(:E)"), {{QStringLiteral("E"), db::Value(kEmpresa)}});
        };
        g_db->open(bench::conninfo());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_manifests: %s\n", e.what());
        return 1;
    }
    const QDate day = lastDay();
    const QDate firstOfLast(day.year(), day.month(), 1);
    const QDate from = firstOfLast.addMonths(-1), to = firstOfLast.addDays(-1);
    std::printf("company %lld, month %s to %s, day %s\n", static_cast<long long>(kEmpresa),
                qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
                qPrintable(day.toString(Qt::ISODate)));

    g_form = ui::Form::create<manifests::TF_Romaneio>();
    manifests::F_Romaneio = g_form;
    g_form->show();
    QApplication::processEvents();
    ctl<QRadioButton>("RB_Ativos")->setChecked(true);

    // The month and the day as the users ask for them (rows grow with the database), then
    // lists of a fixed number of rows, which the flatness run compares across sizes.
    const auto list = [&](const char* name, const QDate& a, const QDate& b, bool rowsInName) {
        filter(a, b, 0);
        listar();
        const int rows = romaneioQuery().recordCount();
        const QByteArray op = rowsInName ? QByteArray(name) + "_" + QByteArray::number(rows) + "_rows" : QByteArray(name);
        compare(op.constData(), listar, true, g_form);
    };
    list("manifest_list_month", from, to, true);
    list("manifest_list_day", day, day, true);
    list("manifest_list_about_200_rows", firstDayOfLatest(200), day, false);
    list("manifest_list_about_20_rows", firstDayOfLatest(20), day, false);

    // The detail of the manifest of 200 orders, opened from the list and closed again.
    filter(QDate(2000, 1, 1), QDate(2100, 1, 1), kRomaneio200);
    listar();
    if (romaneioQuery().recordCount() != 1)
        fail(QStringLiteral("manifest %1 not listed: run scripts/bench with KORVA_BENCH_RELOAD=1").arg(kRomaneio200));
    auto openDetail = [&](const std::function<void(QDialog*)>& inside) {
        dialogs.modalHandlers.push_back([&inside](QDialog* d) {
            inside(d);
            return int(ui::mrCancel);
        });
        ctl<QToolButton>("B_Altera")->click();
        if (!dialogs.modalHandlers.empty())
            fail(QStringLiteral("the detail did not open"));
    };
    // The opening is the work before the modal loop takes over; the loop's first paint of the
    // window is reported apart (as the user sees it: the opening, then the window painted).
    {
        dialogs.paintOnShow = false;
        bench::Options o;
        o.freshSession = nullptr;
        o.paintedScreen = [&] {
            dialogs.paintOnShow = true;
            openDetail([](QDialog*) {});
            dialogs.paintOnShow = false;
        };
        bench::compareWithRaw(*g_db, QStringLiteral("manifest_detail_open_200_orders"),
                              [&] { openDetail([](QDialog*) {}); }, kLargeTables, o);
    }

    // A save on the shown detail: a changed note, then Grava with its checks and its transaction.
    openDetail([&](QDialog* d) {
        auto* grava = ctl<QToolButton>(d, "B_Grava");
        long long n = 0;
        auto save = [&] {
            db::Query& q = romaneioQuery();
            if (q.state() == db::DataSetState::Browse)
                q.edit();
            // Two notes in turn, the recorded save writing the first: the row the form
            // finds at its next save is always the one it read or the one it writes.
            q.fieldByName(QStringLiteral("OBSERVACOES")).setAsString(++n % 2 ? QStringLiteral("BENCH A")
                                                                             : QStringLiteral("BENCH B"));
            grava->click();
            if (q.state() != db::DataSetState::Browse)
                fail(QStringLiteral("save refused:"));
        };
        compare("manifest_save", save);
    });

    bench::printMessages(dialogs.texts());
    g_form->hide();
    g_form->free();
    delete g_db;
    return bench::finish();
}

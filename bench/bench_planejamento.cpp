// Day planning on the volume database: the first opening of the tab "Planejamento do Dia"
// (sectors, the waiting orders of the first sector, the manifests of the day) through the
// real tab, the change of the base date to the company's busiest recent day, the waiting
// orders of the largest sector (first page shown, read whole), and the other lists opened on
// their own, each beside the raw replay of the statements it sent, on the same
// connection, pair by pair (bench/harness).
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "manifests/planejamento/U_Romaneio_Planejamento.h"
#include "manifests/planejamento/planejamento_sql.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QDateEdit>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace korva;

namespace {

db::Database* g_db = nullptr;
const qint64 kEmpresa = 1;
const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "cliente", "produto"};

// The rows of the first page of each grid painted, as the user sees them.
void paint(QWidget* tab)
{
    for (ui::DataGrid* g : tab->findChildren<ui::DataGrid*>()) {
        if (!g->query() || !g->query()->active())
            continue;
        const int n = std::min(g->query()->recordCount(), 40);
        for (int row = 0; row < n; ++row)
            for (int c = 0; c < g->columnCount(); ++c)
                (void)g->queryModel()->data(g->queryModel()->index(row, c), Qt::DisplayRole);
    }
}

// The user waits for each operation; grids: the tab whose grids it fills (their first screen
// painted is reported).
void compare(const QString& name, const std::function<void()>& screen, QWidget* grids = nullptr)
{
    bench::compareWithRaw(*g_db, name, screen, kLargeTables, bench::userWaits(*g_db, grids));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;
    g_db = new db::Database(QStringLiteral("Data_Base"));
    try {
        // Every session as the first (a fresh one is opened before each operation's first run).
        g_db->afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(:E)"), {{QStringLiteral("E"), db::Value(kEmpresa)}});
        };
        g_db->open(bench::conninfo());
        const QDate busiest =
            g_db->scalar(QStringLiteral("SELECT korva.trunc(r.data) FROM korva_ven.romaneio r WHERE r.codigo_empresa = :E"
                                        " AND r.data >= (SELECT max(data) FROM korva_ven.romaneio WHERE codigo_empresa = :E)"
                                        "              - interval '30 days'"
                                        " GROUP BY 1 ORDER BY count(*) DESC LIMIT 1"),
                         {{QStringLiteral("E"), db::Value(kEmpresa)}})
                .toDateTime()
                .date();
        std::printf("company %lld, busiest recent day %s\n", static_cast<long long>(kEmpresa),
                    qPrintable(busiest.toString(Qt::ISODate)));

        {
            // The tab built and entered; it is torn down when its form closes, not measured here.
            std::unique_ptr<manifests::TF_Romaneio_Planejamento> aberta;
            bench::Options o = bench::userWaits(*g_db);
            o.reset = [&aberta] { aberta.reset(); };
            bench::compareWithRaw(*g_db, QStringLiteral("planning_first_opening"), [&aberta] {
                aberta = std::make_unique<manifests::TF_Romaneio_Planejamento>(nullptr, [] { return kEmpresa; });
                aberta->PageControl1Change();
                paint(aberta.get());
            }, kLargeTables, o);
        }
        manifests::TF_Romaneio_Planejamento tab(nullptr, [] { return kEmpresa; });
        tab.PageControl1Change();
        auto* base = tab.findChild<QDateEdit*>(QStringLiteral("edtplanDataBase"));
        compare(QStringLiteral("planning_base_date_busiest_day"), [&] {
            base->setDate(busiest);
            tab.edtplanDataBaseExit();
            paint(&tab);
        }, &tab);

        // The waiting orders of the first sector (the one with the most of them on the volume
        // database), as a click on it reads them: their keys, then the first page (the time until
        // the grid has painted it reported); and read whole (as the selection buttons and ">" walk
        // them), held to the raw replay alone. A fresh session has the sectors read again first.
        auto* setores = tab.findChild<ui::DataGrid*>(QStringLiteral("cxGridPlanSetorEntrega"));
        auto* pedidos = tab.findChild<ui::DataGrid*>(QStringLiteral("cxGridPlanPedido"));
        auto clica = [&] { emit setores->clicked(setores->currentIndex()); };
        tab.Q_SetorEntrega->first();
        const int primeira = tab.Q_PedidoDisponivel->recordCount();
        tab.Q_PedidoDisponivel->fetchAll();
        std::printf("waiting orders of sector %s: first page %d rows, whole %d rows\n",
                    qPrintable(tab.Q_SetorEntrega->fieldByName(QStringLiteral("DESCRICAO_SETOR")).asString()), primeira,
                    tab.Q_PedidoDisponivel->recordCount());
        auto sessao = [&] {
            bench::freshSession(*g_db);
            tab.rgdplanFiltroSetorEntregaPropertiesChange();
        };
        {
            bench::Options o = bench::userWaits(*g_db, pedidos->parentWidget());
            o.freshSession = sessao;
            bench::compareWithRaw(*g_db, QStringLiteral("planning_waiting_orders_first_page"), clica, kLargeTables, o);
        }
        {
            bench::Options o = bench::userWaits(*g_db);
            o.goals.ms = 0;
            o.freshSession = sessao;
            bench::compareWithRaw(*g_db, QStringLiteral("planning_waiting_orders_whole"), [&] {
                clica();
                tab.Q_PedidoDisponivel->fetchAll();
            }, kLargeTables, o);
        }

        // The other lists on their own: each statement with the parameters the tab gave it,
        // opened through the data layer (without the events that open the next list).
        for (db::Query* q : {tab.Q_SetorEntrega, tab.Q_RomaneioPlanejado}) {
            auto lista = std::make_shared<db::Query>();
            lista->setSql(q->sql());
            lista->params() = q->params();
            lista->planning = q->planning;
            lista->open();
            std::printf("list %s: %d rows\n", qPrintable(q->objectName()), lista->recordCount());
            compare(QStringLiteral("planning_list_") + q->objectName(), [lista] {
                lista->close();
                lista->open();
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_planejamento: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}

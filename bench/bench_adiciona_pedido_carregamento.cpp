// The loading dialog of order entry on the volume database: its order list for one
// company-month read again, and an add of 50 orders by ">" into the manifest in work (rules,
// cost objects, overdue check, one link step, then list, panel and weight read again); each
// beside the raw replay of the same statements on the same connection, pair by pair. The 50
// orders are taken off again (untimed) after every run of either side.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QItemSelectionModel>
#include <QToolButton>
#include <cstdio>

using namespace korva;
using namespace korva::manifests::adiciona_pedido;

namespace {

db::Database* g_db = nullptr;
const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "cliente", "item_pedido_lote"};

// reset takes the added orders off again (also after the plan check, which runs the add's link).
void compare(const char* name, const std::function<void()>& screen, const std::function<void()>& reset = {})
{
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables, 100, reset);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;   // a question is answered at once, never waits
    g_db = new db::Database(QStringLiteral("Data_Base"));
    ContextoLista ctx;
    qint64 romaneio = 0;
    try {
        // Every session as the first (a fresh one is opened before the list's first run).
        g_db->afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        };
        g_db->open(bench::conninfo());
        // The month of company 1's latest orders.
        const QDate fim = g_db->scalar(QStringLiteral("SELECT MAX(DATA_EMISSAO) FROM KORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1"))
                              .toDateTime()
                              .date();
        ctx.empresa = 1;
        ctx.data = QDate(fim.year(), fim.month(), 1);
        ctx.dataFinal = ctx.data.addMonths(1).addDays(-1);
        ctx.filtro = QStringLiteral("E");
        ctx.equipe = QStringLiteral("0");
        romaneio = g_db->scalar(QStringLiteral("INSERT INTO KORVA_VEN.ROMANEIO (CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO,"
                                               " USUARIO_VISTO, CODIGO_OBJETO_CUSTO)"
                                               " VALUES (1, LOCALTIMESTAMP(0), KORVA.TRUNC(LOCALTIMESTAMP), 'A', 'OUTRO', 10)"
                                               " RETURNING SEQUENCIAL_ROMANEIO"))
                       .toInt64();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_adiciona_pedido_carregamento: %s\n", e.what());
        return 1;
    }
    (void)argc;
    (void)argv;
    auto* f = ui::Form::create<TF_AdicionaPedidoRomaneioCarregamento>(ctx);
    f->show();
    QApplication::processEvents();
    const int linhas = f->Q_Pedidos->recordCount();
    if (linhas < 100) {
        std::fprintf(stderr, "bench_adiciona_pedido_carregamento: fewer than 100 orders listed\n");
        return 1;
    }
    f->Q_Pedidos->fetchAll();
    std::printf("company 1, %s to %s: %d orders listed, %d read at opening\n", qPrintable(ctx.data.toString(Qt::ISODate)),
                qPrintable(ctx.dataFinal.toString(Qt::ISODate)), f->Q_Pedidos->recordCount(), linhas);
    bench::compareWithRaw(*g_db, QStringLiteral("loading_dialog_order_list_month"), [&] { f->abrePedidos(); }, kLargeTables,
                          bench::userWaits(*g_db, f));
    // The grid scrolled to the end of the rows read: the next page.
    compare("loading_dialog_order_list_next_page", [&] { f->Q_Pedidos->fetchMore(); }, [&] { f->abrePedidos(); });

    // The manifest in work (made by another user, so that emptying it keeps it).
    f->sequencial_romaneio = QString::number(romaneio);
    f->ReposicionaRegistro();
    auto* grid = f->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
    auto* adiciona = f->findChild<QToolButton*>(QStringLiteral("b_Adiciona"));
    // The first 50 rows that are not Marchant-type orders (two of those never share a manifest).
    auto seleciona50 = [&] {
        grid->clearSelection();
        db::Query& q = *f->Q_Pedidos;
        const int comp = q.fieldByName(QStringLiteral("COMPOSICAO")).index();
        const int qtde = q.fieldByName(QStringLiteral("QTDE_MARCHANT")).index();
        for (int r = 0, n = 0; r < q.recordCount() && n < 50; ++r) {
            if (q.valueAt(r, comp).toString() == QLatin1String("R") && q.valueAt(r, qtde).toInt() > 0)
                continue;
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ++n;
        }
    };
    auto add = [&] {
        seleciona50();
        adiciona->setEnabled(true);
        adiciona->click();
    };
    auto reset = [&] {
        g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0"
                                  " WHERE SEQUENCIAL_ROMANEIO = :R"),
                   {{QStringLiteral("R"), db::Value(romaneio)}});
        f->abrePedidos();
        f->ReposicionaRegistro();
    };
    add();
    const QString ligados = g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R"),
                                         {{QStringLiteral("R"), db::Value(romaneio)}})
                                .toString();
    std::printf("one add linked %s orders\n", qPrintable(ligados));
    reset();
    compare("loading_dialog_add_50_orders", add, reset);

    f->free();
    g_db->exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
               {{QStringLiteral("R"), db::Value(romaneio)}});
    bench::printMessages(dialogs.texts());
    delete g_db;
    return bench::finish();
}

// "Adiciona Pedido ao Romaneio" on the volume database: its order list for one company-month
// read again, and an add of 50 orders into a shown manifest (link, renumbering, the lists,
// panel and weight read again); each beside the raw replay of the same statements on the same
// connection, pair by pair. The manifest is made at the start and removed at the end; each
// add is taken apart again, unmeasured, before the next run. ">>" of the whole month must link the
// same orders, at the same places and with the same messages, as the walk over every row read.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include <QApplication>
#include <QItemSelectionModel>
#include <algorithm>
#include <cstdio>

using namespace korva;
using namespace korva::manifests::adiciona_pedido;

namespace {

db::Database* g_db = nullptr;
qint64 g_romaneio = 0;
const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "cliente"};

// reset takes the added orders off again (also after the plan check, which runs the add's link).
void compare(const char* name, const std::function<void()>& screen, const std::function<void()>& reset = {})
{
    bench::compareWithRaw(*g_db, QString::fromLatin1(name), screen, kLargeTables, 100, reset);
}

void falha(const char* o_que, int n)
{
    std::fprintf(stderr, "bench_adiciona_pedido: %s (%d)\n", o_que, n);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScopedScriptedDialogs dialogs;   // a question is answered at once, never waits
    g_db = new db::Database(QStringLiteral("Data_Base"));
    ContextoLista ctx;
    try {
        // Company 1 (the one with orders waiting for a manifest in the volume data), listed by
        // region; the month of its newest waiting orders. Every session as the first (a fresh
        // one is opened before the list's first run).
        g_db->afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        };
        g_db->open(bench::conninfo());
        const QDate fim = g_db->scalar(QStringLiteral("SELECT CAST(MAX(DATA_EMISSAO) AS DATE) FROM KORVA_VEN.PEDIDO"
                                                      " WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_ROMANEIO IS NULL"
                                                      "   AND SITUACAO = 'A'"))
                                  .toDateTime()
                                  .date();
        // The add measures the link, not the overdue customers' confirmations.
        g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 0 WHERE CODIGO_EMPRESA = 1"));
        ctx.empresa = 1;
        ctx.filtro = QStringLiteral("R");
        ctx.regiao = QStringLiteral("0");
        ctx.dataPesquisa = fim.addMonths(-1).addDays(1);
        ctx.dataPesquisaFinal = fim;
        ctx.data = ctx.dataPesquisa;
        ctx.dataFinal = fim;
        ctx.validaTipoFrete = [](qint64) { return true; };
        g_romaneio = g_db->scalar(QStringLiteral("INSERT INTO KORVA_VEN.ROMANEIO (CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO,"
                                                 " USUARIO_VISTO, EXPEDIDO) VALUES (1, LOCALTIMESTAMP(0),"
                                                 " KORVA.TRUNC(LOCALTIMESTAMP), 'A', KORVA.USUARIO(), 0)"
                                                 " RETURNING SEQUENCIAL_ROMANEIO"))
                         .toInt64();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_adiciona_pedido: %s\n", e.what());
        return 1;
    }

    ui::FormPtr<TF_AdicionaPedidoRomaneio> f(ui::Form::create<TF_AdicionaPedidoRomaneio>(ctx));
    f->show();
    QApplication::processEvents();
    const int listados = f->Q_Pedidos->recordCount();
    if (listados < 50)
        falha("too few orders in the list", listados);
    f->Q_Pedidos->fetchAll();
    std::printf("company 1, %s to %s: %d orders listed, %d read at opening; manifest %lld\n",
                qPrintable(ctx.dataPesquisa.toString(Qt::ISODate)), qPrintable(ctx.dataPesquisaFinal.toString(Qt::ISODate)),
                f->Q_Pedidos->recordCount(), listados, static_cast<long long>(g_romaneio));

    bench::compareWithRaw(*g_db, QStringLiteral("adiciona_pedido_order_list_company_month"), [&] {
        f->AtribuiParametrosPedidos();
        if (f->Q_Pedidos->recordCount() != listados)
            falha("the list changed", f->Q_Pedidos->recordCount());
    }, kLargeTables, bench::userWaits(*g_db, f.get()));
    // The grid scrolled to the end of the rows read: the next page.
    compare("adiciona_pedido_order_list_next_page", [&] { f->Q_Pedidos->fetchMore(); },
            [&] { f->AtribuiParametrosPedidos(); });

    // ">" of the first 50 orders into the shown manifest.
    f->sequencial_romaneio = QString::number(g_romaneio);
    f->ReposicionaRegistro();
    auto* grade = f->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
    const auto desfaz = [&] {
        g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0,"
                                  " USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL"
                                  " WHERE SEQUENCIAL_ROMANEIO = :R"),
                   {{QStringLiteral("R"), db::Value(g_romaneio)}});
        f->AtribuiParametrosPedidos();
        f->ReposicionaRegistro();
    };
    compare(
        "adiciona_pedido_add_50_orders",
        [&] {
            // the first 50 orders that are not of Marchant type (those stay off a shown manifest)
            grade->clearSelection();
            db::Query& q = *f->Q_Pedidos;
            const int composicao = q.fieldByName(QStringLiteral("COMPOSICAO")).index();
            for (int r = 0, n = 0; r < q.recordCount() && n < 50; ++r)
                if (q.valueAt(r, composicao).toString() != QLatin1String("R")) {
                    grade->selectionModel()->select(grade->model()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    ++n;
                }
            f->b_AdicionaClick();
            if (f->Q_Pedido_Romaneio->recordCount() != 50)
                falha("the panel shows", f->Q_Pedido_Romaneio->recordCount());
        },
        desfaz);

    // ">>" of the whole month into the shown manifest (its Marchant orders stay off it).
    desfaz();
    const int livres = [&] {
        f->Q_Pedidos->fetchAll();
        const int n = f->Q_Pedidos->recordCount();
        f->AtribuiParametrosPedidos();
        return n;
    }();
    int ligadosTodos = 0;
    const auto todos = [&] {
        f->b_Adiciona_TodosClick();
        ligadosTodos = f->Q_Pedido_Romaneio->recordCount();
        if (ligadosTodos < livres / 2)
            falha("\">>\" linked", ligadosTodos);
    };
    // Each order on the manifest as "order:position", and whether the positions run without a gap.
    const auto vinculos = [&] {
        return g_db->scalar(QStringLiteral("SELECT string_agg(SEQUENCIAL_PEDIDO || ':' || ORDEM_CARREGAMENTO, ','"
                                           " ORDER BY SEQUENCIAL_PEDIDO) FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R"),
                            {{QStringLiteral("R"), db::Value(g_romaneio)}})
            .toString();
    };
    const auto consecutivas = [&] {
        return g_db->scalar(QStringLiteral("SELECT COUNT(*) = COUNT(DISTINCT ORDEM_CARREGAMENTO)"
                                           " AND MAX(ORDEM_CARREGAMENTO) - MIN(ORDEM_CARREGAMENTO) + 1 = COUNT(*)"
                                           " FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R"),
                            {{QStringLiteral("R"), db::Value(g_romaneio)}})
            .toBool();
    };
    // The walk first: every row read into the dialog, selected and added with ">".
    {
        f->Q_Pedidos->fetchAll();
        const int n = f->Q_Pedidos->recordCount();
        grade->selectionModel()->select(QItemSelection(grade->model()->index(0, 0), grade->model()->index(n - 1, 0)),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.reset();
        f->b_AdicionaClick();
    }
    const QString peloCaminho = vinculos();
    const QStringList mensagensDoCaminho = dialogs.texts();
    desfaz();
    dialogs.reset();
    todos();
    if (vinculos() != peloCaminho || dialogs.texts() != mensagensDoCaminho) {
        std::fprintf(stderr, "bench_adiciona_pedido: \">>\" linked other orders or places than the walk over the rows\n");
        return 1;
    }
    if (!consecutivas())
        falha("\">>\" left gaps or shared places among the orders it linked", ligadosTodos);
    std::printf("\">>\" linked %d of the %d orders listed: the same orders, places and messages as the walk over"
                " every row read, places consecutive\n",
                ligadosTodos, livres);
    desfaz();
    bench::Options o;   // a user waits: 100 ms and 1.3 times the raw replay
    o.pairs = std::min(bench::pairCount(), 10);
    o.warmup = 1;
    o.reset = desfaz;
    bench::compareWithRaw(*g_db, QStringLiteral("adiciona_pedido_add_all_month"), todos, kLargeTables, o);

    desfaz();
    f.reset();
    g_db->exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
               {{QStringLiteral("R"), db::Value(g_romaneio)}});
    g_db->exec(QStringLiteral("UPDATE KORVA_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1"));
    bench::printMessages(dialogs.texts());
    delete g_db;
    return bench::finish();
}

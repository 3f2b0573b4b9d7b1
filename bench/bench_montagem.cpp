// Load assembly on the volume database: 100 available orders added to a manifest through the
// screen's link routine (overdue-customer check on, one committed link per order), then the
// load and its totals read again; the available lists through the screen (first page shown,
// read whole), and the other lists opened. Each beside the raw
// replays of the statements it sent on the same connection, pair by pair (bench/harness); the
// orders are taken off again (untimed) after each run of the links.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "manifests/carga/carga_listas_sql.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_sql.h"
#include "manifests/romaneio_peso.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <algorithm>
#include <cstdio>

using namespace korva;

namespace {

const QStringList kLargeTables{"pedido", "item_pedido", "romaneio", "cliente", "titulo_receber"};

double g_empresa = 1;
double g_romaneio = 0;
std::vector<manifests::montagem::LinhaPedido> g_linhas;

db::Params cargaParams()
{
    return {{QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(g_empresa))},
            {QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(qint64(g_romaneio))},
            {QStringLiteral("DATA_SAIDA"), db::Value(QDateTime(QDate::currentDate(), QTime(0, 0)))},
            {QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO"), db::Value(1)}};
}

db::Params pesoParams()
{
    return {{QStringLiteral("CODIGO_VEICULO"), db::Value(qint64(1))},
            {QStringLiteral("TIPO_TRANSPORTE"), db::Value(QStringLiteral("PR"))},
            {QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), db::Value(qint64(1))}};
}

// The screen's side: the link routine, then the load and the totals read through the data layer.
void screenRun(db::Database& db)
{
    manifests::montagem::MontagemCarga m(db, g_romaneio, g_empresa,
                                         {[](const QString&) { return false; }, [] { return core::ConfirmedLogin{}; },
                                          [](const QString&) {}});
    const auto res = m.adicionaPedidos(g_linhas);
    db::Query carga(db);
    carga.setSql(manifests::carga::cargaSql());
    const db::Params cp = cargaParams();
    for (int i = 0; i < cp.count(); ++i)
        carga.paramByName(cp.at(i).name()).setValue(cp.at(i).value());
    carga.open();
    core::LimpaClausulaIn(1);
    core::InsereClausulaIn(1, db::Value(qint64(g_romaneio)));
    db::Query peso(db);
    peso.setSql(manifests::romaneioPesoSql());
    const db::Params pp = pesoParams();
    for (int i = 0; i < pp.count(); ++i)
        peso.paramByName(pp.at(i).name()).setValue(pp.at(i).value());
    peso.open();
    if (carga.recordCount() != int(g_linhas.size()) || int(res.size()) != int(g_linhas.size())) {
        std::fprintf(stderr, "screen linked %d of %d\n", carga.recordCount(), int(g_linhas.size()));
        std::exit(1);
    }
}

void undo(db::Database& db)
{
    QStringList keys;
    for (const auto& l : g_linhas)
        keys << QString::number(qint64(l.pedido));
    db.exec(QStringLiteral("SELECT count(*) FROM KORVA_VEN.MONTAGEM_REMOVE(:R, CAST(:P AS NUMERIC[]), NULL, NULL)"),
            {{QStringLiteral("R"), db::Value(qint64(g_romaneio))},
             {QStringLiteral("P"), db::Value(QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}'))}});
}


} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        db::Database db(QStringLiteral("Data_Base"));
        // Every session as the first (a fresh one is opened before each list's first run).
        db.afterConnect = [](db::Database& d) {
            korva::bench::enableAppRole(d);
            d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        };
        db.open(bench::conninfo());
        g_romaneio = db.scalar(QStringLiteral("INSERT INTO KORVA_VEN.ROMANEIO (CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO) "
                                              "VALUES (1, LOCALTIMESTAMP(0), KORVA.TRUNC(LOCALTIMESTAMP), 'A') "
                                              "RETURNING SEQUENCIAL_ROMANEIO"))
                         .toDouble();
        // 100 available orders of customers without overdue titles.
        db::Query q(db);
        q.setSqlText(QStringLiteral(
            "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_CLIENTE FROM KORVA_VEN.PEDIDO P"
            " WHERE P.CODIGO_EMPRESA = 1 AND P.SEQUENCIAL_ROMANEIO IS NULL AND P.SITUACAO = 'A'"
            "   AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
            "                     AND T.DATA_BAIXA IS NULL AND T.DATA_VENCIMENTO < KORVA.TRUNC(KORVA.SYSDATE()))"
            " ORDER BY P.SEQUENCIAL_PEDIDO LIMIT 100"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            manifests::montagem::LinhaPedido l;
            l.pedido = q.field(0).asFloat();
            l.numeroPedido = q.field(1).asFloat();
            l.cliente = q.field(2).asFloat();
            g_linhas.push_back(l);
        }
        if (g_linhas.size() < 100) {
            std::fprintf(stderr, "bench_montagem: only %d available orders\n", int(g_linhas.size()));
            return 1;
        }
        const int pairs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
        std::printf("load assembly, 100 orders added (overdue check on), load and totals read again\n");
        // A batch of 100 links: no time goal; under 2 ms per order is printed beside it.
        bench::Options batch;
        batch.goals = {1.3, 0};
        batch.pairs = pairs;
        batch.warmup = 1;
        batch.reset = [&] { undo(db); };
        const bench::Comparison cmp =
            bench::compareWithRaw(db, QStringLiteral("load_assembly_100_orders"), [&] { screenRun(db); }, kLargeTables, batch);
        std::printf("screen: %.2f ms per order; raw: %.2f ms per order\n", cmp.screenMs / 100, cmp.rawMs / 100);
        if (cmp.screenMs / 100 > 2)
            bench::miss(QStringLiteral("load_assembly_100_orders"),
                        QStringLiteral("%1 ms per order over the goal 2 ms").arg(cmp.screenMs / 100, 0, 'f', 2));
        // The lists of the screen on the volume database, each opened as the screen opens it,
        // beside the raw replays of its statement: the user waits for each.
        auto lista = [&](const char* nome, const QStringList& sql) {
            db::Query l(db);
            l.setSql(sql);
            const db::Params cp = cargaParams();
            for (int k = 0; k < cp.count(); ++k)
                if (db::Param* x = l.params().find(cp.at(k).name()))
                    x->setValue(cp.at(k).value());
            l.open();
            std::printf("list %s: %d rows\n", nome, l.recordCount());
            bench::compareWithRaw(db, QStringLiteral("load_assembly_list_") + QString::fromLatin1(nome), [&] {
                l.close();
                l.open();
            }, kLargeTables, bench::userWaits(db));
        };
        using manifests::carga::WorkingList;
        namespace c = manifests::carga;
        // The available lists through the screen's "&Filtrar": the keys of their orders, then
        // the first page (the time until the grid has painted it reported); and read whole (every
        // page, as select-all or a walk over the rows reads it), held to the raw replay alone.
        ui::ScopedScriptedDialogs dialogs;
        ui::FormPtr<manifests::TF_Romaneio_Detalhe_Pedido_Romaneio> f(
            ui::Form::create<manifests::TF_Romaneio_Detalhe_Pedido_Romaneio>());
        f->contexto = [] {
            manifests::MontagemContexto m;
            m.romaneio = {g_romaneio, g_empresa, QDateTime(QDate::currentDate(), QTime(0, 0)),
                          QDateTime(QDate::currentDate(), QTime(0, 0)), 1};
            m.numeroRomaneio = g_romaneio;
            return m;
        };
        f->FormShow();
        auto disponivel = [&](const char* nome, WorkingList kind) {
            f->Listas->setLista(kind);
            db::Query* q = f->Listas->Q_Pedido_Disponivel;
            f->b_executaClick();
            const int primeira = q->recordCount();
            q->fetchAll();
            std::printf("list %s: first page %d rows, whole %d rows\n", nome, primeira, q->recordCount());
            const QString n = QStringLiteral("load_assembly_list_") + QString::fromLatin1(nome);
            bench::compareWithRaw(db, n + QStringLiteral("_first_page"), [&] { f->b_executaClick(); }, kLargeTables,
                                  bench::userWaits(db, f->TabSheet3));
            bench::Options o = bench::userWaits(db);
            o.goals.ms = 0;
            bench::compareWithRaw(db, n + QStringLiteral("_whole"), [&] {
                f->b_executaClick();
                q->fetchAll();
            }, kLargeTables, o);
        };
        disponivel("available_first_showing", WorkingList::AvailableFirst);
        disponivel("available", WorkingList::Available);
        f.reset();
        lista("assembled", c::workingListSql(WorkingList::Assembled) + c::workingListOrderBy(WorkingList::Assembled));
        lista("re_deliveries", c::reentregasSql());
        lista("delivery_sectors", c::pedidoSetorSql());
        lista("load", c::cargaSql());
        db.exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
                {{QStringLiteral("R"), db::Value(qint64(g_romaneio))}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_montagem: %s\n", e.what());
        return 1;
    }
    return bench::finish();
}

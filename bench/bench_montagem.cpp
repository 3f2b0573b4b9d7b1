// Load assembly on the volume database: 100 available orders added to a manifest through the
// screen's link routine (overdue-customer check on, one committed link per order), then the
// load and its totals read again; beside the raw libpq time of the same statements on the
// same connection. The two alternate pair by pair; the orders are taken off again (untimed)
// after each run. Prints the median ratio, its spread and the time per order.
#include "bench/bench_role.h"
#include "bench/harness/pairs.h"
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "manifests/carga/carga_listas_sql.h"
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_sql.h"
#include "manifests/romaneio_peso.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>

using namespace korva;
using Clock = std::chrono::steady_clock;

namespace {

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

struct Raw {
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
};

Raw rawOf(const QString& sql, const db::Params& params)
{
    QStringList names;
    Raw r;
    r.sql = db::rewriteParameters(sql, &names).toUtf8();
    for (const QString& n : names) {
        const db::Param* p = params.find(n);
        const bool null = !p || p->isNull();
        r.nulls.push_back(null);
        r.values.push_back(null ? QByteArray() : p->value().toSqlText().toUtf8());
    }
    return r;
}

size_t runRaw(PGconn* conn, const Raw& r)
{
    std::vector<const char*> vals;
    for (size_t i = 0; i < r.values.size(); ++i)
        vals.push_back(r.nulls[i] ? nullptr : r.values[i].constData());
    PGresult* res = PQexecParams(conn, r.sql.constData(), int(vals.size()), nullptr, vals.data(), nullptr, nullptr, 0);
    const auto st = PQresultStatus(res);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(res));
        std::exit(1);
    }
    size_t total = 0;
    for (int i = 0; i < PQntuples(res); ++i)
        for (int c = 0; c < PQnfields(res); ++c)
            total += size_t(PQgetlength(res, i, c));
    PQclear(res);
    return total;
}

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
double screenRun(db::Database& db)
{
    const auto t0 = Clock::now();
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
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (carga.recordCount() != int(g_linhas.size()) || int(res.size()) != int(g_linhas.size())) {
        std::fprintf(stderr, "screen linked %d of %d\n", carga.recordCount(), int(g_linhas.size()));
        std::exit(1);
    }
    return s;
}

// The same statements straight through libpq.
double rawRun(db::Database& db)
{
    PGconn* conn = db.handle();
    QStringList keys;
    for (const auto& l : g_linhas)
        keys << QString::number(qint64(l.cliente));
    const auto t0 = Clock::now();
    // the overdue check (one query for the customers), as the routine runs it
    runRaw(conn, rawOf(core::overdueTitlesSql().join(QLatin1Char('\n')),
                       {{QStringLiteral("CLIENTES"), db::Value(QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}'))},
                        {QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(g_empresa))}}));
    for (const auto& l : g_linhas)
        runRaw(conn, rawOf(manifests::montagem::vinculaPedidoSql(),
                           {{QStringLiteral("PEDIDO"), db::Value(qint64(l.pedido))},
                            {QStringLiteral("ROMANEIO"), db::Value(qint64(g_romaneio))},
                            {QStringLiteral("ROMANEIO_LISTADO"), db::Value()},
                            {QStringLiteral("USUARIO"), db::Value()}}));
    runRaw(conn, rawOf(manifests::carga::cargaSql().join(QLatin1Char('\n')), cargaParams()));
    runRaw(conn, rawOf(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"), {}));
    runRaw(conn, rawOf(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :N)"),
                       {{QStringLiteral("N"), db::Value(qint64(g_romaneio))}}));
    runRaw(conn, rawOf(manifests::romaneioPesoSql().join(QLatin1Char('\n')), pesoParams()));
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void undo(db::Database& db)
{
    QStringList keys;
    for (const auto& l : g_linhas)
        keys << QString::number(qint64(l.pedido));
    db.exec(QStringLiteral("SELECT count(*) FROM KORVA_VEN.MONTAGEM_REMOVE(:R, CAST(:P AS NUMERIC[]), NULL)"),
            {{QStringLiteral("R"), db::Value(qint64(g_romaneio))},
             {QStringLiteral("P"), db::Value(QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}'))}});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                             .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                                  env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", ""));
    try {
        db::Database db(QStringLiteral("Data_Base"));
        db.afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        db.open(info);
        db.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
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
        const bench::Comparison cmp = bench::comparePairs(
            QStringLiteral("load_assembly_100_orders"), [&] { screenRun(db); }, [&] { rawRun(db); }, 1.3, 0, pairs, 1,
            [&] { undo(db); });
        std::printf("screen: %.2f ms per order; raw: %.2f ms per order\n", cmp.screenMs / 100, cmp.rawMs / 100);
        std::printf("goal: at most 1.3x the raw time and under 2 ms per order\n");
        // The lists of the screen on the volume database (median of five openings each).
        auto lista = [&](const char* nome, const QStringList& sql) {
            std::vector<double> t;
            int linhas = 0;
            for (int i = 0; i < 5; ++i) {
                db::Query l(db);
                l.setSql(sql);
                const db::Params cp = cargaParams();
                for (int k = 0; k < cp.count(); ++k)
                    if (db::Param* x = l.params().find(cp.at(k).name()))
                        x->setValue(cp.at(k).value());
                const auto t0 = Clock::now();
                l.open();
                t.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
                linhas = l.recordCount();
            }
            std::printf("list %-26s %6d rows  %7.1f ms\n", nome, linhas, median(t) * 1e3);
        };
        using manifests::carga::WorkingList;
        namespace c = manifests::carga;
        lista("available (first showing)", c::workingListSql(WorkingList::AvailableFirst) + c::workingListOrderBy(WorkingList::AvailableFirst));
        lista("available", c::workingListSql(WorkingList::Available) + c::workingListOrderBy(WorkingList::Available));
        lista("assembled", c::workingListSql(WorkingList::Assembled) + c::workingListOrderBy(WorkingList::Assembled));
        lista("re-deliveries", c::reentregasSql());
        lista("delivery sectors", c::pedidoSetorSql());
        lista("load", c::cargaSql());
        db.exec(QStringLiteral("DELETE FROM KORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
                {{QStringLiteral("R"), db::Value(qint64(g_romaneio))}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_montagem: %s\n", e.what());
        return 1;
    }
    return 0;
}

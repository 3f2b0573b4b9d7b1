// Order entry on the volume database: a company's month searched in the order list (list
// query, IN-list key 2 refilled, items of the listed orders), and one order opened in the order
// detail (the consultation: the list narrowed to the order, the detail's opening), each beside
// the raw libpq time of the same statements on the same connection. Screen and raw alternate
// pair by pair; prints the median ratio and its spread.
#include "bench/bench_role.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/consulta_pedido.h"
#include "orders/digitacao_pedido_detalhe_sql.h"
#include "orders/digitacao_pedido_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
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

int runRaw(PGconn* conn, const Raw& r)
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
    const int n = PQntuples(res);
    PQclear(res);
    return n + int(total % 1);
}

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& screen, const std::vector<double>& raw)
{
    std::vector<double> ratio;
    for (size_t i = 0; i < screen.size(); ++i)
        ratio.push_back(screen[i] / raw[i]);
    std::vector<double> sr = ratio;
    std::sort(sr.begin(), sr.end());
    std::printf("%s, %d pairs\n", what, int(screen.size()));
    std::printf("  screen: median %.1f ms; raw: median %.1f ms\n", median(screen) * 1e3, median(raw) * 1e3);
    std::printf("  ratio screen/raw: median %.2fx, spread %.2fx .. %.2fx (quartiles %.2fx .. %.2fx)\n", median(ratio),
                sr.front(), sr.back(), sr[sr.size() / 4], sr[sr.size() * 3 / 4]);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                             .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                                  env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", ""));
    const int pairs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    try {
        db::Database db(QStringLiteral("Data_Base"));
        db.afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
        db.open(info);
        db.setParams({QStringLiteral("USER NAME=KORVA_APP")});
        db.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        ui::ScopedScriptedDialogs dialogs;
        PGconn* conn = db.handle();

        // 1. A company's month searched (last month: orders without a manifest are spread over three years).
        const QDate today = QDate::currentDate();
        const QDate ini = QDate(today.year(), today.month(), 1).addMonths(-1);
        const QDate fim = QDate(today.year(), today.month(), 1).addDays(-1);
        ui::FormPtr<orders::TF_DigitacaoPedido> list(ui::Form::create<orders::TF_DigitacaoPedido>());
        orders::F_DigitacaoPedido = list.get();
        list->origem = QStringLiteral("CA");
        list->ComboPeriodo->setCurrentIndex(6);
        list->Data->setDate(ini);
        list->DataFinal->setDate(fim);
        list->B_LocalizaClick();   // warm-up; the statements it ran are replayed raw
        const int linhas = list->MainTable->recordCount();
        const Raw rawList = rawOf(list->MainTable->sqlText(), list->MainTable->params());
        const Raw rawItems = rawOf(list->Q_ItemPedido->sqlText(), list->Q_ItemPedido->params());
        const Raw rawClear = rawOf(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2"), {});
        QStringList chaves;
        for (int r = 0; r < list->MainTable->recordCount(); ++r)
            chaves << list->MainTable->valueAt(r, list->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).index()).toString();
        const Raw rawFill = rawOf(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) SELECT DISTINCT 2, "
                                                 "CAST(UNNEST(STRING_TO_ARRAY(:CHAVES, ',')) AS NUMERIC)"),
                                  {{QStringLiteral("CHAVES"), db::Value(chaves.join(QLatin1Char(',')))}});
        if (qEnvironmentVariableIsSet("KORVA_BENCH_EXPLAIN")) {
            Raw e = rawList;
            e.sql = "EXPLAIN (ANALYZE, BUFFERS) " + e.sql;
            std::vector<const char*> vals;
            for (size_t i = 0; i < e.values.size(); ++i)
                vals.push_back(e.nulls[i] ? nullptr : e.values[i].constData());
            PGresult* res = PQexecParams(conn, e.sql.constData(), int(vals.size()), nullptr, vals.data(), nullptr, nullptr, 0);
            for (int i = 0; i < PQntuples(res); ++i)
                std::printf("%s\n", PQgetvalue(res, i, 0));
            PQclear(res);
        }
        std::vector<double> screen, raw;
        for (int i = 0; i < pairs; ++i) {
            auto t0 = Clock::now();
            list->B_LocalizaClick();
            screen.push_back(seconds(t0));
            t0 = Clock::now();
            runRaw(conn, rawList);
            runRaw(conn, rawClear);
            runRaw(conn, rawFill);
            runRaw(conn, rawItems);
            raw.push_back(seconds(t0));
        }
        std::printf("company 1, %s .. %s: %d rows, %d items\n", qPrintable(ini.toString(Qt::ISODate)),
                    qPrintable(fim.toString(Qt::ISODate)), linhas, list->Q_ItemPedido->recordCount());
        report("order list: a company's month searched", screen, raw);

        // 2. One order opened in the detail (the manifest detail's consultation).
        list->MainTable->first();
        const qint64 pedido = list->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
        const qint64 regiao = list->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).asLargeInt();
        const QDateTime emissao = list->MainTable->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime();
        const qint64 cliente = list->MainTable->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asLargeInt();
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
        QString consulta = orders::sql::listaPedidos().join(QLatin1Char('\n'));
        consulta.replace(QStringLiteral("/*FILTRO_DATA*/"), orders::sql::filtroConsultaData());
        consulta.replace(QStringLiteral("/*FILTRO_PEDIDO*/"), orders::sql::filtroConsultaPedido());
        const db::Params pc{{QStringLiteral("SOMENTE_AGUARDANDO_LIBERACAO"), db::Value(0)},
                            {QStringLiteral("REGIAO_VENDA"), db::Value(regiao)},
                            {QStringLiteral("CODIGO_EQUIPE_VENDA"), db::Value(0)},
                            {QStringLiteral("CONSULTA"), db::Value(1)},
                            {QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(1))},
                            {QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)},
                            {QStringLiteral("DATA"), db::Value(emissao)},
                            {QStringLiteral("DATA_FINAL"), db::Value(emissao)}};
        const db::Params pp{{QStringLiteral("SEQUENCIAL_PEDIDO"), db::Value(pedido)},
                            {QStringLiteral("CODIGO_EMPRESA"), db::Value(qint64(1))},
                            {QStringLiteral("CODIGO_CLIENTE"), db::Value(cliente)}};
        const Raw r1 = rawOf(consulta, pc);
        const Raw r2 = rawOf(orders::sql::observacoes().join(QLatin1Char('\n')), pp);
        const Raw r3 = rawOf(orders::detalhe::sql::abertura().join(QLatin1Char('\n')), pp);
        const Raw r4 = rawOf(orders::detalhe::sql::itensPedido().join(QLatin1Char('\n')), pp);
        const Raw r5 = rawOf(orders::detalhe::sql::peso().join(QLatin1Char('\n')), pp);
        screen.clear();
        raw.clear();
        bool found = true;
        auto abre = [&] {
            dialogs.modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
            found &= orders::consultaPedido({1, pedido, regiao, emissao});
        };
        abre();   // warm-up
        for (int i = 0; i < pairs; ++i) {
            auto t0 = Clock::now();
            abre();
            screen.push_back(seconds(t0));
            t0 = Clock::now();
            for (const Raw* r : {&r1, &r2, &r3, &r4, &r5})
                runRaw(conn, *r);
            raw.push_back(seconds(t0));
        }
        if (!found) {
            std::fprintf(stderr, "bench_order_entry: the consultation did not find order %lld\n", pedido);
            return 1;
        }
        report("order detail: one order opened (consultation)", screen, raw);
        std::printf("goal: under 100 ms and at most 1.3x the raw time\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_order_entry: %s\n", e.what());
        return 1;
    }
    return 0;
}

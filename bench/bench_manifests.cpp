// The manifest workbench on the volume database: the list of one month of a company
// opened through the real list form, and a manifest saved through the record form's
// transaction with its checks, each beside the raw libpq time of the same statements
// on the same connection.
#include "bench/bench_role.h"
#include "core/shared_routines.h"
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/romaneio_record.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "core/framework/NumEdit.h"
#include <QApplication>
#include <QDateEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>

using namespace korva;

namespace {

db::Database* g_db = nullptr;
manifests::TF_Romaneio* g_form = nullptr;
QDate g_from, g_to;
qint64 g_empresa = 1;
qint64 g_romaneio = 0;

// The list form's controls, by name.
template <typename T>
T* ctl(const char* name)
{
    T* c = g_form->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        std::fprintf(stderr, "bench_manifests: no control %s\n", name);
        std::exit(1);
    }
    return c;
}
db::Query& romaneioQuery() { return *ctl<db::Query>("Q_Romaneio"); }

struct Measure {
    double seconds = 0;
    long long iterations = 0;
    double perCall() const { return iterations ? seconds / double(iterations) * 1e3 : 0; }
};
Measure g_listRaw, g_listForm, g_saveRaw, g_saveForm;
int g_rows = 0;
ui::ScriptedDialogs* g_dialogs = nullptr;
QString g_messages() { return g_dialogs ? g_dialogs->texts().join(QStringLiteral(" | ")) : QString(); }

QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

// A statement with its values as the server receives them ($n and text values).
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

// Runs the statement and reads every value of its result.
void runRaw(PGconn* conn, const Raw& r)
{
    std::vector<const char*> vals;
    for (size_t i = 0; i < r.values.size(); ++i)
        vals.push_back(r.nulls[i] ? nullptr : r.values[i].constData());
    PGresult* res = PQexecParams(conn, r.sql.constData(), int(vals.size()), nullptr, vals.data(), nullptr, nullptr, 0);
    const auto st = PQresultStatus(res);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "raw: %s\n", PQresultErrorMessage(res));
        PQclear(res);
        std::exit(1);
    }
    size_t total = 0;
    for (int i = 0; i < PQntuples(res); ++i)
        for (int c = 0; c < PQnfields(res); ++c)
            total += PQgetlength(res, i, c);
    benchmark::DoNotOptimize(total);
    PQclear(res);
}

void setup()
{
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=korva_app password='%4'")
                             .arg(env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT", "5432"),
                                  env("KORVA_BENCH_DB", "korva_bench"), env("KORVA_APP_PASSWORD", ""));
    g_db = new db::Database(QStringLiteral("Data_Base"));
    g_db->afterConnect = [](db::Database& d) { korva::bench::enableAppRole(d); };
    g_db->open(info);
    g_db->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(:E)"), {{QStringLiteral("E"), db::Value(g_empresa)}});

    // The last complete month of the company's manifests.
    const QDateTime last = g_db->scalar(QStringLiteral("SELECT max(data) FROM korva_ven.romaneio WHERE codigo_empresa = :E"),
                                        {{QStringLiteral("E"), db::Value(g_empresa)}})
                               .toDateTime();
    const QDate firstOfLast(last.date().year(), last.date().month(), 1);
    g_from = firstOfLast.addMonths(-1);
    g_to = firstOfLast.addDays(-1);

    // A manifest of that month, still in assembly, with carrier, vehicle and driver.
    g_romaneio = g_db->scalar(QStringLiteral(
                                  "SELECT max(sequencial_romaneio) FROM korva_ven.romaneio"
                                  " WHERE codigo_empresa = :E AND korva.trunc(data) BETWEEN :A AND :B"
                                  "   AND situacao = 'A' AND coalesce(transbordo_carga, 0) = 0"
                                  "   AND sequencial_transportadora IS NOT NULL AND codigo_veiculo IS NOT NULL"),
                              {{QStringLiteral("E"), db::Value(g_empresa)}, {QStringLiteral("A"), db::Value(g_from)},
                               {QStringLiteral("B"), db::Value(g_to)}})
                     .toInt64();

    g_form = ui::Form::create<manifests::TF_Romaneio>();
    manifests::F_Romaneio = g_form;
    g_form->show();
    QApplication::processEvents();
    ctl<QDateEdit>("DataInicial")->setDate(g_from);
    ctl<QDateEdit>("DataFinal")->setDate(g_to);
    ctl<framework::TNumEdit>("NumEdit1")->setValue(0);
}

// --- list -----------------------------------------------------------------------------

void BM_ListaRaw(benchmark::State& state)
{
    db::Query q(*g_db);
    q.setSql(manifests::romaneioListSql());
    manifests::bindRomaneioFilter(q, db::Value(g_empresa), g_from, g_to, 0, QStringLiteral("A"));
    const Raw r = rawOf(q.sqlText(), q.params());
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        runRaw(g_db->handle(), r);
        g_listRaw.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_listRaw.iterations;
    }
}

// The list query alone through the data layer (no form, no grid).
void BM_ListaQuery(benchmark::State& state)
{
    db::Query q(*g_db);
    q.setSql(manifests::romaneioListSql());
    manifests::bindRomaneioFilter(q, db::Value(g_empresa), g_from, g_to, 0, QStringLiteral("A"));
    for (auto _ : state) {
        q.close();
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_ListaForm(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ctl<QToolButton>("B_Localiza")->click();
        // The rows of the grid are painted from the query: the visible page is read here.
        ui::DataGrid* grid = ctl<ui::DataGrid>("grdRomaneio");
        const int n = std::min(romaneioQuery().recordCount(), 40);
        for (int row = 0; row < n; ++row)
            for (int c = 0; c < grid->columnCount(); ++c)
                benchmark::DoNotOptimize(grid->queryModel()->data(grid->queryModel()->index(row, c), Qt::DisplayRole));
        g_listForm.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_listForm.iterations;
    }
    g_rows = romaneioQuery().recordCount();
    state.counters["rows"] = g_rows;
}

// --- save -----------------------------------------------------------------------------

void openSaveRow()
{
    ctl<framework::TNumEdit>("NumEdit1")->setValue(double(g_romaneio));
    ctl<QToolButton>("B_Localiza")->click();
}

void BM_GravaForm(benchmark::State& state)
{
    openSaveRow();
    db::Query& q = romaneioQuery();
    auto* d = ctl<manifests::TF_Romaneio_Detalhe>("F_Romaneio_Detalhe");
    d->MainTable = &q;
    long long n = 0;
    for (auto _ : state) {
        q.edit();
        q.fieldByName(QStringLiteral("OBSERVACOES")).setAsString(QStringLiteral("BENCH %1").arg(++n));
        g_form->setReleaseMarkers({});
        const auto t0 = std::chrono::steady_clock::now();
        try {
            d->Grava();
        } catch (const std::exception& e) {
            state.SkipWithError(qPrintable(QStringLiteral("save refused: ") + QString::fromUtf8(e.what()) + QStringLiteral(" ")
                                           + g_messages()));
            break;
        }
        g_saveForm.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_saveForm.iterations;
    }
}

// The same statements as the save: the transaction, the checks that this row runs and
// the update of the row.
void BM_GravaRaw(benchmark::State& state)
{
    openSaveRow();
    db::Query& q = romaneioQuery();
    auto val = [&](const char* n) { return q.fieldByName(QString::fromLatin1(n)).value(); };
    std::vector<Raw> checks;
    auto lookup = [&](const QString& tabela, const QString& chave, const db::Value& v) {
        db::Params p;
        p.set(QStringLiteral("1"), db::Value(v.toSqlText()));
        checks.push_back(rawOf(QStringLiteral("SELECT ID_ENTIDADE FROM ") + tabela + QStringLiteral(" WHERE ") + chave
                                   + QStringLiteral(" = :1"),
                               p));
        const db::Value ent = core::BuscaValor(tabela, QStringLiteral("ID_ENTIDADE"), chave, QString(), v);
        checks.push_back(rawOf(QStringLiteral(" select ativa \n   from korva_ven.entidade \n  where id_entidade = :id_entidade "),
                               {{QStringLiteral("id_entidade"), db::Value(ent.toDouble())}}));
    };
    if (!val("SEQUENCIAL_TRANSPORTADORA").isNull() && !val("RAZAO_SOCIAL_TRANSPORTADORA").isNull())
        lookup(QStringLiteral("KORVA_VEN.TRANSPORTADORA"), QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
               val("SEQUENCIAL_TRANSPORTADORA"));
    for (auto [c, n] : {std::pair{"CODIGO_MOTORISTA", "MOTORISTA_NOME"}, std::pair{"CODIGO_ENTREGADOR", "ENTREGADOR_NOME"},
                        std::pair{"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2"}})
        if (!val(c).isNull() && !val(n).isNull())
            lookup(QStringLiteral("KORVA_RH.FUNCIONARIO"), QStringLiteral("CODIGO_FUNCIONARIO"), val(c));
    checks.push_back(rawOf(QStringLiteral("SELECT /*PRG# 8242*/ E.CODIGO_EQUIPAMENTO, SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO("
                                          "E.CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO, E.NUMERO_PLACA, E.ATIVO_INATIVO FROM "
                                          "KORVA_FRO.EQUIPAMENTO E WHERE E.CODIGO_EQUIPAMENTO = :C"),
                           {{QStringLiteral("C"), db::Value(val("CODIGO_VEICULO").toInt64())}}));
    if (!val("ID_PESAGEM").isNull())
        checks.push_back(rawOf(QStringLiteral("SELECT 1 FROM KORVA_PEC.PESAGEM P WHERE P.ID_PESAGEM = :P AND "
                                              "COALESCE(P.CANCELADO, 0) = 0"),
                               {{QStringLiteral("P"), val("ID_PESAGEM")}}));
    checks.push_back(rawOf(QStringLiteral(
                               "SELECT C.NUMERO_CONTAINER, C.LACRE, C.LACRE_SIF FROM KORVA_VEN.CONTAINER C WHERE "
                               "C.SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P WHERE "
                               "P.SEQUENCIAL_ROMANEIO = :R) AND EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETRO_EXPORTACAO PE "
                               "WHERE PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA) ORDER BY C.ID_CONTAINER LIMIT 1"),
                           {{QStringLiteral("R"), db::Value(g_romaneio)}}));
    // The update with every value of the row.
    const db::UpdateSql upd = manifests::romaneioUpdateSql();
    db::Params p;
    for (const db::Field* f : q.fields()) {
        p.set(f->fieldName(), f->value());
        p.set(QStringLiteral("OLD_") + f->fieldName(), f->value());
    }
    const QString modify = upd.modifySql.join(QLatin1Char('\n'));
    long long n = 0;
    PGconn* conn = g_db->handle();
    const Raw begin{"BEGIN", {}, {}}, commit{"COMMIT", {}, {}};
    for (auto _ : state) {
        p.set(QStringLiteral("OBSERVACOES"), db::Value(QStringLiteral("RAW %1").arg(++n)));
        const Raw update = rawOf(modify, p);
        const auto t0 = std::chrono::steady_clock::now();
        runRaw(conn, begin);
        for (const Raw& c : checks)
            runRaw(conn, c);
        runRaw(conn, update);
        runRaw(conn, commit);
        g_saveRaw.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++g_saveRaw.iterations;
    }
    state.counters["statements"] = double(checks.size() + 3);
}

BENCHMARK(BM_ListaRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ListaQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ListaForm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GravaRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GravaForm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::ScopedScriptedDialogs dialogs;   // a refusal would be recorded, never wait for a click
    g_dialogs = &dialogs;
    try {
        setup();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_manifests: %s\n", e.what());
        return 1;
    }
    std::printf("company %lld, period %s to %s, manifest saved %lld\n", static_cast<long long>(g_empresa),
                qPrintable(g_from.toString(Qt::ISODate)), qPrintable(g_to.toString(Qt::ISODate)), static_cast<long long>(g_romaneio));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nmanifest list, one month (%d manifests): raw %.1f ms, form %.1f ms, ratio %.2fx\n", g_rows,
                g_listRaw.perCall(), g_listForm.perCall(),
                g_listRaw.perCall() > 0 ? g_listForm.perCall() / g_listRaw.perCall() : 0.0);
    std::printf("manifest save: raw %.1f ms, form %.1f ms, ratio %.2fx\n", g_saveRaw.perCall(), g_saveForm.perCall(),
                g_saveRaw.perCall() > 0 ? g_saveForm.perCall() / g_saveRaw.perCall() : 0.0);
    std::printf("goal: under 100 ms each and at most 1.3x the raw time\n");
    if (!dialogs.shown.empty())
        std::printf("messages during the run: %s\n", qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
    g_form->hide();
    g_form->free();
    delete g_db;
    return 0;
}

// Twenty sessions change loads at once for fifteen seconds: links of the load-assembly screen
// (also moves from another manifest), sector assembly, planning links, the removals of the
// assembly screen, of the orders tab, of a transshipment load and of the order list's dialogs, the dialogs' links and
// release, loading-order moves and cancellations. Every server function takes its locks in one
// order (manifests, then orders, each ascending by key), so no session ever waits for another
// in a circle: no deadlock is reported, and what the sessions were told matches what stands.
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <QMap>
#include <QSet>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace korva::test;

namespace {

constexpr int kSessions = 20;
constexpr int kOrders = 400;
constexpr int kAssembly = 12;  // manifests 1..12: assembly screen, planning, orders tab, cancel
constexpr int kDialog = 12;    // manifests 13..24: the order list's dialogs and their release
constexpr auto kRun = std::chrono::seconds(15);
constexpr int kMaxSteps = 200000; // per session; the clock ends the run long before

struct Tally {
    std::mutex m;
    long linkedFromFree = 0;  // orders put on a manifest from none, as the sessions were told
    long unlinked = 0;        // orders taken off, as the sessions were told
    long steps = 0;
    long succeeded = 0;
    std::map<std::string, long> errors;     // SQLSTATE -> count
    QMap<int, QSet<QString>> releasedWith;  // manifest -> its orders when first released
    void add(long in, long out, bool ok, const QString& state)
    {
        std::lock_guard<std::mutex> g(m);
        linkedFromFree += in;
        unlinked += out;
        ++steps;
        succeeded += ok;
        if (!ok && !state.isEmpty()) // a refusal by result code is no error
            ++errors[state.toStdString()];
    }
};

class carga_lock_order : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(QStringLiteral(R"SQL(
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, codigo_cidade, id_setor_entrega)
SELECT 900 + g, 'CLIENTE ' || g, 1 + g % 2, 901 + g % 4 FROM generate_series(1, 40) g;
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente, ordem_carregamento)
SELECT g, g, 1, 'A', 901 + g % 40, 0 FROM generate_series(1, %1) g;
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao, expedido, usuario_visto)
SELECT g, 1, localtimestamp, 'A', 0, 'NINGUEM' FROM generate_series(1, %2) g;
)SQL")
                  .arg(kOrders)
                  .arg(kAssembly + kDialog));
    }
};

// One step of one session: a random change of a random load. Returns after the statement.
void step(PgSession& s, std::mt19937& rng, Tally& t)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QString pedido = QString::number(pick(1, kOrders));
    const QString montagem = QString::number(pick(1, kAssembly));
    const QString dialogo = QString::number(pick(kAssembly + 1, kAssembly + kDialog));
    // Up to three orders of a manifest, as a screen would show them (read without locks).
    auto ordersOf = [&](const QString& r) {
        s.run(QStringLiteral("SELECT coalesce(array_agg(sequencial_pedido)::text, '{}') FROM ("
                             "SELECT sequencial_pedido FROM korva_ven.pedido WHERE sequencial_romaneio = $1"
                             " ORDER BY random() LIMIT 3) x"),
              {r});
        return s.column().value(0, QStringLiteral("{}"));
    };
    bool ok = false;
    long in = 0, out = 0;
    switch (pick(0, 10)) {
    case 0: // planning link
        ok = s.run(QStringLiteral("SELECT korva_ven.planejamento_vincula_pedido($1, $2)"), {pedido, montagem});
        in = ok;
        break;
    case 1: { // load assembly: a free order, or one from another manifest ("Pedidos Montados")
        s.run(QStringLiteral("SELECT coalesce(sequencial_romaneio::text, '') FROM korva_ven.pedido "
                             "WHERE sequencial_pedido = $1"),
              {pedido});
        const QString listado = s.column().value(0);
        ok = s.run(QStringLiteral("SELECT korva_ven.montagem_vincula_pedido($1, $2, nullif($3, '')::numeric, '')"),
                   {pedido, montagem, listado});
        ok = ok && s.column().value(0) == QLatin1String("0");
        in = ok && listado.isEmpty();
        break;
    }
    case 2: // sector assembly
        ok = s.run(QStringLiteral("SELECT count(*) FROM korva_ven.montagem_atribui_setor(1, $1, $2, $3, NULL, NULL, true)"),
                   {QString::number(pick(901, 904)), QString::number(pick(1, 2)), montagem});
        in = ok ? s.column().value(0).toLong() : 0;
        break;
    case 3: // removal in load assembly, with the renumbering
        ok = s.run(QStringLiteral("SELECT count(*) FROM korva_ven.montagem_remove($1, $2::numeric[], NULL, NULL)"),
                   {montagem, ordersOf(montagem)});
        out = ok ? s.column().value(0).toLong() : 0;
        break;
    case 4: { // removal of one order in the orders tab of the manifest
        const QString um = ordersOf(montagem).section(QLatin1Char(','), 0, 0).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        if (um.isEmpty())
            return;
        ok = s.run(QStringLiteral("SELECT korva_ven.romaneio_remove_pedido($1, $2, 0, NULL, NULL)"), {um, montagem});
        ok = ok && s.column().value(0) == QLatin1String("0");
        out = ok;
        break;
    }
    case 5: // cancellation (only an empty manifest is cancelled)
        if (pick(0, 9))
            return;
        ok = s.run(QStringLiteral("SELECT korva_ven.romaneio_cancela($1, 1)"), {montagem});
        break;
    case 6: // loading-order moves
        ok = s.run(QStringLiteral("SELECT korva_ven.romaneio_move_ordem($1, $2, $3)"),
                   {pick(0, 1) ? montagem : dialogo, pedido, pick(0, 1) ? QStringLiteral("1") : QStringLiteral("-1")});
        break;
    case 7: { // the dialogs' link of a few orders, by each numbering rule
        QStringList ps;
        for (int i = pick(1, 4); i > 0; --i)
            ps << QString::number(pick(1, kOrders));
        ok = s.run(QStringLiteral("SELECT count(*) FROM korva_ven.adiciona_pedido_vincula($1, $2::numeric[], NULL, NULL, "
                                  "NULL, $3::integer, false)"),
                   {dialogo, QStringLiteral("{%1}").arg(ps.join(QLatin1Char(','))), QString::number(pick(0, 2))});
        in = ok ? s.column().value(0).toLong() : 0;
        break;
    }
    case 8: // the dialogs' removal
        ok = s.run(QStringLiteral("SELECT removidos FROM korva_ven.adiciona_pedido_remove($1, $2::numeric[], false, '{}')"),
                   {dialogo, ordersOf(dialogo)});
        out = ok ? s.column().value(0).toLong() : 0;
        break;
    case 9: { // the dialogs' release: positions reversed and the flag, one transaction
        if (pick(0, 4))
            return;
        s.run(QStringLiteral("BEGIN"));
        ok = s.run(QStringLiteral("SELECT korva_ven.adiciona_pedido_inverte_ordem($1)"), {dialogo})
             && s.run(QStringLiteral("UPDATE korva_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = $1"), {dialogo})
             && s.run(QStringLiteral("SELECT sequencial_pedido::text FROM korva_ven.pedido WHERE sequencial_romaneio = $1"),
                      {dialogo});
        const QStringList orders = s.column();
        const QString state = s.sqlState();
        ok = ok && s.run(QStringLiteral("COMMIT"));
        if (!ok)
            s.run(QStringLiteral("ROLLBACK"));
        if (ok) {
            std::lock_guard<std::mutex> g(t.m);
            if (!t.releasedWith.contains(dialogo.toInt()))
                t.releasedWith.insert(dialogo.toInt(), QSet<QString>(orders.begin(), orders.end()));
        }
        t.add(0, 0, ok, ok ? QString() : (state.isEmpty() ? s.sqlState() : state));
        return;
    }
    default: // removal from a transshipment load
        ok = s.run(QStringLiteral("SELECT count(*) FROM korva_ven.transbordo_remove($1, $2::numeric[])"),
                   {montagem, ordersOf(montagem)});
        out = ok ? s.column().value(0).toLong() : 0;
        break;
    }
    t.add(in, out, ok, s.sqlState());
}

} // namespace

TEST_F(carga_lock_order, TwentySessionsNeverDeadlockAndKeepTheLoadsSound)
{
    Tally t;
    std::vector<std::thread> sessions;
    const auto end = std::chrono::steady_clock::now() + kRun;
    std::atomic<bool> connected{true};
    for (int i = 0; i < kSessions; ++i)
        sessions.emplace_back([&, i] {
            try {
                PgSession s = PgSession::app(*tdb);
                std::mt19937 rng(1000 + i);
                for (int n = 0; n < kMaxSteps && std::chrono::steady_clock::now() < end; ++n)
                    step(s, rng, t);
            } catch (const std::exception&) {
                connected = false;
            }
        });
    for (std::thread& th : sessions)
        th.join();
    ASSERT_TRUE(connected);

    std::printf("steps %ld, done %ld, linked %ld, unlinked %ld\n", t.steps, t.succeeded, t.linkedFromFree, t.unlinked);
    // Work was done, and the only refusals are the functions' own (P0001, P0002).
    EXPECT_GT(t.succeeded, 1000) << "steps: " << t.steps;
    EXPECT_GT(t.linkedFromFree, 200);
    EXPECT_GT(t.unlinked, 100);
    EXPECT_EQ(t.errors.count("40P01"), 0u) << "deadlocks: " << t.errors["40P01"];
    for (const auto& [state, n] : t.errors)
        EXPECT_TRUE(state == "P0001" || state == "P0002") << state << " x" << n;

    // No order was put on a manifest twice without a removal between (a lost link would leave
    // more links reported than orders on manifests).
    const long onManifests = adminScalar(QStringLiteral(
        "SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL")).toLong();
    EXPECT_EQ(onManifests, t.linkedFromFree - t.unlinked);
    // No repeated position among the approved orders of one manifest.
    EXPECT_EQ(adminScalar(QStringLiteral(
                  "SELECT count(*) FROM (SELECT 1 FROM korva_ven.pedido WHERE situacao = 'A' AND sequencial_romaneio IS NOT NULL"
                  " GROUP BY sequencial_romaneio, ordem_carregamento HAVING count(*) > 1) x")).toStdString(),
              "0");
    // No cancelled manifest holds an order.
    EXPECT_EQ(adminScalar(QStringLiteral(
                  "SELECT count(*) FROM korva_ven.romaneio r WHERE r.situacao = 'C' AND EXISTS ("
                  "SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio)")).toStdString(),
              "0");
    // No released manifest gained an order after its release.
    EXPECT_FALSE(t.releasedWith.isEmpty());
    for (auto it = t.releasedWith.cbegin(); it != t.releasedWith.cend(); ++it) {
        PgSession check = PgSession::app(*tdb);
        check.run(QStringLiteral("SELECT sequencial_pedido::text FROM korva_ven.pedido WHERE sequencial_romaneio = $1"),
                  {QString::number(it.key())});
        for (const QString& p : check.column())
            EXPECT_TRUE(it.value().contains(p)) << "manifest " << it.key() << " gained order " << p.toStdString();
    }
}

// The link and removal steps of the add-order dialogs on concurrent connections: two dialogs
// attaching overlapping orders never put one order on two manifests nor two orders on one
// position, and an order already on a manifest is left out.
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "tests/support/pg_session.h"
#include <barrier>
#include <set>
#include <thread>

using korva::test::CarregamentoTest;
using korva::test::PgSession;

namespace {

// Orders of the round: keys from `de` to `ate`, as text array.
QString faixa(int de, int ate)
{
    // Both ends are included: faixa(11, 30) gives 20 keys, as many as indices(20) gives positions.
    QStringList k;
    for (int i = de; i <= ate; ++i)
        k << QString::number(i);
    return "{" + k.join(',') + "}";
}

// The positions asked for, 1 to n, paired by place with the keys from faixa.
QString indices(int n)
{
    QStringList k;
    for (int i = 1; i <= n; ++i)
        k << QString::number(i);
    return "{" + k.join(',') + "}";
}

// Returns the orders that were really linked, joined by commas. string_agg gives NULL when there
// are none, which coalesce turns into an empty text.
const QString vincula = QStringLiteral(
    "SELECT coalesce(string_agg(x::text, ','), '') FROM korva_ven.adiciona_pedido_vincula($1, $2::numeric[], $3::integer[],"
    " NULL, NULL, $4::integer, false) x");

std::set<QString> partes(const QString& s)
{
    std::set<QString> out;
    // SkipEmptyParts makes an empty answer an empty set; otherwise it would hold one empty string
    // and spoil the counts.
    for (const QString& p : s.split(',', Qt::SkipEmptyParts))
        out.insert(p);
    return out;
}

} // namespace

TEST_F(CarregamentoTest, ConcurrentLinksNeverShareAnOrderOrAPosition)
{
    for (int i = 1; i <= 30; ++i)
        pedido(i);
    romaneio(100);
    romaneio(101);
    // Two sessions, since statements on a single connection would run one after the other and
    // never compete.
    PgSession a = PgSession::app(*tdb);
    PgSession b = PgSession::app(*tdb);
    const int rodadas = 40;
    for (int k = 0; k < rodadas; ++k) {
        // Takes the orders off their manifests, so that the round starts with all 30 free again.
        admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, ordem_carregamento = 0");
        // Even rounds: both onto manifest 100; odd rounds: onto 100 and 101.
        const QString destinoB = k % 2 ? "101" : "100";
        // Holds both threads until the other is ready, so that the two calls overlap as far as
        // possible.
        std::barrier sync(2);
        QString ligadosA, ligadosB;
        std::thread ta([&] {
            sync.arrive_and_wait();
            // Keys 1 to 20 here and 11 to 30 in the other thread: 11 to 20 are wanted by both, and
            // both ask for positions 1 to 20. Every third round passes 0 as the last argument
            // instead of 1.
            ligadosA = a.value(vincula, {"100", faixa(1, 20), indices(20), QString::number(k % 3 == 0 ? 0 : 1)});
        });
        std::thread tb([&] {
            sync.arrive_and_wait();
            ligadosB = b.value(vincula, {destinoB, faixa(11, 30), indices(20), "1"});
        });
        // The answers are written by the threads, so they may be read only after both joins.
        ta.join();
        tb.join();
        // What each reported as linked is disjoint and is all that was linked.
        const std::set<QString> pa = partes(ligadosA), pb = partes(ligadosB);
        for (const QString& p : pa)
            EXPECT_EQ(pb.count(p), 0u) << "order " << p.toStdString() << " reported by both, round " << k;
        // Disjoint answers adding up to 30 mean that the ten contested orders each went to exactly
        // one side.
        EXPECT_EQ(pa.size() + pb.size(), 30u) << "round " << k;
        // Counts the manifest and position pairs held by more than one order.
        EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT sequencial_romaneio, ordem_carregamento FROM korva_ven.pedido"
                         " WHERE sequencial_romaneio IS NOT NULL GROUP BY 1, 2 HAVING count(*) > 1) d"),
                  "0")
            << "round " << k;
        EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL"), "30")
            << "round " << k << ": every order attached exactly once";
    }
}

TEST_F(CarregamentoTest, LinkLeavesOutOrdersAlreadyOnAManifestOrCancelledAndKeepsTheirPlaces)
{
    romaneio(100);
    romaneio(101);
    for (int i = 1; i <= 4; ++i)
        pedido(i);
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 101, ordem_carregamento = 1 WHERE sequencial_pedido = 2;"
          "UPDATE korva_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 3");
    PgSession s = PgSession::app(*tdb);
    EXPECT_EQ(s.value(vincula, {"100", "{1,2,3,4}", "{1,2,3,4}", "0"}), "1,4");
    // Order 4 keeps the position it asked for; the places of 2 and 3 stay empty instead of being
    // closed up.
    EXPECT_EQ(posicoes(100), "1:1,4:4");
    EXPECT_EQ(posicoes(101), "2:1");
    // A released or cancelled manifest takes nothing.
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL WHERE sequencial_pedido IN (1, 4);"
          "UPDATE korva_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = 100");
    EXPECT_FALSE(s.run(vincula, {"100", "{1}", "{1}", "1"}));
    EXPECT_TRUE(s.error().contains("liberado para expedição")) << s.error().toStdString();
    admin("UPDATE korva_ven.romaneio SET expedido = 0, situacao = 'C' WHERE sequencial_romaneio = 100");
    EXPECT_FALSE(s.run(vincula, {"100", "{1}", "{1}", "1"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio = 100"), "0");
}

TEST_F(CarregamentoTest, LinkRefusesASecondMarchantOrderOnOneManifest)
{
    romaneio(100);
    // Puts the first Marchant order on the manifest directly in the table, without the link
    // function. Order 2 has the same customer and representative.
    pedido(1, "codigo_cliente = 9, codigo_representante = 2, sequencial_romaneio = 100, ordem_carregamento = 1");
    pedido(2, "codigo_cliente = 9, codigo_representante = 2");
    pedido(3);
    PgSession s = PgSession::app(*tdb);
    // Order 3 comes first and would be acceptable, but the refusal of order 2 undoes the whole
    // call.
    EXPECT_FALSE(s.run(vincula, {"100", "{3,2}", "{1,2}", "1"}));
    EXPECT_TRUE(s.error().contains("Marchant")) << s.error().toStdString();
    EXPECT_EQ(posicoes(100), "1:1") << "nothing of the add stays";
    // Order 3 alone goes in, so it was order 2 that caused the refusal and not the manifest.
    EXPECT_EQ(s.value(vincula, {"100", "{3}", "{1}", "1"}), "3");
}

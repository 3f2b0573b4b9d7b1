// The order cuts against the database: the pending and discarded lists (boxes and kilos of each
// cut, the stock today), recoveries into the order's item, a new item or the first of two items,
// partial then whole, a weight cut leaving the list, a cut again after a recovery, the discard,
// the cut of one item and its checks, and two connections racing for the same cuts and item.
#include "tests/orders/cortes_fixture.h"
#include "orders/lista/cortes/cortes_sql.h"
#include <atomic>
#include <chrono>
#include <thread>

using namespace korva;
namespace cortes = orders::cortes;

namespace {

// Checks the listing, recovery, discard and cutting of order items by writing cuts to a real
// database, running the operation and reading the rows back as compact text. A cut is recorded on
// its item in the item's own unit, while what was taken back is counted in boxes for weight items
// too; a cut stays pending until the recovered count reaches it. Recoveries go to order 101 unless
// a test names another. The last tests use a second connection to show that row locks keep two
// sessions from taking or cutting the same quantity twice.
class Cortes : public test::CortesFixture {
protected:
    void SetUp() override
    {
        CortesFixture::SetUp();
        // Arguments are product, boxes and kilos. Twelve boxes cover the cuts of most tests; those
        // about shortage set lower figures themselves.
        estoque(1, 12, 18);
        estoque(2, 12, 120);
        estoque(3, 12, 150);
    }
    // The list's rows: "item:boxes:kilos:value" (FLAG and stock checked apart).
    std::string lista(const QStringList& sql, int cliente = 7, int pedido = 110, int listaPedidos = 0)
    {
        db::Query q(*database);
        q.setSql(sql);
        q.paramByName("CODIGO_CLIENTE").setAsInteger(cliente);
        q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(pedido);
        q.paramByName("LISTA_PEDIDOS").setAsInteger(listaPedidos);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QString l = q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asString() + ":" +
                        (q.fieldByName("QTDE_CORTE").isNull() ? QString("-") : q.fieldByName("QTDE_CORTE").asString()) + ":" +
                        QString::number(q.fieldByName("PESO_CORTE").asFloat(), 'f', 3);
            // Only the pending query has this column. Looking it up without raising lets the same
            // helper read the discarded list.
            if (db::Field* v = q.findField("VALOR_TOTAL_ITEM"))
                l += ":" + v->asString();
            r << l;
        }
        return r.join(" ").toStdString();
    }
    std::string pendentes(int cliente = 7, int pedido = 110, int listaPedidos = 0)
    {
        return lista(cortes::sql::pendentes(), cliente, pedido, listaPedidos);
    }
};

TEST_F(Cortes, TheListShowsEachCutInBoxesAndKilosWithTheStockOfItsProduct)
{
    // Arguments are item, order, product, unit kind, quantity cut, average box weight and price;
    // the optional ones after them are the quantity still on the item and the original quantity.
    corte(11, 110, 2, "P", 25, "10", 20);
    corte(12, 110, 3, "U", 4, "12.5", 5);
    corte(13, 110, 2, "P", 20, "10", 20);
    corte(14, 110, 2, "P", 7, "NULL", 20);
    corte(15, 111, 2, "P", 30, "10");          // another client
    corte(16, 101, 3, "U", 2, "12.5", 5);      // another order of the client
    corte(17, 110, 1, "U", 2, "1.5");          // no stock row: not listed
    admin("DELETE FROM korva_mat.saldo_estoque WHERE sequencial_produto = 1");
    // ordered by the product code as a number ('3' before '20'), then by the cut's date (older first)
    EXPECT_EQ(pendentes(), "16:2:25.000:10 12:4:50.000:20 14:-:7.000:140 13:2:20.000:400 11:3:25.000:500");
    EXPECT_EQ(pendentes(7, 101, 1), "16:2:25.000:10") << "Meu Pedido";
    // Zero for client and order lifts the client filter, so item 15 of the other client joins the
    // list.
    EXPECT_EQ(pendentes(0, 0, 0), "16:2:25.000:10 12:4:50.000:20 15:3:30.000:300 14:-:7.000:140 13:2:20.000:400 11:3:25.000:500");
    db::Query q(*database);
    q.setSql(cortes::sql::pendentes());
    q.paramByName("CODIGO_CLIENTE").setAsInteger(7);
    q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(110);
    q.paramByName("LISTA_PEDIDOS").setAsInteger(1);
    q.open();
    ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(11)}));
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("CODIGO_UNIDADE_MEDIDO").asString(), "KG");
    EXPECT_EQ(q.fieldByName("DISPONIVEL_CAIXA").asInteger(), 12);
    EXPECT_EQ(q.fieldByName("DISPONIVEL_PESO").asInteger(), 120);
    EXPECT_EQ(q.fieldByName("USUARIO_CORTE").asString(), "OUTRO");
    ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(12)}));
    EXPECT_EQ(q.fieldByName("CODIGO_UNIDADE_MEDIDO").asString(), "UN");
}

TEST_F(Cortes, ACutTakenBackGrowsTheOrdersItemOfItsProductAndLeavesTheList)
{
    corte(12, 110, 3, "U", 10, "12.5", 5, 6);
    // Stock of 12 boxes covers the whole cut: the item goes from 6 to 16.
    const cortes::PlanoResgate p = recupera({12}, 110);
    EXPECT_EQ(itensDo(110), "12:3:U:16");
    EXPECT_EQ(resgatada(12), "10");
    EXPECT_TRUE(p.semPesoMedio.empty());
    EXPECT_EQ(pendentes(), "");
    // The item has quantity to deliver again, so it must not count as dispatched.
    EXPECT_EQ(adminScalar("SELECT expedido FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 12"), "0");
}

TEST_F(Cortes, AWeightCutTakenBackIntoAnOrderWithoutTheProductMakesANewItemAndLeavesTheList)
{
    corte(11, 110, 2, "P", 25, "10", 20);
    recupera({11});
    // New items are numbered from 1001 in these tests, well clear of the two items order 101
    // starts with.
    EXPECT_EQ(itensDo(101), "1:1:P:10 2:1:U:4 1001:2:P:25") << "3 boxes of 10 kg give the 25 kg cut, no more";
    // The new item takes over the price of the cut. trim_scale drops trailing zeros, so the text
    // doesn't depend on the scale of the column.
    EXPECT_EQ(adminScalar("SELECT trim_scale(valor_unitario) || modo_embarque || trim_scale(valor_unitario_tabela)"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 1001"),
              "20L20");
    EXPECT_EQ(resgatada(11), "3") << "in boxes";
    EXPECT_EQ(pendentes(), "");
}

TEST_F(Cortes, ARecoveryGrowsOnlyTheFirstOfTwoItemsOfTheProduct)
{
    corte(15, 110, 1, "U", 10, "1.5", 3);
    recupera({15});
    // The unit of the receiving item decides: 10 boxes x 1.5 kg = 15 kg, on top of the 10 already
    // there.
    EXPECT_EQ(itensDo(101), "1:1:P:25 2:1:U:4") << "item 1 (kilos) takes the 10 boxes of 1.5 kg; item 2 is left";
    EXPECT_EQ(resgatada(15), "10");
}

TEST_F(Cortes, ACutLargerThanTheStockIsTakenBackInPartThenWhole)
{
    corte(12, 110, 3, "U", 10, "12.5", 5, 6);
    corte(11, 110, 2, "P", 25, "10", 20);
    // Stock now holds 4 of the 10 boxes of item 12 and 2 of the 3 boxes of item 11, so both
    // recoveries are partial.
    estoque(3, 4, 50);
    estoque(2, 2, 20);
    recupera({11, 12}, 110);
    EXPECT_EQ(itensDo(110), "11:2:P:20 12:3:U:10") << "each cut item is the order's own item of its product";
    EXPECT_EQ(resgatada(12), "4");
    EXPECT_EQ(resgatada(11), "2");
    // The list goes on showing the full recorded cut, 10 and 3 boxes, not the 6 and 1 still
    // missing.
    EXPECT_EQ(pendentes(), "12:10:125.000:50 11:3:25.000:500") << "both still pending";
    estoque(3, 12, 150);
    estoque(2, 12, 120);
    recupera({11, 12}, 110);
    // The third box is not a full 10 kg: 25 cut less 20 already returned leaves 5, so the item
    // never gets more than was cut.
    EXPECT_EQ(itensDo(110), "11:2:P:25 12:3:U:16") << "the 6 boxes left, and the last box's 5 kg";
    EXPECT_EQ(resgatada(12), "10");
    EXPECT_EQ(resgatada(11), "3");
    EXPECT_EQ(pendentes(), "");
    recupera({11, 12}, 110);
    EXPECT_EQ(itensDo(110), "11:2:P:25 12:3:U:16") << "nothing pending, nothing taken";
}

TEST_F(Cortes, ACutAgainAfterARecoveryKeepsWhatWasTakenBack)
{
    // An original of 20 leaves room for the second cut: 10 are already cut, so up to 10 more would
    // be accepted.
    corte(12, 110, 3, "U", 10, "12.5", 5, 6, 20);
    recupera({12}, 110);
    EXPECT_EQ(itensDo(110), "12:3:U:16");
    ASSERT_TRUE(cortes::corta(*database, db::Value(12), 3, "FALTOU DE NOVO"));
    EXPECT_EQ(itensDo(110), "12:3:U:13");
    EXPECT_EQ(resgatada(12), "10");
    // The new cut is added to the old one, 10 + 3 = 13, and the recovered 10 is kept. Resetting
    // either would bring back too much or too little next time.
    EXPECT_EQ(pendentes(), "12:13:162.500:65") << "13 cut, 10 taken back: 3 pending";
    recupera({12}, 110);
    EXPECT_EQ(itensDo(110), "12:3:U:16") << "only the new 3 come back";
    EXPECT_EQ(resgatada(12), "13");
}

TEST_F(Cortes, AWeightCutWithoutAverageWeightIsListedButNotTakenBack)
{
    corte(14, 110, 2, "P", 7, "NULL", 20);
    EXPECT_EQ(pendentes(), "14:-:7.000:140");
    // Without an average the kilos can't be turned into boxes. The cut is reported in the plan and
    // no row is written, so it stays pending.
    const cortes::PlanoResgate p = recupera({14});
    ASSERT_EQ(p.semPesoMedio.size(), 1u);
    EXPECT_EQ(p.semPesoMedio[0].item, 14);
    EXPECT_EQ(itensDo(101), "1:1:P:10 2:1:U:4");
    EXPECT_EQ(resgatada(14), "null");
}

TEST_F(Cortes, ADiscardMovesTheCutsToTheDiscardedList)
{
    corte(11, 110, 2, "P", 25, "10", 20);
    corte(12, 110, 3, "U", 4, "12.5", 5);
    corte(13, 110, 2, "P", 20, "10", 20);
    // The selection goes through a key table: it is filled first, and the discard then works on
    // the keys it finds there.
    cortes::preencheChave(*database, {11, 13});
    cortes::descarta(*database);
    EXPECT_EQ(pendentes(), "12:4:50.000:20");
    EXPECT_EQ(lista(cortes::sql::descartados()), "11:3:25.000 13:2:20.000");
    // DISTINCT folds both rows into one text only if user and date flag agree, so a single value
    // proves both were stamped.
    EXPECT_EQ(adminScalar("SELECT string_agg(DISTINCT usuario_descarte || (data_descarte IS NOT NULL), ',')"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido IN (11, 13)"),
              "KORVA_APPtrue");
    const cortes::PlanoResgate p = recupera({11});
    EXPECT_TRUE(p.resgates.empty()) << "a discarded cut is never taken back";
    // One key, for the one cut of the last recovery: the two keys of the earlier discard are gone,
    // not added to.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva.clausula_in_sessao WHERE chave = 19"), "1");
}

TEST_F(Cortes, ACutLowersTheItemWithinWhatRemainsOfTheOriginal)
{
    // 30 of an original 100 are cut, so 70 is the most that can still go; 70.001 must be refused
    // and change nothing.
    corte(20, 110, 3, "U", 30, "12.5", 5, 70, 100);
    EXPECT_FALSE(cortes::corta(*database, db::Value(20), 70.001, "FALTA"));
    EXPECT_EQ(itensDo(110), "20:3:U:70");
    ASSERT_TRUE(cortes::corta(*database, db::Value(20), 70, "FALTA DE ESTOQUE"));
    EXPECT_EQ(adminScalar("SELECT trim_scale(quantidade) || '|' || trim_scale(quantidade_corte) || '|' || expedido || '|'"
                          " || usuario_corte || '|' || justificativa_corte || '|' || (data_corte > localtimestamp - interval '1 minute')"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 20"),
              "0|100|1|KORVA_APP|FALTA DE ESTOQUE|true");
    // 10 of an original 100 cut by 40: none left, dispatched, 40 recorded; a second cut adds
    corte(21, 110, 3, "U", 0, "12.5", 5, 10, 100);
    // The limit is the original less what was cut, 100 - 0, and not the 10 on the item. The
    // quantity stops at zero instead of reaching -30.
    ASSERT_TRUE(cortes::corta(*database, db::Value(21), 40, "X"));
    EXPECT_EQ(adminScalar("SELECT trim_scale(quantidade) || '|' || trim_scale(quantidade_corte) || '|' || expedido"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 21"),
              "0|40|1");
    corte(22, 110, 3, "U", 30, "12.5", 5, 70, 100);
    ASSERT_TRUE(cortes::corta(*database, db::Value(22), 20, "X"));
    EXPECT_EQ(adminScalar("SELECT trim_scale(quantidade) || '|' || trim_scale(quantidade_corte) || '|' || expedido"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 22"),
              "50|50|0");
    // Read on the connection that made the cuts, since the setting belongs to the session.
    EXPECT_EQ(database->scalar("SELECT current_setting('korva.replication_mode')").toString(), "0");
}

TEST_F(Cortes, AFailedCutLeavesNothingAndReplicationModeOff)
{
    corte(20, 110, 3, "U", 0, "12.5", 5, 70, 100);
    // A justification of 101 characters makes the cut raise. The quantity must be untouched,
    // although 5 would have been within the limit.
    EXPECT_THROW(cortes::corta(*database, db::Value(20), 5, QString(101, 'X')), std::exception);
    EXPECT_EQ(itensDo(110), "20:3:U:70");
    // The second argument of current_setting gives null instead of an error when the setting was
    // never made in this session; coalesce reads that as off.
    EXPECT_EQ(database->scalar("SELECT coalesce(current_setting('korva.replication_mode', true), '0')").toString(), "0");
}

// One connection holds its recovery (its locks) until another recovering the same cuts waits for
// it: the second finds nothing pending and takes nothing.
TEST_F(Cortes, TwoConnectionsRecoveringTheSameCutsTakeEachOnce)
{
    corte(11, 110, 2, "P", 25, "10", 20);
    corte(12, 110, 3, "U", 10, "12.5", 5, 6);
    auto outra = outraConexao();
    // The transaction is left open, so the locks taken by this recovery last until the thread
    // commits.
    outra->startTransaction();
    recupera({11, 12}, 101, outra.get());
    std::atomic<bool> esperou{false};
    // The commit has to come from another thread, because the recovery below blocks this one. The
    // thread polls for a waiting lock, 200 times 20 ms or about 4 seconds at most, and then
    // commits either way, so the test can't hang on a recovery that never waits.
    std::thread confirma([&] {
        for (int i = 0; i < 200 && !esperou; ++i) {
            esperou = adminScalar("SELECT count(*) FROM pg_locks WHERE NOT granted").toInt() > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outra->commit();
    });
    const cortes::PlanoResgate p = recupera({11, 12}, 101);
    // Joined before the checks, so the commit is done and the flag has its final value.
    confirma.join();
    EXPECT_TRUE(esperou) << "the second recovery waited for the first's locks";
    EXPECT_TRUE(p.resgates.empty());
    EXPECT_EQ(itensDo(101), "1:1:P:10 2:1:U:4 1001:2:P:25 1002:3:U:10");
    EXPECT_EQ(resgatada(11), "3");
    EXPECT_EQ(resgatada(12), "10");
}

// Both at once, many times over: never more taken back than was cut.
TEST_F(Cortes, RecoveriesRacingTakeNothingTwice)
{
    auto outra = outraConexao();
    for (int rodada = 0; rodada < 5; ++rodada) {
        // Items 1 and 2 belong to order 101 from the start; everything else is removed, so each
        // round begins with untouched cuts.
        admin("DELETE FROM korva_ven.item_pedido WHERE sequencial_item_pedido > 2");
        corte(12, 110, 3, "U", 10, "12.5", 5, 6);
        corte(13, 110, 2, "P", 20, "10", 20);
        std::string erro;
        std::thread t([&] {
            try {
                recupera({12, 13}, 101, outra.get());
            } catch (const std::exception& e) {
                // An exception leaving a thread ends the program, so its text is kept and compared
                // after the join. A deadlock reported by the database would show up here.
                erro = e.what();
            }
        });
        // The same cuts in the opposite order: if rows were locked in the order given, each side
        // could hold what the other waits for.
        recupera({13, 12}, 101);
        t.join();
        EXPECT_EQ(erro, "");
        EXPECT_EQ(resgatada(12), "10");
        EXPECT_EQ(resgatada(13), "2");
        // Read by product because item numbers may depend on who won. Quantities are listed, not
        // summed, so a second item of a product would show as an extra entry.
        EXPECT_EQ(adminScalar("SELECT string_agg(sequencial_produto || ':' || trim_scale(quantidade), ' ' ORDER BY sequencial_produto)"
                              "  FROM korva_ven.item_pedido WHERE sequencial_pedido = 101 AND sequencial_item_pedido > 2"),
                  "2:20 3:10");
    }
}

TEST_F(Cortes, TwoConnectionsCuttingOneItemNeverPassTheOriginal)
{
    corte(20, 110, 3, "U", 0, "12.5", 5, 100, 100);
    auto outra = outraConexao();
    outra->startTransaction();
    ASSERT_TRUE(cortes::corta(*outra, db::Value(20), 60, "A"));
    std::atomic<bool> esperou{false};
    std::thread confirma([&] {
        for (int i = 0; i < 200 && !esperou; ++i) {
            esperou = adminScalar("SELECT count(*) FROM pg_locks WHERE NOT granted").toInt() > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outra->commit();
    });
    // Waits for the first cut, then must judge by the committed row: 100 - 60 = 40 remain, so 50
    // is refused. Judged by the row as it was before, 50 would pass and the total would be 110.
    const bool cortou = cortes::corta(*database, db::Value(20), 50, "B");
    confirma.join();
    EXPECT_TRUE(esperou);
    EXPECT_FALSE(cortou) << "50 more than the 40 that remain";
    // Exactly what remains is accepted, which also shows that the refusal left the item usable.
    EXPECT_TRUE(cortes::corta(*database, db::Value(20), 40, "C"));
    EXPECT_EQ(adminScalar("SELECT trim_scale(quantidade) || '|' || trim_scale(quantidade_corte)"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 20"),
              "0|100");
}

} // namespace

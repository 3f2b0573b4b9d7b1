// Minimum prices and the negotiated quantity mix: whether an order may still be changed, the
// remainder of the planned quantity, the quantity and table each item is priced for, the
// painting of a row sold below its minimum, the units hint; the host price function asked in its
// own argument order, every item's minimum price in one statement, and the repricing in one
// transaction that waits for another writer of the order and re-checks after the wait.
#include "orders/detalhe/item_pedido_rules.h"
#include "orders/detalhe/preco_minimo_rules.h"
#include "orders/detalhe/preco_minimo_sql.h"
#include "platform/db/error.h"
#include "tests/orders/preco_minimo_fixture.h"
#include "tests/support/pg_session.h"
#include "tests/support/statement_counter.h"
#include <QElapsedTimer>
#include <thread>

using namespace korva;
using namespace korva::orders::detalhe;

namespace {

TEST(AlterarPedido, FalseForEachStateThatLocksTheOrderInTheOrderTested)
{
    struct Case {
        const char* what;
        std::function<void(SituacaoAlteracao&)> muda;
        // What the callback answers if called. In the open, closed, invoiced and re-invoiced rows
        // it is the opposite of the expected result, so a rule that used it where it should not
        // would fail there.
        bool gerados;
        bool esperado;
        // Only a cancelled order depends on the generated store orders; any other row has to be
        // settled without calling the lookup.
        bool perguntaGerados;
    } cases[] = {
        {"open order typed in the entry", [](SituacaoAlteracao&) {}, false, true, false},
        {"generated from another order", [](SituacaoAlteracao& s) { s.sequencialPedidoOrigem = db::Value(5); }, true, false, false},
        {"closed", [](SituacaoAlteracao& s) { s.fechado = 1; }, true, false, false},
        {"invoiced word", [](SituacaoAlteracao& s) { s.situacaoPed = "Faturado"; }, true, false, false},
        {"re-invoiced outside the bulletin", [](SituacaoAlteracao& s) { s.pedidoRefaturado = 1; }, true, false, false},
        {"re-invoiced in the bulletin", [](SituacaoAlteracao& s) { s.pedidoRefaturado = 1; s.origem = "BO"; }, false, true, false},
        {"invoiced condition", [](SituacaoAlteracao& s) { s.condicaoPedido = "FATURADO"; }, true, false, false},
        {"cancelled without store orders", [](SituacaoAlteracao& s) { s.condicaoPedido = "CANCELADO"; }, false, false, true},
        {"cancelled with store orders", [](SituacaoAlteracao& s) { s.condicaoPedido = "CANCELADO"; }, true, true, true},
        {"consultation", [](SituacaoAlteracao& s) { s.origem = "CO"; }, false, false, false},
        {"sealed manifest", [](SituacaoAlteracao& s) { s.numeroLacre = db::Value("L-1"); }, false, false, false},
    };
    for (const Case& c : cases) {
        // Built anew for each row so that one change does not reach the next. This base is itself
        // changeable, as the first row shows, so a refusal comes from what muda sets.
        SituacaoAlteracao s;
        s.origem = "CA";
        s.condicaoPedido = "ABERTO";
        s.situacaoPed = "Incompleto";
        c.muda(s);
        bool perguntou = false;
        EXPECT_EQ(alterarPedido(s, [&] { perguntou = true; return c.gerados; }), c.esperado) << c.what;
        EXPECT_EQ(perguntou, c.perguntaGerados) << c.what;
    }
    EXPECT_TRUE(podeTerPedidosDistribuicao(db::Value(), 1));
    EXPECT_FALSE(podeTerPedidosDistribuicao(db::Value(), 0));
    EXPECT_FALSE(podeTerPedidosDistribuicao(db::Value(7), 1)) << "a store order has no store orders of its own";
}

TEST(QuantidadeMix, RemainderAndThePricedQuantity)
{
    // The items' total is rounded before the subtraction, 87.6 to 88, so the result is 12 and not
    // 12.4.
    EXPECT_EQ(restanteMix(100, 87.6), 12) << "100 - 88";
    EXPECT_EQ(restanteMix(80, 87.6), 0) << "never below 0";
    EXPECT_EQ(inteiroPar(87.6), 88);
    EXPECT_EQ(inteiroPar(86.5), 86) << "ties to even";
    EXPECT_EQ(inteiroPar(87.5), 88) << "ties to even";
    // mix: the planned quantity when it reaches the items' total, else that total; otherwise the item's own
    EXPECT_EQ(quantidadePrecoMinimo(true, 100, 87.6, 3), 100);
    // 80 falls short of 87.6, so the total is used, and unrounded, unlike in restanteMix.
    EXPECT_EQ(quantidadePrecoMinimo(true, 80, 87.6, 3), 87.6);
    EXPECT_EQ(quantidadePrecoMinimo(true, 87.6, 87.6, 3), 87.6);
    EXPECT_EQ(quantidadePrecoMinimo(false, 100, 87.6, 3), 3);
    EXPECT_EQ(tabelaDoItem(db::Value(), db::Value(31)), db::Value(31));
    EXPECT_EQ(tabelaDoItem(db::Value(32), db::Value(31)), db::Value(32));
}

TEST(PinturaItem, ColoursOfARowAndThePriceBelowItsMinimum)
{
    const QColor preto(Qt::black), vermelho(Qt::red), verde(Qt::green), branco(Qt::white);
    struct Case {
        const char* what;
        // In order: condition, quantity, cut quantity, selected, unit price, minimum price. Fully
        // cut means quantity 0 with something cut (0 and 4); with 2 left and 4 cut the row stays
        // black.
        LinhaItem l;
        bool confere;
        // The rules overlap and their order matters: a price below the minimum gives red even on a
        // selected row, selection gives white before a cancellation gives red, and black is what
        // is left.
        QColor texto;
        bool fundoSelecao;
        bool abaixo;
    } cases[] = {
        {"plain", {"", 10, 0, false, 10.0, 9.0}, true, preto, false, false},
        {"cancelled", {"CANCELADO", 10, 0, false, 10.0, 9.0}, true, vermelho, false, false},
        {"fully cut", {"", 0, 4, false, 10.0, 9.0}, true, verde, false, false},
        {"partly cut", {"", 2, 4, false, 10.0, 9.0}, true, preto, false, false},
        {"selected", {"CANCELADO", 10, 0, true, 10.0, 9.0}, true, branco, true, false},
        {"below the minimum", {"", 10, 0, false, 9.99, 10.0}, true, vermelho, false, true},
        {"below the minimum, thousands", {"", 10, 0, false, 1000.5, 1200.25}, true, vermelho, false, true},
        {"below the minimum, selected", {"", 10, 0, true, 1999.0, 2000.0}, true, vermelho, true, true},
        {"equal after rounding to 4 decimals", {"", 10, 0, false, 10.00001, 10.00004}, true, preto, false, false},
        {"the user may not release prices", {"", 10, 0, false, 9.0, 10.0}, false, preto, false, false},
        {"no minimum computed (closed order)", {"", 10, 0, false, 9.0, std::nullopt}, true, preto, false, false},
    };
    for (const Case& c : cases) {
        const PinturaItem p = pinturaItem(c.l, c.confere);
        EXPECT_EQ(p.texto, c.texto) << c.what;
        EXPECT_EQ(p.fundo == corSelecao(), c.fundoSelecao) << c.what;
        EXPECT_EQ(p.abaixoMinimo, c.abaixo) << c.what;
    }
    // 6956042 is 106 * 65536 + 36 * 256 + 10: red sits in the lowest byte and blue in the highest,
    // the reverse of the usual RGB order.
    EXPECT_EQ(corSelecao(), QColor(10, 36, 106)) << "6956042";
}

TEST(DicaUnidades, OncePerRecordHiddenElsewhere)
{
    // Remembers the last record it was given and answers true only on a change to a real one. -1
    // is remembered too, which is why record 4 counts as new after it.
    DicaUnidades d;
    EXPECT_TRUE(d.move(3));
    EXPECT_FALSE(d.move(3)) << "moving within the same record";
    EXPECT_TRUE(d.move(4));
    EXPECT_FALSE(d.move(-1)) << "another spot";
    EXPECT_EQ(d.registro(), -1);
    EXPECT_TRUE(d.move(4)) << "back on the record after leaving it";
    d.sai();
    EXPECT_TRUE(d.move(4)) << "after the mouse left the view";
    EXPECT_EQ(DicaUnidades::texto(), "Base de calculo para variação de preços por unidade vendida");
}

class PrecoMinimo : public test::PrecoMinimoFixture {
protected:
    // The order's part of the price arguments, the same for each item. The values reappear in the
    // strings expected by EveryItemsMinimumPriceInOneStatement, so changing one here means
    // changing those too.
    sql::PedidoPreco pedidoPreco()
    {
        sql::PedidoPreco p;
        p.empresa = db::Value(1);
        p.cliente = db::Value(7);
        p.condicaoPagamento = db::Value(3);
        p.regiaoVenda = db::Value(10);
        p.representante = db::Value(1);
        p.especieCobranca = db::Value(2);
        p.secaoComercial = db::Value(4);
        p.dataEmissao = QDateTime(QDate(2024, 5, 15), QTime(0, 0));
        return p;
    }
    // Fields in order: item, table, product, line, quantity, campaign. Item 1 has a line and no
    // campaign and item 2 the reverse, so each nullable argument is tried both ways.
    std::vector<sql::LinhaPreco> linhas(double quantidade)
    {
        return {{db::Value(1), db::Value(31), db::Value(1), db::Value(8), db::Value(quantidade), db::Value()},
                {db::Value(2), db::Value(32), db::Value(2), db::Value(), db::Value(quantidade), db::Value(6)}};
    }
};

TEST_F(PrecoMinimo, TheFunctionIsAskedWithTheDateSixthAndWeightZero)
{
    admin("INSERT INTO korva_ven.teste_preco VALUES (31, 1, 12.5, 13, 2)");
    db::Query q;
    q.setSql(sql::pplTabelaPreco());
    sql::ArgumentosPreco a;
    a.tabela = db::Value(31);
    a.produto = db::Value(1);
    a.empresa = db::Value(1);
    a.cliente = db::Value(7);
    a.condicaoPagamento = db::Value(3);
    a.linha = db::Value(8);
    a.regiaoVenda = db::Value(10);
    a.representante = db::Value(1);
    a.especieCobranca = db::Value(2);
    a.secaoComercial = db::Value(4);
    a.peso = db::Value(0);
    a.quantidadePrevista = db::Value(87.6);
    a.itemPedido = db::Value(1);
    a.campanhaFifo = db::Value(6);
    a.data = QDateTime(QDate(2024, 5, 15), QTime(0, 0));
    sql::consultaPrecoTabela(q, a);
    EXPECT_EQ(q.fieldByName("PRECO_MINIMO").asFloat(), 12.5);
    EXPECT_EQ(q.fieldByName("VENDA_LIBERADA").asInteger(), 1);
    EXPECT_EQ(chamadas(), QStringList{"31|1|1|7|3|2024-05-15|8|10|1|2|4|0|87.6|1|6"});
}

TEST_F(PrecoMinimo, EveryItemsMinimumPriceInOneStatement)
{
    admin("INSERT INTO korva_ven.teste_preco VALUES (31, 1, 12.5, 13, 2), (32, 2, 1500.75, 1600, 0)");
    test::StatementCounter contador(*database);
    const auto precos = sql::precosMinimos(pedidoPreco(), linhas(87.6));
    EXPECT_EQ(contador.total(), 1);
    ASSERT_EQ(precos.size(), 2u);
    EXPECT_EQ(precos[0].first.toInt(), 1);
    EXPECT_EQ(precos[0].second.toDouble(), 12.5);
    EXPECT_EQ(precos[1].first.toInt(), 2);
    EXPECT_EQ(precos[1].second.toDouble(), 1500.75) << "the item's own table";
    // A null argument appears as '-': the campaign of item 1, the line of item 2. The quantity
    // comes before the item number.
    EXPECT_EQ(chamadas(), (QStringList{"31|1|1|7|3|2024-05-15|8|10|1|2|4|0|87.6|1|-",
                                       "32|2|1|7|3|2024-05-15|-|10|1|2|4|0|87.6|2|6"}));
    EXPECT_TRUE(sql::precosMinimos(pedidoPreco(), {}).empty());
}

TEST_F(PrecoMinimo, RepricingStoresTheTruncatedMinimumAndKeepsItemsWithoutOne)
{
    // Only table 31 with product 1 has a price, so item 2 (table 32, product 2) finds none.
    admin("INSERT INTO korva_ven.teste_preco VALUES (31, 1, 12.34567, 13.5, 2.25)");
    EXPECT_EQ(sql::repricaItens(*database, db::Value(101), pedidoPreco(), linhas(87.6)), 1);
    EXPECT_FALSE(database->inTransaction());
    // Rounding would give 12.3457. Only the unit price is cut; the minimum is stored beside it
    // with its 5 decimals.
    EXPECT_EQ(precosItem(1), "12.3456|13.5|12.34567|2.25") << "unit price truncated to 4 decimals";
    EXPECT_EQ(precosItem(2), "40|-|-|-") << "its table gives no minimum price: kept";
    // a line of another order is not touched
    std::vector<sql::LinhaPreco> outra{{db::Value(9), db::Value(31), db::Value(1), db::Value(), db::Value(1), db::Value()}};
    // Item 9 uses table 31 and product 1, which do have a price, so nothing but the check on order
    // 101 keeps it from being written.
    EXPECT_EQ(sql::repricaItens(*database, db::Value(101), pedidoPreco(), outra), 0);
    EXPECT_EQ(precosItem(9), "3|-|-|-");
}

TEST_F(PrecoMinimo, RepricingRefusesAClosedInvoicedOrSealedOrderAndWritesNothing)
{
    admin("INSERT INTO korva_ven.teste_preco VALUES (31, 1, 12.5, 13, 2)");
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (900, 1)");
    const char* estados[] = {"fechado = 1", "situacao = 'F'", "sequencial_romaneio = 900"};
    for (const char* estado : estados) {
        admin(QStringLiteral("UPDATE korva_ven.pedido SET fechado = 0, situacao = 'A', sequencial_romaneio = NULL "
                             "WHERE sequencial_pedido = 101"));
        // The seal matters only in the last pass, where the order is tied to manifest 900; in the
        // others sequencial_romaneio is null.
        admin("UPDATE korva_ven.romaneio SET numero_lacre = 'L1' WHERE sequencial_romaneio = 900");
        admin(QStringLiteral("UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = 101").arg(estado));
        EXPECT_THROW(sql::repricaItens(*database, db::Value(101), pedidoPreco(), linhas(10)), db::RowChangedError) << estado;
        EXPECT_FALSE(database->inTransaction()) << estado;
        EXPECT_EQ(precosItem(1), "2.5|-|-|-") << estado;
    }
    // inside an open transaction: its own savepoint, the transaction left open and uncommitted
    admin("UPDATE korva_ven.pedido SET fechado = 0, situacao = 'A', sequencial_romaneio = NULL WHERE sequencial_pedido = 101");
    database->startTransaction();
    EXPECT_EQ(sql::repricaItens(*database, db::Value(101), pedidoPreco(), linhas(10)), 1);
    EXPECT_TRUE(database->inTransaction());
    // Read from outside the open transaction, so 2.5 is still the visible price although one item
    // has been rewritten.
    EXPECT_EQ(precosItem(1), "2.5|-|-|-") << "not committed by the repricing";
    database->rollback();
    EXPECT_EQ(precosItem(1), "2.5|-|-|-");
}

// Another user closes the order while this one reprices: the repricing waits for the order's
// lock and, after the wait, finds it closed and writes nothing; a change of another kind lets it
// go through.
TEST_F(PrecoMinimo, RepricingWaitsForTheOrdersLockAndReChecksAfterTheWait)
{
    admin("INSERT INTO korva_ven.teste_preco VALUES (31, 1, 12.5, 13, 2)");
    struct Case {
        const char* what;
        const char* meanwhile;
        bool refused;
        const char* preco;
    } cases[] = {
        {"closed meanwhile", "UPDATE korva_ven.pedido SET fechado = 1 WHERE sequencial_pedido = 101", true, "2.5"},
        {"another column meanwhile", "UPDATE korva_ven.pedido SET obs_cont = 'X' WHERE sequencial_pedido = 101", false, "12.5000"},
    };
    for (const Case& c : cases) {
        // Puts the price back too, since the two rows share item 1 and both start from 2.5.
        admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;"
              "UPDATE korva_ven.item_pedido SET valor_unitario = 2.5 WHERE sequencial_item_pedido = 1");
        test::PgSession outra(tdb->adminConninfo());
        ASSERT_TRUE(outra.run("BEGIN")) << outra.error().toStdString();
        // The uncommitted UPDATE holds the row lock of order 101 until the COMMIT.
        ASSERT_TRUE(outra.run(QString::fromUtf8(c.meanwhile))) << outra.error().toStdString();
        // The COMMIT has to come from a second thread, started before the repricing: this one
        // blocks inside repricaItens until the lock is released and could not send it.
        std::thread confirma([&outra] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            outra.run("COMMIT");
        });
        QElapsedTimer espera;
        espera.start();
        bool refused = false;
        try {
            sql::repricaItens(*database, db::Value(101), pedidoPreco(), linhas(10));
        } catch (const db::RowChangedError&) {
            refused = true;
        }
        // Taken before the join, so it measures the repricing and not the rest of the thread. The
        // limit is 300 against a sleep of 400 because the timer starts a little after the thread.
        const qint64 esperou = espera.elapsed();
        // The thread uses outra by reference, so it must end before the session goes out of scope.
        confirma.join();
        EXPECT_GE(esperou, 300) << c.what << ": the repricing did not wait for the other writer's lock";
        EXPECT_EQ(refused, c.refused) << c.what;
        // Compared as text: the truncated price carries 4 decimals, 12.5000, and the untouched one
        // reads 2.5 as the reset wrote it.
        EXPECT_EQ(adminScalar("SELECT valor_unitario FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 1"), c.preco)
            << c.what;
    }
}

TEST_F(PrecoMinimo, StoreOrdersGeneratedFromAnOrder)
{
    EXPECT_FALSE(sql::existePedidoGerado(db::Value(101)));
    // The link runs from the new order to its origin: 101 then has a generated order, and 102 has
    // none.
    admin("UPDATE korva_ven.pedido SET sequencial_pedido_origem = 101 WHERE sequencial_pedido = 102");
    EXPECT_TRUE(sql::existePedidoGerado(db::Value(101)));
    EXPECT_FALSE(sql::existePedidoGerado(db::Value(102)));
}

} // namespace

// The order's status words, the close and the reopen against the database: the status query
// as a table of orders, the order package's stand-ins as black boxes, each close and reopen one
// committed step, and two closes of one order at once.
#include "orders/detalhe/fechamento_banco.h"
#include "orders/detalhe/fechamento_sql.h"
#include "platform/app_error.h"
#include "platform/db/error.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <chrono>
#include <thread>

using namespace korva;
namespace detalhe = korva::orders::detalhe;

namespace {

// Sets up a small sales database and checks against it the words of the status query, the close
// through fechaPedidoNoBanco and the reopen through reabrePedidoNoBanco. SetUp writes the shared
// master data, and each test then adds its orders and items under its own keys with pedido and
// item, an order before its items. The tests call the close or reopen on database, prepare rows
// through admin, and read the result back from the tables with col or adminScalar. Most expected
// results are joined strings, so one comparison covers several columns at once.
class PedidoFechamentoHost : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The tests lean on these numbers. The minimum of 120 belongs to representative 1 with
        // charge kind 91, the pair pedido() writes on each order, so changing it shifts the
        // expected words of the status table. Product 1 weighs 1.5 kg a unit and is measured in
        // KG, product 2 is measured in CX; the same 10 units at 10 are worth 150 for the first and
        // 100 for the second.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, corte_automatico_pedido) VALUES (1, 0);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, variacao_unidade_vendida)
  VALUES (91, 91, 'TABELA', 1, 0);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca, pedido_minimo) VALUES (1, 91, 120);
-- a product weighed in kilograms (1.5 kg a unit) and one sold by the box
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_unidade_medida)
  VALUES (1, 'P1', 'PICANHA', 1.5, 'KG'), (2, 'P2', 'CAIXA', 2, 'CX');
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social) VALUES (7, 'REDE'), (71, 'LOJA UM'), (72, 'LOJA DOIS');
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_reabrir_pedido) VALUES (1, 'KORVA_APP', 1);
)SQL");
    }
    // An order of client 7, representative 1, charge kind 91 and price table 91.
    void pedido(int key, const char* situacao, int fechado, const QString& extra = {})
    {
        // The extra text is the body of a SET clause, run as a second statement after the insert.
        // It can therefore replace a column just written, as the case without a price table does
        // with NULL and the refusal cases do with the charge kind.
        admin(QString("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado,"
                      " codigo_cliente, codigo_representante, id_especie_cobranca, sequencial_tabela_preco, data_emissao)"
                      " VALUES (%1, %1, 1, '%2', %3, 7, 1, 91, 91, '2024-05-15');")
                  .arg(key)
                  .arg(situacao)
                  .arg(fechado) +
              (extra.isEmpty() ? QString() : QString("UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = %2").arg(extra).arg(key)));
    }
    // Item keys above the sequence's (the order package numbers the items it copies).
    void item(int key, int pedido, int produto, double qtd, double valor, const char* tipo, const QString& extra = {})
    {
        // The stored key is key + 90000, so item(1, ...) becomes 90001, and that is the number the
        // distribution rows must name. Items start as not dispatched; a case that needs dispatched
        // ones says so in extra.
        admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                      " quantidade, valor_unitario, tipo_unidade_medida, expedido) VALUES (%1, %2, %3, %4, %5, '%6', 0);")
                  .arg(key + 90000)
                  .arg(pedido)
                  .arg(produto)
                  .arg(qtd)
                  .arg(valor)
                  .arg(tipo) +
              (extra.isEmpty() ? QString() : QString("UPDATE korva_ven.item_pedido SET %1 WHERE sequencial_item_pedido = %2").arg(extra).arg(key + 90000)));
    }
    // SITUACAO_PED|SITUACAO_PEDIDO|CONDICAO_PEDIDO of the status query; "none" without a row.
    QString situacao(int key)
    {
        db::Query q;
        q.setSql(detalhe::sql::buscaSituacao());
        q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(key);
        q.open();
        if (q.isEmpty())
            return "none";
        return q.fieldByName("SITUACAO_PED").asString() + "|" + q.fieldByName("SITUACAO_PEDIDO").asString() + "|" +
               q.fieldByName("CONDICAO_PEDIDO").asString();
    }
    // The column text is pasted into the SELECT, so it may be a whole expression: "fechado || '/'
    // || revalidar_pedido" gives "1/0" for a closed order with nothing to validate again. In
    // PostgreSQL one NULL part makes the whole result NULL.
    QString col(const QString& c, int key) { return adminScalar(QString("SELECT %1 FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(c).arg(key)); }
};

} // namespace

// The words of the status query, first match first, with the order's value computed item by
// item (units of a weighed product at their weight; dispatched items at what was dispatched).
TEST_F(PedidoFechamentoHost, StatusWordsAsATable)
{
    struct Caso {
        const char* o_que;
        const char* situacao;
        int fechado;
        QString pedidoExtra;
        // A function rather than plain data, because the items need the order's key, which the
        // loop assigns, and because some cases also change the company's parameters or add an
        // invoice.
        std::function<void(int)> itens;
        const char* esperado;
    };
    // The middle part of the expected text shows the minimum check: C when it is met, E when the
    // value is below it, CA for a cancelled order. Reaching it exactly is enough: 12 kg x 10 = 120
    // gives C, while 11.5 x 10 = 115 gives E. A dispatched weight replaces the ordered units: 20 x
    // 1.5 x 10 = 300 was ordered, but 5 kg x 10 = 50 counts, hence E.
    const Caso casos[] = {
        // 10 units x 1.5 kg x 10 = 150 >= 120 (10 x 10 = 100 would be below)
        {"closed, waiting, value reaches the minimum", "E", 1, {}, [&](int p) { item(p * 10, p, 1, 10, 10, "U"); },
         "Pendente|C|ABERTO"},
        {"closed, waiting, below the minimum", "E", 1, {}, [&](int p) { item(p * 10, p, 2, 10, 10, "U"); },
         "Incompleto|E|ABERTO"},
        {"below the minimum, the company cuts automatically", "E", 1, {}, [&](int p) {
             item(p * 10, p, 2, 10, 10, "U");
             // The item is worth 100 as in the case before, so the middle part stays E; the
             // automatic cut changes just the first word, from Incompleto to Pendente.
             admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 1");
         },
         "Pendente|E|ABERTO"},
        {"open order", "A", 0, {}, [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Incompleto|C|ABERTO"},
        {"closed without items", "E", 1, {}, [](int) {}, "Incompleto|E|ABERTO"},
        {"registry query failed, approved", "A", 1, "situacao_sintegra = 'N'", [&](int p) { item(p * 10, p, 1, 10, 10, "U"); },
         "Incompleto|C|ABERTO"},
        {"registry query failed, waiting: the first rule wins", "E", 1, "situacao_sintegra = 'N'",
         [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Pendente|C|ABERTO"},
        {"all dispatched with quantities", "A", 1, "sequencial_romaneio = 9",
         [&](int p) { item(p * 10, p, 2, 20, 10, "U", "expedido = 1, quantidade_expedido = 20"); },
         "Em Expedição|C|EXPEDIDO"},
        {"all dispatched without quantity or weight", "A", 1, {},
         [&](int p) { item(p * 10, p, 2, 20, 10, "U", "expedido = 1"); }, "Expedido|C|ABERTO"},
        {"a dispatched weight below the minimum", "A", 1, {},
         [&](int p) { item(p * 10, p, 1, 20, 10, "U", "expedido = 1, quantidade_peso = 5"); }, "Incompleto|E|ABERTO"},
        {"approved, not dispatched", "A", 1, {}, [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Aprovado|C|ABERTO"},
        {"sold by weight: the quantity is the weight", "A", 1, {}, [&](int p) { item(p * 10, p, 1, 11.5, 10, "P"); },
         "Incompleto|E|ABERTO"},
        {"sold by weight, reaching the minimum", "A", 1, {}, [&](int p) { item(p * 10, p, 1, 12, 10, "P"); }, "Aprovado|C|ABERTO"},
        {"cancelled", "C", 0, {}, [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Cancelado|CA|CANCELADO"},
        {"invoiced", "F", 1, {}, [&](int p) {
             item(p * 10, p, 1, 10, 10, "U");
             // The invoice takes the order's key as its own, which keeps it unique across cases.
             // The next case expects the same words with no invoice row, so situacao F is enough
             // for FATURADO.
             admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, sequencial_pedido) VALUES (%1, %1)").arg(p));
         },
         "Faturado|C|FATURADO"},
        {"special discount of 100 on an invoiced order", "F", 1, "desconto_especial = 100",
         [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Faturado|C|FATURADO"},
        {"rejected", "R", 1, {}, [&](int p) { item(p * 10, p, 1, 10, 10, "U"); }, "Reprovado|C|ABERTO"},
        {"no price table", "E", 1, "sequencial_tabela_preco = NULL", [](int) {}, "none"},
    };
    // Orders of earlier cases stay in the tables while the loop runs, so each case needs a new
    // key; the first one is 201.
    int key = 200;
    for (const Caso& c : casos) {
        ++key;
        // One case turns the automatic cut on for the whole company. Without this reset the cases
        // after it would run with the cut still on.
        admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 0");
        pedido(key, c.situacao, c.fechado, c.pedidoExtra);
        c.itens(key);
        EXPECT_EQ(situacao(key), c.esperado) << c.o_que;
    }
}

TEST_F(PedidoFechamentoHost, ValidationTextRefusesTheCloseAndAppliesNothing)
{
    // Approved, distributed and due for validation: everything a successful close would change is
    // in place. Order 302 starts the same way and ends as 1/0/C, so the unchanged 0/1/A below
    // shows that the refusal came before any lasting effect.
    pedido(301, "A", 0, "revalidar_pedido = 1, distribuicao_rede = 1");
    item(1, 301, 1, 10, 10, "U");
    admin("INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido, codigo_cliente_1, quantidade_1)"
          " VALUES (1, 90001, 71, 4);"
          "INSERT INTO korva_ven.pkg_pedido_validacao VALUES (301, 'Pedido sem limite de crédito.')");
    try {
        detalhe::fechaPedidoNoBanco(*database, db::Value(301));
        FAIL() << "the validation's text refuses";
    } catch (const AppError& e) {
        // The validation's text arrives unchanged as the message of an AppError, not as a database
        // error.
        EXPECT_EQ(e.message(), "Pedido sem limite de crédito.");
    }
    EXPECT_EQ(col("fechado || '/' || revalidar_pedido || '/' || situacao", 301), "0/1/A");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 301"), "0");
    // The refusal leaves by an exception, so this checks that the transaction was ended on that
    // path too and the connection does not keep it open.
    EXPECT_FALSE(database->inTransaction());
    // The order package's validation is the host's: the application cannot write its outcomes.
    EXPECT_THROW(database->exec("DELETE FROM korva_ven.pkg_pedido_validacao"), db::DbError);
}

// An approved distributed order: closed, validated, one order per store with its quantities,
// the order itself cancelled; a second close generates nothing more.
TEST_F(PedidoFechamentoHost, CloseGeneratesOneOrderPerStoreOnce)
{
    pedido(302, "A", 0, "revalidar_pedido = 1, distribuicao_rede = 1");
    item(1, 302, 1, 10, 10, "U");
    item(2, 302, 2, 6, 5, "U");
    // Store columns 1 and 3 are filled and 2 is left out, so the generation has to pass over a
    // gap. Store 71 gets 4 of the first item and 0 of the second; store 72 gets 6 of each.
    admin("INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido, codigo_cliente_1, quantidade_1,"
          " codigo_cliente_3, quantidade_3) VALUES (1, 90001, 71, 4, 72, 6), (2, 90002, 71, 0, 72, 6)");
    EXPECT_TRUE(detalhe::fechaPedidoNoBanco(*database, db::Value(302)));
    EXPECT_EQ(col("fechado || '/' || revalidar_pedido || '/' || situacao", 302), "1/0/C");
    // Each entry reads client:situacao:fechado:product:quantity. There are three entries and not
    // four because store 71's quantity 0 of product 2 makes no item. The ORDER BY keeps the text
    // the same from run to run.
    EXPECT_EQ(adminScalar("SELECT string_agg(concat_ws(':', p.codigo_cliente, p.situacao, p.fechado, i.sequencial_produto,"
                          " i.quantidade), ',' ORDER BY p.codigo_cliente, i.sequencial_produto)"
                          "  FROM korva_ven.pedido p JOIN korva_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido"
                          " WHERE p.sequencial_pedido_origem = 302"),
              "71:A:1:1:4,72:A:1:1:6,72:A:1:2:6");
    // The result tells whether this call closed the order. On an order found closed it is false
    // without an error, and the count stays at the two store orders.
    EXPECT_FALSE(detalhe::fechaPedidoNoBanco(*database, db::Value(302))) << "found closed";
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 302"), "2");

    // Waiting for approval: closed, nothing generated (the approval generates).
    pedido(303, "E", 0, "distribuicao_rede = 1");
    item(3, 303, 1, 10, 10, "U");
    admin("INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido, codigo_cliente_1, quantidade_1) VALUES (3, 90003, 71, 4)");
    // True although no store order is made: the result speaks of the close, not of the
    // distribution.
    EXPECT_TRUE(detalhe::fechaPedidoNoBanco(*database, db::Value(303)));
    EXPECT_EQ(col("fechado || '/' || situacao", 303), "1/E");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 303"), "0");
}

// Two users close one order at once: the second waits for the first one's lock, finds the order
// closed and does nothing again.
TEST_F(PedidoFechamentoHost, TwoClosesAtOnceGenerateOnce)
{
    pedido(304, "A", 0, "distribuicao_rede = 1");
    item(1, 304, 1, 10, 10, "U");
    admin("INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido, codigo_cliente_1, quantidade_1) VALUES (1, 90001, 71, 4)");
    // A second connection plays the other user. It takes the row lock, closes the order and
    // generates the store order by hand, then holds it all uncommitted so that the close under
    // test must wait.
    test::PgSession outro = test::PgSession::app(*tdb);
    ASSERT_TRUE(outro.run("BEGIN"));
    ASSERT_TRUE(outro.run("SELECT fechado FROM korva_ven.pedido WHERE sequencial_pedido = 304 FOR UPDATE"));
    ASSERT_TRUE(outro.run("UPDATE korva_ven.pedido SET fechado = 1, revalidar_pedido = 0 WHERE sequencial_pedido = 304"));
    ASSERT_TRUE(outro.run("SELECT korva_ven.pkg_pedido_gera_pedido_distribuicao_rede(304)")) << outro.error().toStdString();
    // The commit has to come from another thread, because this one is about to block inside
    // fechaPedidoNoBanco on the lock that outro holds. Committing after that call would never be
    // reached.
    std::thread fim([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outro.run("COMMIT");
    });
    const auto inicio = std::chrono::steady_clock::now();
    const bool fechou = detalhe::fechaPedidoNoBanco(*database, db::Value(304));
    // Joined before the checks, so the other session's commit has finished when the store orders
    // are counted.
    fim.join();
    // The clock starts after the thread does, so part of the 300 ms may already be gone; the bound
    // of 250 leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(250)) << "waited for the lock";
    EXPECT_FALSE(fechou);
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 304"), "1");
}

TEST_F(PedidoFechamentoHost, ReopenWritesTheOrderOpenAndToRevalidateInOneStep)
{
    // A plain closed order with no distribution, so the reopen has just its two columns to write:
    // fechado to 0 and revalidar_pedido to 1.
    pedido(305, "A", 1, "revalidar_pedido = 0");
    detalhe::PedidoReabertura p;
    p.pedido = db::Value(305);
    p.idEspecieCobranca = db::Value(91);
    p.numeroPedido = "305";
    // A failure after the first write leaves both columns as they were.
    admin("CREATE FUNCTION pg_temp_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
          "  RAISE EXCEPTION 'falha simulada'; END $$;"
          "CREATE TRIGGER falha_revalidar BEFORE UPDATE OF revalidar_pedido ON korva_ven.pedido FOR EACH ROW"
          "  WHEN (NEW.revalidar_pedido = 1) EXECUTE FUNCTION pg_temp_falha()");
    // The trigger fires when an update sets revalidar_pedido to 1, which the reopen does. Finding
    // fechado still 1 afterwards proves that both writes stand or fall together.
    EXPECT_THROW(detalhe::reabrePedidoNoBanco(*database, p), db::DbError);
    EXPECT_EQ(col("fechado || '/' || revalidar_pedido", 305), "1/0");
    // The trigger must go before the second try, or the same request would fail again.
    admin("DROP TRIGGER falha_revalidar ON korva_ven.pedido");
    const detalhe::ResultadoReabertura r = detalhe::reabrePedidoNoBanco(*database, p);
    EXPECT_FALSE(r.recusa);
    EXPECT_FALSE(r.distribuicaoDesfeita);
    EXPECT_EQ(col("fechado || '/' || revalidar_pedido", 305), "0/1");
}

TEST_F(PedidoFechamentoHost, ReopenRefusalsWriteNothing)
{
    // Manifests 8 and 9 carry the same plate and differ in the seal, so the two manifest cases
    // show that the seal is what refuses the reopen.
    admin("INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (92, 'CARTAO', 'CT');"
          "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, placa_veiculo, numero_lacre)"
          "  VALUES (8, 1, 'ABC1234', NULL), (9, 1, 'ABC1234', 'L-77')");
    struct Caso {
        const char* o_que;
        // A %1 here or in recusa stands for the order's key. "SELECT %1" changes nothing: a card
        // order without a state needs no preparation.
        const char* preparo;
        int especie;
        const char* recusa;   // the refusal's beginning, null: reopened
    } casos[] = {
        {"no permission", "UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 0", 91, "Atenção! Usuário sem permissão"},
        {"card with its state", "UPDATE korva_ven.pedido SET cartao_situacao = 'P' WHERE sequencial_pedido = %1", 92,
         "Operação não permitida! Não é permitido"},
        {"card without a state", "SELECT %1", 92, nullptr},
        {"from a transfer", "INSERT INTO korva_pcp.ordem_transferencia VALUES (1, %1)", 91, "Operação não permitida! O Pedido %1 é"},
        {"sealed manifest", "UPDATE korva_ven.pedido SET sequencial_romaneio = 9 WHERE sequencial_pedido = %1", 91,
         "Operação não permitida! O Pedido %1 já teve"},
        {"plate without seal", "UPDATE korva_ven.pedido SET sequencial_romaneio = 8 WHERE sequencial_pedido = %1", 91, nullptr},
    };
    int key = 400;
    for (const Caso& c : casos) {
        ++key;
        // Undoes what earlier cases left behind. With the permission still at 0 from the first
        // case, the later ones would not reach the rule they are meant to test.
        admin("UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 1; DELETE FROM korva_pcp.ordem_transferencia");
        pedido(key, "A", 1, QString("id_especie_cobranca = %1").arg(c.especie));
        const QString preparo = QString::fromUtf8(c.preparo);
        // arg() is called just where there is a placeholder, since Qt warns when none is found;
        // the permission case has none.
        admin(preparo.contains("%1") ? preparo.arg(key) : preparo);
        detalhe::PedidoReabertura p;
        p.pedido = db::Value(key);
        p.idEspecieCobranca = db::Value(c.especie);
        p.numeroPedido = QString::number(key);
        const auto r = detalhe::reabrePedidoNoBanco(*database, p);
        if (c.recusa) {
            // ASSERT rather than EXPECT, because the next check reads through r.recusa and needs
            // it to be set.
            ASSERT_TRUE(r.recusa) << c.o_que;
            const QString recusa = QString::fromUtf8(c.recusa);
            EXPECT_TRUE(r.recusa->texto.startsWith(recusa.contains("%1") ? recusa.arg(key) : recusa))
                << c.o_que << r.recusa->texto.toStdString();
            EXPECT_EQ(col("fechado || '/' || revalidar_pedido", key), "1/0") << c.o_que;
        } else {
            EXPECT_FALSE(r.recusa) << c.o_que;
            EXPECT_EQ(col("fechado || '/' || revalidar_pedido", key), "0/1") << c.o_que;
        }
    }
}

// A distributed order whose store orders exist is approved again with the cancellation cleared
// and its store orders undone; when one of them cannot be undone nothing changes.
TEST_F(PedidoFechamentoHost, ReopenUndoesTheDistributionWholeOrNotAtAll)
{
    pedido(306, "A", 0, "distribuicao_rede = 1");
    item(1, 306, 1, 10, 10, "U");
    admin("INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido, codigo_cliente_1, quantidade_1,"
          " codigo_cliente_2, quantidade_2) VALUES (1, 90001, 71, 4, 72, 6)");
    // The real close builds the state to be undone: two store orders and order 306 cancelled. The
    // asserts stop the test here if that state is missing, as nothing below would mean anything.
    ASSERT_TRUE(detalhe::fechaPedidoNoBanco(*database, db::Value(306)));
    ASSERT_EQ(col("situacao", 306), "C");
    detalhe::PedidoReabertura p;
    p.pedido = db::Value(306);
    p.idEspecieCobranca = db::Value(91);
    p.numeroPedido = "306";
    // Marks the order as distributed in the request; the other reopen tests leave this field
    // alone.
    p.distribuicaoRede = 1;

    // Just one of the two store orders gets an invoice. The other could be undone, so finding both
    // afterwards shows that the undo is not left half done.
    const QString loja = adminScalar("SELECT min(sequencial_pedido) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 306");
    admin("INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, sequencial_pedido) VALUES (99, " + loja + ")");
    try {
        detalhe::reabrePedidoNoBanco(*database, p);
        FAIL() << "an invoiced store order cannot be undone";
    } catch (const db::DbError& e) {
        // This refusal comes as a database error, unlike the permission, card, transfer and seal
        // rules, which return their text in recusa.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("já está faturado ou em romaneio")) << e.what();
    }
    EXPECT_EQ(col("situacao || '/' || fechado || '/' || (data_cancelamento IS NULL)", 306), "C/1/false");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 306"), "2");

    admin("DELETE FROM korva_mat.nota_saida WHERE sequencial_nota_saida = 99");
    const auto r = detalhe::reabrePedidoNoBanco(*database, p);
    EXPECT_FALSE(r.recusa);
    EXPECT_TRUE(r.distribuicaoDesfeita);
    // Approved, open and with no cancellation date. The last 0 differs from a plain reopen, which
    // leaves revalidar_pedido at 1: undoing the distribution does not ask for a new validation.
    EXPECT_EQ(col("situacao || '/' || fechado || '/' || (data_cancelamento IS NULL) || '/' || revalidar_pedido", 306),
              "A/0/true/0");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 306"), "0");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido i JOIN korva_ven.pedido p USING (sequencial_pedido)"
                          " WHERE p.sequencial_pedido_origem = 306"),
              "0");
}

// The host's credit and discount routines as black boxes, the credit view's two sources,
// the day's other orders, and the history refresh on a session of its own.
#include "orders/detalhe/pedido_credito_sql.h"
#include "core/second_login.h"
#include "tests/orders/pedido_cabecalho_fixture.h"

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::HeaderFixture;

namespace {

// Checks the credit and discount SQL against a small set of orders, titles and clients whose
// amounts can be added up by hand. SetUp stores them, credito and dia bind the parameters and open
// a statement, and the tests move from the single host functions to the views that combine them.
// The expected totals all rest on the same seeded rows, so a change to one order or title shifts
// figures in several tests. The last test needs two sessions, since it proves that the refresh
// commits apart from an open save.
class HeaderCreditSql : public HeaderFixture {
protected:
    // The base fixture goes first because the updates here act on client 7 and category 5, and an
    // UPDATE that matches no row does nothing without an error. Clients 6, 7 and 8 form a chain
    // through cgc_matriz '10', while client 9 stays outside it. The instalments of condition 3 run
    // 28 and then 14 days, so instalment order and date order differ.
    void SetUp() override
    {
        HeaderFixture::SetUp();
        admin(R"SQL(
UPDATE korva_fin.cliente SET limite_credito = 1000, limite_pedido = 0, cgc = '11', cgc_matriz = '10', bloqueio_limite = 1
 WHERE codigo_cliente = 7;
INSERT INTO korva_ven.entidade (id_entidade, nome) VALUES (600, 'MATRIZ'), (800, 'FILIAL DOIS'), (900, 'OUTRO');
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, cgc, cgc_matriz, limite_pedido, uf)
  VALUES (6, 600, '10', '10', 5000, 'MS'), (8, 800, '12', '10', 0, 'MS'), (9, 900, '13', NULL, 0, 'MS');
UPDATE korva_ven.categoria_pedido SET tolerancia = 10 WHERE sequencial_categoria_pedido = 5;
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, codigo_cliente, valor, data_baixa)
  VALUES (1, 7, 150, NULL), (2, 7, 50, NULL), (3, 9, 999, NULL), (4, 7, 80, '2024-05-01');
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (3, 1, 28), (3, 2, 14);
-- the client's orders of 15/05: 101 (25.00, the order viewed), 102 (100.00 + 33.33), 103 cancelled,
-- 104 of the 14th; the branch's 105 and the head office's 106; 107 invoiced
INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, data_emissao, codigo_cliente)
  VALUES (102, 1, 'E', '2024-05-15 10:00', 7), (103, 1, 'C', '2024-05-15', 7), (104, 1, 'A', '2024-05-14', 7),
         (105, 1, 'A', '2024-05-15', 8), (106, 1, 'A', '2024-05-15', 6), (107, 1, 'F', '2024-05-15', 7);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_peso,
                                   quantidade_expedido, valor_unitario, tipo_unidade_medida, expedido)
  VALUES (10, 102, 2, 10, NULL, NULL, 10, 'U', 0),        -- unit item of a box product: 100.00
         (11, 102, 1, 3, NULL, NULL, 5.555, 'U', 0),      -- unit item sold by the kilo: 3 x 2 kg x 5.555 = 33.33
         (12, 103, 2, 1, NULL, NULL, 1000, 'U', 0),
         (13, 104, 2, 1, NULL, NULL, 1000, 'U', 0),
         (14, 105, 3, 10, 12, NULL, 1, 'P', 1),           -- weighed dispatched item: 12.00
         (15, 106, 2, 4, NULL, 2, 10, 'U', 1),            -- dispatched units: 20.00
         (16, 107, 2, 1, NULL, NULL, 7, 'U', 0);
)SQL");
    }
    double num(const QString& sql) { return database->scalar(sql).toDouble(); }
    // Opens the credit view for client 7 on order 101 and returns the named columns.
    std::unique_ptr<db::Query> credito(const QStringList& sql)
    {
        auto q = std::make_unique<db::Query>();
        q->setSql(sql);
        q->paramByName("CODIGO_CLIENTE").setAsInteger(7);
        q->paramByName("DATA_ENTREGA").setValue(db::Value(QDateTime(QDate(2024, 5, 20), QTime(0, 0))));
        q->paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsInteger(3);
        q->paramByName("CODIGO_EMPRESA").setAsInteger(1);
        q->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(5);
        // The helper serves more than one statement, and this parameter is looked up first because
        // a statement need not have it.
        if (q->params().find("SEQUENCIAL_PEDIDO"))
            q->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(101);
        q->open();
        return q;
    }
    // Returns the value of the orders issued on 15 May other than 101. With limiteRede at 0 the
    // sum covers the given client alone; a head office limit widens it to the chain.
    double dia(double limiteRede, int cliente = 7)
    {
        db::Query q;
        q.setSql(sql::pedidosDia());
        q.paramByName("P_CODIGO_CLIENTE").setAsInteger(cliente);
        q.paramByName("P_SEQUENCIAL_PEDIDO").setAsInteger(101);
        q.paramByName("P_DATA_EMISSAO").setValue(db::Value(QDate(2024, 5, 15)));
        q.paramByName("LIMITE_REDE").setAsFloat(limiteRede);
        q.open();
        return q.field(0).asFloat();
    }
};

TEST_F(HeaderCreditSql, ClientPackageStandIns)
{
    EXPECT_EQ(num("SELECT korva_fin.pkg_cliente_limite_credito(7)"), 1000);
    EXPECT_EQ(num("SELECT korva_fin.pkg_cliente_limite_credito(404)"), 0);
    // Titles 1 and 2 give 150 + 50. Title 4 is left out because it has been settled, title 3
    // because it belongs to client 9.
    EXPECT_EQ(num("SELECT korva_fin.pkg_cliente_valor_debito(7)"), 200);
    // typed or approved orders only: 101 (25.00), 102 (100.00 + 16.665 -> 16.67), 104 (1000.00)
    EXPECT_DOUBLE_EQ(num("SELECT korva_fin.pkg_cliente_pedidos_pendentes(7, 0, 0)"), 25 + 100 + 16.67 + 1000);
    // The second argument leaves one order out of the sum, here the 1000.00 of order 104.
    EXPECT_DOUBLE_EQ(num("SELECT korva_fin.pkg_cliente_pedidos_pendentes(7, 104, 0)"), 25 + 100 + 16.67);
    // Days count from the delivery date: 20 May plus 28 is 17 June, plus 14 is 3 June.
    EXPECT_EQ(database->scalar("SELECT korva_ven.pkg_pedido_vencimento_titulos('2024-05-20', 3, 1)").toString(),
              "17/06/2024 - 03/06/2024") << "in instalment order";
    EXPECT_EQ(database->scalar("SELECT korva_ven.pkg_pedido_vencimento_titulos(NULL, 3, 1)").toString(), "");
}

TEST_F(HeaderCreditSql, DiscountAgreementTheMostSpecificRowWins)
{
    // A null column in an agreement row matches any value. Row 3 names the same representative and
    // client as row 2 but belongs to company 2, so its 9 must not show up for company 1.
    admin(R"SQL(
INSERT INTO korva_ven.condicao_desconto (id_condicao_desconto, codigo_empresa, codigo_representante, codigo_cliente,
  desconto_promocional, desconto_financeiro_ate) VALUES (1, 1, NULL, NULL, 1, 2), (2, 1, 1, 7, 3, 4), (3, 2, 1, 7, 9, 9);
)SQL");
    auto f = [this](const char* fn, int rep, int cli) {
        return num(QString("SELECT korva_ven.pkg_condicao_desconto_%1(1, %2, %3, NULL, NULL)").arg(fn).arg(rep).arg(cli));
    };
    EXPECT_EQ(f("desconto_promocional", 1, 7), 3);
    EXPECT_EQ(f("desconto_financeiro_ate", 1, 7), 4);
    EXPECT_EQ(f("desconto_promocional", 1, 8), 1) << "the company's general row";
    // Company 3 has no agreement row, and the function answers 0 rather than null.
    EXPECT_EQ(num("SELECT korva_ven.pkg_condicao_desconto_desconto_especial(3, 1, 7, NULL, NULL)"), 0) << "no agreement";
}

TEST_F(HeaderCreditSql, LiveViewCombinesTheClientPackage)
{
    auto q = credito(sql::creditoCliente());
    ASSERT_EQ(q->recordCount(), 1);
    auto v = [&q](const char* c) { return q->fieldByName(c).asFloat(); };
    EXPECT_EQ(v("VALOR_CREDITO_TOTAL"), 1000);
    // The tolerance is category 5's 10 percent of the 1000 credit limit.
    EXPECT_EQ(v("VALOR_TOLERANCIA_CTG"), 100);
    EXPECT_EQ(v("VALOR_DEBITO_FINANCEIRO"), 200);
    EXPECT_DOUBLE_EQ(v("VALOR_DEBITO_PEDIDOS_PENDENTES"), 1141.67);
    // The result is -241.67. It is not cut off at zero, so the view shows by how much the client
    // is over the limit.
    EXPECT_DOUBLE_EQ(v("VALOR_DISPONIVEL"), 1000 + 100 - 200 - 1141.67);
    // The client's own cgc_matriz leads to client 6, which holds the 5000. Client 7 itself has a
    // limit of 0.
    EXPECT_EQ(v("VALOR_LIMITE_PEDIDO_REDE"), 5000) << "the head office's limit";
    EXPECT_EQ(q->fieldByName("VENCIMENTOS").asString(), "17/06/2024 - 03/06/2024");
    EXPECT_EQ(q->fieldByName("SITUACAO_ATUALIZACAO").asInteger(), 1);
}

TEST_F(HeaderCreditSql, ReplicatedViewWithoutHistoryIsOutdated)
{
    auto q = credito(sql::creditoClienteRpl());
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("OBSERVACAO_ATUALIZACAO").asString(), "LIMITE DESATUALIZADO!!!");
    EXPECT_EQ(q->fieldByName("SITUACAO_ATUALIZACAO").asInteger(), 0);
    // With no history row there is no credit to count on, so what is available comes down to the
    // tolerance.
    EXPECT_EQ(q->fieldByName("VALOR_DISPONIVEL").asFloat(), q->fieldByName("VALOR_TOLERANCIA_CTG").asFloat());

    // Two rows for the same client, one hour apart: the view has to take the one from 09:00 and
    // ignore the older.
    admin(R"SQL(
INSERT INTO korva_ven.historico_limite_credito_rpl (codigo_cliente, data_atualizacao, valor_credito_total, valor_debito_total,
  valor_debito_financeiro, valor_debito_pedidos_pendentes, valor_disponivel, observacao_atualizacao, situacao_atualizacao)
  VALUES (7, '2024-05-15 08:00', 2000, 500, 100, 400, 1500, 'VELHO', 1),
         (7, '2024-05-15 09:00', 3000, 700, 200, 500, 2300, 'ATUAL', 1);
)SQL");
    auto h = credito(sql::creditoClienteRpl());
    EXPECT_EQ(h->fieldByName("OBSERVACAO_ATUALIZACAO").asString(), "ATUAL");
    // The stored figure does not include the tolerance. The view adds it on reading, as 10 percent
    // of the row's 3000.
    EXPECT_EQ(h->fieldByName("VALOR_DISPONIVEL").asFloat(), 2300 + 300);
    EXPECT_EQ(h->fieldByName("VALOR_DEBITO_TOTAL").asFloat(), 700 - 25) << "less the value of the order viewed";
}

TEST_F(HeaderCreditSql, TheDaysOtherOrdersOfTheClientOrItsChain)
{
    // The item sold by the kilo counts by weight here, 3 x 2 x 5.555 = 33.33, whereas the pending
    // orders function above takes 3 x 5.555 = 16.67. Invoiced order 107 counts too, although that
    // function leaves it out.
    EXPECT_DOUBLE_EQ(dia(0), 133.33 + 7) << "102 and 107: not 101 itself, the cancelled one, another day or another client";
    // The weighed item adds its 12 kilos at 1.00 and not its quantity of 10. The dispatched one
    // adds 2 units at 10.00 and not the 4 ordered.
    EXPECT_DOUBLE_EQ(dia(5000), 133.33 + 7 + 12 + 20) << "with the head office's limit the branch and head office count";
    // Client 9 has no orders that day, and the empty sum reads as 0.
    EXPECT_DOUBLE_EQ(dia(0, 9), 0);
}

TEST_F(HeaderCreditSql, StoredItemsAreCounted)
{
    EXPECT_EQ(sql::quantidadeItensPedido(db::Value(101)), 1);
    EXPECT_EQ(sql::quantidadeItensPedido(db::Value(404)), 0);
}

TEST_F(HeaderCreditSql, HistoryRefreshCommitsOnItsOwnSessionOnly)
{
    // the order's save is pending on the main connection
    database->startTransaction();
    // This uncommitted text is the marker. If the refresh shared the main session, its commit
    // would make the text permanent and the last check on observacao would find it.
    database->exec("UPDATE korva_ven.pedido SET observacao = 'PENDENTE' WHERE sequencial_pedido = 101");
    {
        // The second session lives in this block and is gone before the main transaction is
        // examined.
        auto propria = core::abreSessaoPropria("HistoricoCredito");
        EXPECT_EQ(sql::atualizaHistCreditoCliente(*propria, db::Value(7), db::Value(1)), 1);
        EXPECT_EQ(sql::atualizaHistCreditoCliente(*propria, db::Value(404), db::Value(1)), 0) << "unknown client";
    }
    EXPECT_TRUE(database->inTransaction()) << "the save's transaction is still open";
    // The order's change is thrown away, while the history row must survive because it was
    // committed elsewhere.
    database->rollback();
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.historico_limite_credito_rpl WHERE codigo_cliente = 7"), "1");
    EXPECT_EQ(adminScalar("SELECT coalesce(observacao, 'nada') FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "nada");
    // 1000 - 200 - 1141.67 gives -341.67. That is 100 less than the live view shows, because the
    // tolerance is not stored.
    EXPECT_EQ(adminScalar("SELECT valor_disponivel FROM korva_ven.historico_limite_credito_rpl"), "-341.67");
}

} // namespace

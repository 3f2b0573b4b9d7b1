// The commercial terms' exits as tables: the blocked price table read from that table's own
// latest occurrence, the table of the client or representative, the payment condition's three
// refusals and the "0" that does nothing, the charge kind's permissions and texts, and the
// default kind's fallbacks.
#include "orders/detalhe/pedido_termos_rules.h"
#include "tests/orders/pedido_cabecalho_fixture.h"
#include "tests/orders/recusa_rule.h"

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::HeaderFixture;
using korva::test::recusa;

namespace {

// Works on order 101, of client 7 and representative 1. The exits read the settings at the call,
// so a change to them counts from the next exit on.
class HeaderTerms : public HeaderFixture {
protected:
    AjustesTermos a;
    void SetUp() override
    {
        HeaderFixture::SetUp();
        // Number 30 exists in companies 1 and 2; this value makes the exit settle on company 1's
        // row, key 31.
        a.empresaLista = db::Value(1);
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'OUTRA');
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (31, 30, 'TRINTA', 1, 'CA'), (32, 30, 'TRINTA OUTRA', 2, 'CA'), (41, 40, 'QUARENTA', 1, 'UN');
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 31), (1, 41);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (3, 28, '28 DIAS'), (4, 60, '60 DIAS'), (5, 90, '90 DIAS');
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (3, 1, 28), (5, 1, 90);
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento) VALUES (1, 3), (1, 4), (1, 5);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (31, 3);
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, valida_minimo_parcelas, valor_minimo_parcela)
  VALUES (1, 'BOLETO', 'CO', 0, NULL), (2, 'CHEQUE', 'CH', 1, 1234.5), (3, 'CARTEIRA', 'CA', 0, NULL);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca) VALUES (1, 1);
INSERT INTO korva_ven.parametros (codigo_empresa, id_especie_cobranca_padrao) VALUES (2, 3);
)SQL");
    }
    // Stores the number in the field and then runs the exit as for a changed record, so that field
    // and argument agree. Returns the refusal, or nullopt when the exit accepts; the SaidaTabela
    // itself is dropped.
    std::optional<PedidoRecusa> tabela(db::Query& q, const char* numero)
    {
        q.fieldByName("NUMERO_TABELA").setAsString(numero);
        return recusa([&] { saidaTabelaPreco(q, a, true, numero); });
    }
};

TEST_F(HeaderTerms, ABlockedTableIsReadFromItsOwnLatestOccurrence)
{
    a.tabelaPrecoDescentralizada = 1;
    auto q = pedido(101);
    const PedidoRecusa bloqueada{"Não é possível realizar esta operação com uma Tabela Bloqueada!", "Atenção",
                                 ui::MsgKind::Warning, {ui::Ok}, {"DBEdit5"}};
    // the other company's table of the same number blocked on the same day: not this table's
    admin("INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao)"
          " VALUES (31, '2024-05-10', 'L'), (32, '2024-05-10', 'B')");
    EXPECT_EQ(tabela(*q, "30"), std::nullopt);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 31) << "the stored key of the order's table";
    EXPECT_EQ(q->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TRINTA");
    admin("INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao) VALUES (31, '2024-05-11', 'B')");
    EXPECT_EQ(tabela(*q, "30"), bloqueada);
    // The 'B' of 2024-05-11 stays in the table. A check for the mere presence of a blocked row
    // would go on refusing, so only the newest date may count.
    admin("INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao) VALUES (31, '2024-05-12', 'L')");
    EXPECT_EQ(tabela(*q, "30"), std::nullopt) << "released again";
}

TEST_F(HeaderTerms, TheTableMustBeTheClientsOrElseTheRepresentatives)
{
    auto q = pedido(101);
    EXPECT_EQ(tabela(*q, "40"), std::nullopt) << "the representative's table while the client has none";
    // One row for the client is enough to set aside the representative's list: number 40 (key 41)
    // is still linked to representative 1 but is refused from here on, while 30 (key 31) passes.
    admin("INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco) VALUES (7, 31)");
    EXPECT_EQ(tabela(*q, "40")->text, "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    EXPECT_EQ(tabela(*q, "30"), std::nullopt);
    q->fieldByName("NUMERO_TABELA").setAsString("40");
    // The same number was refused above with true. With false the exit returns normally and
    // reports conferida as false, so skipped can be told from accepted.
    EXPECT_FALSE(saidaTabelaPreco(*q, a, false, "40").conferida) << "an unchanged record is not checked";
    const sql::Pesquisa l = alimentaSqlTabelaPreco(*q, a, "L");
    auto lista = sql::abre(l);
    EXPECT_EQ(lista->recordCount(), 1) << "only the client's own table is offered";
    EXPECT_EQ(lista->fieldByName("Número").asInteger(), 30);
}

// Country 5860: the table's currency index (0 without one) for the module's variable, the
// index's name in the description and the table's own mix flags; elsewhere nothing of it.
TEST_F(HeaderTerms, Country5860ReadsTheTablesCurrencyIndex)
{
    admin("INSERT INTO korva_fin.indice (codigo_indice, descricao) VALUES (2, 'DOLAR');"
          "UPDATE korva_ven.tabela_preco SET codigo_indice = 2, tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1"
          " WHERE sequencial_tabela_preco = 31");
    auto q = pedido(101);
    auto saida = [&](const char* numero) {
        q->fieldByName("NUMERO_TABELA").setAsString(numero);
        return saidaTabelaPreco(*q, a, true, numero);
    };
    SaidaTabela s = saida("30");
    // nullopt and 0 mean different things: nullopt tells the caller to keep the index it has, 0
    // that the table has none.
    EXPECT_EQ(s.codigoIndice, std::nullopt) << "another country leaves the index as it is";

    a.codigoPais = "5860";
    s = saida("30");
    ASSERT_TRUE(s.conferida);
    EXPECT_EQ(s.codigoIndice, 2.0);
    EXPECT_EQ(q->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TRINTA - DOLAR") << "the list's company's table";
    EXPECT_TRUE(s.exibirQtdeNegociadaMix);
    EXPECT_TRUE(s.colunasVariacao);
    EXPECT_EQ(q->fieldByName("TIPO_QTDE_NEGOCIADA").asString(), "P");
    // Run after number 30, so leftovers would show: index 2 has to fall to 0 and the description
    // has to lose its " - DOLAR" ending.
    s = saida("40");
    EXPECT_EQ(s.codigoIndice, 0.0) << "a table without an index";
    EXPECT_EQ(q->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "QUARENTA");
}

TEST_F(HeaderTerms, PaymentConditionRefusals)
{
    auto q = pedido(101);
    q->fieldByName("NUMERO_TABELA").setAsInteger(30);
    struct Case { const char* codigo; const char* texto; ui::MsgKind icone; };
    // With table 30 (key 31), 99 has no condition row, 60 is allowed but has no parcel, and 90 has
    // a parcel but no link to the table. 28 passes all three checks and comes last, because the
    // key it stores is read after the loop.
    const Case cases[] = {
        {"0", nullptr, ui::MsgKind::Information},
        {"99", "Esta Condição de Pagamento não é autorizada para este Cliente!", ui::MsgKind::Error},
        {"60", "Esta Condição de Pagamento não possui parcelas cadastradas !", ui::MsgKind::Warning},
        {"90", "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", ui::MsgKind::Warning},
        {"28", nullptr, ui::MsgKind::Information},
    };
    for (const Case& c : cases) {
        q->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString(c.codigo);
        const auto r = recusa([&] { saidaCondicaoPagamento(*q, a, true, c.codigo); });
        if (!c.texto) {
            EXPECT_EQ(r, std::nullopt) << c.codigo;
            continue;
        }
        ASSERT_TRUE(r) << c.codigo;
        EXPECT_EQ(r->text, QString::fromUtf8(c.texto));
        EXPECT_EQ(r->icon, c.icone) << c.codigo;
    }
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 3);
    // Code 90 was refused on table 30 for want of a link. Table 40 has no linked conditions
    // either, yet its tipo_preco 'UN' lifts the check.
    q->fieldByName("NUMERO_TABELA").setAsInteger(40);
    q->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString("90");
    EXPECT_EQ(recusa([&] { saidaCondicaoPagamento(*q, a, true, "90"); }), std::nullopt) << "a 'UN' table takes any condition";
}

TEST_F(HeaderTerms, ChargeKindOfTheClientOrRepresentative)
{
    auto q = pedido(101);
    auto especie = [&](int id) {
        q->fieldByName("ID_ESPECIE_COBRANCA").setAsInteger(id);
        return recusa([&] { saidaEspecieCobranca(*q, a, true, QString::number(id)); });
    };
    EXPECT_EQ(especie(2)->text, "Essa Espécie Cobrança não é deste Representante!");
    EXPECT_EQ(especie(1), std::nullopt);
    admin("INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (7, 2)");
    // From here the client's list decides instead of the representative's, so the two answers
    // above swap: 1 is refused and 2 accepted.
    a.especiePagamentoCliente = 1;
    EXPECT_EQ(especie(1)->text, "Essa Espécie Cobrança não é autorizada para este Cliente!");
    EXPECT_EQ(especie(2), std::nullopt);
    q->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsInteger(3);
    EXPECT_EQ(especie(2), std::nullopt);
    EXPECT_EQ(q->fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "1.234,50");
    EXPECT_EQ(q->fieldByName("TIPO_ESPECIE_COBRANCA").asString(), "CH");
    // Kind 3 is linked to neither the representative nor the client, so its acceptance can come
    // only from this setting.
    a.buscaEspecieCobrancaVenda = 1;
    EXPECT_EQ(especie(3), std::nullopt) << "with the setting any kind allowed for the condition";
    EXPECT_EQ(q->fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "Não há");

    // Back to the client's list, with kind 1 put in the field without running its exit, as on a
    // record stored earlier: the check at opening has to catch it.
    a.buscaEspecieCobrancaVenda = 0;
    q->fieldByName("ID_ESPECIE_COBRANCA").setAsInteger(1);
    EXPECT_EQ(recusa([&] { autorizaEspecieNaAbertura(*q, a); }),
              (PedidoRecusa{"Essa Espécie Cobrança não é autorizada para este Cliente!", "Erro", ui::MsgKind::Error, {ui::Ok},
                            {"DBEdit11"}}));
}

// Climbs the precedence from the bottom: each step adds a source that outranks the one before,
// first the company's default, then the last invoiced order, then the client's flagged kind.
TEST_F(HeaderTerms, DefaultKindFallsBackToTheLastInvoicedOrderThenTheCompany)
{
    // The third argument is the order category, 5. A missing default comes back as a value that
    // toInt() turns into 0.
    auto padrao = [](int empresa, int cliente) {
        return buscaEspecieCobrancaPadrao(db::Value(empresa), db::Value(cliente), db::Value(5), db::Value(3)).toInt();
    };
    EXPECT_EQ(padrao(2, 7), 3) << "the company's default";
    EXPECT_EQ(padrao(1, 7), 0) << "a company without default";
    // Only 202 may win: 201 is older, 203 is newer but not invoiced ('A'), and 204 is invoiced and
    // newest but of category 6.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, codigo_cliente, sequencial_categoria_pedido,"
          " id_especie_cobranca, data_criacao) VALUES (201, 2, 'F', 7, 5, 1, '2024-05-01'), (202, 2, 'F', 7, 5, 2, '2024-05-02'),"
          " (203, 2, 'A', 7, 5, 3, '2024-05-03'), (204, 2, 'F', 7, 6, 3, '2024-05-04')");
    EXPECT_EQ(padrao(2, 7), 2) << "the latest invoiced order of the company and category";
    // A row without the flag does not count: kind 1 is listed with padrao 0, and the answer is
    // kind 3, not the 2 of the invoiced order.
    admin("INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca, padrao) VALUES (7, 1, 0), (7, 3, 1)");
    EXPECT_EQ(padrao(2, 7), 3) << "the client's kind flagged default";
}

} // namespace

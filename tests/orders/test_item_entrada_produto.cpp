// The item entry's field rules over a real database, without widgets: the product exit's
// checks in their order and the defaults it writes, the price table of the item, the shipped
// quantity, the averages, the client's product code and what one showing reads.
#include "tests/orders/pedido_cabecalho_fixture.h"
#include "orders/items/item_entrada_sql.h"
#include "orders/items/item_produto_rules.h"
#include "platform/app_error.h"

using namespace korva;
using namespace korva::orders::items;
using orders::detalhe::PedidoRecusado;

namespace {

// Each case runs the product exit, the quantity exit or a query against real seeded rows. The
// price function alone is replaced, by a callback that answers with linha and logs the request.
// Cases steer the rules by changing the order row, ctx, estado, linha or the stored rows between
// calls.
class ItemProduto : public test::HeaderFixture {
protected:
    // The base fixture must run first, because the seeds below update order 101 and the products
    // it has already stored. GoogleTest builds a new fixture object per case, so the members start
    // fresh.
    void SetUp() override
    {
        HeaderFixture::SetUp();
        admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (30, 30, 'TABELA 30', 1, 'UN'), (31, 31, 'TABELA 31', 1, 'CA'), (32, 32, 'TABELA 32', 1, 'UN');
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (5, 5, 'A VISTA'), (6, 6, 'A PRAZO');
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 30, sequencial_condicao_pagamento = 5 WHERE sequencial_pedido = 101;
INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA');
INSERT INTO korva_mat.material (codigo_material, tipo_material) VALUES (11, 'M'), (12, 'M'), (13, 'M'), (14, 'S');
UPDATE korva_ven.produto SET codigo_material = 10 + sequencial_produto, sequencial_linha = 1,
                             tipo_unidade_expedicao = 'P', forma_expedicao_padrao = 'L', permite_carregar_producao_dia = 1;
UPDATE korva_ven.produto SET sequencial_linha = 2, tipo_unidade_expedicao = 'U', codigo_unidade_peso = 'KG'
 WHERE sequencial_produto = 3;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_unidade_medida,
                               codigo_material, sequencial_linha, forma_expedicao_padrao, tipo_unidade_expedicao)
  VALUES (4, 'P4', 'FRETE', 0, 'CX', 14, 1, 'L', 'U');
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, sequencial_condicao_pagamento)
  VALUES (30, 1, NULL), (30, 3, NULL), (30, 4, NULL), (31, 1, 6);
INSERT INTO korva_ven.linha_representante (sequencial_linha, codigo_representante, desconto) VALUES (1, 1, 0);
)SQL");
        // Read after the seeds, so the row carries payment condition 5 set just above.
        pedidoRow = pedido(101);
        // ctx borrows a raw pointer while pedidoRow keeps ownership, so a case that edits
        // pedidoRow changes the order the rules see without touching the database.
        ctx.pedido = pedidoRow.get();
        // The lambda reads linha at call time, so a case can change the price between two calls.
        // The log matters as much as the answer: an empty consultas shows that a refusal came
        // before pricing.
        ctx.consultaPreco = [this](const ConsultaPreco& c) {
            consultas.push_back(c);
            return linha;
        };
    }

    // An item of order 101 as the item entry edits it: a new one (key 0), or the stored one.
    std::unique_ptr<db::Query> item(int key)
    {
        auto q = std::make_unique<db::Query>();
        // The columns cast from NULL or 0 are not stored with the item. They give the rules a
        // field to write to, such as the unit's description, the destination or the total. The
        // unit code prefers the product's weight unit and falls back to its plain unit.
        q->setSql({"SELECT I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, P.CODIGO_PRODUTO, P.DESCRICAO NOME,",
                   "       I.MODO_EMBARQUE, CAST(NULL AS VARCHAR) DESC_UNIDADE_PRODUTO, I.TIPO_UNIDADE_MEDIDA,",
                   "       COALESCE(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
                   "       CAST(NULL AS NUMERIC) PERMITE_CARREGAR_PRODUCAO_DIA, CAST(NULL AS NUMERIC) ID_DESTINO_ABATE,",
                   "       CAST(NULL AS VARCHAR) DESCRICAO_DESTINO_ABATE, I.VALOR_UNITARIO, I.QUANTIDADE,",
                   "       I.EXPEDIDO EXPEDIDO_ITEM, CAST(NULL AS NUMERIC) ID_CAMPANHA_FIFO, 0::numeric TOTAL_QUANTIDADE_ITEM,",
                   "       I.DESCONTO, 0::numeric VALOR_TOTAL, I.CODIGO_PRODUTO_CLIENTE",
                   "  FROM KORVA_VEN.ITEM_PEDIDO I LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                   " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :S"});
        q->paramByName("S").setAsInteger(key);
        q->open();
        // Key 0 opens the query for its columns and then starts a new row. Key 77 is what the
        // price request must later carry as its item, and type U is a starting value that P1 must
        // turn into P.
        if (key == 0) {
            q->insert();
            q->fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsInteger(77);
            q->fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
        } else {
            // The row is put in edit mode and not posted by the cases here, so field changes stay
            // in memory while later SQL updates change the stored row alone.
            q->edit();
        }
        return q;
    }

    // The product typed into a new item and left.
    SaidaProduto digita(db::Query& it, const QString& codigo)
    {
        // The code is written to the field before the exit runs, as typing would do. A refusal on
        // the table or the line clears that field, so a retry has to go through here again.
        it.fieldByName("CODIGO_PRODUTO").setAsString(codigo);
        return saidaProduto(it, ctx, estado, codigo, false);
    }
    static QString texto(db::Query& q, const char* c) { return q.fieldByName(c).asString(); }
    // Gives the item its own price table and leaves the rest of the state at its defaults. The
    // exit checks the product against this table, not against the one on the order row.
    static EstadoItem comTabela(int tabela)
    {
        EstadoItem e;
        e.vSequencialTabelaPreco = db::Value(tabela);
        return e;
    }

    std::unique_ptr<db::Query> pedidoRow;
    ContextoItem ctx;
    EstadoItem estado = comTabela(30);
    // With a minimum of 0 and no released, promotional or agreed price, the suggested price is the
    // table price, 4.
    LinhaPreco linha{.minimo = 0, .tabela = 4};
    std::vector<ConsultaPreco> consultas;
};

TEST_F(ItemProduto, ANewProductGetsItsDefaultsAndTheTablePrice)
{
    auto it = item(0);
    // The quantity goes in before the product because the price request made on leaving the
    // product already carries the weight.
    it->fieldByName("QUANTIDADE").setAsFloat(10);
    const SaidaProduto s = digita(*it, "P1");
    EXPECT_FALSE(s.linhaNaoLiberada);
    EXPECT_TRUE(s.produtoExiste);
    EXPECT_EQ(texto(*it, "NOME"), "PICANHA");
    EXPECT_EQ(texto(*it, "MODO_EMBARQUE"), "L");
    EXPECT_EQ(texto(*it, "TIPO_UNIDADE_MEDIDA"), "P");
    EXPECT_EQ(texto(*it, "CODIGO_UNIDADE_MEDIDA"), "KG");
    EXPECT_EQ(texto(*it, "DESC_UNIDADE_PRODUTO"), "QUILOGRAMA");
    EXPECT_EQ(it->fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").asInteger(), 1);
    EXPECT_EQ(s.destinoVisivel, false);
    EXPECT_EQ(s.descontoHabilitado, false);
    EXPECT_EQ(estado.sequencial_produto, 1);
    EXPECT_EQ(ctx.sequencialLinha.toInt(), 1);
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 4);
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0].tabela.toInt(), 30);
    EXPECT_EQ(consultas[0].produto.toInt(), 1);
    EXPECT_EQ(consultas[0].linha.toInt(), 1);
    EXPECT_EQ(consultas[0].itemPedido.toInt(), 77);
    EXPECT_DOUBLE_EQ(consultas[0].peso, 10) << "an item in kilos is priced on its kilos";
    EXPECT_DOUBLE_EQ(consultas[0].quantidadePrevista, 0);
}

TEST_F(ItemProduto, UnitsArePricedOnTheirWeightAndAServiceIsShippedByHand)
{
    auto it = item(0);
    it->fieldByName("QUANTIDADE").setAsFloat(10);
    digita(*it, "P3");
    EXPECT_EQ(texto(*it, "TIPO_UNIDADE_MEDIDA"), "U");
    ASSERT_EQ(consultas.size(), 0u) << "line 2 is not the agent's";

    admin("INSERT INTO korva_ven.linha_representante (sequencial_linha, codigo_representante, desconto) VALUES (2, 1, 5)");
    it->fieldByName("CODIGO_PRODUTO").setAsString("P3");
    estado.numeroMedia = 0;
    const SaidaProduto s = saidaProduto(*it, ctx, estado, "P3", false);
    EXPECT_EQ(s.descontoHabilitado, true);
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_DOUBLE_EQ(consultas[0].peso, 10) << "10 units of 1 kg";
    EXPECT_EQ(estado.descMedia, "Peso Médio :");

    // P4's material is of type S, which overrides the product's default form L: the mode becomes B
    // and the choice of form is disabled.
    auto servico = item(0);
    const SaidaProduto sv = digita(*servico, "P4");
    EXPECT_EQ(sv.radioFormaExpedicao, false);
    EXPECT_EQ(texto(*servico, "MODO_EMBARQUE"), "B");
}

TEST_F(ItemProduto, TheChecksRunInOrderTableLineBlock)
{
    // the table first: P2 is not priced in table 30
    admin("INSERT INTO korva_mat.historico_bloqueio_material (codigo_material, data, tipo) VALUES (12, '2024-01-01', 'B')");
    // The same row goes through all the steps, and the block on material 12 exists from the start.
    // Seeing the table refusal first, then the line, then the block therefore proves the order of
    // the checks.
    auto it = item(0);
    try {
        digita(*it, "P2");
        FAIL() << "P2 is not in the table";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa.text, "Este produto não pertence à tabela de preço selecionada ! ");
        EXPECT_EQ(r.recusa.focus, QStringList{"Codigo_Produto"});
    }
    // A product outside the table leaves nothing behind: both the code and the name are emptied
    // before the refusal reaches the caller.
    EXPECT_TRUE(it->fieldByName("CODIGO_PRODUTO").isNull());
    EXPECT_TRUE(it->fieldByName("NOME").isNull());

    // then the line: priced, blocked, but of a line not released
    admin("INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto) VALUES (30, 2);"
          "UPDATE korva_ven.produto SET sequencial_linha = 9 WHERE sequencial_produto = 2");
    const SaidaProduto s = digita(*it, "P2");
    // A line not released is reported in the result instead of thrown, so a caller that only
    // catches PedidoRecusado would miss it. The table and block refusals do throw.
    ASSERT_TRUE(s.linhaNaoLiberada);
    EXPECT_EQ(s.linhaNaoLiberada->text, "Este produto pertence a uma linha que não está liberada para o agente.\r"
                                        "Verifique as preferências do cadastro do agente.");
    EXPECT_EQ(s.linhaNaoLiberada->icon, ui::MsgKind::Warning);
    EXPECT_TRUE(it->fieldByName("CODIGO_PRODUTO").isNull());
    EXPECT_TRUE(consultas.empty()) << "no price for a line not released";

    // then the block of the material, its latest record counting
    admin("UPDATE korva_ven.produto SET sequencial_linha = 1 WHERE sequencial_produto = 2");
    try {
        digita(*it, "P2");
        FAIL() << "the material is blocked";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa.text, "Não é possível realizar esta operação com um material bloqueado");
        EXPECT_EQ(r.recusa.caption, "Material bloqueado");
        EXPECT_EQ(r.recusa.icon, ui::MsgKind::Warning);
    }
    // The block is checked after the product's data is written, so the name stays filled here,
    // unlike in the two earlier refusals. The price has still not been asked.
    EXPECT_EQ(texto(*it, "NOME"), "ALCATRA MATURADA ESPECIAL");
    EXPECT_TRUE(consultas.empty());
    // An L record dated after the B record lifts the block. The older B stays in the history and
    // no longer counts.
    admin("INSERT INTO korva_mat.historico_bloqueio_material (codigo_material, data, tipo) VALUES (12, '2024-02-01', 'L')");
    EXPECT_NO_THROW(digita(*it, "P2"));
    EXPECT_EQ(consultas.size(), 1u);
}

TEST_F(ItemProduto, ConditionOrdersAndReturnInvoicesNarrowTheTable)
{
    // a 'CO' order: the product's row must carry the order's condition
    admin("UPDATE korva_ven.tabela_preco SET tipo_preco = 'CO' WHERE sequencial_tabela_preco = 31");
    pedidoRow->fieldByName("TIPO_PRECO").setAsString("CO");
    // Table 31 holds P1 under condition 6, while the order still carries 5, so the first attempt
    // is refused. Changing the order's condition to 6 is enough to accept the same product.
    estado.vSequencialTabelaPreco = db::Value(31);
    auto it = item(0);
    EXPECT_THROW(digita(*it, "P1"), PedidoRecusado);
    pedidoRow->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsInteger(6);
    EXPECT_NO_THROW(digita(*it, "P1"));

    // a return: only the materials of its inbound invoice
    pedidoRow->fieldByName("TIPO_PRECO").setAsString("UN");
    // Back to table 30, where P1 is priced without a condition. The refusal below can then come
    // from the return invoice alone.
    estado.vSequencialTabelaPreco = db::Value(30);
    pedidoRow->fieldByName("NOTA_DEVOLUCAO").setAsInteger(900);
    admin("INSERT INTO korva_mat.item_entrada (sequencial_nota_entrada, codigo_material) VALUES (900, 13)");
    // Invoice 900 holds material 13, which is P3's. P1 has material 11 and is refused although the
    // table prices it.
    EXPECT_THROW(digita(*it, "P1"), PedidoRecusado);
    // P3's line is still not released, but that comes back in the result and does not throw. This
    // line shows that the invoice check passed, not that the product was accepted.
    EXPECT_NO_THROW(digita(*it, "P3") );
}

TEST_F(ItemProduto, AnExistingItemKeepsItsPriceUnlessItsProductChanged)
{
    // A stored price of 3.1 differs from the 4 the price callback gives, so an unwanted repricing
    // would show.
    admin("UPDATE korva_ven.item_pedido SET valor_unitario = 3.1 WHERE sequencial_item_pedido = 1");
    auto it = item(1);
    // The exit compares the typed code with this one to tell a changed product. Typing P1 again is
    // no change and asks for no price, while P3 is a change.
    estado.Old_produto = "P1";
    digita(*it, "P1");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 3.1);
    EXPECT_TRUE(consultas.empty());
    digita(*it, "P3");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 3.1) << "P3's line is not released";
    admin("INSERT INTO korva_ven.linha_representante (sequencial_linha, codigo_representante) VALUES (2, 1)");
    digita(*it, "P3");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 4);
}

TEST_F(ItemProduto, AReleasedPriceIsTakenAndLabelled)
{
    // The released 9.5 wins over the agreement's 8. The label and v_preco_tabela keep the table
    // price of 10, so the origin of the discounted figure stays visible.
    linha = {.minimo = 0, .tabela = 10, .liberado = 9.5, .promocao = 0, .acordo = 8};
    auto it = item(0);
    digita(*it, "P1");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 9.5);
    EXPECT_EQ(estado.descricaoPreco, "(*Preço Liberado*) - Valor Tabela: 10,0000");
    EXPECT_DOUBLE_EQ(estado.v_preco_tabela, 10);
}

TEST_F(ItemProduto, ATableWhoseTypeLetsTheUserTypeThePriceGivesANewItemNoPrice)
{
    // On a new item this flag leaves the price to the user, so the field stays null instead of
    // becoming 0. A discount condition of 1 on the order overrides the flag and brings the table
    // price back.
    estado.AlteraPreco = true;
    auto it = item(0);
    digita(*it, "P1");
    EXPECT_TRUE(it->fieldByName("VALOR_UNITARIO").isNull());
    pedidoRow->fieldByName("CONDICAO_DESCONTO_ACRESCER").setAsInteger(1);
    digita(*it, "P1");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 4);
    // the type's switch: 1 or missing lets the user type the price
    admin("INSERT INTO korva_ven.tipo_tabela (id_tipo_tabela, permitir_alterar_preco) VALUES (1, 0), (2, 1), (3, NULL);"
          "UPDATE korva_ven.tabela_preco SET id_tipo_tabela = sequencial_tabela_preco - 29");
    // Tables 30, 31 and 32 map to types 1, 2 and 3, whose switches are 0, 1 and null. A stored 0
    // forbids typing the price; a null switch, or a table that does not exist such as 99, permits
    // it.
    EXPECT_FALSE(sql::permiteAlterarPreco(db::Value(30)));
    EXPECT_TRUE(sql::permiteAlterarPreco(db::Value(31)));
    EXPECT_TRUE(sql::permiteAlterarPreco(db::Value(32)));
    EXPECT_TRUE(sql::permiteAlterarPreco(db::Value(99)));
    EXPECT_EQ(sql::sequencialProduto("P3").toInt(), 3);
    // An unknown product code yields 0 rather than an error, so callers have to treat 0 as not
    // found.
    EXPECT_EQ(sql::sequencialProduto("P9").toInt(), 0);
}

TEST_F(ItemProduto, TheItemsPriceTableMustSuitTheOrder)
{
    // Turns a refusal into its text and an acceptance into an empty string. ctx is captured by
    // reference, so switches changed between calls take effect.
    const auto recusa = [&](int numero) -> QString {
        try {
            validaTabelaPrecoItem(db::Value(numero), ctx);
            return {};
        } catch (const PedidoRecusado& r) {
            return r.recusa.text;
        }
    };
    // condition 5 is not listed for the 'CA' table 31
    EXPECT_EQ(recusa(31), "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço "
                          "informada neste Item !");
    // Listing condition 5 for table 31 clears the first check and exposes the next one, on who
    // owns the table. The agent's own row then clears that too.
    admin("INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (31, 5)");
    EXPECT_EQ(recusa(31), "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    admin("INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 31)");
    EXPECT_EQ(recusa(31), "");
    // a client with any table of its own may not use the agent's
    admin("INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco) VALUES (7, 32)");
    // One table of client 7's own is enough to shut out table 31, which was accepted a moment ago
    // through the agent. Table 32 passes without a listed condition, since it is of type UN and
    // not CA.
    EXPECT_EQ(recusa(31), "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    EXPECT_EQ(recusa(32), "");
    // decentralised tables must be of the order's company
    admin("UPDATE korva_ven.tabela_preco SET codigo_empresa = 2 WHERE sequencial_tabela_preco = 32");
    ctx.tabelaPrecoDescentralizada = 1;
    EXPECT_EQ(recusa(32), "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    // Switched off again because table 32 now belongs to company 2. Left on, the ownership refusal
    // would hide the block tested next.
    ctx.tabelaPrecoDescentralizada = 0;
    // a blocked table, by its latest occurrence
    admin("INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao) VALUES (32, '2024-01-01', 'B')");
    EXPECT_EQ(recusa(32), "Não é possível realizar esta operação com uma Tabela Bloqueada!");
}

TEST_F(ItemProduto, AShippedQuantityMayNotBeLowered)
{
    // Units and weight are given different shipped figures, 12 and 30, so the case can tell which
    // one the check compares with.
    admin("UPDATE korva_ven.item_pedido SET tipo_unidade_medida = 'U', quantidade = 12, quantidade_expedido = 12,"
          " quantidade_peso = 30 WHERE sequencial_item_pedido = 1");
    auto it = item(1);
    it->fieldByName("QUANTIDADE").setAsFloat(11);
    try {
        verificaExpedicaoItem(*it, ctx);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Este Item está Expedido. Somente quantidades maiores do que a expedida (12,000) serão aceitas.");
    }
    // The shipped quantity itself is accepted; the refusal starts below it.
    it->fieldByName("QUANTIDADE").setAsFloat(12);
    EXPECT_NO_THROW(verificaExpedicaoItem(*it, ctx));
    // kilos are checked against the shipped weight
    it->fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("P");
    // 29 is above the 12 shipped units but below the 30 shipped kilos, so the refusal proves that
    // type P is compared with the weight.
    it->fieldByName("QUANTIDADE").setAsFloat(29);
    EXPECT_THROW(verificaExpedicaoItem(*it, ctx), AppError);
    // With origin BO the check is skipped, and the same 29 kilos pass.
    ctx.origem = "BO";
    EXPECT_NO_THROW(verificaExpedicaoItem(*it, ctx));
}

TEST_F(ItemProduto, TheAveragesAndTotalFromTheStoredItem)
{
    admin("UPDATE korva_ven.item_pedido SET tipo_unidade_medida = 'U', quantidade = 10, valor_unitario = 4, expedido = 1,"
          " quantidade_expedido = 10, quantidade_peso = 25 WHERE sequencial_item_pedido = 1");
    auto it = item(1);
    atualizaValorTotal(*it, ctx, estado);
    // 25 kilos shipped over 10 units give 2.5 a unit, in place of the product's net weight of 2.
    // MediaPeso keeps the whole shipped weight, 25, and the total is 10 x 2.5 x 4 = 100.
    EXPECT_DOUBLE_EQ(estado.xPeso, 2.5) << "the shipped average";
    EXPECT_DOUBLE_EQ(estado.MediaPeso, 25);
    EXPECT_EQ(estado.textoMedia, "2,500");
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_TOTAL").asFloat(), 100);
    // not shipped: the product's net weight
    admin("UPDATE korva_ven.item_pedido SET expedido = 0 WHERE sequencial_item_pedido = 1");
    // The open row was read before the update and still says shipped, so the flag is cleared on it
    // as well as in the table.
    it->fieldByName("EXPEDIDO_ITEM").setAsInteger(0);
    atualizaValorTotal(*it, ctx, estado);
    EXPECT_DOUBLE_EQ(estado.xPeso, 2);
    // 10 units at the net weight of 2 kilos and a price of 4 give 80.
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_TOTAL").asFloat(), 80);
}

TEST_F(ItemProduto, AChangedQuantityRepricesWhereTheRulesAsk)
{
    auto it = item(0);
    digita(*it, "P1");
    // Choosing the product has already asked for one price. Clearing the log lets the count at the
    // end cover the quantity changes alone.
    consultas.clear();
    // The callback now answers 5 while the item holds 4, so the unit price shows whether a
    // repricing took place.
    linha.tabela = 5;
    estado.Old_quantidade = 0;
    it->fieldByName("QUANTIDADE").setAsFloat(3);
    saidaQuantidade(*it, ctx, estado);
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 4) << "a new item without the auxiliary quantity";
    // The total is recalculated even when the price is kept: 3 x 4 = 12.
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_TOTAL").asFloat(), 12);
    // Negotiation per item makes a changed quantity ask for the price again, so 6 kilos at the new
    // price of 5 give 30.
    ctx.qtdeNegociadaPorItem = true;
    estado.Old_quantidade = 3;
    it->fieldByName("QUANTIDADE").setAsFloat(6);
    saidaQuantidade(*it, ctx, estado);
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_UNITARIO").asFloat(), 5);
    EXPECT_DOUBLE_EQ(it->fieldByName("VALOR_TOTAL").asFloat(), 30);
    // The old quantity is set by hand to match the current 6. The exit then sees no change and the
    // log stays at one request.
    estado.Old_quantidade = 6;
    saidaQuantidade(*it, ctx, estado);
    EXPECT_EQ(consultas.size(), 1u) << "an unchanged quantity asks nothing";
}

TEST_F(ItemProduto, TheClientsProductCodeOfItsLatestOtherOrder)
{
    // The rows are built so that one answer is right: VELHO is older, the null code in order 202
    // must be passed over, order 203 is newer but of company 2, and the last code belongs to order
    // 101 itself.
    admin(R"SQL(
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, data_emissao, codigo_cliente)
  VALUES (201, 201, 1, 'A', '2024-01-01', 7), (202, 202, 1, 'A', '2024-01-02', 7), (203, 203, 2, 'A', '2024-01-03', 7);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, codigo_produto_cliente)
  VALUES (31, 201, 1, 'VELHO'), (32, 202, 1, 'NOVO'), (33, 202, 1, NULL), (34, 203, 1, 'OUTRA EMPRESA');
UPDATE korva_ven.item_pedido SET codigo_produto_cliente = 'DESTE PEDIDO' WHERE sequencial_item_pedido = 1;
)SQL");
    auto it = item(0);
    codigoProdutoCliente(*it, ctx, "P1");
    EXPECT_TRUE(it->fieldByName("CODIGO_PRODUTO_CLIENTE").isNull()) << "only when the client asks for its references";
    ctx.exigeInfPedidoCompraXML = 1;
    codigoProdutoCliente(*it, ctx, "P1");
    EXPECT_EQ(texto(*it, "CODIGO_PRODUTO_CLIENTE"), "NOVO");
    // A code already in the field is kept, so the lookup fills a gap and does not overwrite what
    // the user typed.
    it->fieldByName("CODIGO_PRODUTO_CLIENTE").setAsString("DIGITADO");
    codigoProdutoCliente(*it, ctx, "P1");
    EXPECT_EQ(texto(*it, "CODIGO_PRODUTO_CLIENTE"), "DIGITADO");
}

TEST_F(ItemProduto, TheProductSearchAndTheBillingUnits)
{
    // released for the agent and priced in the table: P1 and P4; P2 is not priced, P3's line not released
    const auto codigos = [&](const sql::Pesquisa& p) {
        QStringList r;
        auto q = orders::detalhe::sql::abre(p);
        for (q->first(); !q->eof(); q->next())
            r << q->field(1).asString();
        return r.join(",");
    };
    EXPECT_EQ(codigos(sql::pesquisaProdutos(db::Value(1), db::Value(30), db::Value("UN"), db::Value(5), db::Value())), "P4,P1");
    // Table 31 prices P1 under condition 6, so a CO search with condition 5 finds nothing and the
    // next one, with 6, finds P1.
    EXPECT_EQ(codigos(sql::pesquisaProdutos(db::Value(1), db::Value(31), db::Value("CO"), db::Value(5), db::Value())), "");
    EXPECT_EQ(codigos(sql::pesquisaProdutos(db::Value(1), db::Value(31), db::Value("CO"), db::Value(6), db::Value())), "P1");
    // units the product's material converts to
    admin("INSERT INTO korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao) VALUES (11, 'CX')");
    EXPECT_EQ(codigos(sql::pesquisaUnidadesConversao("P1")), "CX");
    EXPECT_EQ(sql::unidadeConversao("P1", "CX").value_or(db::Value()).toString(), "CAIXA");
    // KG is a registered unit, but material 11 has no conversion to it, so the result is empty. P2
    // fails likewise because the conversion to CX belongs to P1's material.
    EXPECT_FALSE(sql::unidadeConversao("P1", "KG"));
    EXPECT_FALSE(sql::unidadeConversao("P2", "CX"));
}

TEST_F(ItemProduto, OneShowingReadsTheOrderCompanysOwnWarehouseAndTheUsersOwnRow)
{
    // Warehouse 7 is company 2's default but belongs to company 1. If the parameters of the wrong
    // company were read, the lookup would find a matching warehouse, so a null result shows that
    // they were not.
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (2, 'OUTRA', 'MS');
INSERT INTO korva_ven.parametros (codigo_empresa, almoxarifado_padrao) VALUES (2, 7);
INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, tipo) VALUES (5, 1, 'T'), (7, 1, 'T'), (8, 2, 'T');
-- another user whose name a pattern on the user's name would match
INSERT INTO korva_rh.funcionario (codigo_funcionario, username, visualiza_criterio_expedicao, permite_desativar_validacao)
  VALUES (2, 'KORVAXAPP', 1, 1);
)SQL");
    // A new query is opened on each call, so the answer reflects the parameter updates made in
    // between.
    const auto almoxarifado = [&] {
        db::Query q;
        q.setSql(sql::abertura());
        q.paramByName("CODIGO_EMPRESA").setAsInteger(1);
        q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(101);
        q.open();
        return q.fieldByName("ALMOXARIFADO_PADRAO").value();
    };
    EXPECT_TRUE(almoxarifado().isNull()) << "company 1 has no default warehouse, company 2's is not taken";
    admin("UPDATE korva_ven.parametros SET almoxarifado_padrao = 9 WHERE codigo_empresa = 1");
    EXPECT_TRUE(almoxarifado().isNull()) << "9 is no warehouse of company 1";
    admin("UPDATE korva_ven.parametros SET almoxarifado_padrao = 5 WHERE codigo_empresa = 1");
    EXPECT_EQ(almoxarifado().toInt(), 5);

    db::Query f;
    f.setSql(sql::funcionario());
    f.open();
    // In a LIKE pattern the underscore of KORVA_APP matches any character, so KORVAXAPP would fit
    // too. One row with the switch at 0 shows that the name is compared exactly, since the other
    // user's switch is 1.
    ASSERT_EQ(f.recordCount(), 1);
    EXPECT_EQ(f.fieldByName("VISUALIZA_CRITERIO_EXPEDICAO").asInteger(), 0) << "KORVA_APP's own row";
}

} // namespace

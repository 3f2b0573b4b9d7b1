// The order header's save chain, commercial terms (price table, condition, charge kind,
// region, category, client of the agent, category change in shipping): each refusal with its
// text, icon and focus, and the keys the chain writes.
#include "tests/orders/pedido_chain_fixture.h"

using namespace korva;
using korva::test::HeaderChain;

namespace {

// Runs the header's save chain on order 101 and compares the refusal it returns, or nullopt when
// the order is accepted. A test opens the order once through pedido, then alters database rows
// through admin, fields of the open record or settings in ctx, and calls recusa again on the same
// record. What one step leaves behind is the starting point of the next, so the steps cannot be
// reordered freely. Where the chain looks up a key, the test also reads it back from the record,
// since a refusal does not undo keys already written.
class HeaderChainTerms : public HeaderChain {};

// After this insert the number 10 belongs to two tables: key 1, and key 2 of company 2. The order
// names its table by number, so the settings in ctx decide which key the chain writes.
TEST_F(HeaderChainTerms, TheTableKeyComesFromItsNumberWithinTheListsCompanyWhenTablesArePerCompany)
{
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (2, 'OUTRA', 'MS');
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (2, 10, 'DEZ DA OUTRA', 2, 'UN');
)SQL");
    auto q = pedido(101);
    ASSERT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 1) << "any company: the first table of the number";
    // From here the lookup takes the company in empresaLista into account, so the same number 10
    // gives key 2 instead of key 1.
    ctx.tabelaPrecoDescentralizada = 1;
    ctx.empresaLista = 2;
    recusa(*q);   // company 2 has no categories: refused later, the key stays
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 2);
    // Company 1 is put back so that the refusal below comes from the unknown number and not from
    // company 2's missing categories.
    ctx.empresaLista = 1;
    q->fieldByName("NUMERO_TABELA").setAsInteger(99);
    // The failed lookup is not refused as such. Key 0 travels on to the payment condition check,
    // which finds no condition for it, hence a text about the condition.
    EXPECT_EQ(recusa(*q), aviso("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"));
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 0) << "no table: key 0";
}

// What counts is the newest occurrence of the order's own table. Table 1 is blocked on 1 May and
// released on 2 May, so it is free. Table 2 is blocked on 2 and 3 May, which would give a wrong
// refusal if occurrences were matched by date without the table key.
TEST_F(HeaderChainTerms, ABlockedTableIsTheOneWhoseOwnLatestOccurrenceBlocksIt)
{
    admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (2, 20, 'VINTE', 1, 'UN');
INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao)
  VALUES (1, '2024-05-01', 'B'), (1, '2024-05-02', 'L'), (2, '2024-05-02', 'B'), (2, '2024-05-03', 'B');
)SQL");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt) << "released after its block; another table's block of that day does not count";
    // A block dated 4 May becomes table 1's newest occurrence and outweighs the release of 2 May.
    admin("INSERT INTO korva_ven.ocorrencia_tabela_preco (sequencial_tabela_preco, data, situacao) VALUES (1, '2024-05-04', 'B')");
    EXPECT_EQ(recusa(*q), erro("Não é possível realizar esta operação com uma Tabela Bloqueada!"));
}

TEST_F(HeaderChainTerms, TheTableMustBeTheRepresentativesOrClientsWhileItsSearchIsEnabled)
{
    auto q = pedido(101);
    // The ownership check depends on this setting. While it is off, the other tests' orders pass
    // without a link between table and client or representative.
    ctx.tabelaPrecoHabilitada = true;
    EXPECT_EQ(recusa(*q), aviso("Essa Tabela de Preço não pertence a este Representante!"));
    admin("INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco) VALUES (7, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // The client's link is removed first, so acceptance now rests on the representative's link
    // alone. Either of the two is enough.
    admin("DELETE FROM korva_fin.cliente_tabela_preco;"
          "INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
}

TEST_F(HeaderChainTerms, TheConditionIsTheClientsSituationsWithInstalmentsAndOneOfTheTables)
{
    auto q = pedido(101);
    const auto naoAutorizada = erro("Esta Condição de Pagamento não é autorizada para este Cliente!");
    // Condition 1 stays linked to the client's situation but has no instalments left, and that
    // alone gets it refused.
    admin("DELETE FROM korva_ven.parcela_condicao");
    EXPECT_EQ(recusa(*q), naoAutorizada) << "a condition without instalments";
    // The instalment comes back in the same step that moves the permission to company 2, so the
    // company is the one thing left to refuse.
    admin("INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (1, 1, 28);"
          "UPDATE korva_fin.condicao_situacao SET codigo_empresa = 2");
    EXPECT_EQ(recusa(*q), naoAutorizada) << "allowed for another company only";
    admin("UPDATE korva_fin.condicao_situacao SET codigo_empresa = 1");
    // The key is written again on each run. Code 99 must therefore clear the key left by code 28,
    // and it leaves null here where an unknown price table leaves 0.
    q->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsInteger(99);
    EXPECT_EQ(recusa(*q), naoAutorizada);
    EXPECT_TRUE(q->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull()) << "an unknown code gives no key";
    q->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsInteger(28);

    // 'CA' lists its conditions, 'CO' prices them on its items, 'UN' takes any.
    const auto daTabela = aviso("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
    // The table type decides where its conditions are looked up. A 'CA' table needs a row in
    // tabela_preco_condicao, and there is none yet.
    admin("UPDATE korva_ven.tabela_preco SET tipo_preco = 'CA'");
    EXPECT_EQ(recusa(*q), daTabela);
    admin("INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (1, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // The row just added for 'CA' is still there, yet a 'CO' table is refused: it looks for the
    // condition on its price items instead.
    admin("UPDATE korva_ven.tabela_preco SET tipo_preco = 'CO'");
    EXPECT_EQ(recusa(*q), daTabela);
    admin("INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, sequencial_condicao_pagamento) "
          "VALUES (1, 1, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
}

// especiePagamentoCliente chooses whose list of charge kinds applies: 1 the client's, 0 the
// representative's.
TEST_F(HeaderChainTerms, TheChargeKindIsTheClientsOrTheRepresentatives)
{
    auto q = pedido(101);
    int liberada = 0;
    ctx.liberaEspecieCobranca = [&] { ++liberada; };
    ctx.especiePagamentoCliente = 1;
    // The whole refusal is compared here, because it also names the control that receives the
    // focus. The callback has to run as well, and exactly once.
    EXPECT_EQ(recusa(*q), (PedidoRecusa{"Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a "
                                        "Condição de Pagamento!",
                                        "Erro", ui::MsgKind::Error, {ui::Ok}, {"DBEdit11"}}));
    EXPECT_EQ(liberada, 1) << "the kind's edit enabled and white before its focus";
    admin("INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (7, 3)");
    EXPECT_EQ(recusa(*q), std::nullopt);

    // Client 7 still has kind 3 on its list, but with the setting at 0 that no longer helps, and
    // the representative's list has just been emptied.
    ctx.especiePagamentoCliente = 0;
    admin("DELETE FROM korva_fin.especie_cobranca_repres");
    EXPECT_EQ(recusa(*q), erro("Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!"));
    ctx.buscaEspecieCobrancaVenda = 1;
    EXPECT_EQ(recusa(*q), std::nullopt) << "kinds set by default elsewhere are not checked";
}

TEST_F(HeaderChainTerms, ARegionWithKindsAcceptsOnlyThoseAndItsAgentsForTheUser)
{
    auto q = pedido(101);
    // One row is enough to restrict region 10. With kind 4 listed, the order's kind 3 is refused
    // until it gets a row of its own.
    admin("INSERT INTO korva_fin.regiao_especie_cobranca (sequencial_regiao_venda, id_especie_cobranca) VALUES (10, 4)");
    EXPECT_EQ(recusa(*q), erro("Espécie de Cobrança não permitida para esta Região de Venda! "));
    admin("INSERT INTO korva_fin.regiao_especie_cobranca (sequencial_regiao_venda, id_especie_cobranca) VALUES (10, 3)");
    EXPECT_EQ(recusa(*q), std::nullopt);
    admin("DELETE FROM korva_fin.regiao_especie_cobranca");

    admin("DELETE FROM korva_fin.regiao_representante");
    EXPECT_EQ(recusa(*q), info("Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! "));
    // The region's agents are still deleted at this point, so acceptance shows that mode "E" does
    // not consult them. The order carries a sales team code for this mode.
    ctx.filtroDigitacao = "E";
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("12");
    EXPECT_EQ(recusa(*q), std::nullopt) << "outside region mode neither kinds nor agents of the region";
}

TEST_F(HeaderChainTerms, TheCategoryIsLinkedByTheCompanysModeAndAllowedForTheOrdersCompany)
{
    // The texts are compared character by character, including the double space before "Pedido"
    // and the exclamation mark in the middle of the third one.
    const QString agente = "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!";
    const QString cliente = "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!";
    const QString ambos = "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  Pedido!";
    // The mode is kept as text because it is spliced into the UPDATE, which lets one case store
    // NULL.
    struct Caso {
        const char* modo;
        const char* vinculo;   // "R" the representative's link, "C" the client's, "" none
        QString texto;         // empty: accepted
    };
    // Mode 0 looks at the agent's link and mode 1 at the client's. Mode 2 passes with the agent's
    // link and mode 3 with the client's. Mode 7 and NULL are refused even though a link exists.
    const Caso casos[] = {
        {"0", "R", {}}, {"0", "C", agente}, {"1", "C", {}}, {"1", "R", cliente}, {"2", "R", {}}, {"3", "C", {}},
        {"2", "", ambos}, {"7", "R", ambos}, {"NULL", "R", ambos},
    };
    auto q = pedido(101);
    for (const Caso& c : casos) {
        // Both link tables are emptied on each pass, otherwise the link of the previous case could
        // satisfy the next one.
        admin(QString("UPDATE korva_ven.parametros SET filtro_categoria_pedido = %1;"
                      "DELETE FROM korva_ven.categoria_pedido_representante; DELETE FROM korva_ven.categoria_pedido_cliente;")
                  .arg(c.modo));
        if (QString(c.vinculo) == "R")
            admin("INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (5, 1)");
        if (QString(c.vinculo) == "C")
            admin("INSERT INTO korva_ven.categoria_pedido_cliente (sequencial_categoria_pedido, codigo_cliente) VALUES (5, 7)");
        if (c.texto.isEmpty())
            EXPECT_EQ(recusa(*q), std::nullopt) << c.modo << c.vinculo;
        else
            EXPECT_EQ(recusa(*q), info(c.texto)) << c.modo << c.vinculo;
    }
    // The company rule: 1 needs the company's row, null satisfies neither.
    admin("UPDATE korva_ven.parametros SET filtro_categoria_pedido = 0; DELETE FROM korva_ven.categoria_pedido_representante;"
          "INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (5, 1);"
          "UPDATE korva_ven.categoria_pedido SET permissao_empresa = 1");
    // The agent's link is in place, so this is the company rule refusing. It shares its text with
    // the link rule.
    EXPECT_EQ(recusa(*q), info(agente));
    admin("INSERT INTO korva_ven.categoria_pedido_empresa (sequencial_categoria_pedido, codigo_empresa) VALUES (5, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // The row for company 1 remains, yet null is refused: it counts neither as restricted nor as
    // unrestricted.
    admin("UPDATE korva_ven.categoria_pedido SET permissao_empresa = NULL");
    EXPECT_EQ(recusa(*q), info(agente));
}

TEST_F(HeaderChainTerms, TheClientIsTheAgentsAndAReturningCategoryNeedsItsWarehouse)
{
    auto q = pedido(101);
    // With this flag set, the chain requires a type 'T' warehouse tied to the client's entity,
    // here 700, whose number and name go into the text.
    admin("UPDATE korva_ven.categoria_pedido SET retorno_benef_terceiro = 1");
    EXPECT_EQ(recusa(*q), erro("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro 700 - "
                               "MERCADO SETE LTDA"));
    admin("INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, tipo, id_entidade_relacionada, codigo_empresa) "
          "VALUES (3, 'TERCEIRO SETE', 'T', 700, 1)");
    EXPECT_EQ(recusa(*q), std::nullopt);
    q->fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsInteger(500);
    EXPECT_EQ(recusa(*q), info("Este Cliente não pertence ao Agente informado! "));
}

TEST_F(HeaderChainTerms, AnOrderInShippingKeepsCategoriesOfTheSameEntryConsistency)
{
    // Category 6 gets the value 1 while category 5, the one stored on the order, keeps its unset
    // value. The two therefore differ.
    admin("UPDATE korva_ven.categoria_pedido SET gera_consistencia_entrada = 1 WHERE sequencial_categoria_pedido = 6;"
          "INSERT INTO korva_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido, sequencial_produto)"
          "  VALUES (1, 'MS', 6, 1)");
    auto q = pedido(101);
    q->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(6);
    EXPECT_EQ(recusa(*q), std::nullopt) << "not in shipping";
    for (const char* situacao : {"Expedido", "Em Expedição"}) {
        q->fieldByName("SITUACAO_PED").setAsString(situacao);
        // Category 5 is still named as the previous one after the accepted run above, so the
        // comparison uses the stored order and not the last value checked.
        EXPECT_EQ(recusa(*q),
                  info("Não é permitido alterar a Categoria Pedido 5 para categoria 6, pois divergem no parâmetro Gera "
                       "Consistência Entrada.\rInforme uma categoria com o parâmetro Gera Consistência Entrada, parametrizado "
                       "conforme a categoria anterior, ou caso \rseja necessário gere um novo pedido com a categoria desejada, "
                       "e transfira as caixas expedidas pelo programa de \"Exportação Produtos Expedidos\"."))
            << situacao;
    }
    // The order is still "Em Expedição", so it passes because 0 and unset count as equal, not
    // because the check is skipped.
    admin("UPDATE korva_ven.categoria_pedido SET gera_consistencia_entrada = 0 WHERE sequencial_categoria_pedido = 6");
    EXPECT_EQ(recusa(*q), std::nullopt) << "an unset setting reads 0";
}

} // namespace

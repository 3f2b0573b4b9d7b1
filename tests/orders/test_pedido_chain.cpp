// The order header's save chain, steps 1 to 14: what each step refuses (text, icon, focus),
// what it fills in the row, and which posts skip it.
#include "orders/detalhe/pedido_chain.h"
#include "platform/abort.h"
#include "tests/orders/pedido_chain_fixture.h"

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::HeaderChain;

namespace {

// Runs the save chain over an order row and checks either the refusal it returns or the fields it
// fills in. The usual path is to load order 101 with pedido, edit its fields in memory, set
// switches in ctx, change supporting tables with admin, and call recusa, which gives nullopt when
// every step passes. A refusal ends the run, so the tests start from an order that passes and
// break one thing at a time. The same row is often run again after a change, which relies on the
// steps querying the database afresh.
TEST_F(HeaderChain, AValidOrderPassesAndNotesItsAgent)
{
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(agente, 1);
    // The chain writes the freight type on a passing run too, which other tests use as a sign that
    // the steps ran at all.
    EXPECT_EQ(q->fieldByName("TIPO_FRETE").asString(), "C");
}

TEST_F(HeaderChain, TickingTheListOrSwitchedOffRunsNoStep)
{
    // Without the client's link to the representative a running chain would refuse this order, so
    // an empty result means that the steps were skipped.
    admin("DELETE FROM korva_fin.cliente_representante");
    for (bool selecao : {true, false}) {
        auto q = pedido(101);
        q->fieldByName("CODIGO_MODALIDADE_FRETE").setAsInteger(1);
        // The first pass ticks the list with validation on, the second leaves the list alone with
        // validation off, so each pass has exactly one reason to skip.
        ctx.vSelecao = selecao;
        ctx.validarGravacaoPedido = selecao;   // either one skips the chain
        EXPECT_FALSE(runPedidoChain(*q, ctx));
        // Modality 1 would have produced "F"; a field still null rules out a chain that ran its
        // early steps and then stopped.
        EXPECT_TRUE(q->fieldByName("TIPO_FRETE").isNull()) << "no step wrote the freight type";
    }
}

TEST_F(HeaderChain, FreightTypeFollowsTheModality)
{
    struct Case { db::Value modalidade; const char* tipo; };
    // Modalities 1, 2 and 4 give "F"; 0, 3, 9 and a null modality fall to "C". The row is loaded
    // again for each case, so a type written by the previous one cannot make the next pass.
    for (const Case& c : {Case{1, "F"}, Case{2, "F"}, Case{4, "F"}, Case{0, "C"}, Case{3, "C"}, Case{9, "C"}, Case{db::Value(), "C"}}) {
        auto q = pedido(101);
        q->fieldByName("CODIGO_MODALIDADE_FRETE").setValue(c.modalidade);
        ASSERT_EQ(recusa(*q), std::nullopt);
        EXPECT_EQ(q->fieldByName("TIPO_FRETE").asString(), c.tipo) << c.modalidade.toString().toStdString();
    }
}

TEST_F(HeaderChain, AnInactiveCategoryIsRefusedOnInsertOrChangeOnly)
{
    admin("UPDATE korva_ven.categoria_pedido SET ativa = 0 WHERE sequencial_categoria_pedido = 5");
    // Order 101 already has category 5, so its row shows no change of category although that
    // category is now inactive.
    auto inalterada = pedido(101);
    EXPECT_EQ(recusa(*inalterada), std::nullopt) << "an edit that keeps the category skips the check";

    // The new row borrows from order 101 the fields the other steps look at and then gets its own
    // key, 900, which leaves the inactive category as the one thing to refuse.
    auto novo = pedido(-1);
    for (const char* f : {"SEQUENCIAL_PEDIDO", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA",
                          "SEQUENCIAL_CATEGORIA_PEDIDO"})
        novo->fieldByName(f).setValue(inalterada->fieldByName(f).value());
    for (const char* f : {"NUMERO_TABELA", "CODIGO_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA", "CODIGO_ENTIDADE_CLIENTE",
                          "CODIGO_ENTIDADE_REPRESENTANTE"})
        novo->fieldByName(f).setValue(inalterada->fieldByName(f).value());
    novo->fieldByName("SEQUENCIAL_PEDIDO").setAsInteger(900);
    const auto r = recusa(*novo);
    ASSERT_TRUE(r);
    // The text and title are empty because the message was already shown by the check itself; the
    // refusal carries only the field to focus. Whoever displays refusals must not open a box for
    // an empty text, and the single dialog counted below confirms that there was just one.
    EXPECT_EQ(*r, (PedidoRecusa{QString(), QString(), ui::MsgKind::Information, {ui::Ok}, {"DBEdit3"}}))
        << "the category check showed its own message";
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Atenção! Esta categoria está desativada!");
}

TEST_F(HeaderChain, ItemsWithoutAnIcmsGroupForTheNewCategoryAreListed)
{
    // Product 3 moves to group G2, product 4 has no group at all, and the order gets items of
    // products 2, 4 and 3. Order 101 then mixes items with and without a group under a category
    // that lacks the group data.
    admin(R"SQL(
INSERT INTO korva_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms) VALUES (2, 'G2');
UPDATE korva_ven.produto SET sequencial_grupo_icms = 2 WHERE sequencial_produto = 3;
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (4, 'P4', 'SEM GRUPO');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade)
  VALUES (2, 101, 2, 1), (3, 101, 4, 1), (4, 101, 3, 1);
)SQL");
    auto q = pedido(101);
    q->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(6);
    // P4 is absent from the list, as a product without a group has nothing to look up. This
    // refusal has its own title, so it is written out in full instead of using the fixture's
    // helpers.
    EXPECT_EQ(recusa(*q), (PedidoRecusa{"Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
                                        "categoria 6 e destino MS\rGrupo ICMS: G2\rProdutos: \rP1 PICANHA\r"
                                        "P2 ALCATRA MATURADA ESP\rP3 COSTELA",
                                        "Digitação Pedido Venda", ui::MsgKind::Warning, {ui::Ok}, {}}));
    q->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(5);
    EXPECT_EQ(recusa(*q), std::nullopt) << "back to a category every item has";
}

TEST_F(HeaderChain, AddressesOfTheClientsEntityAndRecord)
{
    // An empty text marks a case that must pass; undo puts the data back for the next one.
    struct Case { const char* setup; const char* undo; QString text; };
    const char* entidadeCep = "UPDATE korva_ven.entidade SET cep = '79000000' WHERE id_entidade = 700";
    const char* clienteCep = "UPDATE korva_fin.cliente SET cep = '79000000'";
    // Each case breaks one link on the way from an address to its city: the entity's CEP missing,
    // a CEP that leads to no city, a city without its IBGE code, then the same first two for the
    // client record. In the last case client 7 belongs to entity 700, so an entity 7 without a CEP
    // must not matter.
    const Case cases[] = {
        {"UPDATE korva_ven.entidade SET cep = NULL WHERE id_entidade = 700", entidadeCep,
         "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
        {"UPDATE korva_ven.entidade SET cep = '79999999' WHERE id_entidade = 700", entidadeCep,
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: 79999999"},
        {"UPDATE korva_fin.cidade SET codigo_municipio_ibge = NULL", "UPDATE korva_fin.cidade SET codigo_municipio_ibge = 5002704",
         "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 1 - CAMPO GRANDE"},
        {"UPDATE korva_fin.cliente SET cep = NULL", clienteCep,
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"},
        {"UPDATE korva_fin.cliente SET cep = '79999999'", clienteCep,
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: 79999999"},
        // an entity numbered like the client code is not the client's entity
        {"INSERT INTO korva_ven.entidade (id_entidade, nome) VALUES (7, 'OUTRA SEM CEP')",
         "DELETE FROM korva_ven.entidade WHERE id_entidade = 7", QString()},
    };
    for (const Case& c : cases) {
        admin(c.setup);
        auto q = pedido(101);
        const auto r = recusa(*q);
        if (c.text.isEmpty())
            EXPECT_EQ(r, std::nullopt) << c.setup;
        else
            EXPECT_EQ(r, aviso(c.text)) << c.setup;
        // All cases share one database; without the undo, the first missing CEP would go on
        // refusing every later case.
        admin(c.undo);
    }
}

TEST_F(HeaderChain, RegionZeroIsTheClientsAndAClientWithoutOneIsRefused)
{
    auto q = pedido(101);
    // Zero counts as no region, so the step replaces it with region 10 from the client record
    // instead of looking for a region 0.
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(0);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_REGIAO_VENDA").asInteger(), 10);

    admin("UPDATE korva_fin.cliente SET sequencial_regiao_venda = NULL");
    auto sem = pedido(101);
    // The order's own region has to be emptied as well, since the client's region is asked for
    // only when the order brings none.
    sem->fieldByName("SEQUENCIAL_REGIAO_VENDA").clear();
    EXPECT_EQ(recusa(*sem), info(" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente "
                                 "ou informe uma região \r na tela de seleção de pedidos."));
}

TEST_F(HeaderChain, AReservedNumberNeedsItsSeriesWhileThePanelShows)
{
    auto q = pedido(101);
    q->fieldByName("NUMERO_RESERVADO_NOTA").setAsInteger(5);
    EXPECT_EQ(recusa(*q), std::nullopt) << "hidden panel: nothing checked";
    EXPECT_EQ(registros, 0);
    // From here on the step is active; the same row that passed with the panel hidden is now
    // refused for its missing series.
    ctx.numeroReservadoVisivel = true;
    EXPECT_EQ(recusa(*q), aviso("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor "
                                "Verifique!"));
    q->fieldByName("SERIE_RESERVADO_NOTA").setAsString("1");
    EXPECT_EQ(recusa(*q), std::nullopt);
    q->fieldByName("NUMERO_RESERVADO_NOTA").setAsInteger(0);
    EXPECT_EQ(recusa(*q), std::nullopt);
    // Three runs had the panel showing. The refused one records nothing, so number 5 with a series
    // and number 0 make up the 2.
    EXPECT_EQ(registros, 2) << "recorded also for number 0";
}

TEST_F(HeaderChain, RegionModeAcceptsTheUsersRegionsOrEveryRegionBySight)
{
    auto q = pedido(101);
    // The permissions are opened one by one on this same row, and each one moves the refusal to
    // the next condition: the user's regions, the agent's regions, then the right to see every
    // region.
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(20);
    EXPECT_EQ(recusa(*q), erro("Região de Venda não permitida para o usuário! "));
    ctx.visualizarPedidos = 1;
    EXPECT_EQ(recusa(*q), info("Este agente não é permitido para a região do cliente!"));
    // This gives agent 1 the region 20, which settles the agent's condition and leaves only the
    // user's right to see all regions unmet.
    admin("INSERT INTO korva_fin.regiao_representante (codigo_representante, sequencial_regiao_venda) VALUES (1, 20)");
    EXPECT_EQ(recusa(*q), info("Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as "
                               "regiões de venda"));
    ctx.visualizarRegioes = 1;
    EXPECT_EQ(recusa(*q), std::nullopt) << "every region by sight, and the agent serves it";
    q->fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsInteger(99);
    EXPECT_EQ(recusa(*q), erro("Região de Venda não permitida para o usuário! ")) << "a region that does not exist";
    // The row still holds region 99, which was just refused, so passing now shows that the region
    // step does not run at all under another filter.
    ctx.filtroDigitacao = "X";
    EXPECT_EQ(recusa(*q), std::nullopt) << "outside region mode";
}

TEST_F(HeaderChain, TeamModeChecksTheTeamAndItsRepresentative)
{
    ctx.filtroDigitacao = "E";
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), info("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."));
    // A team that does not exist and one that the user may not use share a message, and the focus
    // goes to the team field.
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("13");
    EXPECT_EQ(recusa(*q), info("O usuário \"KORVA_APP\" não possui permissão de cadastro de pedidos\rna Equipe de Venda "
                               "informada ou a equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!",
                               {"dbEquipeVenda"}));
    // The typed code is resolved to the team's key and description and both are written into the
    // row, so code 12 becomes ID 1.
    q->fieldByName("CODIGO_EQUIPE_VENDA").setAsString("12");
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("ID_EQUIPE_VENDA").asInteger(), 1);
    EXPECT_EQ(q->fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "EQUIPE DOZE");

    // The team itself remains valid, so the refusal now comes from the representative's
    // membership, and its focus list names the page control besides the field.
    admin("DELETE FROM korva_ven.equipe_venda_membro");
    EXPECT_EQ(recusa(*q), aviso("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                                {"DBEdit1", "PageControl1"}));

    // There are still no members, yet the order passes: outside team mode membership is not
    // checked and the team key left from the earlier run is removed.
    ctx.filtroDigitacao = "R";
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_TRUE(q->fieldByName("ID_EQUIPE_VENDA").isNull()) << "outside team mode the team is cleared";
}

TEST_F(HeaderChain, AnotherOrderForTheSameDeliveryAsks)
{
    // Order 102 has the same client and the same delivery moment; 103 is an hour later and 104 has
    // situation C. Order 101 itself also matches the moment and must not be taken as its own
    // duplicate.
    admin(R"SQL(
UPDATE korva_ven.pedido SET data_entrega = '2024-05-20 08:00' WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, codigo_cliente, data_entrega, data_emissao)
  VALUES (102, 1, 'E', 7, '2024-05-20 08:00', '2024-05-14'),
         (103, 1, 'E', 7, '2024-05-20 09:00', '2024-05-14'),
         (104, 1, 'C', 7, '2024-05-20 08:00', '2024-05-14');
)SQL");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_TRUE(perguntas.empty()) << "the company does not ask";

    ctx.validarDuplicidadePedido = 1;
    resposta = false;
    // Answering no raises Abort instead of returning a refusal, so the save stops without a
    // further message; runPedidoChain is called directly to catch it.
    EXPECT_THROW(runPedidoChain(*q, ctx), korva::Abort);
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_EQ(perguntas[0], "Esse cliente já possui pedido para a entrega no dia 20/05/2024 08:00:00. Este pedido foi "
                            "digitado em 14/05/2024! Deseja continuar?");
    resposta = true;
    EXPECT_EQ(recusa(*q), std::nullopt);

    // With 102 in a manifest only the orders that do not count are left. The recorded questions
    // have to be cleared first, because the list keeps growing from run to run.
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 1 WHERE sequencial_pedido = 102");
    perguntas.clear();
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_TRUE(perguntas.empty()) << "an order in a manifest, another time or a cancelled order does not count";
}

TEST_F(HeaderChain, BlockedClientsExceptOnCardOrders)
{
    // Client 7 was released on the 1st and blocked on the 2nd; the latest event decides, so the
    // client is blocked.
    admin(R"SQL(
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (1, 'CARTAO', 'CT'), (2, 'BOLETO', 'CO');
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente)
  VALUES (1, '2024-05-01', 'D', 7), (2, '2024-05-02', 'B', 7);
)SQL");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), erro("Não é possível realizar esta operação com um Cliente Bloqueado!"));
    q->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("CT");
    EXPECT_EQ(recusa(*q), std::nullopt) << "card orders skip the block";
    // Back to a kind that is checked; left on the card type, the next run would pass whatever the
    // history said.
    q->fieldByName("TIPO_ESPECIE_COBRANCA").setAsString("CO");
    // the same day twice: the greater key is the latest
    admin("INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente) "
          "VALUES (3, '2024-05-02', 'D', 7)");
    EXPECT_EQ(recusa(*q), std::nullopt);

    // Client 7 is free again through row 3, so the refusal below can only come from client 8, the
    // remittance client, whose block has a message of its own.
    admin("INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente, tipo_motivo) "
          "VALUES (4, '2024-05-02', 'B', 8, 7)");
    q->fieldByName("CODIGO_CLIENTE_REMESSA").setAsInteger(8);
    EXPECT_EQ(recusa(*q), erro("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - "
                               "INATIVO NA SEFAZ\"!"));
}

TEST_F(HeaderChain, TheClientMustBeTheRepresentatives)
{
    // The link row stays in the table with a removal date and is accepted; only deleting it leads
    // to the refusal.
    admin("UPDATE korva_fin.cliente_representante SET data_exclusao = '2024-01-01'");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt) << "a removed link still counts here";
    admin("DELETE FROM korva_fin.cliente_representante");
    EXPECT_EQ(recusa(*q), erro("Esse Cliente não é deste Representante!"));
}

} // namespace

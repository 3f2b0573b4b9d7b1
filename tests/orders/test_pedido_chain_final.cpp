// The order header's save chain, last steps: credit limits, discount maxima, delivery place,
// section, SUFRAMA, grouped and invoiced locks, port, registry, agreement, return note, sector,
// chain-store rows, delivery date, inactive entities and the freight charge.
#include "tests/orders/pedido_chain_fixture.h"

using namespace korva;
using korva::test::HeaderChain;

namespace {

// Exercises the end of the save chain and adds to the shared fixture a builder for the warnings of
// the credit limits. These steps reach the form through callbacks in ctx, which the tests replace
// with lambdas that count calls, record arguments or return a chosen answer; locals are captured
// by reference, so an answer can change between runs. Several steps act only when a field differs
// from the row as loaded, so tests run the untouched row first and then alter it. The earlier
// steps still run, and the data must satisfy them too.
class HeaderChainFinal : public HeaderChain {
protected:
    // The expected value must match in title, icon, button and focus as well as in text; these
    // warnings name no field to focus.
    PedidoRecusa advertencia(const QString& t) { return {t, ".:: Advertência ::.", ui::MsgKind::Warning, {ui::Ok}, {}}; }
};

TEST_F(HeaderChainFinal, CreditOnNewOrChangedValueClientOrCategoryAndThePerOrderLimitAlways)
{
    // Both callbacks write to one list, so it shows which were asked, in what order and with which
    // arguments.
    std::vector<QString> chamadas;
    bool credito = false, porPedido = false;
    ctx.ultrapassouLimiteCredito = [&](double v, bool atualiza) {
        chamadas.push_back(QString("credito %1 %2").arg(v).arg(atualiza));
        return credito;
    };
    ctx.ultrapassouLimitePedido = [&](double v) {
        chamadas.push_back(QString("pedido %1").arg(v));
        return porPedido;
    };
    auto q = pedido(101);
    q->fieldByName("OBSERVACAO").setAsString("SO A OBSERVACAO");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // The credit callback is missing from the list because no field that matters to it changed,
    // while the limit per order is asked on every run that gets this far.
    EXPECT_EQ(chamadas, std::vector<QString>{"pedido 0"}) << "an edit of the observation only";
    chamadas.clear();
    q->fieldByName("CODIGO_CLIENTE").setAsInteger(7);   // the same client: unchanged
    // The new total is what makes the credit check run, as the client was assigned the value it
    // already had.
    q->fieldByName("VALOR_TOTAL").setAsFloat(10);
    credito = true;
    EXPECT_EQ(recusa(*q), advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
    // The list ends here: once credit refuses, the limit per order is no longer asked. The second
    // 0 is the false passed for the flag.
    EXPECT_EQ(chamadas, std::vector<QString>{"credito 0 0"});
    // Credit must pass before the second limit can be reached, so the two answers are swapped.
    credito = false;
    porPedido = true;
    EXPECT_EQ(recusa(*q), advertencia("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"));
}

TEST_F(HeaderChainFinal, DiscountsWithinTheMaximaWhereAMaximumOfZeroIsNone)
{
    auto q = pedido(101);
    q->fieldByName("DESCONTO_PROMOCIONAL").setAsFloat(5);
    q->fieldByName("DESCONTO_ESPECIAL").setAsFloat(5);
    q->fieldByName("DESCONTO_DUPLICATA").setAsFloat(5);
    EXPECT_EQ(recusa(*q), std::nullopt) << "no maxima";
    // The pointer refers to a maximum inside ctx, which lets the loop set each one in turn while
    // the chain reads the same object.
    struct Caso { double* ate; const char* texto; };
    const Caso casos[] = {
        {&ctx.promocionalAte, "O desconto promocional informado é maior que o desconto promocional máximo permitido."},
        {&ctx.especialAte, "O desconto especial informado é maior que o desconto especial máximo permitido."},
        {&ctx.financeiroAte, "O desconto financeiro informado é maior que o desconto financeiro máximo permitido."},
    };
    // All three discounts are 5. A maximum of 4.99 refuses and one of exactly 5 passes, so the
    // bound is inclusive. Each maximum stays at 5 afterwards, which keeps it in force but
    // satisfied while the next is tried.
    for (const Caso& c : casos) {
        *c.ate = 4.99;
        EXPECT_EQ(recusa(*q), erro(c.texto));
        *c.ate = 5;
        EXPECT_EQ(recusa(*q), std::nullopt);
    }
}

TEST_F(HeaderChainFinal, TheDeliveryPlaceAndASectionOfTheClientsOrNone)
{
    auto q = pedido(101);
    // The callback stands in for the place chosen on the form; its value is written to the row as
    // it comes, so a null one later empties the field.
    ctx.localEntrega = [] { return db::Value(4); };
    q->fieldByName("ID_SECAO_COMERCIAL").setAsInteger(3);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").asInteger(), 4);
    EXPECT_TRUE(q->fieldByName("ID_SECAO_COMERCIAL").isNull()) << "a section of a client without sections is cleared";
    ctx.localEntrega = [] { return db::Value(); };
    admin("INSERT INTO korva_ven.secao_comercial_cliente (id_secao_comercial, codigo_cliente) VALUES (2, 7)");
    // The section must be set again, because the previous run cleared it. Now the client has a
    // section, number 2, so a 3 is refused instead of being dropped quietly.
    q->fieldByName("ID_SECAO_COMERCIAL").setAsInteger(3);
    EXPECT_EQ(recusa(*q), erro("Seção inválida para o cliente informado !"));
    // The run was refused for the section, yet the place has already gone from 4 to null: the
    // place is written before the section is checked, and a refusal does not undo it.
    EXPECT_TRUE(q->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull()) << "no place chosen";
    q->fieldByName("ID_SECAO_COMERCIAL").setAsInteger(2);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("ID_SECAO_COMERCIAL").asInteger(), 2);
}

TEST_F(HeaderChainFinal, AnExpiredSuframaIsRefusedForCategoriesThatCheckIt)
{
    int invalida = 0;
    // Counts how often the chain reports the category as unusable, which must accompany the
    // refusal and not happen on the earlier passing run.
    ctx.categoriaInvalida = [&] { ++invalida; };
    admin("UPDATE korva_fin.cliente SET suframa = '123', data_validade_suframa = '2020-03-01'");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt) << "the category does not check";
    // The client data stays as it was; only this switch on the category turns the expired date
    // into a refusal.
    admin("UPDATE korva_ven.categoria_pedido SET valida_suframa = 1");
    const QString fim = "!\r\nAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide clientes suframa.";
    EXPECT_EQ(recusa(*q), erro("A data de validade SUFRAMA deste cliente venceu dia 01/03/2020" + fim));
    EXPECT_EQ(invalida, 1);
    admin("UPDATE korva_fin.cliente SET data_validade_suframa = NULL");
    // The message is built with an empty date, so the text runs straight from "dia " into the
    // exclamation mark.
    EXPECT_EQ(recusa(*q), erro("A data de validade SUFRAMA deste cliente venceu dia " + fim)) << "no date: long past";
    admin("UPDATE korva_fin.cliente SET data_validade_suframa = now() + interval '1 day'");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // An expired date is left in place on purpose: without a number there is no registration to
    // expire.
    admin("UPDATE korva_fin.cliente SET suframa = NULL, data_validade_suframa = '2020-03-01'");
    EXPECT_EQ(recusa(*q), std::nullopt) << "a client without a SUFRAMA number";
}

TEST_F(HeaderChainFinal, GroupedAndInvoicedOrdersKeepTheirData)
{
    // Item 1 of order 101 is part of distribution 1, which belongs to grouping order 900. The link
    // therefore runs from the item through the distribution to another order, and it is that
    // order's invoice that matters below.
    admin(R"SQL(
UPDATE korva.config_korva SET utiliza_pedido_plataforma = 1;
UPDATE korva_ven.pedido SET pedido_plataforma = 1 WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.distribuicao_pedido (id_distribuicao_pedido, sequencial_pedido) VALUES (1, 900);
INSERT INTO korva_ven.item_distribuicao_pedido (sequencial_pedido, sequencial_item_pedido, id_distribuicao_pedido)
  VALUES (101, 1, 1);
)SQL");
    // The company setting is also supplied through ctx, as a string, besides the column updated
    // above.
    ctx.utilizaPedidoPlataforma = [] { return QString("1"); };
    auto q = pedido(101);
    const auto agrupado = erro("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!");
    EXPECT_EQ(recusa(*q), agrupado) << "a grouping without an invoice";
    ctx.modificaItem = true;
    EXPECT_EQ(recusa(*q), std::nullopt) << "while an item is changed";
    ctx.modificaItem = false;
    // The invoice belongs to order 900, not to 101. Being cancelled, it releases the grouped
    // order, whereas having no invoice at all kept it locked.
    admin("INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, situacao, sequencial_pedido) VALUES (50, 'C', 900)");
    EXPECT_EQ(recusa(*q), std::nullopt) << "its invoice cancelled";

    // Switching pedido_plataforma off takes the grouping lock out of play, so what follows tests
    // the lock of the transmitted invoice alone.
    admin(R"SQL(
UPDATE korva_ven.pedido SET pedido_plataforma = 0, situacao = 'F' WHERE sequencial_pedido = 101;
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, situacao, sequencial_pedido, id_nota_fiscal) VALUES (60, 'I', 101, 1);
INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, situacao) VALUES (1, 60, 'A');
)SQL");
    // The row is loaded again so that its starting situation is F; the lock compares against the
    // loaded value, and F to A is the change it refuses.
    auto f = pedido(101);
    EXPECT_EQ(recusa(*f), std::nullopt) << "the situation unchanged";
    f->fieldByName("SITUACAO").setAsString("A");
    EXPECT_EQ(recusa(*f), erro("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!"));
    admin("UPDATE korva_nfe.nota_fiscal SET situacao = 'D'");
    EXPECT_EQ(recusa(*f), std::nullopt) << "a denied invoice lets the situation change";
}

TEST_F(HeaderChainFinal, AnIndirectExportsPortMustExistOnItsPage)
{
    // Counts how often the export page is brought up, which the refusal needs because the field it
    // focuses, DBEdit14, is on that page.
    int pagina = 0;
    ctx.mostraPaginaExportacao = [&] { ++pagina; };
    admin("UPDATE korva_ven.categoria_pedido SET venda_exportacao_indireta = 1");
    auto q = pedido(101);
    // Port 8 does not exist yet, but the first run passes because the export tab is not in use;
    // the category's switch alone is not enough.
    q->fieldByName("SEQUENCIAL_PORTO").setAsInteger(8);
    EXPECT_EQ(recusa(*q), std::nullopt) << "the export tab hidden";
    ctx.exportacaoComItens = true;
    EXPECT_EQ(recusa(*q), aviso("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! "
                                "Por favor verifique.",
                                {"DBEdit14"}));
    // Only the refused run shows the page; the passing run before it left the count at 0.
    EXPECT_EQ(pagina, 1);
    admin("INSERT INTO korva_ven.porto (sequencial_porto, descricao) VALUES (8, 'SANTOS')");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // An empty port is accepted, so the check covers a wrong port and not a missing one.
    q->fieldByName("SEQUENCIAL_PORTO").clear();
    EXPECT_EQ(recusa(*q), std::nullopt) << "no port given";
}

TEST_F(HeaderChainFinal, TheRegistrySituationOfTheClientAndTheRemittanceCheck)
{
    std::vector<qint64> consultas;
    QString resposta = "B";
    int remessas = 0;
    std::vector<bool> habilita;
    ctx.ativaConsultaSEFAZ = [](double) { return true; };
    ctx.consultaSituacaoSefazCliente = [&](qint64 empresa, const db::Value& cliente) {
        // Company and client are packed into one number to compare a whole call at once: company 1
        // and client 7 give 1 * 1000 + 7 = 1007.
        consultas.push_back(empresa * 1000 + cliente.toInt());
        return resposta;
    };
    ctx.consultaClienteNotaRemessa = [&] { ++remessas; };
    ctx.habilitaPedido = [&](bool h) { habilita.push_back(h); };
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_TRUE(consultas.empty()) << "client and category unchanged";
    EXPECT_EQ(remessas, 0);
    // The order is about to move to category 6, and an earlier step refuses items without an ICMS
    // group for the new category; this row lets product 1 through.
    admin("INSERT INTO korva_ven.item_grupo_icms (sequencial_grupo_icms, destino, sequencial_categoria_pedido, sequencial_produto)"
          " VALUES (1, 'MS', 6, 1)");
    struct Caso { const char* letra; const char* texto; bool habilita; };
    // Each letter the query returns is stored with its description. H and B are definite answers
    // and disable the button; N means that the query failed, so the user may still enable the
    // order by hand.
    for (const Caso& c : {Caso{"H", "HABILITADO", false}, Caso{"B", "NÃO HABILITADO - VENDA BLOQUEADA!", false},
                          Caso{"N", "Não foi possível consultar...", true}}) {
        resposta = c.letra;
        // Loading the row again restores its original category, so setting 6 counts as a change in
        // every round; without it the test would depend on what the previous round left behind.
        q = pedido(101);
        q->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(6);
        EXPECT_EQ(recusa(*q), std::nullopt);
        EXPECT_EQ(q->fieldByName("SITUACAO_SINTEGRA").asString(), c.letra);
        EXPECT_EQ(q->fieldByName("DESCRICAO_SITUACAO_SINTEGRA").asString(), QString::fromUtf8(c.texto));
        ASSERT_FALSE(habilita.empty());
        EXPECT_EQ(habilita.back(), c.habilita) << "\"&Habilitar Pedido\" only when not consulted";
    }
    EXPECT_EQ(consultas, (std::vector<qint64>{1007, 1007, 1007}));
    EXPECT_EQ(remessas, 3) << "the remittance check follows a changed category";
    // With the registry switched off, the remittance check still runs: its count goes from 3 to 4
    // while the queries stay at 3.
    ctx.ativaConsultaSEFAZ = [](double) { return false; };
    q->fieldByName("CODIGO_CLIENTE_REMESSA").setAsInteger(8);
    q->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(5);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(consultas.size(), 3u) << "a category without the registry";
    EXPECT_EQ(remessas, 4);
}

TEST_F(HeaderChainFinal, TheFirstAgreementOwnBeforeChainMostSpecificAndNullsFirst)
{
    // Client 7 names '99' as its head office and client 9 has that number, so an agreement of
    // client 9 that includes its chain reaches client 7. The agreements are then deleted from the
    // strongest down, which shows the order of precedence one step at a time.
    admin(R"SQL(
UPDATE korva_fin.cliente SET cgc_matriz = '99';
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc) VALUES (9, 700, 'MATRIZ', '99');
INSERT INTO korva_ven.condicao_desconto (id_condicao_desconto, codigo_empresa, codigo_cliente, codigo_representante, rede,
                                         incluir_rede, desconto_financeiro, desconto_financeiro_acrescido,
                                         desconto_instrucao, desconto_instrucao_acrescido, id_secao_comercial) VALUES
  (1, 1, 9, NULL, 1, 1, 9, 9, 0, 0, NULL),    -- the chain's: after every own one
  (2, 1, 7, 1, 0, 0, 0, 0, 3, 1, NULL),       -- own, by representative
  (3, 1, 7, NULL, 0, 0, 2, 5, 7, 7, NULL);    -- own, any representative: null first on a descending key
)SQL");
    auto q = pedido(-1);
    auto base = pedido(101);
    // The inserted row copies what the earlier steps require from order 101 and then gets its own
    // key, 901.
    for (const char* f : {"SEQUENCIAL_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA",
                          "SEQUENCIAL_CATEGORIA_PEDIDO", "NUMERO_TABELA", "CODIGO_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA",
                          "CODIGO_ENTIDADE_CLIENTE", "CODIGO_ENTIDADE_REPRESENTANTE"})
        q->fieldByName(f).setValue(base->fieldByName(f).value());
    q->fieldByName("SEQUENCIAL_PEDIDO").setAsInteger(901);
    EXPECT_EQ(recusa(*q), std::nullopt);
    // Agreement 3 wins over agreement 2, and its financial pair, 2 and 5, is used although its
    // instruction discount of 7 is larger.
    EXPECT_EQ(q->fieldByName("CONDICAO_DESCONTO_VALOR").asFloat(), 2) << "the financial discount when above 0";
    EXPECT_EQ(q->fieldByName("CONDICAO_DESCONTO_ACRESCER").asFloat(), 5);
    admin("DELETE FROM korva_ven.condicao_desconto WHERE id_condicao_desconto = 3");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // Agreement 2 has a financial discount of 0, so the instruction pair, 3 and 1, is taken
    // instead.
    EXPECT_EQ(q->fieldByName("CONDICAO_DESCONTO_VALOR").asFloat(), 3) << "else the instruction's";
    EXPECT_EQ(q->fieldByName("CONDICAO_DESCONTO_ACRESCER").asFloat(), 1);
    admin("DELETE FROM korva_ven.condicao_desconto WHERE id_condicao_desconto = 2");
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("CONDICAO_DESCONTO_VALOR").asFloat(), 9) << "the chain's agreement";
    admin("DELETE FROM korva_ven.condicao_desconto");
    EXPECT_EQ(recusa(*q), std::nullopt);
    // The fields held 9 from the previous run; with no agreement left they are emptied, so a
    // recalculated order does not keep an old discount.
    EXPECT_TRUE(q->fieldByName("CONDICAO_DESCONTO_VALOR").isNull());
    EXPECT_TRUE(q->fieldByName("CONDICAO_DESCONTO_ACRESCER").isNull());
}

TEST_F(HeaderChainFinal, TeamOfReinvoicedOrdersReturnNoteAndSector)
{
    // The sector is not typed in the order: the chain copies it from the region, here region 10 of
    // order 101.
    admin("UPDATE korva_fin.regiao_venda SET sequencial_setor_venda = 3 WHERE sequencial_regiao_venda = 10");
    auto q = pedido(101);
    // The return note is required only while its panel shows, and the refusal points the focus to
    // that field.
    ctx.notaDevolucaoVisivel = true;
    EXPECT_EQ(recusa(*q), (PedidoRecusa{"Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor "
                                        "verifique!",
                                        "Erro", ui::MsgKind::Error, {ui::Ok}, {"DBNotaDevolucao"}}));
    q->fieldByName("NOTA_DEVOLUCAO").setAsInteger(77);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_SETOR_VENDA").asInteger(), 3);

    // The order has no team, so team mode stops it at the earlier step, before a rule that depends
    // on ORIGEM could be reached.
    ctx.filtroDigitacao = "E";
    q->fieldByName("ORIGEM").setAsString("R");
    EXPECT_EQ(recusa(*q), info("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."))
        << "the team's own step comes first";
}

TEST_F(HeaderChainFinal, SwitchingTheChainDistributionOffDeletesItsRowsOnTheSavesConnection)
{
    // Rows 1 and 2 belong to item 1 of order 101, while row 3 belongs to item 99, outside this
    // order, and has to survive the deletion.
    admin(R"SQL(
UPDATE korva_ven.pedido SET distribuicao_rede = 1 WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido) VALUES (1, 1), (2, 1), (3, 99);
)SQL");
    auto q = pedido(101);
    EXPECT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido_distribuicao_rede"), "3") << "still on";
    // The transaction is opened before the chain, as in a save, so that the deletion can still be
    // taken back if the save fails later.
    database->startTransaction();
    q->fieldByName("DISTRIBUICAO_REDE").setAsInteger(0);
    EXPECT_EQ(recusa(*q), std::nullopt);
    // This reads through the connection that holds the open transaction, where the deletion is
    // already visible: 3 rows less the 2 of item 1 leave 1.
    EXPECT_EQ(database->scalar("SELECT count(*) FROM korva_ven.pedido_distribuicao_rede").toString(), "1")
        << "deleted inside the save's transaction";
    database->rollback();
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido_distribuicao_rede"), "3") << "undone with the save";
}

TEST_F(HeaderChainFinal, DeliveryDateByLayoutInactiveEntitiesAndFreightCharge)
{
    int marcada = 0;
    // The counter shows that the box is ticked on each refusal, which the user needs in order to
    // enter the date the message asks for.
    ctx.marcaDataEntrega = [&] { ++marcada; };
    auto q = pedido(101);
    for (int layout : {3, 5}) {
        ctx.layoutExportacaoDados = layout;
        EXPECT_EQ(recusa(*q), info("É necessário informar a data de entrega!", {"AdrockDBDateTimeEdit1"}));
    }
    EXPECT_EQ(marcada, 2) << "the delivery-date box ticked";
    // The order still has no delivery date, so the layout must be reset before the steps after it
    // can be reached.
    ctx.layoutExportacaoDados = 0;

    admin("UPDATE korva_ven.entidade SET ativa = 0 WHERE id_entidade = 700");
    EXPECT_EQ(recusa(*q), erro("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    // The client's entity, 700, is made active again so that 500, the agent's, is the only
    // inactive one and the message can be tied to it.
    admin("UPDATE korva_ven.entidade SET ativa = 1 WHERE id_entidade = 700; UPDATE korva_ven.entidade SET ativa = 0 WHERE id_entidade = 500");
    EXPECT_EQ(recusa(*q), erro("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    admin("UPDATE korva_ven.entidade SET ativa = 1");

    // With the charge switched on, only modalities 0 and 3 are accepted; 1 and 2 are refused. The
    // same row is reused, so the loop also shows that the check follows the current modality.
    q->fieldByName("COBRAR_FRETE_VENDA").setAsInteger(1);
    for (int modalidade : {0, 3, 1, 2}) {
        q->fieldByName("CODIGO_MODALIDADE_FRETE").setAsInteger(modalidade);
        if (modalidade == 0 || modalidade == 3)
            EXPECT_EQ(recusa(*q), std::nullopt) << modalidade;
        else
            EXPECT_EQ(recusa(*q), erro("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! "))
                << modalidade;
    }
}

} // namespace

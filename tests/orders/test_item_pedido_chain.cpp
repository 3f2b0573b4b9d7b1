// The item check chain run on every post of an order item: each refusal with its exact text,
// icon and focus, what a passed chain leaves in the row, and the price checks' four branches.
#include "orders/detalhe/item_pedido_chain.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "tests/orders/item_pedido_fixture.h"
#include "tests/orders/recusa_rule.h"

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::ItemEntryDouble;
using korva::test::ItemFixture;

namespace {

// SetUp builds a context in which a valid item passes every check, and each test then changes only
// the setting or row its rule depends on. The context's callbacks read the members below when they
// are called, so a test can change an answer after SetUp without installing a new callback.
class ItemChain : public ItemFixture {
protected:
    ItemEntryDouble form;
    // SQL that puts back what a refusal case changed in the database; it stays empty when the case
    // changed only the row or the context.
    QString undo;
    ItemChainContext ctx;
    // Owns the order query, while the context holds just a raw pointer to it. Whoever assigns a
    // new query here must set ctx.pedido again, or the chain would read a destroyed object.
    std::unique_ptr<db::Query> order;
    // Collects the messages the chain shows without stopping; a refusal does not arrive here but
    // through recusa().
    std::vector<ui::Message> avisos;
    bool credito = false, porPedido = false, porDia = false;
    // The customer's limit type, handed to the chain when it reopens the customer. The default
    // goes with the limit per order; the case of the limit per day switches it to D.
    QString tipoLimite = "P";
    double itensDoPedido = 1;
    bool tabelas = true;

    void SetUp() override
    {
        ItemFixture::SetUp();
        order = pedido(101);
        ctx.pedido = order.get();
        ctx.formulario = &form;
        ctx.origem = "CA";
        ctx.empresaLista = 1;
        ctx.representanteLista = 1;
        ctx.representanteDetalhe = 1;
        ctx.sequencialLinha = 1;
        // Under this method a price above the maximum is refused; METODO_O is the one that lets it
        // through to approval.
        ctx.calculoFaturamento = "METODO_C";
        ctx.quantidadeItensPedido = [this](const db::Value&) { return itensDoPedido; };
        ctx.validaTabelaPreco = [this] { return tabelas; };
        ctx.reabreCliente = [this] { return tipoLimite; };
        ctx.ultrapassouLimiteCredito = [this](double) { return credito; };
        ctx.ultrapassouLimitePedido = [this](double) { return porPedido; };
        ctx.ultrapassouLimiteDia = [this](double) { return porDia; };
        ctx.avisa = [this](const ui::Message& m) { avisos.push_back(m); };
        form.mediaQuantidade_ = 5;
        form.xPeso_ = 2;
        form.media_ = 5;
    }
    // Gives the refusal that stopped the chain, or nullopt when the item passed. Tests that need
    // the chain's figures call runItemChain directly instead.
    std::optional<PedidoRecusa> recusa(db::Query& q)
    {
        return test::recusa([&] { runItemChain(q, ctx); });
    }
    // The title, icon and button are the usual ones of a warning, and the focus goes back to
    // focoVolta() unless a case names another field. erro() below has no focus by default.
    static PedidoRecusa aviso(const QString& t, QStringList foco = {focoVolta()})
    {
        return {t, "Atenção", ui::MsgKind::Warning, {ui::Ok}, foco};
    }
    static PedidoRecusa erro(const QString& t, QStringList foco = {})
    {
        return {t, "Erro", ui::MsgKind::Error, {ui::Ok}, foco};
    }
    // The text goes into the SET clause as it is, so one call can change several columns. Only the
    // price row of product 1 is touched.
    void preco(const QString& sets) { admin("UPDATE korva_ven.preco_tabela_produto SET " + sets + " WHERE sequencial_produto = 1"); }
};

TEST_F(ItemChain, APassedNewItemIsCompletedForStorage)
{
    auto q = itens();
    novoItem(*q);
    // The digits tell truncation from rounding: rounded to 4 decimals this would be 10.1235,
    // truncated it is 10.1234.
    q->fieldByName("VALOR_UNITARIO").setAsFloat(10.12349);
    q->fieldByName("SEQUENCIAL_TABELA_PRECO").setAsInteger(91);   // the order's own table
    const ItemChainResultado r = runItemChain(*q, ctx);
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_PRODUTO").asInteger(), 1);
    EXPECT_TRUE(q->fieldByName("SEQUENCIAL_TABELA_PRECO").isNull()) << "the order's table is not stored on the item";
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_UNITARIO").asFloat(), 10.1234) << "stored truncated to 4 decimals";
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_UNITARIO_TABELA").asFloat(), 9);
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_UNITARIO_MINIMO").asFloat(), 10);
    EXPECT_EQ(q->fieldByName("EXPEDIDO_ITEM").asInteger(), 0) << "shipped by lots, nothing dispatched";
    EXPECT_EQ(q->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P");
    EXPECT_DOUBLE_EQ(q->fieldByName("PESO_MEDIO_ESTOQUE").asFloat(), 2) << "a weight item keeps the entry's average";
    // For an item sold by weight the quantity of 10 is the weight itself, and the 5 units come
    // from the entry form's averages.
    EXPECT_DOUBLE_EQ(r.unidades, 5);
    EXPECT_DOUBLE_EQ(r.peso, 10);
    // The delta follows VALOR_TOTAL and not quantity times the stored price, which would give
    // 101.234. For a new item the whole total counts.
    EXPECT_DOUBLE_EQ(r.deltaTotal, 105);
    EXPECT_EQ(form.verificacoes, 1);
    q->post();
    q->applyUpdates();
    // Read back from the table, to show what was really stored. The order already has item 1, so a
    // sequence above 1 picks the new row, and the 0 stands for the null price table.
    EXPECT_EQ(scalar("SELECT concat(tipo_unidade_medida, ' ', valor_unitario, ' ', coalesce(sequencial_tabela_preco, 0), ' ',"
                     " quantidade_original) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101 AND sequencial_item_pedido > 1"),
              "P 10.1234 0 10");
}

TEST_F(ItemChain, RefusalsWithTheirTextsAndFocus)
{
    // prepara runs on a new item that is otherwise valid, just before the chain, and breaks one
    // rule. A case for a later rule must also satisfy the rules before it, or an earlier refusal
    // would answer in its place.
    struct Case {
        const char* what;
        std::function<void(db::Query&)> prepara;
        PedidoRecusa esperada;
    };
    const Case casos[] = {
        {"limit of items reached on a new item",
         [&](db::Query&) {
             // The count covers the items already in the order, so 1 against a limit of 1 is
             // enough to refuse: the new item would be the second.
             ctx.limiteItensPedido = 1;
             itensDoPedido = 1;
         },
         aviso("Quantidade de itens maior que a quantidade permitida.")},
        {"no quantity", [](db::Query& q) { q.fieldByName("QUANTIDADE").setAsFloat(0); },
         aviso("Valor inválido para o campo quantidade.\r\nValor informado: 0")},
        {"agent without the product's line",
         [&](db::Query&) { undo = "INSERT INTO korva_ven.linha_representante VALUES (1, 1)"; admin("DELETE FROM korva_ven.linha_representante"); },
         aviso("Este produto pertence a uma linha que não está liberada para o agente.\r\n"
               "Verifique as preferências do cadastro do agente.")},
        {"product without net weight",
         [&](db::Query&) { undo = "UPDATE korva_ven.produto SET peso_liquido = 2 WHERE sequencial_produto = 1"; admin("UPDATE korva_ven.produto SET peso_liquido = 0"); },
         aviso("Produto sem Peso Líquido Cadastrado!")},
        {"not released in the table", [&](db::Query&) { undo = "UPDATE korva_ven.preco_tabela_produto SET venda_liberada = 1"; preco("venda_liberada = 0"); },
         aviso("Este produto não está liberado na tabela de preço ! ")},
        {"not in the table",
         [&](db::Query&) {
             undo = "INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco) VALUES (91, 1, 10)";
             admin("DELETE FROM korva_ven.item_preco WHERE sequencial_produto = 1 AND sequencial_tabela_preco = 91");
         },
         aviso("Este produto não pertence à esta tabela! ")},
        {"below the minimum", [](db::Query& q) { q.fieldByName("VALOR_UNITARIO").setAsFloat(9.99); },
         aviso("Valor unitário não pode ser menor que 10.0000 !", {"DBEdit3"})},
        {"above the maximum", [](db::Query& q) { q.fieldByName("VALOR_UNITARIO").setAsFloat(12.5); },
         aviso("O valor máximo permitido é de " + QLocale::system().toCurrencyString(12.0, QString(), 4), {})},
        {"credit limit", [&](db::Query&) { credito = true; },
         PedidoRecusa{"Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", ".:: Advertência ::.",
                      ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}}},
        {"limit per order", [&](db::Query&) { porPedido = true; },
         PedidoRecusa{"Valor do Pedido Ultrapassou o limite por Pedido do Cliente !", ".:: Advertência ::.",
                      ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}}},
        {"limit per day",
         [&](db::Query&) {
             // The day limit is set up with limit type D, whereas the order limit above is refused
             // under the default P.
             porDia = true;
             tipoLimite = "D";
         },
         PedidoRecusa{"Valor do Pedido Ultrapassou o limite por Dia do Cliente !", ".:: Advertência ::.",
                      ui::MsgKind::Warning, {ui::Ok}, {focoVolta()}}},
        {"invoiced order", [&](db::Query&) { undo = "UPDATE korva_ven.pedido SET situacao = 'A'"; admin("UPDATE korva_ven.pedido SET situacao = 'F'"); },
         erro("Alteração não permitida! O Pedido já foi faturado!")},
        {"items per invoice",
         [&](db::Query&) {
             // The order already holds one item, so a new one exceeds a total of 1 per invoice.
             // Both settings return to 0 after the case.
             ctx.codigoPaisEmpresa = 5860;
             ctx.totalItensNota = 1;
         },
         erro("Este pedido excedeu o total de 1 itens! Por favor, gere um novo pedido! ", {focoVolta()})},
        {"customer's item number",
         [&](db::Query&) { ctx.exigeInfPedidoCompraXML = 1; },
         aviso("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!", {"edtItemPedidoCliente"})},
        {"customer's product code",
         [&](db::Query& q) {
             // Filling in the customer's item number gets the row past the previous case's rule,
             // so that the missing product code is what stops it.
             ctx.exigeInfPedidoCompraXML = 1;
             q.fieldByName("CODIGO_ITEM_PEDIDO_CLIENTE").setAsInteger(3);
         },
         aviso("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!", {"edtCodigoProdutoCliente"})},
        {"auxiliary quantity",
         [&](db::Query& q) {
             ctx.exigeInfQtdeAuxiliar = 1;
             q.fieldByName("MODO_EMBARQUE").setAsString("B");
         },
         aviso("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!", {"DBEdit10"})},
        {"billing unit without conversion",
         [](db::Query& q) { q.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("CX"); },
         aviso("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
               "cadastro de produto.")},
        {"billing criterion in the item's own unit",
         [&](db::Query& q) {
             // The conversion to CX is registered first, because without it the chain would stop
             // at the previous case's refusal. What remains wrong is that the form's own unit is
             // CX too.
             undo = "DELETE FROM korva_mat.conversao_unidade";
             admin("INSERT INTO korva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('CX', 'CAIXA');"
                   "INSERT INTO korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao) VALUES (1, 'CX')");
             q.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("CX");
             form.visualizaCriterioFat_ = 1;
             form.unidadeMedida_ = "CX";
         },
         erro("A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada no "
              "folder geral opção \"Tipo de Medida\".",
              {"DBEdit6"})},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.what);
        // A fresh query for each case, so that field values set by one case do not reach the next.
        auto q = itens();
        novoItem(*q);
        c.prepara(*q);
        EXPECT_EQ(recusa(*q), std::optional<PedidoRecusa>(c.esperada));
        if (!undo.isEmpty())
            admin(undo);   // each case's change is undone
        // Without this, the next case that sets no undo would run the previous one's SQL again.
        undo.clear();
        // The context and the answers outlive a case, so they go back to neutral by hand. Zero
        // switches a limit or requirement off. A new case that changes another member must restore
        // it here.
        ctx.limiteItensPedido = 0;
        ctx.codigoPaisEmpresa = 0;
        ctx.totalItensNota = 0;
        ctx.exigeInfPedidoCompraXML = ctx.exigeInfQtdeAuxiliar = 0;
        credito = porPedido = porDia = false;
        tipoLimite = "P";
        form.visualizaCriterioFat_ = 0;
        form.unidadeMedida_.clear();
    }
}

TEST_F(ItemChain, TheItemLimitStopsNewItemsOnly)
{
    // The same limit that refuses a new item above; an edit adds no item, so it has to pass.
    ctx.limiteItensPedido = 1;
    auto q = itens();
    q->edit();   // the order's one item
    // Between the minimum of 10 and the maximum of 12, so no price rule interferes.
    q->fieldByName("VALOR_UNITARIO").setAsFloat(10.5);
    EXPECT_EQ(recusa(*q), std::nullopt);
}

TEST_F(ItemChain, ZeroPriceIsRefusedWithTheFocusOnThePrice)
{
    ctx.itemPedidoAbaixoTabela = 1;   // no minimum check, so the zero price reaches its own rule
    auto q = itens();
    novoItem(*q);
    // Not zero as typed, but zero once cut to 4 decimals. The rule therefore has to look at the
    // truncated price, the one that would be stored.
    q->fieldByName("VALOR_UNITARIO").setAsFloat(0.00001);
    EXPECT_EQ(recusa(*q), erro("O item está com o valor unitário zerado. Verifique!", {"DBEdit3"}));
}

// The four branches of the minimum price against a minimum of 10: below the table allowed,
// a discount agreement, a priced table and a table without prices.
TEST_F(ItemChain, MinimumPriceBranches)
{
    struct Case {
        const char* what;
        int abaixo, acordo;
        bool tabelas;
        double valor;
        bool recusado;
    };
    const Case casos[] = {
        {"a: below the table allowed", 1, 0, true, 9.99, false},
        {"b: agreement below", 0, 1, true, 9.99, true},
        {"b: agreement met", 0, 1, true, 10.12349, false},
        {"c: table below", 0, 0, true, 9.99, true},
        {"c: table met", 0, 0, true, 10.12349, false},
        {"d: no price tables", 0, 0, false, 9.99, false},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.what);
        admin(QStringLiteral("UPDATE korva_ven.pedido SET condicao_desconto_acrescer = %1").arg(c.acordo));
        // The agreement flag is read from the order's row, so the order is opened again after the
        // update. The assignment destroys the previous query, hence the new pointer in the
        // context.
        order = pedido(101);
        ctx.pedido = order.get();
        ctx.itemPedidoAbaixoTabela = c.abaixo;
        tabelas = c.tabelas;
        auto q = itens();
        novoItem(*q);
        q->fieldByName("VALOR_UNITARIO").setAsFloat(c.valor);
        const auto r = recusa(*q);
        if (c.recusado) {
            EXPECT_EQ(r, aviso("Valor unitário não pode ser menor que 10.0000 !", {"DBEdit3"}));
        } else {
            EXPECT_EQ(r, std::nullopt);
            // A price that passes is still truncated: 10.12349 becomes 10.1234, while 9.99 has
            // nothing to lose.
            EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_UNITARIO").asFloat(), c.valor == 9.99 ? 9.99 : 10.1234);
        }
    }
}

TEST_F(ItemChain, ABaseTableWithoutTheProductIsNamed)
{
    // The price row points to base table 77 but has no product there, which stops the item before
    // its price is compared with a minimum.
    preco("tabela_preco_base = 1, numero_tabela_base = 77, sequencial_produto_base = NULL");
    auto q = itens();
    novoItem(*q);
    EXPECT_EQ(recusa(*q), aviso("O Produto P1 não está informado na Tabela Base 77 .Verifique!", {"Codigo_Produto"}));
    // With the product present in the base table the check moves on to the price. The minimum it
    // then reports is the 10.75 of preco_tabela, not the 11 of preco_base.
    preco("sequencial_produto_base = 1, preco_base = 11, preco_tabela = 10.75");
    novoItem(*q);
    EXPECT_EQ(recusa(*q), aviso("Valor unitário não pode ser menor que 10.7500 !", {"DBEdit3"}));
}

TEST_F(ItemChain, AboveTheMaximumGoesToApprovalOnlyUnderMethodO)
{
    // The order's category asks for approval in both rounds, so the billing method alone decides
    // between notice and refusal.
    admin("UPDATE korva_ven.categoria_pedido SET necessita_aprovacao = 'S'");
    for (const char* metodo : {"METODO_O", "METODO_C"}) {
        SCOPED_TRACE(metodo);
        ctx.calculoFaturamento = metodo;
        // Otherwise the notice of the first method would still be there when the second one
        // expects none.
        avisos.clear();
        auto q = itens();
        novoItem(*q);
        q->fieldByName("VALOR_UNITARIO").setAsFloat(12.5);
        const auto r = recusa(*q);
        // The chain's amount follows the system's locale, so the expected text is formatted the
        // same way and not written out.
        const QString limite = "O valor máximo permitido é de " + QLocale::system().toCurrencyString(12.0, QString(), 4);
        if (QString(metodo) == "METODO_O") {
            EXPECT_EQ(r, std::nullopt);
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_EQ(avisos[0].text, limite + ". O Pedido será enviado para Aprovação!");
        } else {
            EXPECT_EQ(r, aviso(limite, {}));
            EXPECT_TRUE(avisos.empty());
        }
    }
}

TEST_F(ItemChain, AFifoCampaignPriceClearsQuantityAndPrice)
{
    // The campaign price of 11 is above the ordinary minimum of 10 and is compared only because
    // the item carries a campaign.
    preco("preco_fifo = 11");
    auto q = itens();
    novoItem(*q);
    q->fieldByName("ID_CAMPANHA_FIFO").setAsInteger(4);
    EXPECT_EQ(recusa(*q), aviso("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 11.0000 ) !"));
    // This refusal also changes the row: quantity and price are emptied and have to be entered
    // again.
    EXPECT_TRUE(q->fieldByName("QUANTIDADE").isNull());
    EXPECT_TRUE(q->fieldByName("VALOR_UNITARIO").isNull());
}

TEST_F(ItemChain, ChangingTheShippingFormOfADispatchedItemIsAnError)
{
    // A lot linked to item 1 is what makes it count as dispatched; the order itself is not
    // changed.
    admin("INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, sequencial_produto) VALUES (1, 1)");
    auto q = itens();
    q->edit();
    q->fieldByName("MODO_EMBARQUE").setAsString("B");
    // The rule throws an AppError and not a refusal, so the chain is called directly and the
    // message is read from the exception.
    try {
        runItemChain(*q, ctx);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Existe Expedição efetuada para este item!\r\nFaça o estorno para poder alterar a "
                               "\"Forma de Expedição\"!");
    }
    // The error carries no focus of its own, so the chain must have moved it on the form before
    // throwing.
    EXPECT_EQ(form.focos, QStringList{focoVolta()});
}

TEST_F(ItemChain, UnitCodesBecomeStoredCodesAndUnitsKeepTheirWeight)
{
    auto q = itens();
    q->edit();
    // The query shows the stored code P as KG, and the chain turns it back before storage; U and
    // UN work the same way below.
    EXPECT_EQ(q->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
    q->fieldByName("VALOR_UNITARIO").setAsFloat(10.5);
    ASSERT_EQ(recusa(*q), std::nullopt);
    EXPECT_EQ(q->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P");
    // The first edit was never posted, so the valid price has to be written to the table too for
    // the second run to pass.
    admin("UPDATE korva_ven.item_pedido SET tipo_unidade_medida = 'U', valor_unitario = 10.5");
    q = itens();
    q->edit();
    EXPECT_EQ(q->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "UN");
    form.mediaPeso_ = 25;
    const ItemChainResultado r = runItemChain(*q, ctx);
    EXPECT_EQ(q->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "U");
    // The reverse of a weight item: the quantity of 10 is the number of units, and the weight of
    // 25 comes from the form.
    EXPECT_DOUBLE_EQ(r.unidades, 10);
    EXPECT_DOUBLE_EQ(r.peso, 25);
}

TEST_F(ItemChain, TheCreditDeltaOfAnEditIsItsChangeAndALoweredTotalIsNotChecked)
{
    int consultas = 0;
    // Replaces the fixture's callback to count the calls and check the amount passed, which must
    // be the change of 5 and not the item's total.
    ctx.ultrapassouLimiteCredito = [&](double d) {
        ++consultas;
        EXPECT_DOUBLE_EQ(d, 5);
        return false;
    };
    admin("UPDATE korva_ven.item_pedido SET valor_unitario = 10.5");
    auto q = itens();
    q->edit();
    const double antes = q->fieldByName("VALOR_TOTAL").asFloat();
    q->fieldByName("VALOR_TOTAL").setAsFloat(antes + 5);
    EXPECT_DOUBLE_EQ(runItemChain(*q, ctx).deltaTotal, 5);
    // The row is still in the same edit, so the change is measured from the total it had when the
    // edit began: -5, and not -10 from the previous run.
    q->fieldByName("VALOR_TOTAL").setAsFloat(antes - 5);
    EXPECT_DOUBLE_EQ(runItemChain(*q, ctx).deltaTotal, -5);
    // Two runs but one query of the limit: a lowered total cannot push the customer over it.
    EXPECT_EQ(consultas, 1);
}

TEST_F(ItemChain, RoundingOfPrices)
{
    EXPECT_DOUBLE_EQ(trunca4(10.12349), 10.1234);
    // A price that already has 4 decimals must come back unchanged. 10.1234 has no exact binary
    // form, so a careless truncation could turn it into 10.1233.
    EXPECT_DOUBLE_EQ(trunca4(10.1234), 10.1234);
    EXPECT_DOUBLE_EQ(arredonda4(0.03125), 0.0312) << "ties to even";
    // The samples are exact in binary, so these are true ties: 0.03125 goes down to the even 2,
    // and 0.09375 goes up from 7 to the even 8.
    EXPECT_DOUBLE_EQ(arredonda4(0.09375), 0.0938);
    // The same rule at 2 decimals: 10.125 keeps the even 2, and 10.375 moves from 7 to 8.
    EXPECT_DOUBLE_EQ(arredonda2(10.125), 10.12);
    EXPECT_DOUBLE_EQ(arredonda2(10.375), 10.38);
}

} // namespace

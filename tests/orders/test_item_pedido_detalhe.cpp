// The items of the order detail as the item entry posts and deletes them: the chain runs on
// every post, the order's total follows the items, the row is written inside the save's
// transaction with its distribution rows, a delete and the rows that hang on it commit or roll
// back together, and a new item gets its guards and defaults.
#include "core/framework/C_DetailGrid5.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/detalhe/item_pedido_rules.h"
#include "platform/abort.h"
#include "tests/orders/item_pedido_fixture.h"
#include "tests/orders/pedido_cabecalho_form_fixture.h"

using namespace korva;
using korva::test::ItemEntryDouble;

namespace {

// These tests drive the order detail's items query against a database and check what a save or a
// delete leaves both in the open header record and in the tables. SetUp completes order 101 so
// that its items pass the checks; a test then opens the order through altera, attaches the entry
// double and changes the query. grava and exclui run the record form's save and delete on that
// same query. Results are read twice: totalPedido sees the header in memory, adminScalar sees what
// was stored. Each test ends by cancelling the header's edit.
class ItemDetail : public test::HeaderFormFixture {
protected:
    ItemEntryDouble form;

    void SetUp() override
    {
        // The base set-up has to come first: the script updates order 101, its product and its
        // items, and an UPDATE that finds no row changes nothing and reports no error.
        HeaderFormFixture::SetUp();
        // Order 101 open, its product in the agent's line and in the order's table (minimum 2).
        admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;
UPDATE korva.config_korva SET calculo_faturamento = 'METODO_O';
INSERT INTO korva_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS');
INSERT INTO korva_ven.linha_representante (codigo_representante, sequencial_linha) VALUES (1, 1);
INSERT INTO korva_mat.material (codigo_material, descricao, tipo_material) VALUES (1, 'CARNE', 'P');
UPDATE korva_ven.produto SET sequencial_linha = 1, codigo_material = 1;
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco) VALUES (91, 1, 10);
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, preco_minimo, preco_maximo)
  VALUES (91, 1, 2, 100);
UPDATE korva_ven.item_pedido SET modo_embarque = 'L';
)SQL");
        form.mediaQuantidade_ = 1;
        form.media_ = 1;
    }
    static db::Query& itens(Detalhe* d) { return *d->Q_Item_Pedido; }
    // Reads the total from the detail's open header record, not from the table, so a total that
    // moved without being saved shows up here.
    static double totalPedido(Detalhe* d) { return d->MainTable->fieldByName("VALOR_TOTAL").asFloat(); }
    // Item 2 (4 units at 10.00) changed to a new price, as the item entry types it.
    static void alteraPreco(Detalhe* d, double preco)
    {
        db::Query& q = itens(d);
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // query where it was.
        ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        // After a refused or failed save the query can still be editing, and the retry must keep
        // that edit rather than start another.
        if (q.state() == db::DataSetState::Browse)
            q.edit();
        q.fieldByName("VALOR_UNITARIO").setAsFloat(preco);
        // The 4 is item 2's stored quantity: a price of 15 gives 60. The row's QUANTIDADE is not
        // read, so a caller that changes the quantity too sets it after this call.
        q.fieldByName("VALOR_TOTAL").setAsFloat(4 * preco);
    }
    // The item entry's save and delete: the record form's, in one transaction each.
    std::unique_ptr<framework::TF_DetailGrid5> entrada{new framework::TF_DetailGrid5};
    // Points the form at this detail's query on every call, because the form lives as long as the
    // test while the detail is handed in by altera.
    void grava(Detalhe* d)
    {
        entrada->MainTable = d->Q_Item_Pedido;
        entrada->Grava();
    }
    void exclui(Detalhe* d) { entrada->ExcluiRegistro(*d->Q_Item_Pedido, false, ui::mrYes); }
};

TEST_F(ItemDetail, TheOrdersTotalFollowsItsItems)
{
    altera([&](Detalhe* d) {
        d->itemEntry = &form;
        // Item 2 brings 4 x 10 = 40 and item 1 the other 25.
        EXPECT_DOUBLE_EQ(totalPedido(d), 65);
        // Refused by a late check: the total is unchanged.
        admin("DELETE FROM korva_ven.item_preco");
        alteraPreco(d, 15);
        EXPECT_THROW(grava(d), Abort);
        EXPECT_EQ(dialogs->texts().last(), "Este produto não pertence à esta tabela! ");
        EXPECT_EQ(form.focos.last(), orders::detalhe::focoVolta());
        // Had the total moved before the check refused, it would read 85 here, and the corrected
        // post would add the same 20 again and reach 105.
        EXPECT_DOUBLE_EQ(totalPedido(d), 65);
        // Corrected and posted again: the change counts once.
        admin("INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, preco) VALUES (91, 1, 10)");
        // A save that fails after the checks passed, then tried again: once again.
        admin("CREATE TABLE korva_ven.falha_teste (x int); INSERT INTO korva_ven.falha_teste VALUES (1);"
              "CREATE FUNCTION korva_ven.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
              " IF EXISTS (SELECT 1 FROM korva_ven.falha_teste) THEN RAISE EXCEPTION 'falha de teste'; END IF;"
              " RETURN NEW; END $$;"
              "CREATE TRIGGER falha_teste BEFORE UPDATE ON korva_ven.item_pedido FOR EACH ROW EXECUTE FUNCTION korva_ven.falha_teste()");
        // The trigger raises only while its table holds a row, so deleting that row lets the very
        // same update through. The message is compared as well, since any other exception would
        // otherwise pass for the planned failure.
        try {
            grava(d);
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("falha de teste")) << e.what();
        }
        // The row's update failed, yet the header in memory already counts the new price: 25 + 4 x
        // 15 = 85.
        EXPECT_DOUBLE_EQ(totalPedido(d), 85);
        admin("DELETE FROM korva_ven.falha_teste");
        // The same change is saved again without retyping it. If each attempt added its difference
        // of 20, the total would now be 105.
        grava(d);
        EXPECT_DOUBLE_EQ(totalPedido(d), 85);
        EXPECT_EQ(adminScalar("SELECT valor_unitario FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 2"), "15");
        d->MainTable->cancel();
    });
}

// The delete, the order's lowered total saved on the way and the item's export and
// distribution rows commit together, or nothing does.
TEST_F(ItemDetail, ADeleteAndWhatHangsOnItCommitOrRollBackTogether)
{
    // Each item gets one export row and one distribution row. The trigger fails the delete of the
    // item's own row, so whatever was deleted or saved before that point must be undone with it.
    admin("INSERT INTO korva_ven.item_pedido_exportacao (sequencial_item_pedido) VALUES (1), (2);"
          "INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido) VALUES (1, 1), (2, 2);"
          "CREATE FUNCTION korva_ven.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
          " RAISE EXCEPTION 'falha de teste'; END $$;"
          "CREATE TRIGGER falha_teste BEFORE DELETE ON korva_ven.item_pedido FOR EACH ROW EXECUTE FUNCTION korva_ven.falha_teste()");
    // Packs four facts into one string: the export rows, the distribution rows, the order's items
    // and the customer's order number as stored. One comparison then shows whether they all moved
    // or all stayed.
    const QString dependentes = "SELECT concat((SELECT count(*) FROM korva_ven.item_pedido_exportacao), ' ',"
                                " (SELECT count(*) FROM korva_ven.pedido_distribuicao_rede), ' ',"
                                " (SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101), ' ',"
                                " (SELECT pedido_cliente FROM korva_ven.pedido WHERE sequencial_pedido = 101))";
    altera([&](Detalhe* d) {
        d->itemEntry = &form;
        ASSERT_TRUE(itens(d).locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        d->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-7");   // the order is being changed
        EXPECT_ANY_THROW(exclui(d));
        // S/N is the number stored before the test, so the header saved on the way to the delete
        // was rolled back as well.
        EXPECT_EQ(adminScalar(dependentes), "2 2 2 S/N") << "nothing of the failed delete stays";
        admin("DROP TRIGGER falha_teste ON korva_ven.item_pedido");
        // The failed delete is still pending in the query. It is dropped and the items are read
        // again, so that item 2 can be found and deleted a second time.
        itens(d).cancelUpdates();
        d->reabreItens();
        ASSERT_TRUE(itens(d).locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        // The failed attempt may have left the header browsing or still editing; edit is called
        // only in the first case, and the number is typed again either way.
        if (d->MainTable->state() == db::DataSetState::Browse)
            d->MainTable->edit();
        d->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-7");
        exclui(d);
        EXPECT_EQ(adminScalar(dependentes), "1 1 1 OC-7");
        EXPECT_DOUBLE_EQ(totalPedido(d), 25) << "the items' sum";
        d->MainTable->cancel();
    });
}

TEST_F(ItemDetail, DistributedOrdersGiveEachItemItsRow)
{
    admin("UPDATE korva_ven.pedido SET distribuicao_rede = 1 WHERE sequencial_pedido = 101");
    // Lists each distribution row as item:store1/store2 in item order, with a missing store shown
    // as 0.
    const QString linhas = "SELECT string_agg(concat(sequencial_item_pedido, ':', coalesce(codigo_cliente_1, 0), '/',"
                           " coalesce(codigo_cliente_2, 0)), ' ' ORDER BY sequencial_item_pedido)"
                           " FROM korva_ven.pedido_distribuicao_rede";
    altera([&](Detalhe* d) {
        d->itemEntry = &form;
        // The price is the one already stored: saving the item is enough to give it its row, even
        // when no value differs.
        alteraPreco(d, 10);
        grava(d);
        EXPECT_EQ(adminScalar(linhas), "2:0/0") << "the order's first row has no stores yet";
        // Only item 2 has a row at this point, so the update without a WHERE gives the stores 7
        // and 8 to that row alone.
        admin("UPDATE korva_ven.pedido_distribuicao_rede SET codigo_cliente_1 = 7, codigo_cliente_2 = 8");
        ASSERT_TRUE(itens(d).locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
        itens(d).edit();
        grava(d);
        EXPECT_EQ(adminScalar(linhas), "1:7/8 2:7/8") << "the second copies the stores of the first";
        // Goes back to item 2, which has its row by now: the save must neither add a second one
        // nor rewrite its stores.
        alteraPreco(d, 10);
        grava(d);
        EXPECT_EQ(adminScalar(linhas), "1:7/8 2:7/8") << "an item with its row keeps it";
        d->MainTable->cancel();
    });
}

TEST_F(ItemDetail, TheStockShortfallIsAnnouncedAndThePostGoesOn)
{
    admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 1");
    altera([&](Detalhe* d) {
        // The list read the parameters before the switch was turned on, so they are read again for
        // the detail to see it.
        list->Q_Parametros->refresh();
        d->itemEntry = &form;
        d->modifica_item = true;
        // The quantity before the change comes from the entry double, not from the row's stored 4.
        // With 3 units free the limit is 8 + 3 = 11: 12 is announced and 11 is not. Counting from
        // 4 the limit would be 7 and both would be.
        form.quantidade_ = 8;
        form.estoque = orders::detalhe::EstoqueVenda{3, 30};
        for (double quantidade : {12.0, 11.0}) {
            // Clears the notices of the previous lap; otherwise the one for 12 would still be
            // found when 11 is checked.
            dialogs->shown.clear();
            alteraPreco(d, 10);
            itens(d).fieldByName("QUANTIDADE").setAsFloat(quantidade);
            grava(d);
            EXPECT_EQ(dialogs->texts().contains(orders::detalhe::mensagemFaltaEstoque()), quantidade == 12) << quantidade;
        }
        EXPECT_EQ(adminScalar("SELECT quantidade FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 2"), "11");
        d->MainTable->cancel();
    });
}

TEST_F(ItemDetail, ANewItemHasItsGuardsAndDefaults)
{
    altera([&](Detalhe* d) {
        d->MainTable->fieldByName("SITUACAO_SINTEGRA").setAsString("B");
        // The refusal comes from insert itself, before anything is typed or saved.
        EXPECT_THROW(itens(d).insert(), Abort);
        EXPECT_EQ(dialogs->texts().last(), "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz");
        d->MainTable->fieldByName("SITUACAO_SINTEGRA").setAsString("N");
        itens(d).insert();
        // The item's key is assigned on insert, so it can be used before the item is posted.
        EXPECT_FALSE(itens(d).fieldByName("SEQUENCIAL_ITEM_PEDIDO").isNull());
        EXPECT_EQ(itens(d).fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 101);
        EXPECT_EQ(itens(d).fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "U");
        EXPECT_EQ(itens(d).fieldByName("MODO_EMBARQUE").asString(), "L");
        EXPECT_EQ(itens(d).fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").asInteger(), 0);
        itens(d).cancel();
        d->MainTable->cancel();
    });
}

TEST_F(ItemDetail, WhatIsLeftOfTheMixFollowsTheItems)
{
    // Item 1 is sold by weight: 6 kg over an average of 1.5 kg count as 4 units. With the 83.6
    // units of item 2 that makes 87.6.
    admin("UPDATE korva_ven.pedido SET quantidade_prevista = 100 WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.item_pedido SET quantidade = 6, peso_medio_estoque = 1.5 WHERE sequencial_item_pedido = 1;"
          "UPDATE korva_ven.item_pedido SET quantidade = 83.6 WHERE sequencial_item_pedido = 2");
    altera([&](Detalhe* d) {
        list->vExibirQtdeNegociadaMixProduto = true;
        // The switch is set after the detail has opened, so the items are opened again for the
        // remainder to be worked out with it.
        d->reabreItens();
        EXPECT_DOUBLE_EQ(itens(d).fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat(), 87.6);
        // The total is rounded before the subtraction: 87.6 becomes 88, and 100 - 88 leaves 12,
        // not 12.4.
        EXPECT_DOUBLE_EQ(d->MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 12);
        d->MainTable->cancel();
    });
}

} // namespace

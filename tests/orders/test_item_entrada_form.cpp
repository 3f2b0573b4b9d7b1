// The item entry wired (offscreen), opened as the detail's item actions open it: the message of
// "&Grava" without a product and its focus, Enter in an empty product leaving through "&Sair",
// a save started by the unit price's exit not repeated by "&Grava", "&Sair" dropping a change
// where the window's close box asks, a database error of "&Novo" shown once, and the locks of
// a closed, an open and a re-invoiced order.
#include "tests/orders/item_entrada_form_fixture.h"
#include "tests/framework/ui_keys.h"
#include "tests/support/statement_counter.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_controls.h"
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoDetalheProduto;

namespace {

using ItemForm = test::ItemEntryForm;

TEST_F(ItemForm, GravaWithoutAProductAsksForItAndFocusesTheProductOrTheQuantity)
{
    const QString antes = itens();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(f.windowTitle(), "Detalhe Itens");
        c<QToolButton>(f, "B_Grava")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "Informe os dados antes de gravar !");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), c(f, "Codigo_Produto"));
    });
    EXPECT_EQ(itens(), antes);
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        f.MainTable->fieldByName("CODIGO_PRODUTO").clear();
        c<ui::DBEdit>(f, "Codigo_Produto")->refresh();
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_EQ(dialogs->texts().value(0), "Informe os dados antes de gravar !");
        EXPECT_EQ(f.focusWidget(), c(f, "DBEdit2")) << "an item being changed goes back to its quantity";
    });
}

TEST_F(ItemForm, EnterInAnEmptyProductLeavesThroughSair)
{
    const QString antes = itens();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        test::focus(c(f, "Codigo_Produto"));
        test::keyClick(c(f, "Codigo_Produto"), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(itens(), antes);
}

TEST_F(ItemForm, AnItemSavedByItsUnitPriceIsNotSavedAgainByGrava)
{
    // a new item: the price's exit saves it and starts the next one, which "&Grava" finds empty
    const QString antes = itens();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "PICANHA");
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 2) << "the table's minimum";
        digita(f, "DBEdit2", "5", "DBEdit3");
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 10);
        digita(f, "DBEdit3", "3", "DBEdit3");
        test::StatementCounter sql(*database);
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Informe os dados antes de gravar !"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.MainTable->state(), db::DataSetState::Insert) << "the next item";
        EXPECT_TRUE(c<ui::DBEdit>(f, "Codigo_Produto")->text().isEmpty());
        EXPECT_EQ(enviados(sql, "INSERT INTO KORVA_VEN.ITEM_PEDIDO"), 1);
    });
    EXPECT_EQ(itens().toInt(), antes.toInt() + 1);
    EXPECT_EQ(adminScalar("SELECT concat_ws(':', quantidade, valor_unitario::float8, tipo_unidade_medida)"
                          " FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"
                          " ORDER BY sequencial_item_pedido DESC LIMIT 1"),
              "5:3:P");
    // an item being changed: the price's exit saves and closes, "&Grava" does not save it again
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "DBEdit3", "4", "DBEdit3");
        test::StatementCounter sql(*database);
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(enviados(sql, "UPDATE KORVA_VEN.ITEM_PEDIDO"), 1);
    });
    EXPECT_EQ(item("valor_unitario::float8"), "4");
}

TEST_F(ItemForm, SairDropsAChangeWhereTheCloseBoxAsks)
{
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "DBEdit2", "7", "DBEdit3");
        c<QToolButton>(f, "B_Sair")->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(item("quantidade"), "10");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // (leaving the unit price would save the item: the quantity keeps the focus)
        digita(f, "DBEdit2", "7", "DBEdit2");
        dialogs->answers.push_back(ui::Cancel);
        f.close();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Confirmation);
        EXPECT_TRUE(f.isVisible()) << "Cancel keeps the item open";
        dialogs->answers.push_back(ui::No);
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(item("quantidade"), "10");
}

TEST_F(ItemForm, NovoShowsADatabaseErrorOfItsSaveAndAChainRefusalOnce)
{
    // the database refuses what the checks let through
    admin("ALTER TABLE korva_ven.item_pedido ADD CONSTRAINT item_teste CHECK (quantidade < 1000)");
    const QString antes = itens();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        digita(f, "DBEdit2", "5000", "DBEdit3");
        dialogs->reset();
        c<QToolButton>(f, "B_Novo")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(dialogs->shown[0].message.text.contains("item_teste")) << dialogs->shown[0].message.text.toStdString();
        EXPECT_EQ(f.MainTable->fieldByName("CODIGO_PRODUTO").asString(), "P1") << "the item stays as typed";
        EXPECT_FALSE(f.Gravou);
        // a refusal of the checks: its own message, once
        f.MainTable->fieldByName("QUANTIDADE").setAsFloat(0);
        dialogs->reset();
        c<QToolButton>(f, "B_Novo")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(dialogs->shown[0].message.text.startsWith("Valor inválido para o campo quantidade."));
    });
    EXPECT_EQ(itens(), antes);
}

TEST_F(ItemForm, InMultiTableModeTheItemChoosesItsTableWhichMustSuitTheOrder)
{
    admin(R"SQL(
UPDATE korva.config_korva SET multi_tabela_app_pedido = 1;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco)
  VALUES (92, 92, 'TABELA ESPECIAL', 1, 'UN'), (93, 93, 'TABELA PRAZO', 1, 'CA');
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 92), (1, 93);
INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto) VALUES (92, 1);
)SQL");
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_TRUE(c(f, "pnlTabelaPreco")->isVisible());
        auto* combo = c<ui::DBLookupCombo>(f, "cmbTabelaPreco");
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentText(), "TABELA") << "on the order's table";
        EXPECT_EQ(f.MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 91);
        EXPECT_EQ(f.vSequencialTabelaPreco.toInt(), 91);
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        // another table: the product is cleared and checked again, the table checked against the order
        const auto escolhe = [&](const char* descricao) {
            combo->setCurrentIndex(combo->findText(descricao));
            emit combo->activated(combo->currentIndex());
        };
        escolhe("TABELA ESPECIAL");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(f.vSequencialTabelaPreco.toInt(), 92);
        EXPECT_EQ(f.MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 92);
        EXPECT_TRUE(f.MainTable->fieldByName("CODIGO_PRODUTO").isNull());
        escolhe("TABELA PRAZO");
        EXPECT_EQ(dialogs->texts(), QStringList{"Esta Condição de Pagamento informada no Pedido não está cadastrada para a "
                                                "tabela de preço informada neste Item !"});
    });
    // an item being changed shows its own table, which it may not change
    admin("UPDATE korva_ven.item_pedido SET sequencial_tabela_preco = 92 WHERE sequencial_item_pedido = 1");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        auto* combo = c<ui::DBLookupCombo>(f, "cmbTabelaPreco");
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(combo->currentText(), "TABELA ESPECIAL");
        EXPECT_EQ(f.vSequencialTabelaPreco.toInt(), 92);
    });
}

TEST_F(ItemForm, ABlockedMaterialIsRefusedWithItsOwnTitleAndTheProductKeepsTheFocus)
{
    admin("INSERT INTO korva_mat.historico_bloqueio_material (codigo_material, data, tipo) VALUES (1, '2024-01-01', 'B')");
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "Não é possível realizar esta operação com um material bloqueado");
        EXPECT_EQ(dialogs->shown[0].message.caption, "Material bloqueado");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        EXPECT_EQ(f.focusWidget(), c(f, "Codigo_Produto"));
        EXPECT_TRUE(f.MainTable->fieldByName("VALOR_UNITARIO").isNull()) << "no price for a refused product";
    });
}

// A company of country 5860 keeps the item's total unrounded where the order's price table is in
// its foreign currency; any other index (or country) rounds it to cents, ties to even.
TEST_F(ItemForm, TheTotalOfCountry5860InItsForeignCurrencyIsNotRounded)
{
    admin("UPDATE korva.config_korva SET codigo_pais_empresa = 5860, moeda_estrangeira1 = 2;"
          "INSERT INTO korva_fin.indice (codigo_indice, descricao, cifra) VALUES (1, 'GUARANI', 'G'), (2, 'DOLAR', 'US$');"
          "UPDATE korva_ven.preco_tabela_produto SET preco_minimo = 2.345 WHERE sequencial_tabela_preco = 91");
    const struct {
        int indice;
        double total;
    } casos[] = {{2, 7.035}, {1, 7.04}};
    for (const auto& caso : casos) {
        admin(QString("UPDATE korva_ven.tabela_preco SET codigo_indice = %1 WHERE sequencial_tabela_preco = 91").arg(caso.indice));
        dialogs->reset();
        abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
            digita(f, "Codigo_Produto", "P1", "DBEdit2");
            EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 2.345);
            digita(f, "DBEdit2", "3", "DBEdit3");
            EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_TOTAL").asFloat(), caso.total) << "index " << caso.indice;
            f.MainTable->cancel();
        });
    }
}

TEST_F(ItemForm, TheOrdersStateLocksTheItem)
{
    auto habilitados = [](TF_DigitacaoPedidoDetalheProduto& f) {
        QStringList r;
        for (const char* n : {"Codigo_Produto", "B_Produto", "dbRgTipoUnidadeMedida", "AdrockDBRadioGroup2", "DBEdit2", "DBEdit3"})
            if (c(f, n)->isEnabled())
                r << n;
        return r.join(",");
    };
    // a new item of an open order: everything usable; one table, no table panel
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(habilitados(f), "Codigo_Produto,B_Produto,dbRgTipoUnidadeMedida,AdrockDBRadioGroup2,DBEdit2,DBEdit3");
        EXPECT_FALSE(c(f, "pnlTabelaPreco")->isVisible());
        EXPECT_EQ(f.focusWidget(), c(f, "Codigo_Produto"));
        auto* abas = c<QTabWidget>(f, "PageControl1");
        EXPECT_EQ(abas->currentWidget(), c(f, "TabSheet1"));
        EXPECT_FALSE(abas->isTabVisible(abas->indexOf(c(f, "TabSheet3")))) << "the billing criterion is the company's switch";
    });
    // an existing item: its product stays, the quantity takes the focus
    admin("UPDATE korva_ven.parametros SET habilita_criterio_faturamento = 1 WHERE codigo_empresa = 1");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // (the shipping form follows the user's right to change it, whatever the other locks)
        EXPECT_EQ(habilitados(f), "AdrockDBRadioGroup2,DBEdit2,DBEdit3");
        EXPECT_EQ(f.focusWidget(), c(f, "DBEdit2"));
        EXPECT_EQ(f.MainTable->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P") << "shown as KG, edited as P";
        EXPECT_EQ(f.vUnidadeMedida, "KG");
        auto* abas = c<QTabWidget>(f, "PageControl1");
        EXPECT_TRUE(abas->isTabVisible(abas->indexOf(c(f, "TabSheet3"))));
        EXPECT_EQ(f.textoMedia, "7");
        EXPECT_EQ(c<QLabel>(f, "lbMedia")->text(), "7") << "10 kg of 1.5 kg";
    });
    // a re-invoiced order's item in kilos: the shipped panel; the quantity locked by the item
    admin("INSERT INTO korva_ven.devolucao_pedido (id_devolucao_pedido) VALUES (1);"
          "INSERT INTO korva_ven.devolucao_pedido_refaturado (id_devolucao_pedido, sequencial_pedido) VALUES (1, 101);"
          "UPDATE korva_ven.item_pedido SET trava_qtde_item_refaturado = 1 WHERE sequencial_item_pedido = 1");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(habilitados(f), "AdrockDBRadioGroup2,DBEdit3");
        EXPECT_TRUE(c(f, "pnlRefaturamento")->isVisible());
    });
    // a closed order: product, units, shipping form, quantity and price locked
    admin("DELETE FROM korva_ven.devolucao_pedido_refaturado; UPDATE korva_ven.pedido SET fechado = 1 WHERE sequencial_pedido = 101");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(habilitados(f), "AdrockDBRadioGroup2");
        EXPECT_FALSE(c(f, "pnlRefaturamento")->isVisible());
    });
}

} // namespace

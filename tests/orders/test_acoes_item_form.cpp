// The order detail's item actions wired (offscreen): add opening the item entry once however
// often it is clicked and locking the client and representative once the order has items; the
// grid's double click changing the current item; delete removing the item and lowering the
// order's total; the cut refused for an item in dispatch and the cut buttons by the company.
#include "tests/orders/order_fixture.h"
#include "tests/framework/ui_keys.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include <QGroupBox>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoDetalheProduto;

namespace {

class AcoesItem : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Order 101 open with its two items (10 x 2.5 + 4 x 10, worth 65); P1 sold by table 91.
        admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;"
              "SELECT setval('korva_ven.sq_item_pedido', 1000)");
        produtoVendidoPelaTabela();
    }

    // Opens order 101 in the detail, active as for a user; `f` runs while it shows.
    void abreDetalhe(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& f)
    {
        OrderFixture::abreDetalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
            test::activate(&d);
            f(d);
        });
    }
    // The item entry's next opening: `f` runs while it shows (it is closed afterwards when still open).
    int entradas = 0;
    void naEntrada(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& f)
    {
        dialogs->modalHandlers.push_back([this, f](QDialog* e) {
            ++entradas;
            EXPECT_EQ(orders::F_DigitacaoPedidoDetalheProduto, e) << "the entry is reached through its global";
            test::activate(e);
            f(*qobject_cast<TF_DigitacaoPedidoDetalheProduto*>(e));
            return int(ui::mrCancel);
        });
    }
    static void digita(QWidget* form, const char* edit, const QString& texto, const char* proximo)
    {
        auto* e = test::control<ui::DBEdit>(form, edit);
        test::focus(e);
        e->selectAll();
        test::typeText(e, texto);
        test::focus(test::control<QWidget>(form, proximo));
    }
    QString itens() { return adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"); }
    // Which of the parties' edits and search buttons can be used.
    static QString partesLivres(TF_DigitacaoPedidoDetalhe& d)
    {
        QStringList r;
        for (QWidget* w : std::initializer_list<QWidget*>{d.DBEdit1, d.b_representante, d.DBEdit4, d.B_Cliente})
            if (w->isEnabled())
                r << w->objectName();
        return r.join(",");
    }
};

TEST_F(AcoesItem, AddOpensTheEntryOnceAndLocksThePartiesOnceTheOrderHasItems)
{
    admin("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101");
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.btnIncluiItem->isEnabled());
        EXPECT_EQ(partesLivres(d), "") << "an existing order opens with its parties fixed";
        // a second click while the entry shows does nothing; closed without an item the parties are free
        naEntrada([&](TF_DigitacaoPedidoDetalheProduto& e) {
            EXPECT_EQ(e.MainTable->state(), db::DataSetState::Insert);
            d.btnIncluiItem->click();
            test::keyClick(d.cxGridItens, Qt::Key_Insert);
        });
        d.btnIncluiItem->click();
        EXPECT_EQ(entradas, 1);
        EXPECT_EQ(dialogs->modalForms.size(), 2u) << "the detail and one entry";
        EXPECT_EQ(orders::F_DigitacaoPedidoDetalheProduto, nullptr);
        EXPECT_EQ(partesLivres(d), "DBEdit1,b_representante,DBEdit4,B_Cliente");
        // Insert on the grid adds too; an item typed and saved locks the parties
        naEntrada([&](TF_DigitacaoPedidoDetalheProduto& e) {
            digita(&e, "Codigo_Produto", "P1", "DBEdit2");
            digita(&e, "DBEdit2", "5", "DBEdit3");
            test::control<QToolButton>(&e, "B_Grava")->click();
            dialogs->reset();
            if (e.isVisible())
                test::control<QToolButton>(&e, "B_Sair")->click();
        });
        test::focus(d.cxGridItens);
        test::keyClick(d.cxGridItens, Qt::Key_Insert);
        EXPECT_EQ(entradas, 2);
        EXPECT_EQ(itens(), "1");
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 1) << "the items are read again";
        EXPECT_EQ(partesLivres(d), "");
    });
}

TEST_F(AcoesItem, AQuantityPlannedAsZeroRefusesANewItemOfAMixOrder)
{
    admin("UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1;"
          "UPDATE korva_ven.pedido SET quantidade_prevista = NULL");
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        d.btnIncluiItem->click();
        EXPECT_EQ(entradas, 0);
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("Por favor Informe a Quantidade Prevista, não pode ser 0")});
    });
}

TEST_F(AcoesItem, ADoubleClickChangesTheCurrentItem)
{
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        naEntrada([&](TF_DigitacaoPedidoDetalheProduto& e) {
            EXPECT_EQ(e.MainTable->state(), db::DataSetState::Edit);
            EXPECT_EQ(e.MainTable->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 2);
            EXPECT_TRUE(d.modifica_item);
            digita(&e, "DBEdit2", "6", "DBEdit2");
            test::control<QToolButton>(&e, "B_Grava")->click();
            EXPECT_FALSE(e.isVisible()) << dialogs->texts().join("|").toStdString();
        });
        const QModelIndex i = d.cxGridItens->model()->index(d.cxGridItens->rowOfRecord(d.Q_Item_Pedido->recNo() - 1), 1);
        emit d.cxGridItens->doubleClicked(i);
        EXPECT_EQ(entradas, 1);
    });
    EXPECT_EQ(adminScalar("SELECT quantidade FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 2"), "6");
}

TEST_F(AcoesItem, DeleteRemovesTheItemAndLowersTheOrdersTotal)
{
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        ASSERT_TRUE(d.btnExcluiItem->isEnabled());
        // No keeps the item
        dialogs->answers.push_back(ui::No);
        d.btnExcluiItem->click();
        EXPECT_EQ(itens(), "2");
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Confirmation);
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(2)}));
        dialogs->answers.push_back(ui::Yes);
        d.btnExcluiItem->click();
        EXPECT_EQ(itens(), "1");
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 1);
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 25) << "65 less the 40 of item 2";
        EXPECT_EQ(orders::F_DigitacaoPedidoDetalheProduto, nullptr);
    });
}

TEST_F(AcoesItem, ACutIsRefusedForAnItemInDispatchAndItsButtonsFollowTheCompany)
{
    admin("INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido) VALUES (1)");
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.btnCortarProdutoPedido->isVisibleTo(&d)) << "a company that does not cut";
        EXPECT_FALSE(d.gbAdicionaItensBO->isVisibleTo(&d)) << "not opened from a return bulletin";
        EXPECT_TRUE(d.VerificaItemEmExpedicao(db::Value(2)));
        EXPECT_TRUE(d.VerificaItemEmExpedicao(db::Value(999)));
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_FALSE(d.VerificaItemEmExpedicao(db::Value(1)));
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text,
                  QString::fromUtf8("ATENÇÃO: O produto P1 - PICANHA encontra-se em expedição! Não será possível realizar o "
                                    "corte de produtos."));
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);
    });
    admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 1");
    abreDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
        for (QToolButton* b : {d.btnListaCortesProdutos, d.btnCortarProdutoPedido}) {
            EXPECT_TRUE(b->isVisibleTo(&d));
            EXPECT_FALSE(b->isEnabled()) << "the current item has a lot read at dispatch";
        }
        EXPECT_FALSE(d.gbAdicionaItensBO->isVisibleTo(&d));
        EXPECT_FALSE(d.b_Composicao->isEnabled()) << "until the item panel is enabled as a whole";
    });
}

} // namespace

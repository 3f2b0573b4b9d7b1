// The item entry (offscreen) with the commission, the FIFO campaign and the stock of the product:
// the commission shown, proposed and refused by the user's mode through the item's checks, the
// campaign panel, search and exit, the stock boxes of a showing, their refresh buttons and the
// stock the item's checks compare the quantity with.
#include "tests/orders/item_entrada_form_fixture.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace korva;
using test::TF_DigitacaoPedidoDetalheProduto;

namespace {

// Opens the item entry with commission, campaign and stock data in place. Each test then changes
// the few settings it is about with admin before it opens the form, since the form reads them from
// the database.
class ItemExtras : public test::ItemEntryForm {
protected:
    // Figures the tests rely on: 20 - 2 = 18 boxes and 200 - 20 = 180 kg available. The lot's
    // dates are counted from the database's current day, so it does not expire as time passes.
    // Item 1 is shipped with mode L and shows its stock, while item 2 has mode B and shows none.
    void SetUp() override
    {
        ItemEntryForm::SetUp();
        // Agent 1 keeps 3 % of commission under a type of composition 'C'; the company lets items
        // change it and the user sees it, keeping or reducing it (mode 1). Warehouse 7 is the
        // company's default; P1's material has 20 boxes (200 kg) there, 2 reserved, good for three
        // more days.
        admin(R"SQL(
INSERT INTO korva_fin.tipo_comissao (id_tipo_comissao, composicao) VALUES (4, 'C');
UPDATE korva_fin.representante SET percentual_comissao = 3, id_tipo_comissao = 4;
UPDATE korva_ven.entidade SET codigo_entidade = id_entidade;
UPDATE korva_ven.parametros SET altera_comissao_item_pedido = 1, almoxarifado_padrao = 7;
UPDATE korva_rh.funcionario SET permite_visualizar_comissao = 1, modo_alteracao_comissao = 1;
UPDATE korva.config_korva SET versao_estoque_comercial = 1;
INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, tipo, codigo_empresa) VALUES (7, 'CAMARA 7', 'T', 1);
INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto,
    data_producao, data_validade, quantidade, peso, quantidade_reservada, peso_reservado)
  VALUES (1, 7, 1, 1, date_trunc('day', korva.sysdate()) - interval '1 day', date_trunc('day', korva.sysdate()) + interval '3 days',
          20, 200, 2, 20);
UPDATE korva_ven.item_pedido SET modo_embarque = 'L', comissao = 3 WHERE sequencial_item_pedido = 1;
UPDATE korva_ven.item_pedido SET modo_embarque = 'B' WHERE sequencial_item_pedido = 2;
)SQL");
    }
    static QString texto(TF_DigitacaoPedidoDetalheProduto& f, const char* label) { return c<QLabel>(f, label)->text(); }
    // isHidden looks at the widget's own state only. isVisible would also be false whenever a
    // parent is not on screen, and would mix up the two.
    static bool mostra(TF_DigitacaoPedidoDetalheProduto& f, const char* nome) { return !c(f, nome)->isHidden(); }
    // A campaign of company 1 for agent 1, table 91 and P1.
    void campanha(int id, const char* inicio, const char* fim)
    {
        // Writes one campaign and its three links, all under the same id; a test that needs a
        // mismatch changes one link afterwards. The first arg fills every %1 with the id, and the
        // second puts both dates into %2 and %3 in one go.
        admin(QString("INSERT INTO korva_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial,"
                      " data_vigencia_final) VALUES (%1, 1, 'CAMPANHA %1', '%2', '%3');"
                      "INSERT INTO korva_ven.campanha_fifo_item VALUES (%1, 1);"
                      "INSERT INTO korva_ven.campanha_fifo_tabela_preco VALUES (%1, 91);"
                      "INSERT INTO korva_ven.campanha_fifo_representante VALUES (%1, 1);")
                  .arg(id)
                  .arg(inicio, fim));
    }
};

} // namespace

TEST_F(ItemExtras, ANewItemGetsTheAgentsCommissionAndTheUserMayOnlyKeepOrReduceIt)
{
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_FALSE(mostra(f, "DBEdit1")) << "hidden until a product is chosen";
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_TRUE(mostra(f, "DBEdit1"));
        // The 3 comes from the agent's record when the product is chosen. OldComissao keeps the
        // same 3 as the value that later entries are measured against, since a new item has no
        // stored commission yet.
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("COMISSAO").asFloat(), 3);
        EXPECT_DOUBLE_EQ(f.OldComissao, 3);
        // Mode 1 allows anything up to the proposed 3: 2.5 and 3 pass without a message, and 3.5
        // is refused with one.
        EXPECT_TRUE(f.ValidaPermissaoUsuario(2.5));
        EXPECT_TRUE(f.ValidaPermissaoUsuario(3));
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_FALSE(f.ValidaPermissaoUsuario(3.5));
        // The count is asserted first because the next lines index the list of messages.
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, "Usuário não possui permissão para aumentar o percentual de comissão!");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);
    });
}

TEST_F(ItemExtras, AChangedItemsCommissionIsCheckedByTheItemsChecksAgainstTheStoredOne)
{
    // mode 1: raising the stored 3 % is refused and nothing is saved; reducing it is saved
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_TRUE(mostra(f, "DBEdit1"));
        // Typed with a decimal comma, as a user would. The field takes the value; the refusal
        // comes only when the item is saved.
        digita(f, "DBEdit1", "3,5", "DBEdit2");
        // Messages recorded so far are dropped, so the list compared below holds only what saving
        // produced.
        dialogs->reset();
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Usuário não possui permissão para aumentar o percentual de comissão!"});
        // After a refusal the form stays open with the user's entries, and the stored row still
        // has its 3 %. Each later step of this test therefore starts from 3 again.
        EXPECT_TRUE(f.isVisible());
    });
    // The cast to float8 keeps the column's trailing zeros out of the text, so 3 is compared as
    // "3" whatever the scale of the column.
    EXPECT_EQ(item("comissao::float8"), "3");
    // the stored commission kept: a change of the quantity alone is saved
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "DBEdit2", "11", "DBEdit1");
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // Both columns are read in one text, which shows that the new quantity was written and that
    // the commission was left at 3.
    EXPECT_EQ(item("concat_ws(':', quantidade, comissao::float8)"), "11:3");
    // In mode 0 even a reduction is refused, with a message of its own. The form reads the mode
    // when it is used, so it is changed between two openings.
    admin("UPDATE korva_rh.funcionario SET modo_alteracao_comissao = 0");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "DBEdit1", "2,5", "DBEdit2");
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Usuário não possui permissão para reduzir o percentual de comissão!"});
    });
    EXPECT_EQ(item("comissao::float8"), "3");
    // Mode 2 accepts the same reduction to 2.5 that mode 0 has just refused.
    admin("UPDATE korva_rh.funcionario SET modo_alteracao_comissao = 2");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "DBEdit1", "2,5", "DBEdit2");
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // A successful save closes the form, in contrast to the refusals above.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(item("comissao::float8"), "2.5");
}

TEST_F(ItemExtras, WithoutTheCommissionViewTheCommissionStaysHiddenAndAnythingPasses)
{
    admin("UPDATE korva_rh.funcionario SET permite_visualizar_comissao = 0");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_FALSE(mostra(f, "DBEdit1"));
        // 0 and 99 lie on both sides of the stored 3, and mode 1 would refuse the 99. A user who
        // cannot see the commission is not held to it.
        EXPECT_TRUE(f.ValidaPermissaoUsuario(0));
        EXPECT_TRUE(f.ValidaPermissaoUsuario(99));
    });
    dialogs->reset();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_FALSE(mostra(f, "DBEdit1"));
        // For a new item nothing is proposed either: the field stays null, which is not the same
        // as a commission of 0.
        EXPECT_TRUE(f.MainTable->fieldByName("COMISSAO").isNull());
    });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
}

TEST_F(ItemExtras, AnAgentWithoutCommissionStopsTheProductUnlessItsTypeIsOfCompositionR)
{
    // NULL, not 0, is what marks the agent as having no commission. What happens next depends on
    // the composition of the agent's commission type, which is still C here.
    admin("UPDATE korva_fin.representante SET percentual_comissao = NULL");
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_EQ(dialogs->texts(), QStringList{"Verifique a configuração do Tipo de Comissão do Agente: !"});
        EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "PICANHA") << "the product's defaults stay";
        // The name and the price of 2 are set before the commission is looked up, and the message
        // does not take them back. Only the commission stays null.
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 2);
        EXPECT_TRUE(f.MainTable->fieldByName("COMISSAO").isNull());
    });
    admin("UPDATE korva_fin.tipo_comissao SET composicao = 'R'");
    dialogs->reset();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // Composition R turns the missing percentage into a real 0, and the field is shown so that
        // the user can see it.
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("COMISSAO").asFloat(), 0);
        EXPECT_TRUE(mostra(f, "DBEdit1"));
    });
}

TEST_F(ItemExtras, TheCommercialStockOfTheProductAndItsRefresh)
{
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // The box is already there before a product is chosen, but its labels are empty: the kind
        // of box depends on the order and the user, the figures on the product.
        EXPECT_TRUE(mostra(f, "gbEstoqueVirtual"));
        EXPECT_FALSE(mostra(f, "gbEstoqueDisponibilidade"));
        EXPECT_EQ(c<QGroupBox>(f, "gbEstoqueVirtual")->title(), "Estoque Comercial");
        EXPECT_EQ(c<QToolButton>(f, "btnAtualizaEstoque")->toolTip(), "Atualizar Situação do Cliente");
        EXPECT_TRUE(texto(f, "lbVolumesComercial").isEmpty());
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        // 20 boxes less 2 reserved, and 200 kg less 20 reserved. The labels use a comma and three
        // decimals.
        EXPECT_EQ(texto(f, "lbVolumesComercial"), "18,000");
        EXPECT_EQ(texto(f, "lbQuantidadeComercial"), "180,000");
        EXPECT_EQ(texto(f, "lbUnidadeComercial"), "KG");
        // Another user's reservation is played by changing the row behind the form: 20 - 8 = 12
        // boxes and 200 - 80 = 120 kg. The labels must keep the old figures until the button asks
        // again.
        admin("UPDATE korva_mat.saldo_estoque SET quantidade_reservada = 8, peso_reservado = 80");
        EXPECT_EQ(texto(f, "lbVolumesComercial"), "18,000") << "until refreshed";
        c<QToolButton>(f, "btnAtualizaEstoque")->click();
        EXPECT_EQ(texto(f, "lbVolumesComercial"), "12,000");
        EXPECT_EQ(texto(f, "lbQuantidadeComercial"), "120,000");
        // the next item shows no stock until its product is chosen
        digita(f, "DBEdit2", "5", "DBEdit2");
        dialogs->reset();
        c<QToolButton>(f, "B_Novo")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // Insert state without a message means that the form has moved on to a fresh record, so
        // the empty labels below belong to the next item and the figures of P1 have not been
        // carried over.
        EXPECT_EQ(f.MainTable->state(), db::DataSetState::Insert);
        EXPECT_TRUE(texto(f, "lbVolumesComercial").isEmpty());
        EXPECT_TRUE(texto(f, "lbVolumesCota").isEmpty());
    });
}

TEST_F(ItemExtras, TheStockIsAskedForTheShippingDateElseTheDeliveryDate)
{
    // delivery after the lot's last day: nothing of it is available then
    admin("UPDATE korva_ven.pedido SET data_embarque = NULL, data_entrega = date_trunc('day', korva.sysdate()) + interval '5 days'"
          " WHERE sequencial_pedido = 101");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_TRUE(mostra(f, "gbEstoqueVirtual"));
        // Delivery is five days ahead and the lot ends in three, so the query returns no row. The
        // box remains visible with blank labels, not with zeros.
        EXPECT_TRUE(f.Q_Estoque_venda->isEmpty());
        EXPECT_TRUE(texto(f, "lbVolumesComercial").isEmpty());
    });
    // shipped before it: the shipping date counts
    admin("UPDATE korva_ven.pedido SET data_embarque = date_trunc('day', korva.sysdate()) + interval '2 days'"
          " WHERE sequencial_pedido = 101");
    // Delivery is still set to five days ahead, so the 18 boxes can only come from the shipping
    // date, two days ahead and within the lot's three.
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) { EXPECT_EQ(texto(f, "lbVolumesComercial"), "18,000"); });
}

TEST_F(ItemExtras, TheBoxByShippingFormCategoryAndUser)
{
    // an item shipped by hand shows no stock
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // Item 2, chosen by the last argument of abreItem, has mode B. Both boxes stay hidden,
        // although its product may well have stock.
        EXPECT_FALSE(mostra(f, "gbEstoqueVirtual"));
        EXPECT_FALSE(mostra(f, "gbEstoqueDisponibilidade"));
    }, 2);
    // a category that validates the quota and a user who checks stock: the quota of region 10
    admin(R"SQL(
UPDATE korva_ven.categoria_pedido SET utiliza_cota_estoque = 1;
UPDATE korva_rh.funcionario SET verifica_estoque = 1;
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) VALUES (1, 1, '2024-05-15');
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto) VALUES (1, 1, 1);
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
    quantidade_inicial, quantidade_realocada, vendido) VALUES (1, 1, 10, 40, 0, 10);
)SQL");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // The two boxes exclude each other: once the quota applies, the commercial stock
        // disappears even though the lot in warehouse 7 is still there.
        EXPECT_FALSE(mostra(f, "gbEstoqueVirtual"));
        EXPECT_TRUE(mostra(f, "gbEstoqueDisponibilidade"));
        EXPECT_EQ(c<QGroupBox>(f, "gbEstoqueDisponibilidade")->title(), "Estoque Vendas (Cota)");
        // The region's quota is 40 initial plus 0 moved less 10 sold, which leaves 30.
        EXPECT_EQ(texto(f, "lbVolumesCota"), "30,000");
        EXPECT_EQ(texto(f, "lbQuantidadeCota"), "45,000") << "30 of 1.5 kg";
        // With 25 sold, 40 - 25 = 15 are left. The quota box has its own refresh button, separate
        // from the one of the commercial stock.
        admin("UPDATE korva_ven.disponibilidade_regiao SET vendido = 25");
        c<QToolButton>(f, "SpeedButton1")->click();
        EXPECT_EQ(texto(f, "lbVolumesCota"), "15,000");
    });
}

TEST_F(ItemExtras, TheItemsChecksCompareTheQuantityWithTheStockShown)
{
    // with the automatic cut an item above the stock is told its remainder goes to the cuts
    admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 1");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // The quantity is measured against the 180 kg and not against the 18 boxes; compared with
        // the boxes, 150 would already be too much.
        digita(f, "DBEdit2", "150", "DBEdit2");
        c<QToolButton>(f, "B_Grava")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << "150 kg of 180: enough; " << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(item("quantidade::float8"), "150");
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // 190 is 10 above the 180 kg. The item is saved in full all the same, because with the
        // automatic cut the message only tells the user what will happen to the remainder.
        digita(f, "DBEdit2", "190", "DBEdit2");
        c<QToolButton>(f, "B_Grava")->click();
    });
    EXPECT_EQ(dialogs->texts(),
              QStringList{"Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!"});
    EXPECT_EQ(item("quantidade::float8"), "190");
}

TEST_F(ItemExtras, TheCampaignPanelAndTheCampaignsExit)
{
    campanha(6, "2024-05-10", "2024-05-15");   // valid on the issue date (its last day)
    campanha(7, "2024-05-01", "2024-05-14");   // over the day before
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_FALSE(mostra(f, "PnlItemPedidoCampanhaFIFO"));
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_TRUE(mostra(f, "PnlItemPedidoCampanhaFIFO"));
        // Entering the product was meant to lead on to the quantity, but the panel that has just
        // appeared takes the focus so that the campaign is asked for first.
        EXPECT_EQ(f.focusWidget(), c(f, "edtI_CamanhaFIFO"));
        // a code of no campaign
        digita(f, "edtI_CamanhaFIFO", "9", "DBEdit2");
        EXPECT_EQ(dialogs->texts(), QStringList{"Não foi localizado Campanha. Por favor verifique."});
        // A refused code holds the focus in the field, so the user cannot go on with a campaign
        // that does not exist.
        EXPECT_EQ(f.focusWidget(), c(f, "edtI_CamanhaFIFO"));
        // a campaign over before the issue date
        dialogs->reset();
        digita(f, "edtI_CamanhaFIFO", "7", "DBEdit2");
        EXPECT_EQ(dialogs->texts(), QStringList{"Data de vigência da campanha 7 está fora da data de emissão deste pedido!"});
        // Campaign 7 exists and has a description, but it ended on 14 May, one day before the
        // issue date. Nothing of it may be left on the item after the refusal.
        EXPECT_TRUE(f.MainTable->fieldByName("DESCRICAO_CAMPANHA").isNull());
        // the valid one: its description, and the price asked again with it
        dialogs->reset();
        // The price is changed behind the form so that a new lookup can be told apart from the
        // price already there: 2.75 appears only if the campaign's exit asks for it again.
        admin("UPDATE korva_ven.preco_tabela_produto SET preco_minimo = 2.75");
        digita(f, "edtI_CamanhaFIFO", "6", "DBEdit2");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(f.MainTable->fieldByName("DESCRICAO_CAMPANHA").asString(), "CAMPANHA 6");
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 2.75);
        // cleared: the description empties, the price stays
        admin("UPDATE korva_ven.preco_tabela_produto SET preco_minimo = 2.5");
        // The code is emptied with real key presses and the field is then left, because the work
        // is done on exit. The table's price has become 2.5 by now, so the 2.75 still on the item
        // shows that clearing the code does not look up the price again.
        test::focus(c(f, "edtI_CamanhaFIFO"));
        c<ui::DBEdit>(f, "edtI_CamanhaFIFO")->selectAll();
        test::keyClick(c(f, "edtI_CamanhaFIFO"), Qt::Key_Backspace);
        test::focus(c(f, "DBEdit2"));
        EXPECT_TRUE(f.MainTable->fieldByName("DESCRICAO_CAMPANHA").isNull());
        EXPECT_DOUBLE_EQ(f.MainTable->fieldByName("VALOR_UNITARIO").asFloat(), 2.75);
    });
}

TEST_F(ItemExtras, ACampaignOfAnotherAgentHidesThePanelAndClearsTheCode)
{
    campanha(6, "2024-05-10", "2024-05-15");
    // Product, price table and dates of campaign 6 still match; the agent is the only link that
    // does not, so it alone decides the result.
    admin("UPDATE korva_ven.campanha_fifo_representante SET codigo_representante = 2");
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        // The code is set before the product is chosen, to show that choosing the product removes
        // a campaign that does not apply and does more than hide its panel.
        f.MainTable->fieldByName("ID_CAMPANHA_FIFO").setAsInteger(6);
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        EXPECT_FALSE(mostra(f, "PnlItemPedidoCampanhaFIFO"));
        EXPECT_TRUE(f.MainTable->fieldByName("ID_CAMPANHA_FIFO").isNull());
    });
}

TEST_F(ItemExtras, TheCampaignSearchOffersTheValidCampaignsOfTheProduct)
{
    // Campaign 6 is valid on its last day, 7 ended the day before, and 8 is valid but belongs to
    // another agent. The search may leave out only 7.
    campanha(6, "2024-05-10", "2024-05-15");
    campanha(7, "2024-05-01", "2024-05-14");
    campanha(8, "2024-05-12", "2024-05-31");
    admin("UPDATE korva_ven.campanha_fifo_representante SET codigo_representante = 2 WHERE id_campanha_fifo = 8");
    QStringList oferecidas;
    QString titulo;
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        digita(f, "Codigo_Produto", "P1", "DBEdit2");
        // The handler has to be queued before the click, because the search runs as a modal dialog
        // and the click does not return until it is closed. The rows and the title are copied out
        // here, while the dialog still exists, and compared at the end.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
            titulo = p->windowTitle();
            for (int r = 0; r < p->Query->recordCount(); ++r)
                oferecidas << p->Query->valueAt(r, 0).toString();
            // The list starts with campaign 8, so the cursor is moved to 6 before B_OK takes the
            // current row. Without the move, the item would get 8.
            EXPECT_TRUE(p->Query->locate(p->Query->field(0).fieldName(), {db::Value(6)}));
            p->B_OK->click();
            // The handler gives no result of its own and leaves the outcome to the click on B_OK.
            return int(ui::mrNone);
        });
        c<QToolButton>(f, "B_Campanha")->click();
        // The search fills in the code and the description together, so the user does not have to
        // leave the field for the description to appear.
        EXPECT_EQ(f.MainTable->fieldByName("ID_CAMPANHA_FIFO").asInteger(), 6);
        EXPECT_EQ(f.MainTable->fieldByName("DESCRICAO_CAMPANHA").asString(), "CAMPANHA 6");
        // If the shared search form still exists, its title must be back to the general one, or
        // the next search would open under the campaign's name.
        if (framework::F_PesquisaGlobal5)
            EXPECT_EQ(framework::F_PesquisaGlobal5->windowTitle(), "Pesquisa");
    });
    EXPECT_EQ(titulo, "Pesquisa Campanha FIFO");
    EXPECT_EQ(oferecidas, (QStringList{"8", "6"})) << "newest first; neither agent nor table narrow the search";
}

TEST_F(ItemExtras, AStoredCampaignItemLocksItsCampaignAndPrice)
{
    campanha(6, "2024-05-10", "2024-05-15");
    // Only item 1 gets the campaign, directly in the table, so the form meets it as already stored
    // and not as just typed.
    admin("UPDATE korva_ven.item_pedido SET id_campanha_fifo = 6 WHERE sequencial_item_pedido = 1");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_TRUE(mostra(f, "PnlItemPedidoCampanhaFIFO"));
        // Field, search button and price are locked together: the price was given by the campaign,
        // so changing either one alone would leave the two out of step.
        EXPECT_FALSE(c(f, "edtI_CamanhaFIFO")->isEnabled());
        EXPECT_FALSE(c(f, "B_Campanha")->isEnabled());
        EXPECT_FALSE(c(f, "DBEdit3")->isEnabled());
        // The quota query must carry the item's campaign as well, even though the field that shows
        // it can no longer be edited.
        EXPECT_EQ(f.Q_Disponibilidade->paramByName("p_id_campanha_fifo").value().toInt(), 6) << "the quota of the campaign";
    });
}

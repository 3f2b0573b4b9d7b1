// The order detail's close and reopen as users meet them (offscreen): the checks before the
// close in their order and with their messages, the minimum order value and its exemptions, the
// leaving question, the automatic close of an order in a manifest, the messages after closing a
// distributed order, the reopen, and an order whose editing state cannot be read.
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "tests/orders/order_fixture.h"
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

class FechamentoForm : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Order 101: open, two items worth 65 (10 kg x 2.50 and 4 units x 10), to be validated again.
        admin("UPDATE korva_ven.pedido SET fechado = 0, revalidar_pedido = 1 WHERE sequencial_pedido = 101;"
              "UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 1;"
              "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (9, 1)");
    }
    // Opens the order for a change and runs fn on the shown detail.
    void abre(int numero, const std::function<void(TF_DigitacaoPedidoDetalhe*)>& fn)
    {
        openList();
        search();
        ASSERT_TRUE(locate(numero));
        bool rodou = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            fn(qobject_cast<TF_DigitacaoPedidoDetalhe*>(d));
            rodou = true;
            return int(ui::mrCancel);
        });
        list->B_AlteraClick();
        EXPECT_TRUE(rodou) << dialogs->texts().join("|").toStdString();
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
    }
    QString pedido(const QString& col, int key = 101)
    {
        return adminScalar(QString("SELECT %1 FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(col).arg(key));
    }
    // Clicks "&Fechar" and returns the first message it showed ("" for none).
    QString fecha(TF_DigitacaoPedidoDetalhe* f)
    {
        dialogs->shown.clear();
        EXPECT_EQ(f->B_FecharPedido->text(), "&Fechar");
        EXPECT_TRUE(f->B_FecharPedido->isEnabled());
        f->B_FecharPedido->click();
        return dialogs->shown.empty() ? QString() : dialogs->shown.front().message.text;
    }
};

} // namespace

TEST_F(FechamentoForm, CloseValidatesSavesClosesAndLeaves)
{
    bool aberta = true;
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_EQ(f->txtSituacaoPedido->text(), "Incompleto");
        EXPECT_EQ(f->txtSituacaoPedido->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(fecha(f), QString()) << dialogs->texts().join("|").toStdString();
        aberta = f->isVisible();
    });
    EXPECT_FALSE(aberta) << "a closed order leaves the detail";
    EXPECT_EQ(pedido("fechado || '/' || revalidar_pedido"), "1/0");
}

TEST_F(FechamentoForm, ChecksBeforeTheCloseInTheirOrder)
{
    struct Caso {
        const char* o_que;
        const char* preparo;
        const char* mensagem;
        ui::MsgKind tipo;
    } casos[] = {
        {"no items", "DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101",
         "Atenção! É Necessário informar os itens do pedido.", ui::MsgKind::Warning},
        {"the remittance client first",
         "DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101;"
         "UPDATE korva_ven.categoria_pedido SET gerar_nota_remessa = 1",
         "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.",
         ui::MsgKind::Warning},
        {"the planned quantity of a mix order",
         "UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1;"
         "UPDATE korva_ven.pedido SET quantidade_prevista = 1000 WHERE sequencial_pedido = 101",
         "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista para realizar "
         "o Fechamento do Pedido!",
         ui::MsgKind::Error},
        {"the validation's text, nothing applied",
         "INSERT INTO korva_ven.pkg_pedido_validacao VALUES (101, 'Cliente com títulos vencidos.')",
         "Cliente com títulos vencidos.", ui::MsgKind::Error},
        {"below the minimum of the charge kind",
         "UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 1500",
         "O Valor do pedido está abaixo do valor mínimo ( 1.500,00 ) para a Espécie Pagamento ( 91 )!", ui::MsgKind::Error},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.o_que);
        TearDown();
        SetUp();
        admin(QString::fromUtf8(c.preparo));
        abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
            EXPECT_EQ(fecha(f), QString::fromUtf8(c.mensagem));
            ASSERT_FALSE(dialogs->shown.empty());
            EXPECT_EQ(dialogs->shown.front().message.kind, c.tipo);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->B_FecharPedido->text(), "&Fechar");
            dialogs->answers.push_back(ui::No);   // leaving: the changes question
        });
        EXPECT_EQ(pedido("fechado || '/' || revalidar_pedido"), "0/1");
    }
}

// The client's own charge kinds and an item dispatched without a quantity free the order from
// the minimum; a mix order's planned quantity becomes the items' total.
TEST_F(FechamentoForm, MinimumExemptionsAndTheMixQuantityAfterTheClose)
{
    admin("UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 1500;"
          "INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (7, 91)");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) { EXPECT_EQ(fecha(f), QString()) << dialogs->texts().join("|").toStdString(); });
    EXPECT_EQ(pedido("fechado"), "1");

    admin("DELETE FROM korva_fin.especie_cobranca_cliente;"
          "UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.item_pedido SET expedido = 1, quantidade_expedido = 0 WHERE sequencial_item_pedido = 1");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) { EXPECT_EQ(fecha(f), QString()) << dialogs->texts().join("|").toStdString(); });
    EXPECT_EQ(pedido("fechado"), "1");

    admin("UPDATE korva_ven.pedido SET fechado = 0, quantidade_prevista = 3 WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1");
    QString total;
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        total = QString::number(qRound(f->Q_Item_Pedido->fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat()));
        EXPECT_EQ(fecha(f), QString()) << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(pedido("fechado || '/' || quantidade_prevista::int"), "1/" + total);
}

TEST_F(FechamentoForm, LeavingBelowTheMinimumAsksAndCancelDeletesTheItems)
{
    admin("UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 1500");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        dialogs->answers.push_back(ui::Ok);
        f->B_Sair->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        const ui::Message& m = dialogs->shown[0].message;
        EXPECT_EQ(m.text, "O Valor do pedido está abaixo do valor mínimo ( 1.500,00 ) para a Espécie Pagamento ( 91 )!\r"
                          "Deseja continuar digitando o pedido?");
        EXPECT_EQ(m.kind, ui::MsgKind::Error);
        EXPECT_EQ(m.buttons, (ui::Buttons{ui::Ok, ui::Cancel}));
        EXPECT_TRUE(f->isVisible()) << "OK goes back to the order";
        EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "2");
        dialogs->answers.push_back(ui::Cancel);
        f->B_Sair->click();
        EXPECT_FALSE(f->isVisible()) << "Cancel leaves";
    });
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "0");
    EXPECT_EQ(pedido("fechado"), "0");
}

// An open order that another user put into a manifest is closed by the save itself (no
// question), through the whole close.
TEST_F(FechamentoForm, SavingAnOrderInAManifestClosesIt)
{
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 9 WHERE sequencial_pedido = 101");
        dialogs->shown.clear();
        f->B_Grava->click();
        EXPECT_FALSE(dialogs->texts().contains("Fechar o pedido?")) << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(pedido("fechado || '/' || revalidar_pedido || '/' || sequencial_romaneio"), "1/0/9");

    // Without a manifest the save asks; Yes closes.
    admin("UPDATE korva_ven.pedido SET fechado = 0, sequencial_romaneio = NULL WHERE sequencial_pedido = 101");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        dialogs->shown.clear();
        dialogs->answers.push_back(ui::Yes);
        f->B_Grava->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Fechar o pedido?"});
    });
    EXPECT_EQ(pedido("fechado"), "1");
}

TEST_F(FechamentoForm, ClosingADistributedOrderTellsWhatHappensToItsStores)
{
    // keys of the store orders and their items from the sequences, above the fixture's own
    admin("SELECT setval('korva_ven.sq_pedido', 1000), setval('korva_ven.sq_item_pedido', 1000);"
          "UPDATE korva_ven.pedido SET distribuicao_rede = 1 WHERE sequencial_pedido = 101;"
          "INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia) VALUES (71, 'LOJA UM', 'LOJA UM');"
          "INSERT INTO korva_ven.pedido_distribuicao_rede (id_pedido_distribuicao_rede, sequencial_item_pedido,"
          " codigo_cliente_1, quantidade_1) VALUES (1, 1, 71, 4), (2, 2, 71, 4)");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) { fecha(f); });
    EXPECT_EQ(dialogs->texts().last(), "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.");
    EXPECT_EQ(dialogs->shown.back().message.kind, ui::MsgKind::Information);
    EXPECT_EQ(pedido("situacao || '/' || fechado"), "C/1");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido_origem = 101"), "1");

    // Waiting for approval: nothing generated yet.
    admin("UPDATE korva_ven.pedido SET situacao = 'E', fechado = 0, distribuicao_rede = 1 WHERE sequencial_pedido = 103;"
          "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,"
          " valor_unitario, tipo_unidade_medida, expedido) VALUES (31, 103, 1, 5, 10, 'P', 0)");
    abre(103, [&](TF_DigitacaoPedidoDetalhe* f) { fecha(f); });
    EXPECT_EQ(dialogs->texts().last(), "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que "
                                       "no momento da aprovação a distribuição será gerada automativamente!");
    EXPECT_EQ(dialogs->shown.back().message.kind, ui::MsgKind::Warning);
    EXPECT_EQ(pedido("situacao || '/' || fechado", 103), "E/1");
}

// A closed order opens locked with "&Reabrir"; a user without the permission is refused; with it
// the order opens again to be validated again and its inputs are usable as before.
TEST_F(FechamentoForm, ReopenUnderThePermission)
{
    admin("UPDATE korva_ven.pedido SET fechado = 1, revalidar_pedido = 0 WHERE sequencial_pedido = 101;"
          "UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 0");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_EQ(f->B_FecharPedido->text(), "&Reabrir");
        EXPECT_TRUE(f->B_FecharPedido->isEnabled());
        EXPECT_FALSE(f->B_Novo->isEnabled());
        EXPECT_TRUE(f->DBEdit3->isReadOnly());
        EXPECT_TRUE(f->B_Sair->isEnabled());
        dialogs->shown.clear();
        f->B_FecharPedido->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"});
        EXPECT_EQ(f->B_FecharPedido->text(), "&Reabrir");
        EXPECT_EQ(pedido("fechado || '/' || revalidar_pedido"), "1/0");

        admin("UPDATE korva_rh.funcionario SET permite_reabrir_pedido = 1");
        dialogs->shown.clear();
        f->B_FecharPedido->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(pedido("fechado || '/' || revalidar_pedido"), "0/1");
        EXPECT_EQ(f->B_FecharPedido->text(), "&Fechar");
        EXPECT_EQ(f->MainTable->fieldByName("FECHADO").asInteger(), 0);
        EXPECT_TRUE(f->B_Novo->isEnabled());
        EXPECT_FALSE(f->DBEdit3->isReadOnly());
        EXPECT_EQ(f->txtSituacaoPedido->text(), "Incompleto");
        dialogs->answers.push_back(ui::No);
    });
}

// The editing state cannot be read (here: no access to the electronic invoices): the failure is
// shown and every input stays locked, none half open.
TEST_F(FechamentoForm, AFailureOfTheEditingStateLocksTheInputs)
{
    admin("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101;"
          "REVOKE SELECT ON korva_nfe.nota_fiscal FROM korva_user");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_TRUE(dialogs->shown.front().message.text.contains("nota_fiscal")) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown.front().message.kind, ui::MsgKind::Error);
        for (const char* nome : {"B_TabelaPreco", "B_CondicaoPagamento", "B_EspeciePagamento", "B_FecharPedido", "B_Grava"})
            EXPECT_FALSE(f->findChild<QWidget*>(nome)->isEnabled()) << nome;
        for (ui::DBEdit* e : {f->DBEdit5, f->DBEdit6, f->DBEdit11})
            EXPECT_TRUE(e->isReadOnly() || !e->isEnabled()) << e->objectName().toStdString();
        EXPECT_TRUE(f->B_Sair->isEnabled());
        dialogs->answers.push_back(ui::No);
    });
}

// The card payment link is made before the close: it stays when the database then refuses the
// close, and a failure to make it stops the close.
TEST_F(FechamentoForm, TheCardLinkComesFirstAndItsFailureStopsTheClose)
{
    admin("INSERT INTO korva_ven.pkg_pedido_validacao VALUES (101, 'Recusado.')");
    abre(101, [&](TF_DigitacaoPedidoDetalhe* f) {
        QStringList passos;
        f->cardPaymentLink = [&] { passos << "link com fechado " + pedido("fechado"); };
        EXPECT_EQ(fecha(f), "Recusado.");
        EXPECT_EQ(passos, QStringList{"link com fechado 0"});
        admin("DELETE FROM korva_ven.pkg_pedido_validacao");
        f->cardPaymentLink = [] { throw AppError("Erro ao comunicar com a Cielo \rsem resposta"); };
        EXPECT_EQ(fecha(f), "Erro ao comunicar com a Cielo \rsem resposta");
        EXPECT_EQ(pedido("fechado"), "0");
        EXPECT_TRUE(f->isVisible());
        dialogs->answers.push_back(ui::No);
    });
}

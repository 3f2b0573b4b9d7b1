// The order's card payment link (offscreen, the real payment-link client on the fake acquirer):
// only an order paid through the checkout integration calls the acquirer; the link is made
// after the order's save, so the client's own writes to the order never wait for a lock; a
// refusal stops the close with the wrapped message and the order saved; the deletion of a link
// whose pre-authorisation was sent is refused.
#include "platform/app_error.h"
#include "platform/ui/data_controls.h"
#include "tests/orders/order_fixture.h"
#include "tests/support/fake_acquirer.h"
#include "tests/support/qt_print.h"
#include <QTemporaryDir>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

class LinkCartao : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        acquirer = std::make_unique<test::FakeAcquirer>(dir.path());
        qputenv("KORVA_CHECKOUT_CA_FILE", acquirer->caFile().toLocal8Bit());
        qputenv("KORVA_CHECKOUT_CONNECT_TIMEOUT_MS", "1000");
        qputenv("KORVA_CHECKOUT_TIMEOUT_MS", "1500");
        qputenv("KORVA_CHECKOUT_LOCK_TIMEOUT_MS", "300");
        // Order 101 open; charge kinds: 50 card through the checkout, 51 card of another API, 52 a slip.
        admin(QStringLiteral(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0, revalidar_pedido = 1 WHERE sequencial_pedido = 101;
INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, token, validade_token)
  VALUES (1, 'CIELO', '%1/', 'cliente', 'segredo', 'token-0', korva.sysdate() + interval '1 hour');
INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
  (1, 1, 'CriarLinkPagamento', 'public/v1/products'), (4, 1, 'ExcluirLinkPagamento', 'public/v1/products'),
  (9, 1, 'Token', 'public/v2/token');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, id_integracao_api,
                                        prec_acresc_pre_autorizado)
  VALUES (50, 'CARTAO CHECKOUT', 'CT', 1, 1, 0), (51, 'CARTAO OUTRA API', 'CT', 2, 1, 0), (52, 'BOLETO', 'BO', 0, NULL, 0);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca) VALUES (1, 50), (1, 51), (1, 52);
)SQL").arg(acquirer->baseUrl()));
    }
    void TearDown() override
    {
        acquirer.reset();
        OrderFixture::TearDown();
    }
    QString pedido(const QString& colunas)
    {
        return adminScalar(QString("SELECT concat_ws('|', %1) FROM korva_ven.pedido WHERE sequencial_pedido = 101").arg(colunas));
    }
    QTemporaryDir dir;
    std::unique_ptr<test::FakeAcquirer> acquirer;
};

TEST_F(LinkCartao, OnlyAnOrderPaidThroughTheCheckoutCallsTheAcquirer)
{
    for (int especie : {91, 51, 52}) {
        SCOPED_TRACE(especie);
        admin(QString("UPDATE korva_ven.pedido SET id_especie_cobranca = %1 WHERE sequencial_pedido = 101").arg(especie));
        abreDetalhe(101, [](TF_DigitacaoPedidoDetalhe& d) {
            d.GeraSuperLinkCartao();
            d.ExcluiSuperLinkCartao();
        });
        EXPECT_EQ(acquirer->requests().size(), 0u);
        EXPECT_EQ(pedido("id_link"), "");
    }
    // A card order: the change typed is saved first, then the link is made (the client writes the
    // order on its own connection, which would wait for a lock the detail still held).
    admin("UPDATE korva_ven.pedido SET id_especie_cobranca = 50 WHERE sequencial_pedido = 101");
    abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
        d.MainTable->edit();
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setValue(db::Value("PC-77"));
        d.GeraSuperLinkCartao();
        EXPECT_EQ(d.MainTable->state(), db::DataSetState::Edit);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    ASSERT_EQ(acquirer->requests().size(), 1u);
    EXPECT_EQ(acquirer->requests()[0].method, "POST");
    EXPECT_EQ(pedido("pedido_cliente, id_link").toStdString(), "PC-77|lnk-1");
}

TEST_F(LinkCartao, ARefusalStopsTheCloseWithTheOrderSaved)
{
    admin("UPDATE korva_ven.pedido SET id_especie_cobranca = 50 WHERE sequencial_pedido = 101");
    acquirer->script("POST", "/api/public/v1/products",
                     test::jsonAnswer(500, R"({"message":"Merchant blocked"})"));
    bool aberta = false;
    abreDetalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.MainTable->edit();
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setValue(db::Value("PC-88"));
        d.B_FecharPedido->click();
        ASSERT_FALSE(dialogs->shown.empty());
        const QString texto = dialogs->shown.front().message.text;
        EXPECT_TRUE(texto.startsWith("Erro ao comunicar com a Cielo \r")) << texto.toStdString();
        EXPECT_GT(texto.size(), QString("Erro ao comunicar com a Cielo \r").size()) << "the acquirer's own text follows";
        EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
        aberta = d.isVisible();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(pedido("pedido_cliente, fechado").toStdString(), "PC-88|0");

    // Answered: the link is made and the order closed.
    acquirer->clearScripts();
    dialogs->reset();
    abreDetalhe(101, [](TF_DigitacaoPedidoDetalhe& d) { d.B_FecharPedido->click(); });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(pedido("fechado, id_link").toStdString(), "1|lnk-1");
}

TEST_F(LinkCartao, DeletingALinkWhosePreAuthorisationWasSentIsRefused)
{
    admin("UPDATE korva_ven.pedido SET id_especie_cobranca = 50, id_link = 'lnk-5', order_number_link = 'ord-5'"
          " WHERE sequencial_pedido = 101");
    abreDetalhe(101, [this](TF_DigitacaoPedidoDetalhe& d) {
        try {
            d.ExcluiSuperLinkCartao();
            ADD_FAILURE() << "not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui "
                                   "Pagamento por meio de Cartão de Crédito, porque já foi enviado Requisição de "
                                   "Pré-Autorização para a Operadora do Cartão!");
        }
        EXPECT_EQ(acquirer->requests().size(), 0u);
        // Without the order number the link is deleted at the acquirer.
        admin("UPDATE korva_ven.pedido SET order_number_link = NULL WHERE sequencial_pedido = 101");
        d.ExcluiSuperLinkCartao();
        ASSERT_EQ(acquirer->requests().size(), 1u);
        EXPECT_EQ(acquirer->requests()[0].method, "DELETE");
    });
}

} // namespace

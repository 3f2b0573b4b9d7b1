// The demo's card orders on the fake acquirer, through the order list and the detail as the
// library wires them: the open card order of the checkout closes with its payment link, and a
// refusal of the acquirer stops the close with the order saved and open.
#include "library/approvals_wiring.h"
#include "library/payments_wiring.h"
#include "tests/library/demo_order_fixture.h"
#include "tests/support/fake_acquirer.h"
#include "tests/support/order_detail_opening.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace korva;

namespace {

class DemoLinkCartao : public test::DemoOrderFixture {
protected:
    void SetUp() override
    {
        DemoOrderFixture::SetUp();
        library::wirePayments();
        library::wireApprovals();
        ASSERT_TRUE(dir.isValid());
        acquirer = std::make_unique<test::FakeAcquirer>(dir.path());
        qputenv("KORVA_CHECKOUT_CA_FILE", acquirer->caFile().toLocal8Bit());
        qputenv("KORVA_CHECKOUT_CONNECT_TIMEOUT_MS", "1000");
        qputenv("KORVA_CHECKOUT_TIMEOUT_MS", "1500");
        // The demo's registration points at the fake of this run (scripts/demo does the same).
        admin(QStringLiteral("UPDATE korva_mat.integracao_api SET url = '%1/' WHERE id_integracao_api = 1").arg(acquirer->baseUrl()));
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
    }
    void TearDown() override
    {
        acquirer.reset();
        library::unwireApprovals();
        library::unwirePayments();
        DemoOrderFixture::TearDown();
    }
    QString pedido(int numero, const QString& colunas)
    {
        return adminScalar(
            QString("SELECT concat_ws('|', %1) FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(colunas).arg(numero));
    }
    // Today's orders of company 1 listed, the order opened for a change; `f` runs on its detail.
    void abreDetalhe(int numero, const std::function<void(orders::TF_DigitacaoPedidoDetalhe&)>& f)
    {
        abreListaDeHoje(1, false);
        ASSERT_TRUE(list->MainTable->locate("NUMERO_PEDIDO", {db::Value(numero)}));
        test::alteraPedidoListado(*list, *dialogs, f);
    }
    QTemporaryDir dir;
    std::unique_ptr<test::FakeAcquirer> acquirer;
};

TEST_F(DemoLinkCartao, TheOpenCheckoutOrderClosesWithItsLink)
{
    abreDetalhe(7407, [](orders::TF_DigitacaoPedidoDetalhe& d) { d.B_FecharPedido->click(); });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    ASSERT_EQ(acquirer->requests().size(), 2u);   // the token, then the link
    EXPECT_EQ(acquirer->requests()[1].method, "POST");
    EXPECT_EQ(pedido(7407, "fechado, id_link").toStdString(), "1|lnk-1");
}

TEST_F(DemoLinkCartao, ARefusalStopsTheCloseWithTheOrderOpen)
{
    acquirer->script("POST", "/api/public/v1/products", test::jsonAnswer(500, R"({"message":"Merchant blocked"})"));
    abreDetalhe(7407, [](orders::TF_DigitacaoPedidoDetalhe& d) {
        d.B_FecharPedido->click();
        EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    });
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_TRUE(dialogs->shown.back().message.text.startsWith("Erro ao comunicar com a Cielo \r"))
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(pedido(7407, "fechado, id_link").toStdString(), "0");
}

} // namespace

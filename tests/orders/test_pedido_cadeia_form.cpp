// The last steps of the save chain wired to the open detail: a refusal ticks the detail's
// delivery-date box, shows its message and keeps the order; the registry situation reaches the
// detail's box and its "&Habilitar Pedido".
#include "tests/orders/pedido_cabecalho_form_fixture.h"
#include <QCheckBox>
#include <QToolButton>

using namespace korva;

namespace {

class HeaderChainForm : public test::HeaderFormFixture {};

TEST_F(HeaderChainForm, TheExportLayoutWantsADeliveryDateAndTicksItsBox)
{
    admin("UPDATE korva_ven.parametros SET layout_exportacao_dados = 3; UPDATE korva_ven.pedido SET data_entrega = NULL");
    altera([&](Detalhe* f) {
        f->CheckBox1->setChecked(false);
        f->B_Grava->click();
        EXPECT_TRUE(f->isVisible()) << "the refused save keeps the form open";
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().message.text, "É necessário informar a data de entrega!");
        EXPECT_EQ(dialogs->shown.back().message.kind, ui::MsgKind::Information);
        EXPECT_TRUE(f->CheckBox1->isChecked());
    });
}

TEST_F(HeaderChainForm, TheClientsRegistrySituationReachesTheDetailsBox)
{
    // A category that consults the registry; a client changed to an individual: enabled without a query.
    admin("UPDATE korva_ven.categoria_pedido SET consulta_sit_cliente_sefaz = 1;"
          "UPDATE korva_fin.cliente SET tipo_pessoa = 'F'");
    altera([&](Detalhe* f) {
        f->MainTable->fieldByName("CODIGO_CLIENTE").setAsInteger(8);
        f->MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsInteger(800);
        f->B_Grava->click();
        EXPECT_EQ(f->MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "H") << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(f->btnHabilitaPedido->isEnabled());
    });
    EXPECT_EQ(adminScalar("SELECT situacao_sintegra FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "H");
}

} // namespace

// The loading dialog on the real database: listing, adding with positions, the Marchant and
// cost-object rules, removal, up and down, the "Romaneio" button and closing.
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace korva;
using korva::test::CarregamentoTest;
using korva::test::control;

namespace {
QToolButton* botao(const auto& f, const char* nome) { return control<QToolButton>(f, nome); }
} // namespace

TEST_F(CarregamentoTest, OpensOnTheOrdersThatMayBeLoaded)
{
    pedido(201);
    pedido(202, "situacao = 'C'");                       // cancelled
    pedido(203, "situacao_sintegra = 'B'");              // blocked in the registry
    pedido(204, "data_emissao = data_emissao - interval '1 day'");      // outside the period
    pedido(205);
    admin("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 205");   // without items
    pedido(206, "id_equipe_venda = 2");                  // a team the user is not in
    romaneio(900);
    pedido(207, "sequencial_romaneio = 900");            // already on a manifest
    abre();
    EXPECT_EQ(listados(), (QStringList{"201"}));
    EXPECT_EQ(F->windowTitle(), "-");
    EXPECT_TRUE(botao(F, "b_Adiciona")->isEnabled());
    EXPECT_FALSE(botao(F, "b_Enviar")->isEnabled());
    EXPECT_TRUE(botao(F, "B_Sair")->isEnabled());
}

TEST_F(CarregamentoTest, NewManifestNumbersTheOrdersOneAndTwoByNumber)
{
    pedido(211, "numero_pedido = 52");
    pedido(212, "numero_pedido = 51");
    abre();
    seleciona({211, 212});
    botao(F, "b_Adiciona")->click();
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    const QString r = scalar("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = 211");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(posicoes(r.toInt()), "212:1,211:2");
    EXPECT_EQ(scalar("SELECT concat_ws('|', codigo_empresa, usuario_visto, codigo_modalidade_frete, sequencial_regiao_venda)"
                     " FROM korva_ven.romaneio WHERE sequencial_romaneio = " + r),
              "1|KORVA_APP|9|10");
    EXPECT_EQ(F->sequencial_romaneio, r);
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_EQ(noPainel(), (QStringList{"212", "211"}));
    EXPECT_EQ(control<QLabel>(F, "Label4")->text(), "2");
    EXPECT_EQ(control<QLabel>(F, "Label5")->text(), "20,000 KG");
    EXPECT_EQ(control<QGroupBox>(F, "GroupBoxRomaneio")->title(), " Romaneio Número - " + r);
    EXPECT_FALSE(botao(F, "B_Sair")->isEnabled());
    EXPECT_TRUE(botao(F, "b_Enviar")->isEnabled());
}

// The order header's category and panels (offscreen): the category dataset that decides the
// tabs, the credit block and the item flags; the reserved-number panel of country 5860; the
// heights the stacked header panels take from what they show; Escape in the client field.
#include "orders/detalhe/pedido_partes_rules.h"
#include "tests/orders/pedido_cabecalho_form_fixture.h"
#include <QGroupBox>
#include <QShortcut>
#include <QTabWidget>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// Checks the header's layout rule twice, first as a pure calculation over pairs of visibility and
// height, then on the real form, which the fixture opens offscreen and hands to a lambda. The form
// tests seed the database before opening, because opening is what first reads the category and
// decides tabs, panels and flags. Inside the lambda they call exit handlers or type into fields,
// then read widget state. Data changed while the form is open counts only once a handler or check
// reads it again, so each such change is followed by a call that does so.
TEST(HeaderPanels, HeightsOfTheVisiblePanels)
{
    using orders::detalhe::Painel;
    // The list abaixo holds only the panels stacked beside the category block; the block's own
    // result is added to them, so the first case gives 155 + 20 + 22 = 197.
    struct Case {
        const char* what;
        std::vector<Painel> categoria;
        bool sefaz, categoriaVisivel;
        std::vector<Painel> abaixo;
        int esperadaCategoria, esperadaAbaixo;
    };
    // Third case: 100 + 25 = 125 is raised to the registry minimum of 170, and 20 below makes 190.
    // Fourth: 150 + 30 + 25 = 205 already exceeds 170, so the minimum adds nothing. Last: the
    // block still gets its 170, but being hidden it is left out of the second sum, which is 20 +
    // 22 = 42.
    const Case cases[] = {
        {"visible parts add up", {{true, 100}, {true, 30}, {true, 25}}, false, true, {{true, 20}, {true, 22}}, 155, 197},
        {"hidden parts count nothing", {{true, 100}, {false, 30}, {true, 25}}, false, true, {{false, 20}, {true, 22}}, 125, 147},
        {"the registry box keeps 170", {{true, 100}, {false, 30}, {true, 25}}, true, true, {{true, 20}}, 170, 190},
        {"taller than 170 stays", {{true, 150}, {true, 30}, {true, 25}}, true, true, {}, 205, 205},
        {"a hidden category block", {{true, 100}}, true, false, {{true, 20}, {true, 22}}, 170, 42},
    };
    for (const Case& c : cases) {
        const orders::detalhe::AlturasPaineis a =
            orders::detalhe::alturasPaineis(c.categoria, c.sefaz, c.categoriaVisivel, c.abaixo);
        EXPECT_EQ(a.categoriaTabelaCondicao, c.esperadaCategoria) << c.what;
        EXPECT_EQ(a.abaixoEdits, c.esperadaAbaixo) << c.what;
    }
}

class HeaderPanelsForm : public test::HeaderFormFixture {};

TEST_F(HeaderPanelsForm, StackedPanelsTakeTheHeightsOfWhatTheyShow)
{
    // ON CONFLICT DO NOTHING lets the insert run whether or not the link between category 91 and
    // representative 1 is already there.
    admin("INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (91, 1) ON CONFLICT DO NOTHING");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        // isHidden reads the widget's own flag, so a panel still counts when an ancestor is not on
        // screen, and sizeHint does not depend on the height the form has already forced on it.
        auto altura = [](QWidget* w) { return w->isHidden() ? 0 : w->sizeHint().height(); };
        // A height is fixed when minimum and maximum agree; -1 marks a panel left flexible, which
        // can never match an expected sum.
        auto fixa = [](QWidget* w) { return w->minimumHeight() == w->maximumHeight() ? w->maximumHeight() : -1; };
        // Worked out anew at each call, so it follows panels hidden later. The category block
        // enters with its fixed height and not its size hint, since the registry box may have
        // raised it above its parts.
        auto abaixo = [&] {
            return altura(f->Panel7) + altura(f->Panel_Agente_Cliente) + altura(f->Panel_EquipeVenda) +
                   altura(f->Panel_AgenteCliente) + altura(f->Panel_Secao) + fixa(f->Panel_Categoria_Tabela_Condi_Esp);
        };
        const int partes = altura(f->Panel4) + altura(f->pnlNotaDevolucao) + altura(f->pnlDataEntrega);
        // With parts of 170 or more, the minimum and the plain sum would be the same number and
        // the check below could not tell which rule was applied.
        ASSERT_LT(partes, 170) << "the test needs parts lower than the registry box";
        ASSERT_TRUE(f->gbConsultaSefaz->isVisibleTo(f)) << "a null registry switch consults";
        EXPECT_EQ(fixa(f->Panel_Categoria_Tabela_Condi_Esp), 170) << "room beside the registry box";
        EXPECT_EQ(fixa(f->Panel_Abaixo_DbEdits), abaixo());

        // without the registry box the block takes its parts; the return note adds its own
        admin("UPDATE korva_ven.categoria_pedido SET consulta_sit_cliente_sefaz = 0");
        f->MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(91);
        // The box is hidden by hand before the exit handler runs, so that the handler no longer
        // finds a reason to keep 170 and falls back to the sum of the parts.
        f->gbConsultaSefaz->hide();
        f->DBEdit3Exit();   // a category left as it was adjusts the heights only
        EXPECT_EQ(fixa(f->Panel_Categoria_Tabela_Condi_Esp), partes);
        EXPECT_EQ(fixa(f->Panel_Abaixo_DbEdits), abaixo());
        // abaixo() leaves the hidden panel out at once, while the form's fixed height still dates
        // from the previous exit; the two agree only if the handler recalculates.
        f->Panel_EquipeVenda->hide();
        f->DBEdit3Exit();
        EXPECT_EQ(fixa(f->Panel_Abaixo_DbEdits), abaixo()) << "a hidden team panel takes no room";
    });
}

TEST_F(HeaderPanelsForm, EscapeInTheClientFieldGoesBackToTheRepresentative)
{
    novo([&](TF_DigitacaoPedidoDetalhe* f) {
        // The shortcut is looked up by object name, so a rename makes findChild return null and
        // the assertion stops the test before the pointer is used.
        auto* esc = f->findChild<QShortcut*>("DBEdit4_Esc");
        ASSERT_TRUE(esc);
        EXPECT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
        // With WidgetShortcut the key fires only while the shortcut's parent widget itself has the
        // focus; a wider context would take Escape from the rest of the form.
        EXPECT_EQ(esc->context(), Qt::WidgetShortcut) << "Escape elsewhere still closes the form";
        f->DBEdit4->setFocus();
        // Emitting the signal runs the connected code directly, without needing an active window
        // or a delivered key event.
        emit esc->activated();
        // QWidget::focusWidget gives the child that last received setFocus within this form, which
        // holds even when the window is not the active one.
        EXPECT_EQ(f->focusWidget(), f->DBEdit1);
        EXPECT_TRUE(f->isVisible());
        // A disabled widget refuses the focus, so this forces the fallback to the panel around the
        // client field.
        f->DBEdit1->setEnabled(false);
        f->DBEdit4->setFocus();
        emit esc->activated();
        EXPECT_EQ(f->focusWidget(), f->Panel_AgenteCliente) << "the representative cannot take it";
    });
}

// The category dataset: reopened by the tabs rule, the category exit and the credit check,
// its opening sets the item flags; the credit check reads the category's block from it.
TEST_F(HeaderPanelsForm, TheCategoryDatasetDecidesTabsCreditBlockAndItemFlags)
{
    // All flags go in before the form opens. Client 8 is the order's remittance client and its
    // only seeded history row is a block of reason 7, which is what brings up the registry warning
    // on the remittance tab.
    admin(R"SQL(
UPDATE korva_ven.categoria_pedido SET informar_qtde_aux_mov_estoque = 1, utiliza_cota_estoque = 1, bloqueio_por_limite = 1,
       gerar_nota_remessa = 1;
INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante) VALUES (91, 1) ON CONFLICT DO NOTHING;
UPDATE korva_fin.cliente SET bloqueio_limite = 1, limite_credito = 500 WHERE codigo_cliente = 7;
UPDATE korva_ven.pedido SET codigo_cliente_remessa = 8 WHERE sequencial_pedido = 101;
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
  VALUES (1, '2024-05-01', 'INATIVO NA SEFAZ', 'B', 8, 'X', 7);
)SQL");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        ASSERT_TRUE(f->Q_Categoria->active());
        EXPECT_EQ(f->Q_Categoria->fieldByName("GERAR_NOTA_REMESSA").asInteger(), 1);
        EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabRemessaContaOrdem)));
        EXPECT_FALSE(f->tabRemessaContaOrdemPanelSituacaoSEFAZ->isHidden()) << "the remittance client was inactive";
        // The column is already 1 here; the flag also needs the METODO_M calculation, which is set
        // further down, so both conditions are tried apart.
        EXPECT_EQ(f->vExigeInfQtdeAuxiliar, 0) << "only with METODO_M";
        EXPECT_TRUE(f->vValidarCotaEstoqueComercial);

        // The limit is inclusive: an order equal to the available amount passes and one cent more
        // exceeds it.
        const double disponivel = f->Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat();
        EXPECT_TRUE(f->UltrapassouLimiteCredito(disponivel + 0.01, false));
        EXPECT_FALSE(f->UltrapassouLimiteCredito(disponivel, false));
        // This changes the database only. The credit check below reopens the category, so the
        // amount refused a moment ago now passes and the item flags are worked out again; the
        // calculation method must therefore be set before that call.
        admin("UPDATE korva_ven.categoria_pedido SET bloqueio_por_limite = 0, utiliza_cota_estoque = 0");
        list->vCalculoFaturamento = "METODO_M";
        EXPECT_FALSE(f->UltrapassouLimiteCredito(disponivel + 0.01, false)) << "the category no longer blocks";
        EXPECT_EQ(f->vExigeInfQtdeAuxiliar, 1) << "set again as the category reopened";
        EXPECT_FALSE(f->vValidarCotaEstoqueComercial);

        // a category without remittance notes hides the tab and empties the remittance client
        admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, gerar_nota_remessa)"
              " VALUES (92, 'SEM REMESSA', 1, 0);"
              "INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante)"
              " VALUES (92, 1)");
        // The empty dialog list shows that category 92 was accepted, so the hidden tab and the
        // emptied client come from its GERAR_NOTA_REMESSA of 0 and not from a refusal.
        test::HeaderFormFixture::digita(f->DBEdit3, "92");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(f->Q_Categoria->fieldByName("GERAR_NOTA_REMESSA").asInteger(), 0);
        EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabRemessaContaOrdem)));
        EXPECT_TRUE(f->MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").isNull());
    });
}

// Country 5860: the reserved-number panel follows the category at opening and on its exit
// (and decides the save chain's reserved-number step); elsewhere the category leaves it hidden.
TEST_F(HeaderPanelsForm, ReservedNumberPanelOfCountry5860)
{
    // Category 91 alone gets the flag; 92 is inserted without naming the column, so it stands for
    // a category that reserves no numbers.
    admin("UPDATE korva_ven.categoria_pedido SET utiliza_numeracao_nf_reservada = 1 WHERE sequencial_categoria_pedido = 91;"
          "INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa) VALUES (92, 'COMUM', 1);"
          "INSERT INTO korva_ven.categoria_pedido_representante (sequencial_categoria_pedido, codigo_representante)"
          " VALUES (92, 1)");
    // The category already has the flag at this first opening, so the hidden panel shows that the
    // flag alone is not enough.
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_TRUE(f->pnlNumeroReservado->isHidden()) << "another country";
        EXPECT_FALSE(f->numeroReservadoVisivel());
    });
    // Nothing but the country differs between the two openings, and the form is opened again so
    // that it starts from the new setting.
    admin("UPDATE korva.config_korva SET codigo_pais_empresa = 5860");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_FALSE(f->pnlNumeroReservado->isHidden());
        EXPECT_TRUE(f->numeroReservadoVisivel());
        test::HeaderFormFixture::digita(f->DBEdit3, "92");
        EXPECT_FALSE(f->numeroReservadoVisivel()) << "a category without reserved numbers";
    });
}

} // namespace

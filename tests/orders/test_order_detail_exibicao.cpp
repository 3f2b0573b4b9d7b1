// The order detail's opening as users see it (offscreen): what each setting and each column of
// the order shows, hides, locks or focuses, read as tables over settings and rows.
#include "orders/lista/consulta_pedido.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "tests/orders/order_fixture.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// abre carries the common path: reopen the order, build a fresh list, open the detail, run the
// checks, and take the list down again. The static helpers turn what is painted or hidden into
// plain true or false, so the tables below can state it.
class OrderDetailShowing : public test::OrderFixture {
protected:
    // Opens order 101 for a change (or a new order) and runs `look` on the shown detail.
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe*)>& look, bool novo = false)
    {
        admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101");
        openList();
        search();
        // A fatal assertion in a helper leaves only the helper, not the test that called it. The
        // loops below therefore go on to their next row.
        ASSERT_TRUE(locate(101));
        // Without this flag a detail that never opened would pass unnoticed, since the
        // expectations inside look would not run at all.
        bool visto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            look(qobject_cast<TF_DigitacaoPedidoDetalhe*>(d));
            visto = true;
            return int(ui::mrCancel);
        });
        dialogs->answers.push_back(ui::No);
        novo ? list->B_NovoClick() : list->B_AlteraClick();
        ASSERT_TRUE(visto) << dialogs->texts().join("|").toStdString();
        // Clearing the pointer and destroying the list makes the next call start with new forms,
        // which read the settings and the row afresh.
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
    }
    // A field counts as grey when its background has the same colour as a button face, whatever
    // that colour is in the running style.
    static bool grey(QWidget* w) { return w->palette().color(QPalette::Base) == w->palette().color(QPalette::Button); }
    // A page that is not in the tab widget has index -1 and reads as hidden.
    static bool tabShown(QTabWidget* t, QWidget* page) { return t->isTabVisible(t->indexOf(page)); }
    static bool columnShown(ui::DataGrid* g, const char* field)
    {
        // The column is looked up by its field name, so the order of the columns in the grid does
        // not matter. A field without a column counts as not shown.
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i).fieldName == QLatin1String(field))
                return !g->isColumnHidden(i);
        return false;
    }
};

// Settings of the installation, the company and the user against the controls they decide.
TEST_F(OrderDetailShowing, SettingsShowHideAndLockTheirControls)
{
    // The permission row is inserted once with the right off. The loop and the case settings only
    // update it, so it must exist before the first pass.
    admin("INSERT INTO korva_ven.permissao_analise_credito (usuario, codigo_empresa, solicitar_credito)"
          " VALUES ('KORVA_APP', 1, 0)");
    // The settings text may hold several statements. The other members state the expected display:
    // the price-table columns, the stretched grid, the credit button with its hint, and whether
    // the charge kind can be typed.
    struct Case {
        const char* what;
        const char* settings;
        bool colunasTabela, ajusta, credito;
        const char* dica;
        bool especieLivre;
    } cases[] = {
        {"defaults", "UPDATE korva.config_korva SET multi_tabela_app_pedido = 0", false, true, false,
         "Você não possui permissão para Solicitar Crédito!", true},
        {"several price tables", "UPDATE korva.config_korva SET multi_tabela_app_pedido = 1", true, false, false,
         "Você não possui permissão para Solicitar Crédito!", true},
        {"credit control without permission", "UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1", false,
         true, true, "Você não possui permissão para Solicitar Crédito!", true},
        {"credit control with permission",
         "UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1;"
         "UPDATE korva_ven.permissao_analise_credito SET solicitar_credito = 1",
         false, true, true, "Criar Solicitação de Crédito", true},
        {"charge kind chosen by the system", "UPDATE korva_ven.parametros SET busca_especie_cobranca_venda = 1", false,
         true, false, "Você não possui permissão para Solicitar Crédito!", false},
    };
    for (const Case& c : cases) {
        // All the settings go back to zero before the case applies its own. Otherwise
        // multi_tabela_app_pedido = 1 from the second row would still show the price-table columns
        // in the third, which expects them hidden.
        admin("UPDATE korva.config_korva SET multi_tabela_app_pedido = 0;"
              "UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 0, busca_especie_cobranca_venda = 0;"
              "UPDATE korva_ven.permissao_analise_credito SET solicitar_credito = 0");
        admin(c.settings);
        abre([&](TF_DigitacaoPedidoDetalhe* f) {
            EXPECT_EQ(columnShown(f->cxGridItens, "NUMERO_TABELA"), c.colunasTabela) << c.what;
            EXPECT_EQ(columnShown(f->cxGridItens, "DESCRICAO_TABELA"), c.colunasTabela) << c.what;
            // Stretching and the price-table columns exclude each other: in each row ajusta is the
            // opposite of colunasTabela. The first section stands for the whole header.
            EXPECT_EQ(f->cxGridItens->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Stretch, c.ajusta) << c.what;
            // The setting decides whether the button shows and the permission decides its hint. In
            // the case without permission the button is therefore visible while the hint still
            // says the user may not ask for credit.
            EXPECT_EQ(f->B_SolicitaCredito->isVisibleTo(f), c.credito) << c.what;
            EXPECT_EQ(f->B_SolicitaCredito->toolTip(), QString::fromUtf8(c.dica)) << c.what;
            EXPECT_FALSE(f->B_SolicitaCredito->isEnabled()) << c.what;   // its request is not built yet
            // One setting governs three things together: the field, its search button and the grey
            // background. A change to one must keep the other two in step.
            EXPECT_EQ(f->DBEdit11->isEnabled(), c.especieLivre) << c.what;
            EXPECT_EQ(f->B_EspeciePagamento->isEnabled(), c.especieLivre) << c.what;
            EXPECT_EQ(grey(f->DBEdit11), !c.especieLivre) << c.what;
            EXPECT_FALSE(f->pnlNumeroReservado->isVisibleTo(f)) << c.what;
            EXPECT_EQ(f->findChild<QLineEdit*>("desc_RAZAO_SOCIAL")->text(), "(01) KORVA R") << c.what;
        });
    }
}

// Columns of the order against what they show: the chain distribution, the card payment
// panel, the re-delivery history, the auxiliary quantity, the client's own charge kinds,
// the delivery place and the shipping date.
TEST_F(OrderDetailShowing, TheOrdersRowDecidesWhatShows)
{
    // Kind 51 has type CT and kind 52 type BO, and only the first brings up the payment panel. If
    // the kinds already exist, only their type is updated, so the cases can rely on it either way.
    admin("INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) VALUES (51, 'CARTAO', 'CT'),"
          " (52, 'BOLETO', 'BO') ON CONFLICT (id_especie_cobranca) DO UPDATE SET tipo = excluded.tipo;"
          "INSERT INTO korva_ven.motivo_devolucao_venda VALUES (4, 'AVARIA');"
          "INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao,"
          " data, observacao, codigo_motivo_devolucao, usuario) VALUES (77, 101, 1, 'R', '2024-05-16', 'VOLTOU', 4, 'ANA');"
          "INSERT INTO korva_ven.controle_pedido_entregas (id_controle_pedido_entregas, sequencial_pedido,"
          " sequencial_romaneio_reentrega, situacao, id_boletim_ocorrencia_dev) VALUES (1, 101, 33, 'P', 77);"
          "INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade,"
          " cep, uf) VALUES (900, 7, 'RUA B', '9', 'CENTRO', 'DOURADOS', '79800', 'MS');"
          "UPDATE korva_fin.cliente SET endereco = 'RUA A', numero = '1', bairro = 'VILA', cep = '79000' WHERE codigo_cliente = 7;"
          "UPDATE korva.config_korva SET calculo_faturamento = 'METODO_M'");
    // The row member is a SET list, not a full statement. Since it is applied on top of the reset,
    // each case names only the column it is about.
    struct Case {
        const char* what;
        const char* row;   // applied to order 101
        bool rede, pagamento, historico;
        int auxiliar, especieCliente;
        bool outro;
        const char* bairroLocal;
    } cases[] = {
        {"plain", "distribuicao_rede = 0, id_especie_cobranca = 52, reentrega = 0", false, false, false, 0, 0, false, ""},
        {"chain distribution", "distribuicao_rede = 1", true, false, false, 0, 0, false, ""},
        {"card payment", "id_especie_cobranca = 51", false, true, false, 0, 0, false, ""},
        {"re-delivery with history", "reentrega = 1", false, false, true, 0, 0, false, ""},
        {"auxiliary quantity", "sequencial_categoria_pedido = 61", false, false, false, 1, 0, false, ""},
        {"client's charge kinds", "sequencial_condicao_pagamento = 91", false, false, false, 0, 1, false, ""},
        {"delivery place", "sequencial_local_entrega = 900", false, false, false, 0, 0, true, "Bairro: CENTRO"},
    };
    // The charge kind first belongs to client 8, who is not the client of order 101, so the other
    // cases see no kinds of the client's own.
    admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, informar_qtde_aux_mov_estoque)"
          " VALUES (61, 'AUXILIAR', 1, 1);"
          "INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (8, 52)");
    for (const Case& c : cases) {
        // This is the neutral state for the columns the cases touch. Without it the ticked chain
        // distribution of the second case, for example, would carry over to the card payment case.
        admin("UPDATE korva_ven.pedido SET distribuicao_rede = 0, id_especie_cobranca = 52, reentrega = 0,"
              " sequencial_categoria_pedido = 91, sequencial_condicao_pagamento = 91,"
              " sequencial_local_entrega = NULL, data_embarque = '2024-05-20' WHERE sequencial_pedido = 101;"
              "UPDATE korva_fin.especie_cobranca_cliente SET codigo_cliente = 8");
        // This case depends on a row outside the order, so its SET list is not enough: that only
        // repeats condition 91 from the reset. Giving the kind to client 7 makes the difference.
        // The step is chosen by the case's label, so the two texts must stay the same.
        if (QString(c.what) == "client's charge kinds")
            admin("UPDATE korva_fin.especie_cobranca_cliente SET codigo_cliente = 7");
        admin(QString("UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = 101").arg(c.row));
        abre([&](TF_DigitacaoPedidoDetalhe* f) {
            EXPECT_EQ(f->cbDistribuicaoRede->isChecked(), c.rede) << c.what;
            EXPECT_FALSE(f->cbDistribuicaoRede->isEnabled()) << c.what;   // its handler is not built yet
            EXPECT_EQ(tabShown(f->PageControl1, f->tabDistribuicaoRede), c.rede) << c.what;
            EXPECT_EQ(f->pnlSituacaoPagamento->isVisibleTo(f), c.pagamento) << c.what;
            // The place page stays in front even when the history page is shown beside it.
            EXPECT_EQ(f->pcEntrega->currentWidget(), f->tabLocal) << c.what;
            EXPECT_EQ(tabShown(f->pcEntrega, f->tabHistoricoReentrega), c.historico) << c.what;
            if (c.historico) {
                EXPECT_TRUE(f->grdHistoricoReentrega->isEnabled());
                // The text joins the reason's code and description: the report has reason 4, and
                // that row says AVARIA. The 33 below comes from the delivery control row linked to
                // the same report.
                EXPECT_EQ(f->Q_HistoricoReentrega->fieldByName("MOTIVO").asString(), "4 - AVARIA");
                EXPECT_EQ(f->Q_HistoricoReentrega->fieldByName("SEQUENCIAL_ROMANEIO_REENTREGA").asString(), "33");
            }
            EXPECT_EQ(f->vExigeInfQtdeAuxiliar, c.auxiliar) << c.what;
            EXPECT_EQ(f->especie_pagamento_cliente, c.especieCliente) << c.what;
            // The two boxes exclude each other, and the place lookup can be used only while the
            // other place is ticked. With place 900 the district label shows CENTRO; otherwise it
            // stays empty.
            EXPECT_EQ(f->check_outro->isChecked(), c.outro) << c.what;
            EXPECT_EQ(f->check_enderecoprincipal->isChecked(), !c.outro) << c.what;
            EXPECT_EQ(f->DBLookupComboBox2->isEnabled(), c.outro) << c.what;
            EXPECT_EQ(f->lb_bairro_local_entrega->text(), QString::fromUtf8(c.bairroLocal)) << c.what;
            // The client's own address is expected in each case, also when another delivery place
            // is chosen, so the two sets of labels must not overwrite each other.
            EXPECT_EQ(f->lbEnderecoCliente->text(), "Endereço: RUA A 1") << c.what;
            EXPECT_EQ(f->lbBairroCliente->text(), "Bairro: VILA") << c.what;
            // The reset stores 2024-05-20, and the field shows it with the day first.
            EXPECT_EQ(f->DBDataEmbarque->text(), "20/05/2024") << c.what;
        });
    }
    // A re-delivery order without history keeps the page hidden.
    admin("DELETE FROM korva_ven.controle_pedido_entregas; UPDATE korva_ven.pedido SET reentrega = 1 WHERE sequencial_pedido = 101");
    // abre changes only fechado, so the reentrega = 1 set above is still there when the order
    // opens.
    abre([&](TF_DigitacaoPedidoDetalhe* f) { EXPECT_FALSE(tabShown(f->pcEntrega, f->tabHistoricoReentrega)); });
}

// Focus: the sales-team field (company typing by team) or the agent field of a new order on
// its first opening; a chosen page takes the focus itself.
TEST_F(OrderDetailShowing, FocusOnTheFirstOpeningAndOnAPageChange)
{
    // With E the focus belongs on the sales-team field and with R on the agent field. Both passes
    // open a new order, as the last argument of abre says.
    for (const char* filtro : {"R", "E"}) {
        admin(QString("UPDATE korva_ven.parametros SET filtro_digitacao_pedido = '%1' WHERE codigo_empresa = 1").arg(filtro));
        abre(
            [&](TF_DigitacaoPedidoDetalhe* f) {
                // The cast gives both branches of the conditional one pointer type, since the two
                // fields are of different classes.
                QWidget* esperado = QString(filtro) == "E" ? static_cast<QWidget*>(f->dbEquipeVenda) : f->DBEdit1;
                // focusWidget() on the form returns the child that last received the focus within
                // it, so the check does not need the form to be the active window.
                EXPECT_EQ(f->focusWidget(), esperado) << filtro;
                f->PageControl1->setCurrentWidget(f->TabFretes);
                // Any control inside the page control will do, as the rule is only that the focus
                // follows the chosen page.
                EXPECT_TRUE(f->focusWidget() && f->PageControl1->isAncestorOf(f->focusWidget())) << filtro;
            },
            true);
    }
}

// Saving: a ticked "Data Entrega" without a date is refused; once saved the price table is
// locked and painted in the button-face colour. The remittance memo shows the order's text.
TEST_F(OrderDetailShowing, SaveRefusesATickedDeliveryDateWithoutDateAndLocksThePriceTable)
{
    // the note of a category that issues remittance notes (another category empties it)
    admin("UPDATE korva_ven.pedido SET observacao_nota_remessa = 'REMESSA X' WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.categoria_pedido SET gerar_nota_remessa = 1 WHERE sequencial_categoria_pedido = 91");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_EQ(f->memoObsNotaRemessa->toPlainText(), "REMESSA X");
        f->CheckBox1->setChecked(true);
        // The date is cleared after the box is ticked, so the save meets an empty date whatever
        // the ticking did to the field.
        f->MainTable->fieldByName("DATA_ENTREGA").clear();
        f->B_Grava->click();
        EXPECT_TRUE(f->isVisible());
        ASSERT_FALSE(dialogs->shown.empty());
        // A missing date is refused with the same message as a date beyond the limit, so the two
        // cases cannot be told apart by the text.
        EXPECT_TRUE(dialogs->shown[0].message.text.startsWith("Data de Entrega ultrapassou o limite permitido de 2 dias"))
            << dialogs->texts().join("|").toStdString();
        // With the box unticked the empty date no longer holds the save back. The purchase-order
        // number gives that save a change, which is read back from the database at the end.
        f->CheckBox1->setChecked(false);
        f->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-9");
        // The first refusal has to go, so that the list compared after the second save holds only
        // that save's question.
        dialogs->shown.clear();
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Grava->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Fechar o pedido?"});
        // These are read after the save but still inside the handler, while the form exists. Both
        // the lock and the colour are checked, because a disabled field is not grey by itself
        // under this test's measure.
        EXPECT_FALSE(f->DBEdit5->isEnabled());
        EXPECT_TRUE(grey(f->DBEdit5));
    });
    EXPECT_EQ(adminScalar("SELECT pedido_cliente FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "PC-9");
}

// An origin other than the list's own ("CA") opens the order for a change at once; the
// manifest's consultation shows the return-note panel of an order that has one.
TEST_F(OrderDetailShowing, OtherOriginsChangeAndTheConsultationShowsTheReturnNote)
{
    openList();
    // The origin must be set between creating the list and opening the detail, which is why this
    // test does not use abre.
    list->origem = "BO";
    search();
    ASSERT_TRUE(locate(101));
    // Inactive differs from the expected Edit, so the check fails if the detail never opens.
    db::DataSetState estado = db::DataSetState::Inactive;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        estado = qobject_cast<TF_DigitacaoPedidoDetalhe*>(d)->MainTable->state();
        return int(ui::mrCancel);
    });
    dialogs->answers.push_back(ui::No);
    list->B_AlteraClick();
    EXPECT_EQ(estado, db::DataSetState::Edit);
    orders::F_DigitacaoPedido = nullptr;
    list.reset();

    // The panel is checked in a consultation, which opens its own list, so the list used above had
    // to be taken down first.
    admin("UPDATE korva_ven.pedido SET nota_devolucao = 4455 WHERE sequencial_pedido = 101");
    bool painel = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        painel = qobject_cast<TF_DigitacaoPedidoDetalhe*>(d)->pnlNotaDevolucao->isVisibleTo(d);
        return int(ui::mrCancel);
    });
    EXPECT_TRUE(orders::consultaPedido({1, 101, 10, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
    EXPECT_TRUE(painel);
}

} // namespace

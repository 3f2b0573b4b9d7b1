// The loading dialog on the real database: listing, adding with positions, the Marchant and
// cost-object rules, removal, up and down, the "Romaneio" button and closing.
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include "core/framework/NumEdit.h"
#include "manifests/adiciona_pedido/U_DigitacaoPedidoSelecionaRomaneio.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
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
    pedido(206, "id_equipe_venda = 2");                  // a team the user is not in: listed all the same
    romaneio(900);
    pedido(207, "sequencial_romaneio = 900");            // already on a manifest
    abre();
    EXPECT_EQ(listados(), (QStringList{"201", "206"}));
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

TEST_F(CarregamentoTest, OrdersAppendedToAChosenManifestFollowItsHighestPositionAndKeepTheGapOfARefusedCustomer)
{
    contexto.alterarPedidos = 1;
    romaneio(900);
    pedido(301, "sequencial_romaneio = 900, ordem_carregamento = 5");
    pedido(302, "sequencial_romaneio = 900, ordem_carregamento = 2");
    pedido(311);
    pedido(312, "codigo_cliente = 8");
    pedido(313);
    pedido(314);
    vencido(8);
    abre();
    seleciona({311, 312, 313, 314});
    dialogs->answers = {ui::No, ui::No};   // not a new manifest; the overdue customer is not confirmed
    escolheNoSeletor(900);
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text, "Deseja gerar um novo romaneio? ");
    EXPECT_TRUE(dialogs->shown[1].message.text.startsWith("O cliente \"8 - MERCADO OITO LTDA\" possui título vencido"));
    EXPECT_EQ(posicoes(900), "302:2,301:5,311:6,313:8,314:9");
    EXPECT_EQ(listados(), (QStringList{"312"}));
    EXPECT_TRUE(F->existe_romaneio);
    // ">>" later in the dialog's life goes on after the highest position too.
    admin("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
    pedido(315);
    abre();   // a new dialog: the manifest is taken up again through the picker
    F->existe_romaneio = false;
    dialogs->reset();
    dialogs->answers = {ui::No};
    escolheNoSeletor(900);
    botao(F, "b_Adiciona_Todos")->click();
    EXPECT_EQ(posicoes(900), "302:2,301:5,311:6,313:8,314:9,312:10,315:11");
}

TEST_F(CarregamentoTest, AddIntoTheShownManifestNumbersConsecutivelyWithoutALimit)
{
    pedido(211);
    abre();
    seleciona({211});
    botao(F, "b_Adiciona")->click();
    const int r = F->sequencial_romaneio.toInt();
    ASSERT_GT(r, 0);
    // 1,200 orders at once: one link step, consecutive positions, no shared one.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado,"
          " data_emissao, codigo_cliente, codigo_representante, sequencial_tabela_preco, sequencial_condicao_pagamento,"
          " sequencial_categoria_pedido, id_especie_cobranca, sequencial_regiao_venda, id_equipe_venda, usuario_digitacao)"
          " SELECT g, g, 1, 'A', 1, CAST(korva.sysdate() AS date), 7, 1, 1, 1, 1, 1, 10, 1, 'KORVA_APP'"
          "   FROM generate_series(1000, 2199) g;"
          "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,"
          " valor_unitario, tipo_unidade_medida) SELECT g, g, 1, 1, 1, 'P' FROM generate_series(1000, 2199) g");
    F->abrePedidos();
    control<ui::DataGrid>(F.get(), "DBGrid1")->selectAll();
    botao(F, "b_Adiciona")->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar(QString("SELECT count(*) || ':' || count(DISTINCT ordem_carregamento) || ':' || max(ordem_carregamento)"
                             " FROM korva_ven.pedido WHERE sequencial_romaneio = %1").arg(r)),
              "1201:1201:1201");
}

TEST_F(CarregamentoTest, AddAllIntoAnEmptiedShownManifestStartsAtOne)
{
    pedido(211);
    pedido(212);
    abre();
    seleciona({211});
    botao(F, "b_Adiciona")->click();
    const int r = F->sequencial_romaneio.toInt();
    // Another user's manifest stays when emptied: take it over as another creator.
    admin(QString("UPDATE korva_ven.romaneio SET usuario_visto = 'OUTRO' WHERE sequencial_romaneio = %1").arg(r));
    selecionaPainel({211});
    botao(F, "b_Remove")->click();
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
    EXPECT_FALSE(F->painelAberto());
    // The emptied manifest shown again (as the "Romaneio" button would) takes orders from 1.
    F->sequencial_romaneio = QString::number(r);
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = %1, ordem_carregamento = 7 WHERE sequencial_pedido = 212")
              .arg(r));
    F->abrePedidos();
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, ordem_carregamento = 0 WHERE sequencial_pedido = 212");
    F->ReposicionaRegistro();
    ASSERT_TRUE(F->painelAberto());
    F->abrePedidos();
    botao(F, "b_Adiciona_Todos")->click();
    EXPECT_EQ(posicoes(r), "211:1,212:2");
}

TEST_F(CarregamentoTest, MarchantRules)
{
    pedido(401, "codigo_cliente = 9, codigo_representante = 2");   // Marchant
    pedido(402);
    abre();
    const QString porRomaneio = " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";
    // A Marchant order with another one: refused, nothing written.
    seleciona({401, 402});
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text, porRomaneio);
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.romaneio"), "0");
    // The ordinary order first, then the Marchant order alone into the shown manifest: accepted
    // (the manifest holds no Marchant order yet).
    seleciona({402});
    botao(F, "b_Adiciona")->click();
    seleciona({401});
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    const int r = F->sequencial_romaneio.toInt();
    EXPECT_EQ(posicoes(r), "402:1,401:2");
    // A second Marchant order into that manifest: the information, nothing written; ">>" as well.
    pedido(403, "codigo_cliente = 9, codigo_representante = 2");
    F->abrePedidos();
    seleciona({403});
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[1].message.text, "O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Information);
    botao(F, "b_Adiciona_Todos")->click();
    ASSERT_EQ(dialogs->shown.size(), 3u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[2].message.text, "O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
    EXPECT_EQ(scalar("SELECT sequencial_romaneio IS NULL FROM korva_ven.pedido WHERE sequencial_pedido = 403"), "t");
}

TEST_F(CarregamentoTest, AddAllRefusesTwoMarchantOrdersAndAChosenManifestWithOne)
{
    pedido(401, "codigo_cliente = 9, codigo_representante = 2");
    pedido(402, "codigo_cliente = 9, codigo_representante = 2");
    pedido(403);
    abre();
    botao(F, "b_Adiciona_Todos")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.romaneio"), "0");
    // A chosen manifest that holds a Marchant order takes none, whatever is added.
    contexto.alterarPedidos = 1;
    romaneio(900);
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 900, ordem_carregamento = 1 WHERE sequencial_pedido = 401");
    abre();
    seleciona({403});
    dialogs->reset();
    dialogs->answers = {ui::No};
    escolheNoSeletor(900);
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[1].message.text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    EXPECT_EQ(posicoes(900), "401:1");
}

TEST_F(CarregamentoTest, CostObjectIsCheckedBeforeAManifestIsCreated)
{
    pedido(501, "sequencial_categoria_pedido = 2");   // cost object 5
    pedido(502, "sequencial_categoria_pedido = 1");   // none
    pedido(503, "sequencial_categoria_pedido = 3");   // cost object 5
    abre();
    seleciona({501, 502, 503});
    control<ui::DataGrid>(F.get(), "DBGrid1")->query()->first();   // the current order: 501 (cost object 5)
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text, "A categoria do pedido (502) não possui o mesmo objeto de custo do romaneio!");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.romaneio"), "0") << "no empty manifest is left behind";
    // The same cost object goes on; the manifest keeps it.
    seleciona({501, 503});
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT codigo_objeto_custo FROM korva_ven.romaneio"), "5");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL"), "2");
}

TEST_F(CarregamentoTest, PickerCancelWritesNothingAndAnUnlistedNumberKeepsItOpen)
{
    contexto.alterarPedidos = 1;
    romaneio(900);
    pedido(301, "sequencial_romaneio = 900, ordem_carregamento = 1");
    romaneio(901, "KORVA_APP", "expedido = 1");              // released for dispatch
    pedido(302, "sequencial_romaneio = 901, ordem_carregamento = 1");
    romaneio(902, "KORVA_APP", "codigo_empresa = 2");        // another company's
    pedido(303, "sequencial_romaneio = 902, ordem_carregamento = 1");
    pedido(311);
    abre();
    // Cancel: the add stops, nothing written.
    seleciona({311});
    dialogs->answers = {ui::No};
    escolheNoSeletor(0);
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(posicoes(900), "301:1");
    EXPECT_FALSE(F->painelAberto());
    // A released or another company's manifest is not found; the picker stays until cancelled.
    for (int numero : {901, 902}) {
        dialogs->reset();
        dialogs->answers = {ui::No};
        int vezes = 0;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* picker = dynamic_cast<manifests::adiciona_pedido::TF_DigitacaoPedidoSelecionaRomaneio*>(d);
            picker->NumEdit1->setValue(numero);
            picker->B_Sair->click();
            vezes += picker->isVisible() ? 1 : 0;
            picker->close();   // the window's close button counts as "&Cancel"
            return int(ui::mrCancel);
        });
        seleciona({311});
        botao(F, "b_Adiciona")->click();
        EXPECT_EQ(vezes, 1) << numero;
        ASSERT_EQ(dialogs->shown.size(), 2u) << numero;
        EXPECT_EQ(dialogs->shown[1].message.text, "Atenção! Romaneio não encontrado.");
        EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Information);
    }
    EXPECT_EQ(scalar("SELECT sequencial_romaneio IS NULL FROM korva_ven.pedido WHERE sequencial_pedido = 311"), "t");
}

// The list is the order list's team or region and period, not what the order list lets the
// user see: neither the user's teams and regions nor his employee row narrow it.
TEST_F(CarregamentoTest, TheListIsNotNarrowedByWhatTheOrderListLetsTheUserSee)
{
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 0, visualiza_pedidos_usuario = 1;"
          "DELETE FROM korva_ven.equipe_venda_usuario; DELETE FROM korva_fin.regiao_usuario;");
    pedido(601, "id_equipe_venda = NULL, sequencial_regiao_venda = 10");
    pedido(602, "id_equipe_venda = NULL, sequencial_regiao_venda = 20");
    pedido(603, "id_equipe_venda = 2");
    pedido(604);
    pedido(605, "usuario_digitacao = 'OUTRO'");
    const QStringList todos{"601", "602", "603", "604", "605"};
    abre("E", "0");
    EXPECT_EQ(listados(), todos);
    abre("E", "13");
    EXPECT_EQ(listados(), (QStringList{"603"}));
    abre("E", "12");
    EXPECT_EQ(listados(), (QStringList{"604", "605"}));
    abre("R", "0");
    EXPECT_EQ(listados(), todos);
    abre("R", "20");
    EXPECT_EQ(listados(), (QStringList{"602"}));
    admin("DELETE FROM korva_rh.funcionario");
    abre("E", "0");
    EXPECT_EQ(listados(), todos) << "a user without an employee row sees the same list";
    // The delivery-date texts: the same, within the dates; unticking brings the base list back.
    admin("UPDATE korva_ven.pedido SET data_entrega = data_entrega + interval '3 day' WHERE sequencial_pedido = 601");
    auto* chk = control<QCheckBox>(F.get(), "CHK_FiltroData");
    chk->click();
    EXPECT_TRUE(botao(F, "B_Filtrar")->isEnabled());
    botao(F, "B_Filtrar")->click();
    EXPECT_EQ(listados(), (QStringList{"602", "603", "604", "605"}));
    chk->click();
    EXPECT_FALSE(botao(F, "B_Filtrar")->isEnabled());
    EXPECT_EQ(listados(), todos);
}

TEST_F(CarregamentoTest, ARoutedManifestIsRefusedToAUserWithoutTheRight)
{
    contexto.alterarPedidos = 1;
    admin("UPDATE korva_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 1");
    romaneio(900);
    pedido(301, "sequencial_romaneio = 900, ordem_carregamento = 1");
    admin("INSERT INTO korva_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_integracao)"
          " VALUES (1, 301, 'E')");
    pedido(311);
    abre();
    seleciona({311});
    dialogs->answers = {ui::No};
    escolheNoSeletor(900);
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[1].message.text,
              "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no Pathfind! Verifique!");
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Warning);
    EXPECT_EQ(posicoes(900), "301:1");
    // With the right it goes on.
    admin("UPDATE korva_rh.funcionario SET permite_alterar_rom_integrado = 1");
    dialogs->reset();
    dialogs->answers = {ui::No};
    escolheNoSeletor(900);
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(posicoes(900), "301:1,311:2");
}

TEST_F(CarregamentoTest, TitleSortAndTheCustomerNameSwitch)
{
    pedido(211, "codigo_cliente = 7");
    pedido(212, "codigo_cliente = 8");
    pedido(213, "codigo_cliente = 7");
    abre();
    EXPECT_EQ(listados(), (QStringList{"211", "212", "213"}));
    auto* grid = control<ui::DataGrid>(F.get(), "DBGrid1");
    emit grid->titleClicked(5);   // "Nome Fantasia Cliente": OITO before SETE
    EXPECT_TRUE(F->Q_Pedidos->sqlText().contains("ORDER BY \"fantasia\"")) << F->Q_Pedidos->sqlText().toStdString();
    EXPECT_EQ(listados().first(), "212");
    control<QRadioButton>(F.get(), "rbRazaoSocial")->click();
    EXPECT_EQ(grid->column(5).fieldName, "RAZAO_SOCIAL_CLIENTE");
    EXPECT_EQ(grid->column(5).caption, "Razão Social");
    EXPECT_EQ(control<ui::DataGrid>(F.get(), "DBGrid2")->column(5).caption, "Razão Social");
    control<QRadioButton>(F.get(), "rbNomeFantasia")->click();
    EXPECT_EQ(grid->column(5).caption, "Nome Fantasia");
    // The sort stays when the list is read again after an add.
    seleciona({211});
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(listados(), (QStringList{"212", "213"}));
    EXPECT_TRUE(F->Q_Pedidos->sqlText().contains("ORDER BY \"fantasia\""));
}

TEST_F(CarregamentoTest, ListedWeightIsTheHostFunctionsAndTheValueFollowsTheUnitRules)
{
    pedido(701);   // one weight item: 10 x 2.5
    pedido(702);
    admin("UPDATE korva_ven.item_pedido SET quantidade_peso = 12.5 WHERE sequencial_pedido = 702;"
          "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,"
          " valor_unitario, tipo_unidade_medida, quantidade_expedido, rotulo) VALUES"
          " (7021, 702, 1, 3, 10, 'U', 0, NULL),"          // units of a product sold by the kilo: 3 x 2 kg x 10
          " (7022, 702, 2, 4, 5, 'U', 2, NULL),"           // other units: by the quantity dispatched, 2 x 5
          " (7023, 702, 2, 7, 1, 'U', 0, 'CANCELADO')");   // cancelled: no weight, value 7 x 1
    abre();
    db::Query* q = F->Q_Pedidos;
    for (int pedidoKey : {701, 702}) {
        ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", {db::Value(pedidoKey)}));
        EXPECT_DOUBLE_EQ(q->fieldByName("PESO_TOTAL_PEDIDO").asFloat(),
                         scalar(QString("SELECT korva_ven.calcula_peso_itens_pedido(%1)").arg(pedidoKey)).toDouble())
            << pedidoKey;
    }
    ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", {db::Value(702)}));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_TOTAL").asFloat(), 25 + 60 + 10 + 7);
    EXPECT_EQ(q->fieldByName("FRETE").asString(), "CIF");
    EXPECT_EQ(q->fieldByName("LOCAL_ENTREGA").asString(), "RUA SETE - 7 ,CAMPO GRANDE");
    EXPECT_EQ(q->fieldByName("QTDE_MARCHANT").asInteger(), 0);
}

TEST_F(CarregamentoTest, TheListIsReadAPageAtATimeAndAddAllTakesEveryOrder)
{
    for (int p : {405, 401, 403, 402, 404})
        pedido(p);
    abre();
    F->Q_Pedidos->paging.pageSize = 2;
    F->abrePedidos();
    auto* grid = control<ui::DataGrid>(F.get(), "DBGrid1");
    EXPECT_EQ(listados(), (QStringList{"401", "402"}));
    ASSERT_TRUE(grid->model()->canFetchMore({}));
    grid->model()->fetchMore({});
    EXPECT_EQ(listados(), (QStringList{"401", "402", "403", "404"}));
    // ">" of a row of the second page; the list is read again from its first page.
    seleciona({404});
    botao(F, "b_Adiciona")->click();
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    const int r = F->sequencial_romaneio.toInt();
    ASSERT_GT(r, 0);
    EXPECT_EQ(listados(), (QStringList{"401", "402"}));
    // ">>" takes the orders not read yet too.
    botao(F, "b_Adiciona_Todos")->click();
    EXPECT_EQ(posicoes(r), "404:1,401:2,402:3,403:4,405:5");
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_FALSE(F->Q_Pedidos->canFetchMore());
}

TEST_F(CarregamentoTest, ATitleSortReadsPageByPageByThatColumnAndTheKey)
{
    for (int p : {501, 502, 503, 504})
        pedido(p, p == 502 || p == 504 ? "codigo_cliente = 8" : "codigo_cliente = 7");
    contexto.alterarPedidos = 1;
    romaneio(900);
    pedido(1, "sequencial_romaneio = 900, ordem_carregamento = 5");
    abre();
    F->Q_Pedidos->paging.pageSize = 3;
    F->abrePedidos();
    EXPECT_EQ(listados(), (QStringList{"501", "502", "503"}));
    emit control<ui::DataGrid>(F.get(), "DBGrid1")->titleClicked(5);   // OITO before SETE, each by key
    EXPECT_EQ(listados(), (QStringList{"502", "504", "501"}));
    ASSERT_TRUE(F->Q_Pedidos->canFetchMore());
    F->Q_Pedidos->fetchMore();
    EXPECT_EQ(listados(), (QStringList{"502", "504", "501", "503"}));
    // ">>" into a chosen manifest takes every order, read or not, in the sorted list's order.
    emit control<ui::DataGrid>(F.get(), "DBGrid1")->titleClicked(5);
    ASSERT_TRUE(F->Q_Pedidos->canFetchMore());
    dialogs->answers = {ui::No};
    escolheNoSeletor(900);
    botao(F, "b_Adiciona_Todos")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(posicoes(900), "1:5,502:6,504:7,501:8,503:9");
}

TEST_F(CarregamentoTest, TheListIsPreparedOncePlannedForEachRunsValuesAndLeavesTheSessionsSettings)
{
    for (int p : {601, 602, 603})
        pedido(p);
    abre();
    F->Q_Pedidos->paging.pageSize = 1;
    // Far more runs than the server waits before it would settle on one plan for every value.
    for (int i = 0; i < 8; ++i) {
        F->abrePedidos();
        F->Q_Pedidos->fetchMore();
        F->Q_Pedidos->fetchMore();
    }
    EXPECT_EQ(listados(), (QStringList{"601", "602", "603"}));
    db::Database& d = F->Q_Pedidos->database();
    // each text (the first page's key and the later ones' are bound with different types)
    // prepared, and planned anew at every run after the server's five trial plans too
    const QString planos = d.scalar(QStringLiteral("SELECT CONCAT(COUNT(*) > 0, ':', SUM(GENERIC_PLANS), ':', MIN(CUSTOM_PLANS) > 5)"
                                                   " FROM PG_PREPARED_STATEMENTS"
                                                   " WHERE STATEMENT LIKE '%PRG# 6544%' AND STATEMENT LIKE '%LIMIT%'"))
                               .toString();
    EXPECT_EQ(planos.toStdString(), "t:0:t");
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT CONCAT_WS('|', CURRENT_SETTING('plan_cache_mode'),"
                                      " CURRENT_SETTING('join_collapse_limit'), CURRENT_SETTING('from_collapse_limit'))"))
                  .toString(),
              "auto|8|8");
}

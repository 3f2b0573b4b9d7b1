// The order list against the database: status words and codes, visibility, required
// registries, search, totals, selection, the host routines the list calls with their
// arguments, and the loading launcher.
#include "core/shared_routines.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/loading_dialogs.h"
#include "tests/orders/order_fixture.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QToolButton>
#include <map>

using namespace korva;

namespace {

class OrderList : public test::OrderFixture {};

QString scalar(const QString& sql)
{
    db::Query q;
    q.setSqlText(sql);
    q.open();
    return q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString();
}

// The status word as the list computes it, first match wins: each case changes order 101
// (approved, closed, two undispatched items worth 65) and reads the word the list shows.
TEST_F(OrderList, StatusWordTableThroughTheList)
{
    admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, variacao_unidade_vendida, tipo_qtde_negociada)
  VALUES (92, 92, 'MIX', 1, 'P'), (93, 93, 'SEM MIX', 1, NULL), (94, 94, 'OUTRA', 2, NULL);
UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 0 WHERE codigo_representante = 1 AND id_especie_cobranca = 91;
)SQL");
    // the order's columns changed, other rows changed, the word listed
    struct Case { const char* pedido; const char* outros; const char* palavra; };
    const Case cases[] = {
        {"situacao = 'E'", "", "Pendente"},
        {"situacao = 'E', sequencial_tabela_preco = 92", "", "Pendente"},     // mix 1
        {"situacao = 'E', sequencial_tabela_preco = 93", "", "<null>"},       // mix null
        {"situacao = 'E', sequencial_tabela_preco = 94", "", "<null>"},       // mix null
        {"situacao = 'E'",                                                      // below the minimum, automatic cut
         "UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 100;"
         "UPDATE korva_ven.parametros SET corte_automatico_pedido = 1", "Pendente"},
        {"situacao = 'E'", "UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 100", "Incompleto"},
        {"situacao = 'E'",                                                      // the client's one charge kind
         "UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 100;"
         "INSERT INTO korva_fin.especie_cobranca_cliente (codigo_cliente, id_especie_cobranca) VALUES (7, 91)", "<null>"},
        {"fechado = 0", "", "Incompleto"},
        {"fechado = NULL", "", "Incompleto"},
        {"situacao_sintegra = 'N'", "", "Incompleto"},
        {"situacao = 'A'", "DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101", "Incompleto"},
        {"situacao = 'A'", "UPDATE korva_ven.item_pedido SET expedido = 1 WHERE sequencial_pedido = 101", "Expedido"},
        {"situacao = 'A'", "UPDATE korva_ven.item_pedido SET quantidade_expedido = 5 WHERE sequencial_item_pedido = 1",
         "Em Expedição"},
        {"situacao = 'A'", "UPDATE korva_ven.item_pedido SET quantidade_peso = 3 WHERE sequencial_item_pedido = 2",
         "Em Expedição"},
        {"situacao_sintegra = 'H'", "", "Aprovado"},
        {"situacao = 'C', fechado = 0, situacao_sintegra = 'N'", "", "Cancelado"},
        {"situacao = 'F', fechado = 0", "", "Faturado"},
        {"situacao = 'R', fechado = 0", "", "Reprovado"},
        {"situacao = 'X'", "", "<null>"},
    };
    openList();
    for (const Case& c : cases) {
        admin(QString(R"SQL(
UPDATE korva_ven.pedido SET situacao = 'A', fechado = 1, situacao_sintegra = NULL, sequencial_tabela_preco = 91
 WHERE sequencial_pedido = 101;
DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido)
  VALUES (1, 101, 1, 10, 2.5, 'P', 0), (2, 101, 1, 4, 10, 'U', 0);
UPDATE korva_fin.especie_cobranca_repres SET pedido_minimo = 0;
UPDATE korva_ven.parametros SET corte_automatico_pedido = NULL;
DELETE FROM korva_fin.especie_cobranca_cliente;
UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = 101;
%2;
)SQL").arg(QString::fromUtf8(c.pedido), QString::fromUtf8(c.outros)));
        search();
        ASSERT_TRUE(locate(101)) << c.pedido << " " << c.outros;
        EXPECT_EQ(list->MainTable->fieldByName("SITUACAO_PED").isNull() ? QString("<null>") : field("SITUACAO_PED"),
                  QString::fromUtf8(c.palavra))
            << c.pedido << " " << c.outros;
    }
}

TEST_F(OrderList, CodesAndTotalsCountAnOrderOncePerInvoice)
{
    openList();
    EXPECT_EQ(search(), (std::multiset<int>{101, 102, 103, 105, 105}));
    ASSERT_TRUE(locate(101));
    EXPECT_EQ(field("SITUACAO_PED"), "Aprovado");
    EXPECT_EQ(field("SITUACAO_PEDIDO"), "C");
    EXPECT_EQ(field("CONDICAO_PEDIDO"), "ABERTO");
    EXPECT_EQ(field("VALOR_TOTAL"), "65");      // 10 x 2.5 + 4 x 10
    EXPECT_EQ(field("PESO"), "16");              // 10 kg + 4 units x 1.5 kg
    EXPECT_EQ(field("QUANTIA_ITENS"), "2");
    ASSERT_TRUE(locate(102));
    EXPECT_EQ(field("SITUACAO_PEDIDO"), "CA");
    EXPECT_EQ(field("CONDICAO_PEDIDO"), "CANCELADO");
    // An order with two invoices, one of them of status "A": both rows, one count.
    ASSERT_TRUE(locate(105));
    EXPECT_EQ(field("CONDICAO_PEDIDO"), "FATURADO");
    EXPECT_EQ(field("SITUACAO_PED"), "Faturado");
    QStringList nf;
    for (int r = 0; r < list->MainTable->recordCount(); ++r)
        if (list->MainTable->valueAt(r, list->MainTable->fieldByName("NUMERO_PEDIDO").index()).toInt() == 105)
            nf << list->MainTable->valueAt(r, list->MainTable->fieldByName("SITUACAO_NF").index()).toString();
    nf.sort();
    EXPECT_EQ(nf, (QStringList{"Autorizada", "Divergente"}));
    EXPECT_EQ(field("TOTAL_PEDIDO"), "4");
    EXPECT_EQ(field("VALOR_TOTAL_GERAL"), "165");
    auto* grid = test::control<ui::DataGrid>(list.get(), "view_Pedido");
    EXPECT_EQ(grid->footerText(1), "4 Pedidos");
    EXPECT_EQ(grid->footerText(9), "165,00");
    // Selecting all marks every row of an order alike and runs no header rule.
    list->DefineSelecaoTodos(1);
    EXPECT_EQ(list->ContaSelecionados(), 4);
    list->InverteSelecao();
    EXPECT_EQ(list->ContaSelecionados(), 0);
    // The "Imprime" box of one row of an order with two invoices marks both rows.
    const int imprime = grid->columnIndex("SELECIONA");
    int linha = -1;
    for (int r = 0; r < list->MainTable->recordCount() && linha < 0; ++r)
        if (list->MainTable->valueAt(r, list->MainTable->fieldByName("NUMERO_PEDIDO").index()).toInt() == 105)
            linha = r;
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(grid->queryModel()->setData(grid->queryModel()->index(linha, imprime), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(list->ContaSelecionados(), 1);
    int marcadas = 0;
    for (int r = 0; r < list->MainTable->recordCount(); ++r)
        marcadas += list->MainTable->valueAt(r, list->MainTable->fieldByName("SELECIONA").index()).toInt();
    EXPECT_EQ(marcadas, 2);
    list->InverteSelecao();
    EXPECT_EQ(list->ContaSelecionados(), 3);
    EXPECT_TRUE(dialogs->shown.empty());
}

// The list's per-order figures (item counts and sums, invoices, the first-invoice row) against
// the host's item and price routines over a plain join of items and products: items of every
// unit kind and dispatch state, nulls, products without weight or not registered, an order
// without items, orders with one, two and three invoices, in both branches of the list.
TEST_F(OrderList, ItemSumsAndInvoiceRowsEqualTheHostRoutines)
{
    admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido)
  VALUES (2, 'P2', 'SEM PESO', NULL), (3, 'P3', 'PESO ZERO', 0);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_regiao_venda, id_equipe_venda,
                              usuario_digitacao, pedido_cliente, quantidade_prevista, sequencial_tabela_preco,
                              sequencial_condicao_pagamento, sequencial_categoria_pedido, id_especie_cobranca)
  VALUES (107, 107, 1, 'A', 1, '2024-05-15', 7, 1, 10, NULL, 'KORVA_APP', 'S/N', 30, 91, 91, 91, 91),
         (108, 108, 1, 'E', 1, '2024-05-15', 8, 1, 10, 1, 'KORVA_APP', 'S/N', NULL, 91, 91, 91, 91);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, tipo_unidade_medida, expedido, quantidade_peso,
                                   quantidade_expedido, peso_medio_estoque, modo_embarque)
  VALUES (10, 107, 1, 4, 3.333, 'U', 0, NULL, NULL, 2, 'B'),
         (11, 107, 99, 5, 1, 'U', 0, NULL, NULL, NULL, NULL),
         (12, 107, 3, 7, 2, 'P', 0, NULL, NULL, 0, NULL),
         (13, 107, 1, 9, 1.005, 'P', 1, 0, 3, NULL, 'B'),
         (14, 107, 1, 2, 4, 'U', 1, 5.5, 0, NULL, NULL),
         (15, 107, 2, NULL, NULL, 'P', NULL, NULL, NULL, NULL, NULL),
         (16, 108, 2, 3, 2.5, 'P', 0, NULL, NULL, NULL, NULL),
         (17, 108, 1, 6, 1, 'P', 0, NULL, NULL, 1.2, NULL),
         (18, 108, 1, 1, 10, NULL, 1, 2, 1, NULL, NULL),
         (19, 108, 3, 2, 7, 'P', 0, NULL, NULL, NULL, NULL),
         (20, 108, 2, 3, 1, 'U', 1, 0, 0, NULL, NULL);
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, numero_nota, situacao, sequencial_pedido)
  VALUES (22, 1, 6001, 'G', 108), (21, 1, 6002, 'C', 108), (23, 1, 6003, 'R', 108);
)SQL");
    openList();
    EXPECT_EQ(search(), (std::multiset<int>{101, 102, 103, 105, 105, 107, 108, 108, 108}));
    auto numero = [&](const char* f) { return list->MainTable->fieldByName(f).value().toDouble(); };
    const QStringList colunas{"NOTA_SAIDA", "LINHA_PEDIDO", "QUANTIA_ITENS", "COUNT_EXPEDIDO", "QUANTIDADE_PESO",
                              "QUANTIDADE_EXPEDIDO", "MODO_EMBARQUE", "VALOR_TOTAL", "PESO", "RESTANTE_MIX_PRODUTO"};
    auto linhas = [&](db::Query& q) {
        std::map<QString, QStringList> r;
        for (int i = 0; i < q.recordCount(); ++i) {
            const QString chave = q.valueAt(i, q.fieldByName("SEQUENCIAL_PEDIDO").index()).toString() + "/" +
                                  q.valueAt(i, q.fieldByName("NR_NF").index()).toString();
            QStringList v;
            for (const QString& c : colunas) {
                const db::Value x = q.valueAt(i, q.fieldByName(c).index());
                v << (x.isNull() ? QStringLiteral("<null>") : QString::number(x.toDouble(), 'g', 17));
            }
            EXPECT_EQ(r.count(chave), 0u) << qPrintable(chave);
            r[chave] = v;
        }
        return r;
    };
    db::Query ref;
    ref.setSqlText(R"SQL(
SELECT P.SEQUENCIAL_PEDIDO, NS.NUMERO_NOTA NR_NF,
       (SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,
       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL
              OR NS.SEQUENCIAL_NOTA_SAIDA = (SELECT MIN(N2.SEQUENCIAL_NOTA_SAIDA) FROM KORVA_MAT.NOTA_SAIDA N2
                                              WHERE N2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
            THEN 1 ELSE 2 END LINHA_PEDIDO,
       IT.QUANTIA_ITENS, IT.COUNT_EXPEDIDO, IT.QUANTIDADE_PESO, IT.QUANTIDADE_EXPEDIDO, IT.MODO_EMBARQUE,
       IT.VALOR_TOTAL, IT.PESO, COALESCE(P.QUANTIDADE_PREVISTA, 0) - IT.FATOR_MIX RESTANTE_MIX_PRODUTO
  FROM KORVA_VEN.PEDIDO P
  LEFT JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
  LEFT JOIN KORVA.CONFIG_KORVA CFG ON TRUE
  LEFT JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
  CROSS JOIN LATERAL (
    SELECT COUNT(I.SEQUENCIAL_ITEM_PEDIDO) QUANTIA_ITENS, COUNT(*) FILTER (WHERE I.EXPEDIDO = 1) COUNT_EXPEDIDO,
           COALESCE(SUM(COALESCE(I.QUANTIDADE_PESO, 0)), 0) QUANTIDADE_PESO,
           COALESCE(SUM(COALESCE(I.QUANTIDADE_EXPEDIDO, 0)), 0) QUANTIDADE_EXPEDIDO,
           COUNT(*) FILTER (WHERE I.MODO_EMBARQUE = 'B') MODO_EMBARQUE,
           COALESCE(SUM(KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA,
             I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE,
             PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CAST(CFG.CODIGO_PAIS_EMPRESA AS VARCHAR),
             TP.CODIGO_INDICE, CFG.MOEDA_ESTRANGEIRA1, 2)), 0) VALOR_TOTAL,
           COALESCE(SUM(CASE WHEN I.EXPEDIDO = 1 AND I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO
                        WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)
                        ELSE I.QUANTIDADE END), 0) PESO,
           COALESCE(SUM(KORVA_VEN.PKG_ITEM_PRECO_CALCULA_FATOR(P.SEQUENCIAL_TABELA_PRECO, I.SEQUENCIAL_PRODUTO,
             CASE WHEN I.EXPEDIDO = 1 THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)
                  WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE
                  ELSE I.QUANTIDADE / COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0), NULLIF(PR.PESO_LIQUIDO, 0)) END)), 0) FATOR_MIX
      FROM KORVA_VEN.ITEM_PEDIDO I
      LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) IT
 WHERE P.SEQUENCIAL_PEDIDO IN (101, 102, 103, 105, 107, 108)
)SQL");
    ref.open();
    const auto esperado = linhas(ref);
    ASSERT_EQ(esperado.size(), 9u);
    EXPECT_EQ(linhas(*list->MainTable), esperado);
    // The figures the status words and codes are made of, read back for the two new orders.
    ASSERT_TRUE(locate(107));
    EXPECT_DOUBLE_EQ(numero("VALOR_TOTAL"), 43.35);   // 13.33 + 5 + 14 + 3.02 + 8 + 0, rounded per item
    EXPECT_EQ(field("CONDICAO_PEDIDO"), "ABERTO");
    ASSERT_TRUE(locate(108));
    EXPECT_EQ(field("CONDICAO_PEDIDO"), "FATURADO");
    // Totals count each order once, on the row of its first invoice (21).
    double valor = 0, peso = 0;
    int pedidos = 0;
    for (const auto& [chave, v] : esperado)
        if (v[1] == "1") {
            ++pedidos;
            valor += v[7].toDouble();
            peso += v[8].toDouble();
        }
    EXPECT_EQ(field("TOTAL_PEDIDO").toInt(), pedidos);
    EXPECT_DOUBLE_EQ(numero("VALOR_TOTAL_GERAL"), valor);
    EXPECT_DOUBLE_EQ(numero("TOTAL_PESO"), peso);
    EXPECT_EQ(esperado.at("108/6002")[1], "1");
}

TEST_F(OrderList, Visibility)
{
    openList();
    // Teams: a team member that may see the team's orders sees 103; without that right only its own.
    EXPECT_EQ(search().count(103), 1u);
    admin("UPDATE korva_ven.equipe_venda_usuario SET visualiza_pedido_equipe = 0");
    EXPECT_EQ(search().count(103), 0u);
    // Regions: a user without VISUALIZAR_PEDIDOS sees only its regions (102 is of region 20).
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 0");
    EXPECT_EQ(search(), (std::multiset<int>{101, 105, 105}));
    // Orders typed by the user or of its own agent entity.
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 1, visualiza_pedidos_usuario = 1");
    EXPECT_EQ(search(), (std::multiset<int>{101, 105, 105}));
    admin("UPDATE korva_rh.funcionario SET id_entidade = 500");
    EXPECT_EQ(search(), (std::multiset<int>{101, 102, 105, 105}));
    // Without a FUNCIONARIO row nothing is listed.
    admin("DELETE FROM korva_rh.funcionario");
    EXPECT_TRUE(search().empty());
}

TEST_F(OrderList, SearchFieldsPeriodAndSituation)
{
    openList();
    // Number search ignores the period.
    list->ComboCampo->setCurrentIndex(0);
    list->Word_Search->setText("105");
    EXPECT_EQ(search("2030-01-01", "2030-01-01"), (std::multiset<int>{105, 105}));
    // An export order is listed only in a consultation.
    list->Word_Search->setText("104");
    EXPECT_TRUE(search().empty());
    // A team search matches only team orders.
    list->ComboCampo->setCurrentIndex(5);
    list->Word_Search->setText("12");
    EXPECT_EQ(search(), (std::multiset<int>{103}));
    list->Word_Search->setText("0");
    EXPECT_TRUE(search().empty());
    // Situation boxes: one word only.
    list->ComboCampo->setCurrentIndex(0);
    list->Word_Search->clear();
    test::control<QCheckBox>(list.get(), "cbCancelados")->click();
    EXPECT_EQ(search(), (std::multiset<int>{102}));
    EXPECT_FALSE(list->cbSituacoes->isChecked());
    list->cbSituacoes->click();
    EXPECT_TRUE(test::control<QCheckBox>(list.get(), "cbReprovados")->isChecked());
    EXPECT_EQ(search().size(), 5u);
    // A custom period ending before it starts lists nothing; invoicing dates are a second kind.
    EXPECT_TRUE(search("2024-05-16", "2024-05-14").empty());
    list->ComboTipoData->setCurrentIndex(1);
    EXPECT_TRUE(search().empty());
    // Another company.
    list->ComboTipoData->setCurrentIndex(0);
    list->ComboEmpresa->setCurrentIndex(list->ComboEmpresa->findData(qint64(2)));
    EXPECT_EQ(search(), (std::multiset<int>{106}));
}

TEST_F(OrderList, UserRowIsFoundByEqualNameOnly)
{
    admin("UPDATE korva_rh.funcionario SET username = 'KORVA%', cancelar_pedido = 1");
    openList();
    EXPECT_FALSE(list->B_Cancela->isEnabled());
    EXPECT_TRUE(search().empty());
}

TEST_F(OrderList, ItemsOfTheListedOrdersInOneStatement)
{
    openList();
    search();
    db::Query* itens = list->Q_ItemPedido;
    ASSERT_TRUE(itens->active());
    EXPECT_EQ(itens->recordCount(), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.clausula_in WHERE chave = 2"), "4");
}

// Each item's price-release log rows and lots are counted: none, one, several, and rows of
// other items or without item (a null key) that count for nobody.
TEST_F(OrderList, ItemReleaseLogAndLotCounts)
{
    admin("INSERT INTO korva_ven.log_liberacao_preco (sequencial_item_pedido) VALUES (2), (2), (3), (NULL), (77);"
          "INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, lote) VALUES (1, 'A'), (3, 'B'), (3, 'C'), (3, 'D'),"
          " (NULL, 'E'), (78, 'F')");
    openList();
    search();
    db::Query* itens = list->Q_ItemPedido;
    QStringList contagens;
    for (int r = 1; r <= itens->recordCount(); ++r) {
        itens->setRecNo(r);
        contagens << QString("%1:%2/%3").arg(itens->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asString(),
                                              itens->fieldByName("LIBERADO").asString(),
                                              itens->fieldByName("TEM_ITEM_LOTE").asString());
    }
    contagens.sort();
    EXPECT_EQ(contagens, (QStringList{"1:0/1", "2:2/0", "3:1/3"}));
}

// The client's name comes from the host's name routine with the list's company: a company
// that names clients by their legal name ('R') shows that name in the list, the search
// label and the pick list, and captions the name column "Razão Social".
TEST_F(OrderList, ClientNameFollowsTheCompanysNameKind)
{
    admin("UPDATE korva_ven.parametros SET tipo_nome_cliente = 'R' WHERE codigo_empresa = 1");
    openList();
    auto* grid = test::control<ui::DataGrid>(list.get(), "view_Pedido");
    EXPECT_EQ(grid->column(grid->columnIndex("NOME_CLIENTE")).caption, "Razão Social");
    search();
    ASSERT_TRUE(locate(101));
    EXPECT_EQ(field("NOME_CLIENTE"), "MERCADO SETE LTDA");
    list->ComboCampo->setCurrentIndex(3);
    list->Word_Search->setText("7");
    list->Word_SearchExit();
    EXPECT_EQ(list->lbCliente->text(), "MERCADO SETE LTDA");
    QStringList oferecidos;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
        for (int r = 0; r < p->Query->recordCount(); ++r)
            oferecidos << p->Query->valueAt(r, 0).toString() + " " + p->Query->valueAt(r, 1).toString();
        oferecidos << p->Query->field(1).fieldName();
        return int(ui::mrCancel);
    });
    list->btnPesquisaClienteClick();
    oferecidos.sort();
    EXPECT_EQ(oferecidos, (QStringList{"7 MERCADO SETE LTDA", "8 MERCADO OITO LTDA", "RAZÃO SOCIAL"}));

    // The company's kind changed: trade names.
    admin("UPDATE korva_ven.parametros SET tipo_nome_cliente = NULL WHERE codigo_empresa = 1");
    list->ComboCampo->setCurrentIndex(0);
    list->Word_Search->clear();
    search();
    ASSERT_TRUE(locate(101));
    EXPECT_EQ(field("NOME_CLIENTE"), "SETE");
    openList();
    grid = test::control<ui::DataGrid>(list.get(), "view_Pedido");
    EXPECT_EQ(grid->column(grid->columnIndex("NOME_CLIENTE")).caption, "Nome Fantasia");
    list->ComboCampo->setCurrentIndex(3);
    list->Word_Search->setText("7");
    list->Word_SearchExit();
    EXPECT_EQ(list->lbCliente->text(), "SETE");
}

// The item values in the list, its item level and the order detail's items go through the
// host's item routine with the configuration's country and foreign currency and the currency
// index of the order's price table: in a company of country 5860, a table in the foreign
// currency keeps the cents, any other index rounds to whole units.
TEST_F(OrderList, CurrencyIndexReachesTheItemRoutine)
{
    admin("UPDATE korva.config_korva SET codigo_pais_empresa = 5860, moeda_estrangeira1 = 2;"
          "INSERT INTO korva_fin.indice (codigo_indice, descricao, cifra) VALUES (1, 'GUARANI', 'G'), (2, 'DOLAR', 'US$');"
          "UPDATE korva_ven.tabela_preco SET codigo_indice = 2 WHERE sequencial_tabela_preco = 91;"
          "UPDATE korva_ven.item_pedido SET valor_unitario = 2.555 WHERE sequencial_item_pedido = 1");
    openList();
    auto figuras = [&] {
        search();
        EXPECT_TRUE(locate(101));
        QStringList r{field("VALOR_TOTAL")};
        db::Query* itens = list->Q_ItemPedido;
        EXPECT_TRUE(itens->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
        r << itens->fieldByName("VALOR_TOTAL").asString();
        db::Query detalhe;
        detalhe.setSql(orders::detalhe::sql::itensPedido());
        detalhe.paramByName("SEQUENCIAL_PEDIDO").setValue(db::Value(101));
        // the detail binds the currency index of the order's price table
        db::Query indice;
        indice.setSql({"SELECT codigo_indice FROM korva_ven.tabela_preco WHERE sequencial_tabela_preco = 91"});
        indice.open();
        detalhe.paramByName("V_INDICE_DOLAR").setValue(indice.field(0).value());
        detalhe.open();
        r << detalhe.fieldByName("VALOR_TOTAL").asString() << detalhe.fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asString();
        return r;
    };
    EXPECT_EQ(figuras(), (QStringList{"65,55", "25,55", "25,55", "65,55"}));
    EXPECT_EQ(field("DESCRICAO_TABELA_PRECO"), "TABELA - DOLAR");
    admin("UPDATE korva_ven.tabela_preco SET codigo_indice = 1 WHERE sequencial_tabela_preco = 91");
    EXPECT_EQ(figuras(), (QStringList{"66", "26", "26", "66"}));
    // Another country keeps the cents whatever the index.
    admin("UPDATE korva.config_korva SET codigo_pais_empresa = 1058");
    EXPECT_EQ(figuras(), (QStringList{"65,55", "25,55", "25,55", "65,55"}));
}

// What is left of an order's negotiated quantity is counted in the price table's unit by the
// host's factor routine: a table that negotiates by the box counts boxes of the product.
TEST_F(OrderList, PriceTableFactorReachesTheRemainingMix)
{
    admin("UPDATE korva_ven.pedido SET quantidade_prevista = 20 WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.item_pedido SET peso_medio_estoque = 2 WHERE sequencial_item_pedido = 1;"
          "UPDATE korva_ven.produto SET quantidade_caixa = 4 WHERE sequencial_produto = 1");
    openList();
    search();
    ASSERT_TRUE(locate(101));
    EXPECT_DOUBLE_EQ(list->MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 11.0);   // 20 - (10 / 2 + 4)
    admin("UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'C' WHERE sequencial_tabela_preco = 91");
    search();
    ASSERT_TRUE(locate(101));
    EXPECT_DOUBLE_EQ(list->MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 17.75);  // 20 - (5 + 4) / 4
}

// The order's registries are required: an order that lacks any of them is not listed.
TEST_F(OrderList, AnOrderWithoutARegistryIsNotListed)
{
    const char* faltas[] = {
        "sequencial_categoria_pedido = NULL", "sequencial_categoria_pedido = 999", "sequencial_tabela_preco = NULL",
        "sequencial_condicao_pagamento = NULL", "id_especie_cobranca = NULL", "sequencial_regiao_venda = NULL",
        "codigo_representante = 999", "codigo_cliente = 999",
    };
    openList();
    for (const char* falta : faltas) {
        admin(QString("UPDATE korva_ven.pedido SET %1 WHERE sequencial_pedido = 101").arg(QString::fromLatin1(falta)));
        EXPECT_EQ(search(), (std::multiset<int>{102, 103, 105, 105})) << falta;
        admin("UPDATE korva_ven.pedido SET sequencial_categoria_pedido = 91, sequencial_tabela_preco = 91,"
              " sequencial_condicao_pagamento = 91, id_especie_cobranca = 91, sequencial_regiao_venda = 10,"
              " codigo_representante = 1, codigo_cliente = 7 WHERE sequencial_pedido = 101");
    }
    // The client's entity and situation, the agent's entity.
    admin("UPDATE korva_fin.cliente SET sequencial_situacao_cliente = 99 WHERE codigo_cliente = 7");
    EXPECT_EQ(search(), (std::multiset<int>{103}));
    admin("UPDATE korva_fin.cliente SET sequencial_situacao_cliente = 1;"
          "UPDATE korva_fin.cliente SET id_entidade = 999 WHERE codigo_cliente = 8");
    EXPECT_EQ(search(), (std::multiset<int>{101, 102, 105, 105}));
    admin("UPDATE korva_fin.representante SET id_entidade = 999");
    EXPECT_TRUE(search().empty());
}

// Entering the search text for a sales team or region reads the user's flags again; for the
// other fields it leaves them as they were read.
TEST_F(OrderList, EnteringTheTeamOrRegionSearchRereadsTheUsersFlags)
{
    openList();
    auto visualizar = [&] { return list->Q_VerificaPermissao->fieldByName("VISUALIZAR_PEDIDOS").asInteger(); };
    ASSERT_EQ(visualizar(), 1);
    struct Case { int campo; int esperado; };
    const Case cases[] = {{orders::rules::Cliente, 1}, {orders::rules::NumeroPedido, 1},
                          {orders::rules::EquipeVenda, 0}, {orders::rules::RegiaoVenda, 0}};
    for (const Case& c : cases) {
        admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 0");
        list->ComboCampo->setCurrentIndex(c.campo);
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(list->Word_Search, &entra);
        EXPECT_EQ(visualizar(), c.esperado) << c.campo;
        admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 1");
        list->BuscaPermissaoUsuario();
    }
}

// A number search that finds one order opens it, also when the order has two invoices.
TEST_F(OrderList, NumberSearchOfAnOrderWithTwoInvoicesOpensIt)
{
    openList();
    list->ComboCampo->setCurrentIndex(0);
    list->ComboOperador->setCurrentText("=");
    list->Word_Search->setText("105");
    QString aberto;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        aberto = qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(d)->MainTable->fieldByName("NUMERO_PEDIDO").asString();
        return int(ui::mrCancel);
    });
    list->Word_SearchKeyDown();
    EXPECT_EQ(list->MainTable->recordCount(), 2);
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe"}));
    EXPECT_EQ(aberto, "105");
}

TEST_F(OrderList, LoadingLauncher)
{
    openList();
    search();
    std::vector<orders::AddOrdersRequest> pedidos;
    orders::setAddOrdersDialog([&](const orders::AddOrdersRequest& r) { pedidos.push_back(r); });
    // Without the right: the warning, nothing handed, key 2 as it was.
    admin("UPDATE korva_rh.funcionario SET permite_gerar_rom_tela_pedido = 0");
    core::LimpaClausulaIn(2);
    core::InsereClausulaIn(2, db::Value(999));
    list->B_Carregamento->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Atenção! Usuário sem permissão para gerar romaneio! Verifique!");
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',') FROM korva.clausula_in WHERE chave = 2"), "999");
    // With it: the listed orders under key 2, the plain dialog for a company without loading order.
    admin("UPDATE korva_rh.funcionario SET permite_gerar_rom_tela_pedido = 1");
    list->B_Carregamento->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_FALSE(pedidos[0].comOrdemCarregamento);
    EXPECT_TRUE(pedidos[0].somentePedidosDaLista);
    EXPECT_EQ(pedidos[0].filtroDigitacaoPedido, "R");
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korva.clausula_in WHERE chave = 2"),
              "101,102,103,105");
    orders::setAddOrdersDialog({});
}

TEST_F(OrderList, HostStandInsAsBlackBoxes)
{
    // A weekday stays, Saturday and Sunday move to Monday.
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_financeiro_vencimento_prorrogado(1, '2024-05-17')::date::text"), "2024-05-17");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_financeiro_vencimento_prorrogado(1, '2024-05-18')::date::text"), "2024-05-20");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_financeiro_vencimento_prorrogado(1, '2024-05-19')::date::text"), "2024-05-20");
    // Item total: ordered quantity, weighed quantity once dispatched, rounded to the decimals
    // asked; whole units in a company of country 5860 unless the index is the foreign currency.
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(0, 'P', 9, 2.345, 0, 3, NULL, 'KG', 'KG', 1, '1058', 0, 0, 2)"), "7,04");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(1, 'P', 9, 2, 0, 3, NULL, 'KG', 'KG', 1, '1058', 0, 0, 2)"), "18");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(1, 'U', 9, 2, 4, 3, NULL, 'KG', 'UN', 1, '1058', 0, 0, 2)"), "8");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(0, 'P', 9, 2.345, 0, 3, NULL, 'KG', 'KG', 1, '5860', 1, 2, 2)"), "7");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(0, 'P', 9, 2.345, 0, 3, NULL, 'KG', 'KG', 1, '5860', 2, 2, 2)"), "7,04");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(0, 'P', 9, 2.3456, 0, 3, NULL, 'KG', 'KG', 1, '1058', 2, 2, 3)"), "7,037");
    // Factor: the quantity itself, boxes of the product for a table negotiated by the box.
    admin("UPDATE korva_ven.produto SET quantidade_caixa = 6 WHERE sequencial_produto = 1;"
          "UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'C' WHERE sequencial_tabela_preco = 91");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_preco_calcula_fator(91, 1, 7.5)"), "1,25");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_preco_calcula_fator(91, 99, 7.5)"), "7,5");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_preco_calcula_fator(1, 1, 7.5)"), "7,5");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_preco_calcula_fator(91, 1, NULL)"), "0");
    // Client name by the company's name kind.
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(7, 1)"), "SETE");
    admin("UPDATE korva_ven.parametros SET tipo_nome_cliente = 'R' WHERE codigo_empresa = 1");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(7, 1)"), "MERCADO SETE LTDA");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(7, 2)"), "SETE");
    admin("UPDATE korva_fin.cliente SET nome_fantazia = NULL WHERE codigo_cliente = 7");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(7, 2)"), "MERCADO SETE LTDA");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(99, 1)"), "<null>");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_especie_cobranca_especie_cobranca_permitida(3, 1)"), "1");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_especie_cobranca_especie_cobranca_permitida(NULL, 1)"), "0");
    admin("UPDATE korva_ven.item_pedido SET rotulo = 'AGUARDANDO LIBERACAO' WHERE sequencial_item_pedido = 2");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_aguardando_liberacao_preco(101, NULL, 1, 7, NULL, NULL, 10, 1, NULL, NULL, NULL)"), "1");
}

TEST_F(OrderList, DeleteRoutinesAndAudit)
{
    openList();
    admin("INSERT INTO korva_ven.pedido_integracao (sequencial_pedido) VALUES (101)");
    admin("INSERT INTO korva_ven.retorno_roteirizador_pedido VALUES (5, 6, 101, 1)");
    const auto r = list->verificaPedidoTemRoteirizador(1, 101);
    EXPECT_EQ(r.idRoteirizador, 5);
    EXPECT_EQ(r.idRoteirizadorPedido, 6);
    EXPECT_EQ(list->verificaPedidoTemRoteirizador(1, 102).idRoteirizador, 0);
    list->excluiPedidoRoteirizador(1, 6);
    EXPECT_EQ(list->verificaPedidoTemRoteirizador(1, 101).idRoteirizadorPedido, 0);
    // A failing order delete leaves items and integration rows in place.
    admin("CREATE FUNCTION korva_ven.recusa_exclusao() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'recusado'; END$$;"
          "CREATE TRIGGER t BEFORE DELETE ON korva_ven.pedido FOR EACH ROW EXECUTE FUNCTION korva_ven.recusa_exclusao()");
    EXPECT_ANY_THROW(list->excluiPedido(1, 101));
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "2");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido_integracao WHERE sequencial_pedido = 101"), "1");
    admin("DROP TRIGGER t ON korva_ven.pedido");
    list->excluiPedido(1, 101);
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "0");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "0");

    QString log = "(Alteração): Pedido: 101";
    list->Registra_Log_Korva(log, "Alteracao", "F_DigitacaoPedido");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(adminScalar("SELECT usuario || '|' || form || '|' || observacao FROM korva.log_korva"),
              "KORVA_APP|F_DigitacaoPedido|(Alteração): Pedido: 101");
    admin("UPDATE korva.config_korva SET ativa_log_auditoria = 1");
    log = "outro";
    list->Registra_Log_Korva(log, "Alteracao", "F_DigitacaoPedido");
    EXPECT_EQ(log, "outro");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva.log_korva"), "1");
}

} // namespace

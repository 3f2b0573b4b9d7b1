// The order list against the database: status words and codes, visibility, search, totals,
// selection, the host stand-ins the list calls, and the loading launcher.
#include "core/shared_routines.h"
#include "orders/loading_dialogs.h"
#include "tests/orders/order_fixture.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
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

TEST_F(OrderList, StatusWordFirstMatchWins)
{
    // fechado, situacao, itens, mix, valor, minimo, corte, espcob, sintegra, count_exp, qtd_exp, qtd_peso
    struct Case { const char* args; const char* palavra; };
    const Case cases[] = {
        {"1, 'E', 2, 0, 100, 50, 0, 0, NULL, 0, 0, 0", "Pendente"},
        {"1, 'E', 2, 1, 10, 50, 1, 0, NULL, 0, 0, 0", "Pendente"},            // below minimum, automatic cut
        {"1, 'E', 2, 0, 10, 50, 0, 0, NULL, 0, 0, 0", "Incompleto"},          // below minimum, no cut
        {"1, 'E', 2, 0, 10, 50, 0, 1, NULL, 0, 0, 0", "<null>"},              // the client's own charge kinds
        {"1, 'E', 2, NULL, 100, 50, 0, 0, NULL, 0, 0, 0", "<null>"},          // PEDIDO_MIX null
        {"0, 'A', 2, 0, 100, 0, 0, 0, NULL, 0, 0, 0", "Incompleto"},          // open
        {"1, 'A', 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0", "Incompleto"},            // no items
        {"1, 'A', 2, 0, 100, 0, 0, 0, 'N', 0, 0, 0", "Incompleto"},           // registry not queried
        {"1, 'A', 2, 0, 100, 0, 0, 0, 'H', 2, 5, 0", "Expedido"},
        {"1, 'A', 2, 0, 100, 0, 0, 0, 'H', 1, 5, 0", "Em Expedição"},
        {"1, 'A', 2, 0, 100, 0, 0, 0, 'H', 1, 0, 3", "Em Expedição"},
        {"1, 'A', 2, 0, 100, 0, 0, 0, 'H', 0, 0, 0", "Aprovado"},
        {"0, 'C', 0, 0, 0, 0, 0, 0, 'N', 0, 0, 0", "Cancelado"},
        {"0, 'F', 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0", "Faturado"},
        {"0, 'R', 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0", "Reprovado"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QString("SELECT korva_ven.situacao_pedido_palavra(%1)").arg(c.args)), c.palavra) << c.args;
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
                              usuario_digitacao, pedido_cliente, quantidade_prevista)
  VALUES (107, 107, 1, 'A', 1, '2024-05-15', 7, 1, 10, NULL, 'KORVA_APP', 'S/N', 30),
         (108, 108, 1, 'E', 1, '2024-05-15', 8, 1, 10, 1, 'KORVA_APP', 'S/N', NULL);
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

// The client's name is read from the joined client row: it equals the host's name routine
// (cut to 60 characters) for a trade name, a missing trade name, long and blank names and a
// client that is not registered.
TEST_F(OrderList, ClientNameEqualsTheHostRoutine)
{
    struct Case { const char* razao; const char* fantasia; int cliente; };
    const QString longo = QString(70, QLatin1Char('X'));
    const Case cases[] = {
        {"'MERCADO SETE LTDA'", "'SETE'", 7},
        {"'MERCADO SETE LTDA'", "NULL", 7},
        {"'MERCADO SETE LTDA'", "''", 7},
        {"NULL", "NULL", 7},
        {"'LONGO'", "NULL", 7},
        {"'MERCADO SETE LTDA'", "'SETE'", 999},
    };
    openList();
    for (const Case& c : cases) {
        const QString razao = QString::fromLatin1(c.razao) == "'LONGO'" ? "'" + longo + "'" : QString::fromLatin1(c.razao);
        admin(QString("UPDATE korva_fin.cliente SET razao_social = %1, nome_fantazia = %2 WHERE codigo_cliente = 7;"
                      "UPDATE korva_ven.pedido SET codigo_cliente = %3 WHERE sequencial_pedido = 101")
                  .arg(razao, QString::fromLatin1(c.fantasia))
                  .arg(c.cliente));
        search();
        ASSERT_TRUE(locate(101));
        EXPECT_EQ(list->MainTable->fieldByName("NOME_CLIENTE").isNull() ? QString("<null>") : field("NOME_CLIENTE"),
                  scalar(QString("SELECT substr(korva_fin.pkg_cliente_retorna_nome_cliente(%1, 1), 1, 60)").arg(c.cliente)))
            << c.razao << " " << c.fantasia << " " << c.cliente;
    }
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
    // Item total: ordered quantity, weighed quantity once dispatched, rounded to 2 decimals.
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(0, 'P', 9, 2.345, 0, 3, NULL, 'KG', 'KG', 1, '1058', 0, 0, 2)"), "7,04");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(1, 'P', 9, 2, 0, 3, NULL, 'KG', 'KG', 1, '1058', 0, 0, 2)"), "18");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_pedido_calcular_valor_total(1, 'U', 9, 2, 4, 3, NULL, 'KG', 'UN', 1, '1058', 0, 0, 2)"), "8");
    EXPECT_EQ(scalar("SELECT korva_ven.pkg_item_preco_calcula_fator(1, 1, 7.5)"), "7,5");
    EXPECT_EQ(scalar("SELECT korva_fin.pkg_cliente_retorna_nome_cliente(7, 1)"), "SETE");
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

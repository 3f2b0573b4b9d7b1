// The order list's grid: items as an expandable level of each order (read once for the list),
// the grid's filter row deciding which orders the print selection and the loading launcher
// take, and the search buttons of the client, team and region panels.
#include "core/framework/C_PesquisaGlobal5.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/loading_dialogs.h"
#include "platform/ui/data_grid.h"
#include "tests/framework/ui_keys.h"
#include "tests/orders/order_fixture.h"
#include "tests/support/statement_counter.h"
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QToolButton>

using namespace korva;

namespace {

class OrderGrid : public test::OrderFixture {
protected:
    ui::DataGrid* grid() { return test::control<ui::DataGrid>(list.get(), "view_Pedido"); }
    // Filters a column of the grid as a user does: text in its box, then Enter.
    void filter(const char* field, const QString& text)
    {
        auto* box = test::control<QLineEdit>(list.get(), QString("Filtro_") + field);
        box->setText(text);
        emit box->returnPressed();
    }
    std::multiset<int> shownNumbers()
    {
        std::multiset<int> r;
        const int col = list->MainTable->fieldByName("NUMERO_PEDIDO").index();
        for (int rec : grid()->shownRecords())
            r.insert(list->MainTable->valueAt(rec, col).toInt());
        return r;
    }
    QString key2()
    {
        db::Query q;
        q.setSqlText("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korva.clausula_in WHERE chave = 2");
        q.open();
        return q.field(0).asString();
    }
    int recordOf(int numero)
    {
        const int col = list->MainTable->fieldByName("NUMERO_PEDIDO").index();
        for (int r = 0; r < list->MainTable->recordCount(); ++r)
            if (list->MainTable->valueAt(r, col).toInt() == numero)
                return r;
        return -1;
    }
};

TEST_F(OrderGrid, ItemsAreALevelOfEachOrderReadOnceForTheList)
{
    openList();
    list->show();
    EXPECT_EQ(list->findChild<ui::DataGrid*>("view_ItemPedido"), nullptr);   // no second grid
    search();
    ui::DataGrid* g = grid();
    const int r101 = recordOf(101), r103 = recordOf(103);
    EXPECT_EQ(g->childRows(r101).size(), 2u);
    EXPECT_TRUE(g->childRows(r103).empty());

    test::StatementCounter sent(*database);
    // The order's button expands it: titles, its two items, their sums.
    emit g->verticalHeader()->sectionClicked(g->rowOfRecord(r101));
    ASSERT_TRUE(g->expanded(r101));
    const int row = g->rowOfRecord(r101);
    EXPECT_EQ(g->rowKind(row + 1), ui::GridRowKind::DetailTitle);
    QStringList produtos;
    for (int r = row + 2; g->rowKind(r) == ui::GridRowKind::Detail; ++r)
        produtos << g->detailText(g->childRowOfRow(r), 0) + " " + g->detailText(g->childRowOfRow(r), 2);
    produtos.sort();
    EXPECT_EQ(produtos, (QStringList{"P1 10,000", "P1 4,000"}));
    EXPECT_EQ(g->detailSum(r101, 2), 14.0);                 // "Quantidade" summed under the items
    EXPECT_EQ(g->detailSum(r101, 6), 65.0);                 // "Total": 10 x 2.5 + 4 x 10
    // "-" on the order collapses it; "Expandir" and "Retrair" act on every order.
    g->setFocus();
    g->selectRow(r101);
    test::keyClick(g, Qt::Key_Minus, Qt::NoModifier, "-");
    EXPECT_FALSE(g->expanded(r101));
    test::keyClick(g, Qt::Key_Plus, Qt::ShiftModifier, "+");     // "+" as typed on most keyboards
    EXPECT_TRUE(g->expanded(r101));
    test::keyClick(g, Qt::Key_Plus, Qt::ControlModifier, "+");   // not with Ctrl
    list->b_Retrair->click();
    list->b_Expandir->click();
    EXPECT_TRUE(g->expanded(r101));
    EXPECT_TRUE(g->expanded(recordOf(105)));
    EXPECT_FALSE(g->expanded(r103));                        // no items: nothing to expand
    list->b_Retrair->click();
    EXPECT_FALSE(g->expanded(r101));
    // Items came with the search: expanding and collapsing read no item (the focused order
    // only re-reads the user's flags).
    for (const QString& s : sent.statements())
        EXPECT_FALSE(s.contains("ITEM", Qt::CaseInsensitive)) << s.toStdString();

    // Expanded orders keep their colours; items are drawn plainly.
    list->b_Expandir->click();
    g->selectRow(r103);
    const QColor aprovado = g->model()->index(g->rowOfRecord(r101), 1).data(Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(aprovado, QColor(Qt::blue));
    EXPECT_FALSE(g->model()->index(g->rowOfRecord(r101) + 2, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(g->model()->index(g->rowOfRecord(r103), 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

    // A double-click on an item opens nothing; on the order it opens the order.
    emit g->doubleClicked(g->model()->index(g->rowOfRecord(r101) + 2, 1));
    EXPECT_TRUE(dialogs->modalForms.empty());
    g->selectRow(r101);
    dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
    emit g->doubleClicked(g->model()->index(g->rowOfRecord(r101), 1));
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe"}));
}

TEST_F(OrderGrid, AGridFilterHandsOnlyItsRows)
{
    openList();
    list->show();
    search();
    std::vector<orders::AddOrdersRequest> pedidos;
    QString chave2NoDialogo;
    orders::setAddOrdersDialog([&](const orders::AddOrdersRequest& r) {
        pedidos.push_back(r);
        chave2NoDialogo = key2();
    });
    auto restore = qScopeGuard([] { orders::setAddOrdersDialog({}); });

    grid()->setExpanded(recordOf(105), true);    // expanded orders hand their key like the others
    // Client 7's orders through the grid's filter row: 101, 102 and 105 (twice, one per invoice).
    filter("CODIGO_CLIENTE", "7");
    EXPECT_EQ(shownNumbers(), (std::multiset<int>{101, 102, 105, 105}));
    EXPECT_EQ(grid()->footerText(1), "3 Pedidos");
    list->B_Carregamento->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].somentePedidosDaLista);
    EXPECT_EQ(chave2NoDialogo, "101,102,105");
    // The print selection walks the same rows.
    list->DefineSelecaoTodos(1);
    EXPECT_EQ(list->ContaSelecionados(), 3);
    filter("CODIGO_CLIENTE", "");
    EXPECT_EQ(list->ContaSelecionados(), 3);                // 103 stayed unmarked
    ASSERT_TRUE(locate(103));
    EXPECT_EQ(field("SELECIONA"), "0");

    // Two boxes together; then a filter nothing passes hands nothing and clears key 2.
    filter("CODIGO_CLIENTE", "7");
    filter("NR_NF", "5002");
    EXPECT_EQ(shownNumbers(), std::multiset<int>{105});
    list->B_Carregamento->click();
    EXPECT_EQ(chave2NoDialogo, "105");
    filter("NR_NF", "no such");
    EXPECT_TRUE(shownNumbers().empty());
    list->B_Carregamento->click();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_FALSE(pedidos[2].somentePedidosDaLista);
    EXPECT_EQ(chave2NoDialogo, "");
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(OrderListRules, SearchPanelsOfTheFields)
{
    using P = orders::rules::PainelPesquisa;
    const std::pair<int, P> casos[] = {{orders::rules::NumeroPedido, P::Nenhum}, {orders::rules::Categoria, P::Nenhum},
                                       {orders::rules::Romaneio, P::Nenhum},     {orders::rules::Cliente, P::Cliente},
                                       {orders::rules::CnpjCpf, P::Nenhum},      {orders::rules::EquipeVenda, P::EquipeVenda},
                                       {orders::rules::RegiaoVenda, P::RegiaoVenda}};
    for (const auto& [campo, painel] : casos)
        EXPECT_EQ(orders::rules::painelPesquisa(campo), painel) << campo;
    EXPECT_TRUE(orders::rules::clientePorRazaoSocial("R"));
    EXPECT_FALSE(orders::rules::clientePorRazaoSocial("N"));
    EXPECT_FALSE(orders::rules::clientePorRazaoSocial(""));
}

TEST_F(OrderGrid, SearchButtonsPickACodeAndNameIt)
{
    openList();
    list->show();
    // Each field shows its own panel.
    auto campo = [&](int item) {
        list->ComboCampo->setCurrentIndex(item);
        list->ComboCampoCloseUp();
    };
    campo(orders::rules::Cliente);
    EXPECT_TRUE(list->pnPesquisaCliente->isVisible());
    EXPECT_FALSE(list->pnPesquisaEquipeVenda->isVisible());
    EXPECT_FALSE(list->pnPesquisaRegiaoVenda->isVisible());

    // The dialog lists the offered rows; the handler picks one by its code (or cancels).
    QStringList oferecidos;
    auto escolhe = [&](const db::Value& codigo) {
        dialogs->modalHandlers.push_back([&oferecidos, codigo](QDialog* d) {
            auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
            oferecidos.clear();
            for (int r = 0; r < p->Query->recordCount(); ++r)
                oferecidos << p->Query->valueAt(r, 0).toString() + " " + p->Query->valueAt(r, 1).toString();
            if (codigo.isNull())
                return int(ui::mrCancel);
            EXPECT_TRUE(p->Query->locate(p->Query->field(0).fieldName(), {codigo}));
            p->B_OK->click();
            return int(ui::mrNone);
        });
    };
    escolhe(db::Value(8));
    list->btnPesquisaCliente->click();
    oferecidos.sort();
    EXPECT_EQ(oferecidos, (QStringList{"7 SETE", "8 OITO"}));
    EXPECT_EQ(list->Word_Search->text(), "8");
    EXPECT_EQ(list->lbCliente->text(), "OITO");
    // Cancelled: the text stays.
    escolhe(db::Value());
    list->btnPesquisaCliente->click();
    EXPECT_EQ(list->Word_Search->text(), "8");

    // Teams: only the user's own, by description.
    campo(orders::rules::EquipeVenda);
    EXPECT_TRUE(list->pnPesquisaEquipeVenda->isVisible());
    EXPECT_TRUE(list->Word_Search->text().isEmpty());
    escolhe(db::Value(QString("12")));
    list->btnPesqEquipeVendas->click();
    EXPECT_EQ(oferecidos, QStringList{"12 EQUIPE DOZE"});
    EXPECT_EQ(list->Word_Search->text(), "12");
    EXPECT_EQ(list->lbEquipeVenda->text(), "EQUIPE DOZE");

    // Regions: "< Todas >" first, then every region for a user who sees all orders, or the
    // user's own regions.
    campo(orders::rules::RegiaoVenda);
    escolhe(db::Value(20));
    list->btnPesqRegiaoVenda->click();
    EXPECT_EQ(oferecidos, (QStringList{"0 < Todas >", "10 NORTE", "20 SUL"}));
    EXPECT_EQ(list->Word_Search->text(), "20");
    EXPECT_EQ(list->lbRegiaoVenda->text(), "SUL");
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 0");
    escolhe(db::Value(0));
    list->btnPesqRegiaoVenda->click();
    EXPECT_EQ(oferecidos, (QStringList{"0 < Todas >", "10 NORTE"}));
    EXPECT_EQ(list->Word_Search->text(), "0");
    EXPECT_EQ(list->RegVenda(), "0");
    // The picked region searches the list.
    campo(orders::rules::RegiaoVenda);
    escolhe(db::Value(10));
    list->btnPesqRegiaoVenda->click();
    EXPECT_EQ(search(), (std::multiset<int>{101, 103, 105, 105}));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
}

} // namespace

// The order list read a page of orders at a time: the first page is the whole read's first
// rows; totals, footers and items of the whole list come with the last page; the operations
// meant for the whole list (title sort, select-all, the manifest launcher) cover every order.
#include "core/shared_routines.h"
#include "orders/loading_dialogs.h"
#include "platform/ui/data_grid.h"
#include "tests/orders/order_fixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QHeaderView>
#include <QToolButton>

using namespace korva;

namespace {

class OrderListPages : public test::OrderFixture {
protected:
    // Every row of the list as the text of each column read from the server (the totals aside).
    QStringList linhas()
    {
        db::Query& q = *list->MainTable;
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList l;
            for (db::Field* f : q.fields())
                if (!f->isCalculated())
                    l << q.valueAt(r, f->index()).toString();
            out << l.join('|');
        }
        return out;
    }
    // Searches with pages of `pagina` orders (what the user sees until the window is idle).
    void busca(int pagina)
    {
        openList();
        list->tamanhoPagina = pagina;
        search();
    }
    // The window idle until the list is read whole (the pages read while it waits).
    void esperaLista()
    {
        QElapsedTimer t;
        t.start();
        while (!list->listaCompleta() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
    ui::DataGrid* grid() { return test::control<ui::DataGrid>(list.get(), "view_Pedido"); }
    QString handed;   // key 2 as the manifest launcher handed it
    QString chave2()
    {
        db::Query q;
        q.setSqlText("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM korva.clausula_in WHERE chave = 2");
        q.open();
        return q.field(0).asString();
    }
};

} // namespace

TEST_F(OrderListPages, FirstPageIsTheWholeReadsFirstRowsAndTheTotalsFollow)
{
    busca(1000);
    ASSERT_TRUE(list->listaCompleta());
    const QStringList todas = linhas();
    ASSERT_EQ(todas.size(), 5);
    const QString pedidos = list->MainTable->fieldByName("TOTAL_PEDIDO").asString();
    const QString valor = list->MainTable->fieldByName("VALOR_TOTAL_GERAL").asString();
    const QString peso = list->MainTable->fieldByName("TOTAL_PESO").asString();
    EXPECT_EQ(pedidos, "4");
    EXPECT_EQ(valor, "165");
    const QStringList rodape{grid()->footerText(1), grid()->footerText(8), grid()->footerText(9), grid()->footerText(10)};
    EXPECT_EQ(rodape[0], "4 Pedidos");
    EXPECT_EQ(rodape[2], "165,00");
    const int itens = list->Q_ItemPedido->recordCount();

    // A page of one order: order 105 and its two invoice rows, as the whole read begins.
    busca(1);
    EXPECT_FALSE(list->listaCompleta());
    EXPECT_EQ(linhas(), todas.mid(0, 2));
    // Until the rest is in: no totals, and footers that say they are being worked out.
    EXPECT_TRUE(list->MainTable->fieldByName("TOTAL_PEDIDO").isNull());
    for (int c : {1, 8, 9, 10})
        EXPECT_EQ(grid()->footerText(c), "Calculando...") << c;
    // The window idle: the other pages come, then the whole list's figures and items.
    esperaLista();
    ASSERT_TRUE(list->listaCompleta());
    EXPECT_EQ(linhas(), todas);
    EXPECT_EQ(list->MainTable->fieldByName("TOTAL_PEDIDO").asString(), pedidos);
    EXPECT_EQ(list->MainTable->fieldByName("VALOR_TOTAL_GERAL").asString(), valor);
    EXPECT_EQ(list->MainTable->fieldByName("TOTAL_PESO").asString(), peso);
    list->MainTable->last();
    EXPECT_EQ(list->MainTable->fieldByName("VALOR_TOTAL_GERAL").asString(), valor);
    EXPECT_EQ((QStringList{grid()->footerText(1), grid()->footerText(8), grid()->footerText(9), grid()->footerText(10)}),
              rodape);
    EXPECT_EQ(list->Q_ItemPedido->recordCount(), itens);
    EXPECT_EQ(chave2(), "101,102,103,105");

    // A situation condition thins the pages: the first screen follows them until it is full.
    test::control<QCheckBox>(list.get(), "cbIncompletos")->click();   // 103
    test::control<QCheckBox>(list.get(), "cbAprovados")->click();     // 101
    list->tamanhoPagina = 1;
    list->B_LocalizaClick();
    EXPECT_EQ(numbers(), (std::multiset<int>{103}));   // 105 and its page passed by, 103 shown
    esperaLista();
    EXPECT_EQ(numbers(), (std::multiset<int>{101, 103}));
    EXPECT_EQ(list->MainTable->fieldByName("TOTAL_PEDIDO").asString(), "2");
}

// Each operation meant for the whole list, right after a search that showed one order of four.
TEST_F(OrderListPages, WholeListOperationsCoverEveryOrder)
{
    struct Case {
        const char* nome;
        bool listaFica;   // the list stays as read (the launcher searches again after its dialog)
        std::function<void()> faz;
        std::function<void()> confere;
    };
    std::vector<orders::AddOrdersRequest> pedidos;
    const Case cases[] = {
        {"title sort", true,
         [this] { emit grid()->horizontalHeader()->sectionClicked(1); },
         [this] {
             std::vector<int> n;
             const int col = list->MainTable->fieldByName("NUMERO_PEDIDO").index();
             for (int r : grid()->shownRecords())
                 n.push_back(list->MainTable->valueAt(r, col).toInt());
             EXPECT_EQ(n, (std::vector<int>{101, 102, 103, 105, 105}));
             emit grid()->horizontalHeader()->sectionClicked(1);
             EXPECT_EQ(list->MainTable->valueAt(grid()->shownRecords().front(), col).toInt(), 105);
             EXPECT_EQ(list->MainTable->valueAt(grid()->shownRecords().back(), col).toInt(), 101);
         }},
        {"select-all", true,
         [this] { list->b_SelecionarTodos->click(); },
         [this] {
             EXPECT_EQ(list->ContaSelecionados(), 4);
             const int sel = list->MainTable->fieldByName("SELECIONA").index();
             for (int r = 0; r < list->MainTable->recordCount(); ++r)
                 EXPECT_EQ(list->MainTable->valueAt(r, sel).toInt(), 1) << r;
         }},
        {"&Gerar Romaneio", false,
         [this] { list->B_Carregamento->click(); },
         [this, &pedidos] {
             ASSERT_EQ(pedidos.size(), 1u);
             EXPECT_TRUE(pedidos[0].somentePedidosDaLista);
             // what the launcher handed (the list searched again afterwards refills key 2 by pages)
             EXPECT_EQ(handed, "101,102,103,105");
         }},
    };
    orders::setAddOrdersDialog([&](const orders::AddOrdersRequest& r) {
        pedidos.push_back(r);
        handed = chave2();
    });
    for (const Case& c : cases) {
        busca(1);
        ASSERT_TRUE(list->MainTable->canFetchMore()) << c.nome;
        ASSERT_EQ(list->MainTable->recordCount(), 2) << c.nome;
        c.faz();
        if (c.listaFica)
            EXPECT_EQ(list->MainTable->recordCount(), 5) << c.nome;
        c.confere();
    }
    orders::setAddOrdersDialog({});
}

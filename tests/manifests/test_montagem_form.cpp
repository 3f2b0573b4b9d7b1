// The load-assembly screen and its dialogs on the real forms: what reaches the database and
// what the user is told.
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "manifests/romaneio_peso.h"
#include "tests/manifests/montagem_fixture.h"
#include "tests/support/find_control.h"
#include <QApplication>

namespace korva::test {

using manifests::TF_Romaneio_Detalhe_Pedido_Romaneio;

class AssemblyFormTest : public AssemblyTest {
protected:
    // The base set-up comes first because the weight query needs its database. The form gets its
    // context as a callback, so contextoHoje(r) is evaluated when the form asks for it.
    void SetUp() override
    {
        AssemblyTest::SetUp();
        r = romaneio();
        peso = new db::Query(database.get());
        peso->setSql(manifests::romaneioPesoSql());
        f = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>();
        f->contexto = [this] {
            manifests::MontagemContexto c = contextoHoje(r);
            c.pesoQuery = peso;
            // The IN list is emptied and refilled with this manifest before the query opens;
            // otherwise it would run with the values left from an earlier use.
            c.reabrePeso = [this] {
                core::LimpaClausulaIn(1);
                core::InsereClausulaIn(1, db::Value(qint64(r)));
                peso->close();
                peso->paramByName("CODIGO_VEICULO").clear();
                peso->paramByName("TIPO_TRANSPORTE").setAsString("PR");
                peso->paramByName("SEQUENCIAL_TRANSPORTADORA").clear();
                peso->open();
            };
            return c;
        };
    }
    // The form goes first because its context points to peso, then the query, and the base last
    // because the query uses its database.
    void TearDown() override
    {
        f->hide();
        f->free();
        delete peso;
        AssemblyTest::TearDown();
    }
    // Processes pending events so that work queued by showing the form is done before a test looks
    // at its controls.
    void show()
    {
        f->show();
        QApplication::processEvents();
    }
    template <class T> T* c(const char* name) { return control<T>(f, name); }
    // The first row replaces the selection and the later ones extend it: for {0, 1, 2} the second
    // argument is false, true, true.
    void select(ui::DataGrid* g, std::initializer_list<int> rows)
    {
        g->clearSelection();
        bool first = true;
        for (int row : rows) {
            g->selectRow(row, !first);
            first = false;
        }
    }
    // Reads the rows by index instead of stepping through the query, and returns them in list
    // order.
    QStringList listed(db::Query* q, const char* field = "NUMERO_PEDIDO")
    {
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName(field).index()).toString();
        return out;
    }

    int r = 0;
    // Owned by the fixture and deleted in TearDown; the form only borrows it through the context.
    db::Query* peso = nullptr;
    TF_Romaneio_Detalhe_Pedido_Romaneio* f = nullptr;
};

TEST_F(AssemblyFormTest, AddsTheChosenOrdersAndLeavesTheRefusedOneListed)
{
    pedido(1, 11);
    pedido(2, 12);
    pedido(3, 13);
    show();
    EXPECT_EQ(f->windowTitle(), QString("Montagem do Romaneio %1").arg(r));
    auto* lista = f->Listas->Q_Pedido_Disponivel;
    ASSERT_EQ(listed(lista), QStringList({"11", "12", "13"}));
    EXPECT_TRUE(c<QToolButton>("b_adiciona")->isEnabled());
    EXPECT_FALSE(c<QToolButton>("b_remove")->isEnabled());
    // Rows 0 to 2 are orders 11, 12 and 13, as the list check above established.
    select(c<ui::DataGrid>("cxGrid_Disponiveis"), {0, 1, 2});
    // Queued before the click because the question is asked while the click runs.
    dialogs->answers.push_back(ui::No);   // the overdue customer of order 12
    c<QToolButton>("b_adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.caption, ".:Aviso:.");
    EXPECT_EQ(listed(lista), QStringList({"12"}));
    EXPECT_EQ(listed(f->Listas->Q_Carga), QStringList({"11", "13"}));
    EXPECT_EQ(carga(r), "11:1 13:2");
    EXPECT_TRUE(c<QToolButton>("b_remove")->isEnabled());
    EXPECT_EQ(c<QLabel>("LBL_Entregas")->text(), "2");
}

TEST_F(AssemblyFormTest, EmptySelectionIsRefusedWithItsMessage)
{
    pedido(1, 11);
    show();
    // Clears the selection explicitly so that the test does not depend on what the grid selects
    // when it opens.
    c<ui::DataGrid>("cxGrid_Disponiveis")->clearSelection();
    c<QToolButton>("b_adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Selecione pelo menos 1 Pedido Disponível para ser adicionado a carga!\rCaso deseje selecionar vários "
              "pedidos, mantenha a tecla \"Ctrl\" pressionada e clique nos pedidos desejados.");
    EXPECT_EQ(dialogs->shown[0].message.caption, ".:: ATENÇÃO ::.");
    EXPECT_EQ(carga(r), "");
}

TEST_F(AssemblyFormTest, RemovesWithTheDispatchWarningAndRenumbers)
{
    std::vector<int> k;
    for (int i = 1; i <= 4; ++i)
        k.push_back(pedido(1, i, "sequencial_romaneio, ordem_carregamento", QString("%1, %2").arg(r).arg(i)));
    // k[1] is order 2, shown on row 1 of the load; it is the only one with a lot and so the one
    // that triggers the warning.
    admin(QString("INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, lote) SELECT sequencial_item_pedido, 'L' "
                  "FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(k[1]));
    show();
    ASSERT_EQ(listed(f->Listas->Q_Carga), QStringList({"1", "2", "3", "4"}));
    select(c<ui::DataGrid>("cxGrid_Carga"), {1});
    // Answering no must leave the whole load as it was, positions included.
    dialogs->answers.push_back(ui::No);
    c<QToolButton>("b_remove")->click();
    EXPECT_EQ(carga(r), "1:1 2:2 3:3 4:4");
    // A mixed selection: a yes removes order 1, which has no lot, along with order 2.
    select(c<ui::DataGrid>("cxGrid_Carga"), {0, 1});
    dialogs->answers.push_back(ui::Yes);
    c<QToolButton>("b_remove")->click();
    EXPECT_EQ(dialogs->shown.back().message.caption, ".:: Advertência ::.");
    // The remaining orders close up, 3 moving from position 3 to 1 and 4 from position 4 to 2.
    EXPECT_EQ(carga(r), "3:1 4:2");
    EXPECT_EQ(listed(f->Listas->Q_Carga), QStringList({"3", "4"}));
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel), QStringList({"1", "2"}));
}

TEST_F(AssemblyFormTest, RoutedManifestWithoutPermissionShowsItsCaptionAndRefuses)
{
    admin("UPDATE korva_ven.parametros SET layout_exportacao_dados = 2");
    const int p = pedido(1, 21, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(r));
    pedido(1, 22);
    // This row and the layout parameter are set before show(), since the caption and the buttons
    // are checked right after opening.
    admin(QString("INSERT INTO korva_ven.pedido_integracao (sequencial_pedido, situacao_integracao) VALUES (%1, 'R')").arg(p));
    show();
    EXPECT_EQ(f->windowTitle(), QString("Montagem do Romaneio %1- Integrado pelo Roteirizador Visilog").arg(r));
    EXPECT_FALSE(c<QToolButton>("b_adiciona")->isEnabled());
    EXPECT_FALSE(c<QToolButton>("b_remove")->isEnabled());
    // Calls the handler directly, as the disabled button would not pass on a click.
    EXPECT_THROW(f->b_adicionaClick(), Abort);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi "
                                     "integrado no Roteirizador Visilog! Verifique!");
    EXPECT_EQ(carga(r), "21:1");
}

TEST_F(AssemblyFormTest, InvoicedManifestCannotAddButRemoves)
{
    pedido(1, 31, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(r));
    pedido(1, 32);
    // Set before show() so that it already counts when the buttons get their first state.
    f->permitiAdicionarPedido = false;
    show();
    EXPECT_FALSE(c<QToolButton>("b_adiciona")->isEnabled());
    EXPECT_TRUE(c<QToolButton>("b_remove")->isEnabled());
}

TEST_F(AssemblyFormTest, ItemsDialogShowsCutItemsInRed)
{
    // The last argument keeps pedido() from adding its own item, so the dialog lists just the two
    // created below.
    const int p = pedido(1, 41, {}, {}, false);
    // 10 units at 5 make 50, and the 10 percent discount brings the amount to invoice to 45, the
    // value checked at the end.
    item(p, 1, 10, 5, "U", 10, 10);   // not cut
    // 6 of 10 units are to be invoiced; the 4 missing ones at 2 each give the cut value of 8.
    item(p, 4, 10, 2, "U", 6, 0);     // cut by 4
    ui::FormPtr<manifests::TF_Romaneio_Detalhe_Itens_Pedido> d(ui::Form::create<manifests::TF_Romaneio_Detalhe_Itens_Pedido>());
    d->abre(p);
    auto* g = control<ui::DataGrid>(d.get(), "DBGrid1");
    ASSERT_EQ(d->Q_Itens_Pedido->recordCount(), 2);
    ui::RowStyle s0, s1;
    g->rowStyle(0, s0);
    g->rowStyle(1, s1);
    EXPECT_EQ(s0.foreground, QColor(Qt::black));
    EXPECT_EQ(s1.foreground, QColor(Qt::red));
    // "Qtde. Faturar" on the info background, "Valor Faturar" on money green.
    EXPECT_EQ(g->column(g->columnIndex("QUANTIDADE_FATURAR")).background, QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(g->column(g->columnIndex("VALOR_TOTAL_FATURAR")).background, QColor(0xC0, 0xDC, 0xC0));
    // An invalid colour means the column sets no background, so only the two invoicing columns
    // stand out.
    EXPECT_FALSE(g->column(g->columnIndex("QUANTIDADE")).background.isValid());
    auto v = [&](int row, const char* f) { return d->Q_Itens_Pedido->valueAt(row, d->Q_Itens_Pedido->fieldByName(f).index()).toDouble(); };
    EXPECT_DOUBLE_EQ(v(0, "VALOR_TOTAL_CORTE"), 0);   // discounted, not cut: nothing cut
    EXPECT_DOUBLE_EQ(v(1, "VALOR_TOTAL_CORTE"), 8);
    EXPECT_DOUBLE_EQ(v(0, "VALOR_TOTAL_FATURAR"), 45);
}

} // namespace korva::test

namespace korva::test {

// The focused row of an order grid is white on navy whatever its own colour; the others keep theirs.
TEST_F(AssemblyFormTest, FocusedRowIsWhiteOnNavy)
{
    pedido(1, 11);
    pedido(2, 12);
    show();
    auto* g = c<ui::DataGrid>("cxGrid_Disponiveis");
    auto* lista = f->Listas->Q_Pedido_Disponivel;
    ASSERT_EQ(lista->recordCount(), 2);
    // Puts the query on its first record, since the highlighted row follows the current record.
    lista->first();
    ui::RowStyle focused, other;
    g->rowStyle(0, focused);
    g->rowStyle(1, other);
    EXPECT_EQ(focused.foreground, QColor(Qt::white));
    EXPECT_EQ(focused.background, QColor(10, 36, 106));
    EXPECT_NE(other.foreground, QColor(Qt::white));
    EXPECT_FALSE(other.background.isValid());
    // Moving the query alone must take the navy off row 0, without any click in the grid.
    lista->next();
    ui::RowStyle moved;
    g->rowStyle(0, moved);
    EXPECT_NE(moved.background, QColor(10, 36, 106));
    // The palette's highlight has the same navy, so a selected cell and the focused row look
    // alike.
    EXPECT_EQ(g->palette().color(QPalette::Active, QPalette::Highlight), QColor(10, 36, 106));
}

} // namespace korva::test

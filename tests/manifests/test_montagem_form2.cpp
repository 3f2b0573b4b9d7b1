// Load assembly on the real forms: the overdue customer confirmed by a real second login,
// re-deliveries, sectors, holidays and the load's position column.
#include "core/U_Login_Confirmacao.h"
#include "core/shared_routines.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/romaneio_peso.h"
#include "tests/manifests/montagem_fixture.h"
#include "tests/support/find_control.h"
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace korva::test {

using manifests::TF_Romaneio_Detalhe_Pedido_Romaneio;

// Fixture for tests that drive the real form. The form asks for its context through a callback, so
// a test can change ordem between two showings and the next reading sees the new value. The orders
// of a test go in before show(), or the list has to be read again, because the form does not
// notice rows inserted directly into the database.
class AssemblyScreenTest : public AssemblyTest {
protected:
    void SetUp() override
    {
        AssemblyTest::SetUp();
        r = romaneio();
        f = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>();
        // The lambda captures this, not copies of r and ordem:
        // LoadPositionColumnFollowsTheLoadingOrderSetting assigns ordem after SetUp and relies on
        // it being read when the form calls contexto.
        f->contexto = [this] {
            manifests::MontagemContexto c = contextoHoje(r);
            c.romaneio.ordemCarregamento = ordem;
            return c;
        };
    }
    // The form goes first, while the database that the base fixture manages is still there for its
    // queries; the base tear-down therefore comes last.
    void TearDown() override
    {
        f->hide();
        f->free();
        AssemblyTest::TearDown();
    }
    // Events queued by the showing are processed before returning, so a test can read grids and
    // buttons straight away.
    void show()
    {
        f->show();
        QApplication::processEvents();
    }
    template <class T> T* c(const char* name) { return control<T>(f, name); }
    // Order numbers in the order the list holds them. Reading by row index avoids stepping through
    // the query, so a selection made earlier in the test is not disturbed by looking at the list.
    QStringList listed(db::Query* q)
    {
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName("NUMERO_PEDIDO").index()).toString();
        return out;
    }
    int r = 0;
    int ordem = 0;
    TF_Romaneio_Detalhe_Pedido_Romaneio* f = nullptr;
};

// Confirmation through a real second login: the stamp is the login as the database spells it.
class AssemblyConfirmationTest : public AssemblyScreenTest {
protected:
    void SetUp() override
    {
        AssemblyScreenTest::SetUp();
        // PostgreSQL roles belong to the whole server, not to one database. Deriving the name from
        // the end of the test database's name keeps runs on different databases apart, and it is
        // also why TearDown has to drop the roles itself.
        role = "mont_" + tdb->name().right(12).toLower();
        // Two logins with the same password: the plain one gets the permission below, the one
        // ending in _sem does not. A single arg() call fills all four %1 markers.
        admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1; "
                      "CREATE ROLE %1_sem LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1_sem;")
                  .arg(role));
        // The employee rows tie a login to its permission through username, written here in upper
        // case although the roles were created in lower case. The flag is 1 for the first and 0
        // for the second, the sole difference the two confirmation tests depend on.
        admin(QString("INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, username, permite_cliente_dev_romaneio) "
                      "VALUES (50, 'CONFIRMA', '%1', 1), (51, 'SEM PERMISSAO', '%1_SEM', 0)")
                  .arg(role.toUpper()));
        database->setParams({"SERVER NAME=teste", "DEFAULT COMPANY=1", "USER NAME=KORVA_APP"});
    }
    void TearDown() override
    {
        // An exception leaving this block would skip the base tear-down, so a role that cannot be
        // dropped is passed over.
        try {
            admin(QString("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %1_sem").arg(role));
        } catch (...) {
        }
        AssemblyScreenTest::TearDown();
    }
    // Call this before the click that adds the order: the click runs the dialogs synchronously and
    // takes what is queued here. The Yes answers the question about the customer, then the handler
    // fills in the login form and presses its OK button.
    void confirmAs(const QString& user)
    {
        dialogs->answers.push_back(ui::Yes);
        dialogs->modalHandlers.push_back([user](QDialog* d) {
            auto* login = qobject_cast<core::TF_Login_Confirmacao*>(d);
            EXPECT_NE(login, nullptr);
            // EXPECT_NE reports but carries on, and ASSERT_NE cannot be used in a lambda that
            // returns int. This check stops a different dialog from being dereferenced as null and
            // cancels it.
            if (!login)
                return int(ui::mrCancel);
            login->Usuario->setText(user);
            login->Senha->setText("senha123");
            login->B_OK->click();
            return int(ui::mrNone);
        });
    }
    QString role;
};

// Order 12 belongs to customer 2, the overdue one, so adding it asks for a confirming login. The
// result carga() returns is a list of number:position pairs, here 12:1 for order 12 in the first
// position.
TEST_F(AssemblyConfirmationTest, PermittedLoginStampsTheOrderWithItsName)
{
    const int p = pedido(2, 12);
    show();
    c<ui::DataGrid>("cxGrid_Disponiveis")->selectRow(0);
    confirmAs(role.toLower());   // typed in lower case: the stamp is the login as the database spells it
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(col(QString("SELECT usuario_inclusao_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p)),
              role.toUpper());
    EXPECT_EQ(carga(r), "12:1");
}

// The login itself succeeds, typed in upper case although the role is lower case; what fails is
// the permission. The order must then be neither on the load nor gone from the available list.
TEST_F(AssemblyConfirmationTest, LoginWithoutThePermissionIsRefused)
{
    pedido(2, 12);
    show();
    c<ui::DataGrid>("cxGrid_Disponiveis")->selectRow(0);
    confirmAs(role.toUpper() + "_SEM");
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(carga(r), "");
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "O usuário informado não possue permissão para incluir Cliente Inadimplente na "
                                     "Montagem de Romaneio!");
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Error);
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel), QStringList({"12"}));
}

TEST_F(AssemblyScreenTest, RedeliveryTabAddsFollowingItsOwnList)
{
    const int antigo = romaneio();
    // The last two arguments are extra columns and their values as SQL text. Situation F together
    // with the old manifest keeps order 61 out of the ordinary available list; the bulletin with
    // operation R inserted next puts it on the re-delivery list.
    const int p = pedido(1, 61, "situacao, sequencial_romaneio", QString("'F', %1").arg(antigo));
    admin(QString("INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, "
                  "codigo_empresa, operacao) VALUES (77, %1, 1, 'R')").arg(p));
    show();
    EXPECT_TRUE(listed(f->Listas->Q_Pedido_Disponivel).isEmpty());
    EXPECT_FALSE(c<QToolButton>("b_adiciona")->isEnabled());
    // Switching the tab changes which list the add button works from. The button was disabled
    // because the ordinary list is empty, and it becomes enabled although no order has been
    // selected or changed.
    c<QTabWidget>("PageControl2")->setCurrentWidget(c<QWidget>("TbS_Reentregas"));
    EXPECT_EQ(listed(f->Listas->Q_Reentregas), QStringList({"61"}));
    EXPECT_TRUE(c<QToolButton>("b_adiciona")->isEnabled()) << "follows the re-delivery list";
    c<ui::DataGrid>("cxGrid_Reentregas")->selectRow(0);
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(carga(r), "61:1");
    EXPECT_TRUE(listed(f->Listas->Q_Reentregas).isEmpty());
    ASSERT_EQ(listed(f->Listas->Q_Carga), QStringList({"61"}));
    EXPECT_EQ(f->Listas->Q_Carga->fieldByName("ID_BOLETIM_OCORRENCIA_DEV").asInteger(), 77);
    EXPECT_EQ(f->Listas->Q_Carga->fieldByName("DESCRICAO_REENTREGA").asString(), "Sim");
    // Removing the rows while "Reentregas" shows: the re-delivery is undone, the other order
    // unlinked, and both the working list and the re-delivery list are read again.
    pedido(1, 62, "sequencial_romaneio, ordem_carregamento", QString("%1, 2").arg(r));
    // Order 62 was inserted behind the form's back, so the working list has to be read again
    // before both rows can be selected.
    f->Listas->abreCarga();
    ASSERT_EQ(listed(f->Listas->Q_Carga), QStringList({"61", "62"}));
    auto* g = c<ui::DataGrid>("cxGrid_Carga");
    // The Select flag adds to the selection; with ClearAndSelect the second row would replace the
    // first and just one order would be removed.
    for (int row : {0, 1})
        g->selectionModel()->select(g->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    c<QToolButton>("b_remove")->click();
    EXPECT_EQ(carga(r), "");
    // The undone re-delivery is back on its old manifest without a loading position, shown as 0,
    // while order 62 returns to the available list.
    EXPECT_EQ(carga(antigo), "61:0");
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel), QStringList({"62"}));
    EXPECT_EQ(listed(f->Listas->Q_Reentregas), QStringList({"61"}));
}

// Customer 1 lies in one sector, customers 3 and 4 share another, so three orders make two sector
// rows. The row for sector 2 sums orders 72 and 73: two deliveries worth 100 together. One click
// links both, at positions 1 and 2, and the row disappears.
TEST_F(AssemblyScreenTest, SectorTabAddsAWholeSectorAndCity)
{
    pedido(1, 71);
    pedido(3, 72);
    pedido(4, 73);
    show();
    c<QTabWidget>("PageControl1")->setCurrentWidget(c<QWidget>("TabSheet2"));
    db::Query* s = f->Listas->Q_Pedido_Setor;
    ASSERT_EQ(s->recordCount(), 2);
    // A successful locate makes the row current, and the three checks below read the current row.
    ASSERT_TRUE(s->locate("ID_SETOR_ENTREGA", {db::Value(2)}));
    EXPECT_EQ(s->fieldByName("QUANTIDADE").asInteger(), 2);
    EXPECT_EQ(s->fieldByName("TOTAL_ENTREGAS").asInteger(), 2);
    EXPECT_DOUBLE_EQ(s->fieldByName("VALOR_TOTAL").asFloat(), 100);
    // recNo() counts from 1 and selectRow() from 0, hence the subtraction.
    c<ui::DataGrid>("cxGrid_PedidosDisponiveis")->selectRow(s->recNo() - 1);
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(carga(r), "72:1 73:2");
    EXPECT_EQ(s->recordCount(), 1);
}

// The first grid covers the cities of available orders, the second those of orders on the load.
// Order 81 is available in city 1 and order 82 is loaded in city 2, so each holiday shows up in
// one grid. The holiday 30 days ahead falls outside the period and must appear in neither,
// although city 2 is on the load.
TEST_F(AssemblyScreenTest, HolidaysDialogShowsBothLists)
{
    pedido(1, 81);
    pedido(3, 82, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(r));
    admin("INSERT INTO korva_ven.feriado_cidade (id_cidade, data, descricao) VALUES "
          "(1, korva.trunc(korva.sysdate()) + interval '1 day', 'FESTA A'), "
          "(2, korva.trunc(korva.sysdate()) + interval '2 days', 'FESTA B'), "
          "(2, korva.trunc(korva.sysdate()) + interval '30 days', 'FORA')");
    show();
    QStringList seen;
    // Capturing by reference is sound because the handler runs inside the click below and has
    // filled seen by the time the click returns.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        for (const char* g : {"DBGrid1", "DBGrid2"}) {
            db::Query* q = control<ui::DataGrid>(d, g)->query();
            for (int i = 0; i < q->recordCount(); ++i)
                seen << QString(g) + ":" + q->valueAt(i, q->fieldByName("FERIADO").index()).toString();
        }
        return int(ui::mrOk);
    });
    c<QToolButton>("b_Feriados")->click();
    EXPECT_EQ(seen, QStringList({"DBGrid1:FESTA A", "DBGrid2:FESTA B"}));
}

// The assembled grid: grouped by the hidden manifest column while it shows the assembled
// orders, "Reentrega" after "Pedido", no "Bairro"; the available grid has "Bairro" and no
// "Reentrega".
TEST_F(AssemblyScreenTest, AssembledGridColumns)
{
    show();
    // Hidden columns are left out, so a caption missing from the result means the user does not
    // see that column, not that the grid lacks it.
    auto captions = [&](const char* grid) {
        auto* g = c<ui::DataGrid>(grid);
        QStringList out;
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i).visible)
                out << g->column(i).caption;
        return out;
    };
    const QStringList montados = captions("cxGrid_PedidosMontados");
    // The size is asserted before the first two captions are compared, so a grid with too few
    // visible columns stops the test here.
    ASSERT_GE(montados.size(), 3);
    EXPECT_EQ(montados.mid(0, 2), QStringList({"Pedido", "Reentrega"}));
    EXPECT_FALSE(montados.contains("Romaneio"));
    EXPECT_FALSE(montados.contains("Bairro"));
    EXPECT_TRUE(c<ui::DataGrid>("cxGrid_PedidosMontados")->groupField().isEmpty());
    c<QTabWidget>("PageControl2")->setCurrentWidget(c<QWidget>("TabSheet4"));
    EXPECT_EQ(c<ui::DataGrid>("cxGrid_PedidosMontados")->groupField(), "ROMANEIO");
    const QStringList disponiveis = captions("cxGrid_Disponiveis");
    EXPECT_TRUE(disponiveis.contains("Bairro"));
    EXPECT_FALSE(disponiveis.contains("Reentrega"));
    EXPECT_TRUE(c<ui::DataGrid>("cxGrid_Disponiveis")->groupField().isEmpty());
}

// The assembled orders of other manifests show under a header per manifest; the order of the
// selected row, not of the view's row number, moves onto this load.
TEST_F(AssemblyScreenTest, AssembledGridGroupsByManifestAndAddsTheSelectedOrder)
{
    // The orders are inserted with r3 before r2, so the expected headers, r2 first, cannot come
    // from insertion order.
    const int r2 = romaneio(), r3 = romaneio();
    pedido(1, 61, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(r3));
    pedido(2, 62, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(r2));
    pedido(3, 63, "sequencial_romaneio, ordem_carregamento", QString("%1, 2").arg(r3));
    show();
    c<QTabWidget>("PageControl2")->setCurrentWidget(c<QWidget>("TabSheet4"));
    QApplication::processEvents();
    auto* g = c<ui::DataGrid>("cxGrid_PedidosMontados");
    const int pedidoCol = g->columnIndex("NUMERO_PEDIDO");
    // Walks the rows as displayed, group headers included, giving the header text or the order
    // number. It is called again after the move to see the regrouped grid.
    auto rows = [&] {
        QStringList out;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            out << (g->rowKind(i) == ui::GridRowKind::GroupHeader ? g->groupText(i)
                                                                  : g->model()->index(i, pedidoCol).data().toString());
        return out;
    };
    ASSERT_EQ(rows(), QStringList({QString("Romaneio: %1").arg(r2), "62", QString("Romaneio: %1").arg(r3), "61", "63"}));
    // View row 2 is the header of r3. A header stands for no record, so it must not be selectable.
    EXPECT_FALSE(g->model()->flags(g->model()->index(2, pedidoCol)) & Qt::ItemIsSelectable);
    // The last row of the view is order 63 (record 2 of the list).
    g->clearSelection();
    // View rows are header, 62, header, 61, 63. Row 4 has two headers above it, which makes it
    // record 4 - 2 = 2 of the list.
    g->selectionModel()->setCurrentIndex(g->model()->index(4, pedidoCol),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(g->selectedRows(), QList<int>{2});
    c<QToolButton>("b_adiciona")->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(carga(r), "63:1");
    EXPECT_EQ(carga(r3), "61:1");
    EXPECT_EQ(rows(), QStringList({QString("Romaneio: %1").arg(r2), "62", QString("Romaneio: %1").arg(r3), "61"}));
}

TEST_F(AssemblyScreenTest, LoadPositionColumnFollowsTheLoadingOrderSetting)
{
    // Orders 91, 92 and 93 get positions 1, 2 and 3, so the direction of sorting can be read from
    // the order numbers.
    for (int i = 1; i <= 3; ++i)
        pedido(1, 90 + i, "sequencial_romaneio, ordem_carregamento", QString("%1, %2").arg(r).arg(i));
    ordem = 1;
    show();
    auto* g = c<ui::DataGrid>("cxGrid_Carga");
    const int col0 = g->columnIndex("ORDEM_CARREGAMENTO");
    EXPECT_EQ(g->column(col0).caption, "Ordem Carregamento");
    EXPECT_EQ(g->column(col0).width, 100);
    EXPECT_EQ(listed(f->Listas->Q_Carga), QStringList({"93", "92", "91"}));
    // Hiding first makes the second show() a new showing, in which the form takes the changed
    // setting and sorts again. With 1 the list runs from the last position to the first, with 0
    // from the first to the last.
    f->hide();
    ordem = 0;
    show();
    EXPECT_EQ(g->column(col0).caption, "Ordem Embarque");
    EXPECT_EQ(g->column(col0).width, 70);
    EXPECT_EQ(listed(f->Listas->Q_Carga), QStringList({"91", "92", "93"}));
}

} // namespace korva::test

namespace korva::test {

// "E" mode: a customer criterion narrows the available list; "< Nenhum >" again lists all.
TEST_F(AssemblyScreenTest, CriterionNarrowsTheAvailableList)
{
    pedido(1, 101);
    pedido(3, 102);
    show();
    auto* criterio = c<QComboBox>("Criterio1");
    auto* valor = c<QComboBox>("LookupValor1");
    ASSERT_EQ(criterio->count(), 10);
    EXPECT_EQ(criterio->itemText(9), "< Nenhum >");
    // Rebuilt last at each showing: both criteria stand on "< Nenhum >", not blank.
    EXPECT_EQ(criterio->currentText(), "< Nenhum >");
    EXPECT_EQ(c<QComboBox>("Criterio2")->currentText(), "< Nenhum >");
    criterio->setCurrentIndex(3);   // "Cliente"
    // Qt emits activated when a user picks an item, not when setCurrentIndex() is called, so the
    // test emits it by hand. Without it the value list would not be filled for the chosen
    // criterion.
    emit criterio->activated(3);
    ASSERT_EQ(valor->count(), 2);
    EXPECT_EQ(valor->itemText(1), "MERCADO UM (01)");
    valor->setCurrentIndex(1);
    emit valor->activated(1);
    // The available list is filtered when this button is pressed. That is why going back to the
    // last item further down also needs a press before both orders are listed again.
    c<QToolButton>("b_executa")->click();
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel), QStringList({"101"}));
    criterio->setCurrentIndex(9);
    emit criterio->activated(9);
    c<QToolButton>("b_executa")->click();
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel).size(), 2);

    // A second showing starts on "< Nenhum >" again; ticking "F&iltro" afterwards, without "R",
    // selects item 10, which does not exist: both lists show no item.
    f->hide();
    show();
    EXPECT_EQ(criterio->currentText(), "< Nenhum >");
    EXPECT_EQ(c<QComboBox>("Criterio2")->currentText(), "< Nenhum >");
    // Two clicks return the box to the state it started in, so the blank lists come from handling
    // the clicks. QComboBox reports an index of -1 when nothing is selected, which is also what an
    // index past its last item leads to.
    c<QCheckBox>("CheckBox1")->click();
    c<QCheckBox>("CheckBox1")->click();
    EXPECT_EQ(criterio->currentIndex(), -1);
    EXPECT_EQ(c<QComboBox>("Criterio2")->currentIndex(), -1);
}

} // namespace korva::test

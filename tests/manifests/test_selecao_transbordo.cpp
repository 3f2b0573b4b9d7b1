// The transshipment selection on the real form and database: the mode by the master's
// invoices, orders assembled onto the child, invoices moved with their orders, and two
// connections moving the invoices of one order at once.
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "platform/abort.h"
#include "tests/manifests/montagem_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/pg_session.h"
#include <QApplication>
#include <thread>

namespace korva::test {

using manifests::TF_Romaneio_Detalhe_Pedido_Transbordo;

// Seeds orders and invoices on a master manifest and its child, opens the selection form, presses
// its buttons and then compares the form's queries with the tables. show() hands the form its
// context and mode: 0 lists orders to assemble, 1 lists invoices to move. SetUp creates both
// manifests before the form, and a test seeds its rows before calling show(), which may be called
// again on the same form. The concurrency test skips the form and calls moveNotas from two threads
// on connections of their own.
class SelecaoTransbordoTest : public AssemblyTest {
protected:
    // The base fixture comes first because the manifests are inserted through its helpers. The
    // master's key must exist before the child row that points to it.
    void SetUp() override
    {
        AssemblyTest::SetUp();
        mestre = romaneio();
        // The date is the database's own current day, and transbordo_carga = 1 with the master's
        // key makes this manifest a transshipment child.
        filho = addManifest("data_saida, sequencial_romaneio_mestre, transbordo_carga",
                            QString("korva.trunc(korva.sysdate()), %1, 1").arg(mestre));
        f = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Transbordo>();
    }
    // The form is hidden and freed before the base fixture tears down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        f->hide();
        f->free();
        AssemblyTest::TearDown();
    }
    // Fills the context before preparaJanela() runs, so a mode set afterwards would come too late
    // for that preparation. The context names the child as the manifest being loaded and the
    // master separately.
    void show(qint64 altera)
    {
        f->contexto.filho.romaneio = filho;
        f->contexto.filho.empresa = 1;
        f->contexto.filho.dataSaida = QDateTime(today, QTime(0, 0));
        f->contexto.filho.data = QDateTime(today, QTime(0, 0));
        f->contexto.romaneioMestre = mestre;
        f->contexto.empresaCombo = 1;
        f->contexto.alteraTransbordo = altera;
        // Hiding first makes a second call in one test a real showing again; Qt does nothing when
        // an already visible widget is shown.
        f->hide();
        f->preparaJanela();
        f->show();
        // Events queued by the showing are handled here, so the checks that follow see the settled
        // form.
        QApplication::processEvents();
    }
    // An authorised invoice of the order on the manifest; returns its key.
    int nota(int pedido, int numero, int romaneio, const char* situacao = "I")
    {
        // Customer and order key come from the order itself, so the invoice can't disagree with
        // it; an unknown order selects no row and inserts nothing. Chained arg() calls fill the
        // lowest marker left, so the arguments go in as order, number, manifest and situation
        // although the markers stand in another order in the text.
        return scalar(QString("INSERT INTO korva_mat.nota_saida (codigo_empresa, numero_nota, serie, especie, data_emissao, "
                              "situacao, sequencial_pedido, sequencial_romaneio, codigo_cliente, valor_total) SELECT 1, %2, "
                              "'1', 'NF', korva.sysdate(), '%4', p.sequencial_pedido, %3, p.codigo_cliente, 50 "
                              "FROM korva_ven.pedido p WHERE p.sequencial_pedido = %1 RETURNING sequencial_nota_saida")
                          .arg(pedido)
                          .arg(numero)
                          .arg(romaneio)
                          .arg(situacao))
            .toInt();
    }
    // An order in situation 'F' already sitting on the manifest, with no loading position given.
    // Its invoice is added separately with nota().
    int faturado(int cliente, int numero, int romaneio)
    {
        return pedido(cliente, numero, "situacao, sequencial_romaneio", QString("'F', %1").arg(romaneio));
    }
    // Order and invoices of a manifest: "order:manifest n1:manifest n2:manifest".
    QString onde(int pedido) const
    {
        // There is no filter on situation, so cancelled invoices appear too. For example "120
        // 601:120 602:121" is an order on 120 whose second invoice is on 121. The inner join gives
        // no row for an order without invoices.
        return scalar(QString("SELECT p.sequencial_romaneio || ' ' || string_agg(n.numero_nota || ':' || n.sequencial_romaneio, "
                              "' ' ORDER BY n.numero_nota) FROM korva_ven.pedido p JOIN korva_mat.nota_saida n ON "
                              "n.sequencial_pedido = p.sequencial_pedido WHERE p.sequencial_pedido = %1 GROUP BY p.sequencial_romaneio")
                          .arg(pedido));
    }
    // Rows come in the query's own order, so comparing with a list checks the sorting as well.
    // Values are read by row index and the current record is left where it was, which the tick
    // button test relies on.
    QStringList listed(db::Query* q, const char* field) const
    {
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName(field).index()).toString();
        return out;
    }
    // Rows count from 0 here but record numbers from 1, so row 1 becomes setRecNo(2). Each tick is
    // posted before the next move, and the last ticked row stays current.
    void tick(db::Query* q, std::initializer_list<int> rows)
    {
        for (int r : rows) {
            q->setRecNo(r + 1);
            q->edit();
            q->fieldByName("SELECIONA").setAsString("1");
            q->post();
        }
    }
    template <class T> T* c(const char* name) { return control<T>(f, name); }
    // Records the order as integrated with state 'E'. The permission tests combine this with
    // layout_exportacao_dados = 2, and the whole manifest holding the order then counts as routed.
    void rotear(int pedido) const
    {
        admin(QString("INSERT INTO korva_ven.pedido_integracao (sequencial_pedido, situacao_integracao) VALUES (%1, 'E')")
                  .arg(pedido));
    }

    int mestre = 0, filho = 0;
    TF_Romaneio_Detalhe_Pedido_Transbordo* f = nullptr;
};

// Order 11 is free and order 12 is invoiced on the master, so each mode has exactly one row to
// list and a mix-up between the two lists would show.
TEST_F(SelecaoTransbordoTest, ModeAndCaptionsFollowTheMastersInvoices)
{
    pedido(1, 11);
    const int p = faturado(3, 12, mestre);
    nota(p, 501, mestre);
    show(0);
    EXPECT_EQ(f->windowTitle(), "Pedidos");
    auto* pc = c<QTabWidget>("PageControl1");
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(c<QWidget>("TabSheet1"))));
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(c<QWidget>("TabSheet2"))));
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(c<QWidget>("ts_NotasFiscaisAutorizadas"))));
    EXPECT_EQ(pc->currentWidget(), c<QWidget>("TabSheet1"));
    EXPECT_TRUE(c<QWidget>("GroupBox3")->isVisible());
    EXPECT_TRUE(c<QWidget>("Panel4")->isVisible());
    // The number shown is the child's, the manifest being loaded, not the master's.
    EXPECT_EQ(c<QLabel>("dbtRomaneio")->text(), QString::number(filho));
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel, "NUMERO_PEDIDO"), QStringList({"11"}));
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The same form instance changes mode here, so the pages, boxes and window flags set by the
    // first showing must be undone, not just set on a new form.
    show(1);
    EXPECT_EQ(f->windowTitle(), "Transbordo de Notas Autorizadas");
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(c<QWidget>("TabSheet1"))));
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(c<QWidget>("ts_NotasFiscaisAutorizadas"))));
    EXPECT_EQ(pc->currentWidget(), c<QWidget>("ts_NotasFiscaisAutorizadas"));
    EXPECT_FALSE(c<QWidget>("GroupBox3")->isVisible());
    EXPECT_FALSE(c<QWidget>("Panel4")->isVisible());
    EXPECT_FALSE(c<QWidget>("Panel6")->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(c<QGroupBox>("gb_NotasFiscaisAutorizadas")->title(),
              QString(" Romaneio %1 - Notas Fiscais Disponíveis ").arg(mestre));
    EXPECT_EQ(c<QGroupBox>("gb_NovoRomaneio")->title(),
              QString(" Romaneio %1 (Novo Romaneio) - Notas Transferidas ").arg(filho));
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "DOCUMENTO"), QStringList({"501"}));
    // Invoices arrive unticked, so nothing can move before the user chooses it.
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "SELECIONA"), QStringList({"0"}));
    EXPECT_EQ(f->Q_NovoRomaneio->recordCount(), 0);
}

// With an empty selection the add button falls back to the current row. The rows before and after
// it must stay free, which shows that the fallback takes one order and not the whole list.
TEST_F(SelecaoTransbordoTest, AddTakesTheFocusedRowWhenNoneIsSelected)
{
    pedido(1, 11);
    const int p12 = pedido(3, 12);
    pedido(4, 13);
    show(0);
    auto* g = c<ui::DataGrid>("DBGrid1");
    ASSERT_EQ(listed(f->Listas->Q_Pedido_Disponivel, "NUMERO_PEDIDO"), QStringList({"11", "12", "13"}));
    g->clearSelection();
    // NoUpdate moves the current index without selecting anything, the state this test needs. Row
    // 1 is order 12.
    g->selectionModel()->setCurrentIndex(g->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(g->selectionModel()->selectedRows().isEmpty());
    c<QToolButton>("b_adiciona")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    // The link also records who put the order on the load, here the application's role name in
    // capitals.
    EXPECT_EQ(scalar(QString("SELECT sequencial_romaneio || '/' || usuario_inclusao_romaneio FROM korva_ven.pedido "
                             "WHERE sequencial_pedido = %1").arg(p12)),
              QString("%1/KORVA_APP").arg(filho));
    // carga() reads as order:position, so the first order on an empty child gets position 1.
    EXPECT_EQ(carga(filho), "12:1");
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel, "NUMERO_PEDIDO"), QStringList({"11", "13"}));
    EXPECT_EQ(listed(f->Listas->Q_Carga, "NUMERO_PEDIDO"), QStringList({"12"}));
    EXPECT_TRUE(c<QToolButton>("b_remove")->isEnabled());
}

// On the sector page one focused row stands for several orders. Orders 15 and 16 belong to NORTE
// and must both go, while 14 in CENTRO stays free.
TEST_F(SelecaoTransbordoTest, SectorTabLinksTheFocusedSectorsOrdersToTheChild)
{
    pedido(1, 14);
    pedido(3, 15);
    pedido(4, 16);
    show(0);
    c<QTabWidget>("PageControl1")->setCurrentWidget(c<QWidget>("TabSheet2"));
    db::Query* setores = f->Listas->Q_Pedido_Setor;
    ASSERT_EQ(listed(setores, "NOME_SETOR"), QStringList({"CENTRO", "NORTE"}));
    auto* g = c<ui::DataGrid>("DBGrid3");
    g->clearSelection();
    // Row 1 is NORTE, made current without being selected, as in the order list.
    g->selectionModel()->setCurrentIndex(g->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    c<QToolButton>("b_adiciona")->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QString("SELECT string_agg(numero_pedido::text, ' ' ORDER BY numero_pedido) FROM korva_ven.pedido "
                             "WHERE sequencial_romaneio = %1").arg(filho)),
              "15 16");
    // A sector whose last free order has gone drops out of the list.
    EXPECT_EQ(listed(setores, "NOME_SETOR"), QStringList({"CENTRO"}));
}

TEST_F(SelecaoTransbordoTest, AssembledTabMovesAnOrderFromTheMasterOntoTheChild)
{
    pedido(1, 21, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(mestre));
    pedido(1, 22, "sequencial_romaneio, ordem_carregamento", QString("%1, 2").arg(mestre));
    show(0);
    c<QTabWidget>("PageControl2")->setCurrentWidget(c<QWidget>("TabSheet4"));
    // Both order pages read the same query; with TabSheet4 current it lists what is already
    // assembled on the master.
    ASSERT_EQ(listed(f->Listas->Q_Pedido_Disponivel, "NUMERO_PEDIDO"), QStringList({"21", "22"}));
    c<ui::DataGrid>("DBGrid4")->selectRow(1);
    c<QToolButton>("b_adiciona")->click();
    // Order 21 keeps position 1 on the master, while 22 leaves position 2 there and is numbered
    // afresh as 1 on the empty child.
    EXPECT_EQ(carga(mestre), "21:1");
    EXPECT_EQ(carga(filho), "22:1");
}

// Removing is stricter than adding: a merely focused row is not enough and brings a warning, with
// the load unchanged.
TEST_F(SelecaoTransbordoTest, RemoveNeedsASelectedRowAndKeepsThePositions)
{
    for (int i = 1; i <= 3; ++i)
        pedido(1, 30 + i, "sequencial_romaneio, ordem_carregamento", QString("%1, %2").arg(filho).arg(i));
    show(0);
    ASSERT_EQ(listed(f->Listas->Q_Carga, "NUMERO_PEDIDO"), QStringList({"31", "32", "33"}));
    auto* g = c<ui::DataGrid>("DBGrid2");
    g->clearSelection();
    // Order 32 is current but not selected, so this click must not remove it.
    g->selectionModel()->setCurrentIndex(g->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    c<QToolButton>("b_remove")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Selecione pelo menos 1 pedido para ser removido da carga!\rCaso deseje selecionar vários pedidos, mantenha "
              "a tecla \"Ctrl\" pressionada e clique nos pedidos desejados.");
    EXPECT_EQ(dialogs->shown[0].message.caption, ".:: Advertência ::.");
    EXPECT_EQ(carga(filho), "31:1 32:2 33:3");
    g->selectRow(1);
    c<QToolButton>("b_remove")->click();
    // The count is still 1 from the first warning, so this removal raised no dialog.
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // Positions are not closed up after a removal: 32 leaves a gap at 2 and 33 stays at 3.
    EXPECT_EQ(carga(filho), "31:1 33:3");
    EXPECT_EQ(listed(f->Listas->Q_Carga, "NUMERO_PEDIDO"), QStringList({"31", "33"}));
    EXPECT_EQ(listed(f->Listas->Q_Pedido_Disponivel, "NUMERO_PEDIDO"), QStringList({"32"}));
}

// Invoices are ticked one by one but the order is what moves, taking its listed invoices along.
// Order p1 has three invoices, one of them cancelled, and p2 is there to show that other orders
// stay.
TEST_F(SelecaoTransbordoTest, InvoiceMoveCarriesTheOrderWithAllItsInvoicesAndBack)
{
    const int p1 = faturado(1, 41, mestre), p2 = faturado(3, 42, mestre);
    nota(p1, 601, mestre);
    nota(p1, 602, mestre);
    nota(p2, 603, mestre);
    nota(p1, 604, mestre, "C");   // cancelled: not listed, stays
    show(1);
    ASSERT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "DOCUMENTO"), QStringList({"601", "602", "603"}));
    c<QToolButton>("B_AdicionaNovoRomaneio")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.");
    // Row 1 is invoice 602. Its sibling 601 isn't ticked and must follow all the same.
    tick(f->Q_NotasFiscaisAutorizadas, {1});
    c<QToolButton>("B_AdicionaNovoRomaneio")->click();
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // The order, 601 and 602 are now on the child, while cancelled 604 remains on the master.
    EXPECT_EQ(onde(p1), QString("%1 601:%1 602:%1 604:%2").arg(filho).arg(mestre));
    EXPECT_EQ(onde(p2), QString("%1 603:%1").arg(mestre));
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "DOCUMENTO"), QStringList({"603"}));
    EXPECT_EQ(listed(f->Q_NovoRomaneio, "DOCUMENTO"), QStringList({"601", "602"}));
    // The list is unticked again after the move, so a second click can't carry over an old choice.
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "SELECIONA"), QStringList({"0"}));

    c<QToolButton>("B_RemoveNovoRomaneio")->click();
    EXPECT_EQ(dialogs->shown.back().message.text,
              "Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.");
    // Row 0 is 601; undoing through it brings 602 back as well.
    tick(f->Q_NovoRomaneio, {0});
    c<QToolButton>("B_RemoveNovoRomaneio")->click();
    // Everything reads as the master again, 604 included because it had not left.
    EXPECT_EQ(onde(p1), QString("%1 601:%1 602:%1 604:%1").arg(mestre));
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "DOCUMENTO"), QStringList({"601", "602", "603"}));
    EXPECT_EQ(f->Q_NovoRomaneio->recordCount(), 0);
}

// Showing the invoice lists again reads each list once and rebuilds its grid once, not on
// the closing and the opening too.
TEST_F(SelecaoTransbordoTest, ShowingTheInvoicesAgainRebuildsEachGridOnce)
{
    const int p1 = faturado(1, 41, mestre), p2 = faturado(3, 42, mestre);
    nota(p1, 601, mestre);
    nota(p2, 602, filho);
    // The order is put on the child as well, so order and invoice 602 agree and each list holds
    // one row.
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE sequencial_pedido = %2").arg(filho).arg(p2));
    show(1);
    auto* mestreGrid = c<ui::DataGrid>("grd_NotasFiscaisAutorizadas");
    auto* filhoGrid = c<ui::DataGrid>("grd_NovoRomaneio");
    // Declared before conta, so they are destroyed after it. The form outlives this test body
    // until TearDown, and a reset then must not reach counters that are gone.
    int resetsMestre = 0, resetsFilho = 0;
    QObject conta;   // the counting ends with the test
    QObject::connect(mestreGrid->model(), &QAbstractItemModel::modelReset, &conta, [&] { ++resetsMestre; });
    QObject::connect(filhoGrid->model(), &QAbstractItemModel::modelReset, &conta, [&] { ++resetsFilho; });
    // This is the showing that is measured; the first one ran before the signals were connected
    // and isn't counted.
    show(1);
    EXPECT_EQ(resetsMestre, 1);
    EXPECT_EQ(resetsFilho, 1);
    EXPECT_EQ(mestreGrid->model()->rowCount(), 1);
    EXPECT_EQ(mestreGrid->model()->index(0, mestreGrid->columnIndex("DOCUMENTO")).data().toString(), "601");
    EXPECT_EQ(filhoGrid->model()->index(0, filhoGrid->columnIndex("DOCUMENTO")).data().toString(), "602");
}

// Two orders are moved in one click and one of them fails. The move must be all or nothing, so the
// order without a problem also has to be back on the master.
TEST_F(SelecaoTransbordoTest, InvoiceMoveFailingHalfWayLeavesBothListsAsBefore)
{
    const int p1 = faturado(1, 51, mestre), p2 = faturado(3, 52, mestre);
    nota(p1, 701, mestre);
    const int n2 = nota(p2, 702, mestre);
    // The second order's invoice refuses to move.
    admin(QString("CREATE FUNCTION korva_mat.recusa_nota() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "RAISE EXCEPTION 'nota bloqueada'; END $$; "
                  "CREATE TRIGGER recusa BEFORE UPDATE ON korva_mat.nota_saida FOR EACH ROW "
                  "WHEN (OLD.sequencial_nota_saida = %1) EXECUTE FUNCTION korva_mat.recusa_nota();")
              .arg(n2));
    show(1);
    // Both rows are ticked so that the failing invoice shares its move with a good one.
    tick(f->Q_NotasFiscaisAutorizadas, {0, 1});
    c<QToolButton>("B_AdicionaNovoRomaneio")->click();
    ASSERT_NE(dialogs->last(), nullptr);
    // The database's own message must reach the user, not just a general failure text.
    EXPECT_TRUE(dialogs->last()->text.contains("nota bloqueada")) << dialogs->last()->text.toStdString();
    EXPECT_EQ(onde(p1), QString("%1 701:%1").arg(mestre));
    EXPECT_EQ(onde(p2), QString("%1 702:%1").arg(mestre));
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "DOCUMENTO"), QStringList({"701", "702"}));
    // The ticks are cleared after a failure too, so trying again means choosing again.
    EXPECT_EQ(listed(f->Q_NotasFiscaisAutorizadas, "SELECIONA"), QStringList({"0", "0"}));
    EXPECT_EQ(f->Q_NovoRomaneio->recordCount(), 0);
    // The error path has to release the controls as well; a dataset left disabled would keep its
    // grid from following the data.
    EXPECT_FALSE(f->Q_NotasFiscaisAutorizadas->controlsDisabled());
}

TEST_F(SelecaoTransbordoTest, TickButtonsSelectClearAndInvert)
{
    // Three orders with one invoice each, 801 to 803, so rows and orders match one to one.
    for (int i = 0; i < 3; ++i)
        nota(faturado(1, 61 + i, mestre), 801 + i, mestre);
    show(1);
    db::Query* q = f->Q_NotasFiscaisAutorizadas;
    tick(q, {0, 2});
    // Parks the record in the middle so the test can tell whether inverting, which touches each
    // row, returns to where the user was.
    q->setRecNo(2);
    c<QToolButton>("b_InverterSelecaoNotasFiscaisAutorizadas")->click();
    // Ticks 1, 0, 1 become 0, 1, 0, which leaves one counted.
    EXPECT_EQ(listed(q, "SELECIONA"), QStringList({"0", "1", "0"}));
    EXPECT_EQ(f->ContaNotasFiscaisAutorizadas(), 1);
    EXPECT_EQ(q->recNo(), 2);
    c<QToolButton>("b_SelecionarTodosNotasFiscaisAutorizadas")->click();
    EXPECT_EQ(f->ContaNotasFiscaisAutorizadas(), 3);
    c<QToolButton>("b_DesmarcarTodosNotasFiscaisAutorizadas")->click();
    EXPECT_EQ(listed(q, "SELECIONA"), QStringList({"0", "0", "0"}));
    // Ticking stays in the form's list and moves no invoice. IS DISTINCT FROM also counts a
    // manifest set to null, which a plain <> would miss.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_mat.nota_saida WHERE sequencial_romaneio IS DISTINCT FROM " +
                     QString::number(mestre)),
              "0");
}

// Runs the same two moves off a routed master first without and then with the permission, in both
// modes, so the refusal is shown to depend on the permission alone.
TEST_F(SelecaoTransbordoTest, RoutedManifestsNeedThePermission)
{
    admin("UPDATE korva_ven.parametros SET layout_exportacao_dados = 2");
    const int p = faturado(1, 71, mestre);
    nota(p, 901, mestre);
    rotear(p);
    // This order has no integration row of its own. It is refused because another order on the
    // same master has one, so the check covers the manifest and not just the order.
    const int livre = pedido(1, 72, "sequencial_romaneio, ordem_carregamento", QString("%1, 2").arg(mestre));
    const QString aviso = "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no "
                          "Roteirizador Visilog! Verifique!";
    // Invoices off the routed master.
    show(1);
    tick(f->Q_NotasFiscaisAutorizadas, {0});
    c<QToolButton>("B_AdicionaNovoRomaneio")->click();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, aviso);
    EXPECT_EQ(onde(p), QString("%1 901:%1").arg(mestre));
    // An order off the routed master, from the assembled list.
    show(0);
    c<QTabWidget>("PageControl2")->setCurrentWidget(c<QWidget>("TabSheet4"));
    // Row 0 is the order held in livre, as its move after the permission is granted confirms.
    c<ui::DataGrid>("DBGrid4")->selectRow(0);
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(dialogs->last()->text, aviso);
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Warning);
    EXPECT_EQ(carga(filho), "");
    // With the permission both go.
    admin("INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, username, permite_alterar_rom_integrado) "
          "VALUES (40, 'APP', 'KORVA_APP', 1)");
    // The form isn't shown again after the permission is inserted, so the permission has to be
    // read when the move is made, not remembered from the opening.
    c<ui::DataGrid>("DBGrid4")->selectRow(0);
    c<QToolButton>("b_adiciona")->click();
    EXPECT_EQ(scalar(QString("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(livre)),
              QString::number(filho));
    show(1);
    tick(f->Q_NotasFiscaisAutorizadas, {0});
    c<QToolButton>("B_AdicionaNovoRomaneio")->click();
    EXPECT_EQ(onde(p), QString("%1 901:%1").arg(filho));
}

// The same rule guards the child when an order is taken off it, not just the master that orders
// leave.
TEST_F(SelecaoTransbordoTest, RoutedChildRefusesRemoval)
{
    admin("UPDATE korva_ven.parametros SET layout_exportacao_dados = 2");
    const int p = pedido(1, 81, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(filho));
    rotear(p);
    show(0);
    c<ui::DataGrid>("DBGrid2")->selectRow(0);
    c<QToolButton>("b_remove")->click();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_TRUE(dialogs->last()->text.startsWith("Atenção! Usuário sem permissão")) << dialogs->last()->text.toStdString();
    EXPECT_EQ(carga(filho), "81:1");
    // Calling the function directly shows that the refusal doesn't depend on the form: it throws
    // for other callers too. Order keys are passed as doubles here.
    EXPECT_THROW(manifests::transbordo::removePedidos(*database, filho, {double(p)}), std::exception);
}

// The loading-order editor, the items and the holidays open on the child's load, whatever
// manifest another screen worked on last.
TEST_F(SelecaoTransbordoTest, EditorItemsAndHolidaysOpenOnTheChild)
{
    // Each manifest has one order with a different number, so a dialog opened on the master would
    // give itself away by showing 95.
    pedido(1, 95, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(mestre));
    pedido(1, 96, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(filho));
    admin("INSERT INTO korva_ven.feriado_cidade (id_cidade, data, descricao) VALUES (1, korva.sysdate() + interval '1 day', "
          "'FESTA')");
    show(0);
    std::vector<QString> vistos;
    // The handler plays the user while the dialog is open and closes it with cancel. It uses
    // EXPECT and an if because ASSERT returns without a value, which a lambda returning int can't
    // do.
    dialogs->modalHandlers.push_back([&](QDialog* dlg) {
        auto* e = qobject_cast<manifests::TF_Romaneio_Detalhe_Ordem_Carregamento*>(dlg);
        EXPECT_NE(e, nullptr);
        if (e) {
            EXPECT_EQ(e->contexto.numeroRomaneio, filho);
            vistos.push_back(listed(e->Q_Pedido_Romaneio, "NUMERO_PEDIDO").join(' '));
        }
        return int(ui::mrCancel);
    });
    c<QToolButton>("b_ordem")->click();
    EXPECT_EQ(vistos, std::vector<QString>({"96"}));
    dialogs->modalHandlers.push_back([&](QDialog* dlg) {
        auto* i = qobject_cast<manifests::TF_Romaneio_Detalhe_Itens_Pedido*>(dlg);
        EXPECT_NE(i, nullptr);
        if (i)
            vistos.push_back(QString::number(i->Q_Itens_Pedido->recordCount()));
        return int(ui::mrCancel);
    });
    c<QToolButton>("B_Itens")->click();
    dialogs->modalHandlers.push_back([&](QDialog* dlg) {
        EXPECT_NE(qobject_cast<manifests::TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado*>(dlg), nullptr);
        // The count comes from the selection form's own holiday query, read while the holiday
        // dialog is open.
        vistos.push_back(QString::number(f->Q_Feriado_Carga->recordCount()));
        return int(ui::mrCancel);
    });
    c<QToolButton>("b_Feriados")->click();
    // One entry per dialog in the order opened: order 96, its single item and the one holiday. A
    // dialog that failed to open would leave its entry out.
    EXPECT_EQ(vistos, std::vector<QString>({"96", "1", "1"}));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// Two connections move different invoices of one order at the same moment: the order and all
// its invoices end on the child, moved by exactly one of them.
TEST_F(SelecaoTransbordoTest, TwoConnectionsMovingOneOrdersInvoices)
{
    const int p = faturado(1, 91, mestre);
    const int n1 = nota(p, 951, mestre), n2 = nota(p, 952, mestre), n3 = nota(p, 953, mestre);
    std::vector<std::unique_ptr<db::Database>> conns;
    for (int t = 0; t < 2; ++t) {
        conns.push_back(std::make_unique<db::Database>(QString("Mover%1").arg(t)));
        // Set before open() because it runs on connecting; both connections then work under the
        // application role, as the form does.
        conns.back()->afterConnect = [](db::Database& d) { enableAppRole(d); };
        conns.back()->open(tdb->appConninfo());
    }
    // A third session holds the master while both start, so that they really meet.
    PgSession holder = PgSession::app(*tdb);
    ASSERT_TRUE(holder.run("BEGIN"));
    ASSERT_TRUE(holder.run(QString("SELECT 1 FROM korva_ven.romaneio WHERE sequencial_romaneio = %1 FOR UPDATE").arg(mestre)));
    manifests::transbordo::MovimentoNotas res[2];
    std::string erros[2];
    std::vector<std::thread> threads;
    // The two sets don't overlap and neither holds the whole order, so whichever thread wins has
    // to find the remaining invoices by itself.
    const std::vector<qint64> notas[2] = {{n1}, {n2, n3}};
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            // An exception leaving a thread function would end the whole program, so it is kept as
            // text and checked after the join. Each thread writes to its own slot, which needs no
            // lock.
            try {
                res[t] = manifests::transbordo::moveNotas(*conns[size_t(t)], mestre, filho, notas[t]);
            } catch (const std::exception& e) {
                erros[t] = e.what();
            }
        });
    // Gives both threads time to reach the held row before it is released. The checks don't depend
    // on which of them gets it first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(holder.run("COMMIT"));
    for (auto& th : threads)
        th.join();
    ASSERT_EQ(erros[0], "");
    ASSERT_EQ(erros[1], "");
    // One call reports the order as moved and the other as already changed, so the sums are 1
    // whoever wins. The loser ends normally, without an error.
    EXPECT_EQ(res[0].movidos.size() + res[1].movidos.size(), 1u);
    EXPECT_EQ(res[0].alterados.size() + res[1].alterados.size(), 1u);
    EXPECT_EQ(onde(p), QString("%1 951:%1 952:%1 953:%1").arg(filho));
}

} // namespace korva::test

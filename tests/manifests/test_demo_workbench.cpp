// The workbench on the demo data: today's manifests of every state are listed in their
// colours, and a loaded manifest opens with its orders and load totals.
#include "manifests/U_InformaMotivoCancelamento.h"
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "tests/manifests/manifest_views.h"
#include "manifests/romaneio_record.h"
#include "platform/ui/form.h"
#include "tests/support/demo_data.h"
#include "tests/support/find_control.h"
#include "platform/ui/data_grid.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QToolButton>
#include <QTabWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korva;

namespace {

// Four walks through the manifest window share a fixture that loads the demo scripts, sets company
// 1 and shows the window. The tests act through buttons and fields, while modal dialogs are
// answered by handlers and replies queued beforehand in `dialogs`; results are then read from the
// window's datasets or straight from the database. Since a modal dialog runs inside the click that
// opens it, its handler has to be queued before that click. Many checks read the current row of a
// dataset, so a locate comes before them and must stay in effect until they are done.
class DemoWorkbench : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const QString& script : test::demoScripts())
            admin(script);
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        F = ui::Form::create<manifests::TF_Romaneio>();
        manifests::F_Romaneio = F;
        F->resize(1300, 700);
        F->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        F->hide();
        F->free();
        DbTest::TearDown();
    }
    // The state is worked out from three fields of the row: outgoing invoice, released flag and
    // situation. Finding the row moves the list's cursor, so callers that need another row
    // afterwards must locate it again. A number that is not listed is recorded as a failure, and
    // the state returned then comes from whatever row is current.
    manifests::RomaneioState stateOf(int numero)
    {
        db::Query& q = *L().Q_Romaneio;
        EXPECT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(numero)}));
        return manifests::romaneioState(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).value(),
                                        q.fieldByName(QStringLiteral("LIBERADO")).value(),
                                        q.fieldByName(QStringLiteral("SITUACAO")).value());
    }
    // A new view over the window is built on each call, so none is kept in the fixture beyond the
    // life of the window.
    test::ListaView L() const { return test::ListaView(F); }
    manifests::TF_Romaneio* F = nullptr;
};

TEST_F(DemoWorkbench, ListsTodaysManifestsInEveryStateAndOpensALoad)
{
    using manifests::RomaneioState;
    ASSERT_GE(L().Q_Romaneio->recordCount(), 3);
    EXPECT_EQ(stateOf(1), RomaneioState::EmMontagem);
    EXPECT_EQ(stateOf(2), RomaneioState::Liberado);
    EXPECT_EQ(stateOf(3), RomaneioState::Faturado);
    F->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_workbench.png")));
    // The cancelled manifest is looked for only after the list is switched to the cancelled ones,
    // and the switch back comes before manifest 1 is located.
    L().RB_Cancelados->click();
    EXPECT_EQ(stateOf(4), RomaneioState::Cancelado);
    L().RB_Ativos->click();

    ASSERT_TRUE(L().Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(1)}));
    // The handler is queued first because the click on B_Altera does not return until the dialog
    // has been answered.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        const auto det = test::detalheShown(d);
        // The gtest ASSERT macros return nothing and cannot be used in a lambda that returns an
        // int, so a wrong dialog is left with a plain return.
        if (!det)
            return int(ui::mrCancel);
        EXPECT_GT(det->Q_Pedido->recordCount(), 0);
        EXPECT_FALSE(det->LBL_Bruto->text().isEmpty());
        // The text uses a decimal comma, so a capacity of zero would read "0,00"; anything else
        // passes.
        EXPECT_NE(det->LBL_Capacidade->text(), QStringLiteral("0,00"));
        det->PageControl1->setCurrentWidget(det->TabSheet2);
        det->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_detalhe.png")));
        det->PageControl1->setCurrentWidget(det->TabSheet1);
        det->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_geral.png")));
        // Cancel leaves the dialog without saving, as this walk only looks.
        return int(ui::mrCancel);
    });
    L().B_Altera->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(QStringLiteral("|")).toStdString();
}


// The dispatcher's road on the demo data: a new manifest with carrier, vehicle, crew and
// dates is saved, released for invoicing and cancelled with a motive.
TEST_F(DemoWorkbench, NewManifestIsSavedReleasedAndCancelled)
{
    // Acts out a user filling in one field. Setting the text from code does not emit textEdited,
    // so the signal is sent by hand; updateRecord then passes the text to the record, and the exit
    // handler, when there is one, runs last so that it finds the new value there.
    auto type = [](ui::DBEdit* e, const QString& text) {
        e->setFocus();
        e->setText(text);
        emit e->textEdited(text);
        e->updateRecord();
        if (e->onExit)
            e->onExit(e);
    };
    // The same text is typed into the departure date and expected back from the database, so the
    // format must match the DD/MM/YYYY used in the query.
    const QString amanha = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    // Zero marks that the dialog was not reached; the check after the click stops the test before
    // this number gets into a query.
    int numero = 0;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        const auto det = test::detalheShown(d);
        if (!det)
            return int(ui::mrCancel);
        db::Query& q = *L().Q_Romaneio;
        // With the dialog open, the list's current record is the new manifest, so its number can
        // be read here and used after the dialog has closed.
        numero = q.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger();
        type(det->DBEdit2, QStringLiteral("1"));
        type(det->DBEdit4, QStringLiteral("101"));
        type(det->DBEdit5, QStringLiteral("10"));
        type(det->DBEdit6, QStringLiteral("12"));
        type(det->DBDateEdit2, amanha);
        // The names are looked up from the codes just typed: carrier 1 and driver 10. They prove
        // that leaving each field did its work before the save.
        EXPECT_EQ(det->DBText_Transportadora->text(), QStringLiteral("Transportes Rapido Pantanal Ltda"));
        EXPECT_EQ(det->DBText_Motorista->text(), QStringLiteral("CARLOS ALBERTO SOUZA"));
        EXPECT_FALSE(det->DBText_Veiculo->text().isEmpty());
        det->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_walk_novo.png")));
        det->B_Grava->click();
        return int(ui::mrOk);
    });
    L().B_Novo->click();
    ASSERT_GT(numero, 0);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(QStringLiteral("|")).toStdString();
    // Reads the saved row afresh on each call, so the same lambda shows the manifest after the
    // save, the release and the cancellation. PostgreSQL's concat_ws leaves out nulls, so a column
    // without a value shortens the text instead of leaving an empty place between bars.
    auto row = [&] {
        return adminScalar(QStringLiteral("SELECT concat_ws('|', sequencial_transportadora, codigo_veiculo, codigo_motorista, "
                                          "codigo_entregador, to_char(data_saida, 'DD/MM/YYYY'), liberado, situacao) "
                                          "FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(numero));
    };
    // Carrier 1, vehicle 101, driver 10, delivery man 12 and tomorrow's date come back as typed;
    // the last two places show the manifest not released (0) and active (A).
    EXPECT_EQ(row(), QStringLiteral("1|101|10|12|%1|0|A").arg(amanha));

    // Released for invoicing: a manifest without orders goes through without the registry check.
    L().B_Localiza->click();
    ASSERT_TRUE(L().Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(numero)}));
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        const auto det = test::detalheShown(d);
        if (!det)
            return int(ui::mrCancel);
        // The expectation only records a failure, so the same condition is tested again to keep
        // the walk from clicking a box that is not shown.
        EXPECT_TRUE(det->Panel2->isVisibleTo(det->form));
        if (det->Panel2->isVisibleTo(det->form)) {
            det->DBCheckBox2->click();
            det->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_walk_liberando.png")));
            det->B_Grava->click();
        }
        return int(ui::mrOk);
    });
    L().B_Altera->click();
    // Only the released flag has changed, from 0 to 1; the other six values must have come through
    // the second save untouched.
    EXPECT_EQ(row(), QStringLiteral("1|101|10|12|%1|1|A").arg(amanha));
    F->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_walk_liberado.png")));

    // Cancelled with a motive.
    ASSERT_TRUE(L().Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(numero)}));
    dialogs->modalHandlers.push_back([](QDialog* d) {
        // The handler receives a plain QDialog, and the cast tells whether it is the motive
        // dialog; with any other, the fields below are not touched.
        auto* m = qobject_cast<manifests::TF_InformaMotivoCancelamento*>(d);
        EXPECT_NE(m, nullptr);
        if (m) {
            m->DBLKMotivo->setCurrentIndex(1);
            m->B_OK->click();
        }
        return int(ui::mrNone);
    });
    // The cancellation also asks a question in a message box, which takes its reply from this list
    // and not from the handler above.
    dialogs->answers.push_back(ui::Yes);
    L().B_Exclui->click();
    // Only the last value matters here: in a row such as 1|101|10|12|date|1|C, section -1 gives
    // the C.
    EXPECT_EQ(row().section(QLatin1Char('|'), -1), QStringLiteral("C")) << dialogs->texts().join(QStringLiteral("|")).toStdString();
}

// Day planning walked as a planner would: the sectors with their waiting orders and today's
// planned manifests, two orders put on the downtown manifest, a refusal without a planned
// manifest, and the pictures of each step (in the temporary folder).
TEST_F(DemoWorkbench, PlanTodaysLoads)
{
    using test::control;
    // Datasets are found by object name inside the window, so renaming one there breaks this walk
    // at run time and not when compiling.
    auto q = [this](const char* name) { return control<db::Query>(F, name); };
    auto shot = [this](const char* name) {
        QApplication::processEvents();
        F->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_planejamento_%1.png").arg(QLatin1String(name))));
    };
    control<QTabWidget>(F, "PageControl1")->setCurrentWidget(control<QWidget>(F, "TabPlanejamento"));
    db::Query* setores = q("Q_SetorEntrega");
    db::Query* planejados = q("Q_RomaneioPlanejado");
    ASSERT_GE(setores->recordCount(), 3);
    ASSERT_TRUE(planejados->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(40)}));
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger(), 1);
    // Sector 1 is made current first, because the orders counted and ticked below are meant to be
    // the ones waiting in it.
    ASSERT_TRUE(setores->locate(QStringLiteral("ID_SETOR_ENTREGA"), {db::Value(1)}));
    db::Query* pedidos = q("Q_PedidoDisponivel");
    ASSERT_GE(pedidos->recordCount(), 2);
    shot("1_aberta");

    auto* g = control<ui::DataGrid>(F, "cxGridPlanPedido");
    // The first two rows are ticked, which is why at least two waiting orders were required above.
    for (int r : {0, 1})
        g->model()->setData(g->model()->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    shot("2_marcados");
    control<QToolButton>(F, "btnAdicionarPedidosRomaneio")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_TRUE(planejados->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(40)}));
    // The manifest had one order and two were ticked, so the total is 3, and the list of its
    // orders further down must hold 3 rows as well.
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger(), 3);
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).asInteger(), 3);
    control<QTabWidget>(F, "cxPageControl1")->setCurrentWidget(control<QWidget>(F, "cxTabPedidos"));
    EXPECT_EQ(q("Q_PedidoRomaneioPlanejado")->recordCount(), 3);
    shot("3_pedidos_do_romaneio");

    // A day without planned manifests: ">" and "Altera" refuse, and the user can go on.
    control<QTabWidget>(F, "cxPageControl1")->setCurrentWidget(control<QWidget>(F, "cxTabRomaneios"));
    auto* base = control<QDateEdit>(F, "edtplanDataBase");
    base->setDate(base->date().addDays(-30));
    // Setting the date from code does not count as finished editing in Qt; without this signal the
    // window would not learn that the user is done with the field.
    emit base->editingFinished();
    EXPECT_TRUE(planejados->isEmpty());
    ASSERT_TRUE(setores->locate(QStringLiteral("ID_SETOR_ENTREGA"), {db::Value(2)}));
    // With a tick in place, the only thing missing for the add is a manifest, which is what the
    // message has to say.
    g->model()->setData(g->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    control<QToolButton>(F, "btnAdicionarPedidosRomaneio")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Selecione um romaneio para antes de adicionar o pedido!"));
    control<QToolButton>(F, "B_Altera")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].message.text, QStringLiteral("Selecione um romaneio para realizar esta operação!"));
    shot("4_dia_sem_romaneios");
    // Going back to the first tab shows that the refusals left the window usable: the button there
    // must still be enabled.
    control<QTabWidget>(F, "PageControl1")->setCurrentIndex(0);
    EXPECT_TRUE(control<QToolButton>(F, "B_Altera")->isEnabled());
}

// The master with a transshipment child and authorised invoices: its row asks for the invoice
// mode, the selection lists the master's and the child's invoices and moves an order's two.
TEST_F(DemoWorkbench, TransshipmentMasterMovesAuthorisedInvoices)
{
    // This is a reference to the list's own query, so the cursor has to stay on manifest 60 until
    // the mode and both dates have been read from it.
    db::Query& q = *L().Q_Romaneio;
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(60)}));
    const qint64 altera = q.fieldByName(QStringLiteral("ALTERA_TRANSBORDO")).asLargeInt();
    EXPECT_EQ(altera, 1);
    ui::FormPtr<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo> s(
        ui::Form::create<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo>());
    // The context describes child 61 and its master 60, and is filled in completely before
    // preparaJanela, which sets the window up from it. The child's dates are taken from the
    // master's row.
    s->contexto.filho.romaneio = 61;
    s->contexto.filho.empresa = 1;
    s->contexto.filho.dataSaida = q.fieldByName(QStringLiteral("DATA_SAIDA")).asDateTime();
    s->contexto.filho.data = q.fieldByName(QStringLiteral("DATA")).asDateTime();
    s->contexto.romaneioMestre = 60;
    s->contexto.empresaCombo = 1;
    // The mode comes from the row itself: 1 opens the window on invoices, and 0, set further down,
    // opens it on orders.
    s->contexto.alteraTransbordo = altera;
    s->preparaJanela();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->Q_NotasFiscaisAutorizadas->recordCount(), 5);
    EXPECT_EQ(s->Q_NovoRomaneio->recordCount(), 1);
    s->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_transbordo_notas.png")));
    s->Q_NotasFiscaisAutorizadas->first();
    // The mark is written as a user's tick would be: the row is put in edit, given the text "1"
    // and posted, so that it is stored before the button looks for marked rows.
    s->Q_NotasFiscaisAutorizadas->edit();
    s->Q_NotasFiscaisAutorizadas->fieldByName(QStringLiteral("SELECIONA")).setAsString(QStringLiteral("1"));
    s->Q_NotasFiscaisAutorizadas->post();
    test::control<QToolButton>(s.get(), "B_AdicionaNovoRomaneio")->click();
    // One tick moves two invoices, because both belong to the same order: the list of authorised
    // ones goes from 5 to 3 and the child's from 1 to 3.
    EXPECT_EQ(s->Q_NotasFiscaisAutorizadas->recordCount(), 3);
    EXPECT_EQ(s->Q_NovoRomaneio->recordCount(), 3);
    s->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_transbordo_movidas.png")));
    // The same child in order mode shows its load and the orders waiting.
    s->hide();
    // Changing the mode alone does nothing to a window already set up, so preparaJanela runs
    // again, with the window hidden, before it is shown in order mode.
    s->contexto.alteraTransbordo = 0;
    s->preparaJanela();
    s->show();
    QApplication::processEvents();
    EXPECT_GE(s->Listas->Q_Pedido_Disponivel->recordCount(), 1);
    s->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_transbordo_pedidos.png")));
}

} // namespace

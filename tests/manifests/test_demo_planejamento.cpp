// Day planning on the demo data, walked as a planner would: the sectors with their waiting
// orders and today's planned manifests, two orders put on the downtown manifest, a refusal
// without a planned manifest, and the pictures of each step (in the temporary folder).
#include "manifests/U_Romaneio.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "tests/support/find_control.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using korva::test::control;

namespace {

// The fixture opens the manifest window on the demo data for company 1, and the test works its
// planning tab by finding widgets and datasets by object name. Control runs from the current
// sector to its waiting orders, from the ticked orders to the current planned manifest, and back
// to the totals that the datasets show. The steps build on each other: the counts after the add
// assume the count checked before it, and the refusals need the base date to have been moved
// first.
class DemoPlanejamento : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The scripts are found from this source file's own path: two folders above
        // tests/manifests, then db/demo. The test therefore needs the source tree at the place
        // where it was compiled.
        const QDir dir(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../db/demo")));
        // Sorting by name fixes the order in which the scripts run.
        for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(dir.absoluteFilePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            admin(QString::fromUtf8(f.readAll()));
        }
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
        F = ui::Form::create<manifests::TF_Romaneio>();
        // The global is pointed at this instance before the window is shown, so code reached
        // through either pointer works on the same window.
        manifests::F_Romaneio = F;
        F->resize(1500, 800);
        F->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, while the test's database is still
        // there for it.
        F->hide();
        F->free();
        DbTest::TearDown();
    }
    void shot(const char* name)
    {
        QApplication::processEvents();
        F->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_planejamento_%1.png").arg(QLatin1String(name))));
    }
    db::Query* q(const char* name) { return control<db::Query>(F, name); }
    manifests::TF_Romaneio* F = nullptr;
};

TEST_F(DemoPlanejamento, PlanTodaysLoads)
{
    control<QTabWidget>(F, "PageControl1")->setCurrentWidget(control<QWidget>(F, "TabPlanejamento"));
    db::Query* setores = q("Q_SetorEntrega");
    db::Query* planejados = q("Q_RomaneioPlanejado");
    ASSERT_GE(setores->recordCount(), 3);
    ASSERT_TRUE(planejados->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(40)}));
    // This is the starting point for the later check: one order now, three after two more are
    // added.
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger(), 1);
    // The sector has to be current before the waiting orders are counted and ticked, since the
    // rows used below are taken as those of sector 1.
    ASSERT_TRUE(setores->locate(QStringLiteral("ID_SETOR_ENTREGA"), {db::Value(1)}));
    db::Query* pedidos = q("Q_PedidoDisponivel");
    ASSERT_GE(pedidos->recordCount(), 2);
    shot("1_aberta");

    auto* g = control<ui::DataGrid>(F, "cxGridPlanPedido");
    // Ticking goes through the model's check state in column 0, as a click on the box would, and
    // not through the row selection.
    for (int r : {0, 1})
        g->model()->setData(g->model()->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    shot("2_marcados");
    control<QToolButton>(F, "btnAdicionarPedidosRomaneio")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    // The manifest is located again because the test does not count on the cursor staying on it
    // through the add.
    ASSERT_TRUE(planejados->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(40)}));
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger(), 3);
    EXPECT_EQ(planejados->fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).asInteger(), 3);
    control<QTabWidget>(F, "cxPageControl1")->setCurrentWidget(control<QWidget>(F, "cxTabPedidos"));
    EXPECT_EQ(q("Q_PedidoRomaneioPlanejado")->recordCount(), 3);
    shot("3_pedidos_do_romaneio");

    // A day without planned manifests: ">" and "Altera" refuse, and the user can go on.
    control<QTabWidget>(F, "cxPageControl1")->setCurrentWidget(control<QWidget>(F, "cxTabRomaneios"));
    auto* base = control<QDateEdit>(F, "edtplanDataBase");
    base->setDate(base->date().addDays(-30));
    // QDateEdit does not emit editingFinished when the date is set from code, so the signal is
    // sent by hand to act as the user leaving the field.
    emit base->editingFinished();
    EXPECT_TRUE(planejados->isEmpty());
    ASSERT_TRUE(setores->locate(QStringLiteral("ID_SETOR_ENTREGA"), {db::Value(2)}));
    // An order is ticked so that the refusal can only be about the manifest and not about an empty
    // choice.
    g->model()->setData(g->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    control<QToolButton>(F, "btnAdicionarPedidosRomaneio")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Selecione um romaneio para antes de adicionar o pedido!"));
    control<QToolButton>(F, "B_Altera")->click();
    // The count goes from one to two, so each button gave exactly one message.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].message.text, QStringLiteral("Selecione um romaneio para realizar esta operação!"));
    shot("4_dia_sem_romaneios");
    control<QTabWidget>(F, "PageControl1")->setCurrentIndex(0);
    EXPECT_TRUE(control<QToolButton>(F, "B_Altera")->isEnabled());
}

} // namespace

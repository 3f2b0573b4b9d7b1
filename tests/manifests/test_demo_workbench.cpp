// The workbench on the demo data: today's manifests of every state are listed in their
// colours, and a loaded manifest opens with its orders and load totals.
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/romaneio_record.h"
#include "platform/ui/form.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korva;

namespace {

class DemoWorkbench : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QDir dir(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../db/demo")));
        for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(dir.absoluteFilePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            admin(QString::fromUtf8(f.readAll()));
        }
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
    manifests::RomaneioState stateOf(int numero)
    {
        db::Query& q = *F->Q_Romaneio;
        EXPECT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(numero)}));
        return manifests::romaneioState(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).value(),
                                        q.fieldByName(QStringLiteral("LIBERADO")).value(),
                                        q.fieldByName(QStringLiteral("SITUACAO")).value());
    }
    manifests::TF_Romaneio* F = nullptr;
};

TEST_F(DemoWorkbench, ListsTodaysManifestsInEveryStateAndOpensALoad)
{
    using manifests::RomaneioState;
    ASSERT_GE(F->Q_Romaneio->recordCount(), 3);
    EXPECT_EQ(stateOf(1), RomaneioState::EmMontagem);
    EXPECT_EQ(stateOf(2), RomaneioState::Liberado);
    EXPECT_EQ(stateOf(3), RomaneioState::Faturado);
    F->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_workbench.png")));
    F->RB_Cancelados->click();
    EXPECT_EQ(stateOf(4), RomaneioState::Cancelado);
    F->RB_Ativos->click();

    ASSERT_TRUE(F->Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(1)}));
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* det = qobject_cast<manifests::TF_Romaneio_Detalhe*>(d);
        EXPECT_GT(det->Q_Pedido->recordCount(), 0);
        EXPECT_FALSE(det->LBL_Bruto->text().isEmpty());
        EXPECT_NE(det->LBL_Capacidade->text(), QStringLiteral("0,00"));
        det->PageControl1->setCurrentWidget(det->TabSheet2);
        det->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_detalhe.png")));
        det->PageControl1->setCurrentWidget(det->TabSheet1);
        det->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_demo_geral.png")));
        return int(ui::mrCancel);
    });
    F->B_Altera->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(QStringLiteral("|")).toStdString();
}

} // namespace

// The caption walk on the demo data, at the size the windows open on a 1600 x 1000 screen:
// the order list with its orders and items, every page of the order detail, and the
// company's loading dialog that "&Gerar Romaneio" opens, show every caption whole.
#include "tests/library/demo_order_fixture.h"
#include "tests/support/caption_walk.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

using namespace korva;

namespace {

class DemoCaptions : public test::DemoOrderFixture {
protected:
    static void foto(QWidget* w, const QString& nome)
    {
        w->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_captions_%1.png").arg(nome)));
    }
    // The company's order list, its boxes ticked, searching today's orders.
    void openList(int company)
    {
        abreListaDeHoje(company, true);
        QApplication::processEvents();
    }
};

TEST_F(DemoCaptions, TheOrderListTheDetailPagesAndTheLoadingDialogsShowTheirCaptionsWhole)
{
    for (int company : {1, 2}) {
        SCOPED_TRACE(company);
        openList(company);
        ASSERT_GT(list->MainTable->recordCount(), 0);
        EXPECT_EQ(test::cutTexts(list.get(), true).join("|").toStdString(), "");
        foto(list.get(), QStringLiteral("lista_%1").arg(company));

        // Every page of the detail of the first order listed.
        QStringList paginas;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* detalhe = qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(d);
            EXPECT_TRUE(detalhe);
            if (!detalhe)
                return int(ui::mrCancel);
            for (int i = 0; i < detalhe->PageControl1->count(); ++i) {
                if (!detalhe->PageControl1->isTabVisible(i))
                    continue;
                detalhe->PageControl1->setCurrentIndex(i);
                paginas << detalhe->PageControl1->tabText(i);
                EXPECT_EQ(test::cutTexts(d, true).join("|").toStdString(), "") << detalhe->PageControl1->tabText(i).toStdString();
                foto(d, QStringLiteral("detalhe_%1_%2").arg(company).arg(i));
            }
            return int(ui::mrCancel);
        });
        list->MainTable->first();
        list->B_AlteraClick();
        EXPECT_FALSE(paginas.isEmpty()) << dialogs->texts().join("|").toStdString();
        dialogs->reset();

        // "&Gerar Romaneio": the loading dialog of company 1, "Adiciona Pedido ao Romaneio" of company 2.
        QString aberto;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            aberto = d->objectName();
            EXPECT_EQ(test::cutTexts(d, true).join("|").toStdString(), "");
            foto(d, QStringLiteral("carregamento_%1").arg(company));
            return int(ui::mrCancel);
        });
        // On an order that may go onto a manifest.
        for (list->MainTable->first(); !list->MainTable->eof() && !list->B_Carregamento->isEnabled();)
            list->MainTable->next();
        ASSERT_TRUE(list->B_Carregamento->isEnabled());
        list->B_Carregamento->click();
        EXPECT_EQ(aberto, QString::fromLatin1(company == 1 ? "F_AdicionaPedidoRomaneioCarregamento" : "F_AdicionaPedidoRomaneio"))
            << dialogs->texts().join("|").toStdString();
        dialogs->reset();
        list.reset();
        orders::F_DigitacaoPedido = nullptr;
    }
}

} // namespace

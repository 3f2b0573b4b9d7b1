// The preview window: generation on opening, page navigation, keys, zoom, printing.
#include "tests/support/find_control.h"
#include "core/framework/U_Preview.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/report/table_html.h"
#include "platform/ui/dialogs.h"
#include "tests/framework/ui_keys.h"
#include "tests/support/output_files.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include "platform/ui/window_placement.h"
#include "core/framework/NumEdit.h"
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using korva::test::control;

using namespace korva;
using framework::F_Preview;
using framework::TF_Preview;
using report::ReportViewer;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rep.pageFooter.height = 20;
        rep.pageFooter.add({QStringLiteral("Page"), report::BandItem::Kind::PageNumber, QRectF(600, 2, 100, 16)});
        rep.setBodyHtml(report::tableHtml({{QStringLiteral("Linha"), 200}}, 300,
                                          [](int r, int) { return QStringLiteral("linha %1").arg(r + 1); }));
        rep.beforePrint = [this](report::Report&) { ++generations; };
        pages = rep.pageCount();
        ASSERT_GE(pages, 4);
    }

    // Shows the preview and runs fn while it is open.
    void withPreview(const std::function<void(TF_Preview&)>& fn)
    {
        dialogs.modalHandlers.push_back([&](QDialog* d) {
            auto* f = qobject_cast<TF_Preview*>(d);
            EXPECT_EQ(f, F_Preview);
            fn(*f);
            return int(ui::mrCancel);
        });
        framework::showPreview(rep);
        EXPECT_EQ(F_Preview, nullptr);
    }

    static void key(TF_Preview& f, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QApplication::sendEvent(f.NumEdit1, &press);
    }

    static void typePage(TF_Preview& f, const QString& text)
    {
        f.NumEdit1->setValue(text.toDouble());
        key(f, Qt::Key_Return);
    }

    ui::ScopedScriptedDialogs dialogs;
    report::Report rep;
    int pages = 0;
    int generations = 0;
};

} // namespace

TEST_F(PreviewTest, OpensOnFirstPageAndNavigates)
{
    withPreview([&](TF_Preview& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(f.executed());
        EXPECT_EQ(generations, 1);
        EXPECT_EQ(f.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(f.NumEdit1->value(), 1);
        EXPECT_EQ(f.L_Status->text(), QStringLiteral("Página 1 de %1").arg(pages));

        control<QAbstractButton>(&f, "SpeedButton5")->click();
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 2);
        EXPECT_EQ(f.NumEdit1->value(), 2);
        control<QAbstractButton>(&f, "SpeedButton6")->click();
        EXPECT_EQ(f.NumEdit1->value(), pages);
        control<QAbstractButton>(&f, "SpeedButton5")->click();   // stays on the last page
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages);
        control<QAbstractButton>(&f, "SpeedButton4")->click();
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages - 1);
        control<QAbstractButton>(&f, "SpeedButton3")->click();
        EXPECT_EQ(f.NumEdit1->value(), 1);

        typePage(f, QStringLiteral("3"));
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 3);
        EXPECT_EQ(f.L_Status->text(), QStringLiteral("Página 3 de %1").arg(pages));
        // A page beyond the report: the viewer shows its last page and the field follows it.
        typePage(f, QStringLiteral("999"));
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages);
        EXPECT_EQ(f.NumEdit1->value(), pages);

        // Entering the field again does not generate the report again.
        f.NumEdit1Enter();
        EXPECT_EQ(generations, 1);
    });
    // A new showing generates it again.
    withPreview([&](TF_Preview& f) { EXPECT_EQ(f.NumEdit1->value(), 1); });
    EXPECT_EQ(generations, 2);
}

TEST_F(PreviewTest, PageKeysScrollInsideThePageAndTurnPagesAtItsEdges)
{
    withPreview([&](TF_Preview& f) {
        f.resize(800, 600);   // narrower than the page at 150%
        f.AdrockComboBox1->setCurrentText(QStringLiteral("150%"));
        QApplication::processEvents();
        QScrollBar* v = f.ppViewer1->verticalScrollBar();
        ASSERT_GT(v->maximum(), 0);
        const int bottom = v->maximum();

        // Page Up at the top of the first page: still page 1, now at its bottom.
        key(f, Qt::Key_PageUp);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 1);
        EXPECT_EQ(v->value(), bottom);
        // Page Down at the bottom: the next page from its top.
        key(f, Qt::Key_PageDown);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 2);
        EXPECT_EQ(v->value(), 0);
        // Inside a page Page Down scrolls by ten steps.
        key(f, Qt::Key_PageDown);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 2);
        EXPECT_EQ(v->value(), std::min(bottom, 10 * v->singleStep()));
        key(f, Qt::Key_Down);
        key(f, Qt::Key_Up);
        EXPECT_EQ(v->value(), std::min(bottom, 10 * v->singleStep()));
        // Page Up at the top of page 2: page 1 at its bottom.
        key(f, Qt::Key_Home);
        EXPECT_EQ(v->value(), 0);
        key(f, Qt::Key_PageUp);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 1);
        EXPECT_EQ(v->value(), bottom);

        key(f, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages);
        key(f, Qt::Key_End);
        EXPECT_EQ(v->value(), bottom);
        // Last page: Page Down at the bottom stays and returns to the top.
        key(f, Qt::Key_PageDown);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages);
        EXPECT_EQ(v->value(), 0);
        key(f, Qt::Key_End);
        key(f, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);   // not Ctrl alone: top of this page
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), pages);
        EXPECT_EQ(v->value(), 0);
        key(f, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 1);

        QScrollBar* h = f.ppViewer1->horizontalScrollBar();
        ASSERT_GT(h->maximum(), 0);
        key(f, Qt::Key_Right);
        EXPECT_EQ(h->value(), h->singleStep());
        key(f, Qt::Key_Left);
        EXPECT_EQ(h->value(), 0);
    });
}

TEST_F(PreviewTest, ZoomItems)
{
    withPreview([&](TF_Preview& f) {
        auto scaleOf = [&](const QString& item) {
            f.AdrockComboBox1->setCurrentText(item);
            return f.ppViewer1->scale();
        };
        EXPECT_DOUBLE_EQ(scaleOf(QStringLiteral("Tamanho Normal")), 1.0);
        EXPECT_DOUBLE_EQ(scaleOf(QStringLiteral("100%")), 1.0);
        EXPECT_DOUBLE_EQ(scaleOf(QStringLiteral("25%")), 0.25);
        EXPECT_DOUBLE_EQ(scaleOf(QStringLiteral("150%")), 1.5);
        const double whole = scaleOf(QStringLiteral("Página Inteira"));
        EXPECT_EQ(f.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::WholePage);
        const double width = scaleOf(QStringLiteral("Largura da Página"));
        EXPECT_EQ(f.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        EXPECT_GT(width, whole);   // a portrait page: fitting the width shows it larger
        EXPECT_EQ(f.ppViewer1->verticalScrollBar()->maximum() > 0, true);
    });
}

TEST_F(PreviewTest, PrintsThroughThePrinterDialogAndClosesWithSair)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    withPreview([&](TF_Preview& f) {
        // Cancelled printer dialog: nothing printed.
        control<QAction>(&f, "Imprime1")->trigger();
        EXPECT_FALSE(QFile::exists(pdf));
        dialogs.modalHandlers.push_back([&](QDialog* d) {
            auto* pd = qobject_cast<QPrintDialog*>(d);
            EXPECT_TRUE(pd);
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
            return int(ui::mrOk);
        });
        control<QAbstractButton>(&f, "B_Imprime")->click();
        EXPECT_TRUE(f.isVisible());
        control<QAction>(&f, "Sair1")->trigger();
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(test::pdfPageCount(pdf), pages);
    EXPECT_TRUE(test::pdfText(pdf, pages).contains(QStringLiteral("linha 300")));
}

// The menu's shortcuts work while the page field has the focus, as it has most of the time.
TEST_F(PreviewTest, MenuShortcutsReachTheMenuFromThePageField)
{
    withPreview([&](TF_Preview& f) {
        QApplication::setActiveWindow(&f);
        f.NumEdit1->setFocus();
        ASSERT_EQ(f.focusWidget(), f.NumEdit1);
        test::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.focusWidget(), f.AdrockComboBox1);
        test::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(f.focusWidget(), f.NumEdit1);
        int printerDialogs = 0;
        dialogs.modalHandlers.push_back([&](QDialog* d) {
            printerDialogs += qobject_cast<QPrintDialog*>(d) != nullptr;
            return int(ui::mrCancel);
        });
        test::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printerDialogs, 1);
        test::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
}

// A report whose page code fails while the viewer paints: the window stays, the page is
// blank and the failure is shown once.
TEST_F(PreviewTest, PageThatFailsToDrawIsReportedOnce)
{
    rep.beforePage = [](report::Report&, int page) {
        if (page == 2)
            throw std::runtime_error("falha na página 2");
    };
    withPreview([&](TF_Preview& f) {
        control<QAbstractButton>(&f, "SpeedButton5")->click();
        for (int i = 0; i < 3; ++i) {
            f.ppViewer1->widget()->repaint();
            QApplication::processEvents();
        }
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ppViewer1->absolutePageNo(), 2);
    });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.texts().front().contains(QStringLiteral("falha na página 2")));
}

// The preview asks to open maximised: it takes the whole screen below the host's menu, also
// where nothing honours the maximised state.
TEST_F(PreviewTest, OpensAtTheWholeScreenBelowTheHostMenu)
{
    QMainWindow host;
    host.menuBar()->addMenu(QStringLiteral("&Fretes"));
    host.move(0, 0);
    host.show();
    ui::setHostMenuBar(host.menuBar());
    const int menuBottom = host.menuBar()->mapToGlobal(QPoint(0, host.menuBar()->height())).y();
    const QRect screen = host.screen()->availableGeometry();
    ASSERT_GT(menuBottom, screen.top());
    QRect shown;
    withPreview([&](TF_Preview& f) { shown = f.geometry(); });
    ui::setHostMenuBar(nullptr);
    EXPECT_EQ(shown, QRect(screen.left(), menuBottom, screen.width(), screen.bottom() + 1 - menuBottom));
}

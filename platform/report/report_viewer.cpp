/*
 * Shows a report on screen one sheet at a time and sends it to a printer. Generating lays the
 * report out and fixes the page count; choosing a page then only stores its number and schedules a
 * repaint, in which the page widget has the report draw that page. Sizing the sheet and painting
 * it both go through scale(), so the drawing always matches the widget's size. A page count of 0
 * means nothing has been generated: an empty sheet is shown and page changes are ignored until
 * generate() runs.
 */
#include "platform/report/report_viewer.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <exception>
#include <cmath>

namespace korva::report {

// The sheet inside the scroll area, with its shadow and surround. It keeps no state of its own:
// report, page and scale are read from the viewer at each paint, so a change there needs only an
// update().
class ReportViewer::PageWidget : public QWidget {
public:
    explicit PageWidget(ReportViewer* v) : QWidget(v), viewer_(v) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double s = viewer_->scale();
        const int dead = viewer_->deadSpace;
        QRect pageRect(dead, dead, width() - 2 * dead, height() - 2 * dead);
        p.fillRect(rect(), palette().color(QPalette::Button).darker(115));
        p.fillRect(pageRect.translated(3, 3), Qt::darkGray);
        p.fillRect(pageRect, Qt::white);
        Report* r = viewer_->report_;
        if (!r || viewer_->page_ < 1)
            return;
        const QRectF paint = r->pageLayout().paintRect(QPageLayout::Inch);
        // Keeps whatever the report draws beyond the sheet off the shadow and the surround.
        p.setClipRect(pageRect);
        p.translate(pageRect.topLeft());
        p.scale(s, s);
        // renderPage() puts its origin at the printable area, not at the paper's edge. This shift
        // comes after the scaling, so it is in design pixels: a 10 mm margin is 0.39 inch, about
        // 38 of them at any zoom.
        p.translate(paint.left() * kDesignDpi, paint.top() * kDesignDpi);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A failure of the report's own page code must not leave through the paint
        // event: it is reported once, after the painting, and the page stays blank.
        try {
            r->renderPage(p, viewer_->page_);
        } catch (...) {
            // The flag is set before the message is queued, so repaints caused by the message
            // itself do not queue another. generate() clears it.
            if (!viewer_->paintFailed_) {
                viewer_->paintFailed_ = true;
                // The zero timer runs from the event loop, once the painter is gone. With the
                // viewer as its context the call is dropped if the viewer is destroyed first, and
                // the exception pointer keeps the error alive beyond this catch block.
                QTimer::singleShot(0, viewer_, [v = viewer_, e = std::current_exception()] {
                    ui::guarded(v, [e] { std::rethrow_exception(e); });
                });
            }
        }
    }

private:
    ReportViewer* viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent), pageWidget_(new PageWidget(this))
{
    setWidget(pageWidget_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    updatePageSize();
}

ReportViewer::~ReportViewer() = default;

// The sheet is resized because the new report may have another orientation. Nothing is laid out
// here; generate() must follow before a page can show.
void ReportViewer::setReport(Report* report)
{
    report_ = report;
    pageCount_ = 0;
    page_ = 0;
    updatePageSize();
    pageWidget_->update();
}

void ReportViewer::setStatus(const QString& s)
{
    if (s == status_)
        return;
    status_ = s;
    emit statusChanged();
}

void ReportViewer::generate()
{
    if (!report_)
        return;
    setStatus(QStringLiteral("Gerando o relatório..."));
    // User input is held back, so a click cannot start a second generation inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);   // let the status show
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor also when begin() throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    paintFailed_ = false;
    pageCount_ = report_->begin();
    page_ = 0;
    // begin() runs beforePrint, which may change the report's page layout, so the sheet is
    // measured again afterwards.
    updatePageSize();
    showPage(1);
}

// Every page change ends here. With 5 pages, 0 becomes 1 and 9 becomes 5, so the callers can add
// or subtract one without checking the ends. The empty case must leave first, as std::clamp needs
// a lower bound not above the upper one.
void ReportViewer::showPage(int page)
{
    if (pageCount_ <= 0)
        return;
    page = std::clamp(page, 1, pageCount_);
    page_ = page;
    pageWidget_->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_).arg(pageCount_));
    emit pageChanged();
}

void ReportViewer::firstPage() { showPage(1); }
void ReportViewer::priorPage() { showPage(page_ - 1); }
void ReportViewer::nextPage() { showPage(page_ + 1); }
void ReportViewer::lastPage() { showPage(pageCount_); }
void ReportViewer::gotoPage(int page) { showPage(page); }

void ReportViewer::setZoomSetting(ZoomSetting z)
{
    zoom_ = z;
    updatePageSize();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // At least 1, so that the scale stays above zero.
    percent_ = std::max(1, percent);
    zoom_ = ZoomSetting::Percentage;
    updatePageSize();
}

// Size of the whole paper, margins included, in design pixels: a portrait A4 is about 794 by 1122.
// Without a report an A4 sheet stands in.
static QSizeF pageSizeDesign(const Report* r)
{
    QPageLayout layout = r ? r->pageLayout()
                           : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    QRectF full = layout.fullRect(QPageLayout::Inch);
    return QSizeF(full.width() * kDesignDpi, full.height() * kDesignDpi);
}

// The fitted zooms divide the viewport, less the dead space on both sides, by the paper size: 854
// pixels wide leaves 794, a scale of about 1 for a portrait A4. The floor of 0.05 keeps the sheet
// from vanishing or turning negative in a tiny viewport.
double ReportViewer::scale() const
{
    const QSizeF page = pageSizeDesign(report_);
    const QSize area = viewport()->size() - QSize(2 * deadSpace, 2 * deadSpace);
    switch (zoom_) {
    case ZoomSetting::PageWidth: {
        // Leave room for the vertical bar that a page taller than the view needs.
        double w = area.width() - (verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        return std::max(0.05, w / page.width());
    }
    case ZoomSetting::WholePage:
        return std::max(0.05, std::min(area.width() / page.width(), area.height() / page.height()));
    case ZoomSetting::Percentage:
        break;
    }
    return percent_ / 100.0;
}

void ReportViewer::updatePageSize()
{
    const QSizeF page = pageSizeDesign(report_);
    const double s = scale();
    // The dead space is added after scaling, so it stays the same width at every zoom.
    pageWidget_->resize(int(std::lround(page.width() * s)) + 2 * deadSpace,
                        int(std::lround(page.height() * s)) + 2 * deadSpace);
    verticalScrollBar()->setSingleStep(std::max(1, int(20 * s)));
    horizontalScrollBar()->setSingleStep(std::max(1, int(20 * s)));
    pageWidget_->update();
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // A fixed percentage does not depend on the viewport, so only the fitted zooms are recomputed.
    if (zoom_ != ZoomSetting::Percentage)
        updatePageSize();
}

void ReportViewer::print()
{
    if (!report_)
        return;
    // The dialog's page range needs the page count, which exists only after a generation.
    if (!generated())
        generate();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_->documentTitle);
    printer.setPageLayout(report_->pageLayout());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount_);
    dialog.setFromTo(1, pageCount_);
    if (ui::showModal(&dialog) != QDialog::Accepted)
        return;
    // An end of 0 stands for the last page in Report::print(), so these values print everything
    // unless the dialog chose a range.
    int from = 1, to = 0;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        from = dialog.fromPage();
        to = dialog.toPage();
    } else if (dialog.printRange() == QAbstractPrintDialog::CurrentPage) {
        from = to = page_;
    }
    report_->print(printer, from, to);
}

} // namespace korva::report

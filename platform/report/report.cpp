#include "platform/report/report.h"
#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace korva::report {

BandItem& Band::add(BandItem item)
{
    items.push_back(std::move(item));
    return items.back();
}

BandItem* Band::item(const QString& name)
{
    for (auto& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

const BandItem* Band::item(const QString& name) const
{
    return const_cast<Band*>(this)->item(name);
}

QFont reportFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

Report::Report() : body_(std::make_unique<QTextDocument>())
{
    body_->setDocumentMargin(0);
    body_->setDefaultFont(reportFont(11));
    body_->setUndoRedoEnabled(false);
}

Report::~Report() = default;

void Report::setBodyHtml(const QString& html)
{
    body_->setHtml(html);
}

void Report::setOrientation(QPageLayout::Orientation o)
{
    orientation_ = o;
}

void Report::setMargins(const QMarginsF& millimetres)
{
    margins_ = millimetres;
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation_, margins_, QPageLayout::Millimeter);
}

QSizeF Report::printableSize() const
{
    QRectF r = pageLayout().paintRect(QPageLayout::Inch);
    return QSizeF(r.width() * kDesignDpi, r.height() * kDesignDpi);
}

QSizeF Report::bodySize() const
{
    QSizeF s = printableSize();
    double h = s.height();
    if (pageHeader.enabled)
        h -= pageHeader.height;
    if (pageFooter.enabled)
        h -= pageFooter.height;
    return QSizeF(s.width(), std::max(h, 1.0));
}

void Report::layoutBody()
{
    QSizeF s = bodySize();
    if (body_->pageSize() != s)
        body_->setPageSize(s);
}

int Report::pageCount()
{
    layoutBody();
    return std::max(1, body_->pageCount());
}

int Report::begin()
{
    printedAt_ = QDateTime::currentDateTime();
    printedAt_.setTime(QTime(printedAt_.time().hour(), printedAt_.time().minute(), printedAt_.time().second()));
    if (beforePrint)
        beforePrint(*this);
    return pageCount();
}

void Report::print(QPagedPaintDevice& device, int fromPage, int toPage)
{
    if (!device.setPageLayout(pageLayout()))
        throw ReportError(QStringLiteral("O dispositivo de impressão não aceita a página do relatório."));
    int pages = begin();
    int first = std::max(1, fromPage);
    int last = (toPage <= 0 || toPage > pages) ? pages : toPage;

    QPainter p;
    if (!p.begin(&device))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    const double scale = device.logicalDpiX() / kDesignDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        renderPage(p, page);
        p.restore();
    }
    p.end();
}

void Report::writePdf(const QString& path)
{
    // Written aside and moved into place once complete.
    QSaveFile file(path);
    const auto cannotWrite = [&] { return ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path)); };
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite();
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral("KORVA - Sistemas Corporativos"));
        try {
            print(writer);
        } catch (const ReportError&) {
            file.cancelWriting();
            throw cannotWrite();
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit())
        throw cannotWrite();
}

void Report::renderPage(QPainter& p, int page)
{
    const int pageIndex = page - 1;
    if (beforePage)
        beforePage(*this, page);
    const QSizeF printable = printableSize();
    const QSizeF bodyArea = bodySize();
    double top = 0;
    if (pageHeader.enabled) {
        drawBand(p, pageHeader, 0, pageIndex + 1);
        top = pageHeader.height;
    }

    p.save();
    p.translate(0, top);
    // The next page's first row (a repeated table header with its background) starts
    // right at the page's end: keep a pixel clear so no sliver of it shows here.
    const QSizeF visible(bodyArea.width(), bodyArea.height() - 1);
    p.setClipRect(QRectF(QPointF(0, 0), visible));
    p.translate(0, -pageIndex * bodyArea.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(QPointF(0, pageIndex * bodyArea.height()), visible);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    body_->documentLayout()->draw(&p, ctx);
    p.restore();

    if (pageFooter.enabled)
        drawBand(p, pageFooter, printable.height() - pageFooter.height, pageIndex + 1);
}

void Report::drawBand(QPainter& p, const Band& band, double top, int page) const
{
    for (const BandItem& item : band.items) {
        if (!item.enabled)
            continue;
        QRectF r = item.rect.translated(0, top);
        switch (item.kind) {
        case BandItem::Kind::Image:
            if (!item.image.isNull()) {
                QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                QPointF at = r.topLeft();
                if (item.alignment & Qt::AlignHCenter)
                    at.rx() += (r.width() - s.width()) / 2;
                else if (item.alignment & Qt::AlignRight)
                    at.rx() += r.width() - s.width();
                p.drawImage(QRectF(at, s), item.image);
            }
            break;
        case BandItem::Kind::Line: {
            p.setPen(QPen(Qt::black, 1));
            double y = r.top() + r.height() / 2;
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            break;
        }
        case BandItem::Kind::Text:
        case BandItem::Kind::PrintDate:
        case BandItem::Kind::PageNumber: {
            QString text = item.text;
            if (item.kind == BandItem::Kind::PrintDate)
                text = printedAt_.toString(item.text.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : item.text);
            else if (item.kind == BandItem::Kind::PageNumber)
                text = QString::number(page);
            p.setPen(Qt::black);
            p.setFont(item.font);
            p.drawText(r, int(item.alignment) | Qt::TextSingleLine, text);
            break;
        }
        }
    }
}

} // namespace korva::report

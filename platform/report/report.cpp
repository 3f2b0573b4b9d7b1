/*
 * Lays out and draws A4 reports: a header and a footer band around a body that is an HTML
 * document, a table or groups of bands. Setting one kind of body drops the others, and layoutBody
 * splits the current one into pages for the present body size, keeping the result until that size
 * changes. print first runs begin, which calls beforePrint and lays out, and then renderPage for
 * each page, which relies on that layout. Everything is measured in design units, which print
 * scales to the device; writePdf is print on a PDF writer. Page numbers count from 1, page indexes
 * from 0.
 */
#include "platform/report/report.h"
#include "platform/report/band_groups.h"
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace korva::report {

BandItem& Band::add(BandItem item)
{
    items.push_back(std::move(item));
    return items.back();
}

// With duplicate names the first item wins; an unknown name gives nullptr.
BandItem* Band::item(const QString& name)
{
    for (auto& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

const BandItem* Band::item(const QString& name) const
{
    // The cast only reaches the shared lookup, which changes nothing, and the result is const
    // again.
    return const_cast<Band*>(this)->item(name);
}

// Changes the text alone: a wrapped item that may need more room has to go through fitHeight
// afterwards. False means that no item has the name.
bool Band::setText(const QString& name, const QString& text)
{
    BandItem* i = item(name);
    if (!i)
        return false;
    i->text = text;
    return true;
}

namespace {

// A text as drawn: carriage returns (alone or before a line feed) break lines.
QString drawnText(const BandItem& item)
{
    if (!item.wordWrap)
        return item.text;
    QString t = item.text;
    // Pairs are replaced first; otherwise each "\r\n" would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Shared by fitHeight and drawBand, so that a text is drawn with the wrapping it was measured
// with.
constexpr int kWrapFlags = Qt::TextWordWrap;

} // namespace

// Grows wrapped text items to the height of their text, then the band to its lowest enabled item.
// Heights never shrink, so a shorter text set later keeps the taller box, and items below a grown
// one stay where they are.
void Band::fitHeight()
{
    for (BandItem& i : items) {
        if (i.kind != BandItem::Kind::Text || !i.wordWrap)
            continue;
        const QFontMetricsF fm(i.font);
        // Only the width limits the text here; the height of 1e6 stands for no limit.
        const QRectF need = fm.boundingRect(QRectF(0, 0, i.rect.width(), 1e6), kWrapFlags | int(i.alignment & Qt::AlignHorizontal_Mask),
                                            drawnText(i));
        // A box 20 high whose text needs 31.2 becomes 32 high.
        i.rect.setHeight(std::max(i.rect.height(), std::ceil(need.height())));
    }
    for (const BandItem& i : items)
        if (i.enabled)
            height = std::max(height, i.rect.bottom());
}

BandItem shapeItem(const QString& name, const QRectF& rect, const QColor& fill, const QPen& pen)
{
    BandItem i;
    i.name = name;
    i.kind = BandItem::Kind::Shape;
    i.rect = rect;
    i.brush = QBrush(fill);
    i.pen = pen;
    return i;
}

BandItem textItem(const QString& name, const QRectF& rect, const QString& text, int pixelSize, bool bold,
                  Qt::Alignment alignment)
{
    BandItem i;
    i.name = name;
    i.rect = rect;
    i.text = text;
    i.font = reportFont(pixelSize, bold);
    i.alignment = alignment;
    return i;
}

BandItem lineItem(const QString& name, const QRectF& rect)
{
    BandItem i;
    i.name = name;
    i.kind = BandItem::Kind::Line;
    i.rect = rect;
    return i;
}

// The size is in design units, which print scales, so a text takes the same share of the page at
// any device resolution.
QFont reportFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A table body laid out by hand: row heights from the wrapped texts, rows split over
// the pages (a row is never cut in two), the header row repeated on each page.
struct Report::Groups {
    // No body is this high (bodySize gives at least 1), so the first layoutBody always lays out.
    double laidOutFor = -1;
    int pages = 1;
    // These point at the bands inside groups_, so the groups must not be replaced without
    // discarding this layout.
    std::vector<BandPlacement> placements;
};

struct Report::Table {
    std::vector<TableColumn> columns;
    // Stored row after row, with as many cells in each row as there are columns.
    std::vector<QString> cells;
    TableStyle style;
    int rows = 0;
    std::vector<double> left;          // of each column's text
    std::vector<double> textWidth;     // of each column's text
    double width = 0;                  // of the whole table, gaps included

    // Layout for one body size. A row that reaches past the end of a page goes on
    // with its remaining lines below the header of the next page, as text documents
    // break their tables; each page holds pieces of rows.
    struct Piece {
        int row;
        double y;          // top of the piece on its page
        // Counted from 0 within the row: a row of 8 lines split after 5 has pieces with firstLine
        // 0 and 5.
        int firstLine;     // of the row's lines shown here
        int lines;
    };
    QSizeF laidOutFor;
    double headerHeight = 0;
    double lineHeight = 0;
    std::vector<int> rowLines;
    std::vector<Piece> pieces;
    // For each page, the index in pieces of its first piece; a page ends where the next one
    // begins. Empty until the first layout.
    std::vector<size_t> pageFirstPiece;

    // With 3 columns, row 2 and column 1 give cells[7]. Both indexes must be in range.
    const QString& cell(int row, int column) const { return cells[size_t(row) * columns.size() + size_t(column)]; }
};

namespace {

// A cell's text as an HTML cell shows it: runs of white space (line breaks too) are
// one blank, none at either end.
QString oneLine(const QString& s)
{
    return s.simplified();
}

// Lines a text takes in a column of the given width, wrapped as the text documents wrap.
int lineCount(const QString& text, const QFont& font, const QFontMetricsF& fm, double width)
{
    // A text that fits needs no layout. The cells and captions hold no line breaks at this point,
    // so its width alone decides.
    if (text.isEmpty() || fm.horizontalAdvance(text) <= width)
        return 1;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Each line needs its width before the next is created, since the next starts where this one
    // ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// Draws lines [first, first + count) of a wrapped text, the first of them at top.
void drawLines(QPainter& p, const QString& text, const QFont& font, double left, double top, double width,
               Qt::Alignment alignment, int first, int count, double lineHeight)
{
    // The whole text is laid out again with the wrapping used by lineCount, so that the line
    // numbers kept in the pieces mean the same lines here.
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int index = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++index) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, (index - first) * lineHeight));
    }
    layout.endLayout();
    for (int i = first; i < std::min(first + count, layout.lineCount()); ++i)
        layout.lineAt(i).draw(&p, QPointF(left, top));
}

} // namespace

Report::Report() : body_(std::make_unique<QTextDocument>())
{
    body_->setDocumentMargin(0);
    // Tables use this font too: layoutBody measures with it and drawTablePage draws with it.
    body_->setDefaultFont(reportFont(11));
    body_->setUndoRedoEnabled(false);
}

// Defined where Table and Groups are complete types, which deleting them requires.
Report::~Report() = default;

void Report::setBodyGroups(std::vector<BandGroup> groups)
{
    table_.reset();
    body_->clear();
    groups_ = std::move(groups);
    // A fresh layout makes the next layoutBody place the new groups; its presence also marks the
    // body as groups.
    groupLayout_ = std::make_unique<Groups>();
}

void Report::setBodyHtml(const QString& html)
{
    table_.reset();
    groups_.clear();
    groupLayout_.reset();
    body_->setHtml(html);
}

void Report::setBodyTable(std::vector<TableColumn> columns, std::vector<QString> cells, const TableStyle& style)
{
    body_->clear();
    groups_.clear();
    groupLayout_.reset();
    auto t = std::make_unique<Table>();
    const size_t n = columns.size();
    // An incomplete last row is dropped: 8 cells in 3 columns give 2 rows, and the last two cells
    // are cut off below. Without columns there are no rows.
    t->rows = n ? int(cells.size() / n) : 0;
    cells.resize(size_t(t->rows) * n);
    for (QString& c : cells)
        c = oneLine(c);
    for (TableColumn& c : columns)
        c.caption = oneLine(c.caption);
    // Column i starts after the widths and gaps of those before it; its text takes its width.
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        // With a gap of 5 and columns 80 and 60 wide, the first takes 85 with 80 for its text, the
        // second starts at 85, and the table is 145 wide. The last column has no gap after it.
        const double w = std::lround(columns[i].width + (i + 1 < n ? style.gap : 0));
        t->left.push_back(x);
        t->textWidth.push_back(std::max(1.0, w - (i + 1 < n ? style.gap : 0)));
        x += w;
    }
    t->width = x;
    t->columns = std::move(columns);
    t->cells = std::move(cells);
    t->style = style;
    table_ = std::move(t);
}

// Neither this nor setMargins has to discard a layout: layoutBody compares body sizes and lays out
// again when they differ.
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
    // The paper less its margins, in inches, times kDesignDpi gives design units, independent of
    // the device.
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
    // Header and footer may together be taller than the page; the body still keeps a height of 1.
    return QSizeF(s.width(), std::max(h, 1.0));
}

// Brings the page split of the current body up to date and does nothing when the size is
// unchanged. The drawing methods only read the result, so this has to run before them.
void Report::layoutBody()
{
    QSizeF s = bodySize();
    if (groupLayout_) {
        if (groupLayout_->laidOutFor != s.height()) {
            groupLayout_->placements = layoutGroups(groups_, s.height(), groupLayout_->pages);
            groupLayout_->laidOutFor = s.height();
        }
        return;
    }
    if (!table_) {
        // Setting the page size makes the document lay itself out again, hence the comparison.
        if (body_->pageSize() != s)
            body_->setPageSize(s);
        return;
    }
    Table& t = *table_;
    if (t.laidOutFor == s && !t.pageFirstPiece.empty())
        return;
    t.laidOutFor = s;
    const size_t n = t.columns.size();
    QFont font = body_->defaultFont();
    QFont bold = font;
    bold.setBold(t.style.boldHeader);
    const QFontMetricsF fm(font), fmBold(bold);
    int headerLines = 0;
    for (size_t c = 0; c < n; ++c)
        headerLines = std::max(headerLines, lineCount(t.columns[c].caption, bold, fmBold, t.textWidth[c]));
    // Lines take whole pixels, as in the text documents.
    t.lineHeight = std::ceil(fm.height());
    // The caption with the most lines sets the height on each page: two lines of 13.2 take 2 * 14
    // = 28.
    t.headerHeight = n ? headerLines * std::ceil(fmBold.height()) : 0;
    // A row takes at least one line, even when its cells are all empty.
    t.rowLines.assign(size_t(t.rows), 1);
    for (int r = 0; r < t.rows; ++r)
        for (size_t c = 0; c < n; ++c)
            t.rowLines[size_t(r)] = std::max(t.rowLines[size_t(r)], lineCount(t.cell(r, int(c)), font, fm, t.textWidth[c]));

    t.pieces.clear();
    // The first page exists before any piece, so a table without rows still has one page with its
    // header.
    t.pageFirstPiece.assign(1, 0);
    const double L = t.lineHeight;
    double y = t.headerHeight;
    // Records the index the next piece will get, so it must be called before that piece is pushed.
    auto newPage = [&] {
        t.pageFirstPiece.push_back(t.pieces.size());
        y = t.headerHeight;
    };
    for (int r = 0; r < t.rows; ++r) {
        const int lines = t.rowLines[size_t(r)];
        int line = 0;
        while (line < lines) {
            int fit = 0;
            // With a header of 20, lines of 14 and a body of 100, five lines fit (20 + 5 * 14 =
            // 90). A row of 8 lines leaves 3 for the next page, and the row after it starts there
            // at 20 + 3 * 14 = 62.
            while (line + fit < lines && y + (fit + 1) * L <= s.height())
                ++fit;
            if (fit == 0) {
                // No line fits below the earlier rows, so the row is tried again on a new page.
                // There y equals headerHeight, so the retry happens once; the forced line below
                // then keeps the loop moving.
                if (y > t.headerHeight) {
                    newPage();
                    continue;
                }
                fit = 1;   // a page shows at least one line, even when it is too low for it
            }
            t.pieces.push_back({r, y, line, fit});
            y += fit * L;
            line += fit;
            // Only a row with lines left opens a page here, so a table that ends exactly at the
            // bottom gets no empty last page.
            if (line < lines)
                newPage();
        }
    }
}

int Report::pageCount()
{
    layoutBody();
    if (groupLayout_)
        return groupLayout_->pages;
    if (table_)
        return int(table_->pageFirstPiece.size());
    // A document without pages still counts as one, as the other two kinds of body do.
    return std::max(1, body_->pageCount());
}

// Draws the header row and the pieces of one page, with the origin at the top of the body. It
// needs the layout done by layoutBody; an index outside it draws nothing.
void Report::drawTablePage(QPainter& p, int pageIndex) const
{
    const Table& t = *table_;
    if (t.columns.empty() || pageIndex < 0 || pageIndex >= int(t.pageFirstPiece.size()))
        return;
    const size_t n = t.columns.size();
    QFont font = body_->defaultFont();
    QFont bold = font;
    bold.setBold(t.style.boldHeader);
    const int wrap = Qt::TextWordWrap | Qt::AlignTop;

    p.fillRect(QRectF(0, 0, t.width, t.headerHeight), t.style.headerBackground);
    p.setPen(Qt::black);
    p.setFont(bold);
    for (size_t c = 0; c < n; ++c)
        p.drawText(QRectF(t.left[c], 0, t.textWidth[c], t.headerHeight),
                   wrap | int(t.columns[c].headerAlignment & Qt::AlignHorizontal_Mask), t.columns[c].caption);

    const size_t first = t.pageFirstPiece[size_t(pageIndex)];
    // If the pages start at pieces 0 and 12 of 20, page index 0 draws 0 to 11 and index 1 draws 12
    // to 19.
    const size_t end = pageIndex + 1 < int(t.pageFirstPiece.size()) ? t.pageFirstPiece[size_t(pageIndex) + 1] : t.pieces.size();
    const bool background = t.style.rowBackground != QColor(Qt::white);
    const double L = t.lineHeight;
    p.setFont(font);
    for (size_t i = first; i < end; ++i) {
        const Table::Piece& piece = t.pieces[i];
        const int lines = t.rowLines[size_t(piece.row)];
        if (background)
            p.fillRect(QRectF(0, piece.y, t.width, piece.lines * L), t.style.rowBackground);
        // A piece of a row broken over pages shows only its own lines.
        const bool whole = piece.firstLine == 0 && piece.lines == lines;
        for (size_t c = 0; c < n; ++c) {
            const QString& text = t.cell(piece.row, int(c));
            const Qt::Alignment align = t.columns[c].dataAlignment & Qt::AlignHorizontal_Mask;
            if (text.isEmpty())
                continue;
            // Only a broken row needs its lines picked out. In a later piece, a cell with fewer
            // lines than the piece's firstLine draws nothing.
            if (whole)
                p.drawText(QRectF(t.left[c], piece.y, t.textWidth[c], lines * L), wrap | int(align), text);
            else
                drawLines(p, text, font, t.left[c], piece.y, t.textWidth[c], align, piece.firstLine, piece.lines, L);
        }
    }
}

int Report::begin()
{
    // Taken once per run, so the PrintDate items of all pages show the same time, cut to whole
    // seconds.
    printedAt_ = QDateTime::currentDateTime();
    printedAt_.setTime(QTime(printedAt_.time().hour(), printedAt_.time().minute(), printedAt_.time().second()));
    // Called before the pages are counted, so that what it changes in the bands or the body enters
    // the layout.
    if (beforePrint)
        beforePrint(*this);
    return pageCount();
}

void Report::print(QPagedPaintDevice& device, int fromPage, int toPage)
{
    // Set before the painter starts, so that the first page has this layout too.
    if (!device.setPageLayout(pageLayout()))
        throw ReportError(QStringLiteral("O dispositivo de impressão não aceita a página do relatório."));
    int pages = begin();
    // The range is inclusive and starts at page 1 at the earliest. With 7 pages, from 3 to 0
    // prints 3 to 7, as an end of 0 or past the last page means the last.
    int first = std::max(1, fromPage);
    int last = (toPage <= 0 || toPage > pages) ? pages : toPage;

    QPainter p;
    if (!p.begin(&device))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    // The horizontal resolution sets the scale of both axes.
    const double scale = device.logicalDpiX() / kDesignDpi;
    for (int page = first; page <= last; ++page) {
        // The device starts with a page open, so a new one is asked for only between pages.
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
        // Lives only in this block, so that the writer is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral("KORVA - Sistemas Corporativos"));
        try {
            print(writer);
        } catch (const ReportError&) {
            // Leaves a file already at this path as it was. The caller gets the message with the
            // path in place of the print error's own; other exceptions pass on unchanged below.
            file.cancelWriting();
            throw cannotWrite();
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    // Earlier write errors, such as a full disk, also show up here, because QSaveFile refuses to
    // commit after one.
    if (!file.commit())
        throw cannotWrite();
}

void Report::renderPage(QPainter& p, int page)
{
    const int pageIndex = page - 1;
    // May still change texts for this page, but the heights of header and footer must stay as they
    // were in begin: the pages are already split for them.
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
    // Tables and groups hold positions relative to their own page, so they need no shift by page
    // as the document does.
    if (table_ || groupLayout_) {
        p.setClipRect(QRectF(QPointF(0, 0), bodyArea));
        if (table_)
            drawTablePage(p, pageIndex);
        else
            drawGroupsPage(p, pageIndex);
        // Ends the body's clip and shift; the footer is placed from the bottom of the page, with a
        // height of 50 on 1000 at 950.
        p.restore();
        if (pageFooter.enabled)
            drawBand(p, pageFooter, printable.height() - pageFooter.height, pageIndex + 1);
        return;
    }
    // The next page's first row (a repeated table header with its background) starts
    // right at the page's end: keep a pixel clear so no sliver of it shows here.
    const QSizeF visible(bodyArea.width(), bodyArea.height() - 1);
    p.setClipRect(QRectF(QPointF(0, 0), visible));
    // The document is one long strip, moved up by the pages before this one: with a body of 900,
    // page index 2 moves it by 1800. The clip in ctx is in the document's own coordinates and so
    // starts at 1800.
    p.translate(0, -pageIndex * bodyArea.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(QPointF(0, pageIndex * bodyArea.height()), visible);
    // Keeps text without a colour of its own black, whatever palette the desktop uses.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    body_->documentLayout()->draw(&p, ctx);
    p.restore();

    if (pageFooter.enabled)
        drawBand(p, pageFooter, printable.height() - pageFooter.height, pageIndex + 1);
}

namespace {

// A filled rectangle and its outline. A solid outline is filled as a frame centred on the
// edge, so that it has its width on every device (the PDF engine draws a stroke one unit
// wide as the device's thinnest line).
void drawShape(QPainter& p, const QRectF& r, const QBrush& brush, const QPen& pen)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawRect(r);
    // A pen of width 2 on a 100 by 40 rectangle fills the ring between 102 by 42 and 98 by 38.
    // Dashed and cosmetic pens are stroked instead.
    if (pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.widthF() > 0) {
        const double h = pen.widthF() / 2;
        QPainterPath frame;
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(r.adjusted(-h, -h, h, h));
        // When the rectangle is no wider or no higher than the pen there is no hole, and the outer
        // rectangle is filled whole.
        if (r.width() > 2 * h && r.height() > 2 * h)
            frame.addRect(r.adjusted(h, h, -h, -h));
        p.fillPath(frame, pen.brush());
    } else if (pen.style() != Qt::NoPen) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    p.restore();
}

} // namespace

void Report::drawGroupsPage(QPainter& p, int pageIndex) const
{
    for (const BandPlacement& b : groupLayout_->placements)
        if (b.page == pageIndex)
            drawBand(p, *b.band, b.top, pageIndex + 1);
}

// Items are drawn in list order, so a background shape must come before what lies on it. Their
// rectangles count from the top of the band.
void Report::drawBand(QPainter& p, const Band& band, double top, int page) const
{
    for (const BandItem& item : band.items) {
        if (!item.enabled)
            continue;
        QRectF r = item.rect.translated(0, top);
        switch (item.kind) {
        case BandItem::Kind::Image:
            if (!item.image.isNull()) {
                // The image keeps its proportions: one of 100 by 100 in a box of 100 by 50 becomes
                // 50 by 50 and moves 25 to the right when centred. It stays at the top of the box,
                // as vertical alignment is not applied.
                QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                QPointF at = r.topLeft();
                if (item.alignment & Qt::AlignHCenter)
                    at.rx() += (r.width() - s.width()) / 2;
                else if (item.alignment & Qt::AlignRight)
                    at.rx() += r.width() - s.width();
                p.drawImage(QRectF(at, s), item.image);
            }
            break;
        case BandItem::Kind::Shape:
            drawShape(p, r, item.brush, item.pen);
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
            // Here the item's text is the date format, not something to print; an empty one takes
            // the default.
            if (item.kind == BandItem::Kind::PrintDate)
                text = printedAt_.toString(item.text.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : item.text);
            else if (item.kind == BandItem::Kind::PageNumber)
                text = QString::number(page);
            p.setPen(Qt::black);
            p.setFont(item.font);
            // Dates and page numbers stay on one line even if wordWrap is set, matching fitHeight,
            // which measures only Text items.
            if (item.wordWrap && item.kind == BandItem::Kind::Text)
                p.drawText(r, int(item.alignment) | kWrapFlags, drawnText(item));
            else
                p.drawText(r, int(item.alignment) | Qt::TextSingleLine, text);
            break;
        }
        }
    }
}

} // namespace korva::report

// Paginated reports onto PDF: page bands, repeated table header, orientation.
#include "platform/report/report.h"
#include "platform/report/table_html.h"
#include "tests/support/output_files.h"
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace korva::report;
using korva::test::pdfPageCount;
using korva::test::pdfPageImage;
using korva::test::pdfPageSize;
using korva::test::pdfText;

namespace {

QImage redLogo()
{
    QImage img(120, 50, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    return img;
}

// A report shaped like the listings: logo and title on top, system label, date
// and page number at the bottom.
void decorate(Report& r, const QString& title)
{
    r.pageHeader.height = 60;
    r.pageHeader.add({QStringLiteral("Logo"), BandItem::Kind::Image, QRectF(0, 0, 120, 50), {}, Qt::AlignLeft, {}, redLogo()});
    r.pageHeader.add({QStringLiteral("Title"), BandItem::Kind::Text, QRectF(200, 10, 518, 24), title,
                      Qt::AlignRight | Qt::AlignVCenter, reportFont(16, true)});
    r.pageFooter.height = 24;
    r.pageFooter.add({QStringLiteral("System"), BandItem::Kind::Text, QRectF(0, 4, 300, 16), QStringLiteral("SISTEMA DE TESTE"),
                      Qt::AlignLeft | Qt::AlignVCenter, reportFont(10)});
    r.pageFooter.add({QStringLiteral("PageLabel"), BandItem::Kind::Text, QRectF(600, 4, 60, 16), QStringLiteral("Página:"),
                      Qt::AlignLeft | Qt::AlignVCenter, reportFont(10)});
    r.pageFooter.add({QStringLiteral("Page"), BandItem::Kind::PageNumber, QRectF(660, 4, 58, 16), {},
                      Qt::AlignRight | Qt::AlignVCenter, reportFont(10)});
    r.pageFooter.add({QStringLiteral("Date"), BandItem::Kind::PrintDate, QRectF(400, 4, 180, 16), QStringLiteral("dd/MM/yyyy"),
                      Qt::AlignLeft | Qt::AlignVCenter, reportFont(10)});
}

std::vector<TableColumn> columns()
{
    return {{QStringLiteral("Código"), 80, Qt::AlignRight, Qt::AlignRight},
            {QStringLiteral("Nome do Cliente"), 250, Qt::AlignLeft, Qt::AlignLeft},
            {QStringLiteral("Cidade"), 150, Qt::AlignLeft, Qt::AlignLeft}};
}

QString cell(int r, int c)
{
    switch (c) {
    case 0: return QString::number(1000 + r);
    case 1: return QStringLiteral("CLIENTE %1 & FILHOS <LTDA>").arg(r + 1);
    default: return QStringLiteral("Cidade %1").arg(r % 7);
    }
}

} // namespace

TEST(Report, LongTableBreaksOverPagesWithHeaderBandsAndRepeatedCaptions)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    Report r;
    decorate(r, QStringLiteral("Listagem de Clientes"));
    const int rows = 250;
    r.setBodyHtml(tableHtml(columns(), rows, cell));
    const int pages = r.pageCount();
    ASSERT_GT(pages, 2);
    r.writePdf(pdf);

    ASSERT_EQ(pdfPageCount(pdf), pages);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    int seen = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(pdf, p);
        SCOPED_TRACE(p);
        EXPECT_TRUE(text.contains(QStringLiteral("Listagem de Clientes")));
        for (const auto& c : columns())
            EXPECT_TRUE(text.contains(c.caption)) << c.caption.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(p),
                                                     QRegularExpression::MultilineOption)));
        EXPECT_TRUE(text.contains(today));
        EXPECT_TRUE(text.contains(QStringLiteral("SISTEMA DE TESTE")));
        seen += int(text.count(QRegularExpression(QStringLiteral("CLIENTE \\d+ & FILHOS <LTDA>"))));
    }
    EXPECT_EQ(seen, rows);   // each row once: no row lost or doubled at a page break
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("CLIENTE 1 & FILHOS")));
    EXPECT_TRUE(pdfText(pdf, pages).contains(QStringLiteral("CLIENTE 250 & FILHOS")));

    // The logo: red pixels at the top left of every page (10 mm margin = 38 px at 96 dpi).
    for (int p : {1, pages}) {
        QImage img = pdfPageImage(pdf, p);
        ASSERT_FALSE(img.isNull());
        QColor logo = img.pixelColor(38 + 60, 38 + 25);
        EXPECT_GT(logo.red(), 200);
        EXPECT_LT(logo.green(), 60);
        QColor outside = img.pixelColor(38 + 160, 38 + 25);
        EXPECT_GT(outside.green(), 200);
    }

    // Nothing of the next page's header shows at the end of a page: no grey line runs
    // across the table just above the footer.
    QImage first = pdfPageImage(pdf, 1, 200);
    const double scale = 200.0 / 96;
    const int bodyEnd = int((38 + 60 + r.bodySize().height()) * scale);
    int longestRun = 0;
    for (int y = bodyEnd - int(4 * scale); y <= bodyEnd + int(4 * scale); ++y) {
        int run = 0;
        for (int x = int(38 * scale); x < int((38 + 480) * scale); ++x) {
            const QColor c = first.pixelColor(x, y);
            run = (c.red() < 240 && qAbs(c.red() - c.blue()) < 8) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_LT(longestRun, 100);
}

TEST(Report, ColumnsStartWhereTheirWidthsAndGapsPutThem)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(718, 1000));
    doc.setHtml(tableHtml(columns(), 2, cell));
    auto* table = qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    const double lefts[] = {0, 90, 350};
    const double widths[] = {80, 250, 150};
    for (int row : {0, 2})
        for (int c = 0; c < 3; ++c) {
            QRectF cellRect = doc.documentLayout()->blockBoundingRect(table->cellAt(row, c).firstCursorPosition().block());
            EXPECT_NEAR(cellRect.left(), lefts[c], 0.5) << row << "," << c;
            EXPECT_NEAR(cellRect.width(), widths[c], 0.5) << row << "," << c;
        }
    EXPECT_EQ(table->cellAt(2, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("CLIENTE 2 & FILHOS <LTDA>"));
}

TEST(Report, LandscapePagesAndAnEmptyBodyStillGiveOnePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    Report r;
    decorate(r, QStringLiteral("Vazio"));
    r.setOrientation(QPageLayout::Landscape);
    EXPECT_NEAR(r.printableSize().width(), 1047, 1);
    r.writePdf(pdf);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    QSizeF s = pdfPageSize(pdf);
    EXPECT_NEAR(s.width(), 841.9, 1);
    EXPECT_NEAR(s.height(), 595.3, 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Vazio")));
}

TEST(Report, BeforePrintRunsPerPrintingAndBeforePagePerPage)
{
    QTemporaryDir dir;
    Report r;
    decorate(r, QStringLiteral("T"));
    r.setBodyHtml(tableHtml(columns(), 200, cell));
    int printings = 0;
    std::vector<int> pagesSeen;
    r.beforePrint = [&](Report&) { ++printings; };
    r.beforePage = [&](Report&, int page) { pagesSeen.push_back(page); };
    r.writePdf(dir.filePath(QStringLiteral("a.pdf")));
    r.writePdf(dir.filePath(QStringLiteral("b.pdf")));
    EXPECT_EQ(printings, 2);
    const int pages = r.pageCount();
    ASSERT_EQ(int(pagesSeen.size()), 2 * pages);
    EXPECT_EQ(pagesSeen.front(), 1);
    EXPECT_EQ(pagesSeen[pages - 1], pages);
}

TEST(Report, UnwritablePdfPathIsAnError)
{
    Report r;
    EXPECT_THROW(r.writePdf(QStringLiteral("/nonexistent-dir/x/report.pdf")), ReportError);
}

TEST(Report, FailedPdfLeavesNoHalfFileAndKeepsAnEarlierOne)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    Report r;
    decorate(r, QStringLiteral("T"));
    r.setBodyHtml(tableHtml(columns(), 200, cell));
    r.beforePage = [](Report&, int page) {
        if (page == 2)
            throw std::runtime_error("page failed");
    };
    EXPECT_THROW(r.writePdf(pdf), std::runtime_error);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    r.beforePage = nullptr;
    r.writePdf(pdf);
    EXPECT_EQ(pdfPageCount(pdf), r.pageCount());
}

TEST(Report, MarginsShapeThePrintableArea)
{
    Report r;
    EXPECT_NEAR(r.printableSize().width(), 718, 2);   // 190 mm
    r.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    EXPECT_NEAR(r.printableSize().width(), (210 - 12.7) / 25.4 * 96, 2);
    EXPECT_NEAR(r.printableSize().height(), (297 - 25.4) / 25.4 * 96, 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("m.pdf"));
    decorate(r, QStringLiteral("Margens"));
    r.writePdf(pdf);
    // The logo starts 6.35 mm (24 px at 96 dpi) from the page's top left corner.
    QImage img = pdfPageImage(pdf, 1);
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.pixelColor(26, 26).red(), 200);
    EXPECT_LT(img.pixelColor(26, 26).green(), 60);
    EXPECT_GT(img.pixelColor(20, 20).green(), 200);
}

// The hand-laid table body gives the pages the HTML table gives: the same rows on each
// page (long texts wrapping onto more lines), captions on every page, texts as HTML shows
// them (runs of blanks as one, none at the ends).
TEST(Report, TableBodyPaginatesAsTheHtmlTable)
{
    auto text = [](int r, int c) -> QString {
        switch (c) {
        case 0: return QString::number(1000 + r);
        case 1:
            return r % 7 == 3 ? QStringLiteral("CLIENTE %1 COM UM NOME MUITO COMPRIDO QUE NAO CABE NUMA LINHA SO DA COLUNA").arg(r + 1)
                              : QStringLiteral("  CLIENTE   %1  ").arg(r + 1);
        default: return QStringLiteral("Cidade\n%1").arg(r % 7);
        }
    };
    const int rows = 400;
    Report html, table;
    decorate(html, QStringLiteral("Listagem"));
    decorate(table, QStringLiteral("Listagem"));
    html.setBodyHtml(tableHtml(columns(), rows, text));
    std::vector<QString> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            cells.push_back(text(r, c));
    table.setBodyTable(columns(), cells);
    ASSERT_GT(html.pageCount(), 3);
    ASSERT_EQ(table.pageCount(), html.pageCount());

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("html.pdf")), b = dir.filePath(QStringLiteral("table.pdf"));
    html.writePdf(a);
    table.writePdf(b);
    const QRegularExpression rowNo(QStringLiteral("^\\s*(1\\d\\d\\d)\\b"), QRegularExpression::MultilineOption);
    auto rowsOn = [&](const QString& pdf, int page) {
        QStringList found;
        for (auto it = rowNo.globalMatch(pdfText(pdf, page)); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    for (int p = 1; p <= table.pageCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(rowsOn(b, p).join(QLatin1Char(' ')).toStdString(), rowsOn(a, p).join(QLatin1Char(' ')).toStdString());
        // Word for word and place for place the same page, but for the line above the
        // captions: there the HTML page carries the clipped, invisible text of the row
        // broken at the end of the page before, which the table body does not write.
        auto visible = [](const QString& text) {
            QStringList lines = text.split(QLatin1Char('\n'));
            lines.removeAt(1);
            return lines.join(QLatin1Char('\n')).toStdString();
        };
        EXPECT_EQ(visible(pdfText(b, p)), visible(pdfText(a, p)));
        EXPECT_TRUE(pdfText(b, p).split(QLatin1Char('\n')).value(1).trimmed().isEmpty());
        const QString t = pdfText(b, p);
        for (const auto& c : columns())
            EXPECT_TRUE(t.contains(c.caption));
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(p), QRegularExpression::MultilineOption)));
    }
    EXPECT_TRUE(pdfText(b, 1).contains(QRegularExpression(QStringLiteral("1001\\s+CLIENTE 2\\s+Cidade 1"))));
    EXPECT_TRUE(pdfText(b, 1).contains(QStringLiteral("NAO CABE")));

    // The header row's silver runs across the whole table, gaps included, and no further.
    QImage img = pdfPageImage(b, 2);
    const int y = 38 + 60 + 6;
    EXPECT_EQ(img.pixelColor(38 + 85, y).red(), 0xC0);
    EXPECT_EQ(img.pixelColor(38 + 495, y).red(), 0xC0);
    EXPECT_EQ(img.pixelColor(38 + 506, y).red(), 0xFF);
    EXPECT_EQ(pdfPageImage(a, 2).pixelColor(38 + 495, y).red(), 0xC0);   // as the HTML table
    EXPECT_EQ(pdfPageImage(a, 2).pixelColor(38 + 506, y).red(), 0xFF);
}

// A filled and outlined rectangle behind a band's text, the same on the screen, on a
// printer and in a PDF file.
TEST(Report, ShapeFillsAndOutlinesItsRectangleBehindTheTextOnEveryDevice)
{
    Report r;
    r.pageHeader.height = 60;
    r.pageHeader.add(shapeItem(QStringLiteral("Fundo"), QRectF(100, 5, 300, 40), QColor(0xC0, 0xC0, 0xC0)));
    r.pageHeader.add({QStringLiteral("Texto"), BandItem::Kind::Text, QRectF(110, 10, 120, 20), QStringLiteral("SOBRE O FUNDO"),
                      Qt::AlignLeft | Qt::AlignVCenter, reportFont(12)});
    r.setBodyHtml(QStringLiteral("<p>corpo</p>"));

    // Checks one page image whose printable area starts at offset (design pixels) and
    // that has scale image pixels per design pixel.
    auto check = [](const QImage& img, double offset, double scale, const char* device) {
        SCOPED_TRACE(device);
        ASSERT_FALSE(img.isNull());
        auto at = [&](double x, double y) { return img.pixelColor(int((offset + x) * scale), int((offset + y) * scale)); };
        for (QPointF inside : {QPointF(350, 35), QPointF(300, 12), QPointF(105, 40)}) {
            const QColor c = at(inside.x(), inside.y());
            EXPECT_NEAR(c.red(), 0xC0, 3) << inside.x() << "," << inside.y();
            EXPECT_NEAR(c.green(), 0xC0, 3);
            EXPECT_NEAR(c.blue(), 0xC0, 3);
        }
        for (QPointF outside : {QPointF(450, 25), QPointF(90, 25), QPointF(250, 52)})
            EXPECT_EQ(at(outside.x(), outside.y()), QColor(Qt::white)) << outside.x() << "," << outside.y();
        // The outline: a dark run across the left edge and across the bottom edge.
        int darkest = 255, darkestBottom = 255;
        for (double d = -2; d <= 2; d += 0.25) {
            darkest = std::min(darkest, at(100 + d, 25).red());
            darkestBottom = std::min(darkestBottom, at(250, 45 + d).red());
        }
        EXPECT_LT(darkest, 110);
        EXPECT_LT(darkestBottom, 110);
        // The text is drawn over the fill: dark pixels inside the text's box.
        int dark = 0;
        for (int x = 112; x < 200; ++x)
            for (int y = 14; y < 26; ++y)
                dark += at(x, y).red() < 100;
        EXPECT_GT(dark, 10);
    };

    // Screen: the preview draws the pages with renderPage.
    r.begin();
    QImage screen(r.printableSize().toSize(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing);
        r.renderPage(p, 1);
    }
    check(screen, 0, 1, "screen");

    // PDF file, and a printer printing to a file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shape.pdf"));
    r.writePdf(pdf);
    const double margin = 10 / 25.4 * kDesignDpi;
    check(pdfPageImage(pdf, 1, 192), margin, 2, "pdf");
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("SOBRE O FUNDO")));

    const QString printed = dir.filePath(QStringLiteral("printer.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        r.print(printer);
    }
    check(pdfPageImage(printed, 1, 192), margin, 2, "printer");
    EXPECT_TRUE(pdfText(printed, 1).contains(QStringLiteral("SOBRE O FUNDO")));
}

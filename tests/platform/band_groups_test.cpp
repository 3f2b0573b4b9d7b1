// Banded bodies: groups with headings, column headers, rows and closing bands stacked over
// pages; the text printer's pages shown as a report.
#include "platform/report/band_groups.h"
#include "platform/report/report.h"
#include "platform/report/text_pages.h"
#include "platform/report/text_printer.h"
#include "tests/support/output_files.h"
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::report;
using korva::test::pdfPageCount;
using korva::test::pdfPageImage;
using korva::test::pdfText;

namespace {

// Checks how groups of bands are stacked over pages, first through layoutGroups with small page
// heights, then through whole reports written to a PDF and read back as text and pixels. The
// helpers give each band a known height and a text naming its group and row, so the text alone
// tells which band landed where. A group made here measures 40 + 20 + 20 per row + 20, and the
// page heights in the layout tests play against those sums. The last test sends a text printer's
// pages down the same report and PDF path.
Band textBand(const QString& name, const QString& text, double height = 20)
{
    Band b;
    b.height = height;
    BandItem i;
    i.name = name;
    i.rect = QRectF(0, 0, 400, height);
    i.text = text;
    i.font = reportFont(11);
    b.add(i);
    return b;
}

// Group g: heading "Grupo g", column header, rows "g-r", closing "Fim g".
BandGroup group(int g, int rows, bool newPage = false)
{
    BandGroup grp;
    grp.newPage = newPage;
    grp.header.push_back(textBand(QStringLiteral("Cab"), QStringLiteral("Grupo %1").arg(g), 40));
    grp.columnHeader.push_back(textBand(QStringLiteral("Col"), QStringLiteral("Produto Quantidade")));
    for (int r = 1; r <= rows; ++r)
        grp.details.push_back(textBand(QStringLiteral("Linha"), QStringLiteral("Linha %1-%2").arg(g).arg(r)));
    grp.footer.push_back(textBand(QStringLiteral("Rod"), QStringLiteral("Fim %1").arg(g)));
    return grp;
}

int count(const QString& text, const QString& what)
{
    return int(text.count(what));
}

} // namespace

TEST(BandGroups, LayoutKeepsBandsWholeAndRepeatsTheColumnHeader)
{
    // Page of 100: heading 40 + columns 20 + two rows of 20 fill it; rows 3 and 4 go on below
    // the repeated column header of page 2, then the closing band.
    std::vector<BandGroup> groups{group(1, 4)};
    int pages = 0;
    const auto placed = layoutGroups(groups, 100, pages);
    ASSERT_EQ(pages, 2);
    // Each placed band is flattened to text, zero-based page and distance from the top of its
    // page, so a single comparison checks order, page and position together.
    std::vector<std::tuple<QString, int, double>> got;
    for (const BandPlacement& p : placed)
        got.emplace_back(p.band->items[0].text, p.page, p.top);
    const std::vector<std::tuple<QString, int, double>> expected{
        {QStringLiteral("Grupo 1"), 0, 0},    {QStringLiteral("Produto Quantidade"), 0, 40},
        {QStringLiteral("Linha 1-1"), 0, 60}, {QStringLiteral("Linha 1-2"), 0, 80},
        {QStringLiteral("Produto Quantidade"), 1, 0}, {QStringLiteral("Linha 1-3"), 1, 20},
        {QStringLiteral("Linha 1-4"), 1, 40}, {QStringLiteral("Fim 1"), 1, 60}};
    EXPECT_EQ(got, expected);
}

TEST(BandGroups, GroupStartsOnANewPageWhenAskedOrWhenItsOpeningDoesNotFit)
{
    struct Case {
        const char* name;
        std::vector<BandGroup> groups;
        int pages;
        std::vector<int> headingPages;   // page of each group's heading
    };
    std::vector<Case> cases;
    cases.push_back({"flowing", {group(1, 1), group(2, 1)}, 1, {0, 0}});
    // The first group asks for a new page too, yet its heading stays on page 0: the request adds
    // no blank page at the very start.
    cases.push_back({"page per group", {group(1, 1, true), group(2, 1, true), group(3, 1, true)}, 3, {0, 1, 2}});
    // the first group ends at 100; the second's heading, columns and first row (80) would not fit
    cases.push_back({"opening kept whole", {group(1, 1), group(2, 1)}, 2, {0, 1}});
    cases.push_back({"empty page never skipped", {group(1, 0, true)}, 1, {0}});
    // Matched to the cases by index, so a case added or moved above needs its height at the same
    // place here. The first two fit exactly: two groups of 100 fill 200, and each group alone
    // fills 100.
    const double heights[] = {200, 100, 170, 100};
    for (size_t c = 0; c < cases.size(); ++c) {
        int pages = 0;
        const auto placed = layoutGroups(cases[c].groups, heights[c], pages);
        EXPECT_EQ(pages, cases[c].pages) << cases[c].name;
        std::vector<int> headings;
        for (const BandPlacement& p : placed)
            if (p.band->items[0].name == QStringLiteral("Cab"))
                headings.push_back(p.page);
        EXPECT_EQ(headings, cases[c].headingPages) << cases[c].name;
    }
}

TEST(BandGroups, DisabledBandsTakeNoRoom)
{
    BandGroup g = group(1, 2);
    g.details[0].enabled = false;
    g.footer[0].enabled = false;
    int pages = 0;
    const auto placed = layoutGroups({g}, 500, pages);
    QStringList texts;
    for (const BandPlacement& p : placed)
        texts << p.band->items[0].text;
    EXPECT_EQ(texts, (QStringList{"Grupo 1", "Produto Quantidade", "Linha 1-2"}));
    // Row 2 follows the columns at 40 + 20 = 60; had the disabled row 1 kept its room, it would
    // stand at 80.
    EXPECT_DOUBLE_EQ(placed.back().top, 60);
}

TEST(BandGroups, WrappedTextGrowsItsBandAndBreaksAtCarriageReturns)
{
    // Two carriage returns in a row leave an empty line between the texts, so the band has to grow
    // from 16 to three lines. Two lines could not pass the limit of 2.5 line spacings below.
    Band b = textBand(QStringLiteral("Obs"), QStringLiteral("PEDIDO: um\r\rEXPEDIÇÃO: dois"), 16);
    b.items[0].wordWrap = true;
    b.fitHeight();
    EXPECT_GT(b.height, 2.5 * QFontMetricsF(reportFont(11)).lineSpacing());   // three lines (one of them empty)
    Band one = textBand(QStringLiteral("Obs"), QStringLiteral("PEDIDO: um"), 16);
    one.items[0].wordWrap = true;
    one.fitHeight();
    EXPECT_EQ(one.height, 16);
    EXPECT_TRUE(b.setText(QStringLiteral("Obs"), QStringLiteral("x")));
    EXPECT_FALSE(b.setText(QStringLiteral("Nada"), QStringLiteral("x")));
}

TEST(BandGroups, PdfShowsGroupsPagesAndAlternatingRowColours)
{
    QTemporaryDir dir;
    Report r;
    r.pageFooter.height = 20;
    r.pageFooter.add({QStringLiteral("Pag"), BandItem::Kind::PageNumber, QRectF(600, 0, 100, 20), {},
                      Qt::AlignRight | Qt::AlignVCenter, reportFont(10)});
    // Group 2 needs 40 + 20 + 60 x 20 + 20 = 1280, more than the A4 body of about 1027 (1047
    // printable less the footer's 20), so its last rows and closing band go on to page 3.
    std::vector<BandGroup> groups{group(1, 2, true), group(2, 60, true)};
    // Rows of the second group on grey and white by turns.
    for (size_t i = 0; i < groups[1].details.size(); ++i) {
        Band& d = groups[1].details[i];
        // Inserted ahead of the text item so that the fill is painted first and the text stays on
        // top. Index 0, which is row 1, gets the grey.
        d.items.insert(d.items.begin(), shapeItem(QStringLiteral("Fundo"), QRectF(0, 0, 700, 20),
                                                  i % 2 == 0 ? QColor(219, 219, 219) : QColor(Qt::white), Qt::NoPen));
    }
    // The groups are moved into the report, so they have to be complete here and must not be read
    // afterwards.
    r.setBodyGroups(std::move(groups));
    const QString pdf = dir.filePath(QStringLiteral("g.pdf"));
    r.writePdf(pdf);
    ASSERT_EQ(pdfPageCount(pdf), 3);   // group 1; group 2 over two pages
    const QString p1 = pdfText(pdf, 1), p2 = pdfText(pdf, 2), p3 = pdfText(pdf, 3);
    EXPECT_TRUE(p1.contains(QStringLiteral("Grupo 1")) && p1.contains(QStringLiteral("Linha 1-2")) && p1.contains(QStringLiteral("Fim 1")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Grupo 2")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Grupo 2")) && p2.contains(QStringLiteral("Linha 2-1")));
    EXPECT_EQ(count(p3, QStringLiteral("Produto Quantidade")), 1);   // repeated on top of the carried rows
    EXPECT_FALSE(p3.contains(QStringLiteral("Grupo 2")));
    EXPECT_TRUE(p3.contains(QStringLiteral("Linha 2-60")) && p3.contains(QStringLiteral("Fim 2")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s3\\s*$")).match(p3).hasMatch());

    // Page 2: heading 40 + columns 20 from the top margin (38 px), then row 1 grey, row 2 white.
    const QImage img = pdfPageImage(pdf, 2);
    // Column 500 lies to the right of the 400 wide text but inside the 700 wide fill, and + 10 is
    // the middle of a 20 high row, so the pixel shows background only.
    const QColor row1 = img.pixelColor(38 + 500, 38 + 60 + 10);
    const QColor row2 = img.pixelColor(38 + 500, 38 + 80 + 10);
    EXPECT_EQ(row1, QColor(219, 219, 219));
    EXPECT_EQ(row2, QColor(Qt::white));
}

TEST(BandGroups, TextPrinterPagesBecomeReportPages)
{
    TextPrinter tp;
    tp.setLinesPerPage(33);
    tp.openDocument();
    tp.print(2, 2, QStringLiteral("PEDIDO 10"));
    tp.print(2, 80, QStringLiteral("DATA 01/02/2026"), TextPrinter::Align::Right);
    tp.newPage();
    tp.print(5, 10, QStringLiteral("SEGUNDA PAGINA"));
    // The pages outlive the abandoned document: setBodyTextPages still reads both of them from the
    // printer.
    tp.abandonDocument();
    Report r;
    setBodyTextPages(r, tp);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    r.writePdf(pdf);
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_TRUE(pdfText(pdf, 1).contains(QRegularExpression(QStringLiteral("PEDIDO 10\\s+DATA 01/02/2026"))));
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("SEGUNDA PAGINA")));
}

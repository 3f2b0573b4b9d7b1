/*
 * Turns each page of a text printer into a band group that starts a new report page, with one text
 * item for each line that is not empty. Line height and font size are derived from the report's
 * body area.
 */
#include "platform/report/text_pages.h"
#include "platform/report/report.h"
#include "platform/report/text_printer.h"
#include <QFontMetricsF>
#include <algorithm>

namespace korva::report {

void setBodyTextPages(Report& report, const TextPrinter& printer)
{
    // Switched off before the body size is read, so that the text gets their space too.
    report.pageHeader.enabled = false;
    report.pageFooter.enabled = false;
    const QSizeF area = report.bodySize();
    const int lines = std::max(1, printer.linesPerPage());
    const int columns = std::max(1, printer.columns());
    // Rounded down to hundredths so that the lines together never exceed the page: 1000 / 66 gives
    // 15.15, and 66 of them take 999.9.
    const double lineHeight = std::floor(area.height() / lines * 100) / 100;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // Measured at 100 pixels to get the character width per pixel of font size. With 0.6, 80
    // columns over 720 pixels allow size 15; a line height of 15.15 allows 13.6, so 13 is used.
    font.setPixelSize(100);
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')) / 100;
    font.setPixelSize(std::max(4, int(std::min(area.width() / columns / advance, lineHeight * 0.9))));

    std::vector<BandGroup> groups;
    for (int p = 0; p < printer.pageCount(); ++p) {
        BandGroup g;
        g.newPage = true;
        Band page;
        page.height = lineHeight * lines;
        const QStringList text = printer.pageLines(p);
        for (int l = 0; l < text.size(); ++l) {
            // Items are placed by their line index, so skipping an empty line moves nothing.
            if (text[l].isEmpty())
                continue;
            BandItem item;
            item.name = QStringLiteral("Linha%1").arg(l + 1);
            item.rect = QRectF(0, l * lineHeight, area.width(), lineHeight);
            item.text = text[l];
            item.font = font;
            page.add(item);
        }
        g.header.push_back(std::move(page));
        groups.push_back(std::move(g));
    }
    report.setBodyGroups(std::move(groups));
}

} // namespace korva::report

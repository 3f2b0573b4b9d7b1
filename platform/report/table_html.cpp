/*
 * Builds the HTML of a table as one string, header row first and then the data rows, taking each
 * text from a callback. Only the header cells carry widths, which set the columns for the rows
 * below.
 */
#include "platform/report/table_html.h"
#include <cmath>

namespace korva::report {

// Left is the HTML default and needs no attribute.
static QLatin1String alignAttr(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QLatin1String(" align=right");
    if (a & Qt::AlignHCenter)
        return QLatin1String(" align=center");
    return QLatin1String("");
}

// Line breaks become spaces, and the text is escaped so that a "<" or "&" in the data shows as
// itself instead of being read as markup.
static QString cellText(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.toHtmlEscaped();
}

QString tableHtml(const std::vector<TableColumn>& columns, int rowCount,
                  const std::function<QString(int, int)>& cell, const TableStyle& style)
{
    QString html;
    const int n = int(columns.size());
    // A rough guess, 24 characters a cell, to spare reallocations; the string still grows past it.
    html.reserve(512 + rowCount * n * 24);
    // Every cell but the last of a row keeps the gap as its right padding: the fixed
    // width of a column includes its padding.
    html += QStringLiteral("<html><head><style>td { padding-right: %1px; } td.l { padding-right: 0px; }</style></head><body>")
                .arg(style.gap);
    if (n == 0)
        return html + QStringLiteral("</body></html>");
    html += QStringLiteral("<table cellspacing=0 cellpadding=0 border=0><thead><tr bgcolor=\"%1\">")
                .arg(style.headerBackground.name());
    for (int c = 0; c < n; ++c) {
        const TableColumn& col = columns[c];
        const bool last = c == n - 1;
        // The width must include the padding: a 50 pixel column with a gap of 10 is written as 60,
        // but as 50 when it is the last.
        const int width = int(std::lround(col.width + (last ? 0 : style.gap)));
        html += QStringLiteral("<td width=%1%2%3>").arg(width).arg(last ? QLatin1String(" class=l") : QLatin1String(""),
                                                                 alignAttr(col.headerAlignment));
        html += style.boldHeader ? QStringLiteral("<b>%1</b></td>").arg(cellText(col.caption))
                                 : cellText(col.caption) + QLatin1String("</td>");
    }
    // The thead element marks the header row as the one to repeat after a page break.
    html += QLatin1String("</tr></thead>");

    // The opening tags are the same in every row, so they are built once per column.
    std::vector<QString> openTags(n);
    for (int c = 0; c < n; ++c)
        openTags[c] = QStringLiteral("<td%1%2>").arg(c == n - 1 ? QLatin1String(" class=l") : QLatin1String(""),
                                                     alignAttr(columns[c].dataAlignment));
    const QString rowOpen = style.rowBackground == QColor(Qt::white)
                                ? QStringLiteral("<tr>")
                                : QStringLiteral("<tr bgcolor=\"%1\">").arg(style.rowBackground.name());
    for (int r = 0; r < rowCount; ++r) {
        html += rowOpen;
        for (int c = 0; c < n; ++c) {
            html += openTags[c];
            html += cellText(cell(r, c));
            html += QLatin1String("</td>");
        }
        html += QLatin1String("</tr>");
    }
    html += QLatin1String("</table></body></html>");
    return html;
}

} // namespace korva::report

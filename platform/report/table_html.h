#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <vector>

namespace korva::report {

// A column of a report table, in design pixels.
struct TableColumn {
    QString caption;
    double width = 0;
    Qt::Alignment headerAlignment = Qt::AlignLeft;
    Qt::Alignment dataAlignment = Qt::AlignLeft;
};

struct TableStyle {
    double gap = 10;                          // between two columns
    QColor headerBackground = QColor(0xC0, 0xC0, 0xC0);
    QColor rowBackground = Qt::white;
    bool boldHeader = true;
};

// The HTML of a whole body holding one table: a header row with the captions,
// repeated at the top of every page, and rowCount rows whose texts cell(row, column)
// gives as plain text. Column i starts at the sum of the widths and gaps before it.
QString tableHtml(const std::vector<TableColumn>& columns, int rowCount,
                  const std::function<QString(int row, int column)>& cell, const TableStyle& style = {});

} // namespace korva::report

#pragma once
// Reading back the files that reports and exports produce: PDF through
// poppler-utils, .xlsx by unzipping its XML parts.
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>

namespace korva::test {

// Output of a program run to completion (stdout); fails the test when it cannot run.
QByteArray runTool(const QString& program, const QStringList& args);

int pdfPageCount(const QString& pdf);
// Text of one page (1-based) or of the whole file (page 0), in physical layout.
QString pdfText(const QString& pdf, int page = 0);
// Page size in points, as pdfinfo reports it.
QSizeF pdfPageSize(const QString& pdf);
// One page rendered at the given resolution.
QImage pdfPageImage(const QString& pdf, int page, int dpi = 96);

// A cell of a worksheet read back from an .xlsx file.
struct SheetCell {
    enum class Kind { Text, Number, Date, DateTime, Other } kind = Kind::Other;
    QString text;        // the text, or the number's literal
    double number = 0;   // numbers and dates (Excel serial)
};
// Cells of the first worksheet by reference ("A1", "B2"...).
std::map<QString, SheetCell> readSheet(const QString& xlsx);
// Names of the worksheets in order.
QStringList sheetNames(const QString& xlsx);
// Column widths of the first worksheet by column number (1-based).
std::map<int, double> sheetColumnWidths(const QString& xlsx);

} // namespace korva::test

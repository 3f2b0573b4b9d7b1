#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace korva::report {

// The value of one spreadsheet cell: blank, text, number, date or date and time.
// A text stays a text even when it looks like a number ("00123").
using XlsxCell = std::variant<std::monostate, QString, double, qint64, QDate, QDateTime>;

// A workbook of one worksheet written to an .xlsx file, row by row (rows in
// ascending order; the rows are streamed to disk, so memory stays flat).
// The file appears only when close() succeeds; a writer destroyed without
// close() leaves no file behind.
class XlsxWriter {
public:
    XlsxWriter(const QString& path, const QString& sheetName);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Row and column count from 0.
    void write(int row, int column, const XlsxCell& value);
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    void writeDate(int row, int column, const QDate& date);            // dd/mm/yyyy
    void writeDateTime(int row, int column, const QDateTime& dateTime);  // dd/mm/yyyy hh:mm:ss
    // Width in characters of the default font.
    void setColumnWidth(int column, double characters);

    // Writes the file; throws ReportError when it cannot.
    void close();
    const QString& path() const { return path_; }

private:
    void check(int error, const char* what);

    QString path_;
    QString tempPath_;
    QByteArray tempDir_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
    lxw_format* dateTimeFormat_ = nullptr;
    bool closed_ = false;
};

} // namespace korva::report

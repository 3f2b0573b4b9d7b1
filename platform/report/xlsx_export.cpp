/*
 * Streams typed cell values into an .xlsx workbook through libxlsxwriter. The constructor opens a
 * temporary workbook with one worksheet and two date formats; write() picks the typed writer for
 * the value a cell holds, and each writer hands the library's result to check(), which turns a
 * failure into a ReportError. Cells must come in ascending row order, and close() last: it
 * completes the workbook and renames it over the target. Until then the target path is untouched,
 * and the destructor discards whatever was not closed.
 */
#include "platform/report/xlsx_export.h"
#include "platform/report/report.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <xlsxwriter.h>

namespace korva::report {

// The workbook is written beside the target under a temporary name and renamed
// into place once complete, so a failed export never leaves half a file behind
// (nor destroys an earlier file of the same name).
XlsxWriter::XlsxWriter(const QString& path, const QString& sheetName) : path_(path)
{
    // A target of /out/r.xlsx is written as /out/.r.xlsx.part. Staying in the target's own
    // directory lets close() finish with a plain rename.
    QFileInfo fi(path);
    tempPath_ = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one begins, so an earlier row can't be written to
    // afterwards.
    options.constant_memory = LXW_TRUE;
    // Held in a member, so the bytes behind options.tmpdir live as long as the writer.
    tempDir_ = QFile::encodeName(QDir::tempPath());
    options.tmpdir = tempDir_.data();
    QByteArray file = QFile::encodeName(tempPath_);
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_)
        throw ReportError(QStringLiteral("Não foi possível criar a planilha %1.").arg(path));
    QByteArray name = sheetName.toUtf8();
    // A null name lets the library choose its default sheet name. The sheet, like the formats
    // below, belongs to the workbook and is freed with it.
    sheet_ = workbook_add_worksheet(book_, name.isEmpty() ? nullptr : name.constData());
    if (!sheet_) {
        // The destructor doesn't run for a constructor that throws, so the workbook and its file
        // are disposed of here.
        workbook_close(book_);
        QFile::remove(tempPath_);
        book_ = nullptr;
        throw ReportError(QStringLiteral("Nome de planilha inválido: %1.").arg(sheetName));
    }
    // A spreadsheet date is a plain serial number; without a date format the cell would show that
    // number.
    dateFormat_ = workbook_add_format(book_);
    format_set_num_format(dateFormat_, "dd/mm/yyyy");
    dateTimeFormat_ = workbook_add_format(book_);
    format_set_num_format(dateTimeFormat_, "dd/mm/yyyy hh:mm:ss");
}

XlsxWriter::~XlsxWriter()
{
    // workbook_close() is also what frees the workbook, so it runs even for an abandoned one, and
    // the file it produces is then deleted.
    if (book_ && !closed_) {
        workbook_close(book_);
        QFile::remove(tempPath_);
    }
}

// Throws for every result but LXW_NO_ERROR; what names the kind of value being written, for the
// message.
void XlsxWriter::check(int error, const char* what)
{
    if (error != LXW_NO_ERROR && error != LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw ReportError(QStringLiteral("Erro ao gravar a planilha (%1): %2")
                              .arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(lxw_error(error)))));
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw ReportError(QStringLiteral("A planilha não comporta mais linhas ou colunas."));
}

void XlsxWriter::write(int row, int column, const XlsxCell& value)
{
    // A blank cell (std::monostate) matches none of the branches, so nothing is written for it.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                writeText(row, column, v);
            else if constexpr (std::is_same_v<T, double>)
                writeNumber(row, column, v);
            else if constexpr (std::is_same_v<T, qint64>)
                writeNumber(row, column, double(v));
            else if constexpr (std::is_same_v<T, QDate>)
                writeDate(row, column, v);
            else if constexpr (std::is_same_v<T, QDateTime>)
                writeDateTime(row, column, v);
        },
        value);
}

void XlsxWriter::writeText(int row, int column, const QString& text)
{
    // An empty text leaves the cell unwritten, just like a blank one.
    if (text.isEmpty())
        return;
    QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr), "texto");
}

void XlsxWriter::writeNumber(int row, int column, double value)
{
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, nullptr), "número");
}

void XlsxWriter::writeDate(int row, int column, const QDate& date)
{
    // A null or invalid date leaves the cell blank instead of raising an error.
    if (!date.isValid())
        return;
    lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
    check(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, dateFormat_), "data");
}

void XlsxWriter::writeDateTime(int row, int column, const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return;
    QDate d = dateTime.date();
    QTime t = dateTime.time();
    // The milliseconds travel as a fraction of the seconds: 5 s and 250 ms become 5.25.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    check(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, dateTimeFormat_), "data");
}

void XlsxWriter::setColumnWidth(int column, double characters)
{
    // First and last column are the same, so the width applies to this one column.
    check(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr), "coluna");
}

void XlsxWriter::close()
{
    if (closed_)
        return;
    // Set before the call because workbook_close() frees the workbook even when it fails; the
    // destructor must not close it again.
    closed_ = true;
    lxw_error err = workbook_close(book_);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tempPath_);
        throw ReportError(QStringLiteral("Erro ao gravar a planilha %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(err))));
    }
    // One rename replaces an earlier file at once: it is never removed before the new
    // one is in place.
    std::error_code error;
    // The overload with an error code doesn't throw, which leaves room to delete the temporary
    // file before reporting.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(tempPath_).toStdString()),
                            std::filesystem::path(QFile::encodeName(path_).toStdString()), error);
    if (error) {
        QFile::remove(tempPath_);
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path_));
    }
}

} // namespace korva::report

/*
 * Reads PDF and .xlsx files back through command-line tools, so tests can check what was really
 * written. The functions call runTool, directly or through pdfInfo and zipEntry, and parse its
 * standard output with regular expressions, an image decoder or an XML reader. They keep no state:
 * each call runs its tools again. A tool that fails raises an exception, while output without the
 * expected entry gives an empty or zero result.
 */
#include "tests/support/output_files.h"
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <stdexcept>

namespace korva::test {

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Covers a program that cannot start, one still running after two minutes, a crash and a
    // nonzero exit code. The message carries the command line and the tool's error output, since
    // the exception is all the test shows.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1String(" failed: ") +
                                  QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
    return p.readAllStandardOutput();
}

static QString pdfInfo(const QString& pdf)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
}

int pdfPageCount(const QString& pdf)
{
    // "Pages:          2" gives 2; without such a line the count is 0.
    auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF pdfPageSize(const QString& pdf)
{
    // "Page size:      595.28 x 841.89 pts" gives QSizeF(595.28, 841.89); without a match the size
    // is invalid.
    auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(pdfInfo(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString pdfText(const QString& pdf, int page)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Page 2 becomes "-f 2 -l 2", first and last page alike; page 0 leaves both out, and the tool
    // then covers the whole file.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The final "-" sends the text to standard output, where runTool collects it, instead of to a
    // file beside the PDF.
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args));
}

QImage pdfPageImage(const QString& pdf, int page, int dpi)
{
    // Without an output name after the PDF, pdftoppm writes the image to standard output. A page
    // 595.28 points wide comes out about 794 pixels wide at 96 dpi (595.28 / 72 * 96).
    QByteArray png = runTool(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                              QString::number(page), QStringLiteral("-l"), QString::number(page), pdf});
    return QImage::fromData(png, "PNG");
}

static QByteArray zipEntry(const QString& zip, const QString& entry)
{
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
}

// Works in three passes, because a cell holds only indexes: first the number formats, then the
// shared texts, then the cells, which look up both. The sheet is chosen by its part name,
// sheet1.xml.
std::map<QString, SheetCell> readSheet(const QString& xlsx)
{
    // Styles: the number format of each cell style decides dates.
    std::map<int, QString> customFormats;
    // A cell's "s" attribute is an index into this list, so the entries must keep the order of the
    // xf elements.
    std::vector<int> styleFormat;
    {
        QXmlStreamReader x(zipEntry(xlsx, QStringLiteral("xl/styles.xml")));
        // cellStyleXfs holds xf elements too; counting those would shift the indexes that cells
        // refer to.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                customFormats[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    x.attributes().value(QLatin1String("formatCode")).toString();
            else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (inCellXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
                styleFormat.push_back(x.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    QStringList shared;
    {
        QByteArray ss;
        // A workbook without shared strings may lack this part, and unzip then fails. That is no
        // error here: ss stays empty and the loop below is skipped.
        try {
            ss = zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml"));
        } catch (const std::exception&) {
        }
        QXmlStreamReader x(ss);
        QString cur;
        bool inSi = false;
        while (!ss.isEmpty() && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (inSi && x.isStartElement() && x.name() == QLatin1String("t")) {
                // Formatted text is split into runs, each with its own t element, so the parts are
                // joined: "AB" and "CD" give one entry "ABCD". Adding an entry per t would shift
                // the indexes.
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                inSi = false;
                shared << cur;
            }
        }
    }
    std::map<QString, SheetCell> cells;
    QXmlStreamReader x(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    int style = 0;
    SheetCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            style = x.attributes().value(QLatin1String("s")).toInt();
            // Starts afresh for each cell; otherwise text appended below would carry over from the
            // cell before.
            cell = SheetCell();
        } else if (x.isStartElement() && x.name() == QLatin1String("t")) {
            // Reached for text stored in the cell itself (inline strings), which may also come in
            // several runs.
            cell.kind = SheetCell::Kind::Text;
            cell.text += x.readElementText();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            // Types other than shared string and number, such as "b" or "e", match neither branch
            // and leave the cell as Other with empty text.
            QString v = x.readElementText();
            if (type == QLatin1String("s")) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = shared.value(v.toInt());
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                cell.text = v;
                cell.number = v.toDouble();
                QString fmt;
                // A cell without a style attribute has style 0. An index past the list falls back
                // to format 0, which makes the cell a Number unless a custom format has that id.
                int id = style < int(styleFormat.size()) ? styleFormat[style] : 0;
                // The file lists only custom formats, so built-in ids need their own mapping: 14
                // becomes "d/m/yy" and gives Date, 22 includes the hour and gives DateTime.
                if (customFormats.count(id))
                    fmt = customFormats[id].toLower();
                else if (id >= 14 && id <= 22)
                    fmt = id == 22 ? QStringLiteral("m/d/yy h:mm") : QStringLiteral("d/m/yy");
                // A custom "dd/mm/yyyy hh:mm" has both letters and gives DateTime, "dd/mm/yyyy"
                // gives Date, and "0.00" has no y and gives Number.
                if (fmt.contains(QLatin1Char('y')) && fmt.contains(QLatin1Char('h')))
                    cell.kind = SheetCell::Kind::DateTime;
                else if (fmt.contains(QLatin1Char('y')))
                    cell.kind = SheetCell::Kind::Date;
                else
                    cell.kind = SheetCell::Kind::Number;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Stored at the end tag, so a cell with a style but no value is also in the map, as
            // Other.
            cells[ref] = cell;
        }
    }
    return cells;
}

QStringList sheetNames(const QString& xlsx)
{
    QStringList names;
    QXmlStreamReader x(zipEntry(xlsx, QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            names << x.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

std::map<int, double> sheetColumnWidths(const QString& xlsx)
{
    std::map<int, double> widths;
    QXmlStreamReader x(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("col")) {
            // One col element can cover a range: min 2, max 4 and width 12.5 give entries 2, 3 and
            // 4. Columns without such an element are absent from the map.
            int min = x.attributes().value(QLatin1String("min")).toInt();
            int max = x.attributes().value(QLatin1String("max")).toInt();
            double w = x.attributes().value(QLatin1String("width")).toDouble();
            for (int c = min; c <= max; ++c)
                widths[c] = w;
        }
    }
    return widths;
}

} // namespace korva::test

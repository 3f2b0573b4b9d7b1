/*
 * Collects texts on pages of character cells and, when the document is closed, delivers them to a
 * print queue or a file. The calls go in order: open, print and start pages, close; printing
 * always writes to the newest page. The pages stay in memory after closing, until the next
 * document is opened, so they can still be read as lines or as one text.
 */
#include "platform/report/text_printer.h"
#include <QSaveFile>
#include <QProcess>
#include "platform/report/child_environment.h"
#include <QRegularExpression>
#include <stdexcept>

namespace korva::report {

void TextPrinter::openDocument()
{
    pages_.clear();
    items_.clear();
    open_ = true;
    // Gives print() a page to write to from the start. The document must already be marked open,
    // or newPage() throws.
    newPage();
}

void TextPrinter::newPage()
{
    if (!open_)
        throw std::runtime_error("Documento não aberto na impressora de texto");
    // Rows start empty and grow only as far as print() writes.
    pages_.emplace_back(size_t(std::max(linesPerPage_, 1)), QString());
}

// Places a text on the current page, line and column counted from 1. What falls outside the page
// is cut off without an error, and a later text overwrites an earlier one in the same cells.
void TextPrinter::print(int line, int column, const QString& text, Align align, const QString& font)
{
    if (!open_)
        throw std::runtime_error("Documento não aberto na impressora de texto");
    // Recorded before any clipping, with the page counted from 1, so items_ also holds texts that
    // never reach the grid.
    items_.push_back({int(pages_.size()), line, column, text, align, font});
    if (line < 1 || line > linesPerPage_)
        return;
    // Other than for Left, the column is where the text ends: "ABC" at column 10 starts at 8.
    int start = align == Align::Left ? column : column - int(text.size()) + 1;
    QString t = text;
    // Cuts what lies left of column 1: "ABCDE" ending at column 3 would start at -1, so two
    // characters go and "CDE" fills columns 1 to 3.
    if (start < 1) {
        t = t.mid(1 - start);
        start = 1;
    }
    if (start > columns_)
        return;
    t.truncate(columns_ - start + 1);
    QString& row = pages_.back()[size_t(line - 1)];
    // The row must reach the end of the text before replace() can exchange cells one for one
    // without shifting what follows.
    if (row.size() < start - 1 + t.size())
        row = row.leftJustified(start - 1 + int(t.size()), QLatin1Char(' '));
    row.replace(start - 1, t.size(), t);
}

void TextPrinter::closeDocument()
{
    if (!open_)
        return;
    // Cleared before the delivery, so if that throws, a second close does nothing. A queue takes
    // precedence over a file name; with neither, the pages are just kept.
    open_ = false;
    if (!queue.isEmpty())
        sendToQueue(queue, queueData());
    else if (!fileName.isEmpty())
        writeFile(fileName, text().toUtf8());
}

// The page counts from 0, and one out of range throws. Blank rows stay in the list as empty
// strings, so an index is still a line number.
QStringList TextPrinter::pageLines(int page) const
{
    QStringList out;
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    for (const QString& l : pages_.at(size_t(page))) {
        QString s = l;
        s.remove(trailing);
        out << s;
    }
    return out;
}

// Form feeds stand only between pages here, and blank lines at the end of a page are kept.
QString TextPrinter::text() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0)
            out += QLatin1Char('\f');
        for (const QString& l : pageLines(p))
            out += l + QLatin1Char('\n');
    }
    return out;
}

// Unlike text(), drops the blank lines at the end of each page and lets a form feed finish it, the
// last page included, so the printer ejects it. A blank page gives a form feed alone.
QByteArray TextPrinter::queueData() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        QStringList lines = pageLines(p);
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        for (const QString& l : lines)
            out += l + QLatin1Char('\n');
        out += QLatin1Char('\f');
    }
    return encode(out, queueCodePage);
}

namespace {
// Unicode of the characters 0x80-0xFF of code page 850.
const char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
} // namespace

QByteArray TextPrinter::encode(const QString& text, const QString& codePage)
{
    // Spelling variants meet here: "iso-8859-1" becomes "ISO88591".
    const QString page = codePage.trimmed().toUpper().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (page == QLatin1String("UTF8"))
        return text.toUtf8();
    const bool cp850 = page == QLatin1String("CP850") || page == QLatin1String("IBM850");
    if (!cp850 && page != QLatin1String("ISO88591") && page != QLatin1String("LATIN1"))
        throw std::runtime_error("Página de código desconhecida para a impressora: " + codePage.toStdString());
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        int code = -1;
        if (cp850) {
            for (int i = 0; i < 128; ++i)
                if (kCp850[i] == u) {
                    code = 0x80 + i;
                    break;
                }
        } else if (u <= 0xFF) {
            code = u;
        }
        out += code < 0 ? '?' : char(code);
    }
    return out;
}

void TextPrinter::sendToQueue(const QString& queue, const QByteArray& data)
{
    // The first character cannot be a hyphen, so lp does not take the name for an option.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    if (!valid.match(queue).hasMatch())
        throw std::runtime_error("Nome de fila de impressão inválido: " + queue.toStdString());
    QProcess lp;
    lp.setProcessEnvironment(childEnvironment());
    // The last "-" has lp read the job from its standard input; "raw" asks for the bytes to be
    // passed on unfiltered.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-")});
    if (!lp.waitForStarted(10000))
        throw std::runtime_error("Não foi possível iniciar o comando lp");
    lp.write(data);
    // Marks the end of the job; without it lp would go on waiting for input until the timeout
    // below.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        // Ends an lp still running after the 30 seconds.
        lp.kill();
        throw std::runtime_error("Falha ao enviar para a fila " + queue.toStdString() + ": " + err.toStdString());
    }
}

void TextPrinter::writeFile(const QString& fileName, const QByteArray& data)
{
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failure
    // leaves an earlier file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw std::runtime_error("Não foi possível gravar o arquivo " + fileName.toStdString() + ": " + reason.toStdString());
    }
}

} // namespace korva::report

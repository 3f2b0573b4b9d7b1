#include "platform/report/text_printer.h"
#include <QSaveFile>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace korva::report {

void TextPrinter::openDocument()
{
    pages_.clear();
    items_.clear();
    open_ = true;
    newPage();
}

void TextPrinter::newPage()
{
    if (!open_)
        throw std::runtime_error("Documento não aberto na impressora de texto");
    pages_.emplace_back(size_t(std::max(linesPerPage_, 1)), QString());
}

void TextPrinter::print(int line, int column, const QString& text, Align align, const QString& font)
{
    if (!open_)
        throw std::runtime_error("Documento não aberto na impressora de texto");
    items_.push_back({int(pages_.size()), line, column, text, align, font});
    if (line < 1 || line > linesPerPage_)
        return;
    int start = align == Align::Left ? column : column - int(text.size()) + 1;
    QString t = text;
    if (start < 1) {
        t = t.mid(1 - start);
        start = 1;
    }
    if (start > columns_)
        return;
    t.truncate(columns_ - start + 1);
    QString& row = pages_.back()[size_t(line - 1)];
    if (row.size() < start - 1 + t.size())
        row = row.leftJustified(start - 1 + int(t.size()), QLatin1Char(' '));
    row.replace(start - 1, t.size(), t);
}

void TextPrinter::closeDocument()
{
    if (!open_)
        return;
    open_ = false;
    const QByteArray data = text().toUtf8();
    if (!queue.isEmpty())
        sendToQueue(queue, data);
    else if (!fileName.isEmpty())
        writeFile(fileName, data);
}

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

void TextPrinter::sendToQueue(const QString& queue, const QByteArray& data)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    if (!valid.match(queue).hasMatch())
        throw std::runtime_error("Nome de fila de impressão inválido: " + queue.toStdString());
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-")});
    if (!lp.waitForStarted(10000))
        throw std::runtime_error("Não foi possível iniciar o comando lp");
    lp.write(data);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        lp.kill();
        throw std::runtime_error("Falha ao enviar para a fila " + queue.toStdString() + ": " + err.toStdString());
    }
}

void TextPrinter::writeFile(const QString& fileName, const QByteArray& data)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw std::runtime_error("Não foi possível gravar o arquivo " + fileName.toStdString() + ": " + reason.toStdString());
    }
}

} // namespace korva::report

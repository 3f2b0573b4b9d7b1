/*
 * Writes coloured lines to a text log and runs a blocking call on a worker thread while the
 * calling thread keeps handling events. Appending and clearing share a line count stored as a
 * property on the log, so the log has to be emptied through LimpaProgresso.
 */
#include "manifests/monitoring/progress_log.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTextEdit>
#include <atomic>
#include <exception>
#include <thread>

namespace korva::manifests::monitoring {

void AdicionaMensagemProgresso(QTextEdit* log, const QString& texto, const QColor& cor)
{
    QTextCursor c(log->document());
    c.movePosition(QTextCursor::End);
    // An empty first line leaves the document empty: the log counts its lines itself.
    const int contadas = log->property("korvaLinhas").toInt();
    if (contadas > 0)
        c.insertBlock();
    log->setProperty("korvaLinhas", contadas + 1);
    QTextCharFormat f;
    f.setForeground(cor);
    f.setFontWeight(cor == QColor(Qt::black) ? QFont::Normal : QFont::Bold);
    // Line breaks inside the text stay line breaks of the log.
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = t.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(linhas[i], f);
    }
    log->setTextCursor(c);
    if (log->isVisible() && log->isEnabled())
        log->setFocus();
    log->repaint();
    QCoreApplication::processEvents();
}

void LimpaProgresso(QTextEdit* log)
{
    log->clear();
    log->setProperty("korvaLinhas", 0);
}

void aguardaSemCongelar(const std::function<void()>& chamada)
{
    QEventLoop loop;
    std::exception_ptr erro;
    std::atomic<bool> fim{false};
    std::thread t([&] {
        try {
            chamada();
        } catch (...) {
            erro = std::current_exception();
        }
        fim = true;
        // Queued to the loop's thread: if the call ends between the check of fim and exec, the
        // request waits in the queue and still ends the loop.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!fim)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker uses loop and erro, so it must have ended before either is read or destroyed.
    t.join();
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace korva::manifests::monitoring

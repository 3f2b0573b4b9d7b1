#pragma once
// Progress lines of the monitoring and traceability tabs, and the wait for a network call
// that keeps the window painting.
#include <QColor>
#include <QString>
#include <functional>

class QTextEdit;

namespace korva::manifests::monitoring {

// Appends the text as a new line in the colour (bold unless black), gives the log the
// focus when it can take it, repaints it and lets the message loop run once.
void AdicionaMensagemProgresso(QTextEdit* log, const QString& texto, const QColor& cor = Qt::black);

// Empties the log.
void LimpaProgresso(QTextEdit* log);

// Runs the call on a thread of its own while this thread keeps painting (timers run, user
// input waits); an exception of the call is raised here.
void aguardaSemCongelar(const std::function<void()>& chamada);

} // namespace korva::manifests::monitoring

/*
 * Puts a common catch around handler code: guarded() runs a function, drops an Abort and passes
 * other failures to report(), which picks the installed handler or an error box. Button clicks and
 * action triggers are connected through it.
 */
#include "platform/ui/guard.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>

namespace korva::ui {

namespace {
ExceptionHandler& handlerRef()
{
    // Built on first use, so a handler can be installed even during static initialisation.
    static ExceptionHandler h;
    return h;
}
} // namespace

void setExceptionHandler(ExceptionHandler h) { handlerRef() = std::move(h); }
const ExceptionHandler& exceptionHandler() { return handlerRef(); }

static void report(QObject* sender, const std::exception& e)
{
    if (handlerRef()) {
        // When the handler throws in its turn, the box shows that second failure and not the first
        // one.
        try {
            handlerRef()(sender, e);
            return;
        } catch (const std::exception& inner) {
            // The handler itself failed (e.g. the database went away): show the raw text.
            error(QString::fromUtf8(inner.what()), QStringLiteral("Erro"));
            return;
        }
    }
    error(QString::fromUtf8(e.what()), QStringLiteral("Erro"));
}

void guarded(QObject* sender, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Abort&) {
        // silent by design
    } catch (const std::exception& e) {
        report(sender, e);
    } catch (...) {
        // What was thrown has no text to offer, and report() needs a std::exception.
        report(sender, std::runtime_error("Unknown failure"));
    }
}

void onClick(QAbstractButton* b, std::function<void()> fn)
{
    // With b as the context object the connection ends with the button, so the captured pointer is
    // not used after its death.
    QObject::connect(b, &QAbstractButton::clicked, b, [b, fn = std::move(fn)]() { guarded(b, fn); });
}

void onTrigger(QAction* a, std::function<void()> fn)
{
    QObject::connect(a, &QAction::triggered, a, [a, fn = std::move(fn)]() { guarded(a, fn); });
}

void processEvents() { QCoreApplication::processEvents(); }
void processEventsWithoutInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace korva::ui

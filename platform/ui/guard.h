#pragma once
#include <QObject>
#include <exception>
#include <functional>

class QAbstractButton;
class QAction;

namespace korva::ui {

// Application-wide handler of failures that escape an event handler.
// The silent korva::Abort never reaches it.
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;
void setExceptionHandler(ExceptionHandler h);
const ExceptionHandler& exceptionHandler();

// Runs fn as an event handler: an Abort ends it silently, anything else goes to
// the installed handler (or an error box when none is installed).
void guarded(QObject* sender, const std::function<void()>& fn);

// Binds a handler to a button's click or an action's trigger, run through guarded().
void onClick(QAbstractButton* b, std::function<void()> fn);
void onTrigger(QAction* a, std::function<void()> fn);

// Lets pending paint and input events run once.
void processEvents();
// Lets pending paint, timer and posted events run once while holding the user's input
// back until later (showing progress while work runs on the user-interface thread).
void processEventsWithoutInput();

} // namespace korva::ui

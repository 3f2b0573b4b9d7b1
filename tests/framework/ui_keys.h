#pragma once
// Keyboard for offscreen form tests: a key goes first through the window's shortcuts
// (as the real keyboard does), then to the widget.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace korva::test {

inline QWidget* keyTarget(QWidget* w)
{
    QWidget* f = w->window()->focusWidget();
    return f ? f : w;
}

// Sends one key to the focused control of w's window (or w).
inline void keyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QWidget* target = keyTarget(w);
    if (qt_sendShortcutOverrideEvent(target, 0, key, mods, text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

inline void typeText(QWidget* w, const QString& s)
{
    for (QChar c : s) {
        int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        if (c == QLatin1Char(','))
            key = Qt::Key_Comma;
        keyClick(w, key, Qt::NoModifier, QString(c));
    }
}

// Makes the form the active window so that focus changes happen as for a user.
inline void activate(QWidget* form)
{
    form->show();
    QApplication::setActiveWindow(form);
    form->activateWindow();
    QApplication::processEvents();
}

inline void focus(QWidget* w)
{
    activate(w->window());
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

} // namespace korva::test

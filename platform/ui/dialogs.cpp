/*
 * Sends messages, modal forms, text input and save-file names through one replaceable
 * DialogService. The shortcut functions go through dialogs() on each call, which returns the
 * installed service or, if none is installed, the Qt one, so a swap takes effect at the next call.
 * The Qt service translates between Button and QMessageBox values in both directions; the scripted
 * one takes answers from queues, front first, and records messages and form names for later
 * inspection.
 */
#include "platform/ui/dialogs.h"
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace korva::ui {

namespace {

QMessageBox::StandardButton toStandard(Button b)
{
    switch (b) {
    case Ok: return QMessageBox::Ok;
    case Cancel: return QMessageBox::Cancel;
    case AbortBtn: return QMessageBox::Abort;
    case Retry: return QMessageBox::Retry;
    case Ignore: return QMessageBox::Ignore;
    case Yes: return QMessageBox::Yes;
    case No: return QMessageBox::No;
    case All: return QMessageBox::YesToAll;
    default: return QMessageBox::NoButton;
    }
}

Button fromStandard(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Cancel: return Cancel;
    case QMessageBox::Abort: return AbortBtn;
    case QMessageBox::Retry: return Retry;
    case QMessageBox::Ignore: return Ignore;
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::YesToAll: return All;
    // Also reached when clickedButton() is null, since standardButton() then gives NoButton: a box
    // that ends without a button counts as cancelled.
    default: return Cancel;
    }
}

// The production service: Qt's own boxes and modal loops.
class QtDialogs : public DialogService {
public:
    Button show(const Message& m) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(m.caption.isEmpty() ? QApplication::applicationDisplayName() : m.caption);
        box.setText(m.text);
        switch (m.kind) {
        case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
        case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        case MsgKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        }
        QMessageBox::StandardButtons buttons;
        for (Button b : m.buttons)
            buttons |= toStandard(b);
        // NoButton and unknown values add no bits to the mask, so an empty list, or one holding
        // just NoButton, still gets an Ok to close the box with.
        box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
        if (m.defaultButton != NoButton)
            box.setDefaultButton(toStandard(m.defaultButton));
        box.exec();
        return fromStandard(box.standardButton(box.clickedButton()));
    }

    int showModal(QDialog* form) override { return form->exec(); }

    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }

    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}

DialogService* current = nullptr;

} // namespace

DialogService& dialogs() { return current ? *current : qtDialogs(); }

// Takes no ownership: s must outlive its installation. The returned pointer is null when the Qt
// service was in use, and passing that null back restores it, so nested replacements unwind if
// undone in reverse order.
DialogService* setDialogService(DialogService* s)
{
    DialogService* prev = current;
    current = s;
    return prev;
}

Button message(const QString& text, const QString& caption, MsgKind kind, Buttons buttons, Button defaultButton)
{
    return dialogs().show(Message{text, caption, kind, std::move(buttons), defaultButton});
}

void showMessage(const QString& text)
{
    message(text, QApplication::applicationDisplayName(), MsgKind::Plain);
}

void information(const QString& text, const QString& caption) { message(text, caption, MsgKind::Information); }
void warning(const QString& text, const QString& caption) { message(text, caption, MsgKind::Warning); }
void error(const QString& text, const QString& caption) { message(text, caption, MsgKind::Error); }

bool confirm(const QString& text, const QString& caption)
{
    // Any answer but Yes gives false. With ScriptedDialogs and no queued answer the result is
    // true, as no default is passed and Yes is first in the list.
    return message(text, caption, MsgKind::Confirmation, {Yes, No}) == Yes;
}

int showModal(QDialog* form) { return dialogs().showModal(form); }

// ---- scripted double ----------------------------------------------------

Button ScriptedDialogs::show(const Message& m)
{
    Button answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (m.defaultButton != NoButton) {
        answer = m.defaultButton;
    } else {
        answer = m.buttons.empty() ? Ok : m.buttons.front();
    }
    shown.push_back({m, answer});
    return answer;
}

int ScriptedDialogs::showModal(QDialog* form)
{
    modalForms.push_back(form->objectName());
    // As exec() does, clears the result of an earlier run, which would otherwise be returned when
    // the handler gives mrNone without closing the form.
    form->setResult(0);
    form->show();
    if (paintOnShow)
        QApplication::processEvents();
    int result = mrCancel;
    if (!modalHandlers.empty()) {
        // Taken off the queue before it runs, so a handler that opens another modal form passes
        // that one to the next handler in line.
        auto handler = std::move(modalHandlers.front());
        modalHandlers.pop_front();
        result = handler(form);
        // A handler that closed the form through its own buttons leaves the form's result.
        if (result == mrNone)
            result = form->result();
    }
    if (form->isVisible())
        form->hide();
    form->setResult(result);
    return result;
}

bool ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // Logged before the queue is popped, since the answer depends on it: Ok if an input waits,
    // Cancel if not. The prompt becomes the message text and so shows up in texts().
    shown.push_back({Message{prompt, caption, MsgKind::Plain, {Ok, Cancel}, Ok}, inputs.empty() ? Cancel : Ok});
    if (inputs.empty())
        return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
}

QString ScriptedDialogs::saveFileName(const QString&, const QString&, const QString&)
{
    if (fileNames.empty())
        return {};
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& s : shown)
        out << s.message.text;
    return out;
}

// Empties records and queues alike but leaves paintOnShow as it was set.
void ScriptedDialogs::reset()
{
    shown.clear();
    answers.clear();
    modalHandlers.clear();
    modalForms.clear();
    inputs.clear();
    fileNames.clear();
}

} // namespace korva::ui

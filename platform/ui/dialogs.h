#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace korva::ui {

enum class MsgKind { Information, Warning, Error, Confirmation, Plain };

// Buttons and the button pressed; values as the modal results of the forms.
enum Button : int { NoButton = 0, Ok = 1, Cancel = 2, AbortBtn = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8 };
using Buttons = std::vector<Button>;

// Modal results of forms.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8 };

struct Message {
    QString text;
    QString caption;
    MsgKind kind = MsgKind::Information;
    Buttons buttons{Ok};
    Button defaultButton = NoButton;
};

// The one way a message or question reaches the user.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Button show(const Message& m) = 0;
    // Shows the form modally and returns its modal result.
    virtual int showModal(QDialog* form) = 0;
    // Asks for one line of text; false when cancelled.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // Asks for a file name to save; empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) = 0;
};

DialogService& dialogs();
// Replaces the service (tests); null restores the Qt one. Returns the previous one.
DialogService* setDialogService(DialogService* s);

// Shortcuts through the current service.
Button message(const QString& text, const QString& caption, MsgKind kind, Buttons buttons = {Ok},
               Button defaultButton = NoButton);
void showMessage(const QString& text);     // plain information box with the application's title
void information(const QString& text, const QString& caption = QStringLiteral("Informação"));
void warning(const QString& text, const QString& caption = QStringLiteral("Atenção"));
void error(const QString& text, const QString& caption = QStringLiteral("Erro"));
bool confirm(const QString& text, const QString& caption = QStringLiteral("Confirmação"));   // Yes/No
int showModal(QDialog* form);

// Test double: records every message and answers from queues. A modal form is
// shown (not modally) and handed to the next queued handler, whose return value is
// the modal result; with no handler queued the form is closed with Cancel.
class ScriptedDialogs : public DialogService {
public:
    struct Shown { Message message; Button answer; };
    std::vector<Shown> shown;
    std::deque<Button> answers;                                 // empty: the default (or first) button
    std::deque<std::function<int(QDialog*)>> modalHandlers;
    std::vector<QString> modalForms;                           // objectName of each modal form
    std::deque<QString> inputs;                                 // answers of inputQuery (none: cancel)
    std::deque<QString> fileNames;                              // answers of saveFileName
    // false: a shown modal form goes to its handler before the event loop has laid it out and
    // painted it (a benchmark measures the opening apart from the first paint)
    bool paintOnShow = true;

    Button show(const Message& m) override;
    int showModal(QDialog* form) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;

    QStringList texts() const;
    const Message* last() const { return shown.empty() ? nullptr : &shown.back().message; }
    void reset();
};

// Installs a ScriptedDialogs for the lifetime of the object.
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() { prev_ = setDialogService(this); }
    ~ScopedScriptedDialogs() override { setDialogService(prev_); }

private:
    DialogService* prev_;
};

} // namespace korva::ui

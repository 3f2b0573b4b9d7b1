#pragma once
#include "platform/ui/dialogs.h"
#include <QDialog>
#include <memory>
#include <utility>

namespace korva::ui {

enum class CloseAction { None, Hide, Free, Minimize };

// The form class every screen derives from. Its event handlers are virtual: a derived
// form replaces one by overriding it and reaches the base behaviour by calling the base
// handler explicitly. Failures inside handlers go to the application-wide handler.
//
// Life cycle: create forms with Form::create<T>(...) (runs FormCreate once the object
// is complete) and end them with free() (runs FormDestroy first).
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    template <class F, class... Args>
    static F* create(Args&&... args)
    {
        F* f = new F(std::forward<Args>(args)...);
        f->runCreate();
        return f;
    }
    void free();

    // --- handlers ------------------------------------------------------------
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose(CloseAction& /*action*/) {}
    virtual void FormDestroy() {}
    // Enter reaches it as '\r' while keyPreview is on; setting key to 0 swallows it.
    virtual void FormKeyPress(QChar& /*key*/) {}

    // The form sees Enter before its controls.
    bool keyPreview = false;
    // FormShow runs when the form is shown (a read-only opening removes it for a while).
    bool showHandlerAssigned = true;

    // Modal result: the value the modal showing returns; setting one closes the form.
    int modalResult() const { return result(); }
    void setModalResult(int r);
    // Shows the form modally through the dialog service.
    int showModal();

    // Moves the focus to the next control in tab order.
    void selectNextControl();
    // The form's focused control (also while the window is not active).
    QWidget* activeControl() const { return focusWidget(); }
    // Clears the active control: the focused control loses the focus (and posts its edit).
    void clearActiveControl();

    void done(int r) override;
    // Esc without a command of its own: leaves as closing the window does (Cancel).
    void reject() override { done(mrCancel); }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void runCreate();
    bool closing_ = false;
    bool filterInstalled_ = false;
};

struct FormDeleter {
    void operator()(Form* f) const { if (f) f->free(); }
};
template <class F>
using FormPtr = std::unique_ptr<F, FormDeleter>;

} // namespace korva::ui

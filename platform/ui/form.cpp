/*
 * Runs a dialog's life through overridable handlers, each called inside guarded() so that a
 * failing one is reported and the form carries on. A result, Esc and the window's close button all
 * meet in done(), where FormClose can still refuse. While the form is shown, an event filter on
 * the whole application lets it see Enter ahead of its controls; hiding or destroying the form
 * takes the filter off again.
 */
#include "platform/ui/form.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include "platform/ui/window_placement.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace korva::ui {

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form()
{
    if (filterInstalled_)
        qApp->removeEventFilter(this);
}

void Form::runCreate()
{
    guarded(this, [this] { FormCreate(); });
    captionsMayHaveChanged();
}

void Form::free()
{
    // FormDestroy has to run before delete: inside ~Form() a virtual call no longer reaches the
    // derived form. If it throws, guarded() reports that and the object is still deleted.
    guarded(this, [this] { FormDestroy(); });
    delete this;
}

void Form::setModalResult(int r)
{
    if (r != mrNone)
        done(r);
    else
        setResult(r);
}

int Form::showModal()
{
    return ui::showModal(this);
}

void Form::selectNextControl()
{
    focusNextChild();
}

void Form::clearActiveControl()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

void Form::done(int r)
{
    // QDialog::done() can lead back here while it closes the dialog; the nested call must not ask
    // FormClose a second time.
    if (closing_) {
        QDialog::done(r);
        return;
    }
    CloseAction action = CloseAction::Hide;
    bool completed = false;
    guarded(this, [&] {
        FormClose(action);
        completed = true;
    });
    // A FormClose that threw counts as a refusal: the form stays open and keeps its previous
    // result.
    if (!completed || action == CloseAction::None)
        return;
    closing_ = true;
    QDialog::done(r);
    closing_ = false;
}

void Form::closeEvent(QCloseEvent* e)
{
    // Ignored so that Qt doesn't close the window by itself; done() hides it once FormClose has
    // agreed.
    e->ignore();
    if (isVisible())
        done(mrCancel);
}

void Form::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not move the window or run FormShow again.
    if (!e->spontaneous())
        placeTopLevel(this);
    QDialog::showEvent(e);
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    if (e->spontaneous())
        return;
    captionsMayHaveChanged();
    if (showHandlerAssigned)
        guarded(this, [this] { FormShow(); });
    guarded(this, [this] { FormActivate(); });
}

void Form::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (filterInstalled_ && !e->spontaneous()) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
}

void Form::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // showEvent() calls FormActivate as well, so an override must bear several calls during one
    // showing.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        guarded(this, [this] { FormActivate(); });
}

bool Form::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !keyPreview || !obj->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->window() != this || !isVisible())
        return false;
    // Only at the first receiver: an ignored key travels on to the parents.
    QWidget* focused = focusWidget();
    if (focused ? w != focused : w != this)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad's Enter carries KeypadModifier, which is left out of this mask so that it passes
    // too.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier)))
        return false;
    QChar key = QLatin1Char('\r');
    guarded(this, [&] { FormKeyPress(key); });
    // True stops the key before the control gets it. A handler that leaves '\r' in place lets
    // Enter travel on.
    return key.isNull();
}

} // namespace korva::ui

#include "core/control_enabling.h"
#include "core/framework/NumEdit.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace korva::core {

namespace {

QList<QWidget*> childControls(QWidget* w)
{
    return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// Widgets that are one control (their inner widgets belong to them) rather than a
// container of controls.
bool isControl(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractButton*>(w);
}

bool isContainerWithChildren(QWidget* w, int minimum)
{
    return !isControl(w) && childControls(w).size() >= minimum;
}

bool isMemo(QWidget* w)
{
    return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// A group of radio buttons: a group box holding radio buttons.
bool isRadioGroup(QWidget* w)
{
    auto* box = qobject_cast<QGroupBox*>(w);
    return box && !box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A radio group bound to a field: one control, whatever the number of its buttons.
ui::DataControl* dataRadioGroup(QWidget* w)
{
    return isRadioGroup(w) ? dynamic_cast<ui::DataControl*>(w) : nullptr;
}

// Buttons, speed buttons and check boxes (a loose radio button is no button here:
// its group decides).
bool isButton(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) && !qobject_cast<QRadioButton*>(w);
}

template <class T>
bool exactly(const QWidget* w)
{
    return w->metaObject() == &T::staticMetaObject;
}

void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

QColor corSomenteLeitura()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void HabilitaControles(QWidget* container, bool enable)
{
    if (!container)
        return;
    for (QWidget* child : childControls(container)) {
        if (isContainerWithChildren(child, 1))
            HabilitaControles(child, enable);
        // The numeric edit is an edit of its own kind, not a plain one: it is disabled.
        auto* edit = qobject_cast<QLineEdit*>(child);
        if (edit && !qobject_cast<framework::TNumEdit*>(child))
            edit->setReadOnly(!enable);
        else if (edit || isMemo(child))
            child->setEnabled(enable);
        else if (isButton(child) || isRadioGroup(child) || qobject_cast<QDateTimeEdit*>(child) ||
                 qobject_cast<ui::DBLookupCombo*>(child) || qobject_cast<ui::DataGrid*>(child))
            child->setEnabled(enable);
    }
}

void HabilitaEdicao(QWidget* container, int mode)
{
    if (!container)
        return;
    for (QWidget* child : childControls(container)) {
        if (ui::DataControl* radios = dataRadioGroup(child))
            radios->setDataReadOnly(mode == 0);   // stays enabled: it shows its value, changes nothing
        else if (isContainerWithChildren(child, 2))
            HabilitaEdicao(child, mode);
        else if (qobject_cast<QLineEdit*>(child) || isMemo(child))
            ConfiguraEdicaoControle(child, mode);
        else if (isButton(child) || isRadioGroup(child))
            child->setEnabled(mode == 1);
        else if (qobject_cast<QDateTimeEdit*>(child) || qobject_cast<ui::DBLookupCombo*>(child))
            ConfiguraEdicaoControle(child, mode);
    }
}

void ConfiguraEdicaoControle(QWidget* control, int mode)
{
    if (!control)
        return;
    const bool memo = exactly<QPlainTextEdit>(control) || exactly<ui::DBMemo>(control);
    const bool known = exactly<QLineEdit>(control) || exactly<ui::DBEdit>(control) || memo ||
                       exactly<QDateEdit>(control) || exactly<ui::DBLookupCombo>(control);
    if (!known)
        return;
    const bool edit = mode != 0;
    if (edit)
        control->setEnabled(true);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setReadOnly(!edit);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        m->setReadOnly(!edit);
    else if (auto* d = qobject_cast<QAbstractSpinBox*>(control))
        d->setReadOnly(!edit);
    else if (auto* c = qobject_cast<ui::DBLookupCombo*>(control))
        c->setDataReadOnly(!edit);
    const bool tabStop = edit || memo;
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setBackground(control, edit ? QColor(Qt::white) : corSomenteLeitura());
}

} // namespace korva::core

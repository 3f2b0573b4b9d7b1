/*
 * Assembles the widgets that forms have in common: main layout, toolbar, buttons, popup menu and
 * exit commands. A form gets its layout from mainLayout, passes it to buildToolbar, and then fills
 * the returned ToolBar1 through addToolButton. Each widget gets a Qt parent, which owns it, so the
 * returned structs hold plain pointers that must not be deleted separately.
 */
#include "core/framework/form_parts.h"
#include <QHBoxLayout>

namespace korva::framework {

QVBoxLayout* mainLayout(QWidget* form)
{
    // Repeated calls return the same layout. The form must have either no layout or a vertical
    // one, since Qt does not install a second layout on a widget.
    if (auto* l = qobject_cast<QVBoxLayout*>(form->layout()))
        return l;
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

ToolbarParts buildToolbar(QWidget* form, QVBoxLayout* layout, int buttonHeight, bool withSeparator,
                          const QString& panelName)
{
    ToolbarParts t;
    t.Panel_ToolBar = new QFrame(form);
    t.Panel_ToolBar->setObjectName(panelName);
    t.Panel_ToolBar->setAutoFillBackground(true);
    QPalette pal = t.Panel_ToolBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    t.Panel_ToolBar->setPalette(pal);
    // The height does not follow buttonHeight. With the default 26 the button row takes 30 and the
    // top strip 5, which leaves 2 of the 37 for the bevel; taller buttons need a larger panel.
    t.Panel_ToolBar->setFixedHeight(37);
    auto* v = new QVBoxLayout(t.Panel_ToolBar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    t.Panel_TopToolBar = new QFrame(t.Panel_ToolBar);
    t.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    t.Panel_TopToolBar->setFixedHeight(5);
    v->addWidget(t.Panel_TopToolBar);

    // A row of buttons; each button's own visibility is what counts.
    t.ToolBar1 = new QFrame(t.Panel_ToolBar);
    t.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    t.ToolBar1->setFixedHeight(buttonHeight + 4);
    auto* row = new QHBoxLayout(t.ToolBar1);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    // The stretch must go in before any button, because addToolBarWidget inserts ahead of the
    // row's last item. It also takes the spare width, which keeps the buttons together.
    row->addStretch();
    // Without the separator, Panel_Separator_1 stays null.
    if (withSeparator) {
        t.Panel_Separator_1 = new QFrame(t.ToolBar1);
        t.Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
        t.Panel_Separator_1->setFixedWidth(4);
        addToolBarWidget(t.ToolBar1, t.Panel_Separator_1);
    }
    v->addWidget(t.ToolBar1);
    v->addStretch();

    t.Bevel_Panel = new QFrame(t.Panel_ToolBar);
    t.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    t.Bevel_Panel->setFrameShape(QFrame::HLine);
    t.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    v->addWidget(t.Bevel_Panel);

    // Index 0 puts the panel above whatever the layout already holds.
    layout->insertWidget(0, t.Panel_ToolBar);
    return t;
}

QDateEdit* addDateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

void addToolBarWidget(QFrame* bar, QWidget* w)
{
    // The unchecked cast relies on a bar from buildToolbar, whose horizontal layout ends in a
    // stretch. With two buttons and the stretch, count() is 3 and the new widget goes in at index
    // 2.
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    row->insertWidget(row->count() - 1, w);   // before the closing stretch
}

QToolButton* addToolButton(QFrame* bar, const QString& name, const QString& caption, const QString& hint, int height)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedHeight(height);
    // A click leaves the focus where it was, so a field being edited gets no focus-out event from
    // it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; padding: 0 6px; }"
                                    "QToolButton:disabled { color: gray; }"));
    addToolBarWidget(bar, b);
    return b;
}

QAction* addMenuItem(QWidget* form, QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, form);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    menu->addAction(a);
    // The form needs the action too: a shortcut works through the widgets that carry the action,
    // and the popup menu is usually closed.
    form->addAction(a);
    return a;
}

void setFormPopupMenu(QWidget* form, QMenu* menu)
{
    // This policy makes Qt emit the signal used below. Its point is relative to the form, while
    // popup() wants screen coordinates.
    form->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(form, &QWidget::customContextMenuRequested, menu,
                     [form, menu](const QPoint& p) { menu->popup(form->mapToGlobal(p)); });
}

ExitCommands addExitCommands(QDialog* form, QFrame* toolbar, const QString& sairHint, const QString& menuCaption)
{
    form->setSizeGripEnabled(true);
    // setWindowFlags replaces the whole set and hides a visible window, so this belongs before the
    // dialog is shown.
    form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ExitCommands c;
    c.B_Sair = addToolButton(toolbar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), sairHint);
    c.PopupMenu3 = new QMenu(form);
    c.PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // As a window shortcut, Esc triggers Sair1 ahead of QDialog's own key handling. Neither Sair1
    // nor B_Sair is connected here; the caller has to do that.
    c.Sair1 = addMenuItem(form, c.PopupMenu3, QStringLiteral("Sair1"), menuCaption, QKeySequence(Qt::Key_Escape));
    setFormPopupMenu(form, c.PopupMenu3);
    return c;
}

} // namespace korva::framework

#pragma once
#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::framework {

// The white toolbar panel across the top of every base form.
struct ToolbarParts {
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QFrame* Panel_Separator_1 = nullptr;    // newer family only
};

// Builds the toolbar panel into the form's main layout (at its top).
ToolbarParts buildToolbar(QWidget* form, QVBoxLayout* mainLayout, int buttonHeight = 26, bool withSeparator = false,
                          const QString& panelName = QStringLiteral("Panel_ToolBar"));

// A toolbar button (bold navy caption) named for code and tests.
QToolButton* addToolButton(QFrame* bar, const QString& name, const QString& caption, const QString& hint,
                           int height = 26);

// A date edit in the users' notation (dd/MM/yyyy) with its calendar, named for code and tests.
QDateEdit* addDateEdit(QWidget* parent, const QString& name);

// Adds a widget to the end of a toolbar row.
void addToolBarWidget(QFrame* bar, QWidget* w);

// A menu item of a form's popup menu; its shortcut works anywhere in the form.
QAction* addMenuItem(QWidget* form, QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {});

// Makes `menu` the form's popup menu (right click on the form's own surface).
void setFormPopupMenu(QWidget* form, QMenu* menu);

// The exit commands of the single-form dialogs: B_Sair on the toolbar and Sair1 (Esc)
// in the popup menu PopupMenu3; the dialog gets a sizeable border, system menu and minimize.
struct ExitCommands {
    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;
};
ExitCommands addExitCommands(QDialog* form, QFrame* toolbar, const QString& sairHint, const QString& menuCaption);

// The form's main vertical layout (created when missing).
QVBoxLayout* mainLayout(QWidget* form);

} // namespace korva::framework

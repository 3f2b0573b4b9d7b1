/*
 * Builds the frame of a small dialog: a toolbar with OK and Cancela comes first in a vertical
 * layout, and derived dialogs add their content through body(). Both buttons reach virtual
 * handlers, so an override can store an outcome before closing.
 */
#include "core/framework/C_Filter.h"
#include "core/framework/enter_key.h"
#include "platform/ui/guard.h"

namespace korva::framework {

TFilter::TFilter(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    // Lets the form receive keys before the focused control, which FormKeyPress relies on.
    keyPreview = true;
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_, 25);
    Panel_ToolBar = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), 25);
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), 25);
    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
}

void TFilter::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = true});
}

void TFilter::B_OKClick()
{
    close();
}

void TFilter::B_CancelaClick()
{
    close();
}

} // namespace korva::framework

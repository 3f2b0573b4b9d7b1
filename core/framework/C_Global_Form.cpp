/*
 * Builds the toolbar and the layout below it, and keeps the toolbar's parts in members for derived
 * forms.
 */
#include "core/framework/C_Global_Form.h"

namespace korva::framework {

// The usual look has no separator and a button height of 26; derived forms can choose others
// through the protected constructor.
TF_Global_Form::TF_Global_Form(QWidget* parent) : TF_Global_Form(parent, false, 26) {}

TF_Global_Form::TF_Global_Form(QWidget* parent, bool separator, int buttonHeight) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_, buttonHeight, separator);
    Panel_ToolBar = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
}

void TF_Global_Form::B_SairClick()
{
    close();
}

} // namespace korva::framework

/*
 * Builds the same toolbar and body layout as TF_Global_Form, but asks for the separator panel and
 * keeps it in Panel_Separator_1.
 */
#include "core/framework/C_Global_Form5.h"

namespace korva::framework {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_, 26, true);
    Panel_ToolBar = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    Panel_Separator_1 = t.Panel_Separator_1;
}

} // namespace korva::framework

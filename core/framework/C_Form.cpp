/*
 * Adds an exit button and an exit menu entry to the toolbar form and passes key presses to the
 * shared Enter handling.
 */
#include "core/framework/C_Form.h"
#include "core/framework/enter_key.h"
#include "platform/ui/guard.h"

namespace korva::framework {

TF_Single_Form::TF_Single_Form(QWidget* parent) : TF_Global_Form(parent)
{
    setObjectName(QStringLiteral("F_Single_Form"));
    keyPreview = true;
    ExitCommands c = addExitCommands(this, ToolBar1, QStringLiteral("Cerra la pantalla"), QStringLiteral("&Salir"));
    B_Sair = c.B_Sair;
    PopupMenu3 = c.PopupMenu3;
    Sair1 = c.Sair1;
    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
}

void TF_Single_Form::FormCreate()
{
    ui::processEvents();
}

void TF_Single_Form::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = false});
}

void TF_Single_Form::Sair1Click()
{
    // Clicking the button instead of calling B_SairClick means that a disabled button also blocks
    // the menu entry.
    B_Sair->click();
}

} // namespace korva::framework

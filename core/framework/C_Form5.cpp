/*
 * Adds the exit commands and Enter handling to the newer toolbar form; the menu entry clicks the
 * button, whose handler closes the form.
 */
#include "core/framework/C_Form5.h"
#include "core/framework/enter_key.h"
#include "platform/ui/guard.h"

namespace korva::framework {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    keyPreview = true;
    ExitCommands c = addExitCommands(this, ToolBar1, QStringLiteral("Fechar a tela"), QStringLiteral("&Sair"));
    B_Sair = c.B_Sair;
    PopupMenu3 = c.PopupMenu3;
    Sair1 = c.Sair1;
    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
}

void TF_Single_Form5::FormCreate()
{
    ui::processEvents();
}

void TF_Single_Form5::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = true});
}

// Declared at this level because TF_Global_Form5, unlike TF_Global_Form, brings no exit handler.
void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

} // namespace korva::framework

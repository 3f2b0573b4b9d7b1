#include "core/framework/C_Form.h"
#include "core/framework/enter_key.h"
#include "platform/ui/guard.h"

namespace korva::framework {

TF_Single_Form::TF_Single_Form(QWidget* parent) : TF_Global_Form(parent)
{
    setObjectName(QStringLiteral("F_Single_Form"));
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    keyPreview = true;
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Cerra la pantalla"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = addMenuItem(this, PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Salir"), QKeySequence(Qt::Key_Escape));
    setFormPopupMenu(this, PopupMenu3);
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
    B_Sair->click();
}

} // namespace korva::framework

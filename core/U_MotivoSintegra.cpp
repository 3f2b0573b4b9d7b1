#include "core/U_MotivoSintegra.h"
#include "core/framework/form_parts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QPlainTextEdit>
#include <QToolButton>

namespace korva::core {

TF_MotivoSintegra* F_MotivoSintegra = nullptr;

TF_MotivoSintegra::TF_MotivoSintegra(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_MotivoSintegra"));
    setWindowTitle(QStringLiteral("Motivo para Liberação do Pedido"));
    resize(460, 260);
    B_Sair->setText(QStringLiteral("&Ok"));
    B_Sair->setToolTip(QStringLiteral("Ok e Fechar a tela"));
    SpeedButton1 = framework::addToolButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancelar"),
                                            QStringLiteral("Cancelar"));
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    body()->addWidget(Memo1, 1);
}

void TF_MotivoSintegra::FormShow()
{
    TF_Single_Form5::FormShow();
    ok = false;
}

// The check on closing decides: with an empty reason the dialog stays open.
void TF_MotivoSintegra::B_SairClick()
{
    ok = true;
    close();
}

void TF_MotivoSintegra::SpeedButton1Click()
{
    ok = false;
    close();
}

void TF_MotivoSintegra::FormClose(ui::CloseAction& action)
{
    // A reason of blanks only is still a reason.
    if (ok && Memo1->toPlainText().isEmpty()) {
        ui::warning(QStringLiteral("Informe um Motivo!"));
        ok = false;
        action = ui::CloseAction::None;
    }
}

} // namespace korva::core

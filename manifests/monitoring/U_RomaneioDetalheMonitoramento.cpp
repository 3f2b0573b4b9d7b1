/*
 * Small modal dialog that asks for a protocol number and hands it over in numeroProtocolo.
 * FormShow resets the field on each showing, and B_ConfirmarClick leaves the checking to
 * leProtocolo. The number is meaningful only after the dialog closes with mrOk; cancelling leaves
 * it unchanged.
 */
#include "manifests/monitoring/U_RomaneioDetalheMonitoramento.h"
#include "core/framework/form_parts.h"
#include "manifests/monitoring/monitoramento_rules.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>

namespace korva::manifests::monitoring {

TF_RomaneioDetalheMonitoramento::TF_RomaneioDetalheMonitoramento(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_RomaneioDetalheMonitoramento"));
    setWindowTitle(QStringLiteral("Informe o número do Protocolo Monitoramento "));

    B_Confirmar = framework::addToolButton(ToolBar1, QStringLiteral("B_Confirmar"), QStringLiteral("&Confirmar"),
                                           QStringLiteral("Confirmar"));
    B_Sair->setText(QStringLiteral("C&ancelar"));
    B_Sair->setToolTip(QStringLiteral("Cancelar"));

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Número Protocolo"), this);
    edtProtocolo = new QLineEdit(this);
    edtProtocolo->setObjectName(QStringLiteral("edtProtocolo"));
    // Ten characters fit the largest accepted number, 2147483647; a larger one such as 9999999999
    // can still be typed and is refused on confirming.
    edtProtocolo->setMaxLength(10);
    rotulo->setBuddy(edtProtocolo);
    linha->addWidget(rotulo);
    linha->addWidget(edtProtocolo, 1);
    body()->addLayout(linha);

    ui::onClick(B_Confirmar, [this] { B_ConfirmarClick(); });
}

void TF_RomaneioDetalheMonitoramento::FormShow()
{
    TF_Single_Form5::FormShow();
    edtProtocolo->clear();
    // "&Confirmar" at the left edge, "C&ancelar" right after it.
    if (auto* l = qobject_cast<QBoxLayout*>(ToolBar1->layout())) {
        // removeWidget takes the buttons out of the layout without deleting them, so the same
        // objects can be put back at positions 0 and 1.
        l->removeWidget(B_Confirmar);
        l->removeWidget(B_Sair);
        l->insertWidget(0, B_Confirmar);
        l->insertWidget(1, B_Sair);
    }
    edtProtocolo->setFocus();
}

void TF_RomaneioDetalheMonitoramento::B_ConfirmarClick()
{
    const ProtocoloLido lido = leProtocolo(edtProtocolo->text());
    // Every refusal returns before setModalResult, so the dialog stays open for another try.
    if (lido.recusa) {
        switch (lido.recusa->tipo) {
        case ProtocoloRecusado::Erro:
            ui::error(lido.recusa->mensagem);
            edtProtocolo->setFocus();
            break;
        case ProtocoloRecusado::Informacao:
            ui::information(lido.recusa->mensagem);
            break;
        case ProtocoloRecusado::Aviso:
            ui::warning(lido.recusa->mensagem);
            break;
        }
        return;
    }
    // Without a refusal leProtocolo has set numero, so it can be dereferenced. It is stored before
    // the modal result reports success.
    numeroProtocolo = *lido.numero;
    setModalResult(ui::mrOk);
}

void TF_RomaneioDetalheMonitoramento::B_SairClick() { setModalResult(ui::mrCancel); }

} // namespace korva::manifests::monitoring

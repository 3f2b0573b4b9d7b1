/*
 * Asks for the reason of a manifest's cancellation and returns its id; the cancelling itself is
 * left to the caller. MotivoCancelamento shows the dialog modally, FormShow fills the combo box
 * from Q_Motivo, and B_OKClick demands a choice and a confirmation before it sets the modal result
 * that MotivoCancelamento then evaluates.
 */
#include "manifests/U_InformaMotivoCancelamento.h"
#include "manifests/U_Romaneio.h"
#include "manifests/motivo_lista.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace korva::manifests {

TF_InformaMotivoCancelamento* F_InformaMotivoCancelamento = nullptr;

TF_InformaMotivoCancelamento::TF_InformaMotivoCancelamento(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_InformaMotivoCancelamento"));
    setWindowTitle(QStringLiteral("Informe o Motivo do Cancelamento"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    Q_Motivo = new db::Query(this);
    Q_Motivo->setObjectName(QStringLiteral("Q_Motivo"));
    Q_Motivo->setSql({QStringLiteral("SELECT ID_MOTIVO_CANCELAMENTO, DESCRICAO"),
                      QStringLiteral("  FROM KORVA_VEN.MOTIVO_CANCELAMENTO_ROMANEIO"),
                      QStringLiteral(" ORDER BY ID_MOTIVO_CANCELAMENTO")});

    body()->setContentsMargins(9, 9, 9, 9);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Motivo"), this);
    DBLKMotivo = new QComboBox(this);
    DBLKMotivo->setObjectName(QStringLiteral("DBLKMotivo"));
    DBLKMotivo->setMinimumWidth(320);
    row->addWidget(label);
    row->addWidget(DBLKMotivo, 1);
    body()->addLayout(row);

    auto* buttons = new QHBoxLayout;
    B_OK = new QPushButton(QStringLiteral("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setToolTip(QStringLiteral("Cancelar Romaneio"));
    B_Cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Cancela->setToolTip(QStringLiteral("Cancelar Romaneio"));
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    body()->addLayout(buttons);

    // At least as wide as the title with the title bar's buttons beside it.
    setMinimumWidth(std::max(minimumWidth(), fontMetrics().horizontalAdvance(windowTitle()) + 140));
    // The exit button inherited from the base form is taken out of use, leaving OK and Cancela as
    // the visible ways to answer.
    B_Sair->setVisible(false);
    B_Sair->setEnabled(false);
    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
}

void TF_InformaMotivoCancelamento::FormShow()
{
    // The base form's own showing runs first. The reasons are loaded at each showing, not in the
    // constructor, so building the form needs no query.
    TF_Single_Form5::FormShow();
    listaMotivos(DBLKMotivo, *Q_Motivo, QStringLiteral("ID_MOTIVO_CANCELAMENTO"));
}

db::Value TF_InformaMotivoCancelamento::motivoSelecionado() const
{
    return motivoEscolhido(DBLKMotivo);
}

void TF_InformaMotivoCancelamento::B_OKClick()
{
    // No modal result is set here, so the dialog stays open for another try.
    if (motivoSelecionado().isNull()) {
        ui::error(QStringLiteral("Por favor, informe o Motivo do Cancelamento!"));
        return;
    }
    // Without an open manifest list the number is empty and the question simply ends without it.
    const QString numero = F_Romaneio
        ? F_Romaneio->romaneio().fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString()
        : QString();
    const ui::Button b = ui::message(QStringLiteral("Confirma o Cancelamento do Romaneio ") + numero + QStringLiteral("?"),
                                     QStringLiteral("Cancelar Romaneio"), ui::MsgKind::Confirmation, {ui::Yes, ui::No});
    // Answering No closes the dialog as cancelled; it does not lead back to the choice of a
    // reason.
    setModalResult(b == ui::Yes ? ui::mrOk : ui::mrCancel);
}

void TF_InformaMotivoCancelamento::Sair1Click()
{
    B_SairClick();
}

void TF_InformaMotivoCancelamento::B_CancelaClick()
{
    setModalResult(ui::mrCancel);
}

// Returns 0 when the user cancels, declines the confirmation or has no reason selected, so a
// caller must take 0 as "do not cancel". The combo box is read after the dialog has closed, which
// works because the form object still exists then.
qint64 TF_InformaMotivoCancelamento::MotivoCancelamento()
{
    if (showModal() == ui::mrOk) {
        const db::Value m = motivoSelecionado();
        return m.isNull() ? 0 : m.toInt64();
    }
    return 0;
}

} // namespace korva::manifests

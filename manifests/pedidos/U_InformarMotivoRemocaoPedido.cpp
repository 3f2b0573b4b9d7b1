/*
 * Runs a modal question for the motive of a removal. The caller sets romaneio and calls
 * MotivoRemocao, which shows the dialog; FormShow loads the list and B_OKClick decides the result.
 * A non-zero return is the motive, and FRoteirizado then tells whether all orders of the manifest
 * have to go together.
 */
#include "manifests/pedidos/U_InformarMotivoRemocaoPedido.h"
#include "manifests/motivo_lista.h"
#include "manifests/pedidos/pedidos_romaneio_sql.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>

namespace korva::manifests {

TF_InformarMotivoRemocaoPedido* F_InformarMotivoRemocaoPedido = nullptr;

TF_InformarMotivoRemocaoPedido::TF_InformarMotivoRemocaoPedido(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_InformarMotivoRemocaoPedido"));
    setWindowTitle(QStringLiteral("Informe o Motivo da Remoção de Pedidos Romaneio"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Q_MotivoRemocaoPedido = new db::Query(this);
    Q_MotivoRemocaoPedido->setObjectName(QStringLiteral("Q_MotivoRemocaoPedido"));
    Q_MotivoRemocaoPedido->setSql(pedidos::motivoRemocaoSql());

    auto* row = new QHBoxLayout;
    DBLKMotivo = new QComboBox(this);
    DBLKMotivo->setObjectName(QStringLiteral("DBLKMotivo"));
    DBLKMotivo->setMinimumWidth(320);
    row->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    row->addWidget(DBLKMotivo, 1);
    body()->addLayout(row);
    auto* buttons = new QHBoxLayout;
    B_OK = new QPushButton(QStringLiteral("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Cancela->setToolTip(QStringLiteral("Fechar a tela"));
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    body()->addLayout(buttons);
    // B_Cancela stands in for the base form's exit button and calls its handler.
    B_Sair->setVisible(false);
    B_Sair->setEnabled(false);
    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
}

void TF_InformarMotivoRemocaoPedido::FormCreate()
{
    TF_Single_Form5::FormCreate();
    FRoteirizado = false;
}

void TF_InformarMotivoRemocaoPedido::FormShow()
{
    TF_Single_Form5::FormShow();
    listaMotivos(DBLKMotivo, *Q_MotivoRemocaoPedido, QStringLiteral("ID_MOTIVO_REMOCAO_ROM_PEDIDO"));
}

db::Value TF_InformarMotivoRemocaoPedido::motivoSelecionado() const
{
    return motivoEscolhido(DBLKMotivo);
}

void TF_InformarMotivoRemocaoPedido::B_OKClick()
{
    // abortAction has to leave the handler, since no return follows it and the code below counts
    // on a motive. No modal result is set here, so the dialog stays open for a choice.
    if (motivoSelecionado().isNull()) {
        ui::error(QStringLiteral("Por favor, informe o Motivo do Cancelamento!"));
        abortAction();
    }
    if (pedidos::romaneioSemRoteirizacao(romaneio)) {
        FRoteirizado = false;
        setModalResult(ui::mrOk);
        return;
    }
    const ui::Button b = ui::message(
        QStringLiteral("Não é permitido remover individualmente os pedidos desse Romaneio porque ele foi roteirizado "
                       "automaticamente. Será necessário remover TODOS os pedidos de uma só vez. Confirma a operação?"),
        QStringLiteral("Confirmação"), ui::MsgKind::Confirmation, {ui::Yes, ui::No});
    FRoteirizado = b == ui::Yes;
    // Yes closes with mrOk and FRoteirizado true; No ends the dialog as cancelled, so
    // MotivoRemocao returns 0 although a motive was chosen.
    setModalResult(FRoteirizado ? ui::mrOk : ui::mrCancel);
}

void TF_InformarMotivoRemocaoPedido::B_CancelaClick()
{
    B_SairClick();
    // Set last, so that cancel is the final result whatever the base handler did.
    setModalResult(ui::mrCancel);
}

qint64 TF_InformarMotivoRemocaoPedido::MotivoRemocao()
{
    // 0 stands for no motive, so FRoteirizado is to be read only after another value:
    // B_CancelaClick leaves it as it was.
    if (showModal() != ui::mrOk)
        return 0;
    const db::Value m = motivoSelecionado();
    return m.isNull() ? 0 : m.toInt64();
}

} // namespace korva::manifests

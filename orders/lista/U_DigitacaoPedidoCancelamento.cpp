/*
 * Asks for a cancellation reason and then cancels one order in two stages: first the card payment,
 * through the functions in operacoesCartao, then the order itself, through one database block. The
 * constructor builds both queries and wires the card functions, showing the window reloads the
 * reasons, and confirming runs the two stages. The opener has to set pedido before the user
 * confirms, since nothing else here identifies the order. A missing reason or a card failure keeps
 * the window open, while a refusal by the card stage or a finished cancellation closes it.
 */
#include "orders/lista/U_DigitacaoPedidoCancelamento.h"
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "orders/lista/cancelamento_sql.h"
#include "orders/card_services.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace korva::orders {

TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento = nullptr;

TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoCancelamento"));
    setWindowTitle(QStringLiteral("Motivo Cancelamento Pedido"));
    resize(480, 130);
    Q_Motivo = new db::Query(this);
    Q_Motivo->setObjectName(QStringLiteral("Q_Motivo"));
    Q_Motivo->setSql(sql::motivosCancelamento());
    Q_Pedido = new db::Query(this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    Q_Pedido->setSql(sql::pedidoCartao());

    B_Sair->setToolTip(QStringLiteral("Fechar tela"));
    btnConfirmar = framework::addToolButton(ToolBar1, QStringLiteral("btnConfirmar"), QStringLiteral("&Confirmar"),
                                            QStringLiteral("Confirmar o Cancelamento"));
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Motivo"), this);
    cmbMotivo = new ui::DBLookupCombo(this);
    cmbMotivo->setObjectName(QStringLiteral("cmbMotivo"));
    cmbMotivo->setMinimumWidth(360);
    rotulo->setBuddy(cmbMotivo);
    linha->addWidget(rotulo);
    linha->addWidget(cmbMotivo, 1);
    body()->addLayout(linha);
    body()->addStretch();
    ui::onClick(btnConfirmar, [this] { btnConfirmarClick(); });

    operacoesCartao = operacoesCartaoCheckout();
    // Assigned after the whole set above, which would otherwise overwrite it. The query is closed
    // first so that each call reads the row again under the new key, and an order without a row
    // gives a default CartaoPedido. The function captures this window and must not be called once
    // it is gone.
    operacoesCartao.leCartao = [this](const QString& p) {
        Q_Pedido->close();
        Q_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(p.toLongLong()));
        Q_Pedido->open();
        rules::CartaoPedido c;
        if (!Q_Pedido->isEmpty()) {
            auto f = [this](const char* n) { return Q_Pedido->fieldByName(QString::fromLatin1(n)); };
            c.tipo = f("TIPO").asString();
            c.tipoIntegracaoApi = f("TIPO_INTEGRACAO_API").asInteger();
            c.idLink = f("ID_LINK").asString();
            c.orderNumberLink = f("ORDER_NUMBER_LINK").asString();
            c.cartaoSituacao = f("CARTAO_SITUACAO").asString();
        }
        return c;
    };
}

TF_DigitacaoPedidoCancelamento::~TF_DigitacaoPedidoCancelamento()
{
    // Clears the global only when it points to this instance, so that destroying one window does
    // not lose the pointer to another.
    if (F_DigitacaoPedidoCancelamento == this)
        F_DigitacaoPedidoCancelamento = nullptr;
}

void TF_DigitacaoPedidoCancelamento::FormShow()
{
    TF_Single_Form5::FormShow();
    // "&Confirmar" first, "Sair" after it.
    ToolBar1->layout()->removeWidget(B_Sair);
    framework::addToolBarWidget(ToolBar1, B_Sair);
    // Reopened at each showing so that the list offers the reasons as they stand in the database
    // now.
    Q_Motivo->close();
    Q_Motivo->open();
    cmbMotivo->setList(Q_Motivo, QStringLiteral("SEQUENCIAL_MOTIVO_CANCELAMENTO"), QStringLiteral("DESCRICAO"));
    cmbMotivo->setCurrentIndex(0);
}

bool TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const QString& pedidoTexto)
{
    return rules::CancelaPagamentoCartao(pedidoTexto, operacoesCartao);
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick()
{
    const db::Value motivo = cmbMotivo->keyValue();
    // A null key and a key of 0 both count as no reason. Nothing has been touched yet, so the user
    // can choose one and confirm again.
    if (motivo.isNull() || motivo.toInt64() == 0) {
        ui::warning(QStringLiteral("É Necessário Informar o Motivo de Cancelamento!"));
        return;
    }
    // The conversion to qint64 keeps all the digits: QString::number on the double 1234567 would
    // give "1.23457e+06".
    const QString pedidoTexto = QString::number(qint64(pedido));
    bool cancela = false;
    try {
        // The acquirer first, with no row of ours locked; the procedure locks the order and
        // checks it again.
        cancela = CancelaPagamentoCartao(pedidoTexto);
    } catch (const rules::FalhaCartao& f) {
        // Returning here skips the database block, so the order is not cancelled while its card
        // stage has failed.
        ui::error(f.texto());
        return;
    }
    if (!cancela) {
        ui::warning(rules::kOutraApiCartao);
    } else {
        // The date comes from the server, so a wrong clock on the workstation does not reach the
        // cancellation.
        Q_Pedido->database().execBlock(sql::cancelar(), {{QStringLiteral("sequencial_pedido"), db::Value(qint64(pedido))},
                                       {QStringLiteral("data"), db::Value(core::RetornaDataServidor())},
                                       {QStringLiteral("sequencial_motivo"), motivo}});
    }
    close();
}

} // namespace korva::orders

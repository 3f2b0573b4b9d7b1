// The order detail's save and close: "&Novo", "&Grava", "&Sair", the memo post inside the
// save's transaction, the customer purchase-order check and the close query.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {

// The memo post of a save: inside the save's transaction, after the order's own updates.
void GravaObservacoesPedido(int kind)
{
    // Acts only for kind 0 and while the list form exists, since the memo query belongs to that
    // form. A memo without changes is in neither Edit nor Insert and is not posted.
    if (kind != 0 || !F_DigitacaoPedido)
        return;
    db::Query* obs = F_DigitacaoPedido->Q_Observacoes;
    if (obs->state() == db::DataSetState::Edit || obs->state() == db::DataSetState::Insert)
        obs->post();
}

} // namespace

void TF_DigitacaoPedidoDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    OnCommit = GravaObservacoesPedido;
    // The mark covers exactly the opening steps; the guard clears it even if one of them stops
    // halfway.
    mostrando_ = true;
    const auto fim = qScopeGuard([this] { mostrando_ = false; });
    showSteps();
}

void TF_DigitacaoPedidoDetalhe::FormActivate()
{
    TF_DetailGrid5::FormActivate();
    autorizaEspecieCobranca();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente()
{
    // Focus leaves the purchase-order edit first, so a number still being typed can reach
    // PEDIDO_CLIENTE before it is read.
    if (auto* f = focusWidget(); f == DBEdit12)
        selectNextControl();
    const QString pedidoCliente =
        MainTable ? MainTable->fieldByName(QStringLiteral("PEDIDO_CLIENTE")).asString() : QString();
    const auto recusa = detalhe::validaPedidoCliente(vExigeInfPedidoCompraXML, !Q_Item_Pedido->isEmpty(), pedidoCliente);
    if (!recusa) {
        // Passing the check allows the form to close only where the number is demanded and there
        // are items; otherwise the flags keep what ValidaPedidoMinimo left.
        if (vExigeInfPedidoCompraXML == 1 && !Q_Item_Pedido->isEmpty()) {
            sair = true;
            permiteFechar = true;
        }
        return;
    }
    ui::message(*recusa, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    GravandoPedido = sair = permiteFechar = false;
    abortAction();
}

void TF_DigitacaoPedidoDetalhe::B_NovoClick()
{
    DBEdit4->setEnabled(true);
    DBEdit1->setEnabled(true);
    B_Cliente->setEnabled(true);
    b_representante->setEnabled(true);
    // Set before the minimum check, which reads it. Both checks can abort, and then neither the
    // close question nor the new order is reached.
    GravandoPedido = true;
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    lista().altera = false;
    (vFiltro_digitacao_pedido != QStringLiteral("R") ? static_cast<QWidget*>(dbEquipeVenda) : DBEdit1)->setFocus();
    realiza_consulta = Q_Item_Pedido->isEmpty();
    AtualizaQuantidadeNegociada();
    ValidaFecharAutomatico();
    perguntaFecharPedido();
    TF_DetailGrid5::B_NovoClick();
    realiza_consulta = true;
    GravandoPedido = false;
    lista().novo = true;
    lista().altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::B_GravaClick()
{
    cxGridDistribuicaoRedeExit();   // a quantity still being typed is written first
    // The order of steps matters: the checks come first, then the automatic close, then the
    // question, which skips an order just closed, and the base save last.
    GravandoPedido = true;
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    ValidaFecharAutomatico();
    perguntaFecharPedido();
    TF_DetailGrid5::B_GravaClick();
    GravandoPedido = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick()
{
    GravandoPedido = false;
    // Set before the base handler so that a minimum check run on the way out can offer to discard
    // the order instead of only refusing it.
    sair = true;
    TF_DetailGrid5::B_SairClick();
}

bool TF_DigitacaoPedidoDetalhe::FormCloseQuery()
{
    sair = true;
    GravandoPedido = true;
    if (!MainTable || somenteLeitura())
        return true;
    // A closed order is not checked again; the answer is whatever permiteFechar held from the
    // earlier checks.
    if (MainTable->fieldByName(QStringLiteral("FECHADO")).asInteger() == 1)
        return permiteFechar;
    // Each check either aborts with its message or returns with permiteFechar as the answer.
    ValidaPedidoMinimo();
    ValidaPedidoCliente();
    return permiteFechar;
}

void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action)
{
    // Asked again here because the checks also set exibeMensagem, which is read just below.
    if (!FormCloseQuery()) {
        action = ui::CloseAction::None;
        return;
    }
    if (exibeMensagem)
        TF_DetailGrid5::FormClose(action);
    if (action == ui::CloseAction::None)
        return;
    // Reached only when the close was not cancelled, so an order kept open on screen is not closed
    // automatically.
    if (!somenteLeitura())
        ValidaFecharAutomatico();
    if (lista().origem == QStringLiteral("CA")) {
        sair = true;
        for (QWidget* w : std::initializer_list<QWidget*>{DBEdit4, DBEdit1, B_Cliente, b_representante})
            w->setEnabled(true);
    }
}

} // namespace korva::orders

/*
 * Supplies the order screens with the card operations, the creation of payment links and the
 * transaction history. The operations forward to the Cielo checkout client and hand its answer
 * back in the second argument; the history is a modal form tied to one order.
 */
#include "library/payments_wiring.h"
#include "orders/card_services.h"
#include "payments/U_HistoricoTransacaoPagamento.h"
#include "payments/cielo_checkout.h"
#include "platform/ui/form.h"
#include <QScopeGuard>

namespace korva::library {

namespace {

// Each request builds its own client for that one call, so no client object is shared between
// operations. Reading a JSON field is a static function and needs none.
orders::rules::OperacoesCartao operacoesCheckout()
{
    orders::rules::OperacoesCartao op;
    op.consultarPagamentoIDLink = [](const QString& p, QString& j) { return payments::TCieloCheckout().ConsultarPagamentoIDLink(p, j); };
    op.cancelarTransacao = [](const QString& p, QString& j) { return payments::TCieloCheckout().CancelarTransacao(p, j); };
    op.excluirLinkPagamento = [](const QString& p, QString& j) { return payments::TCieloCheckout().ExcluirLinkPagamento(p, j); };
    op.campoJson = [](const QString& json, const QString& campo) { return payments::TCieloCheckout::getCamposJsonString(json, campo); };
    return op;
}

void mostraHistorico(QWidget* parent, double pedido)
{
    ui::FormPtr<payments::TF_HistoricoTransacaoPagamento> historico(
        ui::Form::create<payments::TF_HistoricoTransacaoPagamento>(parent));
    payments::F_HistoricoTransacaoPagamento = historico.get();
    // Destroyed before historico, so the global is null before the form is released, even if
    // showing it throws.
    const auto libera = qScopeGuard([] { payments::F_HistoricoTransacaoPagamento = nullptr; });
    historico->SetSequencialPedido(pedido);
    historico->showModal();
}

} // namespace

void wirePayments()
{
    // The function itself is installed, not a set of operations built now.
    orders::setCardOperations(operacoesCheckout);
    orders::setCardHistoryViewer(mostraHistorico);
    orders::setCardLinkCreator([](const QString& p, QString& j) { return payments::TCieloCheckout().CriarLinkPagamento(p, j); });
}

void unwirePayments()
{
    orders::setCardOperations({});
    orders::setCardHistoryViewer({});
    orders::setCardLinkCreator({});
}

} // namespace korva::library

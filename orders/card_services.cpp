#include "orders/card_services.h"

namespace korva::orders {

namespace {
CardOperations& operations()
{
    static CardOperations o;
    return o;
}
CardHistoryViewer& viewer()
{
    static CardHistoryViewer v;
    return v;
}
} // namespace

void setCardOperations(CardOperations o) { operations() = std::move(o); }

rules::OperacoesCartao operacoesCartaoCheckout()
{
    if (operations())
        return operations()();
    rules::OperacoesCartao op;
    const auto semServico = [](const QString&, QString&) { return QStringLiteral("Serviço de cartão não instalado."); };
    op.consultarPagamentoIDLink = semServico;
    op.cancelarTransacao = semServico;
    op.excluirLinkPagamento = semServico;
    op.campoJson = [](const QString&, const QString&) { return QString(); };
    return op;
}

void setCardHistoryViewer(CardHistoryViewer v) { viewer() = std::move(v); }

void mostraHistoricoCartao(QWidget* parent, double pedido)
{
    if (viewer())
        viewer()(parent, pedido);
}

} // namespace korva::orders

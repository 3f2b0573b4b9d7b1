/*
 * Keeps three replaceable card payment callbacks, each in a function-local static that exists from
 * its first use, so installing them does not depend on the order in which globals are built. The
 * public functions forward to the installed callback or fall back to a fixed answer.
 */
#include "orders/card_services.h"

namespace korva::orders {

namespace {
CardOperations& operations()
{
    static CardOperations o;
    return o;
}
CardLinkCreator& creator()
{
    static CardLinkCreator c;
    return c;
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

void setCardLinkCreator(CardLinkCreator c) { creator() = std::move(c); }

QString criaLinkPagamentoCartao(const QString& pedido, QString& json)
{
    if (creator())
        return creator()(pedido, json);
    // On this path json is left as the caller passed it.
    return QStringLiteral("Serviço de cartão não instalado.");
}

void setCardHistoryViewer(CardHistoryViewer v) { viewer() = std::move(v); }

void mostraHistoricoCartao(QWidget* parent, double pedido)
{
    if (viewer())
        viewer()(parent, pedido);
}

} // namespace korva::orders

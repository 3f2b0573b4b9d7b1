// The card payment link of the order: created before the order is closed when its charge kind
// is paid through the checkout integration, and deleted on request. The order is saved (and its
// transaction over) before the acquirer is called, so no row stays locked meanwhile.
#include "orders/card_services.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/link_cartao_rules.h"
#include "orders/detalhe/link_cartao_sql.h"
#include "platform/app_error.h"

namespace korva::orders {

namespace {

struct EspecieCobranca {
    QString tipo;
    int tipoIntegracaoApi = 0;
};

// Q_EspecieCobranca for the order's charge kind.
EspecieCobranca especieDoPedido(const db::Value& idEspecieCobranca)
{
    db::Query q;
    q.setObjectName(QStringLiteral("Q_EspecieCobranca"));
    q.setSql(detalhe::sql::especieCobrancaCartao());
    q.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(idEspecieCobranca);
    q.open();
    if (q.isEmpty())
        return {};
    return {q.fieldByName(QStringLiteral("TIPO")).asString(), q.fieldByName(QStringLiteral("TIPO_INTEGRACAO_API")).asInteger()};
}

QString chavePedido(const db::Value& pedido) { return QString::number(qint64(pedido.toDouble())); }

} // namespace

void TF_DigitacaoPedidoDetalhe::criaLinkCartao()
{
    if (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert) {
        Grava();
        MainTable->edit();
    }
    const EspecieCobranca e = especieDoPedido(registro("ID_ESPECIE_COBRANCA"));
    if (!detalhe::pagoPorLinkCartao(e.tipo, e.tipoIntegracaoApi))
        return;
    const QString pedido = chavePedido(registro("SEQUENCIAL_PEDIDO"));
    detalhe::operacaoLinkCartao([&pedido](QString& json) { return criaLinkPagamentoCartao(pedido, json); });
}

void TF_DigitacaoPedidoDetalhe::ExcluiSuperLinkCartao()
{
    const EspecieCobranca e = especieDoPedido(registro("ID_ESPECIE_COBRANCA"));
    if (!detalhe::especieCartao(e.tipo))
        return;
    db::Query q;
    q.setSql(detalhe::sql::orderNumberLink());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    q.open();
    if (!q.isEmpty() && !q.fieldByName(QStringLiteral("ORDER_NUMBER_LINK")).isNull())
        throw AppError(detalhe::kLinkCartaoJaEnviado);
    if (e.tipoIntegracaoApi != 1)
        return;
    const QString pedido = chavePedido(registro("SEQUENCIAL_PEDIDO"));
    const rules::OperacoesCartao op = operacoesCartaoCheckout();
    detalhe::operacaoLinkCartao([&](QString& json) { return op.excluirLinkPagamento(pedido, json); });
}

} // namespace korva::orders

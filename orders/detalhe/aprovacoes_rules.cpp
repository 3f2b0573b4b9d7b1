/*
 * Works out the quantity that identifies an item's price release and the refusals that come before
 * a release or a credit request. Refusals are texts, and nullopt lets the action go on.
 */
#include "orders/detalhe/aprovacoes_rules.h"

namespace korva::orders::detalhe {

double quantidadeLiberacao(const QString& tipoQtdeNegociada, bool variacaoUnidadeVendida,
                           const db::Value& quantidadePrevista, const db::Value& quantidadeItemFator)
{
    // Tested first, so the negotiation type counts only with unit variation. With 120 forecast and
    // factor 5, 'P' gives 120 and 'I' gives 5.
    if (!variacaoUnidadeVendida)
        return 0;
    if (tipoQtdeNegociada == QLatin1String("P"))
        return quantidadePrevista.toDouble();
    if (tipoQtdeNegociada == QLatin1String("I"))
        return quantidadeItemFator.toDouble();
    return 0;
}

std::optional<QString> recusaLiberacaoPreco(const db::Value& restanteMixProduto)
{
    if (restanteMixProduto.toDouble() > 0)
        return QStringLiteral("Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
    return std::nullopt;
}

std::optional<QString> recusaSolicitaCredito(const db::Value& codigoEntidadeCliente)
{
    if (codigoEntidadeCliente.isNull())
        return QStringLiteral("É Necessário Selecionar um Cliente Para Solicitar Crédito");
    return std::nullopt;
}

} // namespace korva::orders::detalhe

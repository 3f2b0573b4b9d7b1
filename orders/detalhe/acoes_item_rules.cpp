/*
 * Decides whether an item may be added or cut and which of the order's parties stay open, from
 * plain values without widgets or database. A refusal comes back as the text to show, and nullopt
 * means go ahead.
 */
#include "orders/detalhe/acoes_item_rules.h"

namespace korva::orders::detalhe {

std::optional<QString> recusaAdicionaItem(bool modoMix, const QString& quantidadePrevistaDigitada)
{
    const QString q = quantidadePrevistaDigitada.trimmed();
    // Typed as " 0 ", the quantity is trimmed to "0" and refused.
    if (modoMix && (q.isEmpty() || q == QLatin1String("0")))
        return QStringLiteral("Por favor Informe a Quantidade Prevista, não pode ser 0");
    return std::nullopt;
}

TravaPartesItens travaPartesItens(bool temItens, const QString& filtroDigitacaoPedido, bool representanteDigitando,
                                  const QString& tipoRepresentante)
{
    if (temItens)
        return {false, false, false};
    TravaPartesItens t;
    // With filter 'E' and a representative typing, type 'S' or 'G' keeps the search; another type,
    // empty included, loses it.
    if (filtroDigitacaoPedido == QLatin1String("E") && representanteDigitando)
        t.representanteHabilitado = tipoRepresentante == QLatin1String("S") || tipoRepresentante == QLatin1String("G");
    return t;
}

std::optional<QString> recusaCorteItem(const ItemParaCorte& item)
{
    if (!item.existe || item.lotes <= 0)
        return std::nullopt;
    return QStringLiteral("ATENÇÃO: O produto ") + item.produto +
           QStringLiteral(" encontra-se em expedição! Não será possível realizar o corte de produtos.");
}

} // namespace korva::orders::detalhe

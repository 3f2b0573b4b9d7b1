#include "orders/detalhe/item_pedido_rules.h"
#include <cmath>

namespace korva::orders::detalhe {

std::optional<PedidoRecusa> recusaNovoItem(const QString& situacaoSintegra, bool modoMix, double quantidadePrevista)
{
    if (situacaoSintegra == QLatin1String("B"))
        return PedidoRecusa{QStringLiteral("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz"),
                            QString(), ui::MsgKind::Error, {ui::Ok}, {}};
    if (modoMix && quantidadePrevista <= 0)
        return PedidoRecusa{QStringLiteral("Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade "
                                           "Negociada por Pedido (Mix de Produtos) e não foi informado a Quantidade "
                                           "Prevista!"),
                            QString(), ui::MsgKind::Error, {ui::Ok}, {}};
    return std::nullopt;
}

PadroesNovoItem padroesNovoItem(bool expedicaoManualSimplificada, bool notaDevolucaoVisivel,
                                const QString& calculoFaturamento)
{
    PadroesNovoItem p;
    p.modoEmbarque = expedicaoManualSimplificada || notaDevolucaoVisivel ? QStringLiteral("B") : QStringLiteral("L");
    p.permiteCarregarProducaoDia = calculoFaturamento == QLatin1String("METODO_J") ? 1 : 0;
    return p;
}

FormatosTotal formatosTotal(double codigoPaisEmpresa, double moedaEstrangeira, double indiceTabela)
{
    FormatosTotal f;
    if (qint64(codigoPaisEmpresa) == 5860 && moedaEstrangeira == indiceTabela) {
        f.valorTotal = QStringLiteral("###,###0.000");
        f.valorTotalGeral = QStringLiteral("###,##0.000");
    }
    return f;
}

double restanteMix(double quantidadePrevista, double totalQuantidadeItem)
{
    const double r = quantidadePrevista - std::nearbyint(totalQuantidadeItem);
    return r < 0 ? 0 : r;
}

} // namespace korva::orders::detalhe

/*
 * Holds the decisions about order items that need neither the database nor the form: the caller
 * gathers the values, and each function returns a refusal, defaults, formats or control states for
 * it to apply. Nothing is stored between calls. The order of the tests carries meaning, since an
 * earlier case hides the later ones.
 */
#include "orders/detalhe/item_pedido_rules.h"
#include <cmath>

namespace korva::orders::detalhe {

std::optional<PedidoRecusa> recusaNovoItem(const QString& situacaoSintegra, bool modoMix, double quantidadePrevista)
{
    // The customer's block is tested first, so its message wins when the planned quantity is
    // missing too.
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
    // The country code loses any fraction before the test, while the two currency numbers must be
    // exactly equal; two zeros are equal as well.
    if (qint64(codigoPaisEmpresa) == 5860 && moedaEstrangeira == indiceTabela) {
        f.valorTotal = QStringLiteral("###,###0.000");
        f.valorTotalGeral = QStringLiteral("###,##0.000");
    }
    return f;
}

double restanteMix(double quantidadePrevista, double totalQuantidadeItem)
{
    // With 100 planned, a total of 97.5 rounds to 98 and leaves 2, 96.5 rounds to 96 and leaves 4,
    // and 120 leaves 0.
    const double r = quantidadePrevista - std::nearbyint(totalQuantidadeItem);
    return r < 0 ? 0 : r;
}

} // namespace korva::orders::detalhe

namespace korva::orders::detalhe {

AcoesItem acoesItem(const EstadoAcoesItem& e)
{
    AcoesItem a;
    // Leaving here keeps calcular unset even for a mix order.
    if (e.fechado == 1 || e.derivado) {
        a.adiciona = false;
        a.exclui = false;
        a.altera = true;
        a.cortes = false;
        a.grade = false;
        return a;
    }
    if (e.calculoFaturamento == QLatin1String("METODO_C"))
        return a;
    const bool bo = e.origem == QLatin1String("BO");
    auto comLotes = [&a] {
        a.altera = true;
        a.exclui = false;
        a.cortes = false;
        a.grade = false;
    };
    auto semLotes = [&a] {
        a.painel = true;
        a.grade = true;   // the order is not derived here
    };
    auto retorno = [&a] {
        a.adiciona = false;
        a.altera = true;
        a.exclui = true;
        a.cortes = false;
        a.grade = true;
    };
    if (e.formaFaturamento != QLatin1String("R")) {
        // A re-invoiced BO order is let through to retorno, unless its condition is FATURADO.
        if (e.condicaoPedido == QLatin1String("FATURADO") || (e.pedidoRefaturado == 1 && !bo)) {
            a.adiciona = false;
            a.exclui = false;
            a.cortes = false;
            a.grade = false;
        } else if (!bo) {
            e.lotes == 0 ? semLotes() : comLotes();
        } else {
            retorno();
        }
    } else {
        const bool faturado = e.situacaoPed == QLatin1String("Faturado");
        // A CA order without a seal passes on that alone; the invoiced and re-invoiced tests bind
        // only the shipping mode alternative.
        if ((!e.temLacre && e.origem == QLatin1String("CA")) || (e.modoEmbarque > 0 && !faturado && e.pedidoRefaturado != 1)) {
            a.adiciona = true;
            e.lotes == 0 ? semLotes() : comLotes();
        } else if (bo && !faturado) {
            retorno();
        } else {
            a.altera = true;
            a.cortes = true;
        }
    }
    if (e.modoMix)
        a.calcular = e.temItens;
    return a;
}

// Both stocks must be present, otherwise 0 is available. With 10 available, changing an item from
// 5 to 15 fits because its own 5 come back; 16 falls short.
bool faltaEstoque(bool unidades, std::optional<double> disponivelCaixa, std::optional<double> disponivelPeso,
                  bool modificaItem, double quantidadeAnterior, double quantidade)
{
    double disponivel = 0;
    if (disponivelCaixa && disponivelPeso)
        disponivel = unidades ? *disponivelCaixa : *disponivelPeso;
    if (modificaItem)
        disponivel += quantidadeAnterior;
    return quantidade > disponivel;
}

QString mensagemFaltaEstoque()
{
    return QStringLiteral("Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!");
}

} // namespace korva::orders::detalhe

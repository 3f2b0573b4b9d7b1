/*
 * Turns plain values into decisions for the order detail: a width, a refusal text, or a small
 * struct of flags and captions. The functions hold no state and touch neither widgets nor the
 * database, so they can be called in any order. Settings and flags arrive as integers, and only
 * the exact value 1 counts as on.
 */
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"

namespace korva::orders::detalhe {

int larguraObservacao(int larguraPainel, int exibirObsCorpo, int exibirObsFaturamento)
{
    // The two flags are added up as box counts, so they must be 0 or 1. With 1000 pixels and one
    // optional box the result is 1000 / 3 = 333, the remainder being dropped.
    return larguraPainel / (exibirObsCorpo + exibirObsFaturamento + 2);
}

QString mensagemPedidoCliente()
{
    return QStringLiteral("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!");
}

std::optional<QString> validaPedidoCliente(int exigeInfPedidoCompraXml, bool temItens, const QString& pedidoCliente)
{
    if (exigeInfPedidoCompraXml != 1 || !temItens)
        return std::nullopt;
    // Trimmed first, so blanks count as missing and " S/N " is refused like "S/N".
    const QString p = pedidoCliente.trimmed();
    if (!p.isEmpty() && p != QStringLiteral("S/N"))
        return std::nullopt;
    return mensagemPedidoCliente();
}

QuantidadeNegociada quantidadeNegociada(const db::Value& sequencialPedidoOrigem, bool exibirQtdeNegociadaMix,
                                        double quantidadePrevista, int fechado, bool temItens)
{
    QuantidadeNegociada q;
    // While the panel is hidden the defaults stand, so quantidadePrevistaOk stays true and no
    // quantity is reported as wrong.
    q.painelVisivel = sequencialPedidoOrigem.isNull() && exibirQtdeNegociadaMix;
    if (q.painelVisivel) {
        q.quantidadePrevistaOk = quantidadePrevista > 0;
        q.calcularHabilitado = fechado != 1 && temItens;
        q.quantidadeEditavel = fechado != 1;
    }
    q.legendaFechar = fechado != 1 ? QStringLiteral("&Fechar") : QStringLiteral("&Reabrir");
    return q;
}

BotoesItens botoesItens(const SituacaoItens& s)
{
    BotoesItens b;
    if (s.calculoFaturamento == QStringLiteral("METODO_C"))
        return b;
    b.muda = true;
    const bool ca = s.origem == QStringLiteral("CA");
    // Under "R" either route is enough. An order of origin "CA" without numeroLacre is open even
    // with pedidoRefaturado 1, which would close it under other forms.
    if (s.formaFaturamento == QStringLiteral("R"))
        b.aberto = (s.numeroLacre.isNull() && ca) ||
                   (s.modoEmbarque > 0 && s.situacaoPed != QStringLiteral("Faturado") && s.pedidoRefaturado != 1);
    else
        b.aberto = !(s.condicaoPedido == QStringLiteral("FATURADO") || s.pedidoRefaturado == 1) && ca;
    return b;
}

Exibicao exibicao(const ContextoExibicao& c)
{
    Exibicao e;
    e.colunasTabelaPreco = c.multiTabelaAppPedido == 1;
    e.ajustaColunas = !e.colunasTabelaPreco;
    e.distribuicaoRede = c.distribuicaoRede == 1;
    e.creditoVisivel = c.ativarControleAnaliCredito == 1;
    e.creditoPermitido = c.solicitarCredito == 1;
    e.creditoDica = e.creditoPermitido ? QStringLiteral("Criar Solicitação de Crédito")
                                       : QStringLiteral("Você não possui permissão para Solicitar Crédito!");
    e.especieCobrancaHabilitada = c.buscaEspecieCobrancaVenda != 1;
    return e;
}

QString mensagemOrdemTransferencia()
{
    return QStringLiteral("Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é "
                          "permitido visualizar os dados");
}

} // namespace korva::orders::detalhe

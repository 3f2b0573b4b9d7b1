/*
 * Decides, from plain values and without touching database or widgets, what an order's state
 * allows: label colour, usable inputs, minimum value, and the messages of close and reopen. The
 * caller fills a context struct and applies the result. Tests run in a fixed order and the first
 * match often settles the answer, so moving one changes the outcome. In the results, an empty
 * optional means there is nothing to set or to report.
 */
#include "orders/detalhe/fechamento_rules.h"
#include "orders/detalhe/pedido_credito_rules.h"
#include <cmath>

namespace korva::orders::detalhe {

// The match is exact, including case and accents; the words are the ones buscaSituacao() yields as
// SITUACAO_PED, so both lists must be changed together. fromUtf8 is needed for the accented word.
std::optional<QColor> corSituacao(const QString& situacaoPed)
{
    static const struct {
        const char* palavra;
        QColor cor;
    } cores[] = {
        {"Pendente", QColor(30, 144, 255)},  {"Incompleto", QColor(255, 0, 0)},  {"Em Expedição", QColor(60, 179, 113)},
        {"Expedido", QColor(0, 128, 0)},     {"Aprovado", QColor(0, 0, 255)},    {"Cancelado", QColor(140, 0, 140)},
        {"Faturado", QColor(128, 128, 128)}, {"Reprovado", QColor(255, 111, 40)},
    };
    for (const auto& c : cores)
        if (situacaoPed == QString::fromUtf8(c.palavra))
            return c.cor;
    return std::nullopt;
}

EstadoEdicao estadoEdicao(const ContextoEstado& c)
{
    EstadoEdicao e;
    // For any other origin the remaining fields keep their defaults, and the caller has only
    // somenteLeitura to go by.
    if (c.origem != QLatin1String("CA") && c.origem != QLatin1String("BO")) {
        e.somenteLeitura = true;
        return e;
    }
    const bool faturado = c.condicaoPedido == QLatin1String("FATURADO");
    const bool cancelado = c.condicaoPedido == QLatin1String("CANCELADO");
    // An order with pedidoRefaturado 1 can be edited only when it comes from "BO". From "CA" it is
    // not editable even while open, and as fechado is not 1 it gets no "&Reabrir" caption either.
    e.editavel = c.fechado != 1 && !faturado && !cancelado && (c.pedidoRefaturado != 1 || c.origem == QLatin1String("BO"));
    const bool semItens = c.quantidadeItens <= 0;
    if (e.editavel) {
        e.legendaFechar = QStringLiteral("&Fechar");
        e.habilitaEntradas = !c.temOrigem;
        // The head-office condition applies only while the client query is open; with it closed,
        // only the origin decides.
        e.distribuicaoRedeHabilitada = !c.temOrigem && (!c.clienteAberto || c.clienteComMatriz);
        e.secaoHabilitada = c.inserindo;
        // Payment condition and price table can be changed only while the order has no items.
        e.condicaoPagamentoHabilitada = semItens;
        e.tabelaPrecoHabilitada = semItens;
        if (c.distribuicaoRede == 1)
            e.colunasLojasEditaveis = true;
    } else {
        if (c.fechado == 1) {
            e.legendaFechar = QStringLiteral("&Reabrir");
            e.travaEntradas = true;
        }
        // A cancelled order keeps the button if it is distributed: CANCELADO with distribuicaoRede
        // 1 gives true, with 0 gives false. FATURADO gives false in both cases.
        e.fecharHabilitado = !((cancelado && c.distribuicaoRede != 1) || faturado);
        e.exibeMensagem = false;
        if (c.notaDenegada) {
            e.observacaoEGravaHabilitados = true;
            e.exibeMensagem = true;
        }
        if (c.distribuicaoRede == 1)
            e.colunasLojasEditaveis = false;
        e.rolaItem = true;
    }
    // The condition of the ternary is the whole `||`: a single allowed kind or a store order locks
    // the field, otherwise buscaEspecieCobrancaVenda must be 0.
    if (c.temEspecieCobranca && c.fechado == 0)
        e.especieCobrancaHabilitada = c.especiesCliente == 1 || c.temOrigem ? false : c.buscaEspecieCobrancaVenda == 0;
    // Stays after the branches above because it overrides the fecharHabilitado they may have set.
    if (c.temOrigem) {
        e.fecharHabilitado = false;
        if (!faturado) {
            e.dataEntregaLivre = true;
            e.dataEntregaMarcada = c.temDataEntrega;
        }
    }
    return e;
}

// With a minimum of 500, items present, qtdItemExpedido 0 and a save or close under way, a total
// of 450 gives Abaixo, or AbaixoSaindo when leaving; exactly 500 gives Atingido. A nonzero
// qtdItemExpedido skips both middle tests and ends in Atingido whatever the total.
DecisaoMinimo decidePedidoMinimo(const ContextoPedidoMinimo& c)
{
    if (c.especiePagamentoCliente != 0)
        return DecisaoMinimo::Isento;
    if ((!c.temMinimo || !c.temItens) && c.qtdItemExpedido == 0)
        return DecisaoMinimo::SemMinimo;
    if (c.pedidoMinimo > c.valorTotal && c.qtdItemExpedido == 0 && c.gravandoOuFechando)
        return c.sair ? DecisaoMinimo::AbaixoSaindo : DecisaoMinimo::Abaixo;
    return DecisaoMinimo::Atingido;
}

QString mensagemPedidoMinimo(double pedidoMinimo, const db::Value& idEspecieCobranca)
{
    return QStringLiteral("O Valor do pedido está abaixo do valor mínimo ( ") + formataMilhar(pedidoMinimo) +
           QStringLiteral(" ) para a Espécie Pagamento ( ") + idEspecieCobranca.toString() + QStringLiteral(" )!");
}

QString mensagemPedidoMinimoSaindo(double pedidoMinimo, const db::Value& idEspecieCobranca)
{
    return mensagemPedidoMinimo(pedidoMinimo, idEspecieCobranca) + QStringLiteral("\rDeseja continuar digitando o pedido?");
}

QString mensagemRemessaSemCliente()
{
    return QStringLiteral("Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.");
}

QString mensagemSemItens() { return QStringLiteral("Atenção! É Necessário informar os itens do pedido."); }

QString mensagemQuantidadePrevista()
{
    return QStringLiteral("Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade "
                          "Prevista para realizar o Fechamento do Pedido!");
}

// In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
double quantidadePrevistaFechada(double totalQuantidadeItem) { return std::nearbyint(totalQuantidadeItem); }

std::optional<AvisoDistribuicao> avisoDistribuicao(const QString& situacaoPed)
{
    if (situacaoPed == QLatin1String("Pendente"))
        return AvisoDistribuicao{QStringLiteral("Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, "
                                                "sendo que no momento da aprovação a distribuição será gerada "
                                                "automativamente!"),
                                 true};
    // Here "Cancelado" is the successful outcome, so it is told as information and not as a
    // warning.
    if (situacaoPed == QLatin1String("Cancelado"))
        return AvisoDistribuicao{
            QStringLiteral("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado."), false};
    return std::nullopt;
}

// Missing permission is tested first and is the only refusal shown as a warning; the others are
// errors. A card payment blocks only once it has a situation, that is, a non-null value. The
// bulletin panel lifts the seal check alone, not the ones before it.
std::optional<RecusaReabertura> recusaReabertura(const ChecagemReabertura& c)
{
    if (c.permiteReabrir != 1)
        return RecusaReabertura{QStringLiteral("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"), false};
    if (c.tipoEspecie == QLatin1String("CT") && !c.cartaoSituacao.isNull())
        return RecusaReabertura{QStringLiteral("Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que "
                                               "possui Pagamento por meio de Cartão de Crédito, porque já foi enviado "
                                               "Requisição de Pré-Autorização para a Operadora do Cartão!"),
                                true};
    if (c.transferencia)
        return RecusaReabertura{QStringLiteral("Operação não permitida! O Pedido ") + c.numeroPedido +
                                    QStringLiteral(" é proveniente de uma transferência e não pode ser alterado nesta tela."),
                                true};
    if (!c.painelBoletim && c.lacrado)
        return RecusaReabertura{QStringLiteral("Operação não permitida! O Pedido ") + c.numeroPedido +
                                    QStringLiteral(" já teve seu romaneio encerrado ao receber o lacre."),
                                true};
    return std::nullopt;
}

} // namespace korva::orders::detalhe

/*
 * Decides how a return bulletin's products become items of the re-invoicing order. The client's
 * registry situation says whether they may come in, nadaARefaturar() drops products with nothing
 * left, and itemRefaturado() joins the bulletin row with the remaining amounts. The functions keep
 * no state and touch neither widgets nor database.
 */
#include "orders/detalhe/boletim_rules.h"
#include "orders/detalhe/item_pedido_chain.h"

namespace korva::orders::detalhe {

RegistroBoletim registroBoletim(const QString& situacaoSintegra)
{
    if (situacaoSintegra == QLatin1String("B"))
        return RegistroBoletim::Bloqueado;
    if (situacaoSintegra == QLatin1String("N"))
        return RegistroBoletim::Pergunta;
    return RegistroBoletim::Segue;
}

QString mensagemClienteBloqueadoSefaz()
{
    return QStringLiteral("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz.");
}

QString perguntaClienteNaoConsultado()
{
    return QStringLiteral("Não foi possível consultar o Cliente na Sefaz.\r\nDeseja continuar a digitação do pedido?\r\n"
                          "Obs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o cliente tenha restrição.");
}

// One of the two being used up is enough: quantity 10 with weight 0 is skipped.
bool nadaARefaturar(const QuantidadeRefaturar& q) { return q.quantidade <= 0 || q.peso <= 0; }

ItemRefaturado itemRefaturado(const LinhaBoletim& linha, const QuantidadeRefaturar& q)
{
    ItemRefaturado i;
    // With 10 units and 250.5 of weight left, type 'P' gives 250.5 and another type gives 10.
    i.quantidade = linha.tipoUnidadeMedida == QLatin1String("P") ? q.peso : q.quantidade;
    i.quantidadePesoBruto = q.pesoBruto;
    i.valorUnitario = linha.valorUnitario;
    i.valorUnitarioTabela = linha.valorUnitarioTabela;
    i.tipoUnidadeMedida = linha.tipoUnidadeMedida;
    // In this branch the dispatched quantity and weight keep their default of 0.
    if (linha.rastreabilidade && linha.modoEmbarqueDevolvido != QLatin1String("B")) {
        i.modoEmbarque = QStringLiteral("L");
        i.travaQtdeItemRefaturado = 1;
    } else {
        i.modoEmbarque = QStringLiteral("B");
        i.quantidadeExpedido = q.quantidade;
        i.quantidadePeso = q.peso;
    }
    i.unidadeMedidaFaturamento = linha.unidadeMedidaFaturamento;
    i.valorUnitarioFaturamento = linha.valorUnitarioFaturamento;
    i.sequencialProdutoFaturamento = linha.sequencialProdutoFaturamento;
    // The returned item's billing quantity only tells whether there is one; the amount comes from
    // the bulletin: its weight for 'KG', its quantity for another unit. Null stays null.
    if (!linha.quantidadeFaturamento.isNull())
        i.quantidadeFaturamento = db::Value(linha.codigoUnidadeMedidaBo != QLatin1String("KG") ? linha.quantidadeBo : linha.pesoBo);
    return i;
}

double valorPendenteItem(double quantidade, double valorUnitario) { return arredonda2(quantidade * valorUnitario); }

QString mensagemSemComposicao() { return QStringLiteral("Este produto não possui composição!"); }

} // namespace korva::orders::detalhe

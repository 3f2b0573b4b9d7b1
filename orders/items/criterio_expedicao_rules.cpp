/*
 * Holds the decisions about shipping criteria as plain functions over values, so that the panel
 * and its dialog need only supply the data and show the outcome. Functions that compute return
 * their result; those that check return silently when the input is acceptable and otherwise throw
 * a refusal. They keep no state, and the order of the tests inside a check decides which message
 * the user sees first.
 */
#include "orders/items/criterio_expedicao_rules.h"

namespace korva::orders::items {

namespace {

[[noreturn]] void recusaSim(const QString& texto)
{
    throw detalhe::PedidoRecusado({texto, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Yes}, {}});
}

// A number as the general format writes it (no trailing zeros, up to 15 significant digits).
QString geral(double v) { return QString::number(v, 'g', 15); }

} // namespace

// The first criterion's text is trimmed before it is compared. Any value other than 'P' or 'V', an
// empty one included, gives locked radios with neither checked.
RadiosCriterio radiosCriterio(const std::optional<QString>& primeiroCriterio, const RadiosCriterio& atual)
{
    if (!primeiroCriterio)
        return {true, atual.producao, atual.validade};
    const QString c = primeiroCriterio->trimmed();
    return {false, c == QLatin1String("P"), c == QLatin1String("V")};
}

// Production wins if both flags are set.
QString tipoCriterio(bool producao, bool validade)
{
    if (producao)
        return QStringLiteral("P");
    if (validade)
        return QStringLiteral("V");
    return QStringLiteral("L");
}

// Both null and 0 mean that the item has no campaign.
void recusaCriterioCampanha(const db::Value& idCampanhaFifo)
{
    if (!idCampanhaFifo.isNull() && idCampanhaFifo.toDouble() != 0)
        recusaSim(QStringLiteral("Para a campanha FIFO o critério de Expedição será incluido automaticamente!"));
}

void recusaCriterioAutomatico(const db::Value& automatico, AcaoCriterio acao)
{
    // Null and values other than 1 count as entered by hand.
    if (automatico.isNull() || automatico.toInt() != 1)
        return;
    recusaSim(acao == AcaoCriterio::Alterar
                  ? QStringLiteral("Critério de Expedição incluido automaticamente, não será possível Alterar !")
                  : QStringLiteral("Critério de Expedição incluido automaticamente, não será possível Excluir !"));
}

void validaDialogoCriterio(const DialogoCriterio& d)
{
    if (d.painelData) {
        if (d.dataInicial.isNull())
            detalhe::recusaInformacao(QStringLiteral("Data Inicial Deve Ser Preenchida."), {QStringLiteral("edtDataInicial")});
        if (d.dataFinal.isNull())
            detalhe::recusaInformacao(QStringLiteral("Data Final Deve Ser Preenchida."), {QStringLiteral("edtDataFinal")});
        // Only the calendar days are compared: a start at 18:00 and an end at 08:00 of the same
        // day pass. The null tests above must come first, as both values are converted here.
        if (d.dataFinal.toDateTime().date() < d.dataInicial.toDateTime().date())
            detalhe::recusaInformacao(QStringLiteral("Data Inicial Deve Ser Menor Que a Data Final"),
                                      {QStringLiteral("edtDataInicial")});
    } else if (d.painelLote && d.numeroLote.trimmed().isEmpty()) {
        detalhe::recusaInformacao(QStringLiteral("Número do Lote dev ser Preenchido."), {QStringLiteral("edtNumeroLote")});
    }
}

// No previous value means a new criterion, so nothing is subtracted: 20 stored and 5 typed give
// 25.
double totalCriterios(double armazenados, std::optional<double> anterior, double digitada)
{
    return armazenados - anterior.value_or(0.0) + digitada;
}

void validaQuantidadeCriterio(const QString& tipoUnidade, double total, double quantidadePedido)
{
    if (tipoUnidade.trimmed() != QLatin1String("U"))
        return;
    // sums of decimal quantities carry the doubles' noise: compared at the quantities' 3 decimals
    if (std::llround(total * 1000) <= std::llround(quantidadePedido * 1000))
        return;
    detalhe::recusaAviso(QStringLiteral("Quantidade do critério(") + geral(total) +
                             QStringLiteral(") deve ser menor ou igual a quantidade do Pedido(") + geral(quantidadePedido) +
                             QStringLiteral(")!!\r\r") +
                             QStringLiteral("Obs: Aqui é considerado a quantidade da composição do produto."),
                         {QStringLiteral("edtQuantidade")});
}

} // namespace korva::orders::items

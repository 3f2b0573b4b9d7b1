/*
 * Decides what the export tab shows and checks the item's figures. Null numbers read as zero
 * throughout, and quantities are compared in whole thousandths so that binary noise cannot decide
 * the result. A check returns quietly when its rule holds and otherwise leaves through a recusa
 * call.
 */
#include "orders/items/exportacao_rules.h"
#include <cmath>

namespace korva::orders::items {

namespace {

double numero(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace

AbaExportacao abaExportacao(const db::Value& utilizaExportacao, const db::Value& subOperacao,
                            const db::Value& vendaExportacaoIndireta)
{
    // A null switch counts as 0, so a missing configuration also leaves the choice to the
    // category; the trim lets a padded 'EXP ' match.
    if (numero(utilizaExportacao) != 0 || subOperacao.toString().trimmed() != QLatin1String("EXP"))
        return {};
    return {true, numero(vendaExportacaoIndireta) == 1};
}

double pesoUnidadeItem(const db::Value& pesoMedio, const std::function<double()>& semMedia)
{
    const double w = numero(pesoMedio);
    return w != 0 ? w : semMedia();
}

double quantidadeQuilos(bool emQuilos, const db::Value& quantidade, const db::Value& quantidadeItem, double pesoUnidade)
{
    return emQuilos ? numero(quantidade) : numero(quantidadeItem) * pesoUnidade;
}

QString numeroGeral(double v)
{
    return QString::number(v, 'g', 15);
}

double arredonda3(double v)
{
    // 7 × 1.2345 is 8.6415 for the user, though its double lies a hair below it
    const double milesimos = QString::number(v * 1000, 'g', 15).toDouble();
    // With 7 × 1.2345 the 15-digit text gives 8641.5, which rounds to 8642 and returns 8.642;
    // rounding the raw product could give 8.641.
    return std::round(milesimos) / 1000;
}

void validaQuantidadeExportada(double exportada, double quantidadePedido)
{
    const double e = arredonda3(exportada), q = arredonda3(quantidadePedido);
    // Whole thousandths make equality exact: 10.0004 and 10 both become 10000 and pass, while
    // 10.001 becomes 10001 and is refused as "maior".
    const long long de = std::llround(e * 1000), dq = std::llround(q * 1000);
    if (de == dq)
        return;
    const QString texto = QStringLiteral("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
                          (de > dq ? QStringLiteral("maior") : QStringLiteral("menor")) +
                          QStringLiteral(" que a quantidade do item do Pedido! Quantidade exportada:") + numeroGeral(e) +
                          QStringLiteral(", Quantidade do pedido:") + numeroGeral(q) +
                          QStringLiteral(".  Por Favor verifique!");
    detalhe::recusaErro(texto);
}

void validaReferencia(const db::Value& numeroRe, const db::Value& quantidadeExportada)
{
    // The R.E. goes first, so a reference lacking both values reports the number; blanks alone
    // count as missing.
    if (numeroRe.isNull() || numeroRe.toString().trimmed().isEmpty())
        detalhe::recusaErro(
            QStringLiteral("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!"),
            {QStringLiteral("DBEditRE")});
    if (numero(quantidadeExportada) <= 0)
        detalhe::recusaErro(QStringLiteral("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!"),
                            {QStringLiteral("DBEditqtd")});
}

void recusaNotaEntrada()
{
    detalhe::recusaAviso(
        QStringLiteral("Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor verifique!"),
        {QStringLiteral("DBEditnota")});
}

} // namespace korva::orders::items

/*
 * Decides what the manifest list and the detail header show, purely from the values passed in,
 * without a query or a form.
 */
#include "manifests/romaneio_rules.h"

namespace korva::manifests {

ListaBotoes botoesDaLista(bool listaVazia, const QString& sequencialNotaSaida, const QString& situacao)
{
    // An empty list counts as open, whatever the other two arguments hold.
    const bool aberto = listaVazia || (sequencialNotaSaida != QLatin1String("1") && situacao != QLatin1String("C"));
    if (aberto)
        return {QStringLiteral("&Altera"), true};
    return {QStringLiteral("&Detalhes"), false};
}

ColunasEmpresa colunasDaEmpresa(const EmpresaRomaneio& e)
{
    if (!e.found)
        return {};
    return {e.tituloIntegracao, e.monitoramentoViagem, e.safeTrace};
}

QString situacaoFiltro(bool cancelados)
{
    return cancelados ? QStringLiteral("C") : QStringLiteral("A");
}

std::optional<bool> cabecalhoLiberado(const QString& formaFaturamento, qint64 possuiPedidoSemFaturar,
                                      qint64 sequencialNotaSaida, qint64 alteraTransbordo)
{
    if (formaFaturamento != QLatin1String("R"))
        return std::nullopt;
    // With form "R", note 1 and no order left to invoice, alteraTransbordo 0 gives false and 1
    // gives true.
    const bool aFaturar = possuiPedidoSemFaturar != 0 || sequencialNotaSaida != 1;
    return aFaturar || alteraTransbordo > 0;
}

} // namespace korva::manifests

/*
 * Decides what a child manifest of a transshipment master starts with, whether it may be written
 * and whether its controls are open. The functions work only on the values handed in and give back
 * a list, a text or a flag; they run no query and show no message, so the caller has to look up
 * the facts first and act on the answer.
 */
#include "manifests/transbordo/transbordo_rules.h"

namespace korva::manifests::transbordo {

const char* const kSemTransportadora = "Atenção! É obrigatório informar uma transportadora!";
const char* const kSemMetodoFrete = "Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta "
                                    "Transportadora! Verifique cadastro de Transportadora, aba Frete Venda!";
const char* const kTransportadoraInativa =
    "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ";
const char* const kMotoristaInativo =
    "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const char* const kEntregadorInativo =
    "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";

QList<QPair<QString, db::Value>> padroesFilho(const MestreTransbordo& m, qint64 numeroFilho)
{
    QList<QPair<QString, db::Value>> out{{QStringLiteral("CODIGO_EMPRESA"), db::Value(m.empresa)},
                                         {QStringLiteral("TRANSBORDO_CARGA"), db::Value(1)}};
    // A null or zero region is left out of the list instead of being set to 0, so a child gets
    // either ten or eleven columns.
    if (!m.regiao.isNull() && m.regiao.toDouble() > 0)
        out.append({QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), m.regiao});
    out.append({{QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"), db::Value(m.numero)},
                {QStringLiteral("DATA"), m.data},
                {QStringLiteral("DATA_SAIDA"), m.dataSaida},
                {QStringLiteral("FRETE"), m.frete},
                {QStringLiteral("TIPO_TRANSPORTE"), m.tipoTransporte},
                {QStringLiteral("EXPEDIDO"), m.expedido},
                {QStringLiteral("LIBERADO"), m.liberado},
                {QStringLiteral("SEQUENCIAL_ROMANEIO"), db::Value(numeroFilho)}});
    return out;
}

std::optional<QString> recusaGravacaoFilho(const GravacaoFilho& g)
{
    if (g.transportadora.isNull())
        return QString::fromUtf8(kSemTransportadora);
    // Tested before the exemption of code 0 below, so carrier 0 needs a freight method too.
    if (!g.metodoFrete)
        return QString::fromUtf8(kSemMetodoFrete);
    // Code 0 passes even when transportadoraAtiva is false; null never gets this far.
    if (g.transportadora.toInt64() != 0 && !g.transportadoraAtiva)
        return QString::fromUtf8(kTransportadoraInativa);
    // An empty optional is not equal to false, so an unnamed driver passes and only a named,
    // inactive one is refused.
    if (g.motoristaAtivo == false)
        return QString::fromUtf8(kMotoristaInativo);
    if (g.entregadorAtivo == false || g.entregador2Ativo == false)
        return QString::fromUtf8(kEntregadorInativo);
    return std::nullopt;
}

bool controlesFilhoHabilitados(bool mestreFaturado, qint64 alteraTransbordo)
{
    // An invoiced master with alteraTransbordo 0 gives false, with 1 true; a master not invoiced
    // gives true whatever the number.
    return !mestreFaturado || alteraTransbordo != 0;
}

} // namespace korva::manifests::transbordo

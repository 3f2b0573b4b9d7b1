/*
 * Turns the manifest row, company and settings into plain values that say what the detail form
 * shows and enables. There is no database or widget access here, so the same input gives the same
 * result. exibicaoDetalhe gathers the whole picture and calls the smaller rules, which can also be
 * used alone when a single field changes.
 */
#include "manifests/romaneio_detalhe_rules.h"

namespace korva::manifests {

QString campoLiberacao(const EmpresaRomaneio& empresa)
{
    return empresa.ramoAtividade == QLatin1String("FRIG") ? QStringLiteral("EXPEDIDO") : QStringLiteral("LIBERADO");
}

CaixaLiberacao caixaLiberacao(const EmpresaRomaneio& empresa, bool liberacaoRomaneio)
{
    // The empty result is hidden and has no caption or column, so the existing binding is left
    // alone.
    if (!liberacaoRomaneio)
        return {};
    if (empresa.ramoAtividade == QLatin1String("FRIG"))
        return {true, QStringLiteral("Liberar para a Expedição"), QStringLiteral("EXPEDIDO"), true};
    return {true, QStringLiteral("Liberar para o Faturamento"), QStringLiteral("LIBERADO"), false};
}

CamposExportacao camposExportacao(bool exportacao)
{
    return {exportacao, exportacao ? Fundo::Branco : Fundo::Botao};
}

LocalExpedicao localExpedicao(const QString& local)
{
    // An empty place counts as local, so a row without one keeps the warehouse disabled.
    const bool soLocal = local.isEmpty() || local == QLatin1String("L");
    return {!soLocal, soLocal ? Fundo::Menu : Fundo::Branco, soLocal};
}

QString freteLetra(const DetalheAjustes& ajustes)
{
    // Without a parameter row the letter is E; with one, only C gives E, and an empty or other
    // value gives D.
    if (!ajustes.temParametros)
        return QStringLiteral("E");
    return ajustes.fretePadrao == QLatin1String("C") ? QStringLiteral("E") : QStringLiteral("D");
}

ExibicaoDetalhe exibicaoDetalhe(const DetalheLinha& linha, const DetalheContexto& ctx)
{
    const DetalheAjustes& a = ctx.ajustes;
    const QString& ramo = ctx.empresa.ramoAtividade;
    ExibicaoDetalhe e;
    e.datasSomenteLeitura = linha.faturado;
    e.novoHabilitado = !linha.faturado && !ctx.semDireitoInclusao;
    e.placaHabilitada = !linha.comPesagem;
    e.modoConsulta = ctx.origem == OrigemAcesso::Preset;
    e.tipoOperacaoVisivel = ctx.empresa.integracaoMultiCte;
    e.horasVisiveis = a.horaSaidaFaturamento;
    e.carregamentoVisivel = a.controleCsn;
    e.cancelamentoVisivel = linha.situacao == QLatin1String("C");
    e.liberacao = caixaLiberacao(ctx.empresa, a.liberacaoRomaneio);
    e.lacreVisivel = ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP");
    e.seloFiscalVisivel = a.seloFiscal;
    const LocalExpedicao local = localExpedicao(linha.localExpedicao);
    e.armazemHabilitado = local.armazemHabilitado;
    e.armazemFundo = local.fundo;
    // Children lock this field unless alteraTransbordo is positive: children with 0 disable it,
    // children with 1 leave it enabled.
    e.transbordoHabilitado = !linha.temFilhos || linha.alteraTransbordo > 0;
    e.mestreHabilitado = linha.possuiRomaneioTransbordo != 1;
    e.aplicaFrete = ctx.abertura == Abertura::Novo;
    const bool carregamento = a.ordemCarregamentoRomaneio == 1;
    e.ordemCaption = carregamento ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
    e.ordemLargura = carregamento ? 100 : 70;
    e.colunasAposReentrega = a.obrigaHorarioRecebimento;
    return e;
}

} // namespace korva::manifests

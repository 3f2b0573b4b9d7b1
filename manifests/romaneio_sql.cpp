/*
 * Supplies the text of the company list and of the manifest number search, and copies the picked
 * row of an opened company list into a plain struct. The row is read by the column aliases that
 * the first statement defines, so an alias and its reader have to change together. Neither
 * statement is run here.
 */
#include "manifests/romaneio_sql.h"

namespace korva::manifests {

// ORDER BY 2 goes by position and sorts on the built text, so "(07) ..." comes before "(12) ...".
// A column put ahead of it would silently change the order of the box.
QStringList empresasSql()
{
    return {"SELECT E.CODIGO_EMPRESA,",
            "       CONCAT('(', TO_CHAR(E.CODIGO_EMPRESA, 'FM09'), ') ', E.RAZAO_SOCIAL) RAZAO_SOCIAL,",
            "       E.RAMO_ATIVIDADE, P.UTILIZA_MONITORAMENTO_VIAGEM,",
            "       CASE WHEN P.LAYOUT_INTEGRACAO = 'R' THEN 'Ravex' ELSE P.LAYOUT_INTEGRACAO END DESCRICAO_TITULO_INTEG,",
            "       P.CAMINHO_EXPORTACAO_XML, P.INTEGRA_SAFE_TRACE,",
            "       COALESCE(P.VERSAO_XML_NFE, '3.10') VERSAO_XML_NFE,",
            "       COALESCE(P.ATIVAR_INTEGRACAO_MULTI_CTE, 0) ATIVAR_INTEGRACAO_MULTI_CTE",
            "  FROM KORVA_FIS.EMPRESA E",
            "  JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
            " WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
            " ORDER BY 2"};
}

EmpresaRomaneio empresaDaLinha(db::Query& q, const db::Value& codigo)
{
    EmpresaRomaneio e;
    // A null code, a closed query or an unknown code gives the default struct. A successful locate
    // also moves the query to the row that all the reads below depend on.
    if (codigo.isNull() || !q.active() || !q.locate(QStringLiteral("CODIGO_EMPRESA"), {codigo}))
        return e;
    auto f = [&q](const char* name) -> db::Field& { return q.fieldByName(QString::fromLatin1(name)); };
    e.found = true;
    e.codigo = f("CODIGO_EMPRESA").asLargeInt();
    e.ramoAtividade = f("RAMO_ATIVIDADE").asString();
    e.integracaoMultiCte = f("ATIVAR_INTEGRACAO_MULTI_CTE").asInteger() == 1;
    e.versaoXmlNfe = f("VERSAO_XML_NFE").asString();
    e.monitoramentoViagem = f("UTILIZA_MONITORAMENTO_VIAGEM").asInteger() == 1;
    e.tituloIntegracao = f("DESCRICAO_TITULO_INTEG").asString();
    e.safeTrace = f("INTEGRA_SAFE_TRACE").asInteger() == 1;
    e.caminhoExportacaoXml = f("CAMINHO_EXPORTACAO_XML").asString();
    return e;
}

// Both dates must be written in the mask that TO_DATE expects: 5 March 2024 becomes '05/03/2024'.
// BETWEEN includes both ends.
QString pesquisaRomaneioSql(qint64 empresa, const QDate& dataInicial, const QDate& dataFinal)
{
    // The company and the dates are written into the text as a number and as dates in
    // the users' notation, as the search dialog takes a finished statement.
    return QStringLiteral("SELECT /*PRG # 4232*/ R.SEQUENCIAL_ROMANEIO \"Código\", SUBSTR(R.OBSERVACOES, 1, 30) "
                          "\"Observação\" FROM KORVA_VEN.ROMANEIO R WHERE R.CODIGO_EMPRESA = %1 "
                          "AND KORVA.TRUNC(R.DATA) BETWEEN TO_DATE('%2', 'DD/MM/YYYY') AND TO_DATE('%3', 'DD/MM/YYYY')")
        .arg(QString::number(empresa), dataInicial.toString(QStringLiteral("dd/MM/yyyy")),
             dataFinal.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace korva::manifests

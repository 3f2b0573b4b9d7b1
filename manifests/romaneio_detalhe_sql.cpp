/*
 * Reads what the manifest detail needs from the database and supplies the statements for its
 * lists. Settings and carrier come back as filled structs, while the list functions return only
 * SQL text for the caller to bind and open. The load has a required order: preencheCargaDoRomaneio
 * writes the manifest numbers to a work table, and the statement of pedidosDaCargaSql then reads
 * its orders through those numbers.
 */
#include "manifests/romaneio_detalhe_sql.h"
#include "platform/db/query.h"

namespace korva::manifests {

DetalheAjustes leAjustesDetalhe(const db::Value& empresa)
{
    db::Query q;
    // The one-row UM source with left joins yields a row even when the general configuration or
    // the company's parameters are absent; their columns are then null.
    q.setSql({"SELECT /*PRG # 4233*/ C.ORDEM_CARREGAMENTO_ROMANEIO, C.UTILIZA_LIBERACAO_ROMANEIO, C.FORMA_FATURAMENTO,",
              "       P.CODIGO_EMPRESA, P.SEQUENCIAL_TRANSPORTADORA, P.FRETE_PADRAO, P.UTILIZA_CONTROLE_CSN,",
              "       COALESCE(P.OBRIGA_INF_HORARIO_RECEBIMENTO, 0) OBRIGA_INF_HORARIO_RECEBIMENTO,",
              "       COALESCE(P.HORA_SAIDA_FATURAMENTO, 0) HORA_SAIDA_FATURAMENTO, P.UTILIZA_SELO_FISCAL",
              "  FROM (SELECT 1) UM",
              "  LEFT JOIN LATERAL (SELECT * FROM KORVA.CONFIG_KORVA LIMIT 1) C ON TRUE",
              "  LEFT JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    q.open();
    auto f = [&q](const char* name) -> db::Field& { return q.fieldByName(QString::fromLatin1(name)); };
    DetalheAjustes a;
    a.ordemCarregamentoRomaneio = f("ORDEM_CARREGAMENTO_ROMANEIO").asLargeInt();
    a.liberacaoRomaneio = f("UTILIZA_LIBERACAO_ROMANEIO").asLargeInt() == 1;
    a.formaFaturamento = f("FORMA_FATURAMENTO").asString();
    // P.CODIGO_EMPRESA is the join key, so it is null exactly when no parameter row matched.
    // freteLetra relies on this to tell a missing row from an empty FRETE_PADRAO.
    a.temParametros = !f("CODIGO_EMPRESA").isNull();
    if (!f("SEQUENCIAL_TRANSPORTADORA").isNull())
        a.transportadoraPadrao = f("SEQUENCIAL_TRANSPORTADORA").asLargeInt();
    a.fretePadrao = f("FRETE_PADRAO").asString();
    a.controleCsn = f("UTILIZA_CONTROLE_CSN").asLargeInt() == 1;
    a.obrigaHorarioRecebimento = f("OBRIGA_INF_HORARIO_RECEBIMENTO").asLargeInt() == 1;
    a.horaSaidaFaturamento = f("HORA_SAIDA_FATURAMENTO").asLargeInt() == 1;
    a.seloFiscal = f("UTILIZA_SELO_FISCAL").asLargeInt() == 1;
    return a;
}

QList<qint64> preencheCargaDoRomaneio(qint64 sequencialRomaneio)
{
    db::Query q;
    // Replaces the list under key 1 in a single statement: the old numbers go, then the manifest
    // and its transshipment children go in. For manifest 50 with children 51 and 52, the table
    // receives 50, 51 and 52. A null TRANSBORDO_CARGA counts as 0 and leaves that child out.
    q.setSql({"WITH LIMPA AS (DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)",
              "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO)",
              "SELECT 1, CAST(:SEQUENCIAL_ROMANEIO AS NUMERIC)",
              " UNION ALL",
              "SELECT 1, R.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.ROMANEIO R",
              " WHERE R.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO",
              "   AND COALESCE(R.TRANSBORDO_CARGA, 0) = 1",
              "RETURNING NUMERO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(sequencialRomaneio);
    q.open();
    QList<qint64> filhos;
    // RETURNING hands back the inserted numbers, the manifest's own among them; skipping it leaves
    // 51 and 52 in the example.
    for (q.first(); !q.eof(); q.next())
        if (q.field(0).asLargeInt() != sequencialRomaneio)
            filhos << q.field(0).asLargeInt();
    return filhos;
}

TransportadoraDetalhe leTransportadora(qint64 sequencialTransportadora)
{
    db::Query q;
    q.setSql({"SELECT /*PRG # 4233*/ RAZAO_SOCIAL, GERAR_CONHECIMENTO_TRANSPORTE,",
              "       UTILIZA_SISTEMA_MONITORAMENTO, ID_ENTIDADE, PLACA_VEICULO, UF_PLACA",
              "  FROM KORVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"});
    q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setAsLargeInt(sequencialTransportadora);
    q.open();
    TransportadoraDetalhe t;
    // An unknown carrier returns the untouched struct, so callers must look at found before using
    // the other fields.
    if (q.isEmpty())
        return t;
    auto v = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); };
    t.found = true;
    t.razaoSocial = v("RAZAO_SOCIAL");
    t.geraConhecimento = v("GERAR_CONHECIMENTO_TRANSPORTE").toInt64() == 1;
    t.utilizaMonitoramento = v("UTILIZA_SISTEMA_MONITORAMENTO");
    t.entidade = v("ID_ENTIDADE");
    t.placa = v("PLACA_VEICULO");
    t.ufPlaca = v("UF_PLACA");
    return t;
}

QString veiculoDescricaoSql()
{
    return QStringLiteral("SELECT SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(:CODIGO), 1, 100)");
}

QString funcionarioNomeSql()
{
    return QStringLiteral("SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO");
}

QString regiaoVendaNomeSql()
{
    return QStringLiteral("SELECT NOME FROM KORVA_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :CODIGO");
}

// Works with a statement that names its parameter CODIGO and has the wanted text in its first
// column, as the three above do. A missing row and a null name both come back as a null value.
db::Value nomeDoCodigo(const QString& sql, qint64 codigo)
{
    db::Query q;
    q.setSql({sql});
    q.paramByName(QStringLiteral("CODIGO")).setAsLargeInt(codigo);
    q.open();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

QStringList ufSql()
{
    // Adds a null entry to the states and drops the '.' row. The sort sits in the subquery, so it
    // covers the states alone.
    return {"SELECT CAST(NULL AS VARCHAR) UF UNION ALL",
            "SELECT UF FROM (SELECT UF FROM KORVA_MAT.ESTADO WHERE UF <> '.' ORDER BY UF) U"};
}

QStringList modalidadeFreteSql()
{
    // The first character of the version decides the list: "4.00" gives 4, above 3, and lists
    // every mode, while "3.10" gives 3 and leaves only 0, 1, 2 and 9.
    return {"SELECT M.CODIGO_MODALIDADE_FRETE,",
            "       SUBSTR(CONCAT(M.CODIGO_MODALIDADE_FRETE, ' - ', M.DESCRICAO), 1, 120) DESCRICAO",
            "  FROM KORVA_FIS.MODALIDADE_FRETE_NFE M",
            " WHERE CAST(SUBSTR(:VERSAO_XML_NFE, 1, 1) AS NUMERIC) > 3 OR M.CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 9)",
            " ORDER BY M.CODIGO_MODALIDADE_FRETE"};
}

QStringList tipoOperacaoTranspSql()
{
    // ORDER BY 2 sorts the combined text, so a code of 10 comes before a code of 2.
    return {"SELECT T.ID_TIPO_OPERACAO_TRANSP, CONCAT(T.CODIGO_INTEGRACAO_MULTICTE, ' - ', T.DESCRICAO) DESCRICAO",
            "  FROM KORVA_VEN.TIPO_OPERACAO_TRANSP T ORDER BY 2"};
}

QStringList pedidosDaCargaSql()
{
    // Left joins keep an order listed when its client, sector or city is missing. A null REENTREGA
    // shows as 'Não', and orders with the same loading position follow their sequence number.
    return {"SELECT /*PRG # 4233*/ P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
            "       C.CGC, P.DATA_ENTREGA, P.SITUACAO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO, P.CODIGO_REPRESENTANTE,",
            "       CASE WHEN COALESCE(P.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,",
            "       SE.DESCRICAO DESCRICAO_SETOR_ENTREGA, C.HORARIO_RECEBIMENTO, CI.DESCRICAO CIDADE",
            "  FROM KORVA_VEN.PEDIDO P",
            "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
            "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA",
            "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE",
            " WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT I.NUMERO FROM KORVA.CLAUSULA_IN I WHERE I.CHAVE = 1)",
            " ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO"};
}

} // namespace korva::manifests

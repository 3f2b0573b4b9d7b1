/*
 * Builds the query for choosing a manifest and the check that a typed number belongs to that same
 * choice. Both wrap one shared body, so a change to its conditions reaches the list and the check
 * together.
 */
#include "manifests/adiciona_pedido/seleciona_romaneio_sql.h"

namespace korva::manifests::adiciona_pedido::sql {

namespace {

QString corpo(const QString& filtro)
{
    // Missing values count as open: a null SITUACAO reads as 'A' and a null EXPEDIDO as 0. The
    // date limit is midnight 90 days back, so that whole day is included.
    const QString comuns = QStringLiteral(
        " WHERE R.NUMERO_LACRE IS NULL\n"
        "   AND R.DATA >= CAST(CAST(KORVA.SYSDATE() AS DATE) - 90 AS TIMESTAMP)\n"
        "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND COALESCE(R.SITUACAO, 'A') <> 'C'\n"
        "   AND COALESCE(R.EXPEDIDO, 0) = 0\n");
    if (filtro == QLatin1String("R"))
        return QStringLiteral("SELECT /*PRG# 0274*/ DISTINCT R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\",\n"
                              "       RV.NOME \"Região de Venda\"\n"
                              "  FROM KORVA_VEN.ROMANEIO R\n"
                              "  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\n"
                              "  JOIN KORVA_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\n"
                              "                                  AND RU.USUARIO = R.USUARIO_VISTO\n")
               + comuns;
    // Any filter other than "R" lands here. The inner join to PEDIDO leaves out manifests without
    // orders; DISTINCT folds orders of one team into one row, but orders of two teams still give
    // two rows.
    return QStringLiteral("SELECT /*PRG# 0274*/ DISTINCT R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\",\n"
                          "       EV.DESCRICAO \"Equipe de Venda\"\n"
                          "  FROM KORVA_VEN.ROMANEIO R\n"
                          "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
                          "  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA\n"
                          "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
                          "                                         AND EVU.USERNAME = R.USUARIO_VISTO\n")
           + comuns;
}

} // namespace

QString listaRomaneiosSelecao(const QString& filtro)
{
    // ORDER BY 1 sorts by the manifest number, the first column of either body.
    return corpo(filtro) + QStringLiteral("/* Clausula WHERE */\n/* Clausula ORDER BY */\n ORDER BY 1");
}

QString romaneioNaSelecao(const QString& filtro)
{
    // Returns one row when the number is in the list and none otherwise; LIMIT 1 covers a manifest
    // listed under several teams. The quoted alias must match the one in the body.
    return QStringLiteral("SELECT X.\"Romaneio\" FROM (\n") + corpo(filtro)
           + QStringLiteral(") X WHERE X.\"Romaneio\" = :NUMERO LIMIT 1");
}

} // namespace korva::manifests::adiciona_pedido::sql

/*
 * Builds the SQL texts, in PostgreSQL's dialect, for working on one manifest: reading its state,
 * creating it, linking, removing and reordering its orders, and releasing it. The functions only
 * return text with named parameters and run nothing themselves. Most statements are keyed by
 * :ROMANEIO, the number that criaRomaneio returns, so a new manifest has to be created before they
 * can apply to it.
 */
#include "manifests/adiciona_pedido/adiciona_pedido_sql.h"

namespace korva::manifests::adiciona_pedido::sql {

// An order counts as Marchant when two things hold: its representative's commission type has
// composition 'R', and representative and customer are the same entity. The panel's E_MARCHANT
// column applies the same pair of tests, so a change to one has to be made in the other.
QStringList marchantRomaneio()
{
    return {
        "SELECT /*PRG# 6544*/ COUNT(*) QUANTIDADE",
        "  FROM KORVA_VEN.PEDIDO P",
        "  JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE",
        "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
        "  JOIN KORVA_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO",
        " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO",
        "   AND R.ID_ENTIDADE = C.ID_ENTIDADE",
        "   AND TC.COMPOSICAO = 'R'",
    };
}

// EXISTS keeps the answer to a single row however many integration records the orders have. A null
// integration state is read as 'P' and so does not count as routed. The LEFT JOIN keeps the
// manifest's row when the company has no parameters; both router texts are then empty.
QStringList verificaRoteirizacao()
{
    return {
        "SELECT /*PRG# 6544*/",
        "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO P",
        "                           JOIN KORVA_VEN.PEDIDO_INTEGRACAO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                          WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO",
        "                            AND COALESCE(I.SITUACAO_INTEGRACAO, 'P') IN ('E', 'R')) THEN 1 ELSE 0 END",
        "         POSSUI_ROTEIRIZACAO,",
        "       CASE COALESCE(PA.LAYOUT_EXPORTACAO_DADOS, 0) WHEN 1 THEN 'Roteirizador'",
        "            WHEN 2 THEN 'Roteirizador Visilog' WHEN 3 THEN 'Pathfind' ELSE '' END ROTEIRIZADOR,",
        "       CASE COALESCE(PA.LAYOUT_EXPORTACAO_DADOS, 0) WHEN 1 THEN 'Integrado pleo Roteirizador'",
        "            WHEN 2 THEN 'Integrado pleo Roteirizador Visilog' WHEN 3 THEN 'Integrado pleo Pathfind'",
        "            ELSE '' END DESCRICAO_ROTEIRIZACAO",
        "  FROM KORVA_VEN.ROMANEIO R",
        "  LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        " WHERE R.SEQUENCIAL_ROMANEIO = :ROMANEIO",
    };
}

QString permiteAlterarRomIntegrado()
{
    return QStringLiteral("SELECT CASE WHEN KORVA_VEN.PERMITE_ALTERAR_ROM_INTEGRADO() THEN 1 ELSE 0 END");
}

// MAX without GROUP BY yields a row even when the manifest has no orders, and COALESCE turns its
// NULL into 0. With positions 1, 2 and 5 the result is 5, not the number of orders.
QString ordemCarregamento()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ COALESCE(MAX(P.ORDEM_CARREGAMENTO), 0) FROM KORVA_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO");
}

// OBJETO_CUSTO is 0 both for an order without a category and for a category without a cost object;
// TEM_CATEGORIA tells the two apart. ANY over the array lets one statement serve any number of
// orders, and the rows come back in no promised order.
QString objetosCustoPedidos()
{
    return QStringLiteral(
        "SELECT /*PRG# 6544*/ P.SEQUENCIAL_PEDIDO,"
        "       CASE WHEN CAT.SEQUENCIAL_CATEGORIA_PEDIDO IS NULL THEN 0 ELSE 1 END TEM_CATEGORIA,"
        "       COALESCE(CAT.CODIGO_OBJETO_CUSTO, 0) OBJETO_CUSTO"
        "  FROM KORVA_VEN.PEDIDO P"
        "  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
        " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:PEDIDOS AS NUMERIC[]))");
}

QString objetoCustoRomaneio()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ COALESCE(R.CODIGO_OBJETO_CUSTO, 0) FROM KORVA_VEN.ROMANEIO R"
                          " WHERE R.SEQUENCIAL_ROMANEIO = :ROMANEIO");
}

QString fretePadrao()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ PA.FRETE_PADRAO FROM KORVA_VEN.PARAMETROS PA"
                          " WHERE PA.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// The number is drawn from the sequence and handed back by RETURNING in one statement, so no
// second query is needed to find it. USUARIO_VISTO receives the session user, which is what the
// open-manifest queries below filter on.
QString criaRomaneio()
{
    return QStringLiteral(
        "INSERT /*PRG# 6544*/ INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,"
        "       SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE)"
        " VALUES (NEXTVAL('KORVA_VEN.SQ_ROMANEIO'), :CODIGO_EMPRESA, KORVA.SYSDATE(), :DATA_SAIDA,"
        "         :SEQUENCIAL_REGIAO_VENDA, KORVA.USUARIO(), :CODIGO_OBJETO_CUSTO, :CODIGO_MODALIDADE_FRETE)"
        " RETURNING SEQUENCIAL_ROMANEIO");
}

// PEDIDOS and INDICES run in parallel, as reunidosDaLista fills them: entry n of one belongs to
// entry n of the other. The casts fix the parameter types, whatever form the values are bound in.
QString vinculaPedidos()
{
    return QStringLiteral(
        "SELECT /*PRG# 6544*/ X FROM KORVA_VEN.ADICIONA_PEDIDO_VINCULA(:ROMANEIO, CAST(:PEDIDOS AS NUMERIC[]),"
        " CAST(:INDICES AS INTEGER[]), CAST(:USUARIOS AS TEXT[]), CAST(:DATAS AS TIMESTAMP[]),"
        " CAST(:NUMERACAO AS INTEGER), CAST(:ZERO_POR_ULTIMO AS BOOLEAN)) X");
}

QString removePedidos()
{
    return QStringLiteral(
        "SELECT /*PRG# 6544*/ REMOVIDOS, RESTANTES, CASE WHEN EXCLUIDO THEN 1 ELSE 0 END EXCLUIDO"
        "  FROM KORVA_VEN.ADICIONA_PEDIDO_REMOVE(:ROMANEIO, CAST(:PEDIDOS AS NUMERIC[]), CAST(:ZERO_POR_ULTIMO AS BOOLEAN),"
        "       CAST(:SEM_LOTES AS NUMERIC[]))");
}

QString adiantaOrdem()
{
    return QStringLiteral("SELECT KORVA_VEN.PKG_PEDIDO_ADIANTA_ORDEM_CARREGAMENTO(:ROMANEIO, :PEDIDO)");
}

QString retardaOrdem()
{
    return QStringLiteral("SELECT KORVA_VEN.PKG_PEDIDO_RETARDA_ORDEM_CARREGAMENTO(:ROMANEIO, :PEDIDO)");
}

// COALESCE matters here: a null SITUACAO compared with 'C' would give NULL and drop the manifest
// from the count. These conditions match those of pesquisaRomaneiosAbertos and must change
// together, or the count and the listing disagree.
QString romaneiosAbertosUsuario()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ COUNT(*) FROM KORVA_VEN.ROMANEIO R"
                          " WHERE R.USUARIO_VISTO = KORVA.USUARIO() AND R.EXPEDIDO = 0"
                          "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND COALESCE(R.SITUACAO, 'A') <> 'C'");
}

QString pesquisaRomaneiosAbertos()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\"\n"
                          "  FROM KORVA_VEN.ROMANEIO R\n"
                          " WHERE R.USUARIO_VISTO = KORVA.USUARIO()\n"
                          "   AND R.EXPEDIDO = 0\n"
                          "   AND COALESCE(R.SITUACAO, 'A') <> 'C'\n"
                          "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                          "/* Clausula WHERE */\n"
                          "/* Clausula ORDER BY */\n"
                          " ORDER BY R.SEQUENCIAL_ROMANEIO");
}

// Setting EXPEDIDO to 1 also takes the manifest out of both open-manifest queries, which ask for
// 0.
QString liberaRomaneio()
{
    return QStringLiteral("UPDATE /*PRG# 6544*/ KORVA_VEN.ROMANEIO SET EXPEDIDO = 1, OBSERVACOES = :OBSERVACOES"
                          " WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO");
}

QString parametroEmpresa(const QString& coluna)
{
    // A column name cannot be a bound parameter, so it goes into the text as a quoted identifier,
    // with inner quotes doubled to keep it one identifier. Quoting makes PostgreSQL
    // case-sensitive, hence the lower case: ABC becomes PA."abc", the name an unquoted ABC would
    // fold to.
    QString c = coluna;
    c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("SELECT PA.\"%1\" FROM KORVA_VEN.PARAMETROS PA WHERE PA.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        .arg(c.toLower());
}

QString inverteOrdem() { return QStringLiteral("SELECT KORVA_VEN.ADICIONA_PEDIDO_INVERTE_ORDEM(:ROMANEIO)"); }

} // namespace korva::manifests::adiciona_pedido::sql

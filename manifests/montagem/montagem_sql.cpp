/*
 * Builds the SQL text of load assembly: the routing check, the orders in dispatch, the customers
 * of a sector, the link and removal calls, and the items of one order. Nothing runs here; the
 * caller binds the named parameters and reads the result by column name, so both sets of names are
 * a contract with it. Linking and removing are done by database functions called from a SELECT, so
 * their outcome comes back as rows.
 */
#include "manifests/montagem/montagem_sql.h"
#include "manifests/carga/carga_listas_sql.h"

namespace korva::manifests::montagem {

QStringList verificaRoteirizacaoSql()
{
    // The LEFT JOIN keeps the manifest when its company has no parameter row. LAYOUT is then 0,
    // which matches no CASE branch, so both texts are null. DESCRICAO_ROTEIRIZACAO is also null
    // for a manifest that is not routed, while ROTEIRIZADOR depends on the layout alone.
    return {
        "SELECT /*PRG #4712*/ X.POSSUI_ROTEIRIZACAO,",
        "       CASE WHEN X.POSSUI_ROTEIRIZACAO = 1 THEN",
        "         CASE X.LAYOUT WHEN 1 THEN 'Integrado peLo Roteirizador'",
        "                       WHEN 2 THEN 'Integrado pelo Roteirizador Visilog'",
        "                       WHEN 3 THEN 'Integrado pelo Pathfind' END END DESCRICAO_ROTEIRIZACAO,",
        "       CASE X.LAYOUT WHEN 1 THEN 'Roteirizador' WHEN 2 THEN 'Roteirizador Visilog'",
        "                     WHEN 3 THEN 'Pathfind' END ROTEIRIZADOR,",
        "       CASE WHEN KORVA_VEN.PERMITE_ALTERAR_ROM_INTEGRADO() THEN 1 ELSE 0 END PERMITE_ALTERAR",
        "  FROM (SELECT CASE WHEN KORVA_VEN.ROMANEIO_ROTEIRIZADO(R.SEQUENCIAL_ROMANEIO) THEN 1 ELSE 0 END POSSUI_ROTEIRIZACAO,",
        "               COALESCE(PA.LAYOUT_EXPORTACAO_DADOS, 0) LAYOUT",
        "          FROM KORVA_VEN.ROMANEIO R",
        "          LEFT JOIN KORVA_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA",
        "         WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) X",
    };
}

QStringList pedidosExpedidosSql()
{
    // DISTINCT sits in the inner query because a window count is computed before DISTINCT at the
    // same level: two orders sharing number 500 give one row and count as 1. EXISTS keeps an order
    // with several lots from being repeated.
    return {
        "SELECT /*PRG #4712*/ E.NUMERO_PEDIDO, COUNT(*) OVER () QTD_PEDIDOS_EXPEDIDOS",
        "  FROM (SELECT DISTINCT P.NUMERO_PEDIDO",
        "          FROM KORVA_VEN.PEDIDO P",
        "         WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:PEDIDOS AS NUMERIC[]))",
        "           AND COALESCE(P.REENTREGA, 0) = 0",
        "           AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I",
        "                         JOIN KORVA_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
        "                        WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) E",
        " ORDER BY E.NUMERO_PEDIDO",
    };
}

QStringList clientesSetorSql()
{
    // DISTINCT returns a customer once, however many orders he has in the sector.
    return {"SELECT DISTINCT S.CODIGO_CLIENTE",
            "  FROM KORVA_VEN.MONTAGEM_PEDIDOS_SETOR(:CODIGO_EMPRESA, :ID_SETOR_ENTREGA, :ID_CIDADE) S",
            " ORDER BY S.CODIGO_CLIENTE"};
}

QString vinculaPedidoSql()
{
    return QStringLiteral("SELECT KORVA_VEN.MONTAGEM_VINCULA_PEDIDO(:PEDIDO, :ROMANEIO, :ROMANEIO_LISTADO, :USUARIO) RESULTADO");
}

QString vinculaReentregaSql()
{
    return QStringLiteral("SELECT KORVA_VEN.MONTAGEM_VINCULA_REENTREGA(:PEDIDO, :ROMANEIO, :BOLETIM, :USUARIO) RESULTADO");
}

QString vinculaSetorSql()
{
    // Each list is bound as one text parameter such as "{1,2,3}" and cast to an array by the
    // server. The orders come back one per row in PEDIDO.
    return QStringLiteral(
        "SELECT S.PEDIDO FROM KORVA_VEN.MONTAGEM_ATRIBUI_SETOR(:CODIGO_EMPRESA, :ID_SETOR_ENTREGA, :ID_CIDADE, :ROMANEIO,"
        " CAST(:CLIENTES AS NUMERIC[]), CAST(:USUARIOS AS TEXT[]), TRUE) S(PEDIDO)");
}

QString removeSql()
{
    return QStringLiteral("SELECT R.PEDIDO FROM KORVA_VEN.MONTAGEM_REMOVE(:ROMANEIO, CAST(:PEDIDOS AS NUMERIC[]),"
                          " CAST(:BOLETINS AS NUMERIC[]), CAST(:REENTREGAS AS BOOLEAN[])) R(PEDIDO)");
}

QStringList itensPedidoSql()
{
    // The spliced lines must stay between "COALESCE(" and ", 0) VALOR_TOTAL", as they form its
    // first argument. The UNION matches columns by position, so a column added to one branch needs
    // its partner in the other. The second branch gives an order without items a single line,
    // under that one calculation setting: the first 50 characters of its note, quantity 1 and no
    // cut. Example: 10 ordered, 7 to invoice, price 20 less 5% gives a net price of 19, 133.00 to
    // invoice and 57.00 cut.
    return QStringList{
        "SELECT /*PRG #4712*/ X.*, X.QUANTIDADE - X.QUANTIDADE_FATURAR QUANTIDADE_CORTE,",
        // The cut quantity at the discounted price: an item not cut is worth nothing here.
        "       ROUND((X.QUANTIDADE - X.QUANTIDADE_FATURAR) * X.PRECO_LIQUIDO, 2) VALOR_TOTAL_CORTE",
        "  FROM (SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO_FATURAMENTO DESCRICAO,",
        "               COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
        "               COALESCE(I.QUANTIDADE, 0) QUANTIDADE, COALESCE(I.QUANTIDADE_FATURAR, 0) QUANTIDADE_FATURAR,",
        "               COALESCE(",
    } + carga::valorItemSql() + QStringList{
        "               , 0) VALOR_TOTAL,",
        "               ROUND(COALESCE(I.QUANTIDADE_FATURAR, 0) * COALESCE(I.VALOR_UNITARIO, 0)",
        "                     * (1 - COALESCE(I.DESCONTO, 0) / 100), 2) VALOR_TOTAL_FATURAR,",
        "               COALESCE(I.VALOR_UNITARIO, 0) * (1 - COALESCE(I.DESCONTO, 0) / 100) PRECO_LIQUIDO",
        "          FROM KORVA_VEN.ITEM_PEDIDO I",
        "          JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        "        UNION ALL",
        "        SELECT CAST(NULL AS VARCHAR), SUBSTR(P.OBSERVACAO, 1, 50), CAST(NULL AS VARCHAR), 1, 1, 0, 0, 0",
        "          FROM KORVA_VEN.PEDIDO P",
        "         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
        "           AND (SELECT MAX(K.CALCULO_FATURAMENTO) FROM KORVA.CONFIG_KORVA K) = 'METODO_D'",
        "           AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) X",
        "/* Clausula ORDER BY */",
        " ORDER BY X.CODIGO_PRODUTO",
    };
}

} // namespace korva::manifests::montagem

/*
 * Builds the SQL text that condenses a whole order list into the rows its rules need, and the text
 * that turns order keys into order numbers. The caller's list becomes the CTE L; V adds overdue
 * titles, X marks the Marchant type and cost object, Y numbers the orders within each group, and
 * the last SELECT filters on those marks. Nothing is run here, and the parameters inside the given
 * list stay for the caller to bind.
 */
#include "manifests/adiciona_pedido/adiciona_todos_sql.h"
#include "core/overdue_customer.h"

namespace korva::manifests::adiciona_pedido::sql {

QStringList resumoDaLista(const QStringList& lista)
{
    QStringList s{
        // The list once, numbered in its own order (a subquery keeps its ORDER BY).
        "WITH L AS MATERIALIZED (SELECT ROW_NUMBER() OVER () K, L0.SEQUENCIAL_PEDIDO, L0.NUMERO_PEDIDO, L0.CODIGO_EMPRESA,",
        "                               L0.CODIGO_CLIENTE, L0.DATA_EMISSAO, L0.SEQUENCIAL_REGIAO_VENDA,",
        "                               L0.CODIGO_MODALIDADE_FRETE, L0.COMPOSICAO, L0.QTDE_MARCHANT,",
        "                               L0.SEQUENCIAL_CATEGORIA_PEDIDO",
        "                          FROM (",
    };
    // The list goes in whole as a subquery, so it must be a complete SELECT that yields every
    // column L names.
    s << lista;
    s << ") L0),";
    // The overdue customers' earliest titles, as the check of every order reads them.
    s << "V AS (";
    // V comes after L so that it can read L's customers; it must give at most one row per
    // customer, or the final join would repeat orders.
    s << core::overdueTitlesSql(QStringLiteral("ARRAY(SELECT DISTINCT L.CODIGO_CLIENTE FROM L)"));
    s << QStringList{
        "),",
        "X AS (SELECT L.*, CASE WHEN L.COMPOSICAO = 'R' AND L.QTDE_MARCHANT > 0 THEN 1 ELSE 0 END TIPO_MARCHANT,",
        "             CASE WHEN CAT.SEQUENCIAL_CATEGORIA_PEDIDO IS NULL THEN 0 ELSE 1 END TEM_CATEGORIA,",
        "             COALESCE(CAT.CODIGO_OBJETO_CUSTO, 0) OBJETO_CUSTO",
        "        FROM L",
        "        LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = L.SEQUENCIAL_CATEGORIA_PEDIDO),",
        "Y AS (SELECT X.*, ROW_NUMBER() OVER (PARTITION BY X.TIPO_MARCHANT, X.TEM_CATEGORIA, X.OBJETO_CUSTO ORDER BY X.K) NO_OBJETO",
        "        FROM X)",
        "SELECT Y.K, Y.SEQUENCIAL_PEDIDO, Y.NUMERO_PEDIDO, Y.CODIGO_EMPRESA, Y.CODIGO_CLIENTE, Y.DATA_EMISSAO,",
        "       Y.SEQUENCIAL_REGIAO_VENDA, Y.CODIGO_MODALIDADE_FRETE, Y.COMPOSICAO, Y.QTDE_MARCHANT, Y.TEM_CATEGORIA,",
        "       Y.OBJETO_CUSTO, CASE WHEN Y.NO_OBJETO = 1 THEN 1 ELSE 0 END PRIMEIRO_DO_OBJETO,",
        "       V.RAZAO_SOCIAL VENCIDO_RAZAO_SOCIAL, V.DATA_VENCIMENTO VENCIDO_DESDE,",
        "       CASE WHEN Y.K = 1 THEN (SELECT CAST(ARRAY_AGG(L.SEQUENCIAL_PEDIDO ORDER BY L.K) AS TEXT) FROM L) END PEDIDOS",
        "  FROM Y",
        "  LEFT JOIN V ON V.CODIGO_CLIENTE = Y.CODIGO_CLIENTE",
        " WHERE Y.K = 1 OR Y.TIPO_MARCHANT = 1 OR Y.NO_OBJETO = 1 OR V.CODIGO_CLIENTE IS NOT NULL",
        " ORDER BY Y.K",
    };
    return s;
}

QString numerosPedidos()
{
    // ANY picks the orders and ARRAY_POSITION restores the array's order: {30,10,20} gives the
    // numbers of 30, 10 and 20. A repeated key gives one row, at its first place.
    return QStringLiteral("SELECT P.NUMERO_PEDIDO FROM KORVA_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:PEDIDOS AS NUMERIC[]))"
                          " ORDER BY ARRAY_POSITION(CAST(:PEDIDOS AS NUMERIC[]), P.SEQUENCIAL_PEDIDO)");
}

} // namespace korva::manifests::adiciona_pedido::sql

/*
 * Builds the SQL text for reading and changing an order's distribution, in PostgreSQL syntax. The
 * table keeps its stores and quantities in 50 numbered column pairs, so cadaColuna generates the
 * repeated parts, and a single column's number passes through colunaValida before it enters a
 * statement. On confirmation the order is travaPedido, completaLinhas, localizaColuna, then
 * liberaColuna and gravaColunaCliente; excluiDistribuicao takes the place of everything after the
 * lock when no store remains. redesLojas embeds localizaColuna, so the picker and the confirmation
 * read occupied columns by the same rule.
 */
#include "orders/detalhe/distribuicao/distribuicao_rede_sql.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"

namespace korva::orders::distribuicao::sql {

namespace {

// "<prefix>1<suffix>, <prefix>2<suffix>, ..." for the 50 columns, one line each.
QStringList cadaColuna(const QString& modelo, const QString& separador = QStringLiteral(","))
{
    // arg() replaces all occurrences of %1 in the model, so a line may name its column several
    // times. The last line gets no separator.
    QStringList r;
    for (int n = 1; n <= kColunas; ++n)
        r << modelo.arg(n) + (n < kColunas ? separador : QString());
    return r;
}

// The distribution rows of the order's items.
const QString kLinhasDoPedido = QStringLiteral(
    " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO I"
    " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");

} // namespace

QStringList itemDistribuicaoRede()
{
    // Items come from a LEFT JOIN, so one without a distribution row is still listed, with null
    // stores and quantities.
    QStringList s{QStringLiteral("SELECT D.ID_PEDIDO_DISTRIBUICAO_REDE,")};
    // These models carry their own comma, kept on the 50th line too because more select items
    // follow.
    s << cadaColuna(QStringLiteral("       D.CODIGO_CLIENTE_%1,"), {});
    s << cadaColuna(QStringLiteral("       D.QUANTIDADE_%1,"), {});
    s << cadaColuna(QStringLiteral("       (SELECT C.NOME_FANTAZIA FROM KORVA_FIN.CLIENTE C"
                                   " WHERE C.CODIGO_CLIENTE = D.CODIGO_CLIENTE_%1) NOME_FANTASIA_%1,"), {});
    // Each quantity needs its COALESCE: a single null would make the whole sum null.
    s << QStringLiteral("       (") << cadaColuna(QStringLiteral("COALESCE(D.QUANTIDADE_%1, 0)"), QStringLiteral(" +"))
      << QStringLiteral("       ) TOTAL_DISTRIBUIDO,");
    // QUANTIDADE_ITEM turns a weight into units: 12 at a unit weight of 4 gives 3, while 2 at 4
    // gives 0.5, which is below one and counts as 1. Shipped items (EXPEDIDO = 1) use the shipped
    // figures when these are neither null nor zero.
    s << QStringLiteral("       PR.CODIGO_PRODUTO, PR.DESCRICAO, IT.QUANTIDADE,")
      << QStringLiteral("       CASE IT.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'UN' WHEN 'P' THEN 'KG' END TIPO_UNIDADE_MEDIDA,")
      << QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 THEN")
      << QStringLiteral("              CASE WHEN COALESCE(IT.QUANTIDADE_PESO, 0) <> 0 THEN IT.QUANTIDADE_PESO ELSE IT.QUANTIDADE END")
      << QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * W.PESO")
      << QStringLiteral("            ELSE COALESCE(IT.QUANTIDADE, 0) END PESO_ITEM,")
      // an item sold by weight whose product weighs nothing counts as one unit
      << QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 THEN")
      << QStringLiteral("              CASE WHEN COALESCE(IT.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN IT.QUANTIDADE_EXPEDIDO ELSE IT.QUANTIDADE END")
      << QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(IT.QUANTIDADE, 1)")
      << QStringLiteral("            WHEN W.PESO <> 0 AND IT.QUANTIDADE / W.PESO >= 1 THEN IT.QUANTIDADE / W.PESO")
      << QStringLiteral("            ELSE 1 END QUANTIDADE_ITEM")
      << QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT")
      << QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO")
      << QStringLiteral("  LEFT JOIN KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO")
      << QStringLiteral("  CROSS JOIN LATERAL (SELECT COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) PESO) W")
      << QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")
      << QStringLiteral(" ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO");
    return s;
}

db::UpdateSql updItemDistribuicaoRede()
{
    db::UpdateSql u;
    // Writes quantities only; store codes are changed by other statements. An item listed without
    // a distribution row has a null key, which matches nothing here.
    u.modifySql << QStringLiteral("UPDATE KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE SET")
                << cadaColuna(QStringLiteral("  QUANTIDADE_%1 = :QUANTIDADE_%1"))
                << QStringLiteral(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE");
    u.lockSql << QStringLiteral("SELECT") << cadaColuna(QStringLiteral("  QUANTIDADE_%1"))
              << QStringLiteral("  FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE")
              << QStringLiteral(" WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE FOR UPDATE");
    return u;
}

QStringList localizaColuna()
{
    // Turns the 50 store columns into rows of store and column. For each column it takes the first
    // non-null store by row ID: if row 10 has null in column 2 and row 11 has store 7, the result
    // is (7, 2). Without a GROUP BY the inner query returns one row even for an order with no
    // distribution, and the final filter then drops all its nulls.
    QStringList s{QStringLiteral("SELECT V.CODIGO_CLIENTE, V.COLUNA")};
    s << QStringLiteral("  FROM (SELECT");
    s << cadaColuna(QStringLiteral("  (ARRAY_AGG(D.CODIGO_CLIENTE_%1 ORDER BY D.ID_PEDIDO_DISTRIBUICAO_REDE)"
                                   " FILTER (WHERE D.CODIGO_CLIENTE_%1 IS NOT NULL))[1] C%1"));
    s << QStringLiteral("          FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE D")
      << QStringLiteral("          JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO")
      << QStringLiteral("         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) L")
      << QStringLiteral(" CROSS JOIN LATERAL (VALUES");
    s << cadaColuna(QStringLiteral("  (%1, L.C%1)"));
    s << QStringLiteral(") V (COLUNA, CODIGO_CLIENTE)")
      << QStringLiteral(" WHERE V.CODIGO_CLIENTE IS NOT NULL")
      << QStringLiteral(" ORDER BY V.COLUNA");
    return s;
}

QString travaPedido()
{
    // Locks the order instead of its distribution rows, which may not exist yet.
    return QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO FOR UPDATE");
}

QString completaLinhas()
{
    // NOT EXISTS makes it repeatable: items that already have a row are skipped. New rows name no
    // store, which is why localizaColuna looks past nulls.
    return QStringLiteral(
        "INSERT INTO KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO)\n"
        "SELECT NEXTVAL('KORVA_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE'), I.SEQUENCIAL_ITEM_PEDIDO\n"
        "  FROM KORVA_VEN.ITEM_PEDIDO I\n"
        " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE D\n"
        "                    WHERE D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)\n"
        " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
}

QString propagaLojas()
{
    QStringList s{QStringLiteral("UPDATE KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE SET")};
    // A null parameter keeps the stored code, so this statement can set or replace a store but not
    // clear one. The CAST gives a null parameter a definite type.
    s << cadaColuna(QStringLiteral("  CODIGO_CLIENTE_%1 = COALESCE(CAST(:CODIGO_CLIENTE_%1 AS NUMERIC), CODIGO_CLIENTE_%1)"));
    s << kLinhasDoPedido << QStringLiteral("   AND (");
    // Limits the update to rows where some code really changes. IS DISTINCT FROM also catches null
    // becoming a store, where <> would yield null; the parentheses keep the OR chain inside the
    // order's filter.
    s << cadaColuna(QStringLiteral("  CODIGO_CLIENTE_%1 IS DISTINCT FROM COALESCE(CAST(:CODIGO_CLIENTE_%1 AS NUMERIC), CODIGO_CLIENTE_%1)"),
                    QStringLiteral(" OR"));
    s << QStringLiteral(")");
    return s.join(QLatin1Char('\n'));
}

QString gravaColunaCliente(int coluna)
{
    // A column name cannot be a bound parameter, so the checked number goes into the text while
    // the store stays a parameter.
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = :CODIGO_CLIENTE")
               .arg(colunaValida(coluna)) + kLinhasDoPedido;
}

QString liberaColuna(int coluna)
{
    // The quantity goes with the store, or the next store given this column would inherit it.
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_%1 = NULL, QUANTIDADE_%1 = NULL")
               .arg(colunaValida(coluna)) + kLinhasDoPedido;
}

QString excluiDistribuicao()
{
    // Limited to this order's items; completaLinhas creates the rows again if stores are chosen
    // later.
    return QStringLiteral("DELETE FROM KORVA_VEN.PEDIDO_DISTRIBUICAO_REDE") + kLinhasDoPedido;
}

QStringList redesLojas()
{
    // The chain is found through the head office number, CGC_MATRIZ or the client's own CGC when
    // that is null. SELECIONADO and OLD_SELECAO start equal so that later edits show as
    // differences. The newest block record decides the situation, with the ID breaking ties on
    // date and 'D' standing for a client with no record. The 9999 sorts stores without a column
    // after those in columns 1 to 50.
    QStringList s{QStringLiteral("WITH COLUNAS AS (")};
    s << localizaColuna();
    s << QStringLiteral("), MATRIZ AS (")
      << QStringLiteral("  SELECT COALESCE(C.CGC_MATRIZ, C.CGC) CGC")
      << QStringLiteral("    FROM KORVA_VEN.PEDIDO P JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE")
      << QStringLiteral("   WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)")
      << QStringLiteral("SELECT CASE WHEN COL.COLUNA IS NULL THEN 0 ELSE 1 END SELECIONADO,")
      << QStringLiteral("       CASE WHEN COL.COLUNA IS NULL THEN 0 ELSE 1 END OLD_SELECAO,")
      << QStringLiteral("       COUNT(COL.COLUNA) OVER () QTDE_ADICIONADA, COL.COLUNA,")
      << QStringLiteral("       C.CODIGO_CLIENTE, C.CGC, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,")
      << QStringLiteral("       COALESCE(B.TIPO, 'D') SITUACAO_CLIENTE,")
      << QStringLiteral("       CASE WHEN B.TIPO = 'B' THEN 'Bloqueado' ELSE 'Desbloqueado' END DESCRICAO_SIT_CLIENTE")
      << QStringLiteral("  FROM MATRIZ M")
      << QStringLiteral("  JOIN KORVA_FIN.CLIENTE C ON C.CGC_MATRIZ = M.CGC")
      << QStringLiteral("  LEFT JOIN COLUNAS COL ON COL.CODIGO_CLIENTE = C.CODIGO_CLIENTE")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT H.TIPO FROM KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H")
      << QStringLiteral("                      WHERE H.CODIGO_CLIENTE = C.CODIGO_CLIENTE")
      << QStringLiteral("                      ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC LIMIT 1) B ON TRUE")
      << QStringLiteral(" ORDER BY COALESCE(COL.COLUNA, 9999), C.RAZAO_SOCIAL, C.CODIGO_CLIENTE");
    return s;
}

} // namespace korva::orders::distribuicao::sql

/*
 * Assembles the statements of the stock balance as lists of SQL lines. The region and team queries
 * share one opening, which selects the columns and joins the day's availability to its products;
 * each then adds its own quantity table, filters and ordering. Both therefore return the same
 * column names apart from the group column, which lets one report read either.
 */
#include "orders/lista/relatorio/consulta_saldo_sql.h"

namespace korva::orders::relatorio::sql {

namespace {

// The text returned is incomplete: it reads quantities from an alias D that the caller has to
// join. grupo is the whole group expression with its alias.
QStringList colunas(const QString& grupo)
{
    // The product code is padded to six digits, so 123 becomes 000123 before the hyphen. GREATEST
    // keeps longer codes whole, as LPAD would cut them to six. The balance is initial plus
    // reallocated less sold: 10 + 5 - 3 leaves 12.
    return {
        QStringLiteral("SELECT KORVA.USUARIO() USUARIO, DV.DATA, %1,").arg(grupo),
        QStringLiteral("       SUBSTR(CONCAT(LPAD(PR.CODIGO_PRODUTO, GREATEST(6, LENGTH(PR.CODIGO_PRODUTO)), '0'), '-', PR.DESCRICAO),"),
        QStringLiteral("              1, 210) DESCRICAO_PRODUTO,"),
        QStringLiteral("       COALESCE(D.QUANTIDADE_INICIAL, 0) + COALESCE(D.QUANTIDADE_REALOCADA, 0) ESTOQUE,"),
        QStringLiteral("       COALESCE(D.VENDIDO, 0) VENDIDOS,"),
        QStringLiteral("       COALESCE(D.QUANTIDADE_INICIAL, 0) + COALESCE(D.QUANTIDADE_REALOCADA, 0) - COALESCE(D.VENDIDO, 0) DISPONIVEL"),
        QStringLiteral("  FROM KORVA_VEN.DISPONIBILIDADE_VENDA DV"),
        QStringLiteral("  JOIN KORVA_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA"),
        QStringLiteral("  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"),
    };
}

} // namespace

QStringList consultaEstoqueRegiao()
{
    QStringList s = colunas(QStringLiteral("CONCAT(TO_CHAR(RV.SEQUENCIAL_REGIAO_VENDA, 'FM000'), ' - ', RV.NOME) REGIAO_VENDA"));
    // A product needs an initial quantity above zero to be listed, so one that has just a
    // reallocated quantity does not appear. The date is compared for equality, time of day
    // included.
    s << QStringLiteral("  JOIN KORVA_VEN.DISPONIBILIDADE_REGIAO D ON D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO")
      << QStringLiteral("  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = D.SEQUENCIAL_REGIAO_VENDA")
      << QStringLiteral(" WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA")
      << QStringLiteral("   AND DV.DATA = CAST(:DATA AS TIMESTAMP)")
      << QStringLiteral("   AND D.SEQUENCIAL_REGIAO_VENDA = :REGIAO_VENDA")
      << QStringLiteral("   AND D.QUANTIDADE_INICIAL > 0")
      << QStringLiteral(" ORDER BY DESCRICAO_PRODUTO");
    return s;
}

QStringList consultaEstoqueEquipe()
{
    QStringList s = colunas(QStringLiteral("CONCAT(EV.CODIGO_EQUIPE_VENDA, ' - ', EV.DESCRICAO) EQUIPE_VENDA"));
    // The team is filtered by its code, not by the ID used in the join.
    s << QStringLiteral("  JOIN KORVA_VEN.DISPONIBILIDADE_EQUIPE_VENDA D ON D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO")
      << QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = D.ID_EQUIPE_VENDA")
      << QStringLiteral(" WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA")
      << QStringLiteral("   AND DV.DATA = CAST(:DATA AS TIMESTAMP)")
      << QStringLiteral("   AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA")
      << QStringLiteral("   AND D.QUANTIDADE_INICIAL > 0")
      << QStringLiteral(" ORDER BY DESCRICAO_PRODUTO");
    return s;
}

QStringList filtroDigitacaoPedido()
{
    return {QStringLiteral("SELECT FILTRO_DIGITACAO_PEDIDO FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

} // namespace korva::orders::relatorio::sql

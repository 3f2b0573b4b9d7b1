/*
 * Supplies the SQL behind the criteria panel: the list with the statements that write its rows
 * back, and two totals for the quantity check. Both totals take the item's key and count in units,
 * so they can be compared directly: one is the ceiling, the other what is already stored against
 * it.
 */
#include "orders/items/criterio_expedicao_sql.h"
#include "orders/detalhe/pedido_termos_sql.h"

namespace korva::orders::items::sql {

// The column names are also the field names the panel and the update statements use, so a renamed
// column must change in all of them.
QStringList criteriosExpedicao()
{
    return {QStringLiteral("SELECT /*PRG#270*/ C.ID_CRITERIO_EXPEDICAO, C.SEQUENCIAL_ITEM_PEDIDO, C.DATA_INICIAL, C.DATA_FINAL,"),
            QStringLiteral("       C.QUANTIDADE, C.USUARIO_CRIACAO, C.AUTOMATICO, C.NUMERO_LOTE, C.CRITERIO"),
            QStringLiteral("  FROM KORVA_VEN.CRITERIO_EXPEDICAO C"),
            QStringLiteral(" WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
            QStringLiteral(" ORDER BY C.ID_CRITERIO_EXPEDICAO")};
}

db::UpdateSql updCriterioExpedicao()
{
    db::UpdateSql u;
    // The WHERE clause uses the OLD_ value because the SET list writes the key as well; matching
    // on the new value would miss the row if the key had been changed.
    u.modifySql = {QStringLiteral("UPDATE KORVA_VEN.CRITERIO_EXPEDICAO SET ID_CRITERIO_EXPEDICAO = :ID_CRITERIO_EXPEDICAO,"),
                   QStringLiteral("       SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL = :DATA_INICIAL,"),
                   QStringLiteral("       DATA_FINAL = :DATA_FINAL, QUANTIDADE = :QUANTIDADE, USUARIO_CRIACAO = :USUARIO_CRIACAO,"),
                   QStringLiteral("       NUMERO_LOTE = :NUMERO_LOTE, CRITERIO = :CRITERIO"),
                   QStringLiteral(" WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO")};
    // AUTOMATICO is left out, so a row made here takes the column's default, and a change leaves
    // the stored flag as it was.
    u.insertSql = {QStringLiteral("INSERT INTO KORVA_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL,"),
                   QStringLiteral("       DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO)"),
                   QStringLiteral("VALUES (:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE,"),
                   QStringLiteral("       :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)")};
    u.deleteSql = {QStringLiteral("DELETE FROM KORVA_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO")};
    return u;
}

// The LEFT JOIN yields one row per component, or a single row without component for a simple
// product. An item of 5 with components of 2 and 3 units gives 5 * 2 + 5 * 3 = 25; without a
// composition it gives 5. An item that is not found gives 0 through COALESCE.
double quantidadeItemUnidades(const db::Value& sequencialItem)
{
    const db::Value v = detalhe::sql::primeiroValor(
        {QStringLiteral("SELECT /*PRG#270*/ COALESCE(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA <> 'U' THEN 0\n"
                        "                                  WHEN C.SEQUENCIAL_PRODUTO IS NULL THEN IT.QUANTIDADE\n"
                        "                                  ELSE IT.QUANTIDADE * C.QUANTIDADE END), 0)\n"
                        "  FROM KORVA_VEN.ITEM_PEDIDO IT\n"
                        "  LEFT JOIN KORVA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
                        " WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
         {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItem}}});
    return v.isNull() ? 0.0 : v.toDouble();
}

// Reads what the database holds, so a row still being edited counts with its old quantity;
// totalCriterios makes up the difference.
double quantidadeCriterios(const db::Value& sequencialItem)
{
    const db::Value v = detalhe::sql::primeiroValor(
        {QStringLiteral("SELECT /*PRG#270*/ COALESCE(SUM(C.QUANTIDADE), 0) FROM KORVA_VEN.CRITERIO_EXPEDICAO C\n"
                        " WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
         {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItem}}});
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace korva::orders::items::sql

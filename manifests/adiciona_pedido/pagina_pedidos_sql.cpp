/*
 * Supplies the WHERE, ORDER BY and LIMIT fragments for paging over PEDIDO, either onward from the
 * last key or by offset.
 */
#include "manifests/adiciona_pedido/pagina_pedidos_sql.h"

namespace korva::manifests::adiciona_pedido {

QString aposPedidoSql() { return QStringLiteral("PEDIDO.SEQUENCIAL_PEDIDO > COALESCE(CAST(:APOS_PEDIDO AS NUMERIC), 0)"); }

QString entreDiasSql(const char* coluna, const char* de, const char* ate)
{
    // The end is exclusive at one day later: with midnight of the 10th bound, 23:59 on the 10th
    // still counts.
    return QStringLiteral("COALESCE(PEDIDO.%1 >= CAST(:%2 AS TIMESTAMP)"
                          " AND PEDIDO.%1 < CAST(:%3 AS TIMESTAMP) + INTERVAL '1 day', FALSE)")
        .arg(QLatin1String(coluna), QLatin1String(de), QLatin1String(ate));
}

QStringList ordemDaPaginaSql()
{
    return {
        "/* Clausula ORDER BY */",
        " ORDER BY PEDIDO.SEQUENCIAL_PEDIDO",
        " LIMIT CAST(:LIMITE_PAGINA AS BIGINT)",
    };
}

QStringList ordemPorColunaSql(const QString& colunaCitada)
{
    // The key breaks ties, so equal values keep one order across pages; limit 50, offset 100 gives
    // rows 101 to 150.
    return {
        "/* Clausula ORDER BY */",
        QStringLiteral("ORDER BY %1, PEDIDO.SEQUENCIAL_PEDIDO").arg(colunaCitada),
        " LIMIT CAST(:LIMITE_PAGINA AS BIGINT) OFFSET CAST(:DESLOCAMENTO AS BIGINT)",
    };
}

} // namespace korva::manifests::adiciona_pedido

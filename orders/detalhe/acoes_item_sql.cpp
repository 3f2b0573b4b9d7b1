/*
 * Reads what recusaCorteItem() needs to know about one item, in a single query keyed by the item's
 * number.
 */
#include "orders/detalhe/acoes_item_sql.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

ItemParaCorte itemParaCorte(const db::Value& sequencialItemPedido)
{
    db::Query q;
    // The left join keeps an item without lots, and counting the lot's column gives 0 for it. The
    // GROUP BY makes a missing item return no row at all.
    q.setSql({
        QStringLiteral("SELECT I.EXPEDIDO, concat(P.CODIGO_PRODUTO, ' - ', P.DESCRICAO) AS PRODUTO,"),
        QStringLiteral("       count(L.SEQUENCIAL_ITEM_PEDIDO) AS LOTES"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral(" WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral(" GROUP BY I.EXPEDIDO, P.CODIGO_PRODUTO, P.DESCRICAO"),
    });
    q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(sequencialItemPedido);
    q.open();
    ItemParaCorte r;
    // The default result has existe false, which the cut rule lets pass.
    if (q.isEmpty())
        return r;
    r.existe = true;
    r.produto = q.fieldByName(QStringLiteral("PRODUTO")).asString();
    r.lotes = q.fieldByName(QStringLiteral("LOTES")).asInteger();
    return r;
}

} // namespace korva::orders::detalhe::sql

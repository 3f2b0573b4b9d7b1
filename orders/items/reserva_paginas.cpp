#include "orders/items/reserva_paginas.h"

namespace korva::orders::items {

void PaginasCaixas::setPage(db::Query& q, int page, bool all)
{
    // the rest follows the last box read (keys, not positions: a box taken meanwhile shifts nothing)
    db::Value apos;
    if (page > 0 && q.recordCount() > 0)
        apos = q.valueAt(q.recordCount() - 1, q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).index());
    q.paramByName(QStringLiteral("APOS")).setValue(apos);
    q.paramByName(QStringLiteral("LIMITE")).setValue(page == 0 && !all ? db::Value(primeira_) : db::Value());
}

} // namespace korva::orders::items

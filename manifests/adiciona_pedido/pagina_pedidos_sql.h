#pragma once
// The order lists of the add-order dialogs, read a page at a time in the order's key order:
// WHERE PEDIDO.SEQUENCIAL_PEDIDO > :APOS_PEDIDO ... ORDER BY the key LIMIT :LIMITE_PAGINA.
#include <QString>
#include <QStringList>

namespace korva::manifests::adiciona_pedido {

// The first condition of a list: the orders after key :APOS_PEDIDO (0 or null: from the first).
QString aposPedidoSql();

// The condition "PEDIDO.<coluna> within the whole days from :<de> to :<ate>", inside
// COALESCE(..., FALSE): the same orders (a null date leaves the order out either way), but the
// planner no longer judges the range by the whole table's history, where the orders still
// waiting for a manifest are a few recent days among years; judged so it takes a page for
// almost the whole list and joins and sorts every order of the period to give it.
QString entreDiasSql(const char* coluna, const char* de, const char* ate);

// The list's last lines: the marker the title sort cuts at, the order by the order's key (one
// row per order) and the page size :LIMITE_PAGINA (null: every row).
QStringList ordemDaPaginaSql();

// A title sort's last lines, in place of those: by the column as the server names it (quoted),
// then by the order's key, the page read by position: :LIMITE_PAGINA rows after the first
// :DESLOCAMENTO.
QStringList ordemPorColunaSql(const QString& colunaCitada);

} // namespace korva::manifests::adiciona_pedido

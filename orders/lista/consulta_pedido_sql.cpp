#include "orders/lista/consulta_pedido_sql.h"
#include "orders/lista/digitacao_pedido_sql.h"

namespace korva::orders::sql {

QStringList pedidoConsultado()
{
    // The list's text with each branch narrowed to the order: its key and its issue date. The
    // list's other markers stay empty (no search condition, every situation).
    QStringList s = listaPedidos();
    for (QString& line : s) {
        if (line == QLatin1String("/*FILTRO_DATA*/"))
            line = filtroConsultaData();
        else if (line == QLatin1String("/*FILTRO_PEDIDO*/"))
            line = filtroConsultaPedido();
    }
    return s;
}

} // namespace korva::orders::sql

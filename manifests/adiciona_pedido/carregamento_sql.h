#pragma once
// Statements of the loading dialog: its four order-list texts (by team or region, with or
// without the delivery-date range), the manifest panel and the manifest's weight.
#include "manifests/adiciona_pedido/adiciona_pedido_politica.h"
#include <QStringList>

namespace korva::manifests::adiciona_pedido::carregamento {

// Parameters CODIGO_EMPRESA, DATA, DATA_FINAL; CODIGO_EQUIPE_VENDA ("0": every team) or
// SEQUENCIAL_REGIAO_VENDA (0: every region); the date-filtered texts also
// DATA_INICIAL_FILTRO and DATA_FINAL_FILTRO; a page: APOS_PEDIDO and LIMITE_PAGINA
// (pagina_pedidos_sql.h). One row per order, in the order's key order.
QStringList pedidosSql(TextoPedidos texto);
// Parameters CODIGO_EMPRESA, ROMANEIO.
QStringList pedidoRomaneioSql();
// Parameter ROMANEIO: the gross weight of the manifest's orders.
QStringList pesoSql();

} // namespace korva::manifests::adiciona_pedido::carregamento

#pragma once
// Statements of "Adiciona Pedido ao Romaneio", the loading dialog of order entry for a
// company that works without a loading order.
#include <QStringList>

namespace korva::manifests::adiciona_pedido {

// How the order list chooses the orders: by the sales team or by the sales region of the
// order list's search.
enum class ModoLista { Equipe, Regiao };

// The order list (Q_PedidosEquipe, Q_PedidosRegiao; with the delivery-date range,
// Q_PedidoEquipeFiltroData, Q_PedidoRegiaoFiltroData): closed orders of the company on no
// manifest, neither cancelled nor rejected nor being typed, with items, whose customer is
// not blocked in the taxpayer registry, that reach the representative's minimum order (or
// whose customer has a single charge kind), that the order list lets the user see.
// Parameters: CODIGO_EMPRESA, DATA, DATA_FINAL (whole days), VISUALIZA_PEDIDOS_USUARIO (1:
// only the orders the user typed), CODIGO_EQUIPE_VENDA (text, "0" every team) or
// SEQUENCIAL_REGIAO_VENDA (0 every region); the base texts FILTRAR_DATA (0: any issue date)
// and the marker line "/*FILTRO_PEDIDOS*/", the dated ones DATA_INICIAL_FILTRO and
// DATA_FINAL_FILTRO. Columns: the order's own, the descriptions, VALOR_TOTAL, PEDIDO_MINIMO,
// COMPOSICAO, DESCRICAO_COMPOSICAO, QTDE_MARCHANT (counted where COMPOSICAO is 'R', the only
// rows the Marchant rule reads it on; 0 elsewhere), FRETE, LOCAL_ENTREGA, PESO_TOTAL_PEDIDO.
// A page: APOS_PEDIDO and LIMITE_PAGINA (pagina_pedidos_sql.h). One row per order, in the
// order's key order.
QStringList pedidosSemOrdemSql(ModoLista modo, bool filtroData);

// The manifest panel (Q_Pedido_Romaneio). Parameters CODIGO_EMPRESA, ROMANEIO. Besides the
// order's columns: ITEM_EXPEDIDO (lot rows of the order), QDTE_EXPEDIDO (lot rows of all
// the manifest's orders), QUANTIDADE_REGISTROS, MARCHANT (Marchant orders on the manifest)
// and POSICAO (row number; an order without a position comes last).
QStringList pedidoRomaneioSemOrdemSql();

// The weight of the manifest's orders (parameter ROMANEIO): PESO, null without orders.
QStringList pesoRomaneioSql();

} // namespace korva::manifests::adiciona_pedido

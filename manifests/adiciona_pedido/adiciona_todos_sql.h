#pragma once
// The server's summary of a whole order list, for ">>" (and ">" over a list selected whole):
// the list is not read into the dialog; only the orders its rules look at come back, with
// every key of the list in its order.
#include <QStringList>

namespace korva::manifests::adiciona_pedido::sql {

// `lista`: the order list's text, read whole (its page parameters bound for every row: no key
// to start after, no limit, no offset). Parameters: those of the list (CODIGO_EMPRESA also
// for the overdue titles). Rows in list order (K from 1), see PedidoResumo: the first order,
// the Marchant-type ones, the first of each cost object among the others (PRIMEIRO_DO_OBJETO)
// and those of customers with an overdue title (VENCIDO_RAZAO_SOCIAL, VENCIDO_DESDE); columns
// K, SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_EMISSAO,
// SEQUENCIAL_REGIAO_VENDA, CODIGO_MODALIDADE_FRETE, COMPOSICAO, QTDE_MARCHANT, TEM_CATEGORIA,
// OBJETO_CUSTO, and on the first row PEDIDOS: every key of the list, "{k1,k2,...}", in order.
QStringList resumoDaLista(const QStringList& lista);

// The numbers of the given orders (PEDIDOS, array), in the order given.
QString numerosPedidos();

} // namespace korva::manifests::adiciona_pedido::sql

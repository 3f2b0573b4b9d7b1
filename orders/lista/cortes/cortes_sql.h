#pragma once
// Statements of the order cuts: the pending and discarded lists, the discard, the reads and
// writes of a recovery and the cut of one item.
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::orders::cortes::sql {

// The pending cuts of a client (:CODIGO_CLIENTE, 0 for every client), of all its orders
// (:LISTA_PEDIDOS 0) or of :SEQUENCIAL_PEDIDO only (1), with the stock of each product today.
QStringList pendentes();
// The discarded cuts, with the same conditions.
QStringList descartados();

// Key 19 of the IN-list: cleared, and filled with item keys (one call; :CHAVES "k1,k2,...").
QString limpaChave();
QString preencheChave();
// Marks the cut items of key 19 discarded, locked ascending by key.
QString descarta();

// A recovery into :SEQUENCIAL_PEDIDO: locks the orders involved (that order and those of the
// cut items of key 19) ascending by key, then the items involved (the cut items and the order's
// items of their products) ascending by key; reads them once locked.
QString travaPedidos();
QString travaItens();
QString cortesTravados();
// Grows items (:ITENS and :QUANTIDADES, parallel lists "k1,k2" and "q1,q2").
QString acrescentaItens();
// New items of :SEQUENCIAL_PEDIDO copied from cut items (:CORTES, :QUANTIDADES).
QString insereItens();
// Adds boxes taken back to cut items (:CORTES, :CAIXAS).
QString registraResgate();

QString ativaReplicacao();
QString desativaReplicacao();

// The cut of one item (:ITEM, :CORTE, :JUSTIFICATIVA): its order locked, then the item's
// quantity lowered only while the cut fits what remains of the original (no row: it does not).
QString travaPedidoDoItem();
QString baixaQuantidade();
QString registraCorte();

// A list of numbers as one parameter ("1,2,3"); decimals with a point.
QString lista(const std::vector<double>& numeros);
QString lista(const std::vector<qint64>& numeros);

} // namespace korva::orders::cortes::sql

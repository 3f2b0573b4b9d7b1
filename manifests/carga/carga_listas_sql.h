#pragma once
// The order lists of load assembly: the orders available for a manifest, the orders
// assembled on other manifests, re-deliveries of invoiced orders, the summary of the
// unassigned orders by delivery sector and city, and the load of the manifest.
//
// The three working texts (available A and B, assembled) end in a WHERE clause over the
// list's own columns, so that criteria and the billing-preference condition continue it;
// their sort comes last (workingListOrderBy). Parameters: CODIGO_EMPRESA, DATA_SAIDA and,
// for the assembled text, SEQUENCIAL_ROMANEIO.
#include <QStringList>

namespace korva::manifests::carga {

enum class WorkingList {
    AvailableFirst,   // as the screen first shows it (pending rule applied)
    Available,        // after coming back to the tab (orders pre-assigned to the manifest too)
    Assembled,        // orders on other manifests, none of their items dispatched yet
};

QStringList workingListSql(WorkingList kind);

// The value of one item (aliases I for the item, PR for its product): a dispatched item by
// what was weighed or dispatched, an item sold by the unit of a product weighed in KG by its
// net weight, any other by its quantity. Shared by the order lists and the items dialog.
QStringList valorItemSql();
QStringList workingListOrderBy(WorkingList kind);

// The available lists are read a page of their orders at a time: the keys of the orders they
// may hold first, in the list's order, then the list's own text driven by a page of them.
bool workingListByPages(WorkingList kind);
// The text of those keys, ending in a WHERE clause over columns named as the list's, so that
// the list's criteria and preference condition apply to it as to the list (textoFiltradoSemOrdem):
// the list's conditions that need no figures of the items; the keys may hold an order that
// a page then leaves out.
QStringList workingListKeysSql(WorkingList kind);
// The keys alone (SEQUENCIAL_PEDIDO) of that text once filtered, in the list's order.
QStringList workingListKeys(const QStringList& filtered);
// A working text (filtered or not) restricted to the orders of a page (parameter CHAVES,
// "k1,k2,..."), found by their keys.
QStringList workingListPage(const QStringList& text);

// Re-deliveries: one row per invoiced order and open return bulletin. Parameters
// CODIGO_EMPRESA, DATA_SAIDA, SEQUENCIAL_ROMANEIO.
QStringList reentregasSql();

// Delivery sectors and cities of the unassigned orders. Parameter CODIGO_EMPRESA.
QStringList pedidoSetorSql();

// The load of the manifest. Parameters CODIGO_EMPRESA, DATA_SAIDA, SEQUENCIAL_ROMANEIO,
// ORDEM_CARREGAMENTO_ROMANEIO (0 or empty: ascending positions, else descending);
// `porPedido`: by order number alone (that parameter then unused).
QStringList cargaSql(bool porPedido = false);
// The same without its sort.
QStringList cargaSemOrdemSql();

// Holidays of the delivery cities of the rows of a list text (without its sort) that have
// one in the delivery window: DATA, CIDADE, FERIADO. Takes the list's parameters.
QStringList feriadosSql(const QStringList& listText);

} // namespace korva::manifests::carga

#pragma once
// One registry row of an order by its key, for the order lists of the add-order dialogs.
#include <QString>
#include <QStringList>

namespace korva::manifests::adiciona_pedido {

// Required (the order is listed only with it; read as a key lookup per order whatever the
// planner guesses of the list's size) or optional (outer join). `tabela` is joined as `alias`
// where its `chave` equals `valor`.
QString registroSql(bool obrigatorio, const char* tabela, const char* alias, const char* chave, const char* valor);

// FROM the order with its representative (REP), price table (TP), payment condition (CP),
// category (CAT), charge kind (EC), customer (CLI), entity (ENT), customer situation (SC), the
// entity's post code (CEP) and city (CID) and the delivery place (LE). The registries are
// required when `obrigatorio`, the charge kind and the situation by their own flags.
QStringList registrosDoPedido(bool obrigatorio, bool especieObrigatoria, bool situacaoObrigatoria);

} // namespace korva::manifests::adiciona_pedido

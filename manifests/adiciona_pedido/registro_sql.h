#pragma once
// One registry row of an order by its key, for the order lists of the add-order dialogs.
#include <QString>

namespace korva::manifests::adiciona_pedido {

// Required (the order is listed only with it; read as a key lookup per order whatever the
// planner guesses of the list's size) or optional (outer join). `tabela` is joined as `alias`
// where its `chave` equals `valor`.
QString registroSql(bool obrigatorio, const char* tabela, const char* alias, const char* chave, const char* valor);

} // namespace korva::manifests::adiciona_pedido

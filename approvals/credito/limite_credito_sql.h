#pragma once
// Statements of the credit-limit request list and form.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::approvals::sql {

// The requests of a period (:DATA_INICIO inclusive to :DATA_FIM exclusive), of one client
// (:CODIGO_CLIENTE) or of all (0), by date (then key), read a page at a time (:LIMITE_PAGINA
// rows after :LIDAS).
QStringList solicitacoes();
db::UpdateSql updSolicitacoes();
// The gate of the requests (:CODIGO_EMPRESA, :USUARIO).
QStringList validaUsuario();
// A client's name for the filter (:CODIGO_CLIENTE).
QStringList clienteFiltro();
// Every client, for the searches.
QString pesquisaClientes();
// The client's document and names (:CODIGO_CLIENTE).
QStringList dadosCliente();
// The client's credit situation (:CODIGO_CLIENTE, :SEQUENCIAL_CATEGORIA_PEDIDO).
QStringList situacaoCliente();

} // namespace korva::approvals::sql

#pragma once
// Statements of "&Habilitar Pedido".
#include <QStringList>

namespace korva::orders::detalhe::sql {

// LIBERA_PEDIDO_SEM_SINTEGRA of a user (:USUARIO, trimmed).
QStringList permissaoHabilitarPedido();

// The client occurrence of an enabling (:CODIGO_CLIENTE, :HISTORICO).
QStringList ocorrenciaHabilitacao();

} // namespace korva::orders::detalhe::sql

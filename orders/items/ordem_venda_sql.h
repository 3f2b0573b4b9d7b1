#pragma once
// Statements of the item's sales order and slaughter destination.
#include "orders/detalhe/pedido_termos_sql.h"
#include <optional>

namespace korva::orders::items::sql {

// "Código" and "Descrição" of the sales orders that sell the product.
detalhe::sql::Pesquisa pesquisaOrdensVenda(const db::Value& sequencialProduto);
// DESCRICAO of a sales order (null when there is none).
db::Value descricaoOrdemVenda(const db::Value& idOrdemVenda);
// "Código", "Descrição" and "Sigla" of the active destinations (ATIVO null counts as active).
detalhe::sql::Pesquisa pesquisaDestinosAbate();
// The description of the active destination of that code; none when there is no such.
std::optional<db::Value> destinoAbateAtivo(const db::Value& idDestino);

} // namespace korva::orders::items::sql

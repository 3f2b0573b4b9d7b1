#pragma once
// Statements of the return bulletin's actions on the order detail: the bulletin's products, what
// is still to invoice again of each, the re-invoiced item's insert, the order set to dispatched,
// and the composition of a product with its children's insert.
#include "orders/detalhe/boletim_rules.h"
#include "platform/db/query.h"
#include <optional>

namespace korva::orders::detalhe::sql {

// Q_boletim_ocorrencia_dev_item: the bulletin's products (:ID_BOLETIM_OCORRENCIA_DEV) for the
// order's client (:CLIENTE_REFATURAMENTO), one row per product, returned unit price, unit and
// destination client.
QStringList boletimOcorrenciaDevItem();
// The current row of that query as the rules read it.
LinhaBoletim linhaBoletim(const db::Query& q);

// The product's PERMITE_CARREGAR_PRODUCAO_DIA and whether the order already has an item of it,
// in one round trip.
struct ProdutoNoPedido {
    db::Value permiteCarregarProducaoDia;
    bool temItem = false;
};
ProdutoNoPedido produtoNoPedido(const db::Value& produto, const db::Value& pedido);

// spQuantidadeRefaturar: the re-invoicing package's quantity, weight and gross weight still to
// re-invoice of a bulletin's product.
QuantidadeRefaturar spQuantidadeRefaturar(const db::Value& boletim, const db::Value& produto,
                                          const db::Value& pedidoRefatura, const db::Value& clienteDestino);

// Q_IncluirItemRefaturamento (:P_SEQUENCIAL_PEDIDO) and its update object UpdQ_Item_Refaturado:
// inserts only, dispatched, the dispatched quantity rounded to whole units by the database.
QStringList incluirItemRefaturamento();
db::UpdateSql updItemRefaturado();

// Locks the order's row for the rest of the transaction; false when the order is gone.
bool travaPedido(db::Database& db, const db::Value& pedido);
// The order leaves dispatched (re-invoiced goods of a company without re-invoice traceability).
void marcaPedidoExpedido(db::Database& db, const db::Value& pedido);

// Q_Composicao (:SEQUENCIAL_PRODUTO): the children of a product and their quantities.
QStringList composicao();
// One item per child of the product, quantity and price 0, shipped in bulk, with the unit type
// given and each child's own PERMITE_CARREGAR_PRODUCAO_DIA; answers how many were inserted.
int insereFilhosComposicao(db::Database& db, const db::Value& pedido, const db::Value& produto,
                           const db::Value& tipoUnidadeMedida);
// Locks the item's row and reads its stored unit type ('U', 'P'); nothing when the item is gone.
std::optional<db::Value> travaItem(db::Database& db, const db::Value& item);

} // namespace korva::orders::detalhe::sql

#pragma once
// Statements of an item's indirect-export references: the references with their inbound
// invoices, the update object, the search of the inbound invoices that still have a balance of
// the product, one typed invoice checked by the same conditions, and what the tab reads once
// per showing. Every value travels as a bound parameter.
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/query.h"
#include <optional>

namespace korva::orders::items::sql {

// Q_ItemPedidoExportacao: the references of :SEQUENCIAL_ITEM_PEDIDO with their invoice, its
// supplier and the purchased quantity of the material, by key.
QStringList itensPedidoExportacao();
db::UpdateSql updItemPedidoExportacao();

// The switch of the configuration and the order category's export kind.
struct ConfiguracaoExportacao {
    db::Value utilizaExportacao;      // UTILIZA_EXPORTACAO of KORVA.CONFIG_KORVA
    db::Value subOperacao;            // SUB_OPERACAO of the category ('EXP')
    db::Value vendaExportacaoIndireta;
};
ConfiguracaoExportacao configuracaoExportacao(const db::Value& sequencialCategoria);

// The inbound invoices with a balance of the product's material for this item (the search's
// statement, its key first). `referencia`: the reference being edited (null for a new one),
// whose own row counts neither against the balance nor as a reference already made.
detalhe::sql::Pesquisa pesquisaNotasEntrada(const QString& codigoProduto, const db::Value& sequencialItem,
                                            const db::Value& referencia);

// One inbound invoice when it meets the search's conditions: what the reference shows of it.
struct NotaEntrada {
    db::Value notaEntrada, dataEntrada, serie, especie, fornecedor, quantidade;
};
std::optional<NotaEntrada> notaEntradaComSaldo(const db::Value& sequencialNota, const QString& codigoProduto,
                                               const db::Value& sequencialItem, const db::Value& referencia);

// The material of a product.
db::Value materialDoProduto(const db::Value& sequencialProduto);
// The product's net weight (null when the product has none).
db::Value pesoLiquidoProduto(const db::Value& sequencialProduto);

} // namespace korva::orders::items::sql

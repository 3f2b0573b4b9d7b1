#pragma once
// Statements of the items' price conditions: the host's price function for one product
// (`Q_PPL_TABELA_PRECO`), the minimum price of every item of the grid in one statement, the
// repricing of an order's items at their minimum prices, and the store orders generated from a
// distributed order.
#include "platform/db/value.h"
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace korva::db { class Database; class Query; }

namespace korva::orders::detalhe::sql {

// The arguments of the host's price function, named as the function takes them (every caller
// passes weight 0).
struct ArgumentosPreco {
    db::Value tabela, produto, empresa, cliente, condicaoPagamento, linha, regiaoVenda, representante,
        especieCobranca, secaoComercial, peso, quantidadePrevista, itemPedido, campanhaFifo;
    QDateTime data;
};

// The text of `Q_PPL_TABELA_PRECO`: every column of the host function, its arguments in the
// database's order (the date sixth).
QStringList pplTabelaPreco();
// Closes q (holding pplTabelaPreco()), binds the arguments and opens it.
void consultaPrecoTabela(db::Query& q, const ArgumentosPreco& a);

// An item of the grid as its price is asked for: key, price table (its own, else the order's),
// product, product line, quantity and FIFO campaign.
struct LinhaPreco {
    db::Value item, tabela, produto, linha, quantidade, campanhaFifo;
};
// The order's values the price function takes besides the item's.
struct PedidoPreco {
    db::Value empresa, cliente, condicaoPagamento, regiaoVenda, representante, especieCobranca, secaoComercial;
    QDateTime dataEmissao;
};

// The minimum price of each item, by item key, asked of the host function for every line in one
// statement (items it gives no row for are left out).
std::vector<std::pair<db::Value, db::Value>> precosMinimos(const PedidoPreco& p, const std::vector<LinhaPreco>& linhas);

// Reprices the stored items of the order at the minimum price of each line (only where the host
// gives one above 0): the unit price truncated to 4 decimals, the negotiated minimum weight, the
// table price and the minimum price. One transaction (a savepoint inside an open one): the order
// row is locked first and the order must still be open, not invoiced and without a sealed
// manifest (db::RowChangedError otherwise, nothing written). Returns the items changed.
long long repricaItens(db::Database& db, const db::Value& sequencialPedido, const PedidoPreco& p,
                       const std::vector<LinhaPreco>& linhas);

// Some order was generated from this one (a store order of its distribution).
bool existePedidoGerado(const db::Value& sequencialPedido);

} // namespace korva::orders::detalhe::sql

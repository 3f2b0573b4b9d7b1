#pragma once
// Statements of the item's FIFO campaign and of the stock of its product: the commercial stock
// (Q_Estoque_venda) by the installation's version, the quota stock (Q_Disponibilidade), the
// campaigns that cover the item and the campaign search.
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/value.h"
#include <QStringList>
#include <optional>

namespace korva::orders::items::sql {

using detalhe::sql::Pesquisa;

// VERSAO_ESTOQUE_COMERCIAL of the configuration (1 when there is none).
int versaoEstoqueComercial();
// Q_Estoque_venda: the product's DISPONIVEL_CAIXA, DISPONIVEL_PESO and UNIDADE_MEDIDA from the
// production balance (version 1, :CODIGO_EMPRESA, :CODIGO_ALMOXARIFADO) or the commercial one
// (version 2, :CODIGO_ALMOXARIFADO) of the product's material today, for :DATA_EMBARQUE (the
// server's day when null), for :CODIGO_PRODUTO.
QStringList estoqueVenda(int versao);
// Q_Disponibilidade: DISPONIVEL (the host's quota routine with the six parameters),
// DISPONIVEL_PESO and UNIDADE_MEDIDA of :p_sequencial_produto.
QStringList disponibilidade();

// The order's values that decide which campaigns cover an item.
struct PedidoCampanha {
    db::Value empresa, entidadeRepresentante, numeroTabela, dataEmissao;
};
// A campaign of the order's company for the order's agent and price table, with the product
// among its items, valid (inclusive, by day) on the issue date.
bool campanhaAplicavel(const PedidoCampanha& p, const QString& codigoProduto);
// The campaign search: the company's campaigns with the product, valid on the issue date,
// newest start first ("Código", "Descrição", "Vigência Inicial", "Vigência Final").
Pesquisa pesquisaCampanhas(const db::Value& empresa, const db::Value& sequencialProduto, const db::Value& dataEmissao);
// DESCRICAO of the campaign, nothing when there is no such campaign.
std::optional<db::Value> descricaoCampanha(const db::Value& idCampanha);
// The campaign is the company's, has the product of that code and is valid on the issue date.
bool campanhaVigente(const db::Value& idCampanha, const db::Value& empresa, const QString& codigoProduto,
                     const db::Value& dataEmissao);

} // namespace korva::orders::items::sql

#pragma once
// Statements of the item entry form. Every value taken from the order or the item travels as
// a bound parameter.
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/value.h"
#include <optional>

namespace korva::orders::items::sql {

using detalhe::sql::Pesquisa;

// What one showing of the form reads once: the configuration, the order company's switches and
// default warehouse, the user's flags (by the user's name, equal) and whether the user may change
// the shipping form, and whether the order re-invoices a return.
QStringList abertura();
// The user's own row of employees (Q_Funcionario): its name equal to the session's user.
QStringList funcionario();

// The product is priced in the table (with the order's condition for a 'CO' order; among the
// return invoice's materials when the order has one).
bool produtoNaTabela(const QString& codigoProduto, const db::Value& tabela, const db::Value& tipoPreco,
                     const db::Value& condicao, const db::Value& notaDevolucao);

// A product with what the item entry needs of it, in one read: its unit, shipping defaults,
// material type, the latest block of its material, and its line for the representative.
struct Produto {
    db::Value sequencial, codigoMaterial, sequencialLinha, descricao, tipoUnidadeExpedicao, formaExpedicaoPadrao,
        descricaoUnidade, codigoUnidade, permiteCarregarProducaoDia, tipoClassificacao, tipoMaterial;
    bool bloqueado = false;         // the material's latest block record is 'B'
    bool linhaLiberada = false;     // the product's line is released for the representative
    bool descontoLinha = false;     // ... with a discount
};
std::optional<Produto> produto(const QString& codigoProduto, const db::Value& codigoRepresentante);

// The products the search offers: lines released for the representative and priced in the table.
Pesquisa pesquisaProdutos(const db::Value& codigoRepresentante, const db::Value& tabela, const db::Value& tipoPreco,
                          const db::Value& condicao, const db::Value& notaDevolucao);

// PERMITIR_ALTERAR_PRECO of the table's type is 1 or missing (also for a missing table).
bool permiteAlterarPreco(const db::Value& tabela);
db::Value sequencialProduto(const QString& codigoProduto);
db::Value descricaoProduto(const QString& codigoProduto);

// The item's shipped weight and units, the product's net weight and (reserved stock only)
// the stock's average weight of the product in the warehouse today.
struct Expedicao {
    double peso = 0, quantidade = 0;
    std::optional<double> pesoLiquido, pesoMedio;
};
Expedicao expedicao(const db::Value& sequencialItem, const QString& codigoProduto, bool estoqueReservado,
                    const db::Value& empresa, double almoxarifado);
// Shipped kilos (items in kilos) or units of the item.
double quantidadeExpedida(const db::Value& sequencialItem, bool emUnidades);

// CODIGO_PRODUTO_CLIENTE of the client's latest other order of the company with this product.
db::Value codigoProdutoClienteAnterior(const QString& codigoProduto, const db::Value& codigoCliente,
                                       const db::Value& empresa, const db::Value& sequencialPedido);

// The table number belongs to the client, or to the representative when the client has no
// table at all; `empresa` (not null) also asks the table to be of that company.
bool tabelaDoClienteOuRepresentante(const db::Value& numeroTabela, const db::Value& codigoCliente,
                                    const db::Value& codigoRepresentante, const db::Value& empresa);

// Billing criterion: products, the units the product's material converts to, one unit's name.
Pesquisa pesquisaProdutosFaturamento();
Pesquisa pesquisaUnidadesConversao(const QString& codigoProduto);
std::optional<db::Value> unidadeConversao(const QString& codigoProduto, const QString& unidade);

} // namespace korva::orders::items::sql

#pragma once
// Statements of the order's commercial terms on the detail: price tables of the client or of
// the representative, payment conditions, charge kinds and their searches. Every value taken
// from the order travels as a bound parameter.
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QString>
#include <memory>
#include <optional>

namespace korva::db { class Query; }

namespace korva::orders::detalhe::sql {

// A statement with the values of its parameters (for the search dialog or the item entry).
struct Pesquisa {
    QString sql;
    db::Params params;
};

// Runs the statement with its values: the open query, whether it has a row, its first value.
std::unique_ptr<db::Query> abre(const Pesquisa& p);
bool temLinhas(const Pesquisa& p);
db::Value primeiroValor(const Pesquisa& p);

// `empresa`: the company price tables must belong to; null for any company.
// The client has price tables of its own (not cancelled, of the company when given).
bool clienteTemTabelas(const db::Value& codigoCliente, const db::Value& empresa);
// The price tables the order may use: the client's when it has any ('L' and other modes alike),
// else the representative's ('L': "Descrição", "Número"; other modes: descricao, numero_tabela,
// sequencial_tabela_preco, variacao_unidade_vendida, tipo_qtde_negociada).
Pesquisa tabelasPreco(const QString& tipo, bool doCliente, const db::Value& codigoCliente,
                      const db::Value& codigoRepresentante, const db::Value& empresa);

// A table with this number whose own latest occurrence is a block ('B').
bool tabelaBloqueada(const db::Value& numeroTabela, const db::Value& empresa);

struct TabelaPreco {
    db::Value sequencial, tipoPreco, tipoQtdeNegociada, variacaoUnidadeVendida;
};
// The table with this number among the client's tables, or the representative's when the
// client has none.
std::optional<TabelaPreco> tabelaDoPedido(const db::Value& numeroTabela, const db::Value& codigoCliente,
                                          const db::Value& codigoRepresentante, const db::Value& empresa);
db::Value tipoPrecoTabela(const db::Value& sequencialTabela);
db::Value descricaoTabela(const db::Value& numeroTabela, const db::Value& empresa);
// The table's currency index (country 5860) of the list's company.
struct IndiceTabela {
    db::Value codigoIndice, descricao, descricaoTabela, tipoQtdeNegociada, variacaoUnidadeVendida;
};
std::optional<IndiceTabela> indiceTabela(const db::Value& numeroTabela, const db::Value& empresa);

struct Condicao {
    db::Value sequencial, descricao;
};
std::optional<Condicao> condicaoPorCodigo(const QString& codigo);
// Allowed for the client's credit situation (of the company or of any company).
bool condicaoDaSituacao(const db::Value& sequencialCondicao, const db::Value& codigoCliente, const db::Value& empresa);
bool condicaoTemParcelas(const db::Value& sequencialCondicao);
// The condition belongs to the price table: listed for a 'CA' table, priced on a 'CO' table's
// item, or any condition of a 'UN' table.
bool condicaoDaTabela(const db::Value& sequencialCondicao, const db::Value& numeroTabela);
Pesquisa pesquisaCondicoes(const db::Value& codigoCliente, const db::Value& empresa, const db::Value& numeroTabela);

struct Especie {
    db::Value descricao, tipo, validaMinimoParcelas, valorMinimoParcela;
};
// The kind, only when allowed with the condition.
std::optional<Especie> especiePermitida(const db::Value& idEspecie, const db::Value& sequencialCondicao);
std::optional<Especie> especie(const db::Value& idEspecie);
bool especieDoCliente(const db::Value& idEspecie, const db::Value& codigoCliente);
bool especieDoRepresentante(const db::Value& idEspecie, const db::Value& codigoRepresentante);
// The client has charge kinds of its own.
bool clienteTemEspecies(const db::Value& codigoCliente);
// The kinds of the client (or of the representative) allowed with the condition.
Pesquisa pesquisaEspecies(bool doCliente, const db::Value& codigo, const db::Value& sequencialCondicao);

// The client's kind for the condition (its default first), the kind of its latest invoiced
// order of the company and category, and the company's default kind.
db::Value especieClientePadrao(const db::Value& codigoCliente, const db::Value& sequencialCondicao);
db::Value especieUltimoPedidoFaturado(const db::Value& empresa, const db::Value& codigoCliente, const db::Value& categoria);
db::Value especiePadraoEmpresa(const db::Value& empresa);

} // namespace korva::orders::detalhe::sql

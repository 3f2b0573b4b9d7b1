#pragma once
// The order's commercial terms on the detail without widgets: the exits of the price table,
// payment condition and charge kind fields (what they check, write into the row and tell the
// form to show), the charge kind authorised when an order is opened, the default kind of a
// client and the price tables an order may use. A refused exit throws PedidoRecusado.
#include "orders/detalhe/pedido_recusa.h"
#include "orders/detalhe/pedido_termos_sql.h"
#include "platform/db/query.h"
#include <optional>

namespace korva::orders::detalhe {

// The settings the terms read: the company parameters of the list, its company, the
// installation's country and the detail's count of the client's own charge kinds.
struct AjustesTermos {
    int tabelaPrecoDescentralizada = 0;   // 1: price tables belong to a company
    int buscaEspecieCobrancaVenda = 0;    // 0: the kind must be the client's or the representative's
    db::Value empresaLista;
    QString codigoPais;                   // configuration codigo_pais_empresa
    int especiePagamentoCliente = 0;
};

// Price table field (DBEdit5) left with `texto`; `alterado`: the row has unsaved changes.
struct SaidaTabela {
    bool conferida = false;               // the checks ran and passed: TabelaPreco_OK
    bool exibirQtdeNegociadaMix = false;  // the list's flags
    bool qtdeNegociadaPorItem = false;
    bool colunasVariacao = false;         // "Nº Itens" and "Preço Mínimo" shown
    std::optional<double> codigoIndice;   // CodigoIndiceTabelaPreco (country 5860)
};
SaidaTabela saidaTabelaPreco(db::Query& row, const AjustesTermos& a, bool alterado, const QString& texto);

// Payment condition field (DBEdit6).
bool saidaCondicaoPagamento(db::Query& row, const AjustesTermos& a, bool alterado, const QString& texto);

// Charge kind field (DBEdit11): `conferida` sets EspeciePagamento_OK; the card panel shows for 'CT'.
struct SaidaEspecie {
    bool conferida = false;
    bool painelCartao = false;
};
SaidaEspecie saidaEspecieCobranca(db::Query& row, const AjustesTermos& a, bool alterado, const QString& texto);

// The kind of an opened order must be the client's, or the representative's when the client
// has none (only where the setting asks for it); the record's own client and representative.
void autorizaEspecieNaAbertura(db::Query& row, const AjustesTermos& a);

// The client's default charge kind for the condition: its kind flagged default (or first),
// else the kind of its latest invoiced order of the company and category, else the company's.
db::Value buscaEspecieCobrancaPadrao(const db::Value& codigoEmpresa, const db::Value& codigoCliente,
                                     const db::Value& codigoCategoria, const db::Value& sequencialCondicaoPagamento);

// The price tables the order may use ('L' the header search, any other mode the item entry).
sql::Pesquisa alimentaSqlTabelaPreco(db::Query& row, const AjustesTermos& a, const QString& tipo);

// The kinds the search offers; refuses when none is allowed with the condition.
sql::Pesquisa pesquisaEspeciesPedido(db::Query& row, const AjustesTermos& a);

// The company price tables must belong to (null: any).
db::Value empresaDasTabelas(const AjustesTermos& a);

} // namespace korva::orders::detalhe

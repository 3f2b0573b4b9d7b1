#pragma once
// Statements of the price release list and its single release form.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::approvals::sql {

// Companies the user may see ("(", two-digit code, ") " and name), ordered by that text.
QStringList empresas();
// The company's parameter row (:CODIGO_EMPRESA).
QStringList parametros();
// The out-of-band permission of the database user.
QStringList permissaoUsuario();
// The user's bands, one per row, by minimum (ties in key order).
QStringList faixasUsuario();
// The user's bands merged by kind: smallest minimum, largest maximum of each kind.
QStringList faixasUsuarioMescladas();
// The releases of one company (:CODIGO_EMPRESA), newest first, wrapped for the title sort and
// read a page at a time (:LIMITE_PAGINA rows after :LIDAS).
QStringList liberacoes();
// The page's line, last after the order line (also of a title sort).
QString paginaLiberacoes();
db::UpdateSql updLiberacoes();
// The newest release of the company (:CODIGO_EMPRESA) on a table not cancelled.
QStringList ultimaLiberacao();
// The reference price of a product (:SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO,
// :SEQUENCIAL_CONDICAO_PAGAMENTO, :UNIDADE): PRECO, PRECO_CUSTO, VENDA_LIBERADA.
QStringList precoReferencia();
// 1 when the condition (:SEQUENCIAL_CONDICAO_PAGAMENTO) is allowed for the client
// (:CODIGO_CLIENTE) and belongs to the table (:SEQUENCIAL_TABELA_PRECO).
QStringList condicaoPertence();
// The conditions allowed for the client (:CODIGO_CLIENTE) that belong to the table
// (:SEQUENCIAL_TABELA_PRECO), or only the situation's principal ones.
QStringList condicoesPermitidas(bool somentePrincipal);
// The same for the search ("Descrição", "Código").
QString pesquisaCondicoes(const db::Value& codigoCliente, const db::Value& sequencialTabela);
// The table by number (:NUMERO_TABELA), and by company (:CODIGO_EMPRESA) when asked.
QStringList tabelaPorNumero(bool porEmpresa);
// Entity id by entity code (:CODIGO_ENTIDADE).
QStringList entidade();
// The client or representative of an entity (:ID_ENTIDADE) with the entity's trade name.
QStringList clienteDaEntidade();
QStringList representanteDaEntidade();
// The client's tables (:CODIGO_CLIENTE), the usual first; the representative's tables
// (:CODIGO_REPRESENTANTE); both not cancelled, within :CODIGO_EMPRESA when asked.
QStringList tabelasCliente(bool porEmpresa);
QStringList tabelasRepresentante(bool porEmpresa);
// The condition by code (:CODIGO_CONDICAO_PAGAMENTO).
QStringList condicaoPorCodigo();
// The product by code (:CODIGO_PRODUTO).
QStringList produtoPorCodigo();

// Searches of the single release form.
QString pesquisaRepresentantes();
QString pesquisaClientesDoRepresentante(const db::Value& codigoRepresentante);
QString pesquisaTabelasRepresentante(const db::Value& codigoRepresentante, const db::Value& empresa);
QString pesquisaProdutosTabela(const db::Value& sequencialTabela);

} // namespace korva::approvals::sql

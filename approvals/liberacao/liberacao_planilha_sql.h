#pragma once
// Statements of the release spreadsheet and its default product list.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>

namespace korva::approvals::sql {

// Companies the user may see, with a row 0 "<Todas>", ordered by the shown text.
QStringList empresasPlanilha();
// The spreadsheet's grid (:empresa, :representante, :cliente, :tabela, :condicao_pagamento,
// :data_vencimento, :data_vencimento_final): default products with or without releases, then
// the other products released for the header.
QStringList produtosPlanilha();
// The save of one grid row (our server routine, which commits with the block).
QString gravaLiberacaoPlanilha();
// Deletes the header's releases of one product whose validity holds both dates.
QString excluiLiberacaoPlanilha();
// Product by code with its table price (:CODIGO_PRODUTO, :tabela, :empresa, :cliente,
// :condicao_pagamento, :data_vencimento).
QStringList produtoPlanilha();
// The client's representatives (:CODIGO_CLIENTE), links not excluded, highest entity code first.
QStringList representantesCliente();
// The first table of a representative (:CODIGO_REPRESENTANTE) in a company (:CODIGO_EMPRESA).
QStringList primeiraTabelaRepresentante();
// The client's own table (:CODIGO_CLIENTE), not cancelled.
QStringList tabelaDoCliente();
// The first condition allowed for the client's credit situation (:CODIGO_CLIENTE).
QStringList primeiraCondicaoCliente();
// Searches.
QString pesquisaClientesComRepresentante();
QString pesquisaRepresentantesDoCliente(const db::Value& codigoCliente);
QString pesquisaTabelasEmpresaRepresentante(const db::Value& empresa, const db::Value& codigoRepresentante);
QString pesquisaProdutosForaDoPadrao();

// The default product list.
QStringList produtosPadrao();
QString insereProdutoPadrao();     // :CODIGO_PRODUTO
QString excluiProdutoPadrao();     // :SEQUENCIAL_PRODUTO

} // namespace korva::approvals::sql

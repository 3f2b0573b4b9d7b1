#pragma once
// Statements of the order list: the list query with its marker lines, the order's update
// object, the items of the listed orders, the observation memos, and the company,
// parameter and permission rows the screen reads.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::orders::sql {

// The list query: two branches (orders without and with a sales team), each with the
// marker lines "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/" and "/*FILTRO_ROMANEIO*/"; the
// outer level ends with "/*FILTRO*/" and "/*FILTRO_SITUACAO*/".
QStringList listaPedidos();
// Insert, modify and delete of the order header.
db::UpdateSql updPedido();
// Items of the orders under IN-list key 2 (the marker "/*FILTRO*/" ends the text).
QStringList itensPedido();
// Observation memos of one order; a blank row for an order not saved yet.
QStringList observacoes();
db::UpdateSql updObservacoes();

QStringList empresas();
QStringList parametros();
QStringList verificaPermissao();
QStringList funcionario();

// Pick lists of the search buttons. The user is the session's own (read by the server), so
// no outside value enters their text.
QString pesquisaClientes(bool razaoSocial);   // "Código" and the client's name by the company's kind
QString pesquisaEquipes();                    // the user's teams: "Código", "Descrição"
QString pesquisaRegioes();                    // "< Todas >" and the regions the user sees: "Código", "Nome"
// One client's name by the company's kind (:CODIGO).
QStringList nomeCliente(bool razaoSocial);

// Condition texts that replace the marker lines.
QString filtroPeriodo();        // TIPO_DATA, DATA, DATA_FINAL
QString filtroConsultaData();   // DATA
QString filtroConsultaPedido(); // SEQUENCIAL_PEDIDO
QString filtroItensChave2();

} // namespace korva::orders::sql

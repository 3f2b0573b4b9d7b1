#pragma once
// Statements of the order list: the list query with its marker lines, the order's update
// object, the items of the listed orders, the observation memos, and the company,
// parameter and permission rows the screen reads.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::orders::sql {

// The list query: two branches (orders without and with a sales team), each with the
// marker lines "/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/" and "/*FILTRO_ROMANEIO*/"; the
// outer level ends with "/*FILTRO*/" and "/*FILTRO_SITUACAO*/". A page of the list reads its
// orders from pedidosDasChaves() in place of tabelaPedidos() in each branch.
QStringList listaPedidos();
// The keys of the orders the list shows, in its order: each branch's visibility, company and
// markers, and the outer "/*FILTRO*/" over the columns a search names. The list's other
// conditions (situation, price release) need its figures: its pages apply them.
QStringList chavesPedidos();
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

// The name label of a sales team the user belongs to (:CODIGO, the team's code as text) and of
// a region the user sees (:CODIGO).
QStringList nomeEquipeVenda();
QStringList nomeRegiaoVenda();
// Every key of a text list (:CHAVES, "1,2,3") under IN-list key 2, in one call.
QStringList insereChave2();

// The list's services to the manifest dialogs and its launcher.
QStringList gruposModalidadeFrete();   // freight modalities among the orders of :SEQUENCIAL_ROMANEIO
QStringList permiteGerarRomaneio();    // the user's (:USUARIO) right to make manifests from the list

// Side rows of an order.
QStringList ocorrenciaNovoPedido();        // :PEDIDO, :EMPRESA
QStringList vencimentoProrrogado();        // the next working day of :DATA in :EMPRESA
QStringList excluiInutilizacao();          // reserved invoice number of :SEQUENCIAL_PEDIDO
QStringList registraLogKorva();            // :FORM, :ACTION, :OBSERVACAO
QStringList retornoRoteirizador();         // routing result of :PEDIDO in :EMPRESA
QStringList excluiRetornoRoteirizador();   // :ID, :EMPRESA
QStringList excluiIntegracao();            // :PEDIDO
QStringList excluiPedido();                // items, integration rows and the order :PEDIDO of :EMPRESA

// Condition texts that replace the marker lines.
QString filtroPeriodo();        // TIPO_DATA, DATA, DATA_FINAL
QString filtroConsultaData();   // DATA
QString filtroConsultaPedido(); // SEQUENCIAL_PEDIDO
QString filtroItensChave2();
QString filtroItensPagina();     // and of the orders of :CHAVES (the listed orders, or a page of them)
QString filtroPedidosChave2();   // the orders under IN-list key 2 (the manifest dialogs' lists)
QString tabelaPedidos();         // the orders' table as each branch of the list names it
QString pedidosDasChaves();      // the orders of :CHAVES ("1,2,3") under that name, read first

} // namespace korva::orders::sql

#pragma once
// Statements of the stock balance query: the availability of a day per product for one
// sales region or one sales team.
#include <QStringList>

namespace korva::orders::relatorio::sql {

// Q_ConsultaEstoqueR: :CODIGO_EMPRESA, :DATA, :REGIAO_VENDA.
QStringList consultaEstoqueRegiao();
// Q_ConsultaEstoqueE: :CODIGO_EMPRESA, :DATA, :CODIGO_EQUIPE_VENDA.
QStringList consultaEstoqueEquipe();
// The company's FILTRO_DIGITACAO_PEDIDO (:CODIGO_EMPRESA).
QStringList filtroDigitacaoPedido();

} // namespace korva::orders::relatorio::sql

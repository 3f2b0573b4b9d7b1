#pragma once
// "Saldo Estoque": the stock balance query's rows as a report (RB_RelatorioR by region,
// RB_RelatorioE by sales team).
#include "orders/lista/relatorio/consulta_saldo_rules.h"
#include <QImage>
#include <memory>

namespace korva::db { class Query; }
namespace korva::report { class Report; }

namespace korva::orders::relatorio {

// The open query's rows (REGIAO_VENDA or EQUIPE_VENDA by the mode, DATA, USUARIO,
// DESCRICAO_PRODUTO, ESTOQUE, VENDIDOS, DISPONIVEL) under the company's logo.
std::unique_ptr<report::Report> relatorioSaldo(db::Query& q, ModoSaldo modo, const QImage& logo);

} // namespace korva::orders::relatorio

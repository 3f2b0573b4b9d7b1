#pragma once
#include <QString>
#include <QStringList>

// Statements of the checkout connection: the API registry and the call log.
namespace korva::payments::sql {

QStringList dadosApi();              // TDadosAPI: :id_integracao_api
QStringList recursoHabilitado();     // :NomeRecurso, :IDIntegracaoAPI
QStringList nomeServico();           // Servico by :NomeRecurso, :IDIntegracaoAPI
QStringList integracaoRecurso();     // TIntegracaoRecurso: :nome_recurso, :id_integracao_api
QString proximoLog();                // next key of korva_mat.sq_integracao_log
QString insereLog();
QString textosLog();
QString atualizaRecurso();

} // namespace korva::payments::sql

#pragma once
// Small database services and utilities shared by every screen. Each routine that
// touches the database runs its own short-lived query on "Data_Base".
#include "core/framework/record_lookups.h"
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace korva::db { class Query; }

namespace korva::core {

using db::Value;

QString RetornaNomeEmpresa(double codigoEmpresa);
using framework::RetornaLogotipoEmpresa;      // null image when there is none
QString RetornaUsuario();
int RetornaCodigoUsuario();
Value BuscaValor(const QString& tabela, const QString& campos, const QString& campoChave,
                 const QString& condicaoExtra, const Value& valorChave);
std::unique_ptr<db::Params> BuscaRegistro(const QString& tabela, const QString& campos, const QString& campoChave,
                                          const QString& condicaoExtra, const Value& valorChave);
Value LeConfiguracao(const QString& coluna);
Value RetornaEmpresa();
QString RetornaRamoAtividade(double codigoEmpresa);
double ProximoValorSequencia(const QString& nomeSequencia);
QDateTime RetornaDataServidor();
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const Value& valor);
QString SubstituiTexto(const QString& texto, const QString& procura, const QString& substituto);
void SubstituiNoSQL(db::Query& query, const QString& procura, const QString& substituto);
void AtivaBlocoSQL(db::Query& query, const QStringList& blocos, bool ativar);
using framework::RegistroAlterado;
bool ValidaCategoriaPedido(double categoria);
int EntidadeAtiva(double idEntidade);
QString ValidaPesagemRomaneio(double idPesagem, double sequencialRomaneio);
int ArredondaMoeda(qint64 valorEscalado);      // amount scaled by 10000
inline int ArredondaMoeda(const Value& v) { return ArredondaMoeda(v.toCurrencyScaled()); }
double ArredondaDecimais(double valor, int decimais);
QString ApenasDigitos(const QString& texto);
QDateTime PrimeiroDiaDoMes(const QDateTime& data);
Value Se(const Value& condicao, const Value& seVerdadeiro, const Value& seFalso);

// The host's connection parameters as "NAME=VALUE" lines; the rows read are deleted.
QString LeParametrosSessao();

} // namespace korva::core

#pragma once
// The checkout connection's decisions, without database or network: method and log words,
// the situation a call's status is logged with, the request URL and the answer documents
// built here.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korva::payments::rules {

// First letter: "I" 0, "U" 1, "G" 2, "D" 3, anything else 4.
int RetornaMetodo(const QString& letra);
// HTTP method of a method code: POST, PUT, GET, DELETE, PATCH.
QString metodoHttp(int codigo);
bool metodoComCorpo(int codigo);   // POST, PUT and PATCH send the body
// Operation word of the log: "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"; after
// the identifier with one blank when one is given.
QString palavraOperacao(int codigo, const QString& identificador = {});

struct SituacaoLog {
    QString situacao;          // SITUACAO of the log row
    QString ultimaMensagem;    // ULTIMA_MENSAGEM of the resource
    int resolveIntegracao;     // 0 done, 1 needs attention
};
SituacaoLog situacaoPorStatus(int status);

// "delete", "insert" or "update" by the first letter.
QString RetornaOperacao(const QString& operacao);

// The base URL without one trailing "/", as the registry's statement returns it.
QString semBarraFinal(const QString& url);
// Base URL and resource path joined with one "/" between them.
QString urlRequisicao(const QString& base, const QString& servico, const QString& parametro);

// {"errorCode":"404","status":"Erro","message":<mensagem>}
QByteArray RetornaJsonErro(const QString& mensagem);
// The payment query's shape for a link the acquirer no longer knows, status "EXPIRED",
// stamped with the given UTC time.
QByteArray RetornaJsonLinkExpirado(const QString& conteudo, const QDateTime& agoraUtc);

} // namespace korva::payments::rules

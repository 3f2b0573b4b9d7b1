/*
 * Holds the SQL behind the connection's lookups and its call log. The lookups select by API id
 * and, for resources, by name regardless of case. A logged call uses the rest in order: next key,
 * insert, texts, and last the resource's own row. Parameter names here must match those the
 * callers bind.
 */
#include "payments/checkout_conn_sql.h"

namespace korva::payments::sql {

// One trailing slash is cut from the URL, so "host/api/" comes back as "host/api"; a null URL
// stays null, which the caller tests for.
QStringList dadosApi()
{
    return {QStringLiteral("SELECT ID_INTEGRACAO_API, NOME,"),
            QStringLiteral("       CASE WHEN substr(URL, length(URL)) = '/' THEN substr(URL, 1, length(URL) - 1) ELSE URL END URL,"),
            QStringLiteral("       trim(USUARIO) USUARIO, trim(SENHA) SENHA, trim(TOKEN) TOKEN, VALIDADE_TOKEN"),
            QStringLiteral("  FROM KORVA_MAT.INTEGRACAO_API"),
            QStringLiteral(" WHERE ID_INTEGRACAO_API = :id_integracao_api")};
}

// Shared by the two lookups below. The text in colunas is pasted into the statement, so it must be
// fixed text from the code. The join drops resources whose API has no URL.
static QStringList recursoDaApi(const QString& colunas)
{
    return {QStringLiteral("SELECT ") + colunas,
            QStringLiteral("  FROM KORVA_MAT.INTEGRACAO_RECURSO R"),
            QStringLiteral("  JOIN KORVA_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API"),
            QStringLiteral(" WHERE upper(R.NOME_RECURSO) = upper(:NomeRecurso)"),
            QStringLiteral("   AND R.ID_INTEGRACAO_API = :IDIntegracaoAPI"),
            QStringLiteral("   AND A.URL IS NOT NULL"),
            QStringLiteral(" LIMIT 1")};
}

QStringList recursoHabilitado() { return recursoDaApi(QStringLiteral("1 HABILITADO")); }

QStringList nomeServico() { return recursoDaApi(QStringLiteral("R.STORED_PROCEDURE SERVICO")); }

// Unlike recursoDaApi it ignores the API's URL, so a call that failed for want of one can still be
// logged.
QStringList integracaoRecurso()
{
    return {QStringLiteral("SELECT ID_INTEGRACAO_RECURSO"),
            QStringLiteral("  FROM KORVA_MAT.INTEGRACAO_RECURSO"),
            QStringLiteral(" WHERE upper(NOME_RECURSO) = upper(:nome_recurso)"),
            QStringLiteral("   AND ID_INTEGRACAO_API = :id_integracao_api"),
            QStringLiteral(" LIMIT 1")};
}

QString proximoLog() { return QStringLiteral("SELECT nextval('korva_mat.sq_integracao_log') SEQUENCIAL"); }

QString insereLog()
{
    return QStringLiteral(
        "INSERT INTO KORVA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG, IDENTIFICADOR, CHAVE,\n"
        "                                      SITUACAO, RESOLVE_INTEGRACAO)\n"
        "VALUES (:ID_INTEGRACAO_LOG, :ID_INTEGRACAO_RECURSO, korva.sysdate(), :IDENTIFICADOR, :CHAVE, :SITUACAO,\n"
        "        :RESOLVE_INTEGRACAO)");
}

// Needs the inserted row's key; the answer goes into two columns from one parameter.
QString textosLog()
{
    return QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_LOG\n"
                          "   SET JSON_ENVIO = :JSON_ENVIO, JSON_RETORNO = :JSON_RETORNO, MENSAGEM_RETORNO = :JSON_RETORNO\n"
                          " WHERE ID_INTEGRACAO_LOG = :ID_INTEGRACAO_LOG");
}

QString atualizaRecurso()
{
    return QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_RECURSO\n"
                          "   SET PONTEIRO_INTEGRACAO = korva.sysdate(), ULTIMA_MENSAGEM = :ULTIMA_MENSAGEM\n"
                          " WHERE ID_INTEGRACAO_RECURSO = :ID_INTEGRACAO_RECURSO");
}

} // namespace korva::payments::sql

/*
 * Sends requests to registered card payment APIs and logs them through a second database
 * connection. RequestJson is the entry: it turns the operation letters into codes, has executa
 * look up the API and make the HTTP call, then passes the outcome to GravaLogIntegracao. Failures
 * travel inside as exceptions and leave RequestJson as an error JSON text, so its callers test for
 * "OK" instead of catching. The database steps ask FDConnection for the connection, which opens it
 * when needed; fecha or the destructor ends it.
 */
#include "payments/checkout_conn.h"
#include "core/data_module.h"
#include "payments/checkout_conn_sql.h"
#include "payments/checkout_rules.h"
#include "payments/chave.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <libpq-fe.h>

namespace korva::payments {

namespace {

const QString kSemConexao = QStringLiteral("Não foi possível conectar ao banco de dados.");

QString valorConexao(const QString& v)
{
    QString s = v;
    // Backslashes are doubled first; in the other order the ones added before quotes would be
    // doubled too. The text a'b\c becomes 'a\'b\\c'.
    s.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The library database's own connection settings (server, database, login), for a second
// connection of the same login.
QString conexaoDaBiblioteca(const db::Database& principal)
{
    PQconninfoOption* opcoes = PQconninfo(principal.handle());
    if (!opcoes)
        throw CheckoutFalha(kSemConexao);
    QStringList partes;
    // libpq ends the array with an entry whose keyword is null. Unset options are left out, and so
    // is connect_timeout, which gets its own value below.
    for (PQconninfoOption* o = opcoes; o->keyword; ++o) {
        const QByteArray chave(o->keyword);
        if (!o->val || !*o->val || chave == "connect_timeout")
            continue;
        partes << QString::fromUtf8(chave) + QLatin1Char('=') + valorConexao(QString::fromUtf8(o->val));
    }
    PQconninfoFree(opcoes);
    partes << QStringLiteral("connect_timeout=10");
    return partes.join(QLatin1Char(' '));
}

} // namespace

// Copies the environment and reads the settings once, so a later change to either reaches only
// objects built after it.
TVelantroCheckoutConn::TVelantroCheckoutConn() : ambiente_(ambienteCheckout()), config_(configuracaoCheckout()) {}

TVelantroCheckoutConn::~TVelantroCheckoutConn() { fecha(); }

void TVelantroCheckoutConn::fecha()
{
    if (conexao_)
        conexao_->close();
    conexao_.reset();
}

// Returns the open connection, or builds a new one when there is none or it has dropped. The
// reference is good only until fecha runs or a later call replaces the object.
db::Database& TVelantroCheckoutConn::FDConnection()
{
    if (conexao_ && conexao_->connected())
        return *conexao_;
    db::Database* principal = db::Database::find(QStringLiteral("Data_Base"));
    if (!principal || !principal->connected())
        throw CheckoutFalha(kSemConexao);
    // A connection without an alias of its own: no query of the screens finds it.
    conexao_ = std::make_unique<db::Database>(QStringLiteral("Checkout_Conn"));
    conexao_->setParams(principal->params());
    conexao_->setPrepareRepeated(false);
    // Set before the open, since the hook runs when the connection is made and puts the lock
    // time-out in place before a caller's first statement.
    conexao_->afterConnect = [this](db::Database& d) { FDConnectionAfterConnect(d); };
    conexao_->open(conexaoDaBiblioteca(*principal));
    return *conexao_;
}

// Uses set_config because PostgreSQL's SET takes no bound parameter; the false makes the value
// last for the whole session. With the default of 5000 the text bound is "5000ms".
void TVelantroCheckoutConn::FDConnectionAfterConnect(db::Database& d)
{
    core::afterConnectSteps(d);
    // A write waits this long for a row another session holds, then fails.
    d.exec(QStringLiteral("SELECT set_config('lock_timeout', :ESPERA, false)"),
           {{QStringLiteral("ESPERA"), db::Value(QString::number(config_.lockTimeoutMs) + QStringLiteral("ms"))}});
}

// True when the API has this resource and a URL. An API id that is not an integer is bound as
// null, matches no row and gives false.
bool TVelantroCheckoutConn::RecursoHabilitado(const QString& AIdAPI, const QString& ANomeRecurso)
{
    db::Query q(FDConnection());
    q.setSql(sql::recursoHabilitado());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(ANomeRecurso);
    q.paramByName(QStringLiteral("IDIntegracaoAPI")).setValue(chaveNumero(AIdAPI));
    q.open();
    return !q.isEmpty();
}

// Falls back to the resource name itself when no row is found, an API without a URL included.
QString TVelantroCheckoutConn::RetornaNomeServico(const QString& AIdAPI, const QString& ANomeRecurso)
{
    db::Query q(FDConnection());
    q.setSql(sql::nomeServico());
    q.paramByName(QStringLiteral("NomeRecurso")).setAsString(ANomeRecurso);
    q.paramByName(QStringLiteral("IDIntegracaoAPI")).setValue(chaveNumero(AIdAPI));
    q.open();
    return q.isEmpty() ? ANomeRecurso : q.fieldByName(QStringLiteral("SERVICO")).asString();
}

// Builds a document of three fields, in this order. The id must parse as a number, blanks around
// it aside: " 42 " is written as 42, while "4x" raises.
JsonOrdenado TVelantroCheckoutConn::RetornaHeadJson(const QString& ADocumento, const QString& AOperacao,
                                                    const QString& Aid_integracao)
{
    bool ok = false;
    const double numero = Aid_integracao.trimmed().toDouble(&ok);
    if (!ok)
        throw CheckoutFalha(QStringLiteral("'%1' não é um número válido.").arg(Aid_integracao));
    // The 17 significant digits keep integers up to 2^53 exact and without an exponent.
    return JsonOrdenado()
        .texto(QStringLiteral("documento"), ADocumento)
        .texto(QStringLiteral("operacao"), AOperacao)
        .bruto(QStringLiteral("id_integracao"), QByteArray::number(numero, 'g', 17));
}

QString TVelantroCheckoutConn::RetornaOperacao(const QString& AOperacao) { return rules::RetornaOperacao(AOperacao); }

// Returns "OK" or an error JSON, while AStatusCode and AJsonRetorno carry the answer's status and
// body to the caller. After an HTTP failure the texts differ: the return value wraps the message,
// and AJsonRetorno still holds the raw body.
QString TVelantroCheckoutConn::RequestJson(const QString& AIdAPI, const QString& AOperacao, const QString& AServico,
                                           const QString& ARecurso, const QString& Aid_integracao,
                                           const JsonOrdenado& AJson, const QString& AParametro, int& AStatusCode,
                                           QString& AJsonRetorno, const QString& AMetodoLog,
                                           TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente)
{
    AJsonRetorno.clear();
    const int metodo = rules::RetornaMetodo(AOperacao);
    // The log word has its own letter, so a call sent as GET with AOperacao "G" can be logged as
    // INCLUSÃO with AMetodoLog "I".
    const int codigoLog = rules::RetornaMetodo(AMetodoLog);
    const QString envio = QString::fromUtf8(AJson.toJson());
    try {
        executa(AIdAPI, metodo, AServico, AJson, AParametro, AStatusCode, AJsonRetorno, AAutenticacao,
                AVerificaVigencia, ADataVigente);
        GravaLogIntegracao(AIdAPI, ARecurso, codigoLog, AStatusCode, Aid_integracao, envio, AJsonRetorno);
        return QStringLiteral("OK");
    } catch (const std::exception& e) {
        const CheckoutFalha* f = dynamic_cast<const CheckoutFalha*>(&e);
        const QString erro = QString::fromUtf8(
            rules::RetornaJsonErro(f ? f->mensagem() : QString::fromUtf8(e.what())));
        try {
            GravaLogIntegracao(AIdAPI, ARecurso, codigoLog, AStatusCode, Aid_integracao, envio, erro);
        } catch (...) {
        }
        return erro;
    } catch (...) {
        return QString::fromUtf8(rules::RetornaJsonErro(QStringLiteral("Erro ao executar ")));
    }
}

void TVelantroCheckoutConn::executa(const QString& AIdAPI, int metodo, const QString& AServico,
                                    const JsonOrdenado& AJson, const QString& AParametro, int& AStatusCode,
                                    QString& AJsonRetorno, TAutenticacao AAutenticacao, bool AVerificaVigencia,
                                    bool ADataVigente)
{
    db::Query api(FDConnection());
    api.setSql(sql::dadosApi());
    api.paramByName(QStringLiteral("id_integracao_api")).setValue(chaveNumero(AIdAPI));
    api.open();
    // The status is set to 500 without any call being made, so the log files this under the server
    // situations.
    if (api.isEmpty() || api.fieldByName(QStringLiteral("URL")).isNull()) {
        AStatusCode = 500;
        AJsonRetorno = QString::fromUtf8(rules::RetornaJsonErro(QStringLiteral("URL API não informado.")));
        throw CheckoutFalha(QStringLiteral("URL API não informado."));
    }
    net::HttpRequest req;
    req.url = rules::urlRequisicao(api.fieldByName(QStringLiteral("URL")).asString(), AServico, AParametro);
    req.method = rules::metodoHttp(metodo);
    req.caFile = config_.caFile;
    req.connectTimeoutMs = config_.connectTimeoutMs;
    req.timeoutMs = config_.timeoutMs;
    req.maxRedirects = 5;
    req.headers.emplace_back("Accept", "application/json");
    if (AAutenticacao == TAutenticacao::BASIC) {
        req.user = api.fieldByName(QStringLiteral("USUARIO")).asString();
        req.password = api.fieldByName(QStringLiteral("SENHA")).asString();
    } else {
        req.headers.emplace_back("Authorization", "Bearer " + api.fieldByName(QStringLiteral("TOKEN")).asString().toUtf8());
    }
    if (rules::metodoComCorpo(metodo)) {
        req.headers.emplace_back("Content-Type", "application/json");
        req.body = AJson.toJson();
    }
    net::HttpResponse resp;
    try {
        resp = ambiente_.http(req);
    } catch (const std::exception&) {
        // The transport's own message stays out: the status keeps what the caller gave.
        throw CheckoutFalha(QStringLiteral("Erro ao executar "));
    }
    // Filled before the status is judged, so the caller has the answer even when the lines below
    // raise.
    AJsonRetorno = QString::fromUtf8(resp.body);
    AStatusCode = int(resp.status);
    if (AStatusCode > 299) {
        // A 404 with an empty body counts as an expired link when the caller asked for the check
        // and says the date is no longer current. The body is then replaced by an EXPIRED document
        // and RequestJson returns "OK", with the status still 404.
        if (AVerificaVigencia && AJsonRetorno.isEmpty() && AStatusCode == 404 && !ADataVigente) {
            AJsonRetorno = QString::fromUtf8(rules::RetornaJsonLinkExpirado(AJsonRetorno, ambiente_.agoraUtc()));
            return;
        }
        throw CheckoutFalha(QStringLiteral("Erro ao executar ") + AJsonRetorno);
    }
}

// Writes one log row, then its texts, then the resource's last message. A resource that is not
// registered for the API gets no row, and the caller is not told.
void TVelantroCheckoutConn::GravaLogIntegracao(const QString& AIdAPI, const QString& ARecurso, int codigoLog, int status,
                                               const QString& chave, const QString& envio, const QString& retorno,
                                               const QString& identificador)
{
    try {
        db::Database& d = FDConnection();
        db::Query recurso(d);
        recurso.setSql(sql::integracaoRecurso());
        recurso.paramByName(QStringLiteral("nome_recurso")).setAsString(ARecurso);
        recurso.paramByName(QStringLiteral("id_integracao_api")).setValue(chaveNumero(AIdAPI));
        recurso.open();
        if (recurso.isEmpty())
            return;
        const db::Value idRecurso = recurso.fieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).value();
        db::Value idLog;
        try {
            // The key is drawn before the insert because the update of the texts needs the same
            // one.
            idLog = d.scalar(sql::proximoLog());
        } catch (const db::DbError&) {
            throw CheckoutFalha(QStringLiteral("Sequence korva_mat.sq_integracao_log não existe!"));
        }
        const rules::SituacaoLog s = rules::situacaoPorStatus(status);
        d.exec(sql::insereLog(), {{QStringLiteral("ID_INTEGRACAO_LOG"), idLog},
                                  {QStringLiteral("ID_INTEGRACAO_RECURSO"), idRecurso},
                                  {QStringLiteral("IDENTIFICADOR"), db::Value(rules::palavraOperacao(codigoLog, identificador))},
                                  {QStringLiteral("CHAVE"), db::Value(chave)},
                                  {QStringLiteral("SITUACAO"), db::Value(s.situacao)},
                                  {QStringLiteral("RESOLVE_INTEGRACAO"), db::Value(s.resolveIntegracao)}});
        d.exec(sql::textosLog(), {{QStringLiteral("ID_INTEGRACAO_LOG"), idLog},
                                  {QStringLiteral("JSON_ENVIO"), db::Value(envio)},
                                  {QStringLiteral("JSON_RETORNO"), db::Value(retorno)}});
        d.exec(sql::atualizaRecurso(), {{QStringLiteral("ID_INTEGRACAO_RECURSO"), idRecurso},
                                        {QStringLiteral("ULTIMA_MENSAGEM"), db::Value(s.ultimaMensagem)}});
    } catch (...) {
        // Logging never fails a call.
    }
}

} // namespace korva::payments

#pragma once
// The plumbing under the card payment-link client: a database connection of its own (the
// API registry and the call log are written at once, outside any pending work of the
// screens), and the one HTTP entry point, which logs each call of a registered resource.
// One instance per operation; nothing is kept between calls.
#include "payments/checkout_ambiente.h"
#include "payments/json_ordem.h"
#include <QString>
#include <memory>
#include <stdexcept>

namespace korva::db { class Database; }

namespace korva::payments {

enum class TAutenticacao { BASIC, OAUTH2 };

// A failure of an operation with its message as the user sees it.
class CheckoutFalha : public std::runtime_error {
public:
    explicit CheckoutFalha(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

class TVelantroCheckoutConn {
public:
    TVelantroCheckoutConn();
    ~TVelantroCheckoutConn();
    TVelantroCheckoutConn(const TVelantroCheckoutConn&) = delete;
    TVelantroCheckoutConn& operator=(const TVelantroCheckoutConn&) = delete;

    // The connection, opened on first use from the library's database ("Data_Base"): the same
    // server and login, automatic commit, the after-connect steps of the library and a lock
    // time-out. Without that database: "Não foi possível conectar ao banco de dados.".
    db::Database& FDConnection();
    void fecha();

    // Sends one request to a registered API and logs it; "OK" or the error JSON text.
    QString RequestJson(const QString& AIdAPI, const QString& AOperacao, const QString& AServico,
                        const QString& ARecurso, const QString& Aid_integracao, const JsonOrdenado& AJson,
                        const QString& AParametro, int& AStatusCode, QString& AJsonRetorno, const QString& AMetodoLog,
                        TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente);

    bool RecursoHabilitado(const QString& AIdAPI, const QString& ANomeRecurso);
    QString RetornaNomeServico(const QString& AIdAPI, const QString& ANomeRecurso);
    static JsonOrdenado RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, const QString& Aid_integracao);
    static QString RetornaOperacao(const QString& AOperacao);

    // The log writer: never fails the call (its own failures are swallowed).
    void GravaLogIntegracao(const QString& AIdAPI, const QString& ARecurso, int codigoLog, int status,
                            const QString& chave, const QString& envio, const QString& retorno,
                            const QString& identificador = {});

private:
    void FDConnectionAfterConnect(db::Database& d);
    void executa(const QString& AIdAPI, int metodo, const QString& AServico, const JsonOrdenado& AJson,
                 const QString& AParametro, int& AStatusCode, QString& AJsonRetorno, TAutenticacao AAutenticacao,
                 bool AVerificaVigencia, bool ADataVigente);

    std::unique_ptr<db::Database> conexao_;
    CheckoutAmbiente ambiente_;
    CheckoutConfiguracao config_;
};


} // namespace korva::payments

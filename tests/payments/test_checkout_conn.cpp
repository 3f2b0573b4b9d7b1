// The checkout connection against the fake acquirer over HTTPS: what is sent, what comes back
// and the log row of each call.
#include "payments/checkout_conn.h"
#include "payments/checkout_rules.h"
#include "tests/payments/checkout_fixture.h"

using namespace korva;
using namespace korva::payments;
using korva::test::jsonAnswer;
using korva::test::FakeHttpServer;

namespace {

class CheckoutConn : public test::CheckoutFixture {
protected:
    // The two texts and the status that one RequestJson call leaves behind, kept together so that
    // a test can check them after the connection is gone.
    struct Chamada {
        QString resultado, retorno;
        int status = -1;
    };
    // Looks up the registered path of the resource and makes the call with it, as two steps on the
    // same connection. The defaults describe a plain bearer GET of link lnk-1 with no validity
    // check; parametro becomes the end of the path, and an empty one adds nothing.
    Chamada chama(const QString& recurso, const QString& metodo = "G", bool verifica = false, bool vigente = true,
                  TAutenticacao aut = TAutenticacao::OAUTH2, const QString& parametro = "lnk-1")
    {
        // A new connection object for each call, so no state kept in the object passes from one
        // call to the next.
        TVelantroCheckoutConn conn;
        Chamada c;
        // RequestJson leaves the status alone when no answer comes, so it needs a known value
        // going in; 0 cannot be mistaken for an HTTP status.
        c.status = 0;
        JsonOrdenado corpo;
        // Added as b before a, so the expected JSON shows that insertion order is kept and not
        // sorted.
        corpo.texto("b", "2").texto("a", "1");
        c.resultado = conn.RequestJson("1", metodo, conn.RetornaNomeServico("1", recurso), recurso, "4711", corpo, parametro,
                                       c.status, c.retorno, metodo, aut, verifica, vigente);
        return c;
    }
    // One text per log row, oldest first, so last() is the newest call. Tests pick fields by
    // position: 0 is the resource, 1 the operation, 3 the situation, 4 the resolve flag. The
    // closing t means both return columns hold the same text. A null column would shift the
    // positions after it.
    QStringList logs() const
    {
        return rows("SELECT concat_ws('|', id_integracao_recurso, identificador, chave, situacao, resolve_integracao, "
                    "json_envio, json_retorno = mensagem_retorno) FROM korva_mat.integracao_log ORDER BY id_integracao_log");
    }
};

} // namespace

TEST_F(CheckoutConn, BearerGetWithoutBodyToTheRegisteredPathLogsTheCall)
{
    acquirer->script("GET", "/api/public/v1/products/lnk-1", jsonAnswer(200, R"({"id":"lnk-1"})"));
    const Chamada c = chama("ConsultarLinkPagamento");
    EXPECT_EQ(c.resultado, "OK");
    EXPECT_EQ(c.status, 200);
    EXPECT_EQ(c.retorno, R"({"id":"lnk-1"})");
    const auto reqs = acquirer->requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    // The registered base URL ends in "/": one slash between it and the path.
    EXPECT_EQ(reqs[0].target, "/api/public/v1/products/lnk-1");
    // The seeded token has not expired, so it is sent as it stands; the single request above shows
    // that no new token was fetched first.
    EXPECT_EQ(reqs[0].header("authorization"), "Bearer token-0");
    EXPECT_TRUE(reqs[0].body.isEmpty());
    EXPECT_TRUE(reqs[0].header("content-length").isEmpty() || reqs[0].header("content-length") == "0");
    // The body is logged as json_envio although the GET did not send it.
    EXPECT_EQ(logs(), QStringList{R"(3|CONSULTA|4711|Integração Concluida|0|{"b":"2","a":"1"}|t)"});
    // PostgreSQL turns the boolean into the text "true" when it is joined to a string, which
    // explains the odd ending. A null message would make the whole result null.
    EXPECT_EQ(adminScalar("SELECT ultima_mensagem || (ponteiro_integracao IS NOT NULL) FROM korva_mat.integracao_recurso "
                          "WHERE id_integracao_recurso = 3"),
              "Integração OKtrue");
}

TEST_F(CheckoutConn, PostSendsTheBodyAsJsonAndDeleteSendsNone)
{
    acquirer->script("POST", "/api/public/v1/products", jsonAnswer(201, R"({"id":"x"})"));
    // The empty parameter leaves the path at the resource itself, with no slash after it.
    EXPECT_EQ(chama("CRIARLINKPAGAMENTO", "I", false, true, TAutenticacao::OAUTH2, "").resultado, "OK");
    acquirer->script("DELETE", "/api/public/v1/products/lnk-1", jsonAnswer(204, {}));
    EXPECT_EQ(chama("ExcluirLinkPagamento", "D").resultado, "OK");
    const auto reqs = acquirer->requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].body, R"({"b":"2","a":"1"})");
    EXPECT_EQ(reqs[0].header("content-type"), "application/json");
    EXPECT_EQ(reqs[1].method, "DELETE");
    EXPECT_TRUE(reqs[1].body.isEmpty());
    EXPECT_TRUE(reqs[1].header("content-type").isEmpty());
    // A resource registered in lower case was found for the name in upper case.
    EXPECT_EQ(logs().first().section('|', 0, 1), "1|INCLUSÃO");
    EXPECT_EQ(logs().last().section('|', 0, 1), "4|EXCLUSÃO");
}

TEST_F(CheckoutConn, BasicAuthenticationUsesTheRegisteredCredentialsTrimmed)
{
    acquirer->script("POST", "/api/public/v2/token", jsonAnswer(201, R"({"access_token":"n"})"));
    const Chamada c = chama("Token", "I", false, true, TAutenticacao::BASIC, "");
    EXPECT_EQ(c.resultado, "OK");
    // The user is registered with blanks around it; they must go before user and password are
    // joined and encoded, or the whole Base64 text changes.
    EXPECT_EQ(acquirer->requests().at(0).header("authorization"), "Basic " + QByteArray("cliente:segredo").toBase64());
}

TEST_F(CheckoutConn, TrailingSlashesOfTheBaseUrl)
{
    // baseUrl() has no slash at its end, so the suffix alone decides how many the registered URL
    // has.
    for (const char* sufixo : {"", "/", "//"}) {
        admin(QStringLiteral("UPDATE korva_mat.integracao_api SET url = '%1%2'").arg(acquirer->baseUrl(), sufixo));
        acquirer->script("GET", "/api/public/v1/products/lnk-1", jsonAnswer(200, "{}"));
        EXPECT_EQ(chama("ConsultarLinkPagamento").resultado, "OK") << sufixo;
    }
    const auto reqs = acquirer->requests();
    ASSERT_EQ(reqs.size(), 3u);
    // Two slashes keep one, and the path joins it without another.
    for (const auto& r : reqs)
        EXPECT_EQ(r.target, "/api/public/v1/products/lnk-1");
}

TEST_F(CheckoutConn, StatusesResultsAndLogRows)
{
    // verifica asks for the validity check and vigente says whether the link is still valid. Of
    // the cases above 299, one ends in OK: a 404 with an empty body, the check asked for and the
    // link no longer valid. Changing any one of these makes it an error again.
    struct Caso { int status; QByteArray corpo; bool verifica, vigente; bool ok; const char* situacao; };
    const Caso casos[] = {
        {201, R"({"a":1})", false, true, true, "Integração Concluida"},
        {299, "{}", false, true, true, "Integração Concluida"},
        {300, "moved", false, true, false, "Integração Pendente (Cliente)"},
        {404, "", true, false, true, "Integração Pendente (Cliente)"},      // expired link
        {404, "", true, true, false, "Integração Pendente (Cliente)"},      // still valid: an error
        {404, "", false, false, false, "Integração Pendente (Cliente)"},    // no validity check asked
        {404, R"({"m":"x"})", true, false, false, "Integração Pendente (Cliente)"},
        {415, "bad type", false, true, false, "ERRO DESCONHECIDO"},
        {499, "", false, true, false, "ERRO DESCONHECIDO"},
        {500, "boom", false, true, false, "Integração Pendente (Servidor)"},
        {512, "", false, true, false, "ERRO DESCONHECIDO"},
    };
    // Each call must add exactly one log row, failed calls included, so the row count follows n.
    int n = 0;
    for (const Caso& c : casos) {
        acquirer->script("GET", "/api/public/v1/products/lnk-1/payments", jsonAnswer(c.status, c.corpo));
        const Chamada r = chama("ConsultarPagamentoIDLink", "G", c.verifica, c.vigente, TAutenticacao::OAUTH2, "lnk-1/payments");
        ++n;
        EXPECT_EQ(r.status, c.status);
        const QStringList l = logs();
        ASSERT_EQ(l.size(), n);
        // The situation follows the HTTP status, not the result: the expired link returns OK but
        // its row stays pending on the client side. Nor is it set by the hundreds alone: 404 is
        // pending, while 415 and 499 are unknown.
        EXPECT_EQ(l.last().section('|', 3, 3), QString::fromUtf8(c.situacao)) << c.status;
        if (c.ok) {
            EXPECT_EQ(r.resultado, "OK") << c.status;
            if (c.status == 404) {
                // The server sent an empty body, so this JSON is built by the connection. The
                // check stops where the creation date begins and does not fix its value.
                EXPECT_TRUE(r.retorno.contains(R"("status":"EXPIRED")"));
                EXPECT_TRUE(r.retorno.startsWith(R"({"$id":"1","productId":"","createdDate":")"));
            }
        } else {
            // On an error the caller gets two texts: the result is the JSON error with the body
            // behind a fixed prefix, while retorno keeps the body as received. The log stores the
            // first.
            const QString esperado = QString::fromUtf8(
                rules::RetornaJsonErro(QStringLiteral("Erro ao executar ") + QString::fromUtf8(c.corpo)));
            EXPECT_EQ(r.resultado, esperado) << c.status;
            EXPECT_EQ(r.retorno, QString::fromUtf8(c.corpo)) << c.status;
            EXPECT_EQ(adminScalar("SELECT json_retorno FROM korva_mat.integracao_log ORDER BY id_integracao_log DESC LIMIT 1"),
                      esperado);
        }
    }
}

TEST_F(CheckoutConn, NoAnswerLogsUnknownAndKeepsTheCallersStatus)
{
    FakeHttpServer::Response cai;
    cai.closeWithoutAnswer = true;
    acquirer->script("GET", "/api/public/v1/products/lnk-1", cai);
    TVelantroCheckoutConn conn;
    // 77 and "old" are markers: afterwards they show that the status was left untouched while
    // retorno was cleared.
    int status = 77;
    QString retorno = "old";
    const QString r = conn.RequestJson("1", "G", "public/v1/products", "ConsultarLinkPagamento", "4711", JsonOrdenado(), "lnk-1",
                                       status, retorno, "G", TAutenticacao::OAUTH2, false, true);
    // The 404 here is part of the error text, not a status received. With no body to add, the
    // message ends at the blank after the prefix.
    EXPECT_EQ(r, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
    EXPECT_EQ(status, 77);
    EXPECT_EQ(retorno, "");
    EXPECT_EQ(logs().size(), 1);
    // The last field is the resolve flag: 1 here, against 0 for the successful GET.
    EXPECT_EQ(logs().first().section('|', 3, 4), "ERRO DESCONHECIDO|1");
}

TEST_F(CheckoutConn, UrlMissingAndUnregisteredNames)
{
    admin("UPDATE korva_mat.integracao_api SET url = NULL");
    TVelantroCheckoutConn conn;
    int status = 0;
    QString retorno;
    // A registered resource does not count as enabled while its API has no URL.
    EXPECT_FALSE(conn.RecursoHabilitado("1", "ConsultarLinkPagamento"));
    const QString r = conn.RequestJson("1", "G", "x", "ConsultarLinkPagamento", "4711", JsonOrdenado(), "", status, retorno, "G",
                                       TAutenticacao::OAUTH2, false, true);
    EXPECT_EQ(r, R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
    // Here retorno carries the same JSON as the result, unlike an HTTP error, where it holds the
    // raw body.
    EXPECT_EQ(retorno, r);
    // With no request sent, the connection sets 500 itself, and the log row gets the server
    // situation that goes with it, although the JSON says 404.
    EXPECT_EQ(status, 500);
    EXPECT_EQ(acquirer->requests().size(), 0u);
    EXPECT_EQ(logs().first().section('|', 3, 3), "Integração Pendente (Servidor)");

    admin(QStringLiteral("UPDATE korva_mat.integracao_api SET url = '%1'").arg(acquirer->baseUrl()));
    // Resource names are matched without regard to case.
    EXPECT_TRUE(conn.RecursoHabilitado("1", "consultarLINKpagamento"));
    EXPECT_FALSE(conn.RecursoHabilitado("1", "Outro"));
    EXPECT_FALSE(conn.RecursoHabilitado("2", "ConsultarLinkPagamento"));
    // An unregistered name comes back unchanged, so it would serve as the path itself.
    EXPECT_EQ(conn.RetornaNomeServico("1", "Outro"), "Outro");
    EXPECT_EQ(conn.RetornaNomeServico("1", "TOKEN"), "public/v2/token");
    // A name that is not registered logs nothing.
    acquirer->script("GET", "/api/z", jsonAnswer(200, "{}"));
    EXPECT_EQ(conn.RequestJson("1", "G", "z", "", "4711", JsonOrdenado(), "", status, retorno, "G", TAutenticacao::OAUTH2, false,
                               true),
              "OK");
    // The one row is from the call without a URL; the last call reached the server and returned OK
    // without adding another.
    EXPECT_EQ(logs().size(), 1);
}

TEST_F(CheckoutConn, WithoutTheLibraryDatabaseThereIsNoConnection)
{
    database->close();
    // Built outside the try on purpose of the check: creating the object must not fail, the error
    // belongs to FDConnection().
    TVelantroCheckoutConn conn;
    try {
        conn.FDConnection();
        FAIL() << "connected";
    } catch (const CheckoutFalha& f) {
        EXPECT_EQ(f.mensagem(), "Não foi possível conectar ao banco de dados.");
    }
}

TEST_F(CheckoutConn, OwnConnectionCommitsAtOnceWithTheRoleAndALockTimeout)
{
    TVelantroCheckoutConn conn;
    db::Database& d = conn.FDConnection();
    // A separate session, so what it writes does not depend on a transaction open on the library's
    // connection.
    EXPECT_NE(d.handle(), database->handle());
    EXPECT_EQ(d.scalar("SELECT current_setting('lock_timeout')").toString(), "300ms");
    // USAGE means the role's privileges apply at once, without a SET ROLE.
    EXPECT_EQ(d.scalar("SELECT pg_has_role('korva_user', 'USAGE')").toBool(), true);
    // With no transaction left open after connecting, each statement commits by itself and its
    // locks are not held until a later commit.
    EXPECT_FALSE(d.inTransaction());
}

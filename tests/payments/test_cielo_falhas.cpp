// The acquirer failing in every way a network and a server can: the operation ends within the
// time-out with its text and nothing is written to the order or its history.
#include "payments/cielo_checkout.h"
#include "platform/db/database.h"
#include "tests/support/closed_port.h"
#include "tests/payments/checkout_fixture.h"
#include <QElapsedTimer>
#include <QThread>

using namespace korva;
using namespace korva::payments;
using korva::test::FakeHttpServer;
using korva::test::jsonAnswer;

namespace {

// The order starts with a link and a pending card, the state in which a successful query would
// write. An unchanged E|P and an empty history therefore prove that the failure stopped it.
class CieloFalhas : public test::CheckoutFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the update needs the database and order 4711 it
        // provides.
        CheckoutFixture::SetUp();
        admin("UPDATE korva_ven.pedido SET id_link = 'lnk-7', cartao_situacao = 'P' WHERE sequencial_pedido = 4711");
    }
    // Uses a new client for each query and returns only its result text; the second output is
    // dropped.
    QString consulta()
    {
        TCieloCheckout c;
        QString retorno;
        return c.ConsultarPagamentoIDLink("4711", retorno);
    }
};

// atraso is in milliseconds, cai closes the connection without an answer, and bruto is sent as raw
// bytes for answers that are not HTTP. The defaults give a plain answer.
FakeHttpServer::Response resposta(int status, const QByteArray& corpo, int atraso = 0, bool cai = false, const QByteArray& bruto = {})
{
    FakeHttpServer::Response r = jsonAnswer(status, corpo);
    r.delayMs = atraso;
    r.closeWithoutAnswer = cai;
    r.raw = bruto;
    return r;
}

} // namespace

TEST_F(CieloFalhas, EveryFailureEndsWithinTheTimeOutAndWritesNothing)
{
    const QString caminho = "/api/public/v1/products/lnk-7/payments";
    struct Caso { const char* nome; FakeHttpServer::Response r; const char* texto; };
    // An answer with a body has that body in its text, with the quotes escaped inside the JSON
    // message. Where no HTTP answer came, nothing follows "Erro ao executar ".
    const Caso casos[] = {
        {"lixo", resposta(200, "<html>oops"), R"(Retorno da API inválido)"},
        {"401", resposta(401, R"({"message":"denied"})"), R"(Erro ao executar {\"message\":\"denied\"})"},
        {"500", resposta(500, "falhou"), R"(Erro ao executar falhou)"},
        {"linha caiu", resposta(200, "", 0, true), R"("message":"Erro ao executar "})"},
        {"protocolo", resposta(200, "", 0, false, "NOT HTTP AT ALL\r\n\r\n"), R"("message":"Erro ao executar "})"},
        // Last: the fake serves one connection at a time.
        {"lento", resposta(200, "{}", 4000), R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})"},
    };
    for (const Caso& c : casos) {
        acquirer->script("GET", caminho.toUtf8(), c.r);
        QElapsedTimer t;
        t.start();
        const QString r = consulta();
        // The slow answer takes 4000 ms, so staying below 3000 shows that the client gave up by
        // itself and didn't wait for the server.
        EXPECT_LT(t.elapsed(), 3000) << c.nome;
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.texto))) << c.nome << ": " << r.toStdString();
        EXPECT_EQ(pedido("situacao, cartao_situacao"), "E|P") << c.nome;
        EXPECT_EQ(historicos(), 0) << c.nome;
    }
}

TEST_F(CieloFalhas, AnUntrustedCertificateOrAnAcquirerDownSendsNothing)
{
    QTemporaryDir outro;
    const test::TlsIdentity estranho = test::TlsIdentity::create(outro.path(), "outro");
    // The client is told to trust the authority of another identity, so the acquirer's certificate
    // can't be verified. The handshake has to fail before the request, and with it the token, is
    // sent.
    qputenv("KORVA_CHECKOUT_CA_FILE", estranho.certFile.toLocal8Bit());
    EXPECT_EQ(consulta(), R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
    EXPECT_EQ(acquirer->requests().size(), 0u);
    // The fake notes the refused handshake on its own thread, possibly after the client gave up.
    QElapsedTimer espera;
    espera.start();
    // Waits in short steps and for two seconds at most, so a handshake that was never refused
    // fails the check below and doesn't hang the test.
    while (acquirer->failedHandshakes() < 1 && espera.elapsed() < 2000)
        QThread::msleep(10);
    EXPECT_GE(acquirer->failedHandshakes(), 1);

    // The right authority is restored first, so that the closed port is the only reason left for
    // the second failure.
    qputenv("KORVA_CHECKOUT_CA_FILE", acquirer->caFile().toLocal8Bit());
    test::ClosedPort fechada;
    admin(QStringLiteral("UPDATE korva_mat.integracao_api SET url = 'https://127.0.0.1:%1/api'").arg(fechada.port()));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(consulta(), R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(historicos(), 0);
    // Both attempts are logged although no HTTP status was received, under the text
    // situacaoPorStatus gives for status 0.
    EXPECT_EQ(adminScalar("SELECT string_agg(situacao, ',') FROM korva_mat.integracao_log"), "ERRO DESCONHECIDO,ERRO DESCONHECIDO");
}

TEST_F(CieloFalhas, AnOrderRowLockedElsewhereFailsWithinTheLockTimeOut)
{
    db::Database outra(QStringLiteral("Outra"));
    // The hook must be set before open, since it runs when the connection is made and gives the
    // session the application's role.
    outra.afterConnect = [](db::Database& d) { test::enableAppRole(d); };
    outra.open(tdb->appConninfo());
    outra.startTransaction();
    // FOR UPDATE holds the row until the rollback below, so the operation's update of the same
    // order has to wait.
    outra.exec("SELECT 1 FROM korva_ven.pedido WHERE sequencial_pedido = 4711 FOR UPDATE");
    // A paid answer makes the operation want to write; with a pending one it would never touch the
    // locked row.
    acquirer->setPaymentStatus("Paid");
    QElapsedTimer t;
    t.start();
    const QString r = consulta();
    EXPECT_LT(t.elapsed(), 3000);
    // The text comes from the database error, so only the word "lock" is compared.
    EXPECT_TRUE(r.contains("lock")) << r.toStdString();
    outra.rollback();
    EXPECT_EQ(pedido("situacao, cartao_situacao"), "E|P");
    EXPECT_EQ(historicos(), 0);
}

/*
 * Runs the HTTP client against servers on the local machine and checks both what it returns and
 * what reached the other side. Most tests start a fake server whose handler makes the answer, send
 * one request to it, then read the requests the server recorded. An answer with any status comes
 * back as a response, whereas time-outs, broken connections, refused input and oversized answers
 * throw `HttpError`. TLS is tested with an `openssl` process and a certificate made for the run,
 * and that test is skipped when the process can't be brought up.
 */
#include "platform/net/http_client.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_http_server.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace korva;
using korva::test::FakeHttpServer;

TEST(HttpClient, GetSendsHeadersBasicAuthAndEncodedQuery)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        r.body = "<ok/>";
        return r;
    });
    net::HttpRequest req;
    // Only the value is encoded, so its `&` doesn't start another query parameter and the server
    // reads back the whole text.
    req.url = server.baseUrl() + "/api/x?a=" + net::urlEncode("b&c d/é");
    req.headers = {{"encode", "true"}, {"grupo", "G1"}};
    req.user = "usr";
    req.password = "s3:cr et";
    const net::HttpResponse resp = net::send(req);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, QByteArray("<ok/>"));
    // The handler set no content type, so this one comes from the fake server itself; the client
    // finds it by a lower-case name.
    EXPECT_EQ(resp.header("content-type"), QByteArray("text/xml; charset=utf-8"));

    ASSERT_EQ(server.requestCount(), 1);
    const auto got = server.requests().front();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/api/x");
    EXPECT_EQ(got.query("a"), QString("b&c d/é"));
    EXPECT_EQ(got.header("encode"), "true");
    EXPECT_EQ(got.header("grupo"), "G1");
    // The password has a colon of its own. Basic credentials split at the first one, so "usr:s3:cr
    // et" is still user "usr" with the rest as password.
    EXPECT_EQ(got.header("authorization"), "Basic " + QByteArray("usr:s3:cr et").toBase64());
}

// A 500 is an answer like any other: the caller gets its status and body and must check the status
// itself, as `send` doesn't throw for it.
TEST(HttpClient, PostSendsBodyAndErrorStatusIsAnAnswer)
{
    FakeHttpServer server([](const FakeHttpServer::Request& r) {
        FakeHttpServer::Response resp;
        resp.status = 500;
        // Echoing the body proves that it arrived whole and that the body of an error answer is
        // kept.
        resp.body = "echo:" + r.body;
        return resp;
    });
    net::HttpRequest req;
    req.method = "POST";
    req.url = server.baseUrl() + "/soap";
    req.body = "<Envelope/>";
    const auto resp = net::send(req);
    EXPECT_EQ(resp.status, 500);
    EXPECT_EQ(resp.body, QByteArray("echo:<Envelope/>"));
    // Without a user no credentials are sent, not even empty ones.
    EXPECT_TRUE(server.requests().front().header("authorization").isEmpty());
}

TEST(HttpClient, SlowServerTimesOutWithinTheLimit)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        // Far beyond the client's limit of 300 ms, so the answer can't arrive in time.
        r.delayMs = 5000;
        r.body = "late";
        return r;
    });
    net::HttpRequest req;
    req.url = server.baseUrl() + "/slow";
    req.timeoutMs = 300;
    QElapsedTimer t;
    t.start();
    try {
        net::send(req);
        FAIL() << "no time-out";
    } catch (const net::HttpError& e) {
        EXPECT_TRUE(e.timedOut());
        EXPECT_NE(std::string(e.what()).find("Tempo esgotado"), std::string::npos);
    }
    // The bound lies between the client's 300 ms and the server's 5000 ms: it leaves room for a
    // slow machine, yet fails if the client waited for the answer.
    EXPECT_LT(t.elapsed(), 3000);
}

TEST(HttpClient, TransportFailuresThrowWithoutCredentials)
{
    struct Case {
        const char* name;
        FakeHttpServer::Response response;
    };
    FakeHttpServer::Response closed;
    closed.closeWithoutAnswer = true;
    FakeHttpServer::Response garbage;
    garbage.raw = "this is not http\r\n\r\n";
    for (const auto& c : {Case{"closed", closed}, Case{"garbage", garbage}}) {
        // The handler refers to `c`, which is safe to do because the server lives only within this
        // turn of the loop.
        FakeHttpServer server([&](const FakeHttpServer::Request&) { return c.response; });
        net::HttpRequest req;
        req.url = server.baseUrl() + "/x";
        req.user = "someone";
        req.password = "TopSecretPw";
        try {
            net::send(req);
            // Records the failure without leaving the test, so the other case still runs; `FAIL`
            // would return here.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const net::HttpError& e) {
            EXPECT_EQ(std::string(e.what()).find("TopSecretPw"), std::string::npos) << c.name;
        }
    }
}

TEST(HttpClient, RefusedConnectionAndBadSchemesFail)
{
    korva::test::ClosedPort closed;
    net::HttpRequest req;
    req.url = QString("http://127.0.0.1:%1/").arg(closed.port());
    req.connectTimeoutMs = 2000;
    EXPECT_THROW(net::send(req), net::HttpError);

    // Only the URL changes, and each must end in an error: a local file or another protocol is not
    // to be fetched through this client.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        req.url = url;
        EXPECT_THROW(net::send(req), net::HttpError) << url;
    }
}

TEST(HttpClient, HeaderValuesCannotAddHeadersOfTheirOwn)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) { return FakeHttpServer::Response{}; });
    // Line ends in a value or a name, an empty name, a colon in a name and a NUL byte. The last
    // value is given with its length, since the NUL would otherwise end it after "G1".
    const std::vector<std::pair<QByteArray, QByteArray>> bad = {
        {"grupo", "G1\r\nX-Injected: 1"}, {"grupo", "G1\nX-Injected: 1"}, {"cnpj", "1\r"},
        {"X-A\r\nX-Injected", "1"}, {"", "1"}, {"a:b", "1"}, {"grupo", QByteArray("G1\0X", 4)}};
    for (const auto& [name, value] : bad) {
        net::HttpRequest req;
        req.url = server.baseUrl() + "/x";
        // A good header goes before the bad one, to show that the whole request is refused and not
        // just the one header.
        req.headers = {{"encode", "true"}, {name, value}};
        try {
            net::send(req);
            ADD_FAILURE() << "accepted: " << name.toStdString();
        } catch (const net::HttpError& e) {
            EXPECT_NE(std::string(e.what()).find("Cabeçalho HTTP inválido"), std::string::npos) << e.what();
            // The message stays on one line, so it doesn't repeat the line ends of the refused
            // header.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
    // The headers are checked before anything goes out; a check made while sending would leave a
    // request here.
    EXPECT_EQ(server.requestCount(), 0) << "nothing is sent";
}

TEST(HttpClient, ResponseSizeIsBounded)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        // 200000 bytes against a limit of 1000: the client must give up with an error, not hand
        // back a shortened body.
        r.body = QByteArray(200000, 'x');
        return r;
    });
    net::HttpRequest req;
    req.url = server.baseUrl() + "/big";
    req.maxResponseBytes = 1000;
    EXPECT_THROW(net::send(req), net::HttpError);
}

TEST(HttpClient, HttpsToAPlainServerFailsCleanly)
{
    // A plain-HTTP server spoken to over TLS: the handshake fails with an error, no hang.
    FakeHttpServer server;
    net::HttpRequest req;
    req.url = QString("https://127.0.0.1:%1/").arg(server.port());
    req.timeoutMs = 1000;
    EXPECT_THROW(net::send(req), net::HttpError);
}

namespace {

// Whether something accepts connections on 127.0.0.1:port.
struct PortProbe {
    bool connected = false;
    // Tries one connection and closes it at once; only the result stays in the object.
    explicit PortProbe(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
    }
};

// A TLS server of openssl's own on 127.0.0.1 with a self-signed certificate.
struct TlsServer {
    // Holds the key and the certificate. It is declared before the process, so it is destroyed
    // after it and the files outlast the server.
    QTemporaryDir dir;
    QProcess server;
    int port = 0;
    // Stays false on each early return of the constructor, which is how the test learns that there
    // is no server to talk to.
    bool ok = false;

    TlsServer()
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            return;
        QProcess gen;
        // The certificate carries the address as a subject alternative name, as clients check the
        // host against that. `-nodes` leaves the key without a passphrase, so the server can start
        // unattended.
        gen.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.filePath("key.pem"), "-out",
                              dir.filePath("cert.pem"), "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
        if (!gen.waitForFinished(30000) || gen.exitCode() != 0)
            return;
        {
            // The fake server is used only to be given a port number. It is destroyed at the end
            // of this block, which frees the port for `openssl` to listen on.
            korva::test::FakeHttpServer probe;   // a free port
            port = probe.port();
        }
        // `-www` makes `s_server` answer a GET with a status page, which is the 200 the test
        // expects.
        server.start("openssl", {"s_server", "-accept", QString("127.0.0.1:%1").arg(port), "-cert", dir.filePath("cert.pem"),
                                 "-key", dir.filePath("key.pem"), "-www", "-quiet"});
        if (!server.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        // A started process is not yet a listening one, so the port is tried every 50 ms for up to
        // five seconds.
        while (t.elapsed() < 5000 && !ok) {
            PortProbe probe(port);
            ok = probe.connected;
            if (!ok)
                QThread::msleep(50);
        }
    }
    ~TlsServer()
    {
        server.kill();
        // Waits for the killed process to end before its `QProcess` and the directory are
        // destroyed.
        server.waitForFinished(3000);
    }
};

} // namespace

TEST(HttpClient, HttpsVerifiesTheServersCertificate)
{
    TlsServer tls;
    if (!tls.ok)
        GTEST_SKIP() << "openssl not available";
    net::HttpRequest req;
    // The address matches the certificate, so the missing trust in its issuer is the only reason
    // left to refuse it.
    req.url = QString("https://127.0.0.1:%1/").arg(tls.port);
    req.timeoutMs = 5000;
    try {
        net::send(req);
        FAIL() << "a self-signed certificate was accepted";
    } catch (const net::HttpError& e) {
        EXPECT_NE(QString(e.what()).indexOf("certificate", 0, Qt::CaseInsensitive), -1) << e.what();
    }
    // Trusting that certificate makes the same request go through.
    req.caFile = tls.dir.filePath("cert.pem");
    // Only `caFile` differs from the refused request, so verification stays on and now succeeds.
    const auto resp = net::send(req);
    EXPECT_EQ(resp.status, 200);
}

// The request goes from `/a` to `/b` on the first server and from there to `/c` on the other.
// Credentials must survive the first step and be dropped at the second.
TEST(HttpClient, RedirectsKeepCredentialsOnlyForTheSameServer)
{
    // Declared before `server`, whose handler uses its address, so it is destroyed after it.
    FakeHttpServer outro([](const FakeHttpServer::Request&) { return FakeHttpServer::Response{200, "outro"}; });
    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request& r) {
        FakeHttpServer::Response resp;
        if (r.path == "/a")   // same server, then another one
            resp.raw = "HTTP/1.1 307 X\r\nLocation: /b\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        else if (r.path == "/b")
            resp.raw = "HTTP/1.1 302 X\r\nLocation: " + outro.baseUrl().toUtf8() +
                       "/c\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return resp;
    });
    net::HttpRequest req;
    req.method = "PUT";
    req.url = server.baseUrl() + "/a";
    req.body = "{}";
    req.user = "usr";
    req.password = "pwd";
    // Both kinds of credentials are set, a header given by the caller and the user with password;
    // neither may reach the other server, while `X-Other` goes along.
    req.headers = {{"Authorization", "Bearer t0k"}, {"X-Other", "1"}};
    req.maxRedirects = 5;
    const auto resp = net::send(req);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, "outro");
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[1].method, "PUT");   // 307 keeps the method and body
    EXPECT_EQ(server.requests()[1].body, "{}");
    EXPECT_FALSE(server.requests()[1].header("authorization").isEmpty());
    ASSERT_EQ(outro.requestCount(), 1);
    const auto fora = outro.requests().front();
    EXPECT_EQ(fora.method, "PUT");
    EXPECT_TRUE(fora.header("authorization").isEmpty());
    EXPECT_EQ(fora.header("x-other"), "1");

    // Without the caller's header the same route is run again, now for the credentials made from
    // user and password.
    req.headers = {};
    net::send(req);
    ASSERT_EQ(outro.requestCount(), 2);
    EXPECT_TRUE(outro.requests()[1].header("authorization").isEmpty());
    // The recorded requests add up over both runs: 0 and 1 are the first, 2 and 3 the second, so
    // index 3 is `/b`, reached by redirect.
    EXPECT_EQ(server.requests()[3].header("authorization"), "Basic " + QByteArray("usr:pwd").toBase64());

    // Not asked to follow: the redirect is the answer.
    req.maxRedirects = 0;
    EXPECT_EQ(net::send(req).status, 307);
}

TEST(HttpClient, DeleteWithoutBodySendsNoBody)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) { return FakeHttpServer::Response{204, ""}; });
    net::HttpRequest req;
    req.method = "DELETE";
    req.url = server.baseUrl() + "/x/1";
    EXPECT_EQ(net::send(req).status, 204);
    const auto got = server.requests().front();
    EXPECT_EQ(got.method, "DELETE");
    EXPECT_TRUE(got.body.isEmpty());
    // Headers that describe a body would announce one that isn't there, so both must be absent.
    EXPECT_TRUE(got.header("content-length").isEmpty());
    EXPECT_TRUE(got.header("content-type").isEmpty());
}

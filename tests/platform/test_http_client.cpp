#include "platform/net/http_client.h"
#include "tests/support/fake_http_server.h"
#include <QElapsedTimer>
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
    req.url = server.baseUrl() + "/api/x?a=" + net::urlEncode("b&c d/é");
    req.headers = {{"encode", "true"}, {"grupo", "G1"}};
    req.user = "usr";
    req.password = "s3:cr et";
    const net::HttpResponse resp = net::send(req);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, QByteArray("<ok/>"));
    EXPECT_EQ(resp.header("content-type"), QByteArray("text/xml; charset=utf-8"));

    ASSERT_EQ(server.requestCount(), 1);
    const auto got = server.requests().front();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/api/x");
    EXPECT_EQ(got.query("a"), QString("b&c d/é"));
    EXPECT_EQ(got.header("encode"), "true");
    EXPECT_EQ(got.header("grupo"), "G1");
    EXPECT_EQ(got.header("authorization"), "Basic " + QByteArray("usr:s3:cr et").toBase64());
}

TEST(HttpClient, PostSendsBodyAndErrorStatusIsAnAnswer)
{
    FakeHttpServer server([](const FakeHttpServer::Request& r) {
        FakeHttpServer::Response resp;
        resp.status = 500;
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
    EXPECT_TRUE(server.requests().front().header("authorization").isEmpty());
}

TEST(HttpClient, SlowServerTimesOutWithinTheLimit)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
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
        FakeHttpServer server([&](const FakeHttpServer::Request&) { return c.response; });
        net::HttpRequest req;
        req.url = server.baseUrl() + "/x";
        req.user = "someone";
        req.password = "TopSecretPw";
        try {
            net::send(req);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const net::HttpError& e) {
            EXPECT_EQ(std::string(e.what()).find("TopSecretPw"), std::string::npos) << c.name;
        }
    }
}

TEST(HttpClient, RefusedConnectionAndBadSchemesFail)
{
    int port;
    {
        FakeHttpServer s;
        port = s.port();
    }
    net::HttpRequest req;
    req.url = QString("http://127.0.0.1:%1/").arg(port);
    req.connectTimeoutMs = 2000;
    EXPECT_THROW(net::send(req), net::HttpError);

    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        req.url = url;
        EXPECT_THROW(net::send(req), net::HttpError) << url;
    }
}

TEST(HttpClient, ResponseSizeIsBounded)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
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

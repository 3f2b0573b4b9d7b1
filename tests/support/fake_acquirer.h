#pragma once
// A fake of the card acquirer's checkout API on 127.0.0.1 over HTTPS, with a certificate made
// for the run. Out of the box it behaves as a small checkout (links, their payments, void,
// capture, deletion and a token endpoint that wants Basic credentials); each method and path
// can be scripted instead (JSON, an empty 404, 401, 500, a delay, garbage, a dropped line).
// Every request is recorded; nothing is ever answered twice for one request.
#include "tests/support/fake_http_server.h"
#include "tests/support/tls_identity.h"
#include <QString>
#include <map>
#include <memory>

namespace korva::test {

class FakeAcquirer {
public:
    // Paths the default checkout answers, under "/api/" (the registration's base URL).
    static constexpr const char* kProdutos = "public/v1/products";
    static constexpr const char* kPedidos = "public/v2/orders";
    static constexpr const char* kToken = "public/v2/token";

    explicit FakeAcquirer(const QString& certDir, int port = 0);

    QString baseUrl() const;          // https://127.0.0.1:<port>/api
    QString caFile() const { return identity_.certFile; }
    int port() const { return server_->port(); }

    // The answer to every request with this method and path (without the query) from now on.
    void script(const QByteArray& method, const QByteArray& path, FakeHttpServer::Response r);
    void clearScripts();
    // The credentials the token endpoint accepts, and the token it hands out next.
    void setCredentials(const QByteArray& user, const QByteArray& password);
    void setNextToken(const QByteArray& token, int expiresIn = 1200);
    // The token the other endpoints accept (empty: any bearer token).
    void requireToken(const QByteArray& token);
    // The payment status the default payment query reports ("Authorized", "Pending"...).
    void setPaymentStatus(const QString& status);

    std::vector<FakeHttpServer::Request> requests() const { return server_->requests(); }
    int failedHandshakes() const { return server_->failedHandshakes(); }
    FakeHttpServer& server() { return *server_; }

private:
    FakeHttpServer::Response handle(const FakeHttpServer::Request& r);
    FakeHttpServer::Response checkout(const FakeHttpServer::Request& r);

    TlsIdentity identity_;
    mutable std::mutex mutex_;
    std::map<QByteArray, FakeHttpServer::Response> scripts_;
    QByteArray user_ = "cliente", password_ = "segredo", nextToken_ = "token-1", requiredToken_;
    int expiresIn_ = 1200;
    QString paymentStatus_ = QStringLiteral("Authorized");
    int links_ = 0;
    std::unique_ptr<FakeHttpServer> server_;
};

// A JSON answer of the fake.
FakeHttpServer::Response jsonAnswer(int status, const QByteArray& body);

} // namespace korva::test

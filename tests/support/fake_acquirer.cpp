/*
 * Answers HTTPS requests as a small card checkout whose behaviour tests can change while it runs.
 * A request goes first to the scripted answers, looked up by method and path, and falls through to
 * the default checkout if none fits. The settings, scripts and link counter are shared between the
 * test and the server's handler, so each access takes the same mutex.
 */
#include "tests/support/fake_acquirer.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace korva::test {

FakeHttpServer::Response jsonAnswer(int status, const QByteArray& body)
{
    FakeHttpServer::Response r;
    r.status = status;
    r.body = body;
    r.contentType = "application/json; charset=utf-8";
    return r;
}

// The identity is declared before the server, so its certificate exists when serverContext() is
// called here. The server is declared last and so destroyed first, while the members its handler
// uses still exist.
FakeAcquirer::FakeAcquirer(const QString& certDir, int port) : identity_(TlsIdentity::create(certDir, QStringLiteral("acquirer")))
{
    server_ = std::make_unique<FakeHttpServer>([this](const FakeHttpServer::Request& r) { return handle(r); }, port,
                                               identity_.serverContext());
}

QString FakeAcquirer::baseUrl() const { return server_->baseUrl() + QStringLiteral("/api"); }

void FakeAcquirer::script(const QByteArray& method, const QByteArray& path, FakeHttpServer::Response r)
{
    std::lock_guard lock(mutex_);
    // The path is compared with the request's full path, so it must include "/api/", as in "POST
    // /api/public/v2/token". A second script for the same key replaces the first.
    scripts_[method + ' ' + path] = std::move(r);
}

void FakeAcquirer::clearScripts()
{
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

void FakeAcquirer::setCredentials(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard lock(mutex_);
    user_ = user;
    password_ = password;
}

void FakeAcquirer::setNextToken(const QByteArray& token, int expiresIn)
{
    // This changes what the token endpoint hands out, not what the other endpoints accept; that is
    // set by requireToken().
    std::lock_guard lock(mutex_);
    nextToken_ = token;
    expiresIn_ = expiresIn;
}

void FakeAcquirer::requireToken(const QByteArray& token)
{
    std::lock_guard lock(mutex_);
    requiredToken_ = token;
}

void FakeAcquirer::setPaymentStatus(const QString& status)
{
    std::lock_guard lock(mutex_);
    paymentStatus_ = status;
}

FakeHttpServer::Response FakeAcquirer::handle(const FakeHttpServer::Request& r)
{
    {
        // The lock ends with this block because checkout() takes the same mutex, which is not
        // recursive: still held, it would block the request for good.
        std::lock_guard lock(mutex_);
        auto it = scripts_.find(r.method + ' ' + r.path);
        if (it != scripts_.end())
            return it->second;
    }
    return checkout(r);
}

// The default checkout: a link per product created, its payment in the configured status, a
// void or capture that succeeds, a deletion without content.
FakeHttpServer::Response FakeAcquirer::checkout(const FakeHttpServer::Request& r)
{
    std::lock_guard lock(mutex_);
    const QByteArray produtos = QByteArray("/api/") + kProdutos;
    const QByteArray pedidos = QByteArray("/api/") + kPedidos;
    // The token endpoint comes before the bearer check, since a client asking for its first token
    // has none to show.
    if (r.path == QByteArray("/api/") + kToken && r.method == "POST") {
        const QByteArray esperado = "Basic " + (user_ + ':' + password_).toBase64();
        if (r.header("authorization") != esperado)
            return jsonAnswer(401, R"({"error":"invalid_client"})");
        return jsonAnswer(201, R"({"access_token":")" + nextToken_ + R"(","token_type":"bearer","expires_in":)" +
                                   QByteArray::number(expiresIn_) + "}");
    }
    // With no required token set, a request passes even without an authorization header.
    if (!requiredToken_.isEmpty() && r.header("authorization") != "Bearer " + requiredToken_)
        return jsonAnswer(401, R"({"message":"Authorization has been denied for this request."})");
    if (r.method == "POST" && r.path == produtos) {
        // A body that is not JSON gives an empty object, and a price sent as a JSON number reads
        // as an empty string; a link is created in both cases.
        const QJsonObject corpo = QJsonDocument::fromJson(r.body).object();
        const QByteArray id = "lnk-" + QByteArray::number(++links_);
        return jsonAnswer(201, R"({"id":")" + id + R"(","shortUrl":"https://pay.example/)" + id + R"(","price":")" +
                                   corpo.value(QStringLiteral("price")).toString().toUtf8() + R"("})");
    }
    if (r.method == "GET" && r.path.startsWith(produtos + '/') && r.path.endsWith("/payments")) {
        // Removes the prefix with its slash and the nine characters of "/payments":
        // ".../products/lnk-3/payments" gives "lnk-3". The id is not checked against the links
        // created, so any id gets a payment.
        const QByteArray id = r.path.mid(produtos.size() + 1).chopped(9);
        return jsonAnswer(200, R"({"$id":"1","productId":")" + id + R"(","orders":[{"$id":"2","orderNumber":"ord-)" + id +
                                   R"(","createdDate":"2024-05-15T13:00:00Z","payment":{"$id":"3","price":"12345",)"
                                   R"("numberOfPayments":"1","createdDate":"2024-05-15T13:00:00Z","status":")" +
                                   paymentStatus_.toUtf8() + R"("}}]})");
    }
    if (r.method == "DELETE" && r.path.startsWith(produtos + '/'))
        return jsonAnswer(204, {});
    // The order number is not checked either. Any other ending falls through to the empty 404
    // below.
    if (r.method == "PUT" && r.path.startsWith(pedidos + '/') && (r.path.endsWith("/void") || r.path.endsWith("/capture")))
        return jsonAnswer(200, r.path.endsWith("/void") ? R"({"status":5})" : R"({"status":2})");
    return jsonAnswer(404, {});
}

} // namespace korva::test

#pragma once
#include "tests/support/loopback_listener.h"
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace korva::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests, on its own thread so that a
// blocking client in the test's thread can reach it. One request per connection;
// requests are recorded; each answer comes from the handler.
class FakeHttpServer {
public:
    struct Request {
        QByteArray method, target, path, body;
        std::map<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray header(const QByteArray& name) const;
        QString query(const QString& name) const;   // decoded query parameter
    };
    struct Response {
        int status = 200;
        QByteArray body{};
        QByteArray contentType = "text/xml; charset=utf-8";
        int delayMs = 0;          // wait before answering (time-out tests)
        QByteArray raw{};         // when set, sent as it is instead of a proper answer
        bool closeWithoutAnswer = false;
    };
    using Handler = std::function<Response(const Request&)>;

    // Listens on the given port of 127.0.0.1, or on a free one (0); speaks HTTPS with the
    // server context given (see TlsIdentity), plain HTTP without one.
    explicit FakeHttpServer(Handler handler = {}, int port = 0, std::shared_ptr<SSL_CTX> tls = {});
    ~FakeHttpServer();

    int port() const { return listener_.port(); }
    QString baseUrl() const;   // http://127.0.0.1:<port>, or https:// with TLS
    // Connections whose TLS handshake failed (an untrusting client, a plain HTTP client).
    int failedHandshakes() const { return failedHandshakes_; }
    void setHandler(Handler h);
    std::vector<Request> requests() const;
    int requestCount() const;

private:
    void serve(int fd);

    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
    std::shared_ptr<SSL_CTX> tls_;
    std::atomic<int> failedHandshakes_{0};
    LoopbackListener listener_;   // last: stopped before the rest goes
};

} // namespace korva::test

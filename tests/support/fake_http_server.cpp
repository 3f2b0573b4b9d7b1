/*
 * Serves scripted HTTP or HTTPS answers on the loopback address and keeps a copy of what clients
 * asked. The listener hands each accepted socket to serve(), which does the handshake if there is
 * a TLS context, reads up to the end of the body, records the request, runs the handler and writes
 * its answer. Channel hides whether bytes pass through OpenSSL or straight through the socket. The
 * handler and the recorded requests are shared with the test's thread under mutex_.
 */
#include "tests/support/fake_http_server.h"
#include <QUrl>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <chrono>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/time.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::test {

namespace {
// 1048576 bytes, compared before each read, so the buffer can pass it by at most one 4096-byte
// read.
constexpr qsizetype kMaxRequest = 1 << 20;

// One accepted connection, plain or inside TLS.
struct Channel {
    // Not closed by the destructor, which releases the SSL object only.
    int fd;
    SSL* ssl = nullptr;
    ~Channel()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    // OpenSSL decrypts whole records: if one holds 10000 bytes and 4096 were read, the other 5904
    // wait in its own buffer, where poll() on the socket cannot see them.
    bool pending() const { return ssl && SSL_pending(ssl) > 0; }
    ssize_t read(char* buf, size_t n) { return ssl ? SSL_read(ssl, buf, int(n)) : ::recv(fd, buf, n, 0); }
    bool writeAll(const QByteArray& data)
    {
        // send() may take only part of the data, so the loop goes on from the first unsent byte.
        qsizetype off = 0;
        while (off < data.size()) {
            const ssize_t n = ssl ? SSL_write(ssl, data.constData() + off, int(data.size() - off))
                                  : ::send(fd, data.constData() + off, size_t(data.size() - off), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            off += n;
        }
        return true;
    }
};
} // namespace

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    auto it = headers.find(name.toLower());
    return it == headers.end() ? QByteArray() : it->second;
}

QString FakeHttpServer::Request::query(const QString& name) const
{
    // For "/a?x=1%202" the value of x is "1 2". A missing parameter and an empty one both give an
    // empty string.
    const int q = target.indexOf('?');
    if (q < 0)
        return {};
    QUrlQuery query(QString::fromLatin1(target.mid(q + 1)));
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

FakeHttpServer::FakeHttpServer(Handler handler, int port, std::shared_ptr<SSL_CTX> tls)
    : handler_(std::move(handler)), tls_(std::move(tls)), listener_(port)
{
    // TLS writes go through write(): a client that left must not end the program.
    if (tls_)
        ::signal(SIGPIPE, SIG_IGN);
    // Started last, because serve() can run at once and uses the members set above.
    listener_.start([this](int fd) { serve(fd); });
}

FakeHttpServer::~FakeHttpServer() { listener_.stop(); }

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http")).arg(listener_.port());
}

void FakeHttpServer::setHandler(Handler h)
{
    // A request that has already taken its copy of the old handler still finishes with it.
    std::lock_guard lock(mutex_);
    handler_ = std::move(h);
}

std::vector<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int FakeHttpServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return int(requests_.size());
}

// Waits up to ms for the stop signal; false when stopping.
static bool waitOrStop(int wakeFd, int ms, const LoopbackListener& listener)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!listener.stopping()) {
        // Worked out anew each round and waited in slices of at most 100 ms: 250 ms become about
        // 100, 100 and 50, with a look at stopping() between them.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return true;
        pollfd p{wakeFd, POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(left, 100)));
    }
    return false;
}

void FakeHttpServer::serve(int fd)
{
    Channel ch{fd};
    if (tls_) {
        // The handshake waits a few seconds at most for a client that says nothing.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Both limits stay on the socket after the handshake, so an SSL_read stuck on half a
        // record also gives up after five seconds.
        ch.ssl = SSL_new(tls_.get());
        SSL_set_fd(ch.ssl, fd);
        if (SSL_accept(ch.ssl) != 1) {
            ++failedHandshakes_;
            return;
        }
    }
    QByteArray in;
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // The 4 is the blank line's CRLFCRLF: with headerEnd 60 and a length of 10 the request is
        // complete at 74 bytes. Without a Content-Length it ends with the headers.
        if (headerEnd >= 0 && in.size() >= headerEnd + 4 + contentLength)
            break;
        if (listener_.stopping() || std::chrono::steady_clock::now() > deadline || in.size() > kMaxRequest)
            return;
        pollfd p{fd, POLLIN, 0};
        if (!ch.pending() && ::poll(&p, 1, 100) <= 0)
            continue;
        char buf[4096];
        ssize_t n = ch.read(buf, sizeof buf);
        if (n <= 0)
            return;
        in.append(buf, n);
        if (headerEnd < 0) {
            headerEnd = in.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                const QList<QByteArray> lines = in.left(headerEnd).split('\n');
                for (const QByteArray& l : lines) {
                    // The name with its colon is 15 characters long; trimmed() also drops the CR
                    // left by splitting at LF.
                    if (l.toLower().startsWith("content-length:"))
                        contentLength = l.mid(15).trimmed().toLongLong();
                }
            }
        }
    }

    Request req;
    const QList<QByteArray> lines = in.left(headerEnd).split('\n');
    // "GET /a?b=1 HTTP/1.1" gives method GET, target /a?b=1 and path /a; value() yields an empty
    // string for a missing word.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.target = first.value(1);
    req.path = req.target.left(req.target.indexOf('?') < 0 ? req.target.size() : req.target.indexOf('?'));
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // Cut at the first colon only, so a port in Host survives. A repeated header keeps its
        // last value.
        if (colon > 0)
            req.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    req.body = in.mid(headerEnd + 4, contentLength);

    Handler h;
    {
        // The handler is copied here and called without the lock, so it may itself call requests()
        // or setHandler() without a deadlock.
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
        h = handler_;
    }
    Response resp = h ? h(req) : Response{404, "not found"};
    // The delay comes first, so it also holds back a raw answer or a close without answer.
    if (resp.delayMs > 0 && !waitOrStop(listener_.wakeFd(), resp.delayMs, listener_))
        return;
    if (resp.closeWithoutAnswer)
        return;
    if (!resp.raw.isEmpty()) {
        ch.writeAll(resp.raw);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + " X\r\n";
    out += "Content-Type: " + resp.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += resp.body;
    ch.writeAll(out);
}

} // namespace korva::test

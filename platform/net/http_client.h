#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace korva::net {

// A failure of the transport (name lookup, connection, TLS, time-out, size limit).
// The message never carries the request's credentials.
class HttpError : public std::runtime_error {
public:
    HttpError(const std::string& what, int curlCode) : std::runtime_error(what), code_(curlCode) {}
    int curlCode() const { return code_; }
    bool timedOut() const;

private:
    int code_;
};

struct HttpRequest {
    QString method = QStringLiteral("GET");
    QString url;                                        // http:// or https:// only
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;                                    // sent for POST, PUT and PATCH, else only when set
    QString user, password;                             // basic authentication when user is set
    QString caFile;                                     // trusted authorities instead of the system's (PEM)
    int connectTimeoutMs = 10000;
    int timeoutMs = 12000;                              // whole request, reading included
    qint64 maxResponseBytes = 8 * 1024 * 1024;
    // Redirects followed (0: none, the 3xx answer is returned). A redirect to another
    // scheme, host or port carries neither the user and password nor an Authorization
    // or Cookie header; 303, and 301/302 after a POST, continue as a GET without body.
    int maxRedirects = 0;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray& name) const;    // first one, name without regard to case
};

// Sends one request and waits for the whole answer (bounded by the time-outs).
// HTTPS verifies the server's certificate and host name and offers TLS 1.2 or later;
// redirects are followed only as the request allows. Any HTTP status is an answer;
// transport failures throw.
HttpResponse send(const HttpRequest& request);

// Percent-encodes a value for a query string (UTF-8; unreserved characters stay).
QString urlEncode(const QString& value);

} // namespace korva::net

/*
 * Sends one HTTP request with libcurl and, when the caller allows it, follows redirects by hand.
 * send works on a copy of the request and passes it to sendOnce for each hop; sendOnce builds a
 * fresh curl handle, so no connection or option carries over between hops. During the transfer
 * curl pushes the answer through writeBody and writeHeader into the local HttpResponse, which is
 * returned whole or, on a transport failure, dropped when HttpError is thrown. Between hops send
 * rewrites the copy: address, method, body and credentials.
 */
#include "platform/net/http_client.h"
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace korva::net {

namespace {

void globalInit()
{
    // Concurrent first requests wait here until the one initialisation is done, so no handle is
    // created before it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    QByteArray* body;
    qint64 limit;
    // Separates a body over the limit from other write errors, since curl reports both with the
    // same code.
    bool overflow = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; a body of exactly limit
    // bytes is still accepted. With a limit of 10 and 8 bytes held, a block of 2 passes and one of
    // 3 stops the transfer.
    if (s->body->size() + qint64(n) > s->limit) {
        s->overflow = true;
        return 0;   // makes curl stop with CURLE_WRITE_ERROR
    }
    s->body->append(data, qsizetype(n));
    return n;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user)
{
    auto* headers = static_cast<std::vector<std::pair<QByteArray, QByteArray>>*>(user);
    const size_t n = size * count;
    QByteArray line(data, qsizetype(n));
    if (line.startsWith("HTTP/"))
        headers->clear();   // a new response (after 100-continue, for instance)
    const int colon = line.indexOf(':');
    // The status line and the blank line that ends the headers have no colon and are not stored.
    // "Content-Type: text/html" becomes the pair "Content-Type" and "text/html", with the line
    // ending trimmed off.
    if (colon > 0)
        headers->emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

// curl uses this one code both for the connection limit and for the limit on the whole request.
bool HttpError::timedOut() const { return code_ == CURLE_OPERATION_TIMEDOUT; }

QByteArray HttpResponse::header(const QByteArray& name) const
{
    // An empty result means either that the header is absent or that its value is empty. Callers
    // who need repeated headers such as Set-Cookie must walk the list themselves.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

namespace {

HttpResponse sendOnce(const HttpRequest& request)
{
    const QUrl url(request.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw HttpError("Endereço inválido para HTTP: " + url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString(),
                        CURLE_URL_MALFORMAT);

    globalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpError("Não foi possível iniciar o cliente HTTP", CURLE_FAILED_INIT);
    CURL* c = curl.get();

    HttpResponse response;
    Sink sink{&response.body, request.maxResponseBytes};
    // Starts empty so that the error path can tell whether curl wrote a message of its own.
    char errbuf[CURL_ERROR_SIZE] = {0};
    const QByteArray urlBytes = request.url.toUtf8();
    const QByteArray method = request.method.toUpper().toLatin1();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // curl must not follow redirects itself: send does it, so that it can count the hops and drop
    // credentials when the server changes.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray caFile = request.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");

    if (!request.user.isEmpty()) {
        // Basic authentication sent with the first request.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    curl_slist* list = nullptr;
    for (const auto& [k, v] : request.headers) {
        // A line break in a header would end it and start another one of the value's choosing.
        auto broken = [](const QByteArray& b) { return b.contains('\r') || b.contains('\n') || b.contains('\0'); };
        // A colon in the name would move the point where the receiver splits name from value. The
        // message quotes at most 40 bytes of the name and nothing of the value.
        if (k.isEmpty() || broken(k) || k.contains(':') || broken(v))
            throw HttpError("Cabeçalho HTTP inválido (" + QString::fromLatin1(k.left(40)).replace(QRegularExpression(QStringLiteral("[\\r\\n\\x00]")), QStringLiteral(" ")).toStdString() +
                                "): nome vazio ou quebra de linha no valor",
                            CURLE_BAD_FUNCTION_ARGUMENT);
        const QByteArray line = k + ": " + v;
        list = curl_slist_append(list, line.constData());
    }
    headerList.reset(list);
    if (list)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

    const bool bodyMethod = method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (!bodyMethod && request.body.isEmpty()) {
        // DELETE, HEAD and the like without a body: no body and no content length.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
        // An answer to HEAD may announce a Content-Length without sending a body; without this
        // option curl would wait for those bytes.
        if (method == "HEAD")
            curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        if (method == "POST")
            curl_easy_setopt(c, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
        // curl does not copy this buffer, so the request's body must stay unchanged until the
        // transfer ends. The explicit size lets bodies with zero bytes through whole. Unless the
        // caller sets a Content-Type, curl adds its form-encoded default.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        std::string msg;
        // Tested first because curl's own text would only speak of a write error and not mention
        // the limit.
        if (sink.overflow)
            msg = "Resposta HTTP maior que o limite de " + std::to_string(request.maxResponseBytes) + " bytes";
        else if (rc == CURLE_OPERATION_TIMEDOUT)
            msg = "Tempo esgotado aguardando resposta de " + url.host().toStdString();
        else
            msg = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        throw HttpError(msg, int(rc));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const int defaultA = a.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    const int defaultB = b.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultA) == b.port(defaultB);
}

} // namespace

HttpResponse send(const HttpRequest& request)
{
    HttpRequest current = request;
    for (int redirects = 0;; ++redirects) {
        HttpResponse response = sendOnce(current);
        const long s = response.status;
        const QByteArray location = response.header("Location");
        // With maxRedirects at 2, up to three requests go out, and a third 3xx answer is returned
        // to the caller as it is. A 3xx without Location is also returned.
        if (redirects >= request.maxRedirects || location.isEmpty() || (s != 301 && s != 302 && s != 303 && s != 307 && s != 308))
            return response;
        const QUrl from(current.url);
        const QUrl to = from.resolved(QUrl(QString::fromUtf8(location)));
        // The removal acts on the working copy, so the credentials stay gone even if a later hop
        // leads back to the first server.
        if (!sameOrigin(from, to)) {
            // The credentials were meant for the first server only.
            current.user.clear();
            current.password.clear();
            std::erase_if(current.headers, [](const auto& h) {
                return h.first.compare("Authorization", Qt::CaseInsensitive) == 0 ||
                       h.first.compare("Cookie", Qt::CaseInsensitive) == 0;
            });
        }
        const QString m = current.method.toUpper();
        // 307 and 308 fall outside this test and repeat the same method and body at the new
        // address.
        if (s == 303 || ((s == 301 || s == 302) && m == QLatin1String("POST"))) {
            current.method = QStringLiteral("GET");
            current.body.clear();
        }
        // Fully encoded because sendOnce parses the address in strict mode.
        current.url = to.toString(QUrl::FullyEncoded);
    }
}

QString urlEncode(const QString& value)
{
    // Meant for a single value, not a whole address, since separators are encoded too: "a b&c"
    // becomes "a%20b%26c".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace korva::net

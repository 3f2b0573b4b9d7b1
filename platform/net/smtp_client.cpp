/*
 * Composes a MIME mail in memory and delivers it to one recipient over SMTP with libcurl. sendMail
 * first checks server and addresses, then calls composeMail, and curl pulls the finished bytes
 * through readPayload while lastReply records what the server answers. The connection uses TLS
 * from the start, STARTTLS or plain text, depending on the port and the login settings. A normal
 * return means that curl completed the transfer; failures are thrown as SmtpError, with the
 * server's last refusal added where it helps.
 */
#include "platform/net/smtp_client.h"
#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace korva::net {

namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasLineBreak(const QString& s)
{
    // The null character counts as well, because curl takes these values as C strings and would
    // cut them there.
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

// An address must be a single plain address: no line breaks, no angle brackets, one "@".
bool plainAddress(const QString& a)
{
    // Refusing spaces, commas and angle brackets keeps out display names and lists, so the value
    // can be put between "<" and ">" as one address.
    return !a.isEmpty() && !hasLineBreak(a) && !a.contains(QLatin1Char('<')) && !a.contains(QLatin1Char('>')) &&
           !a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char(',')) && a.count(QLatin1Char('@')) == 1;
}

// RFC 2047 encoded word when the text is not plain ASCII.
QByteArray headerText(const QString& text)
{
    QString clean = text;
    // Line breaks become spaces first, so that a name or subject cannot end its header line.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    // Only printable ASCII passes unencoded, so a tab also causes encoding. "Olá" becomes
    // "=?UTF-8?B?T2zDoQ==?=".
    for (QChar c : clean)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return clean.toLatin1();
    return "=?UTF-8?B?" + clean.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // 76 characters is the MIME limit for an encoded line. 100 bytes give 136 characters, so one
    // line of 76 and one of 60; empty data gives no line at all.
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

QByteArray crlfText(const QString& text)
{
    QByteArray t = text.toUtf8();
    // The order matters: all three line ending styles are first reduced to "\n" and only then
    // widened. Without this first step, "\r\n" would turn into two line breaks.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    t.replace("\n", "\r\n");
    return t;
}

struct Upload {
    QByteArray data;
    // Bytes already handed to curl; stays between 0 and data.size(), which keeps the subtraction
    // in readPayload from going negative.
    qsizetype offset = 0;
};

size_t readPayload(char* out, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(u->data.size() - u->offset);
    // With room for 65536 bytes, a mail of 100000 goes out as 65536 and then 34464. Once
    // everything is sent the result is 0, which curl takes as the end of the data.
    const size_t n = std::min(room, left);
    memcpy(out, u->data.constData() + u->offset, n);
    u->offset += qsizetype(n);
    return n;
}

// Keeps the server's last reply line (only what the server said: never what was sent).
int lastReply(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Other trace types include the commands sent, and with them the login, so they are ignored.
    if (type == CURLINFO_HEADER_IN) {
        QByteArray line(data, qsizetype(size));
        line = line.trimmed();
        // Each non-empty line replaces the one before, so after a failure this tends to hold the
        // refusal. The cut at 300 bytes keeps error messages short.
        if (!line.isEmpty())
            *static_cast<QByteArray*>(user) = line.left(300);
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

QByteArray composeMail(const MailMessage& m)
{
    // The parts are base64, whose alphabet has neither "-" nor "_", so this boundary cannot turn
    // up inside their content. The addresses are inserted as given; sendMail checks them before
    // calling.
    const QByteArray boundary = "=_korva_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    // A missing name, or one that merely repeats the address, leaves just the address in angle
    // brackets.
    const QByteArray from = m.senderName.isEmpty() || m.senderName == m.senderAddress
                                ? "<" + m.senderAddress.toUtf8() + ">"
                                : headerText(m.senderName) + " <" + m.senderAddress.toUtf8() + ">";
    out += "From: " + from + "\r\n";
    out += "To: <" + m.recipient.toUtf8() + ">\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toLatin1() + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@korva>\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The empty line after this header ends the mail's headers; the text part comes next, then the
    // attachments in list order.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(crlfText(m.body));
    for (const MailAttachment& a : m.attachments) {
        QString name = a.fileName;
        // Quotes and backslashes have a meaning inside the quoted file name parameters below and
        // would end or alter them.
        name.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.mimeType + "; name=\"" + headerText(name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + headerText(name) + "\"\r\n\r\n";
        out += base64Lines(a.content);
    }
    // The trailing "--" marks the last part; without it a reader would take the mail as cut off.
    out += "--" + boundary + "--\r\n";
    return out;
}

void sendMail(const SmtpServer& server, const MailMessage& message)
{
    // The host becomes part of a URL, where "/" would begin a path and "@" would turn the text
    // before it into a user name.
    if (server.host.isEmpty() || hasLineBreak(server.host) || server.host.contains(QLatin1Char('/')) ||
        server.host.contains(QLatin1Char('@')) || server.port <= 0 || server.port > 65535)
        throw SmtpError("Servidor SMTP inválido: " + server.host.left(80).toStdString(), CURLE_URL_MALFORMAT);
    if (!plainAddress(message.senderAddress))
        throw SmtpError("Endereço do remetente inválido: " + message.senderAddress.left(120).toStdString(), CURLE_BAD_FUNCTION_ARGUMENT);
    if (!plainAddress(message.recipient))
        throw SmtpError("Endereço do destinatário inválido: " + message.recipient.left(120).toStdString(), CURLE_BAD_FUNCTION_ARGUMENT);

    globalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw SmtpError("Não foi possível iniciar o cliente SMTP", CURLE_FAILED_INIT);
    CURL* c = curl.get();

    // Port 465 expects TLS from the first byte, so it gets "smtps". TLS on another port, such as
    // 587, starts as "smtp" and is upgraded by STARTTLS below.
    const bool implicitTls = server.tls && server.port == 465;
    QString host = server.host;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host).arg(server.port).toUtf8();
    const QByteArray from = "<" + message.senderAddress.toUtf8() + ">";
    const QByteArray rcpt = "<" + message.recipient.toUtf8() + ">";
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toLocal8Bit();
    Upload upload{composeMail(message)};
    char errbuf[CURL_ERROR_SIZE] = {0};
    QByteArray serverReply;

    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, lastReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &serverReply);
    // curl calls the debug function only in verbose mode; with lastReply set, the trace goes there
    // and not to stderr.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_SMTP | CURLPROTO_SMTPS));
#endif
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(server.timeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Even with tls off, a login asks for STARTTLS unless plainLoginAllowed is set, so the
    // password does not cross an open connection by default. With tls off and no login, the mail
    // goes out unencrypted.
    const bool starttls = !implicitTls && (server.tls || (server.authenticate && !server.plainLoginAllowed));
    if (starttls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));   // STARTTLS or nothing
    // User and password are ignored unless authenticate is set.
    if (server.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, SlistDeleter> rcpts(curl_slist_append(nullptr, rcpt.constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts.get());
    // Upload mode makes curl send a mail, reading the message from readPayload.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        std::string msg = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        // Trailing line breaks would otherwise end up inside the parentheses added below.
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r'))
            msg.pop_back();
        if (rc == CURLE_LOGIN_DENIED)
            msg = "login recusado pelo servidor (" + msg + ")";
        // This is the code curl returns when CURLUSESSL_ALL cannot be met, so the text names the
        // missing STARTTLS and says what was held back.
        if (rc == CURLE_USE_SSL_FAILED)
            msg = "o servidor SMTP " + server.host.left(80).toStdString() + ":" + std::to_string(server.port) +
                  " não oferece conexão segura (STARTTLS); " +
                  (server.authenticate ? "a senha não é enviada sem ela" : "a mensagem não é enviada sem ela") +
                  " (" + msg + ")";
        // Only 4xx and 5xx replies are refusals. A reply starting with "550" is added unless the
        // message already contains "550", which avoids reporting the same code twice.
        if ((serverReply.startsWith('4') || serverReply.startsWith('5')) && msg.find(serverReply.left(3).toStdString()) == std::string::npos)
            msg += ": " + serverReply.toStdString();
        if (!password.isEmpty()) {
            // The server's answer could echo what it was given.
            for (size_t p; (p = msg.find(password.toStdString())) != std::string::npos;)
                msg.replace(p, size_t(password.size()), "***");
        }
        throw SmtpError(msg, int(rc));
    }
}

} // namespace korva::net

#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

namespace korva::net {

// A failure to hand a message over (connection, TLS, login refused, a 4xx/5xx answer,
// a dropped line, time-out). The message never carries the password.
class SmtpError : public std::runtime_error {
public:
    SmtpError(const std::string& what, int curlCode) : std::runtime_error(what), code_(curlCode) {}
    int curlCode() const { return code_; }

private:
    int code_;
};

struct SmtpServer {
    QString host;
    int port = 25;
    // Secure connection: port 465 speaks TLS from the start, any other port must offer
    // STARTTLS. The server's certificate and host name are always checked.
    bool tls = false;
    bool authenticate = false;   // log in with user and password
    QString user, password;
    // A login needs a secure connection (TLS from the start on 465, STARTTLS on any other
    // port), so that the password never crosses the network in the clear; a server that
    // offers neither is refused before the login. Only a local relay allowed by the
    // installation takes the login on a plain connection.
    bool plainLoginAllowed = false;
    QString caFile;              // trusted authorities instead of the system's (PEM)
    int connectTimeoutMs = 15000;
    int timeoutMs = 60000;
};

struct MailAttachment {
    QString fileName;
    QByteArray content;          // sent exactly as given (base64 on the wire)
    QByteArray mimeType = "application/octet-stream";
};

struct MailMessage {
    QString senderAddress, senderName;
    QString recipient;
    QString subject, body;       // body as plain text (UTF-8 on the wire)
    std::vector<MailAttachment> attachments;
};

// The message as it goes after DATA (RFC 5322 with MIME parts, CRLF line ends).
QByteArray composeMail(const MailMessage& message);

// Sends one message and waits for the server's acceptance; failures throw SmtpError.
void sendMail(const SmtpServer& server, const MailMessage& message);

} // namespace korva::net

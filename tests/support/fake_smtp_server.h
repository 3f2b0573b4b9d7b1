#pragma once
#include "tests/support/loopback_listener.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace korva::test {

// A small SMTP server on 127.0.0.1 (no TLS) on its own thread. It records every message
// it accepts, and can refuse the login, answer a command with an error or drop the line.
class FakeSmtpServer {
public:
    struct Mail {
        QByteArray mailFrom;                 // address inside MAIL FROM:<...>
        std::vector<QByteArray> rcptTo;
        QByteArray data;                     // the message as received, dot-stuffing undone
        QByteArray authUser, authPassword;   // empty without a login
        QByteArray header(const QByteArray& name) const;        // first one, decoded (RFC 2047)
        QByteArray bodyText() const;                            // the first text part, decoded
        QByteArray attachment(QString* fileName = nullptr) const; // the first attachment, decoded
    };
    struct Behaviour {
        bool refuseLogin = false;            // 535 to AUTH
        QByteArray failCommand;              // "MAIL", "RCPT" or "DATA" (the data's end): answered with failReply
        QByteArray failReply = "554 5.7.1 Mensagem recusada pelo servidor";
        QByteArray dropAt;                   // a command after which the line is closed without answer
    };

    explicit FakeSmtpServer(int port = 0);   // 0: any free port
    ~FakeSmtpServer();

    int port() const { return listener_.port(); }
    void setBehaviour(const Behaviour& b);
    std::vector<Mail> mails() const;
    // Every byte the server read from its clients, as it came.
    QByteArray received() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Called (on the server's thread) for every accepted message.
    void onMail(std::function<void(const Mail&)> f);
    void stop();

private:
    void serve(int fd);

    mutable std::mutex mutex_;
    Behaviour behaviour_;
    std::function<void(const Mail&)> onMail_;
    std::vector<Mail> mails_;
    QByteArray received_;
    LoopbackListener listener_;   // last: stopped before the rest goes
};

} // namespace korva::test

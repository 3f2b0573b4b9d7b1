/*
 * Sends mail through a fake SMTP server on the local machine and checks what it received, or the
 * error when the sending fails. `local` and `sample` give each test a working server setup and
 * message, of which it changes only what it is about. `failure` turns the outcome into text, so
 * that refused and delivered mails can be checked in the same way. Two rules run through the
 * tests: a password goes out only when a login is asked for and the connection permits it, and it
 * never shows in an error message.
 */
#include "platform/net/smtp_client.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_smtp_server.h"
#include <gtest/gtest.h>

using namespace korva;
using korva::test::FakeSmtpServer;

namespace {

// Leaves login and TLS at the defaults of `SmtpServer`; a test that needs them sets them itself.
net::SmtpServer local(const FakeSmtpServer& s)
{
    net::SmtpServer srv;
    srv.host = QStringLiteral("127.0.0.1");
    srv.port = s.port();
    srv.timeoutMs = 8000;
    return srv;
}

// Has accents in the sender's name and in the body, so the encoding of headers and text is tested
// by each delivery that reads them back.
net::MailMessage sample()
{
    net::MailMessage m;
    m.senderAddress = QStringLiteral("expedicao@korva.test");
    m.senderName = QStringLiteral("Expedição");
    m.recipient = QStringLiteral("armazem@porto.test");
    m.subject = QStringLiteral("Referente ao Romaneio 42");
    m.body = QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio 42");
    // Bytes that a text transfer would spoil: Windows-1252, CRLF, a lone dot line.
    m.attachments.push_back({QStringLiteral("ROMANEIO42.TXT"), QByteArray("A\xe7\xfa\r\n.\r\nB\r\n\r\n", 12), "text/plain"});
    return m;
}

// Returns the error's text, or "(sent)" when nothing was thrown. Only `SmtpError` is caught;
// another exception type leaves the function and fails the test.
std::string failure(const net::SmtpServer& srv, const net::MailMessage& m)
{
    try {
        net::sendMail(srv, m);
    } catch (const net::SmtpError& e) {
        return e.what();
    }
    return "(sent)";
}

} // namespace

TEST(SmtpClient, DeliversMessageWithLoginAndExactAttachment)
{
    FakeSmtpServer server;
    net::SmtpServer srv = local(server);
    srv.authenticate = true;
    srv.plainLoginAllowed = true;   // the fake is a local relay without TLS
    srv.user = QStringLiteral("fatura@korva.test");
    srv.password = QStringLiteral("s3nh@ secreta");
    net::sendMail(srv, sample());

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails.front();
    EXPECT_EQ(m.mailFrom, "expedicao@korva.test");
    ASSERT_EQ(m.rcptTo.size(), 1u);
    EXPECT_EQ(m.rcptTo.front(), "armazem@porto.test");
    EXPECT_EQ(m.authUser, "fatura@korva.test");
    EXPECT_EQ(m.authPassword, "s3nh@ secreta");
    EXPECT_EQ(QString::fromUtf8(m.header("Subject")), QStringLiteral("Referente ao Romaneio 42"));
    EXPECT_EQ(QString::fromUtf8(m.header("From")), QStringLiteral("Expedição <expedicao@korva.test>"));
    EXPECT_EQ(QString::fromUtf8(m.bodyText()), sample().body);
    QString name;
    // Compares the decoded attachment byte by byte, so a changed line end or a lost dot would
    // show.
    EXPECT_EQ(m.attachment(&name), sample().attachments.front().content);
    EXPECT_EQ(name, QStringLiteral("ROMANEIO42.TXT"));
}

// User and password are filled in but `authenticate` is not set. The flag alone decides on a
// login, and stored credentials don't cause one.
TEST(SmtpClient, WithoutAuthenticationNoLoginIsSent)
{
    FakeSmtpServer server;
    net::SmtpServer srv = local(server);
    srv.user = QStringLiteral("fatura@korva.test");
    srv.password = QStringLiteral("nunca");
    net::sendMail(srv, sample());
    ASSERT_EQ(server.mails().size(), 1u);
    EXPECT_TRUE(server.mails().front().authUser.isEmpty());
}

TEST(SmtpClient, RefusalsAreErrorsWithTheReasonAndWithoutThePassword)
{
    // `expected` must be found in the error, so the user learns which step or reply refused the
    // mail.
    struct Case {
        const char* name;
        FakeSmtpServer::Behaviour behaviour;
        const char* expected;   // part of the message
    };
    FakeSmtpServer::Behaviour login;
    login.refuseLogin = true;
    FakeSmtpServer::Behaviour data;
    // No reply text is set here, so the server answers with its default one, where the 554 of the
    // table comes from.
    data.failCommand = "DATA";
    FakeSmtpServer::Behaviour rcpt;
    rcpt.failCommand = "RCPT";
    rcpt.failReply = "550 5.1.1 caixa inexistente";
    FakeSmtpServer::Behaviour drop;
    drop.dropAt = "DATA";
    // The empty text of the last row is found in any message: for a dropped line only the fact of
    // an error is checked, not its wording.
    const Case cases[] = {
        {"login refused", login, "login"},
        {"5xx at data end", data, "554"},
        {"5xx at recipient", rcpt, "550"},
        {"line dropped", drop, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpServer server;
        server.setBehaviour(c.behaviour);
        net::SmtpServer srv = local(server);
        srv.authenticate = true;
        srv.plainLoginAllowed = true;
        srv.user = QStringLiteral("fatura@korva.test");
        srv.password = QStringLiteral("pw-Segredo-9");
        const std::string msg = failure(srv, sample());
        EXPECT_NE(msg, "(sent)");
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        // Searched for in each failure, above all the refused login, where the password has just
        // been used.
        EXPECT_EQ(msg.find("pw-Segredo-9"), std::string::npos) << msg;
        EXPECT_TRUE(server.mails().empty());
    }
}

// Three of the five rows must fail. `plainLoginAllowed` lifts the demand for TLS only when `tls`
// is false, as the third and fourth rows show.
TEST(SmtpClient, SecureConnectionIsRequiredNotOptional)
{
    // The fake offers no STARTTLS. A secure sending, and any sending with a login, fails before
    // the login and the data: the password never reaches the server. Only a plain login the
    // installation allows (a local relay) goes.
    struct Case {
        const char* name;
        bool tls, authenticate, plainLoginAllowed, sent;
    };
    const Case cases[] = {
        {"secure connection asked", true, true, false, false},
        {"a login asks a secure connection", false, true, false, false},
        {"a secure connection is asked even when plain logins are allowed", true, true, true, false},
        {"plain login allowed for a local relay", false, true, true, true},
        {"no login, no secure connection asked", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpServer server;
        net::SmtpServer srv = local(server);
        srv.tls = c.tls;
        srv.authenticate = c.authenticate;
        srv.plainLoginAllowed = c.plainLoginAllowed;
        srv.user = QStringLiteral("u@korva.test");
        srv.password = QStringLiteral("segredo-Claro-7");
        const std::string msg = failure(srv, sample());
        EXPECT_EQ(server.mails().size(), c.sent ? 1u : 0u) << msg;
        if (c.sent) {
            EXPECT_EQ(msg, "(sent)");
            // The checks below are for refused sendings only.
            continue;
        }
        EXPECT_NE(msg.find("não oferece conexão segura (STARTTLS)"), std::string::npos) << msg;
        const QByteArray received = server.received();
        // The client has to greet the server to learn that it offers no STARTTLS, so EHLO is
        // expected; it must stop right after that.
        EXPECT_TRUE(received.startsWith("EHLO")) << received.toStdString();
        EXPECT_FALSE(received.contains("AUTH")) << received.toStdString();
        EXPECT_FALSE(received.contains("segredo-Claro-7"));
        // A login can carry the password in base64, so the plain form alone would not prove that
        // it stayed here.
        EXPECT_FALSE(received.contains(QByteArray("segredo-Claro-7").toBase64()));
        EXPECT_FALSE(received.contains("MAIL FROM"));
    }
}

TEST(SmtpClient, BadInputAndUnreachableServer)
{
    test::ClosedPort closed;
    net::SmtpServer srv;
    srv.host = QStringLiteral("127.0.0.1");
    srv.port = closed.port();
    srv.connectTimeoutMs = 3000;
    // Nothing listens on this port; the failed connection must come out as an `SmtpError` too.
    EXPECT_NE(failure(srv, sample()), "(sent)");

    FakeSmtpServer server;
    net::MailMessage m = sample();
    // With its line end this address would add a second RCPT command and so another recipient. It
    // must be refused as a bad recipient, not sent in part.
    m.recipient = QStringLiteral("a@b.test>\r\nRCPT TO:<c@d.test");
    EXPECT_NE(failure(local(server), m).find("destinat"), std::string::npos);
    // Starts again from a good message, so the empty sender is the only thing wrong with it.
    m = sample();
    m.senderAddress.clear();
    EXPECT_NE(failure(local(server), m).find("remetente"), std::string::npos);
    net::SmtpServer noHost = local(server);
    noHost.host.clear();
    EXPECT_NE(failure(noHost, sample()), "(sent)");
    // Covers the three refusals above that were set up for this server: none of them delivered a
    // mail.
    EXPECT_TRUE(server.mails().empty());
}

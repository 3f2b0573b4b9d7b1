#include "platform/net/smtp_client.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_smtp_server.h"
#include <gtest/gtest.h>

using namespace korva;
using korva::test::FakeSmtpServer;

namespace {

net::SmtpServer local(const FakeSmtpServer& s)
{
    net::SmtpServer srv;
    srv.host = QStringLiteral("127.0.0.1");
    srv.port = s.port();
    srv.timeoutMs = 8000;
    return srv;
}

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
    EXPECT_EQ(m.attachment(&name), sample().attachments.front().content);
    EXPECT_EQ(name, QStringLiteral("ROMANEIO42.TXT"));
}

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
    struct Case {
        const char* name;
        FakeSmtpServer::Behaviour behaviour;
        const char* expected;   // part of the message
    };
    FakeSmtpServer::Behaviour login;
    login.refuseLogin = true;
    FakeSmtpServer::Behaviour data;
    data.failCommand = "DATA";
    FakeSmtpServer::Behaviour rcpt;
    rcpt.failCommand = "RCPT";
    rcpt.failReply = "550 5.1.1 caixa inexistente";
    FakeSmtpServer::Behaviour drop;
    drop.dropAt = "DATA";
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
        srv.user = QStringLiteral("fatura@korva.test");
        srv.password = QStringLiteral("pw-Segredo-9");
        const std::string msg = failure(srv, sample());
        EXPECT_NE(msg, "(sent)");
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        EXPECT_EQ(msg.find("pw-Segredo-9"), std::string::npos) << msg;
        EXPECT_TRUE(server.mails().empty());
    }
}

TEST(SmtpClient, SecureConnectionIsRequiredNotOptional)
{
    // The fake offers no STARTTLS: a secure sending must fail before any login or data.
    FakeSmtpServer server;
    net::SmtpServer srv = local(server);
    srv.tls = true;
    srv.authenticate = true;
    srv.user = QStringLiteral("u@korva.test");
    srv.password = QStringLiteral("segredo");
    EXPECT_NE(failure(srv, sample()), "(sent)");
    EXPECT_TRUE(server.mails().empty());
}

TEST(SmtpClient, BadInputAndUnreachableServer)
{
    test::ClosedPort closed;
    net::SmtpServer srv;
    srv.host = QStringLiteral("127.0.0.1");
    srv.port = closed.port();
    srv.connectTimeoutMs = 3000;
    EXPECT_NE(failure(srv, sample()), "(sent)");

    FakeSmtpServer server;
    net::MailMessage m = sample();
    m.recipient = QStringLiteral("a@b.test>\r\nRCPT TO:<c@d.test");
    EXPECT_NE(failure(local(server), m).find("destinat"), std::string::npos);
    m = sample();
    m.senderAddress.clear();
    EXPECT_NE(failure(local(server), m).find("remetente"), std::string::npos);
    net::SmtpServer noHost = local(server);
    noHost.host.clear();
    EXPECT_NE(failure(noHost, sample()), "(sent)");
    EXPECT_TRUE(server.mails().empty());
}

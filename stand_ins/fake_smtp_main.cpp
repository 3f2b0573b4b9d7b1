// A local mail catcher for the demo: an SMTP server on 127.0.0.1 that accepts every
// message and keeps each one as a file in a folder.
//   korva-fake-smtp --port N --dir FOLDER
#include "tests/support/fake_smtp_server.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
} // namespace

int serve(int argc, char** argv);

int main(int argc, char** argv)
{
    try {
        return serve(argc, argv);
    } catch (const std::exception& e) {
        // A port taken by another program: one line, no abort.
        std::fprintf(stderr, "korva-fake-smtp: cannot listen on 127.0.0.1 (%s): is the port in use?\n", e.what());
        return 1;
    }
}

int serve(int argc, char** argv)
{
    int port = 2525;
    QString dir = QStringLiteral(".");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dir = QString::fromLocal8Bit(argv[i + 1]);
    }
    QDir().mkpath(dir);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    korva::test::FakeSmtpServer server(port);
    server.onMail([dir](const korva::test::FakeSmtpServer::Mail& m) {
        const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) + QStringLiteral(".eml");
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("X-Envelope-From: " + m.mailFrom + "\r\n");
            for (const QByteArray& r : m.rcptTo)
                f.write("X-Envelope-To: " + r + "\r\n");
            f.write(m.data);
        }
        std::fprintf(stderr, "korva-fake-smtp: mail from %s kept as %s\n", m.mailFrom.constData(), qPrintable(name));
    });
    std::fprintf(stderr, "korva-fake-smtp: listening on 127.0.0.1:%d, mails in %s\n", server.port(), qPrintable(dir));
    while (!stopping)
        ::usleep(200 * 1000);
    return 0;
}

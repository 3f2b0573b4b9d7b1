// korva-host: the stand-in for the ERP executable. It owns the database session,
// hands it to the library and offers a small main window.
#include "host/host_session.h"
#include "host/library_loader.h"
#include "host/main_window.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

// Values of a NAME=VALUE file (the local demo cluster's settings).
QString fileValue(const QString& path, const QString& name)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(name + QLatin1Char('=')))
            return line.mid(name.size() + 1);
    }
    return {};
}

// The local demo cluster kept in .local/pg by scripts/demo.
QString demoConninfo()
{
    const QString dir = QStringLiteral(KORVA_SOURCE_DIR "/.local/pg");
    QFile portFile(dir + QStringLiteral("/port"));
    if (!portFile.open(QIODevice::ReadOnly))
        return {};
    const QString port = QString::fromUtf8(portFile.readAll()).trimmed();
    if (qEnvironmentVariableIsEmpty("PGPASSWORD"))
        qputenv("PGPASSWORD", fileValue(dir + QStringLiteral("/secrets"), QStringLiteral("KORVA_APP_PASSWORD")).toUtf8());
    if (qEnvironmentVariableIsEmpty("KORVA_ROLE_PASSWORD"))
        qputenv("KORVA_ROLE_PASSWORD", fileValue(dir + QStringLiteral("/secrets"), QStringLiteral("KORVA_ROLE_PASSWORD")).toUtf8());
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=korva_demo user=korva_app").arg(port);
}

int fail(bool windowed, const QString& text)
{
    std::fprintf(stderr, "korva-host: %s\n", text.toUtf8().constData());
    if (windowed)
        QMessageBox::critical(nullptr, QStringLiteral("Korva"), text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korva"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Korva ERP host"));
    cli.addHelpOption();
    QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("libpq connection string."), QStringLiteral("conninfo"));
    QCommandLineOption libOpt(QStringLiteral("lib"), QStringLiteral("Path of libromaneio.so."), QStringLiteral("path"),
                              qEnvironmentVariable("KORVA_LIBRARY", QStringLiteral(KORVA_DEFAULT_LIBRARY)));
    QCommandLineOption langOpt(QStringLiteral("language"), QStringLiteral("User-interface language (1-3)."), QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Default company."), QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open the manifests at start: modal or modeless."), QStringLiteral("mode"));
    QCommandLineOption quitOpt(QStringLiteral("quit-after"), QStringLiteral("Quit after this many milliseconds."), QStringLiteral("ms"));
    QCommandLineOption noWindowOpt(QStringLiteral("no-window"), QStringLiteral("Hand the session over, release the library and exit."));
    cli.addOptions({dbOpt, libOpt, langOpt, companyOpt, openOpt, quitOpt, noWindowOpt});
    cli.process(app);
    const bool windowed = !cli.isSet(noWindowOpt);

    QString conninfo = cli.value(dbOpt);
    if (conninfo.isEmpty() && qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT"))
        conninfo = demoConninfo();

    HostSession session;
    if (!session.connect(conninfo))
        return fail(windowed, QStringLiteral("Não foi possível conectar ao banco de dados: ") + session.error);
    if (!session.handOver(cli.value(langOpt).toInt(), cli.value(companyOpt).toInt()))
        return fail(windowed, QStringLiteral("Falha ao preparar a sessão: ") + session.error);

    LibraryLoader lib;
    if (!lib.load(cli.value(libOpt)))
        return fail(windowed, QStringLiteral("Não foi possível carregar a biblioteca: ") + lib.error());
    try {
        lib.DBSync(nullptr, session.conn, nullptr);
    } catch (const std::exception& e) {
        lib.LibExit();
        return fail(windowed, QStringLiteral("Falha ao sincronizar a biblioteca: ") + QString::fromUtf8(e.what()));
    }

    int rc = 0;
    if (windowed) {
        HostMainWindow window(lib);
        window.conn = session.conn;
        window.show();
        if (cli.isSet(quitOpt))
            QTimer::singleShot(cli.value(quitOpt).toInt(), &app, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    w->close();
                QApplication::exit(0);
            });
        if (cli.isSet(openOpt)) {
            const bool modal = cli.value(openOpt) == QLatin1String("modal");
            QTimer::singleShot(0, &window, [&window, modal] { window.openManifests(modal); });
        }
        rc = app.exec();
    }
    lib.LibExit();
    lib.unload();
    session.disconnect();
    return rc;
}

// korva-host: the stand-in for the ERP executable. It owns the database session,
// hands it to the library and offers a small main window.
#include "host/host_session.h"
#include "host/library_loader.h"
#include "host/main_window.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

// Values of a NAME=VALUE file (the local demo cluster's settings).
QString fileValue(const QString& path, const QString& name)
{
    // The first matching line wins, and everything after the first equals sign is the value: for
    // KEY, the line "KEY=a=b" gives "a=b". A missing file and a missing name both give an empty
    // string.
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
    // Without the port file the result is empty, and libpq's own defaults then decide where to
    // connect.
    const QString dir = QStringLiteral(KORVA_SOURCE_DIR "/.local/pg");
    QFile portFile(dir + QStringLiteral("/port"));
    if (!portFile.open(QIODevice::ReadOnly))
        return {};
    const QString port = QString::fromUtf8(portFile.readAll()).trimmed();
    // libpq takes the password from the environment, which keeps it out of the connection string.
    // A value the user has already set is left alone.
    if (qEnvironmentVariableIsEmpty("PGPASSWORD"))
        qputenv("PGPASSWORD", fileValue(dir + QStringLiteral("/secrets"), QStringLiteral("KORVA_APP_PASSWORD")).toUtf8());
    // Read later by HostSession::handOver(), so it must be set before that call.
    if (qEnvironmentVariableIsEmpty("KORVA_ROLE_PASSWORD"))
        qputenv("KORVA_ROLE_PASSWORD", fileValue(dir + QStringLiteral("/secrets"), QStringLiteral("KORVA_ROLE_PASSWORD")).toUtf8());
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=korva_demo user=korva_app").arg(port);
}

// The text goes to stderr in either mode; the message box is added only for a windowed run. The
// result is the exit code for main() to return.
int fail(bool windowed, const QString& text)
{
    std::fprintf(stderr, "korva-host: %s\n", text.toUtf8().constData());
    if (windowed)
        showHostError(nullptr, text);
    return 1;
}

// The command line. Reading it needs no display: --help is answered without one.
struct HostOptions {
    QCommandLineParser cli;
    QCommandLineOption db{QStringLiteral("db"), QStringLiteral("libpq connection string."), QStringLiteral("conninfo")};
    // The library path comes from --lib, then KORVA_LIBRARY, then the path built in at compile
    // time.
    QCommandLineOption lib{QStringLiteral("lib"), QStringLiteral("Path of libromaneio.so."), QStringLiteral("path"),
                           qEnvironmentVariable("KORVA_LIBRARY", QStringLiteral(KORVA_DEFAULT_LIBRARY))};
    QCommandLineOption language{QStringLiteral("language"), QStringLiteral("User-interface language (1-3)."), QStringLiteral("n"),
                                QStringLiteral("1")};
    QCommandLineOption company{QStringLiteral("company"), QStringLiteral("Default company."), QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption open{QStringLiteral("open"), QStringLiteral("Open at start: the manifests (modal or modeless) or the order entry (orders)."),
                            QStringLiteral("mode")};
    QCommandLineOption bulletin{QStringLiteral("bulletin"),
                                QStringLiteral("With --open orders: the order entry in return-bulletin mode, re-invoicing "
                                               "this bulletin's goods."),
                                QStringLiteral("id")};
    QCommandLineOption quitAfter{QStringLiteral("quit-after"),
                                 QStringLiteral("Quit after this many milliseconds (also from a failure message at start)."),
                                 QStringLiteral("ms")};
    QCommandLineOption noWindow{QStringLiteral("no-window"), QStringLiteral("Hand the session over, release the library and exit.")};

    HostOptions()
    {
        cli.setApplicationDescription(
            QStringLiteral("Korva ERP host. Without --db it connects to the local demo cluster; the connection waits at most "
                           "%1 s unless the connection string (connect_timeout) or PGCONNECT_TIMEOUT sets another limit.")
                .arg(HostSession::kDefaultConnectTimeout));
        cli.addHelpOption();
        cli.addOptions({db, lib, language, company, open, bulletin, quitAfter, noWindow});
    }
};

// Scans the raw arguments because the kind of application object must be chosen before the parser
// can run. Arguments after "--" are positional, so "korva-host -- --help" doesn't count as asking
// for help.
bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            break;
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all")
            return true;
    }
    return false;
}

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("korva-host"));
}

} // namespace

int main(int argc, char** argv)
{
    if (asksForHelp(argc, argv)) {
        // A QCoreApplication needs no display, unlike the QApplication below.
        QCoreApplication app(argc, argv);
        setNames();
        HostOptions options;
        options.cli.process(app);   // prints the help and exits
        return 0;
    }
    QApplication app(argc, argv);
    setNames();
    QApplication::setApplicationDisplayName(QStringLiteral("Korva"));
    HostOptions options;
    QCommandLineParser& cli = options.cli;
    cli.process(app);
    const bool windowed = !cli.isSet(options.noWindow);

    // A scripted run ends on time whatever is on screen then, a failure message at
    // start included (the message then closes and the run ends with its failure).
    if (cli.isSet(options.quitAfter))
        QTimer::singleShot(cli.value(options.quitAfter).toInt(), &app, [] {
            // Closing the windows ends a message box's own event loop as well. For a failure at
            // start the 0 below changes nothing, because fail() still returns 1 to main().
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
            QApplication::exit(0);
        });

    QString conninfo = cli.value(options.db);
    // A PGHOST or PGPORT in the environment means the user has chosen a server; the empty string
    // is then passed on and libpq reads the variables.
    if (conninfo.isEmpty() && qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT"))
        conninfo = demoConninfo();

    // Declared before lib and so destroyed after it: on an early return the library is unloaded
    // before the connection closes.
    HostSession session;
    if (!session.connect(conninfo))
        return fail(windowed, session.connectFailure());
    // The parameter rows must be in place before the library is given this connection.
    if (!session.handOver(cli.value(options.language).toInt(), cli.value(options.company).toInt()))
        return fail(windowed, QStringLiteral("Falha ao preparar a sessão: ") + session.error);

    LibraryLoader lib;
    if (!lib.load(cli.value(options.lib)))
        return fail(windowed, QStringLiteral("Não foi possível carregar a biblioteca: ") + lib.error());
    try {
        // The library borrows the connection; the session still owns it and closes it at the end.
        lib.DBSync(nullptr, session.conn, nullptr);
    } catch (const std::exception& e) {
        // The library gets its exit call while it is still loaded; lib's destructor unloads it on
        // return.
        lib.LibExit();
        return fail(windowed, QStringLiteral("Falha ao sincronizar a biblioteca: ") + QString::fromUtf8(e.what()));
    }

    int rc = 0;
    if (windowed) {
        // The block's scope destroys the window before LibExit() and unload(), as it holds a
        // reference to lib.
        HostMainWindow window(lib);
        window.conn = session.conn;
        window.show();
        if (cli.isSet(options.open)) {
            const QString what = cli.value(options.open);
            // A mode other than "orders" or "modal" opens the manifests modeless.
            const bool modal = what == QLatin1String("modal");
            // Without --bulletin this is 0.
            const long long bulletin = cli.value(options.bulletin).toLongLong();
            // The zero timer delays the opening until app.exec() is running, and is dropped if the
            // window is destroyed first.
            if (what == QLatin1String("orders"))
                QTimer::singleShot(0, &window, [&window, bulletin] { window.openOrderEntry(true, bulletin); });
            else
                QTimer::singleShot(0, &window, [&window, modal] { window.openManifests(modal); });
        }
        rc = app.exec();
    }
    // The order matters: the exit call needs the library's code loaded and comes while the
    // connection is still open. The connection closes last.
    lib.LibExit();
    lib.unload();
    session.disconnect();
    return rc;
}

// Loads the real shared object the way the host does and drives its entry points.
#include "host/host_session.h"
#include "host/library_loader.h"
#include "host/main_window.h"
#include "tests/support/closed_port.h"
#include "tests/support/temp_database.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using korva::test::TempDatabase;

namespace {

// Qt keeps using argc and argv after construction, hence the statics. The application is never
// deleted, so it outlives the windows and libraries of all the tests here.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "test_host";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Gives a null string both for no rows and for a failed statement, because a failed result has
// zero tuples; compare with a concrete value to tell success. The text is copied before PQclear
// frees it.
QString scalar(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    QString v = PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

// Visibility counts as well as the name, since a closed window may still exist as a hidden
// top-level widget.
bool listShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_Romaneio" && w->isVisible())
            return true;
    return false;
}

// The user opens the manifests from the main window's menu by keyboard: Alt+R, then the entry.
void openFromMenu(HostMainWindow& window, bool modal)
{
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_EQ(menu, window.manifestsMenu) << "Alt+R opens the manifests menu";
    // Opening the menu by keyboard makes its first entry current, and that is the modal one; one
    // step down reaches the modeless entry. In the modal case the Return below comes back only
    // when the list has been closed.
    if (!modal)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
}

// What the host does at start: its session on the database, the hand-over rows, the
// library loaded and synchronised.
void startHost(const TempDatabase& tdb, HostSession& session, LibraryLoader& lib, int language, int company)
{
    // The application must exist before the library creates widgets, and the hand-over must be in
    // the database before DBSync. An ASSERT here leaves only this function, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well.
    app();
    ASSERT_TRUE(session.connect(tdb.appConninfo())) << session.error.toStdString();
    ASSERT_TRUE(session.handOver(language, company)) << session.error.toStdString();
    ASSERT_TRUE(lib.load(KORVA_LIBRARY_PATH)) << lib.error().toStdString();
    lib.DBSync(nullptr, session.conn, nullptr);
}

} // namespace

TEST(Host, TheManifestListClosesAndOpensAgainFromTheMenu)
{
    TempDatabase tdb;
    HostSession session;
    LibraryLoader lib;
    ASSERT_NO_FATAL_FAILURE(startHost(tdb, session, lib, 1, 1));
    {
        // The window refers to lib, so the inner block destroys it before LibExit and unload.
        HostMainWindow window(lib);
        window.conn = session.conn;
        window.show();
        int lastClosed = 0;
        // Qt emits this when the last visible primary window closes. The host window stays
        // visible, so closing a list must never count as the last one.
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &window, [&] { ++lastClosed; });

        // Modeless: shown, closed with Esc, and again; then with the window's close (X), and again.
        for (int round = 0; round < 2; ++round) {
            openFromMenu(window, false);
            ASSERT_TRUE(listShown()) << "round " << round;
            QWidget* list = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "F_Romaneio" && w->isVisible())
                    list = w;
            // Esc in the first round and the window's own close in the second, since each may take
            // a different path through the list's code.
            if (round == 0)
                QTest::keyClick(list, Qt::Key_Escape);
            else
                list->close();
            EXPECT_FALSE(listShown());
            EXPECT_TRUE(window.isVisible()) << "round " << round;
        }

        // Modal: the user closes the list each time it comes up.
        QStringList closed;
        QTimer closer;
        // The modal list blocks openFromMenu in its own event loop; the timer fires there and
        // plays the user. Its first closing uses Esc, its second close().
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                closed << m->objectName();
                if (closed.size() == 1)
                    QTest::keyClick(m, Qt::Key_Escape);
                else
                    m->close();
            }
        });
        closer.start(50);
        for (int round = 0; round < 2; ++round)
            openFromMenu(window, true);
        closer.stop();
        EXPECT_EQ(closed, QStringList({"F_Romaneio", "F_Romaneio"}));
        EXPECT_TRUE(window.isVisible()) << "the host is still up";
        EXPECT_EQ(lastClosed, 0);
    }
    lib.LibExit();
    lib.unload();
}

// Without a window manager nothing honours "maximised" nor keeps a window off the host's
// menu: each window opens at a useful size inside the screen, below the menu.
TEST(Host, WindowsOpenInsideTheScreenBelowTheHostMenu)
{
    TempDatabase tdb;
    HostSession session;
    LibraryLoader lib;
    ASSERT_NO_FATAL_FAILURE(startHost(tdb, session, lib, 1, 1));
    {
        HostMainWindow window(lib);
        window.conn = session.conn;
        window.move(0, 0);
        window.show();
        // Expected positions are taken from the running screen and menu, so the test does not
        // depend on one display size.
        const QRect screen = window.screen()->availableGeometry();
        const int menuBottom = window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())).y();
        ASSERT_GT(menuBottom, screen.top());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a 600-pixel
        // screen starting at 0 and the menu ending at 30, that gives 599 + 1 - 30 = 570 rows.
        const QRect below(screen.left(), menuBottom, screen.width(), screen.bottom() + 1 - menuBottom);
        auto shown = [](const char* name) -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible())
                    return w;
            return nullptr;
        };

        // With false the entry point returns while the window stays open, so its geometry can be
        // read right after.
        lib.executa_romaneio(nullptr, false);
        QWidget* manifests = shown("F_Romaneio");
        ASSERT_TRUE(manifests);
        EXPECT_EQ(manifests->geometry(), below) << "the maximised list takes the screen below the menu";

        lib.show_order_entry(nullptr, false);
        QWidget* orders = shown("F_DigitacaoPedido");
        ASSERT_TRUE(orders);
        EXPECT_EQ(orders->geometry(), below);

        window.findChild<QAction*>("ConhecimentosTransporte")->trigger();
        QWidget* bills = shown("F_Fretes_CTRC");
        ASSERT_TRUE(bills);
        EXPECT_TRUE(below.contains(bills->geometry())) << bills->geometry().y() << " " << bills->geometry().height();
        // boundedTo takes the smaller value in each direction: in a space of 800 by 570 the
        // expected size is 800 by 500.
        EXPECT_EQ(bills->size(), QSize(900, 500).boundedTo(below.size())) << "kept its size where it fits";
        // Closed while the library is still loaded and the host window still exists.
        for (QWidget* w : {manifests, orders, bills})
            w->close();
    }
    lib.LibExit();
    lib.unload();
}

TEST(Host, LoadsTheLibraryAndDrivesTheEntryPointsInOrder)
{
    TempDatabase tdb;
    HostSession session;
    LibraryLoader lib;
    // Language 3 and company 12 differ from the 1 and 1 used elsewhere, so reading 12 back shows
    // that the hand-over reached the database session.
    ASSERT_NO_FATAL_FAILURE(startHost(tdb, session, lib, 3, 12));
    EXPECT_EQ(scalar(session.conn, "select count(*) from korva.korva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(scalar(session.conn, "select korva.pkg_korva_get_empresa()"), "12");

    lib.executa_romaneio(nullptr, false);
    bool modelessShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        modelessShown |= w->objectName() == "F_Romaneio" && w->isVisible();
    EXPECT_TRUE(modelessShown);

    // Modal use: whatever the library shows modally is closed by the "user".
    QStringList closed;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            closed << m->objectName();
            m->close();
        }
    });
    closer.start(50);
    // Called with the modeless list still open. The call returns only after the timer has closed
    // the modal one, so the timer must already be running.
    lib.executa_romaneio(nullptr, true);
    closer.stop();
    EXPECT_EQ(closed, QStringList{"F_Romaneio"});

    lib.LibExit();
    lib.unload();
    // The connection belongs to the host session: the library borrowed it through DBSync and must
    // leave it open and usable after being unloaded.
    EXPECT_EQ(PQstatus(session.conn), CONNECTION_OK);
    EXPECT_EQ(scalar(session.conn, "select 1"), "1");
}

TEST(Host, TheOrderEntryOpensFromThePedidosMenu)
{
    TempDatabase tdb;
    HostSession session;
    LibraryLoader lib;
    ASSERT_NO_FATAL_FAILURE(startHost(tdb, session, lib, 1, 1));
    {
        HostMainWindow window(lib);
        window.conn = session.conn;
        window.show();
        QStringList closed;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                // Name and title are joined so that one comparison checks both which window came
                // up and what the user reads on it.
                closed << m->objectName() + "|" + m->windowTitle();
                m->close();
            }
        });
        // Started before the keys are sent, because Return on the menu's first entry blocks until
        // the modal window is closed.
        closer.start(50);
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_EQ(menu, window.ordersMenu) << "Alt+P opens the orders menu";
        QTest::keyClick(menu, Qt::Key_Return);
        closer.stop();
        EXPECT_EQ(closed, QStringList{"F_DigitacaoPedido|Digitação Pedido Venda"});
        EXPECT_TRUE(window.isVisible());
    }
    lib.LibExit();
    lib.unload();
}

TEST(Host, MissingLibraryIsReportedNotACrash)
{
    LibraryLoader lib;
    // A failed load is answered with false and a text. LibExit and unload are not called, as there
    // is nothing to end.
    EXPECT_FALSE(lib.load("/nonexistent/libromaneio.so"));
    EXPECT_FALSE(lib.error().isEmpty());
}

TEST(Host, FailedConnectionIsReported)
{
    HostSession s;
    // Nothing is expected to listen on port 1, so the refusal normally comes at once; the timeout
    // only bounds the wait.
    EXPECT_FALSE(s.connect("host=127.0.0.1 port=1 dbname=x user=y connect_timeout=2"));
    EXPECT_FALSE(s.error.isEmpty());
}

TEST(Host, ASilentServerIsGivenUpAfterTheTimeLimitWhichTheMessageNames)
{
    korva::test::ClosedPort silent(true);
    const QString server = QString("host=127.0.0.1 port=%1 dbname=x user=y").arg(silent.port());
    // libpq takes its default timeout from this variable, which would hide the host's own default
    // in the first case. It is saved here and put back at the end only if it was set.
    const QByteArray env = qgetenv("PGCONNECT_TIMEOUT");
    qunsetenv("PGCONNECT_TIMEOUT");
    struct Case {
        QString conninfo;
        int seconds;
    };
    // The limit has to be recognised in both forms libpq accepts, keyword pairs and a URI, and a
    // limit given there wins over the default.
    const Case cases[] = {
        {server, 10},                                   // the default
        {server + " connect_timeout=2", 2},             // the connection string's own
        {"postgresql://y@127.0.0.1:" + QString::number(silent.port()) + "/x?connect_timeout=3", 3},
    };
    for (const Case& c : cases) {
        HostSession s;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(s.connect(c.conninfo));
        const qint64 ms = t.elapsed();
        // The lower bound catches a connection that fails at once instead of waiting. For 10
        // seconds the allowed span is 9000 to just under 14000 ms, for 2 seconds 1000 to just
        // under 6000.
        EXPECT_GE(ms, c.seconds * 1000 - 1000) << c.conninfo.toStdString();
        EXPECT_LT(ms, c.seconds * 1000 + 4000) << c.conninfo.toStdString();
        // The session must keep the limit that really applied, since the failure message is
        // expected to name the same number.
        EXPECT_EQ(s.connectTimeout, c.seconds);
        EXPECT_TRUE(s.connectFailure().contains(QString("tempo limite de conexão: %1 s").arg(c.seconds)))
            << s.connectFailure().toStdString();
    }
    if (!env.isNull())
        qputenv("PGCONNECT_TIMEOUT", env);
}

TEST(Host, HelpNeedsNoDisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables Qt has no display to connect to, and creating a QApplication would
    // normally abort the process. Help therefore has to be answered before that point.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    p.setProcessEnvironment(env);
    p.start(KORVA_HOST_PATH, {"--help"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An abort would show up as a crash exit, which the exit code alone does not reliably tell.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("--quit-after")) << out.toStdString();
    EXPECT_TRUE(out.contains("connect_timeout")) << out.toStdString();
}

TEST(Host, AFailureMessageAtStartDoesNotKeepAScriptedRunFromEnding)
{
    korva::test::ClosedPort silent(true);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // The connection gives up after one second and the host then shows its failure message, with
    // nobody there to close it; the quit option must end the run all the same.
    p.start(KORVA_HOST_PATH, {"--db", QString("host=127.0.0.1 port=%1 dbname=x user=y connect_timeout=1").arg(silent.port()),
                              "--quit-after", "300"});
    const bool ended = p.waitForFinished(20000);
    // A host that hangs is killed before the assertion below leaves the test, so no child process
    // is left running.
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the failure message kept the run open";
    // The scripted end still reports the failed connection to the caller, as exit code 1 and as
    // text on standard error, which names the 1 s taken from the connection string.
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("Não foi possível conectar ao banco de dados (tempo limite de conexão: 1 s)")) << err.toStdString();
}

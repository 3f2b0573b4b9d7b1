// Programs started by the system (the print spooler, the desktop's file opener) get the
// process's environment without its secrets.
#include "platform/report/open_file.h"
#include "platform/report/text_printer.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace korva::report;

namespace {

// Puts a stand-in program on the PATH that writes its environment to a file; restores the
// PATH and the variables afterwards.
class SpawnedEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
        for (const char* name : secrets)
            qputenv(name, "s3gredo-de-teste");
        // An ordinary variable that has to arrive: it shows that the secrets were taken out and
        // not that the environment was emptied.
        qputenv("KORVA_SPAWN_MARK", "visivel");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        for (const char* name : secrets)
            qunsetenv(name);
        qunsetenv("KORVA_SPAWN_MARK");
    }
    void standIn(const QString& program)
    {
        QFile s(dir.filePath(program));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The input is drained first, so a sender does not write into a closed pipe. The
        // environment goes to env.tmp and is then renamed, so the poll in environmentSeen() cannot
        // find a half-written env.
        s.write(QString("#!/bin/sh\ncat > /dev/null\nenv > '%1/env.tmp'\nmv '%1/env.tmp' '%1/env'\n").arg(dir.path()).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray environmentSeen()
    {
        // The started program may still be running when the call that started it returns, so its
        // file is polled for every 20 ms, for up to 10 seconds. If it does not appear the result
        // is empty.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(dir.filePath("env")) && t.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(dir.filePath("env"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectNoSecrets(const QByteArray& env)
    {
        // An empty result contains no secret either, so it has to fail here before the checks
        // below mean anything.
        ASSERT_FALSE(env.isEmpty()) << "the program did not run";
        EXPECT_TRUE(env.contains("KORVA_SPAWN_MARK=visivel")) << "the rest of the environment is kept";
        EXPECT_TRUE(env.contains("PATH="));
        // The search is for the value the secrets share, not for their names, so a secret passed
        // on under another name is found too.
        EXPECT_FALSE(env.contains("s3gredo-de-teste")) << env.toStdString();
    }

    static constexpr const char* secrets[] = {"KORVA_ROLE_PASSWORD", "KORVA_ROLE_PASSWORD_FILE", "KORVA_APP_PASSWORD",
                                              "PGPASSWORD", "PGPASSFILE", "KORVA_API_TOKEN"};
    QTemporaryDir dir;
    QByteArray oldPath;
};

} // namespace

TEST_F(SpawnedEnvironment, ThePrintSpoolerGetsNoSecrets)
{
    standIn("lp");
    TextPrinter::sendToQueue("matricial_1", "x");
    expectNoSecrets(environmentSeen());
}

TEST_F(SpawnedEnvironment, TheDesktopOpenerGetsNoSecrets)
{
    standIn("xdg-open");
    const FileOpener previous = setFileOpener({});   // the real opener
    const bool started = openWithDefaultProgram(dir.filePath("relatorio.pdf"));
    // The opener is put back before the checks, so a failed one cannot leave the real opener set
    // for later tests.
    setFileOpener(previous);
    EXPECT_TRUE(started);
    expectNoSecrets(environmentSeen());
}

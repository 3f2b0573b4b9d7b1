// The test and demo clusters' script: the superuser's password never sits in a file that
// other local users can read.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tries two directories above this source file first, then climbs from the program's own directory
// until scripts/cluster.sh is found.
QString repositoryRoot()
{
    // The compiler may record a relative path here, or one that no longer exists when the test
    // runs; the climb below covers those cases.
    QFileInfo self(QStringLiteral(__FILE__));
    QDir d = self.absoluteDir();
    if (d.cdUp() && d.cdUp() && QFile::exists(d.filePath("scripts/cluster.sh")))
        return d.path();
    d = QDir(QCoreApplication::applicationDirPath());
    // The condition does all the work. At the file system's root cdUp() fails and the loop ends,
    // so the caller has to check that the script exists.
    while (!QFile::exists(d.filePath("scripts/cluster.sh")) && d.cdUp()) {
    }
    return d.path();
}

} // namespace

// initdb is replaced by a stand-in that records how the password file it was given looks.
TEST(ClusterScript, TheSuperusersPasswordFileIsPrivateWhileTheClusterIsCreated)
{
    const QString script = repositoryRoot() + "/scripts/cluster.sh";
    ASSERT_TRUE(QFile::exists(script)) << script.toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir(tmp.path()).mkpath("bin");
    QFile initdb(tmp.filePath("bin/initdb"));
    ASSERT_TRUE(initdb.open(QIODevice::WriteOnly));
    // The loop takes the path out of --pwfile=, and stat records mode and owner while the file
    // still exists. Exit 1 then reports failure, so no real cluster is made. QString::arg replaces
    // just the numbered %1 and leaves %a and %U for stat.
    initdb.write(QString("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --pwfile=*) f=${a#--pwfile=};; esac; done\n"
                         "stat -c '%a %U' \"$f\" > '%1/seen'\nexit 1\n").arg(tmp.path()).toUtf8());
    initdb.close();
    initdb.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess bash;
    bash.setProgram("bash");
    bash.setArguments({"-c", QString("set -euo pipefail; . '%1'; PG_BIN='%2/bin'; as_pg() { \"$@\"; }; "
                                     "cluster_start '%2/cluster'").arg(script, tmp.path())});
    bash.start();
    ASSERT_TRUE(bash.waitForFinished(30000));
    QFile seen(tmp.filePath("seen"));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly)) << bash.readAllStandardError().toStdString();
    const QStringList mode = QString::fromUtf8(seen.readAll()).trimmed().split(' ');
    ASSERT_EQ(mode.size(), 2);
    EXPECT_EQ(mode[0].toStdString(), "600") << "readable by its owner only";
    // Giving a file to another user takes root, so the owner is checked in that case alone.
    if (geteuid() == 0) {
        EXPECT_EQ(mode[1].toStdString(), "postgres") << "handed to the server's system user";
    }
    // The generated secrets file is private too.
    EXPECT_EQ(QFileInfo(tmp.filePath("cluster/secrets")).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

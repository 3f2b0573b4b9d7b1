#include "platform/report/text_printer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using korva::report::TextPrinter;

namespace {
TextPrinter smallPage()
{
    TextPrinter p;
    p.setLinesPerPage(4);
    p.setColumns(12);
    p.openDocument();
    return p;
}
} // namespace

TEST(TextPrinter, PlacesTextLeftAndRightAlignedAndClipsAtTheEdges)
{
    TextPrinter p = smallPage();
    p.print(1, 3, "abc");
    p.print(2, 5, "12,50", TextPrinter::Align::Right);   // ends at column 5
    p.print(3, 10, "overflowing");                       // cut at column 12
    p.print(4, 2, "toolong", TextPrinter::Align::Right); // starts before column 1
    p.print(5, 1, "beyond the last line");               // ignored
    p.print(1, 4, "X");                                  // overwrites one character
    EXPECT_EQ(p.pageLines(0), QStringList({"  aXc", "12,50", "         ove", "ng"}));
}

TEST(TextPrinter, PagesAreSeparatedByFormFeedsAndKeepTheirLineCount)
{
    TextPrinter p = smallPage();
    p.print(2, 1, "one");
    p.newPage();
    p.print(1, 1, "two");
    p.closeDocument();
    EXPECT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.text(), QString("\none\n\n\n\ftwo\n\n\n\n"));
    EXPECT_THROW(p.print(1, 1, "closed"), std::runtime_error);
}

TEST(TextPrinter, ClosingWritesTheFileOrTheRawQueue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        TextPrinter p = smallPage();
        p.fileName = dir.filePath("out.txt");
        p.print(1, 1, "ação");
        p.closeDocument();
        QFile f(p.fileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QString("ação\n\n\n\n"));
    }
    {
        // A stand-in lp on the PATH records its arguments and input.
        const QString script = dir.filePath("lp");
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QString("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/data'\n").arg(dir.path()).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
        TextPrinter p = smallPage();
        p.queue = "matricial_1";
        p.fileName = dir.filePath("not-used.txt");
        p.print(2, 2, "raw");
        p.closeDocument();
        qputenv("PATH", oldPath);
        QFile a(dir.filePath("args")), d(dir.filePath("data"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll().trimmed(), QByteArray("-d matricial_1 -o raw -"));
        EXPECT_EQ(d.readAll(), QByteArray("\n raw\n\n\n"));
        EXPECT_FALSE(QFile::exists(p.fileName));
    }
    EXPECT_THROW(TextPrinter::sendToQueue("-o evil", "x"), std::runtime_error);
    EXPECT_THROW(TextPrinter::writeFile(dir.filePath("no/such/dir/x.txt"), "x"), std::runtime_error);
}

TEST(TextPrinter, AFailedWriteLeavesTheEarlierFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("out.txt");
    TextPrinter::writeFile(name, "earlier print\n");

    // The disk fills up half-way: files of this process may not grow beyond 4 KB for a moment.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        TextPrinter::writeFile(name, QByteArray(64 * 1024, 'x'));
    } catch (const std::runtime_error&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw) << "the failure is reported";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier print\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}) << "no half-written file is left";
}

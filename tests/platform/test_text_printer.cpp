/*
 * Exercises the text printer from placing characters on a page to the bytes that reach a file or a
 * print queue. Most tests start from the same small open page, print on it and close it; closing
 * is what sends the text to its destination. The static functions for writing, queueing and
 * encoding are also called directly for their failures. Two tests change state of the whole
 * process, the PATH in one and the file size limit in the other, and put it back before they check
 * results.
 */
#include "platform/report/text_printer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using korva::report::TextPrinter;

namespace {
// The page has 4 lines of 12 columns, small enough to reach each edge with short texts. The
// document is already open, so callers can print at once.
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
    // Each page has four line ends however little is printed: the first is an empty line, "one"
    // and two more empty lines. The form feed stands between the pages, with none after the last.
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
        // The script writes its arguments joined by spaces to one file and its standard input to
        // another, so both can be compared byte by byte.
        s.write(QString("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/data'\n").arg(dir.path()).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
        TextPrinter p = smallPage();
        p.queue = "matricial_1";
        // With a queue and a file name both set the queue wins, and the file must not appear.
        p.fileName = dir.filePath("not-used.txt");
        p.print(2, 2, "raw");
        p.newPage();
        p.print(1, 1, "Ação ÇÃO é");
        p.closeDocument();
        qputenv("PATH", oldPath);
        // Both records are read without waiting, so this relies on lp having finished by the time
        // closeDocument() returns.
        QFile a(dir.filePath("args")), d(dir.filePath("data"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll().trimmed(), QByteArray("-d matricial_1 -o raw -"));
        // No padding lines: each page ends with a form feed; letters in code page 850.
        EXPECT_EQ(d.readAll(), QByteArray("\n raw\n\fA\x87\xC6o \x80\xC7O \x82\n\f"));
        EXPECT_FALSE(QFile::exists(p.fileName));
    }
    // lp would take a name that begins with a dash as an option, so such a queue name has to be
    // refused with an exception.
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
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that writeFile can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit is lowered; with the hard limit untouched, the process may raise it
    // again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        // 64 KB is sixteen times the limit, so the write cannot complete.
        TextPrinter::writeFile(name, QByteArray(64 * 1024, 'x'));
    } catch (const std::runtime_error&) {
        threw = true;
    }
    // Limit and handler are restored before the checks, since the limit would also apply to other
    // files this process writes, such as a test log.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw) << "the failure is reported";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier print\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}) << "no half-written file is left";
}

TEST(TextPrinter, CodePagesOfTheQueue)
{
    const QString text = QString::fromUtf8("ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ Çç Üü ºª €");
    // Accented letters have their own bytes in code page 850, but the euro sign has none and
    // becomes a question mark.
    EXPECT_EQ(TextPrinter::encode(text, "CP850"),
              QByteArray("\xB5\x90\xD6\xE0\xE9 \xA0\x82\xA1\xA2\xA3 \xB6\xD2\xE2 \x83\x88\x93 \xC7\xE5 \xC6\xE4 "
                         "\x80\x87 \x9A\x81 \xA7\xA6 ?"));
    // The euro sign is the last character and is missing from Latin-1 as well: the expected bytes
    // are the text without it, plus a question mark.
    EXPECT_EQ(TextPrinter::encode(text, "iso-8859-1"), text.left(text.size() - 1).toLatin1() + "?");
    EXPECT_EQ(TextPrinter::encode(text, "UTF-8"), text.toUtf8());
    EXPECT_THROW(TextPrinter::encode(text, "EBCDIC"), std::runtime_error);
}

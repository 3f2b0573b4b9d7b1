// Spreadsheets written through libxlsxwriter, read back from their XML.
#include "platform/report/open_file.h"
#include "platform/report/report.h"
#include "platform/report/xlsx_export.h"
#include "tests/support/output_files.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::report;
using korva::test::readSheet;
using korva::test::SheetCell;
using korva::test::sheetColumnWidths;
using korva::test::sheetNames;

TEST(XlsxWriter, CellsKeepTheirKinds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    {
        XlsxWriter w(path, QStringLiteral("Relatório"));
        w.writeText(0, 0, QStringLiteral("Código"));
        // The leading zeros must survive; stored as a number this code would come back as 123.
        w.write(1, 0, XlsxCell(QStringLiteral("00123")));
        w.write(1, 1, XlsxCell(1234.5));
        w.write(1, 2, XlsxCell(qint64(42)));
        w.write(1, 3, XlsxCell(QDate(2026, 12, 17)));
        w.write(1, 4, XlsxCell(QDateTime(QDate(2026, 12, 17), QTime(10, 30, 15))));
        w.write(1, 5, XlsxCell());
        w.write(1, 6, XlsxCell(QStringLiteral("17/12/2026")));
        w.setColumnWidth(0, 12);
        // The file is read back below, so it has to be closed first: a writer destroyed without
        // close() leaves nothing at the path.
        w.close();
    }
    EXPECT_EQ(sheetNames(path), QStringList{QStringLiteral("Relatório")});
    // The writer counts rows and columns from zero while the sheet uses cell names, so (1, 0) is
    // read back as A2 and (1, 3) as D2.
    auto cells = readSheet(path);
    EXPECT_EQ(cells["A1"].kind, SheetCell::Kind::Text);
    EXPECT_EQ(cells["A1"].text, QStringLiteral("Código"));
    EXPECT_EQ(cells["A2"].kind, SheetCell::Kind::Text);
    EXPECT_EQ(cells["A2"].text, QStringLiteral("00123"));
    EXPECT_EQ(cells["B2"].kind, SheetCell::Kind::Number);
    EXPECT_DOUBLE_EQ(cells["B2"].number, 1234.5);
    EXPECT_EQ(cells["C2"].kind, SheetCell::Kind::Number);
    EXPECT_DOUBLE_EQ(cells["C2"].number, 42);
    EXPECT_EQ(cells["D2"].kind, SheetCell::Kind::Date);
    EXPECT_DOUBLE_EQ(cells["D2"].number, 46373);   // Excel serial of 17/12/2026
    EXPECT_EQ(cells["E2"].kind, SheetCell::Kind::DateTime);
    // The time is the fraction of a day: 10:30:15 is 37815 seconds, and 37815 / 86400 is about
    // 0.43767.
    EXPECT_NEAR(cells["E2"].number, 46373 + (10 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
    // An empty cell is not written at all. count() is used because looking the cell up with []
    // would insert it.
    EXPECT_EQ(cells.count("F2"), 0u);
    EXPECT_EQ(cells["G2"].kind, SheetCell::Kind::Text);   // a text that looks like a date stays a text
    // Column 0 of the writer is column 1 here. Any width from 11 to 13 passes, as the stored width
    // need not be exactly the one asked for.
    EXPECT_NEAR(sheetColumnWidths(path)[1], 12, 1);
}

TEST(XlsxWriter, FailedOrAbandonedWritesLeaveEarlierFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    {
        XlsxWriter w(path, QStringLiteral("Plan"));
        w.writeText(0, 0, QStringLiteral("abandoned"));
        // destroyed without close()
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    // Hidden files are counted too, so a temporary file left behind under a dotted name would make
    // this fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    XlsxWriter bad(path, QStringLiteral("Plan"));
    // A sheet ends at row 1048576, so row 2000000 must raise an error instead of being dropped
    // silently.
    EXPECT_THROW(bad.writeNumber(2000000, 0, 1), ReportError);   // beyond the sheet's last row

    // Constructor and close() share one expectation, so the missing directory may be reported by
    // either.
    EXPECT_THROW(XlsxWriter(QStringLiteral("/nonexistent-dir/a.xlsx"), QStringLiteral("P")).close(), ReportError);
}

TEST(OpenFile, OpenerCanBeReplaced)
{
    QStringList opened;
    // The lambda holds a reference to the local list, so the previous opener must be back before
    // this test returns.
    FileOpener prev = setFileOpener([&](const QString& p) { opened << p; return true; });
    EXPECT_TRUE(openWithDefaultProgram(QStringLiteral("/tmp/x.xlsx")));
    setFileOpener(prev);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/x.xlsx")});
}

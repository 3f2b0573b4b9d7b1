// The benchmarks' harness: a comparison that misses its goals is named and makes the
// program exit non-zero; both raw replays run the recorded statements with the types the
// screen bound; the plan check reads statements after their leading comments.
#include "bench/harness/pairs.h"
#include "platform/ui/dialogs.h"
#include "tests/support/test_db.h"
#include <QDialog>
#include <QPaintEvent>
#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <thread>

using namespace korva;
using korva::test::DbTest;

namespace {

// Counts the numbers from 1 to N whose remainder by 7 is R, so N sets how much work the server
// does while the result stays one row. With N = 10 and R = 3 it counts 3 and 10 and gives 2.
const QString kCount = QStringLiteral("SELECT count(*) FROM generate_series(1, :N) g WHERE g % 7 = :R");

class BenchHarness : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Follows the base SetUp because tdb is read here.
        qputenv("KORVA_BENCH_DB", tdb->name().toUtf8());   // bench::conninfo() names this database
    }
    void count(db::Database& d, qint64 n) const
    {
        d.scalar(kCount, {{QStringLiteral("N"), db::Value(n)}, {QStringLiteral("R"), db::Value(qint64(3))}});
    }
    // One warm-up and three measured pairs keep a comparison short. A ratio of 0 means no ratio
    // goal: the first comparison below passes 0 and is still met, though its measured ratio is
    // above that.
    static bench::Options quick(double ratio, double ms)
    {
        bench::Options o;
        o.goals = {ratio, ms};
        o.pairs = 3;
        o.warmup = 1;
        return o;
    }
};

// A benchmark made to miss: the screen's side sleeps well past its raw side and its time goal.
void runMissingProgram()
{
    db::Database d(QStringLiteral("Data_Base"));
    // Has to be set before open(), which makes the connection the hook is meant for.
    d.afterConnect = [](db::Database& x) { test::enableAppRole(x); };
    d.open(bench::conninfo());
    // The empty list and the 50 are the last arguments: 50 is the time goal in milliseconds. The
    // ratio goal is left at its default, which the expected message shows as 1.3.
    bench::compareWithRaw(d, QStringLiteral("sleepy_screen"), [&] {
        d.scalar(kCount, {{QStringLiteral("N"), db::Value(qint64(100))}, {QStringLiteral("R"), db::Value(qint64(3))}});
        // The sleep is no statement, so the raw replays don't repeat it. The 60 ms break the 50 ms
        // goal and push the ratio far over 1.3 at the same time.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }, {}, 50);
    // Leaves with the harness's own result as the exit code, which is what EXPECT_EXIT compares
    // with 1.
    std::exit(bench::finish());
}

} // namespace

TEST_F(BenchHarness, AMissedGoalIsNamedAndTheProgramExitsNonZero)
{
    // In this style the child process starts the test program again and runs this test up to
    // EXPECT_EXIT. It goes through SetUp by itself instead of carrying on with a forked copy of
    // the parent's open connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr and fixes the order: the missed ratio is
    // reported before the missed time.
    EXPECT_EXIT(runMissingProgram(), testing::ExitedWithCode(1),
                "MISSED sleepy_screen: ratio [0-9.]+ over the goal 1.3.*\n.*MISSED sleepy_screen: [0-9.]+ ms over the goal 50 ms");
}

TEST_F(BenchHarness, ComparisonAgainstTheBetterReplayWithGoalsAndFirstRunOfAFreshSession)
{
    // The list of misses belongs to the whole process, so the checks below count from its size at
    // this point and not from zero.
    const int before = int(bench::misses().size());
    // The server process number identifies the connection. The handle is asked for again after the
    // comparison, since reconnecting replaces it.
    const int pid = PQbackendPID(database->handle());
    bench::Options o = quick(0, 5000);
    o.freshSession = [&] { bench::freshSession(*database); };
    int painted = 0;
    o.paint = [&] { ++painted; };
    const bench::Comparison met = bench::compareWithRaw(*database, QStringLiteral("quick"), [&] { count(*database, 20000); },
                                                        {}, o);
    EXPECT_NE(PQbackendPID(database->handle()), pid) << "a fresh session is a new connection";
    EXPECT_TRUE(met.met);
    EXPECT_GT(met.firstMs, 0);
    EXPECT_GT(met.rawUnpreparedMs, 0);
    EXPECT_GT(met.rawPreparedMs, 0);
    // The screen is held against the faster of the two replays, so it gains nothing from the
    // slower one.
    EXPECT_DOUBLE_EQ(met.rawMs, std::min(met.rawUnpreparedMs, met.rawPreparedMs));
    // The paint callback has its own count of five runs, apart from the one warm-up and three
    // pairs.
    EXPECT_EQ(painted, 5);
    EXPECT_GT(met.paintMs, 0);
    EXPECT_EQ(int(bench::misses().size()), before);

    const bench::Comparison missed = bench::compareWithRaw(*database, QStringLiteral("slow"), [&] {
        count(*database, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }, {}, quick(1.3, 10));
    EXPECT_FALSE(missed.met);
    // One comparison adds two entries, ratio first and time second. The assertion stops the test
    // here if they are absent, before at() reads those positions.
    ASSERT_EQ(int(bench::misses().size()), before + 2);
    EXPECT_TRUE(bench::misses().at(before).startsWith(QStringLiteral("slow: ratio ")));
    EXPECT_TRUE(bench::misses().at(before + 1).contains(QStringLiteral("over the goal 10 ms")));
    EXPECT_EQ(bench::finish(), 1);
}

namespace {

// A modal window that counts its paints.
class PaintCounting : public QDialog {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        QDialog::paintEvent(e);
    }
};

} // namespace

// A modal opening is measured up to the modal loop; its first paint, by the loop, apart.
TEST_F(BenchHarness, AModalOpeningIsMeasuredApartFromItsFirstPaint)
{
    ui::ScopedScriptedDialogs dialogs;
    PaintCounting form;
    int seen = -1;
    // A handler is queued for each opening, and it notes how many paints the form had when control
    // reached it.
    const auto open = [&] {
        dialogs.modalHandlers.push_back([&](QDialog*) {
            seen = form.paints;
            return int(ui::mrCancel);
        });
        ui::showModal(&form);
    };
    open();
    EXPECT_GT(seen, 0) << "by default the form is painted before its handler runs";
    // The same form is opened twice, so the count from the first opening must go before the second
    // is judged.
    form.paints = 0;
    dialogs.paintOnShow = false;
    open();
    EXPECT_EQ(seen, 0) << "the handler gets the form before the event loop paints it";

    int screens = 0, painted = 0, paints = 0;
    bench::Options o = quick(0, 0);
    o.paint = [&] { ++paints; };
    o.paintedScreen = [&] { ++painted; };
    // The raw side does nothing and both goals are 0, so only the number of calls matters here.
    const bench::Comparison c = bench::comparePairs(QStringLiteral("modal"), [&] { ++screens; }, {{QStringLiteral("libpq"), [] {}}}, o);
    EXPECT_EQ(painted, 5) << "the first paint is timed on the operation that paints inside it";
    EXPECT_EQ(paints, 0);
    // One warm-up plus three pairs make 4 calls. The painted runs go through paintedScreen and
    // don't add to them.
    EXPECT_EQ(screens, o.warmup + o.pairs);
    EXPECT_GE(c.paintMs, 0);
}

TEST_F(BenchHarness, ReplaysRunTheRecordedStatementsWithTheScreensTypes)
{
    const auto statements = bench::recordStatements(*database, [&] { count(*database, 700); });
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0].types.size(), 2u);
    EXPECT_EQ(statements[0].types[0], 20u) << "whole numbers are bound as bigint";
    // The named parameters become positions in the statement's order: N is the first, with its
    // value recorded as the text 700.
    EXPECT_EQ(statements[0].values[0], QByteArray("700"));

    // A text parameter the server cannot type (the data layer sends it as text then) replays as well.
    const auto untyped = bench::recordStatements(*database, [&] {
        database->scalar(QStringLiteral("SELECT length(:T || 'x')"), {{QStringLiteral("T"), db::Value(QStringLiteral("abc"))}});
    });
    ASSERT_EQ(untyped.size(), 1u);
    // Type 0 asks the server to infer the parameter's type.
    EXPECT_EQ(untyped[0].types[0], 0u);
    bench::replayRaw(database->handle(), untyped);
    bench::PreparedReplay prepared(database->handle());
    // Three rounds over two different statements make six runs. The count of 2 below shows that
    // later rounds reuse what the first one prepared.
    for (int i = 0; i < 3; ++i) {
        prepared.run(statements);
        prepared.run(untyped);
    }
    // The view lists only the statements of the session that asks, so the query must use the
    // handle the replay used.
    PGresult* r = PQexec(database->handle(), "SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'korva_raw_%'");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "2") << "each statement prepared once";
    PQclear(r);
}

TEST_F(BenchHarness, PlanCheckReadsStatementsAfterTheirLeadingComments)
{
    EXPECT_EQ(bench::withoutLeadingComments("  -- list\n/* a\n b */ SELECT 1"), QByteArray("SELECT 1"));
    EXPECT_EQ(bench::withoutLeadingComments("/* only */"), QByteArray());
    EXPECT_EQ(bench::withoutLeadingComments("UPDATE t SET a = 1 -- x"), QByteArray("UPDATE t SET a = 1 -- x"));

    // The table has no index, so counting it means a sequential scan. ANALYZE gives the planner
    // its row count, and the grant lets the application's role read it.
    admin(QStringLiteral("CREATE TABLE bench_large AS SELECT g AS id FROM generate_series(1, 5000) g; ANALYZE bench_large;"
                         "GRANT SELECT ON bench_large TO PUBLIC"));
    bench::RawStatement st;
    // The statement opens with a comment line, so a check that looked at its first word without
    // skipping that would not see a SELECT.
    st.sql = "-- the whole table\nSELECT count(*) FROM bench_large";
    EXPECT_EQ(bench::checkPlans(database->handle(), QStringLiteral("commented"), {st}, {QStringLiteral("bench_large")}), 1);
}

TEST(BenchMessages, EachMessageOfTheRunIsCutToItsFirstCharactersWithItsLength)
{
    // The text has 9 + 9 * 900 = 8109 characters, so its part must end with "… (8109 characters)"
    // after the first 300.
    const QString longa = QStringLiteral("Pedidos: ") + QStringLiteral("1234567, ").repeated(900);
    const QString linha = bench::messagesLine({QStringLiteral("curta"), longa, QStringLiteral("x").repeated(300)});
    const QStringList partes = linha.split(QStringLiteral(" | "));
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes[0], QStringLiteral("curta"));
    EXPECT_EQ(partes[1], longa.left(300) + QStringLiteral("… (%1 characters)").arg(longa.size()));
    EXPECT_EQ(partes[2], QStringLiteral("x").repeated(300)) << "a message of exactly the limit is kept whole";
    EXPECT_EQ(bench::messagesLine({}), QString());
}

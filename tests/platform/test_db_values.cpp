// Named parameters, values in the users' notation and parameter lists (no database).
#include "tests/support/qt_print.h"
#include "platform/db/error.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/value_format.h"
#include <gtest/gtest.h>
#include <vector>

using namespace korva::db;

// One row of the rewrite table. The position of a name in `names` gives its number in the SQL, so
// `names[0]` is the value for `$1`.
struct RewriteCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

TEST(DbParameterRewrite, TableOfCases)
{
    // A colon name becomes `$n` only where it stands as SQL. It stays as text within single or
    // double quotes, line comments, nested block comments and dollar quotes, and after a
    // backslash-escaped quote in an `E''` string. `::` is a cast and takes no name, and the `$`
    // inside `a$b` opens no quote. An unterminated string runs to the end, so nothing in it is
    // replaced. Names come out in upper case, and a name repeated in another case keeps its first
    // number: `:Id`, `:ID` and `:id` are all `$1`.
    const std::vector<RewriteCase> cases = {
        {"select * from t where a = :A and b = :b", "select * from t where a = $1 and b = $2", {"A", "B"}},
        {"where a = :Id or b = :ID or c = :id", "where a = $1 or b = $1 or c = $1", {"ID"}},
        {"where x = :X and y = 'it''s :NOT' and z = :Z", "where x = $1 and y = 'it''s :NOT' and z = $2", {"X", "Z"}},
        {"select \"col:A\", :B from t", "select \"col:A\", $1 from t", {"B"}},
        {"select 1 -- :COMMENTED\n, :REAL", "select 1 -- :COMMENTED\n, $1", {"REAL"}},
        {"select /* :C1 /* nested :C2 */ :C3 */ :P", "select /* :C1 /* nested :C2 */ :C3 */ $1", {"P"}},
        {"select :A::numeric, x::text, :B :: int", "select $1::numeric, x::text, $2 :: int", {"A", "B"}},
        {"do $$ begin v := :INSIDE; end $$", "do $$ begin v := :INSIDE; end $$", {}},
        {"select $tag$ :IN $$ still :IN $tag$, :OUT", "select $tag$ :IN $$ still :IN $tag$, $1", {"OUT"}},
        {"select :1, :2, :1", "select $1, $2, $1", {"1", "2"}},
        {"select E'a\\':X' , :Y", "select E'a\\':X' , $1", {"Y"}},
        {"/* Clausula WHERE */ where d between :DATA_INI and :DATA_FIM",
         "/* Clausula WHERE */ where d between $1 and $2", {"DATA_INI", "DATA_FIM"}},
        {"select a$b, :P1 from t", "select a$b, $1 from t", {"P1"}},
        {"select ':' || :P || ':'", "select ':' || $1 || ':'", {"P"}},
        {"select 'unterminated :X", "select 'unterminated :X", {}},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a row that expects no names can't pass or fail on those of the
        // row before.
        QStringList names;
        EXPECT_EQ(rewriteParameters(QString::fromUtf8(c.sql), &names), QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
    // `:B` is the second use of `:b`, so two names remain, in order of first appearance and not
    // sorted.
    EXPECT_EQ(parameterNames(QStringLiteral("select :b, :a, :B")), (QStringList{"B", "A"}));
}

// A rebuild matches the old parameters to the new list by name, not by position, so editing the
// SQL doesn't lose the values already set.
TEST(DbParams, RebuildKeepsValuesOfRemainingNamesAndLookupIgnoresCase)
{
    Params p;
    p.add(QStringLiteral("CODIGO"), Value(5));
    p.add(QStringLiteral("NOME"), Value("x"));
    // CODIGO is dropped, NOME moves from index 1 to index 0 with its value "x", and DATA comes in
    // as null.
    p.rebuild({QStringLiteral("NOME"), QStringLiteral("DATA")});
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.at(0).name(), QStringLiteral("NOME"));
    EXPECT_EQ(p[QStringLiteral("nome")].value(), Value("x"));
    EXPECT_TRUE(p.at(1).isNull());
    // `find` answers a missing name with a null pointer, while `byName` below throws an error that
    // names it.
    EXPECT_EQ(p.find(QStringLiteral("codigo")), nullptr);
    try {
        p.byName(QStringLiteral("CODIGO"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'CODIGO' not found"));
    }
    // A copy must own its values: setting NOME to "y" in it leaves the "x" of the original.
    Params copy = p;
    copy[QStringLiteral("NOME")].setAsString(QStringLiteral("y"));
    EXPECT_EQ(p[QStringLiteral("NOME")].value().toString(), QStringLiteral("x"));
}

// `toString` gives what the user reads, with a decimal comma and the day first; `toSqlText` gives
// the form for the database, which must lose nothing.
TEST(DbValue, TextFormsInTheUsersNotationAndForTheDatabase)
{
    EXPECT_EQ(Value(1234.5).toString(), QStringLiteral("1234,5"));
    EXPECT_EQ(Value(1234.5).toSqlText(), QStringLiteral("1234.5"));
    // The sum is not exactly 0.3 in binary. The user's text stops at fifteen significant digits,
    // which hides the difference; the SQL text below keeps the digits needed to read back the same
    // double.
    EXPECT_EQ(Value(0.1 + 0.2).toString(), QStringLiteral("0,3"));
    EXPECT_EQ(Value(0.1 + 0.2).toSqlText(), QStringLiteral("0.30000000000000004"));   // round trip exact
    EXPECT_EQ(Value::currency(10.125).toString(), QStringLiteral("10,125"));
    // The SQL text of a currency has four decimals even when they are zeros, while the user's text
    // above drops the ones not needed.
    EXPECT_EQ(Value::currency(-0.5).toSqlText(), QStringLiteral("-0.5000"));
    // Currency is held in ten-thousandths: 2.00004 is 20000.4 of them, rounded to 20000.
    EXPECT_EQ(Value::currency(2.00004).toCurrencyScaled(), 20000);
    const QDateTime midnight(QDate(2026, 12, 17), QTime(0, 0));
    // A time of exactly midnight is left out of the user's text, but the SQL text below still
    // writes it.
    EXPECT_EQ(Value(midnight).toString(), QStringLiteral("17/12/2026"));
    EXPECT_EQ(Value(QDateTime(QDate(2026, 12, 17), QTime(10, 30))).toString(), QStringLiteral("17/12/2026 10:30:00"));
    EXPECT_EQ(Value(midnight).toSqlText(), QStringLiteral("2026-12-17 00:00:00"));
    EXPECT_EQ(Value().toString(), QString());
    EXPECT_EQ(Value(true).toString(), QStringLiteral("True"));
    // Dates and times with leading zeros, the same under other settings and for early years.
    EXPECT_EQ(Value(QDateTime(QDate(2026, 1, 5), QTime(7, 3, 9))).toString(), QStringLiteral("05/01/2026 07:03:09"));
    // Milliseconds are cut, not rounded; rounding up here would move the text to the next day.
    EXPECT_EQ(Value(QDateTime(QDate(1999, 10, 31), QTime(23, 59, 59, 999))).toString(), QStringLiteral("31/10/1999 23:59:59"));
    // One millisecond past midnight is no longer midnight, so the time is written although it
    // reads as zeros.
    EXPECT_EQ(Value(QDateTime(QDate(2026, 1, 5), QTime(0, 0, 0, 1))).toString(), QStringLiteral("05/01/2026 00:00:00"));
    EXPECT_EQ(Value(QDate(999, 3, 2)).toString(), QDate(999, 3, 2).toString(QStringLiteral("dd/MM/yyyy")));
    {
        // A reference to settings that `Value` reads as well, so the change reaches beyond this
        // block. The text is taken first, the settings are put back, and only then is it checked.
        FormatSettings& fs = formatSettings();
        const FormatSettings saved = fs;
        fs.shortDateFormat = QStringLiteral("yyyy-MM-dd");
        fs.longTimeFormat = QStringLiteral("hh:mm");
        const QString other = Value(QDateTime(QDate(2026, 1, 5), QTime(7, 3, 9))).toString();
        fs = saved;
        EXPECT_EQ(other, QStringLiteral("2026-01-05 07:03"));
    }
    // Whole numbers take a shorter road to their digits: the same text as fifteen significant
    // digits give, up to where those switch to an exponent and for a negative zero.
    for (double d : {0.0, -0.0, 7.0, -42.0, 99000002.0, 999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e16,
                     123456789012345678.0, 0.5, -2.5})
        EXPECT_EQ(Value(d).toString(), QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))) << d;
}

TEST(DbValue, ConversionsAndComparisons)
{
    EXPECT_EQ(Value("1.234,56").toDouble(), 1234.56);
    // With the dot as a group mark this would need three digits after it, so the text is read the
    // SQL way and gives 12.5, not 125.
    EXPECT_EQ(Value("12.5").toDouble(), 12.5);     // the SQL notation when it is no user number
    EXPECT_EQ(Value("  42 ").toInt(), 42);
    // Trailing letters make the whole text invalid; the leading 12 is not used.
    EXPECT_THROW(Value("12abc").toDouble(), std::invalid_argument);
    EXPECT_EQ(Value(2.5).toInt(), 3);
    // -15000 ten-thousandths are -1.5, which gives -2. With 2.5 giving 3 above, both halves go
    // away from zero.
    EXPECT_EQ(Value(Value::currencyScaled(-15000)).toInt64(), -2);
    EXPECT_EQ(Value("17/12/2026").toDateTime(), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    EXPECT_EQ(Value("2026-12-17 08:05:01").toDateTime(), QDateTime(QDate(2026, 12, 17), QTime(8, 5, 1)));
    // Numbers of different types compare by value, but a number never equals its text here, and
    // null is not zero.
    EXPECT_TRUE(Value(5) == Value(qint64(5)));
    EXPECT_TRUE(Value(5) == Value(5.0));
    EXPECT_TRUE(Value::currency(1.5) == Value(1.5));
    EXPECT_FALSE(Value(5) == Value("5"));
    EXPECT_FALSE(Value() == Value(0));
    EXPECT_TRUE(Value("S").toBool());
    EXPECT_FALSE(Value("N").toBool());
}

TEST(DbValue, StrictParsingOfUserNumbersAndDates)
{
    struct N { const char* text; bool ok; double value; };
    // Dots must separate groups of three digits, so "1.23" is refused while "1.234.567" is a whole
    // number. Digits may be missing on one side of the comma, as in ",5" and "12,", but a text
    // without any digit is no number.
    for (const N& c : std::vector<N>{{"1.234,56", true, 1234.56}, {"-3", true, -3}, {"0,5", true, 0.5},
                                    {",5", true, 0.5}, {"1.234.567", true, 1234567}, {"12,", true, 12},
                                    {"1.23", false, 0}, {"12,5x", false, 0}, {"", false, 0}, {"-", false, 0},
                                    {"1,2,3", false, 0}, {"abc", false, 0}}) {
        // A value no row expects, so a parser that answers true without writing its result is
        // caught.
        double d = -99;
        EXPECT_EQ(parseUserNumber(QString::fromUtf8(c.text), d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
    }
    struct D { const char* text; bool ok; QDateTime value; };
    // The day comes first, so "1/2/2026" is 1 February. The date must exist in the calendar and
    // the text must end with it. The ISO form is refused here, although `Value::toDateTime` takes
    // a text in that order.
    for (const D& c : std::vector<D>{
             {"17/12/2026", true, QDateTime(QDate(2026, 12, 17), QTime(0, 0))},
             {"1/2/2026", true, QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
             {"17/12/2026 10:30", true, QDateTime(QDate(2026, 12, 17), QTime(10, 30))},
             {"17/12/2026 10:30:15", true, QDateTime(QDate(2026, 12, 17), QTime(10, 30, 15))},
             {"31/02/2026", false, {}}, {"17/12/2026x", false, {}}, {"2026-12-17", false, {}},
             {"17/12/2026 25:00", false, {}}, {"17/12", false, {}}}) {
        QDateTime dt;
        EXPECT_EQ(parseUserDate(QString::fromUtf8(c.text), dt), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(dt, c.value) << c.text;
        }
    }
}

#include "platform/db/value_text.h"
#include <ctime>

// Each zone is run against times around its clock changes, since a wrong offset shows there and
// not on ordinary days.
TEST(DbValue, ServerTimestampsAreTheLocalWallClockInAnyZone)
{
    // An unset variable and an empty one both read as empty here, and both end up unset when the
    // test restores the zone.
    const QByteArray saved = qgetenv("TZ");
    for (const char* zone : {"UTC", "America/Sao_Paulo", "Europe/Berlin"}) {
        // The order matters: `tzset` makes the C library read the new TZ, and the offset cache is
        // cleared after it, before the first timestamp is parsed in that zone.
        qputenv("TZ", zone);
        tzset();
        clearLocalOffsetCache();
        // 00:30 on 2018-11-04 was skipped in São Paulo and 02:30 on 2026-03-29 is skipped in
        // Berlin, while 02:30 on 2026-10-25 happens twice there.
        for (const char* text : {"2026-12-17 10:30:05", "2018-11-04 00:30:00", "2018-11-04 01:30:00",
                                 "2026-03-29 02:30:00", "2026-10-25 02:30:00", "2026-07-01 00:00:00.250"}) {
            QDateTime parsed;
            ASSERT_TRUE(parseSqlTimestamp(text, qstrlen(text), parsed)) << text;
            // The expected value is built by Qt from the same text: the first ten characters are
            // the date, and the time starts at position 11, after the space.
            const QDateTime local(QDate::fromString(QString::fromLatin1(text).left(10), Qt::ISODate),
                                  QTime::fromString(QString::fromLatin1(text).mid(11), Qt::ISODateWithMs));
            EXPECT_EQ(parsed, local) << zone << " " << text;
            EXPECT_EQ(Value(parsed).toString(), Value(local).toString()) << zone << " " << text;
            EXPECT_EQ(parsed.toMSecsSinceEpoch(), local.toMSecsSinceEpoch()) << zone << " " << text;
        }
    }
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    // The C library and the offset cache must follow the restored TZ, or later tests in this
    // process would run on the last zone of the loop.
    tzset();
    clearLocalOffsetCache();
}

// Amounts as the grids and edits show them: grouped whole part, the decimals asked for, and no
// sign on a negative amount that rounds to zero.
TEST(ValueFormat, NumbersInTheUsersNotation)
{
    struct Caso {
        double v;
        int decimals;
        bool thousands;
        const char* text;
    };
    // The sign is decided after rounding: with two decimals -0.001 becomes "0,00", while -0.006
    // rounds to "-0,01" and keeps it.
    for (const Caso& c : std::vector<Caso>{{1234567.891, 2, true, "1.234.567,89"}, {1234567.891, 2, false, "1234567,89"},
                                           {-1234.5, 2, true, "-1.234,50"}, {-0.001, 2, true, "0,00"},
                                           {-0.006, 2, true, "-0,01"}, {1000000, 2, true, "1.000.000,00"},
                                           {123456, 0, true, "123.456"}, {-12, 0, true, "-12"}, {0, 4, true, "0,0000"},
                                           {100, 2, true, "100,00"}})
        EXPECT_EQ(korva::ui::formatNumber(c.v, c.decimals, c.thousands), QString::fromLatin1(c.text)) << c.v;
    // The mask is written with a comma for groups and a dot for decimals, but the text comes out
    // in the user's notation. Two places after the dot give two decimals; the mask below has no
    // comma, so it gives no grouping.
    EXPECT_EQ(korva::ui::formatValue(Value(1234.5), QStringLiteral("###,###,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(korva::ui::formatValue(Value(1234.5), QStringLiteral("0.0")), QStringLiteral("1234,5"));
}

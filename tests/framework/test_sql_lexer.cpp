// The one SQL lexer on the cases where readers of SQL tend to disagree: escape strings,
// dollar quotes, continued literals, and what the parameter rewriting and the criteria
// check make of each.
#include "tests/support/qt_print.h"
#include "core/framework/sql_text.h"
#include "platform/db/query.h"
#include "platform/db/sql_lexer.h"
#include "tests/support/test_db.h"
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;
using K = SqlTokenKind;

namespace {

struct LexCase {
    const char* sql;
    std::vector<K> kinds;      // without blanks
    const char* rewritten;     // after parameter rewriting
    bool criteriaAccepted;     // by the criteria check of the filter dialog
};

std::vector<K> significantKinds(const QString& sql)
{
    std::vector<K> out;
    for (const SqlToken& t : lexSql(sql))
        if (t.kind != K::Space)
            out.push_back(t.kind);
    return out;
}

bool acceptedAsCriteria(const QString& sql)
{
    try {
        sqltext::checkCriteria(sql);
        return true;
    } catch (const sqltext::SqlTextError&) {
        return false;
    }
}

} // namespace

TEST(SqlLexer, DisputedCasesReadAsTheServerReadsThem)
{
    const std::vector<LexCase> cases = {
        // standard strings: a backslash is an ordinary character, the quote ends the literal
        {"'\\' = :A", {K::String, K::Operator, K::Parameter}, "'\\' = $1", true},
        // escape strings: \' does not end the literal, so :A is inside it
        {"E'\\' = :A' = :B", {K::EscapeString, K::Operator, K::Parameter}, "E'\\' = :A' = $1", false},
        {"e'it''s' = :A", {K::EscapeString, K::Operator, K::Parameter}, "e'it''s' = $1", false},
        {"xe'a' = :A", {K::Word, K::String, K::Operator, K::Parameter}, "xe'a' = $1", true},
        // a literal continued over a line break keeps its kind: the second part takes escapes too
        {"E'a'\n'\\' = :A' = :B", {K::EscapeString, K::Operator, K::Parameter}, "E'a'\n'\\' = :A' = $1", false},
        {"'a' -- note's\n'b' = :A", {K::String, K::Operator, K::Parameter}, "'a' -- note's\n'b' = $1", true},
        {"'a' 'b' = :A", {K::String, K::String, K::Operator, K::Parameter}, "'a' 'b' = $1", true},
        // dollar quotes: only the same tag closes
        {"$$ :A $$ = :B", {K::DollarString, K::Operator, K::Parameter}, "$$ :A $$ = $1", false},
        {"$t$ $$ :A $t$ = :B", {K::DollarString, K::Operator, K::Parameter}, "$t$ $$ :A $t$ = $1", false},
        {"$t$ :A", {K::Invalid}, "$t$ :A", false},
        {"a$b$ = :A", {K::Word, K::Operator, K::Parameter}, "a$b$ = $1", true},
        {"$1 = :A", {K::Positional, K::Operator, K::Parameter}, "$1 = $1", false},
        {"$a = :A", {K::Invalid, K::Word, K::Operator, K::Parameter}, "$a = $1", false},
        // other prefixed literals
        {"U&'\\0027' = :A", {K::UnicodeString, K::Operator, K::Parameter}, "U&'\\0027' = $1", false},
        {"U&\"a\" = :A", {K::UnicodeString, K::Operator, K::Parameter}, "U&\"a\" = $1", false},
        {"B'01''1' = :A", {K::BitString, K::String, K::Operator, K::Parameter}, "B'01''1' = $1", false},
        {"N'it''s' = :A", {K::String, K::Operator, K::Parameter}, "N'it''s' = $1", true},
        // identifiers, comments, casts
        {"\"a\"\":A\" = :B", {K::QuotedIdentifier, K::Operator, K::Parameter}, "\"a\"\":A\" = $1", true},
        {"\"\" = :A", {K::Invalid, K::Operator, K::Parameter}, "\"\" = $1", false},
        {"/* :A /* :B */ :C */ x = :D", {K::Comment, K::Word, K::Operator, K::Parameter},
         "/* :A /* :B */ :C */ x = $1", false},
        {"x <-- :A\n= :B", {K::Word, K::Operator, K::Comment, K::Operator, K::Parameter}, "x <-- :A\n= $1", false},
        {":A::int = 1e-3", {K::Parameter, K::Operator, K::Word, K::Operator, K::Number}, "$1::int = 1e-3", true},
        {"'open :A", {K::Invalid}, "'open :A", false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(significantKinds(sql), c.kinds) << c.sql;
        EXPECT_EQ(rewriteParameters(sql, nullptr), QString::fromUtf8(c.rewritten)) << c.sql;
        EXPECT_EQ(acceptedAsCriteria(sql), c.criteriaAccepted) << c.sql;
    }
}

TEST(SqlLexer, TokensCoverTheTextAndContentsReadQuotesOnce)
{
    const QString sql = QStringLiteral("select 'it''s'\n  -- a'b\n 'x', \"q\"\"n\" from t");
    const auto tokens = lexSql(sql);
    int at = 0;
    for (const SqlToken& t : tokens) {
        EXPECT_EQ(t.begin, at);
        at += t.length;
    }
    EXPECT_EQ(at, sql.size());
    std::vector<QString> contents;
    for (const SqlToken& t : tokens)
        if (t.kind == K::String || t.kind == K::QuotedIdentifier)
            contents.push_back(sqlTokenContent(sql, t));
    EXPECT_EQ(contents, (std::vector<QString>{"it'sx", "q\"n"}));
}

// The server agrees: escape and dollar strings holding ":A" keep it as text, and the
// continued literal is one value.
class SqlLexerServer : public korva::test::DbTest {};

TEST_F(SqlLexerServer, EscapeDollarAndContinuedLiteralsKeepTheirText)
{
    Query q(*database);
    q.setSqlText(QStringLiteral("SELECT E'\\' :A' AS e, $x$ :A $$ $x$ AS d, 'a'\n'b' AS c, :A AS p"));
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName(QStringLiteral("A")).setAsString(QStringLiteral("v"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("E")).asString(), QStringLiteral("' :A"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).asString(), QStringLiteral(" :A $$ "));
    EXPECT_EQ(q.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("ab"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("P")).asString(), QStringLiteral("v"));
}

// Typed values through the literal builders on a database whose default is
// standard_conforming_strings = off: the data layer's connection sets it on, so a
// backslash stays an ordinary character and no value ends its literal early.
#include "tests/support/qt_print.h"
#include "core/framework/sql_text.h"
#include "tests/support/test_db.h"
#include <libpq-fe.h>

using namespace korva;
using namespace korva::db;
using namespace korva::sqltext;

namespace {

// Each hostile text is stored under an id equal to its index plus one, beside two harmless rows, 0
// and 100, that no hostile value may bring in. The rows go in first and the database default is
// switched off afterwards, so the test has to open its own new connections to meet it.
class StandardStrings : public korva::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(QStringLiteral("CREATE TABLE korva.t_hostil (id integer PRIMARY KEY, nome text);"
                             "GRANT ALL ON korva.t_hostil TO korva_user;"
                             "INSERT INTO korva.t_hostil VALUES (0, 'outro'), (100, 'x');"));
        for (int i = 0; i < int(hostile.size()); ++i)
            database->exec(QStringLiteral("INSERT INTO korva.t_hostil VALUES (:I, :N)"),
                           {{"I", Value(i + 1)}, {"N", Value(hostile[i])}});
        // ALTER DATABASE ... SET reaches only sessions started later, so the connection that
        // inserted the rows keeps its setting.
        admin(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(tdb->name()));
    }

    // The ids of the rows a condition selects, on a fresh connection of the data layer.
    std::vector<int> ids(Database& db, const QString& condition)
    {
        Query q(db);
        q.setSqlText(QStringLiteral("SELECT id, nome FROM korva.t_hostil ") + condition + QStringLiteral(" ORDER BY id"));
        q.open();
        std::vector<int> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName(QStringLiteral("ID")).asInteger());
        return out;
    }

    // Position decides the id, so reordering is harmless but the test must keep using i + 1. Take
    // the first value with its quote doubled: '\'' OR 1=1 --'. With the setting off, \' is an
    // escaped quote, the next quote closes the literal and OR 1=1 becomes SQL; with it on, the
    // backslash is plain text and '' is one quote inside the literal.
    const std::vector<QString> hostile{
        QStringLiteral("\\' OR 1=1 --"),   QStringLiteral("\\\\' OR 1=1 --"),       QStringLiteral("x\\' OR id > 0 --"),
        QStringLiteral("\\'); SELECT pg_sleep(1); --"), QStringLiteral("' OR '1'='1"), QStringLiteral("\\"),
        QStringLiteral("'\\"),             QStringLiteral("\\\\''\\"),              QStringLiteral("a\\'||(SELECT 1)||'")};
};

} // namespace

TEST_F(StandardStrings, HostileValuesChangeNoStatementOnADatabaseThatDefaultsThemOff)
{
    // Both roads into the data layer: its own connection and the host's adopted one.
    auto setRole = [](Database& d) { korva::test::enableAppRole(d); };
    Database own(QStringLiteral("Own"));
    own.afterConnect = setRole;
    own.open(tdb->appConninfo());
    // Opened with plain libpq, past the data layer, so the session starts with the database's
    // default; the check below proves that the precondition really holds.
    PGconn* raw = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_STREQ(PQparameterStatus(raw, "standard_conforming_strings"), "off");
    Database adopted(QStringLiteral("Adopted"));
    adopted.afterConnect = setRole;
    adopted.adopt(raw);

    for (Database* db : {&own, &adopted}) {
        for (int i = 0; i < int(hostile.size()); ++i) {
            const QString& v = hostile[i];
            // A vector holding one id, not i + 1 elements. A condition that widened would also
            // return 0, 100 or other hostile rows and fail the comparison.
            const std::vector<int> exactly{i + 1};
            const std::string what = v.toStdString();
            Criterion equal{QStringLiteral("E"), QStringLiteral("nome"), ColumnKind::Text, QStringLiteral("IGUAL"), v, {}};
            // DENTRO receives an already quoted list item, while IGUAL above receives the bare
            // value and has to quote it itself.
            Criterion within{QStringLiteral("E"), QStringLiteral("nome"), ColumnKind::Text, QStringLiteral("DENTRO"),
                             QLatin1Char('\'') + literalContent(v) + QLatin1Char('\''), {}};
            EXPECT_EQ(ids(*db, QStringLiteral("WHERE nome = ") + quoteLiteral(v)), exactly) << what;
            EXPECT_EQ(ids(*db, QStringLiteral("WHERE nome = ") + valueLiteral(ColumnKind::Text, v)), exactly) << what;
            EXPECT_EQ(ids(*db, QStringLiteral("WHERE") + filterOperatorText(FilterOperator::Equal, "nome",
                                                                            ColumnKind::Text, v)), exactly) << what;
            EXPECT_EQ(ids(*db, QStringLiteral("WHERE ") + criterionLine(equal, true)), exactly) << what;
            EXPECT_EQ(ids(*db, QStringLiteral("WHERE ") + criterionLine(within, true)), exactly) << what;
            // No WHERE is prepended here: wordSearchLine brings the keyword itself.
            EXPECT_EQ(ids(*db, wordSearchLine("nome", ColumnKind::Text, CaseOption::Identical, "=", v)), exactly) << what;
            // Patterns: only rows that hold the value, the value's own row among them.
            for (const QString& cond :
                 {wordSearchLine("nome", ColumnKind::Text, CaseOption::Identical, "Contendo", v),
                  QStringLiteral("WHERE") + filterOperatorText(FilterOperator::Contains, "nome", ColumnKind::Text, v)}) {
                const std::vector<int> found = ids(*db, cond);
                EXPECT_NE(std::find(found.begin(), found.end(), i + 1), found.end()) << what;
                // The lone backslash occurs in eight of the nine values, so equality with one id
                // would be wrong here. A condition true for the whole table would return eleven
                // rows and break this limit.
                EXPECT_LT(found.size(), hostile.size()) << what;
                // Row 0, 'outro', holds neither a quote nor a backslash, and each hostile value
                // has at least one of them, so it can match no pattern.
                EXPECT_EQ(std::find(found.begin(), found.end(), 0), found.end()) << what;
            }
        }
        // Read back from the server: for the adopted connection this must have changed from the
        // off asserted above.
        EXPECT_EQ(db->scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    }
    // The adopted connection still belongs to the test, so the data layer lets go of it before
    // PQfinish ends it.
    adopted.close();
    PQfinish(raw);
}

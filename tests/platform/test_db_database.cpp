// Connections, typed binding, errors, transactions and savepoints against the real server.
#include "tests/support/qt_print.h"
#include "platform/db/error.h"
#include "platform/db/one_unit.h"
#include "tests/support/test_db.h"
#include "tests/support/statement_counter.h"
#include <libpq-fe.h>

using namespace korva;
using namespace korva::db;
using korva::test::DbTest;

namespace {

// Drives the database layer against a real PostgreSQL server and checks the outcome from both
// sides. Statements go out through database or a Query on it, while admin and adminScalar work
// from a separate session, so count sees a row only once it has been committed. SetUp runs the
// base fixture before it uses admin, then creates the table that most tests write to and expect to
// find empty. Later tests put raw libpq handles under a Database to check who closes them and what
// state is left behind on them.
class DbDatabase : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The admin side creates and so owns the table; the grant opens it to korva_user. valor
        // keeps four decimals, which the binding tests count on.
        admin(QStringLiteral(
            "CREATE TABLE korva.t_bind (id numeric PRIMARY KEY, qtd integer, valor numeric(15,4), nome varchar(40),"
            " data timestamp(0), dia date, ativo boolean, dados bytea);"
            "GRANT ALL ON korva.t_bind TO korva_user;"));
    }
    long long count(const QString& where = QStringLiteral("true"))
    {
        // The condition is pasted into the SQL text, not bound, so literals in it need their own
        // quotes; the default counts the whole table.
        return adminScalar(QStringLiteral("SELECT count(*) FROM korva.t_bind WHERE ") + where).toLongLong();
    }
};

} // namespace

TEST_F(DbDatabase, RegistryFindsByAliasIgnoringCase)
{
    EXPECT_EQ(Database::find(QStringLiteral("data_base")), database.get());
    EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), database.get());
    EXPECT_EQ(Database::find(QStringLiteral("other")), nullptr);
    EXPECT_TRUE(database->ownsConnection());
}

TEST_F(DbDatabase, TypedBindingRoundTrips)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 30, 5));
    // The length is given because the first byte is zero and would otherwise end the text. The
    // seven bytes also hold two quotes and a backslash, which must arrive unescaped.
    const QByteArray bytes("\x00\x01\xff\x7f''\\", 7);
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, qtd, valor, nome, data, dia, ativo, dados)"
                                  " VALUES (:ID, :QTD, :VALOR, :NOME, :DATA, :DIA, :ATIVO, :DADOS)"),
                   {{"ID", Value(1)}, {"QTD", Value(qint64(7))}, {"VALOR", Value::currency(1234.5678)},
                    {"NOME", Value("Açúcar 'fino'")}, {"DATA", Value(when)}, {"DIA", Value(QDate(2026, 1, 31))},
                    {"ATIVO", Value(true)}, {"DADOS", Value(bytes)}});
    // A double of 2.0 serves as the numeric key, and 0.1 must land as exactly 0.1000 in the
    // four-decimal column. qtd is left out, so it is null for the reads at the end.
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, valor, nome) VALUES (:ID, :VALOR, :NOME)"),
                   {{"ID", Value(2.0)}, {"VALOR", Value(0.1)}, {"NOME", Value("")}});
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT valor FROM korva.t_bind WHERE id = 1")), QStringLiteral("1234.5678"));
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT valor FROM korva.t_bind WHERE id = 2")), QStringLiteral("0.1000"));
    EXPECT_EQ(count(QStringLiteral("id = 2 AND nome IS NULL")), 1) << "an empty text is stored as null";
    EXPECT_EQ(count(QStringLiteral("id = 1 AND dados = '\\x0001ff7f27275c'::bytea")), 1);

    Query q(*database);
    q.setSqlText(QStringLiteral("SELECT id, qtd, valor, nome, data, dia, ativo, dados FROM korva.t_bind WHERE id = :ID"));
    q.paramByName(QStringLiteral("id")).setAsString(QStringLiteral("1"));   // a text compared to a numeric key
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).dataType(), DataType::Float);
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTD")).dataType(), DataType::Integer);
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTD")).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asCurrency(), 1234.5678);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Açúcar 'fino'"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).asDateTime(), when);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).dataType(), DataType::Date);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).asString(), QStringLiteral("31/01/2026"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ATIVO")).asBoolean());
    EXPECT_EQ(q.fieldByName(QStringLiteral("DADOS")).asBytes(), bytes);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("DADOS")).isBlob());

    q.paramByName(QStringLiteral("ID")).setAsFloat(2);
    q.close();
    q.open();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("QTD")).isNull());
    // A null integer reads as 0, so isNull has to be asked to tell it from a stored zero.
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTD")).asInteger(), 0);
}

TEST_F(DbDatabase, NumbersAreBoundAsNumbersAndUntypedTextsRetryAsText)
{
    admin(QStringLiteral("INSERT INTO korva.t_bind (id, nome) VALUES (10, 'dez'), (9, 'nove')"));
    // Each value is sent with its own type.
    const auto typeOf = [&](const Value& v) {
        // pg_typeof reports the type the server assigned to the parameter, which shows what was
        // declared when the value was sent.
        return database->scalar(QStringLiteral("SELECT pg_typeof(:V)::text"), {{"V", v}}).toString();
    };
    // The type follows from the Value: an int goes out as bigint, a double and a currency both as
    // numeric, a QDate as a timestamp.
    EXPECT_EQ(typeOf(Value(5)), QStringLiteral("bigint"));
    EXPECT_EQ(typeOf(Value(2.5)), QStringLiteral("numeric"));
    EXPECT_EQ(typeOf(Value::currency(2.5)), QStringLiteral("numeric"));
    EXPECT_EQ(typeOf(Value(QDate(2026, 1, 2))), QStringLiteral("timestamp without time zone"));
    EXPECT_EQ(typeOf(Value(false)), QStringLiteral("boolean"));
    EXPECT_EQ(typeOf(Value(QByteArray("x"))), QStringLiteral("bytea"));
    // Compared as numbers, 9 < 10 holds and the count is 1; compared as texts, '9' sorts after
    // '10' and the count would be 0.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM korva.t_bind WHERE id < :LIMITE"),
                               {{"LIMITE", Value(10)}}).toInt(), 1);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT :V * 2"), {{"V", Value(0.1)}}).toDouble(), 0.2);
    // The server cannot infer the type of a bare parameter: sent once more as text.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT :A"), {{"A", Value("abc")}}).toString(), QStringLiteral("abc"));
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT :A IS NULL"), {{"A", Value()}}).toBool());
    // concat takes arguments of any type, so the text gives the server nothing to infer from,
    // while 3 is sent as a number beside it.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT concat(:A, '-', :B)"), {{"A", Value("x")}, {"B", Value(3)}})
                  .toString(), QStringLiteral("x-3"));
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT nome FROM korva.t_bind WHERE id = 123")).isNull());

    // The same inside a transaction: the retry does not cost the transaction.
    database->startTransaction();
    // One row written before the retries and one after them, committed together, show that the
    // transaction survived: PostgreSQL refuses further statements in a transaction once one has
    // failed.
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, nome) VALUES (:ID, :NOME)"),
                   {{"ID", Value(11)}, {"NOME", Value("onze")}});
    for (int round = 0; round < 2; ++round) {   // the second time the server's answer is known
        EXPECT_EQ(database->scalar(QStringLiteral("SELECT :B"), {{"B", Value("abc")}}).toString(), QStringLiteral("abc"));
        EXPECT_TRUE(database->scalar(QStringLiteral("SELECT :B IS NULL"), {{"B", Value()}}).toBool());
    }
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, nome) VALUES (:ID, :NOME)"),
                   {{"ID", Value(12)}, {"NOME", Value("doze")}});
    database->commit();
    EXPECT_EQ(count(QStringLiteral("id IN (11, 12)")), 2);
    // Any other failure still fails the transaction, as the server does.
    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (13)"));
    try {
        // A text that is no number, bound to the numeric key, fails with 22P02, invalid text
        // representation. This is not the untyped parameter case, so the error reaches the caller
        // and row 13 is lost with the transaction.
        database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, nome) VALUES (:ID, :NOME)"),
                       {{"ID", Value("não é número")}, {"NOME", Value("x")}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22P02"));
    }
    EXPECT_THROW(database->commit(), DbError);
    EXPECT_EQ(count(QStringLiteral("id = 13")), 0);
}

TEST_F(DbDatabase, ErrorsCarryTheServersMessageAndSqlState)
{
    admin(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
    try {
        database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (:ID)"), {{"ID", Value(1)}});
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        // message holds the server's primary text alone, with the detail kept apart. The
        // comparison is exact, so it expects a server that reports in English.
        EXPECT_EQ(e.message(), QStringLiteral("duplicate key value violates unique constraint \"t_bind_pkey\""));
        EXPECT_EQ(e.detail(), QStringLiteral("Key (id)=(1) already exists."));
    }
    try {
        database->exec(QStringLiteral("SELECT * FROM korva.no_such_table"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
    }
    // A parameter named in the SQL but missing from the list is an error, not a null.
    EXPECT_THROW(database->exec(QStringLiteral("SELECT :MISSING"), {}), DbError);
    Database other(QStringLiteral("Other"));
    try {
        other.open(korva::test::conninfo(tdb->name(), QStringLiteral("korva_app"), QStringLiteral("wrong")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed"))) << e.message().toStdString();
        EXPECT_FALSE(other.connected());
    }
}

TEST_F(DbDatabase, TransactionsCommitAndRollBack)
{
    database->startTransaction();
    EXPECT_TRUE(database->inTransaction());
    // Transactions do not nest: the second start throws, and the first goes on undisturbed, as the
    // insert and commit below show.
    EXPECT_THROW(database->startTransaction(), DbError);
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
    EXPECT_EQ(count(), 0) << "not visible before the commit";
    database->commit();
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(count(), 1);
    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (2)"));
    database->rollback();
    EXPECT_EQ(count(), 1);
    // A commit of a failed transaction is reported, not taken as success.
    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (3)"));
    // The duplicate key puts the server's transaction into the failed state. PostgreSQL answers a
    // COMMIT there by rolling back without raising an error, so commit has to tell that answer
    // from a real commit in order to throw.
    EXPECT_THROW(database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)")), DbError);
    EXPECT_THROW(database->commit(), DbError);
    // The transaction is over even though commit threw, so the caller needs no rollback
    // afterwards.
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(count(), 1);
}

TEST_F(DbDatabase, ExecBlockCommitsPendingWorkAndTheTransactionGoesOn)
{
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (:ID)"), {{"ID", Value(1)}});
    database->execBlock(QStringLiteral("UPDATE korva.t_bind SET nome = :N WHERE id = 1"), {{"N", Value("fora")}});
    EXPECT_EQ(count(QStringLiteral("nome = 'fora'")), 1) << "autocommit outside a transaction";

    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (2)"));
    // Inside a transaction execBlock makes everything pending permanent: insert 2 and the update
    // are committed and a new transaction is open afterwards. A caller can no longer undo work
    // done before the block.
    database->execBlock(QStringLiteral("DO $$ BEGIN UPDATE korva.t_bind SET nome = 'bloco' WHERE id = 1; END $$"));
    EXPECT_TRUE(database->inTransaction());
    EXPECT_EQ(count(), 2) << "the pending insert was committed with the block";
    EXPECT_EQ(count(QStringLiteral("nome = 'bloco'")), 1);
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (3)"));
    database->rollback();
    EXPECT_EQ(count(), 2) << "work after the block stays in the new transaction";
}

TEST_F(DbDatabase, SavepointKeepsTheTransactionAliveAfterAFailure)
{
    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
    QString error;
    // The duplicate key rolls back to the savepoint only: the call returns false with the server's
    // text in error, and both row 1 and the transaction stay usable.
    EXPECT_FALSE(tryInSavepoint(*database, [&] {
        database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
    }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("duplicate key")));
    EXPECT_TRUE(tryInSavepoint(*database, [&] { database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (2)")); }));
    {
        Savepoint sp(*database);
        database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (3)"));
        // not released: rolled back when it goes out of scope
    }
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (4)"));
    database->commit();
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM korva.t_bind")),
              QStringLiteral("1,2,4"));
    // Outside a transaction a failure is simply reported.
    EXPECT_FALSE(tryInSavepoint(*database, [&] { database->exec(QStringLiteral("SELECT 1/0")); }));
}

TEST_F(DbDatabase, OneUnitCommitsAloneOrStaysInsideTheCallersTransaction)
{
    database->exec(QStringLiteral("DELETE FROM korva.t_bind"));
    // Alone: committed when it returns, nothing left when it throws.
    runAsOneUnit(*database, [&] { database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)")); });
    EXPECT_FALSE(database->inTransaction());
    // The first insert works and the second collides with row 1, so row 2 has to vanish with the
    // failure, and the transaction opened for the unit has to be closed by the time the exception
    // arrives here.
    EXPECT_THROW(runAsOneUnit(*database, [&] {
                     database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (2)"));
                     database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
                 }),
                 DbError);
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM korva.t_bind")),
              QStringLiteral("1"));
    // Inside a transaction: a failure undoes its own writes only, and nothing commits until the caller does.
    database->startTransaction();
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (3)"));
    // The unit fails at its second insert: 4 is undone while the caller's 3 stays pending.
    EXPECT_THROW(runAsOneUnit(*database, [&] {
                     database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (4)"));
                     database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (1)"));
                 }),
                 DbError);
    runAsOneUnit(*database, [&] { database->exec(QStringLiteral("INSERT INTO korva.t_bind (id) VALUES (5)")); });
    EXPECT_TRUE(database->inTransaction());
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM korva.t_bind")),
              QStringLiteral("1"));
    database->commit();
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM korva.t_bind")),
              QStringLiteral("1,3,5"));
}

TEST_F(DbDatabase, AdoptedConnectionIsNeverClosedAndConnectionInfoReachesTheSameDatabase)
{
    // The test owns this handle throughout and finishes it itself at the end; the Database only
    // borrows it.
    PGconn* own = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(own), CONNECTION_OK);
    {
        Database host(QStringLiteral("Host_Base"));
        int hooks = 0;
        // Set before adopt, because adopt calls the hook on the connection it takes over, as the
        // counter shows.
        host.afterConnect = [&](Database& d) {
            ++hooks;
            korva::test::enableAppRole(d);
        };
        host.adopt(own);
        EXPECT_EQ(hooks, 1);
        EXPECT_FALSE(host.ownsConnection());
        Query q(host);
        q.setSqlText(QStringLiteral("SELECT 1 AS x"));
        q.open();
        host.close();
        EXPECT_FALSE(q.active()) << "closing the database closes its datasets";
        EXPECT_FALSE(host.connected());
        EXPECT_EQ(PQstatus(own), CONNECTION_OK);
        // Adopted once more so that the destructor, and not just close, runs with a handle
        // attached.
        host.adopt(own);
    }
    EXPECT_EQ(PQstatus(own), CONNECTION_OK) << "destroying the database leaves the adopted handle open";
    PGresult* r = PQexec(own, "SELECT 1");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    PQfinish(own);

    const QString info = database->connectionInfo();
    EXPECT_TRUE(info.contains(QStringLiteral("dbname='%1'").arg(tdb->name()))) << info.toStdString();
    Database second(QStringLiteral("Second"));
    second.open(info + QStringLiteral(" user=korva_app password='") + korva::test::cluster().appPassword + "'");
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT current_database()")).toString(), tdb->name());
}

TEST_F(DbDatabase, ParamsAreNameValueLines)
{
    // Each line is cut at its first equals sign, so PASSWORD=a=b gives the value a=b. Names are
    // looked up without regard to case.
    database->setParams({QStringLiteral("USER NAME=ana"), QStringLiteral("PASSWORD=a=b")});
    EXPECT_EQ(database->paramValue(QStringLiteral("user name")), QStringLiteral("ana"));
    EXPECT_EQ(database->paramValue(QStringLiteral("PASSWORD")), QStringLiteral("a=b"));
    EXPECT_EQ(database->paramValue(QStringLiteral("OTHER")), QString());
}

TEST_F(DbDatabase, RepeatedStatementsArePreparedOnceAndGiveTheSameRows)
{
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, nome) SELECT g, 'n' || g FROM generate_series(1, 5) g"));
    QStringList sent;
    database->statementSent = [&](const QString& sql) { sent << sql; };
    const QString select = QStringLiteral("SELECT id, nome FROM korva.t_bind WHERE id BETWEEN :A AND :B ORDER BY id");
    // Every call builds its own Query, so reuse of a prepared statement has to come from the
    // Database and not from the query object.
    auto names = [&](int a, int b) {
        Query q(*database);
        q.setSqlText(select);
        q.paramByName(QStringLiteral("A")).setAsInteger(a);
        q.paramByName(QStringLiteral("B")).setAsInteger(b);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("NOME")).asString();
        return out;
    };
    auto onServer = [&] {
        // pg_prepared_statements lists the statements of the current session only, so the question
        // has to go through database and not through the admin side.
        return database->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'korva_p%'"))
            .toInt();
    };
    EXPECT_EQ(names(2, 3), (QStringList{"n2", "n3"}));
    EXPECT_EQ(database->preparedCount(), 0) << "a statement run once is not prepared";
    for (int round = 0; round < 16; ++round) {   // past the server's switch to a generic plan
        QStringList expected;
        // The lower bound runs from 1 to 5 while the upper stays at 4: round 0 expects n1 to n4,
        // round 4 starts at 5 and expects no rows.
        for (int k = 1 + round % 5; k <= 4; ++k)
            expected << QStringLiteral("n%1").arg(k);
        EXPECT_EQ(names(1 + round % 5, 4), expected) << round;
    }
    EXPECT_EQ(names(4, 9), (QStringList{"n4", "n5"}));
    EXPECT_EQ(names(7, 9), QStringList());
    EXPECT_GE(database->preparedCount(), 1);
    EXPECT_GE(onServer(), 1);
    // One first call + 16 rounds + 2 range checks = 19. The hook receives the text with rewritten
    // parameters, so the search rewrites the select in the same way.
    EXPECT_EQ(sent.count(rewriteParameters(select, nullptr)), 19) << "every run is still one statement sent";

    // A table changed under the prepared statement: the rows follow the change.
    admin(QStringLiteral("ALTER TABLE korva.t_bind ADD COLUMN extra integer DEFAULT 7"));
    EXPECT_EQ(names(1, 2), (QStringList{"n1", "n2"}));
    Query star(*database);
    star.setSqlText(QStringLiteral("SELECT * FROM korva.t_bind WHERE id = 1"));
    // Repeated so that the statement is prepared while extra still exists.
    for (int i = 0; i < 3; ++i) {
        star.close();
        star.open();
    }
    // Dropping a column changes the row type of SELECT *. PostgreSQL refuses to run a prepared
    // statement whose result type has changed, so the next open has to get past that refusal and
    // show the new columns.
    admin(QStringLiteral("ALTER TABLE korva.t_bind DROP COLUMN extra"));
    star.close();
    star.open();
    EXPECT_EQ(star.findField(QStringLiteral("EXTRA")), nullptr);
    EXPECT_EQ(star.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("n1"));
}

// A list planned per run is never prepared: every run gets a plan made for its values, while
// the same text reused is prepared and, after a few runs, served by the server's generic plan.
TEST_F(DbDatabase, AStatementPlannedPerRunIsNeverPreparedAndGetsNoGenericPlan)
{
    database->exec(QStringLiteral("INSERT INTO korva.t_bind (id, qtd) SELECT g, g % 3 FROM generate_series(1, 300) g"));
    const QString select = QStringLiteral("SELECT count(*) FROM korva.t_bind WHERE qtd = :Q AND id <= :N");
    auto run = [&](Planning planning) {
        Query q(*database);
        q.setSqlText(select);
        q.planning = planning;
        QList<int> counts;
        for (int n = 30; n <= 300; n += 30) {
            q.close();
            q.paramByName(QStringLiteral("Q")).setAsInteger(n % 3);
            q.paramByName(QStringLiteral("N")).setAsInteger(n);
            q.open();
            counts << q.field(0).asInteger();
        }
        return counts;
    };
    // N is a multiple of 3 in every run, so Q is 0 and the count is N / 3: 30 gives 10, 300 gives
    // 100.
    const QList<int> expected{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    auto plans = [&](const char* column) {
        // A column name cannot be bound, so it is put in with arg. SUM over no rows is null, which
        // COALESCE turns into -1; that tells an absent statement from one that is prepared but has
        // not run, which gives 0.
        return database
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(%1), -1) FROM pg_prepared_statements WHERE statement = :S")
                         .arg(QLatin1String(column)),
                     {{QStringLiteral("S"), Value(rewriteParameters(select, nullptr))}})
            .toInt();
    };

    // This run has to come first: the checks that nothing is prepared hold only until the Reused
    // run.
    EXPECT_EQ(run(Planning::PerRun), expected);
    EXPECT_EQ(database->preparedCount(), 0);
    EXPECT_EQ(plans("custom_plans"), -1) << "no prepared statement holds the text";

    EXPECT_EQ(run(Planning::Reused), expected) << "the same rows either way";
    // Read before plans is called again: the helper's own statement is repeated from here on and
    // may be prepared too, which would raise the count.
    EXPECT_EQ(database->preparedCount(), 1);
    // Ten runs, the first sent unprepared, leave nine for the prepared statement. PostgreSQL plans
    // the first five of those afresh before it weighs a generic plan.
    EXPECT_GE(plans("custom_plans") + plans("generic_plans"), 9) << "runs after the first go through the prepared one";
    EXPECT_GE(plans("generic_plans"), 1) << "the server switched to its generic plan";

    // Custom and generic runs together count the executions of the prepared statement, so an
    // unchanged sum after ten more runs shows that it was bypassed.
    const int runsBefore = plans("custom_plans") + plans("generic_plans");
    EXPECT_EQ(run(Planning::PerRun), expected);
    EXPECT_EQ(plans("custom_plans") + plans("generic_plans"), runsBefore)
        << "planned per run even where the text was prepared before";
}

TEST_F(DbDatabase, AnAdoptedConnectionGetsItsPreparedStatementsReleased)
{
    PGconn* raw = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK);
    {
        Database adopted(QStringLiteral("Adopted"));
        adopted.adopt(raw);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(adopted.scalar(QStringLiteral("SELECT :X::int + 1"), {{"X", Value(i)}}).toInt(), i + 1);
        EXPECT_EQ(adopted.preparedCount(), 1);
    }
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << "the owner's connection stays open";
    // Asked on the raw handle, since prepared statements belong to the session. A count of 0 means
    // the Database released its own when it went out of scope, leaving none behind for the owner.
    PGresult* r = PQexec(raw, "SELECT count(*) FROM pg_prepared_statements");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQfinish(raw);
}

TEST_F(DbDatabase, StandardStringsAreOnEvenWhereTheDatabaseDefaultsThemOff)
{
    // This default reaches only sessions that connect afterwards, so it has to come before
    // PQconnectdb.
    admin(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(tdb->name()));
    PGconn* raw = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK);
    ASSERT_STREQ(PQparameterStatus(raw, "standard_conforming_strings"), "off") << "the database's default holds";

    Database adopted(QStringLiteral("Adopted"));
    adopted.adopt(raw);
    EXPECT_EQ(adopted.scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    // A rolled-back transaction takes a SET back with it: the next statement finds it on again.
    adopted.startTransaction();
    adopted.exec(QStringLiteral("SET standard_conforming_strings = off"));
    adopted.rollback();
    // Both changes go straight through libpq, past the Database. The second one is not rolled back
    // and leaves the setting off for the session.
    PQclear(PQexec(raw, "BEGIN; SET standard_conforming_strings = off; ROLLBACK"));
    PQclear(PQexec(raw, "SET standard_conforming_strings = off"));
    // With the setting on, this literal is a single backslash. With it off, the backslash would
    // escape the closing quote and the statement would fail, so the right answer means the setting
    // was put back before sending.
    EXPECT_EQ(adopted.scalar(QStringLiteral("SELECT '\\'")).toString(), QStringLiteral("\\"));
    // Closed before PQfinish, so the Database lets go of the handle while it is still valid.
    adopted.close();
    PQfinish(raw);

    Database own(QStringLiteral("Own"));
    own.open(tdb->appConninfo());
    EXPECT_EQ(own.scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
}

TEST_F(DbDatabase, TheStatementCounterSeesEveryStatementSentOnceAndTheRepeats)
{
    test::StatementCounter counter(*database);
    Query q(*database);
    q.setSqlText(QStringLiteral("SELECT id FROM korva.t_bind WHERE id = :ID"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(1);
    q.open();
    q.close();
    q.open();
    database->exec(QStringLiteral("UPDATE korva.t_bind SET qtd = 1 WHERE id = :ID"), {{"ID", Value(1)}});
    database->scalar(QStringLiteral("SELECT count(*) FROM korva.t_bind"));
    // Two opens, one exec and one scalar make 4. The list below holds the three distinct texts in
    // the order first sent, with parameters as $1.
    EXPECT_EQ(counter.total(), 4);
    EXPECT_EQ(counter.statements(), (QStringList{"SELECT id FROM korva.t_bind WHERE id = $1",
                                                 "UPDATE korva.t_bind SET qtd = 1 WHERE id = $1",
                                                 "SELECT count(*) FROM korva.t_bind"}));
    EXPECT_EQ(counter.repeated(), QStringList{"SELECT id FROM korva.t_bind WHERE id = $1"});
    try {
        database->exec(QStringLiteral("SELECT 1/0"));
    } catch (const DbError&) {
    }
    EXPECT_EQ(counter.count(QStringLiteral("SELECT 1/0")), 1) << "a failing statement was sent too";
}

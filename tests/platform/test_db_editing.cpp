// Query editing: states, events, an update object at once or through cached updates.
#include "tests/support/qt_print.h"
#include "platform/db/error.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <QElapsedTimer>
#include <chrono>
#include <thread>

using namespace korva;
using namespace korva::db;
using korva::test::DbTest;

namespace {

// Checks how a query edits rows, against a real table that SetUp creates with three rows and wires
// to insert, modify and delete statements. The tests set field values, which opens an edit when
// none is active, then post and compare what the query shows with what the admin helpers read from
// the table. Without cached updates a post runs its statement at once. With them, posts pile up
// until applyUpdates, which the tests mostly wrap in a transaction and follow with commitUpdates
// or cancelUpdates. The last two tests add a lock statement, so that a save meets changes made by
// another session.
class DbEditing : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the admin helper and the database used below come
        // from it.
        DbTest::SetUp();
        // The tests lean on this layout: the primary key refuses duplicates, NOT NULL refuses an
        // empty description, and numeric(15,2) makes 10.5 read back as 10.50.
        admin(QStringLiteral(
            "CREATE TABLE korva.t_item (codigo numeric PRIMARY KEY, descricao varchar(40) NOT NULL, preco numeric(15,2),"
            " validade timestamp(0));"
            "INSERT INTO korva.t_item VALUES (1, 'Arroz', 10.5, NULL), (2, 'Feijão', 8, NULL), (3, 'Milho', 3.25, NULL);"
            "GRANT ALL ON korva.t_item TO korva_user;"));
        upd.insertSql = {QStringLiteral("INSERT INTO korva.t_item (codigo, descricao, preco, validade)"),
                         QStringLiteral("VALUES (:CODIGO, :DESCRICAO, :PRECO, :VALIDADE)")};
        // The key is both written and searched. :CODIGO carries the new value and :OLD_CODIGO the
        // one that was read, so renumbering 2 to 20 still finds row 2.
        upd.modifySql = {QStringLiteral("UPDATE korva.t_item SET codigo = :CODIGO, descricao = :descricao,"),
                         QStringLiteral(" preco = :PRECO, validade = :VALIDADE WHERE codigo = :OLD_CODIGO")};
        // The parameter names differ in case from one statement to the next (:Old_Codigo here,
        // :OLD_CODIGO above), so the tests also depend on names matching whatever their case.
        upd.deleteSql = {QStringLiteral("DELETE FROM korva.t_item WHERE codigo = :Old_Codigo")};
        q = std::make_unique<Query>(*database);
        // The fixed order lets the tests address rows by position: record 2 is Feijão.
        q->setSqlText(QStringLiteral("SELECT codigo, descricao, preco, validade FROM korva.t_item ORDER BY codigo"));
        // The query gets the address of upd. The lock tests fill in upd.lockSql after this call
        // and count on the query seeing it.
        q->setUpdateObject(&upd);
    }
    void TearDown() override
    {
        // The query was built on *database, so it goes before the base class tears down.
        q.reset();
        DbTest::TearDown();
    }
    QString rows()
    {
        // concat turns a null into an empty text, so a row without a price ends in a bare colon,
        // as in "4:Soja:". The order is by key, whatever order the query shows.
        return adminScalar(QStringLiteral(
            "SELECT string_agg(concat(codigo, ':', descricao, ':', preco), ',' ORDER BY codigo) FROM korva.t_item"));
    }
    // The query's own rows as "code:description", pending cached changes included, in dataset
    // order. Cells are read by row index, with no call that moves the cursor.
    QStringList visible()
    {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->valueAt(r, 0).toString() + ":" + q->valueAt(r, 1).toString();
        return out;
    }
    // Declared before q so that it is destroyed after it, since q keeps working through its
    // address.
    UpdateSql upd;
    std::unique_ptr<Query> q;
};

} // namespace

TEST_F(DbEditing, PostRunsTheUpdateObjectAtOnceWithoutCachedUpdates)
{
    q->open();
    // Record numbers start at 1, so this is Feijão.
    q->setRecNo(2);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Feijão preto"));   // browse -> edit
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("DESCRICAO")).modified());
    EXPECT_EQ(q->fieldByName(QStringLiteral("DESCRICAO")).oldValue().toString(), QStringLiteral("Feijão"));
    q->fieldByName(QStringLiteral("PRECO")).setAsString(QStringLiteral("9,75"));   // the users' notation
    q->post();
    EXPECT_EQ(q->state(), DataSetState::Browse);
    // The table already holds the change although no transaction or applyUpdates was called: the
    // post itself ran the update.
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz:10.50,2:Feijão preto:9.75,3:Milho:3.25"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("PRECO")).asFloat(), 9.75);

    q->append();
    EXPECT_EQ(q->state(), DataSetState::Insert);
    // append places the new record after the last row, so with three rows it becomes number 4.
    EXPECT_EQ(q->recNo(), 4);
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(4);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Soja"));
    // Typed dates are day first, and a date without a time means midnight, as the stored value
    // below shows.
    q->fieldByName(QStringLiteral("VALIDADE")).setAsString(QStringLiteral("31/12/2026"));
    q->post();
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT validade FROM korva.t_item WHERE codigo = 4")),
              QStringLiteral("2026-12-31 00:00:00"));

    q->first();
    // The row after the removed one takes its place as the current record, hence code 2 below.
    q->remove();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 2);
    // Soja was posted without a price, so its entry ends in an empty text.
    EXPECT_EQ(rows(), QStringLiteral("2:Feijão preto:9.75,3:Milho:3.25,4:Soja:"));

    // A failed statement keeps the record in edit, with the typed values.
    q->edit();
    // The current row is 2 and row 3 exists, so the update breaks the primary key.
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(3);   // duplicate key
    try {
        q->post();
        // FAIL returns from the test, so the checks after the catch run only when the post was
        // refused.
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        // 23505 is PostgreSQL's state for a unique violation. Checking it tells this refusal from
        // other database errors.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 3);
    // Cancelling drops the refused 3 and brings back the 2 that was read.
    q->cancel();
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 2);
}

TEST_F(DbEditing, ReadOnlyAndWithoutUpdateObject)
{
    q->setUpdateObject(nullptr);
    q->open();
    // Without an update object the field still takes the value and the edit opens. The refusal
    // comes at post, when there is no statement to run.
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("x"));
    try {
        q->post();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot modify a read-only dataset"));
    }
    // Leaves the edit, so that the read-only checks below start from browse.
    q->cancel();
    q->readOnly = true;
    EXPECT_THROW(q->edit(), DbError);
    // Setting a field would open an edit implicitly, and that path must be refused just as the
    // explicit edit() is.
    EXPECT_THROW(q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("x")), DbError);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz:10.50,2:Feijão:8.00,3:Milho:3.25"));
}

TEST_F(DbEditing, EventsOrderValidationAndRefusals)
{
    // The handlers append their names here, so a single comparison later proves both their order
    // and that none fired twice.
    QStringList ev;
    q->beforeInsert = [&](Query&) { ev << "beforeInsert"; };
    // Defaults for a new record are set here, between beforeInsert and afterInsert. The price of 1
    // is in place as soon as insert() returns.
    q->onNewRecord = [&](Query& qq) {
        ev << "onNewRecord";
        qq.fieldByName(QStringLiteral("PRECO")).setAsFloat(1);
    };
    q->afterInsert = [&](Query&) { ev << "afterInsert"; };
    q->beforeEdit = [&](Query&) { ev << "beforeEdit"; };
    q->afterEdit = [&](Query&) { ev << "afterEdit"; };
    // An exception thrown here stops the post before its statement runs. The name is logged first,
    // so a refused attempt still leaves a "beforePost" in the list.
    q->beforePost = [&](Query& qq) {
        ev << "beforePost";
        if (qq.fieldByName(QStringLiteral("DESCRICAO")).isNull())
            throw std::runtime_error("descrição obrigatória");
    };
    q->afterPost = [&](Query&) { ev << "afterPost"; };
    q->beforeCancel = [&](Query&) { ev << "beforeCancel"; };
    q->afterCancel = [&](Query&) { ev << "afterCancel"; };
    q->beforeDelete = [&](Query&) { ev << "beforeDelete"; };
    q->afterDelete = [&](Query&) { ev << "afterDelete"; };
    q->open();
    q->insert();
    EXPECT_EQ(q->recNo(), 1) << "insert goes before the current row";
    EXPECT_EQ(q->fieldByName(QStringLiteral("PRECO")).asFloat(), 1.0);
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(9);
    // The description is still null, so beforePost throws.
    EXPECT_THROW(q->post(), std::runtime_error);
    EXPECT_EQ(q->state(), DataSetState::Insert) << "a refusal in beforePost leaves the record in edit";
    int changes = 0;
    q->fieldByName(QStringLiteral("DESCRICAO")).onChange = [&](Field&) { ++changes; };
    // The handler already reads the new value through the field: "x" has one character, so it
    // throws. The field must then return to what it held before, here null.
    q->fieldByName(QStringLiteral("DESCRICAO")).onValidate = [&](Field& f) {
        if (f.asString().size() < 2)
            throw DbError(QStringLiteral("curta"));
    };
    EXPECT_THROW(q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("x")), DbError);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("DESCRICAO")).isNull()) << "a refused value is not kept";
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Trigo"));
    // The refused "x" did not raise onChange; the one call is for "Trigo".
    EXPECT_EQ(changes, 1);
    q->post();
    // Setting a field in browse opens the edit by itself, which accounts for beforeEdit and
    // afterEdit in the list. The cancel then discards the 2, and the price stays 1.00.
    q->fieldByName(QStringLiteral("PRECO")).setAsFloat(2);
    q->cancel();
    // The rows now stand as 9, 1, 2, 3, since the insert went in front; the last one, removed
    // here, is Milho.
    q->last();
    q->remove();
    // "beforePost" stands twice in a row for the refused post and the accepted one, and afterPost
    // follows just the latter.
    EXPECT_EQ(ev, (QStringList{"beforeInsert", "onNewRecord", "afterInsert", "beforePost", "beforePost", "afterPost",
                               "beforeEdit", "afterEdit", "beforeCancel", "afterCancel", "beforeDelete",
                               "afterDelete"}));
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz:10.50,2:Feijão:8.00,9:Trigo:1.00"));

    // An insert left untouched is dropped when the user moves on; a typed one is posted.
    q->insert();
    // onNewRecord has put a price into this record, yet it still counts as untouched: a default
    // set there is not typing, so moving away drops the record.
    EXPECT_TRUE(q->locate(QStringLiteral("CODIGO"), {Value(1)}));
    EXPECT_EQ(q->recordCount(), 3);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Arroz integral"));
    // Moving to another row posts the pending edit, with no explicit post.
    q->next();
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz integral:10.50,2:Feijão:8.00,9:Trigo:1.00"));
    // The code is left null in the next insert while the description is filled, so beforePost lets
    // it through and the refusal is about the missing code.
    q->fieldByName(QStringLiteral("CODIGO")).required = true;
    q->insert();
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Sem código"));
    EXPECT_THROW(q->post(), DbError);
    q->remove();   // removing while inserting cancels the insert
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->recordCount(), 3);
}

// The controls hear of a field only when its value changes, and of a post once, by its state.
TEST_F(DbEditing, ControlsAreToldOfNewValuesOnlyAndOfAPostOnce)
{
    q->open();
    QStringList told;
    int states = 0;
    // A signal without a field is logged as "*", so a notice about the whole record would also
    // show up in the comparisons.
    QObject::connect(q.get(), &Query::recordChanged, [&](Field* f) { told << (f ? f->fieldName() : QStringLiteral("*")); });
    QObject::connect(q.get(), &Query::stateChanged, [&] { ++states; });
    int changes = 0;
    q->fieldByName(QStringLiteral("PRECO")).onChange = [&](Field&) { ++changes; };
    struct Case {
        const char* field;
        Value value;
        bool told;
    };
    // The cases run in order within one edit, and each compares with the value the earlier ones
    // left. The first Value(11) replaces 10.5 and is told; the second finds 11 already there and
    // is not.
    for (const Case& c : {Case{"DESCRICAO", Value(QStringLiteral("Arroz")), false},
                          Case{"PRECO", Value(10.5), false},
                          Case{"PRECO", Value(QStringLiteral("10.5")), false},   // converted to the field's type first
                          Case{"VALIDADE", Value(), false},
                          Case{"VALIDADE", Value(QString()), false},            // an empty text is a null
                          Case{"PRECO", Value(11), true},
                          Case{"PRECO", Value(11), false},
                          Case{"DESCRICAO", Value(QStringLiteral("arroz")), true},
                          Case{"VALIDADE", Value(QDateTime(QDate(2027, 1, 2), QTime())), true},
                          Case{"PRECO", Value(), true},
                          Case{"PRECO", Value(), false}}) {
        told.clear();
        q->fieldByName(QString::fromLatin1(c.field)).setValue(c.value);
        EXPECT_EQ(told, c.told ? QStringList{QString::fromLatin1(c.field)} : QStringList{}) << c.field << " " << qPrintable(c.value.toString());
    }
    // Six of the cases set PRECO: 10.5, "10.5", 11 twice and null twice. Three of these change
    // nothing, but onChange runs for them as well.
    EXPECT_EQ(changes, 6) << "the field's own handler still hears every value set";
    EXPECT_TRUE(q->fieldByName(QStringLiteral("PRECO")).modified());
    EXPECT_EQ(states, 1) << "the edit";
    told.clear();
    q->post();
    // The post adds one state change, from edit back to browse, and no recordChanged at all.
    EXPECT_EQ(states, 2);
    EXPECT_TRUE(told.isEmpty());
    // The description changed from "Arroz" to "arroz", so values are compared with case. The price
    // ended as null and shows as empty.
    EXPECT_EQ(rows(), QStringLiteral("1:arroz:,2:Feijão:8.00,3:Milho:3.25"));
}

// Queues an update, inserts and a delete, and checks that they reach the table together at
// applyUpdates.
TEST_F(DbEditing, CachedUpdatesAppliedInsideATransaction)
{
    q->setCachedUpdates(true);
    q->open();
    q->locate(QStringLiteral("CODIGO"), {Value(2)});
    q->edit();
    q->fieldByName(QStringLiteral("PRECO")).setAsFloat(8.5);
    q->post();
    // Both edits end up as one pending change. Its :OLD_CODIGO must stay 2, because the table has
    // no row 20 yet for the update to find.
    q->edit();   // a second change of the same row keeps the first old values
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(20);
    q->post();
    q->append();
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(5);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Aveia"));
    q->post();
    q->append();
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(6);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Cevada"));
    q->post();
    q->remove();   // an insert never applied: nothing to run
    q->first();
    q->remove();
    EXPECT_TRUE(q->updatesPending());
    // The renumbered row keeps its place in the dataset, so 20 still comes before 3 until the
    // query is read again.
    EXPECT_EQ(visible(), (QStringList{"20:Feijão", "3:Milho", "5:Aveia"}));
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz:10.50,2:Feijão:8.00,3:Milho:3.25")) << "nothing runs before applyUpdates";

    // The caller owns the transaction: applyUpdates runs the statements, commit makes them
    // permanent, and commitUpdates then empties the cache. Emptying it before the commit would
    // lose the pending changes if the commit failed.
    database->startTransaction();
    q->applyUpdates();
    database->commit();
    q->commitUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(rows(), QStringLiteral("3:Milho:3.25,5:Aveia:,20:Feijão:8.50"));
    // Reading again applies the ORDER BY to the new codes, which moves 20 to the end.
    q->refresh();
    EXPECT_EQ(visible(), (QStringList{"3:Milho", "5:Aveia", "20:Feijão"}));
}

// One valid insert and one invalid update are pending together, to show that a failure in one
// leaves no trace of the other.
TEST_F(DbEditing, FailedApplyIsRolledBackLeavingNothingAndCanBeRetried)
{
    q->setCachedUpdates(true);
    q->open();
    q->append();
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(7);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Centeio"));
    q->post();
    q->first();
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral(""));   // NOT NULL: an empty text is null
    q->post();
    database->startTransaction();
    try {
        q->applyUpdates();
        FAIL() << "null accepted";
    } catch (const DbError& e) {
        // 23502 is PostgreSQL's state for a null in a NOT NULL column.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23502"));
        // After an error PostgreSQL refuses further statements in the transaction until it ends.
        // The rollback also undoes whatever the apply had already run.
        database->rollback();
    }
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz:10.50,2:Feijão:8.00,3:Milho:3.25"));
    EXPECT_TRUE(q->updatesPending()) << "the cache stays for a retry";
    q->first();
    // Only the bad row is corrected. The insert of 7 is still in the cache from the first attempt
    // and goes in with the retry.
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Arroz tipo 1"));
    q->post();
    database->startTransaction();
    q->applyUpdates();
    database->commit();
    q->commitUpdates();
    EXPECT_EQ(rows(), QStringLiteral("1:Arroz tipo 1:10.50,2:Feijão:8.00,3:Milho:3.25,7:Centeio:"));
}

TEST_F(DbEditing, CancelUpdatesRestoresTheRowsAndLostRowsAreReported)
{
    q->setCachedUpdates(true);
    q->open();
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Mudado"));
    q->post();
    q->last();
    q->remove();
    q->append();
    q->fieldByName(QStringLiteral("CODIGO")).setAsInteger(8);
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Novo"));
    q->post();
    EXPECT_EQ(visible(), (QStringList{"1:Mudado", "2:Feijão", "8:Novo"}));
    // Undoes the three kinds of pending change at once: the edited row gets its old text, the
    // deleted Milho returns to its place and the inserted 8 disappears.
    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(visible(), (QStringList{"1:Arroz", "2:Feijão", "3:Milho"}));

    // A row removed by someone else meanwhile: the update touches nothing and says so.
    q->first();
    q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Outro"));
    q->post();
    admin(QStringLiteral("DELETE FROM korva.t_item WHERE codigo = 1"));
    try {
        // With no lock statement set, the update looks for code 1 and matches no row. PostgreSQL
        // does not treat that as an error, so the query has to raise its own.
        q->applyUpdates();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Update failed"));
    }
}

TEST_F(DbEditing, SettingValuesConvertsToTheFieldsType)
{
    q->open();
    Field& preco = q->fieldByName(QStringLiteral("PRECO"));
    // Text that is a number only in part is refused whole; it is not cut down to 12.
    EXPECT_THROW(preco.setAsString(QStringLiteral("12abc")), DbError);
    preco.setValue(Value(3));
    EXPECT_EQ(preco.asFloat(), 3.0);
    Field& validade = q->fieldByName(QStringLiteral("VALIDADE"));
    EXPECT_THROW(validade.setAsString(QStringLiteral("32/01/2026")), DbError);
    // Read day first, so 01/02 is the first of February.
    validade.setAsString(QStringLiteral("01/02/2026 08:30"));
    EXPECT_EQ(validade.asDateTime(), QDateTime(QDate(2026, 2, 1), QTime(8, 30)));
    Field& desc = q->fieldByName(QStringLiteral("DESCRICAO"));
    // A number put into a text field is written in the users' notation, with a decimal comma: 12.5
    // becomes "12,5".
    desc.setValue(Value(12.5));
    EXPECT_EQ(desc.asString(), QStringLiteral("12,5"));
    desc.clear();
    EXPECT_TRUE(desc.isNull());
    // One cancel undoes the changes to all three fields. The reference taken earlier stays usable
    // and reads the restored value.
    q->cancel();
    EXPECT_EQ(desc.asString(), QStringLiteral("Arroz"));
}

// With a lock statement, a cached change writes only the columns it changed, each only over
// the value it read: such a column changed by someone else since (to a value this save does
// not write) refuses the whole save with a clear message and writes nothing; a change to the
// same value, a change of a column this edit did not touch, or of one the save never writes,
// goes through and stays. An edit that changes nothing writes nothing.
TEST_F(DbEditing, LockStatementRefusesToWriteOverAnotherSessionsChange)
{
    // FOR UPDATE holds the row until the transaction ends, so nobody can change it between the
    // comparison and the write. The statement searches by the old key and does not read nota.
    upd.lockSql = {QStringLiteral("SELECT codigo, descricao, preco, validade FROM korva.t_item"),
                   QStringLiteral(" WHERE codigo = :OLD_CODIGO FOR UPDATE")};
    // Gives the other session a column that neither the query nor its statements mention. The
    // admin reads below show whether its value survives the save.
    admin(QStringLiteral("ALTER TABLE korva.t_item ADD COLUMN nota text"));
    struct Case {
        const char* what;
        const char* typed;       // the new description typed here
        const char* meanwhile;   // another session's change after the read
        // True when applyUpdates must throw RowChangedError; the row must then stay as the other
        // session left it.
        bool refused;
        const char* after;       // row 1 afterwards
    } cases[] = {
        {"untouched", "Mudado", "", false, "1:Mudado:10.50:-"},
        {"same column changed", "Mudado", "UPDATE korva.t_item SET descricao = 'Feijao' WHERE codigo = 1", true,
         "1:Feijao:10.50:-"},
        {"price changed", "Mudado", "UPDATE korva.t_item SET preco = 99 WHERE codigo = 1", false, "1:Mudado:99.00:-"},
        {"date set", "Mudado", "UPDATE korva.t_item SET validade = localtimestamp(0), preco = 7 WHERE codigo = 1", false,
         "1:Mudado:7.00:-"},
        {"same value written", "Mudado", "UPDATE korva.t_item SET descricao = 'Mudado' WHERE codigo = 1", false,
         "1:Mudado:10.50:-"},
        {"column not written", "Mudado", "UPDATE korva.t_item SET nota = 'x' WHERE codigo = 1", false, "1:Mudado:10.50:x"},
        {"nothing changed here", "Arroz", "UPDATE korva.t_item SET descricao = 'Feijao', preco = 3 WHERE codigo = 1", false,
         "1:Feijao:3.00:-"},
        {"row removed", "Mudado", "DELETE FROM korva.t_item WHERE codigo = 1", true, ""},
    };
    for (const Case& c : cases) {
        // Row 1 is deleted and inserted afresh rather than updated, because a case may have
        // changed any column or removed the row.
        admin(QStringLiteral("DELETE FROM korva.t_item WHERE codigo = 1;"
                             "INSERT INTO korva.t_item VALUES (1, 'Arroz', 10.5, NULL, NULL)"));
        // Reopening makes the query read the restored row. Otherwise the old values would be those
        // of the previous case.
        q->close();
        q->setCachedUpdates(true);
        q->open();
        q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QString::fromUtf8(c.typed));
        q->post();
        // Runs after the query has read the row and before the save, which is the window the lock
        // statement guards. An empty text means no other session interferes.
        if (*c.meanwhile)
            admin(QString::fromUtf8(c.meanwhile));
        database->startTransaction();
        bool refused = false;
        try {
            // The modify statement names all four columns, but the save must not put back values
            // it merely read. In "price changed" the query still holds 10.5, and the row must end
            // with 99.00.
            q->applyUpdates();
            database->commit();
        } catch (const RowChangedError& e) {
            refused = true;
            database->rollback();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Este registro foi alterado por outro usuário")));
        }
        EXPECT_EQ(refused, c.refused) << c.what;
        // A null nota shows as "-". For the removed row the select finds nothing, which matches
        // the empty expected text.
        EXPECT_EQ(adminScalar(QStringLiteral("SELECT concat_ws(':', codigo, descricao, to_char(preco, 'FM990.00'), "
                                             "coalesce(nota, '-')) FROM korva.t_item WHERE codigo = 1")),
                  QString::fromUtf8(c.after))
            << c.what;
        // commitUpdates is not called here, so the pending change is dropped before the next case,
        // whether the save passed or was refused.
        q->cancelUpdates();
    }
}

// A save that meets another writer's uncommitted change of the same row waits for its lock, then
// re-checks what it read against the row as the other writer left it: the same column changed
// refuses and writes nothing; another column changed goes through and both changes stay.
TEST_F(DbEditing, ASaveWaitsForTheOtherWritersLockAndReChecksAfterTheWait)
{
    upd.lockSql = {QStringLiteral("SELECT codigo, descricao, preco, validade FROM korva.t_item"),
                   QStringLiteral(" WHERE codigo = :OLD_CODIGO FOR UPDATE")};
    struct Case {
        const char* what;
        const char* meanwhile;
        bool refused;
        const char* after;
    } cases[] = {
        {"same column", "UPDATE korva.t_item SET descricao = 'Feijao' WHERE codigo = 1", true, "1:Feijao:10.50"},
        {"another column", "UPDATE korva.t_item SET preco = 99 WHERE codigo = 1", false, "1:Mudado:99.00"},
    };
    for (const Case& c : cases) {
        // An update is enough to restore the row, since neither case removes it.
        admin(QStringLiteral("UPDATE korva.t_item SET descricao = 'Arroz', preco = 10.5 WHERE codigo = 1"));
        q->close();
        q->setCachedUpdates(true);
        q->open();
        q->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Mudado"));
        q->post();

        // The other writer needs a session of its own, to keep its transaction open while this one
        // tries to save.
        test::PgSession outra(tdb->adminConninfo());
        ASSERT_TRUE(outra.run(QStringLiteral("BEGIN"))) << outra.error().toStdString();
        // Left uncommitted, this update holds the lock on row 1, and the query's lock statement
        // has to wait for it.
        ASSERT_TRUE(outra.run(QString::fromUtf8(c.meanwhile))) << outra.error().toStdString();
        // The commit comes from a second thread because the main one will be blocked inside
        // applyUpdates. The thread uses outra by reference, so it must be joined before outra goes
        // out of scope.
        std::thread confirma([&outra] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            outra.run(QStringLiteral("COMMIT"));
        });
        QElapsedTimer espera;
        espera.start();
        bool refused = false;
        database->startTransaction();
        try {
            // The lock statement blocks here. At PostgreSQL's default isolation level it then
            // returns the row as the other writer committed it, so the comparison sees 'Feijao'
            // against the 'Arroz' that was read and refuses.
            q->applyUpdates();
            database->commit();
        } catch (const RowChangedError&) {
            refused = true;
            database->rollback();
        }
        // Taken before the join, so that waiting for the thread does not count as waiting for the
        // lock.
        const qint64 esperou = espera.elapsed();
        confirma.join();
        // The clock starts slightly after the thread begins its 400 ms sleep, so the measured wait
        // can be a little shorter; 300 leaves room for that.
        EXPECT_GE(esperou, 300) << c.what << ": the save did not wait for the other writer's lock";
        EXPECT_EQ(refused, c.refused) << c.what;
        EXPECT_EQ(adminScalar(QStringLiteral("SELECT concat_ws(':', codigo, descricao, to_char(preco, 'FM990.00')) "
                                             "FROM korva.t_item WHERE codigo = 1")),
                  QString::fromUtf8(c.after))
            << c.what;
        q->cancelUpdates();
    }
}

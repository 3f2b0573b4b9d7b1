// Free criteria that would run for ever: the server stops them at the criteria
// time-out, the user reads why, and the list keeps what it showed.
#include "tests/support/find_control.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/C_EntryGrid5.h"
#include "core/framework/C_FiltroGlobal.h"
#include "core/framework/C_FiltroGlobal2.h"
#include "core/framework/sql_text.h"
#include "core/framework/list_hooks.h"
#include "platform/db/error.h"
#include "platform/db/limited_run.h"
#include "tests/support/test_db.h"
#include <QElapsedTimer>
#include <set>

using korva::test::control;
using namespace korva;
using namespace korva::framework;

namespace {

const QString kBase = QStringLiteral("select sequencial_pedido, numero_pedido from korva_ven.pedido"
                                     " where codigo_empresa = :EMPRESA");
// Passes the criteria check (no function calls, one condition); three copies of two
// thousand orders make eight billion rows to look through.
const QString kSlow = QStringLiteral(
    "exists (select 1 from korva_ven.pedido a, korva_ven.pedido b, korva_ven.pedido c"
    " where a.numero_pedido + b.numero_pedido + c.numero_pedido < 0)");

class OrderList : public TF_EntryGrid2 {
public:
    // Puts a query owned by the form in MainTable. It is not opened here; the tests read its rows
    // after show().
    OrderList()
    {
        auto* q = new db::Query(this, QStringLiteral("Data_Base"));
        q->setSqlText(kBase);
        q->paramByName("EMPRESA").setAsInteger(1);
        MainTable = q;
    }
};

// A list of the criteria rows whose column "numero" takes five seconds a row while
// korva.t_freio holds a row (the brake), and no time at all otherwise.
class BrakedList5 : public TF_EntryGrid5 {
public:
    BrakedList5()
    {
        // numero is computed inside the subselect P because a WHERE cannot name an alias of its
        // own SELECT, while a criterion outside P can. The ORDER BY makes a given recNo mean the
        // same order each time.
        MainTable->setSql({QStringLiteral("select * from ("),
                           QStringLiteral("select sequencial_pedido, korva.t_lento(numero_pedido) as numero"
                                          " from korva_ven.pedido where codigo_empresa = :EMPRESA"),
                           QStringLiteral(") P"), sqltext::kWhereMarker, sqltext::kOrderMarker,
                           QStringLiteral("ORDER BY sequencial_pedido")});
        MainTable->paramByName("EMPRESA").setAsInteger(1);
    }
};

// Offers two ways to exceed the limit. kSlow gives the server too much work, while the brake makes
// the same list fast or slow by turns, so that it can be filtered first and stopped at a later
// refresh.
class CriteriaTimeout : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Orders 1 to 3 belong to company 1 and the other 1997 to company 2. The lists therefore
        // show three rows, while kSlow, which does not look at the company, combines all two
        // thousand.
        admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao)"
              " SELECT g, 100 + g, CASE WHEN g <= 3 THEN 1 ELSE 2 END, 'A' FROM generate_series(1, 2000) g;"
              "ANALYZE korva_ven.pedido");
        db::setCriteriaTimeoutMs(400);
    }
    void TearDown() override
    {
        // The setting lives outside the fixture, so without this reset the limit would carry over
        // into later tests.
        db::setCriteriaTimeoutMs(0);
        DbTest::TearDown();
    }
    // Collects the first column, which is sequencial_pedido in each query passed here. A set is
    // used because kBase has no ORDER BY and so promises no row order.
    static std::set<int> keys(db::Query& q)
    {
        std::set<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.insert(q.valueAt(r, 0).toInt());
        return out;
    }
    void brake(bool on)
    {
        // t_lento asks only whether a row exists, so one row is enough to slow it and the delete
        // releases it.
        admin(on ? "INSERT INTO korva.t_freio VALUES (1)" : "DELETE FROM korva.t_freio");
    }
    void createBrake()
    {
        // A function runs with its caller's rights by default, so whoever queries the list needs
        // SELECT on t_freio too; hence the grant.
        admin("CREATE TABLE korva.t_freio (x int); GRANT SELECT ON korva.t_freio TO PUBLIC;"
              "CREATE FUNCTION korva.t_lento(n numeric) RETURNS numeric LANGUAGE plpgsql AS $$"
              " BEGIN IF EXISTS (SELECT 1 FROM korva.t_freio) THEN PERFORM pg_sleep(5); END IF; RETURN n; END $$");
    }
    // Runs the criteria dialog of the list on one row "numero > value", with OK.
    void filterRows(TF_EntryGrid5& list, const QString& value)
    {
        // Queued before the click below, because the dialog runs inside that click.
        dialogs->modalHandlers.push_back([value](QDialog* f) {
            auto* d = static_cast<TF_FiltroGlobal2*>(f);
            // A row is added only when the dialog opens with none; otherwise the existing Row0 is
            // overwritten.
            if (d->rows().empty())
                control<QAbstractButton>(d, "nbInsert")->click();
            control<QComboBox>(control<QWidget>(d, "Row0"), "DBComboBox1")->setCurrentText("NUMERO");
            control<QComboBox>(control<QWidget>(d, "Row0"), "DBComboBox2")->setCurrentText("MAIOR");
            control<QLineEdit>(control<QWidget>(d, "Row0"), "DBEdit1")->setText(value);
            control<QAbstractButton>(d, "B_OK")->click();
            return int(ui::mrNone);
        });
        control<QAbstractButton>(&list, "B_Filtro")->click();
    }
    QString shownTexts() const
    {
        QStringList texts;
        for (const auto& s : dialogs->shown)
            texts << s.message.text;
        return texts.join('|');
    }
    int slowQueriesOnServer() const
    {
        // The pattern finds kSlow by its third alias. Idle sessions are left out because the view
        // still shows their last statement, and this session because its own text contains the
        // pattern.
        return adminScalar("SELECT count(*) FROM pg_stat_activity WHERE state <> 'idle'"
                           " AND datname = current_database() AND query LIKE '%korva_ven.pedido c%'"
                           " AND pid <> pg_backend_pid()")
            .toInt();
    }
};

} // namespace

TEST_F(CriteriaTimeout, TheServerStopsTheCriterionAndTheListStaysAsItWas)
{
    registerFilterDialogs();
    auto list = ui::FormPtr<OrderList>(ui::Form::create<OrderList>());
    list->show();
    ASSERT_EQ(keys(*list->MainTable), (std::set<int>{1, 2, 3}));
    // Row 2 and not the first, so that a list reopened at its start would fail the recNo check
    // below.
    list->MainTable->setRecNo(2);
    const QString before = list->MainTable->sqlText();

    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal*>(f);
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText(kSlow);
        control<QAbstractButton>(d, "B_OK")->click();   // the trial (never true) passes at once
        return int(ui::mrNone);
    });
    QElapsedTimer clock;
    clock.start();
    control<QAbstractButton>(list, "B_Filtro")->click();
    EXPECT_LT(clock.elapsed(), 10000);

    QStringList texts;
    for (const auto& s : dialogs->shown)
        texts << s.message.text;
    EXPECT_TRUE(texts.join('|').contains(db::timeoutMessage(400))) << texts.join('|').toStdString();
    EXPECT_TRUE(list->MainTable->active());
    EXPECT_EQ(list->MainTable->sqlText(), before);
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(list->MainTable->recNo(), 2);
    EXPECT_TRUE(list->ULTIMO_CRITERIO_Filtro.isEmpty()) << "the refused criterion is not remembered";
    EXPECT_EQ(slowQueriesOnServer(), 0);
    // The limit stayed with that run: the connection's own statements have none.
    EXPECT_EQ(database->scalar("SHOW statement_timeout").toString(), "0");
}

TEST_F(CriteriaTimeout, InsideAPendingTransactionTheWorkStaysAndTheLimitGoes)
{
    // The update is still uncommitted when the limited run fails. After an error PostgreSQL
    // refuses further statements until a rollback, so the reads below succeed with the update in
    // place only if the failed run alone was undone.
    database->startTransaction();
    database->exec("UPDATE korva_ven.pedido SET situacao = 'E' WHERE sequencial_pedido = 1");
    try {
        // 300 and not the 400 of SetUp, so the message has to name the limit passed in here.
        db::runReadOnlyLimited(*database, 300, [&] { database->exec("SELECT 1 WHERE " + kSlow); });
        FAIL() << "not stopped";
    } catch (const db::DbError& e) {
        // 57014 is PostgreSQL's query_canceled, the state a statement time-out raises.
        EXPECT_EQ(e.sqlState(), "57014");
        EXPECT_EQ(e.message(), db::timeoutMessage(300));
    }
    EXPECT_EQ(database->scalar("SHOW statement_timeout").toString(), "0");
    EXPECT_EQ(database->scalar("SELECT situacao FROM korva_ven.pedido WHERE sequencial_pedido = 1").toString(), "E");
    database->commit();
    // SetUp wrote 'A', so 'E' shows that the update made before the stopped run was committed.
    EXPECT_EQ(adminScalar("SELECT situacao FROM korva_ven.pedido WHERE sequencial_pedido = 1"), "E");
    EXPECT_EQ(slowQueriesOnServer(), 0);
}

TEST_F(CriteriaTimeout, CriteriaRowsAndLaterRefreshesAreStoppedAndTheListStaysAsItWas)
{
    registerFilterDialogs();
    // Comes before the list, whose query calls t_lento. The brake table starts empty, so the first
    // showing is not slowed.
    createBrake();
    auto list = ui::FormPtr<BrakedList5>(ui::Form::create<BrakedList5>());
    list->show();
    db::Query& q = *list->MainTable;
    ASSERT_EQ(keys(q), (std::set<int>{1, 2, 3}));
    q.setRecNo(2);
    const QStringList before = q.sql();

    // The criteria rows' open is stopped: the message, and the list, its text, its row and
    // the remembered rows as they were.
    brake(true);
    QElapsedTimer clock;
    clock.start();
    filterRows(*list, "100");
    // One braked row alone sleeps five seconds, so less than four shows that the sleep was cut
    // short and not waited out.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(shownTexts().contains(db::timeoutMessage(400))) << shownTexts().toStdString();
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.sql(), before);
    EXPECT_EQ(keys(q), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 0) << "the refused criteria are not remembered";
    EXPECT_EQ(slowQueriesOnServer(), 0);

    // Applied without the brake; a later refresh of the filtered list is stopped as well and
    // the filtered rows stay.
    brake(false);
    dialogs->shown.clear();
    // Orders 1 to 3 have the numbers 101, 102 and 103, so "greater than 101" leaves orders 2 and
    // 3.
    filterRows(*list, "101");
    ASSERT_EQ(keys(q), (std::set<int>{2, 3}));
    const QStringList filtered = q.sql();
    // The second of the two filtered rows, which is order 3.
    q.setRecNo(2);
    brake(true);
    clock.restart();
    try {
        // Called directly, the stopped refresh reaches the caller as a DbError, whereas the dialog
        // run above showed the user a message.
        q.refresh();
        FAIL() << "the refresh was not stopped";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::timeoutMessage(400));
    }
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.sql(), filtered);
    EXPECT_EQ(keys(q), (std::set<int>{2, 3}));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(slowQueriesOnServer(), 0);
    EXPECT_EQ(database->scalar("SHOW statement_timeout").toString(), "0");
    // Without the brake the refresh goes through.
    brake(false);
    // A stopped refresh must leave the query usable: the same object refreshes again and keeps its
    // filter.
    q.refresh();
    EXPECT_EQ(keys(q), (std::set<int>{2, 3}));
}

TEST_F(CriteriaTimeout, ARefreshOfAFreeCriteriaListIsStoppedAndTheListStays)
{
    registerFilterDialogs();
    createBrake();
    auto list = ui::FormPtr<OrderList>(ui::Form::create<OrderList>());
    db::Query& q = *list->MainTable;
    // Replaces kBase before the first showing, so that the free criterion typed below can name
    // numero. The parameter is set after the text that contains it.
    q.setSqlText("select * from (select sequencial_pedido, korva.t_lento(numero_pedido) as numero"
                 " from korva_ven.pedido where codigo_empresa = :EMPRESA) P");
    q.paramByName("EMPRESA").setAsInteger(1);
    list->show();
    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal*>(f);
        // The same condition that filterRows builds from a criteria row, here typed as free text,
        // so again orders 2 and 3 remain.
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText("numero > 101");
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    control<QAbstractButton>(list, "B_Filtro")->click();
    ASSERT_EQ(keys(q), (std::set<int>{2, 3})) << shownTexts().toStdString();
    q.setRecNo(2);
    brake(true);
    try {
        // The limit has to hold beyond the dialog: this is a plain refresh of the query, made
        // after the criterion was accepted.
        q.refresh();
        FAIL() << "the refresh was not stopped";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::timeoutMessage(400));
    }
    EXPECT_TRUE(q.active());
    EXPECT_EQ(keys(q), (std::set<int>{2, 3}));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(slowQueriesOnServer(), 0);
}

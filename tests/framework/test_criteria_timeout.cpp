// Free criteria that would run for ever: the server stops them at the criteria
// time-out, the user reads why, and the list keeps what it showed.
#include "tests/support/find_control.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/C_FiltroGlobal.h"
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
    OrderList()
    {
        auto* q = new db::Query(this, QStringLiteral("Data_Base"));
        q->setSqlText(kBase);
        q->paramByName("EMPRESA").setAsInteger(1);
        MainTable = q;
    }
};

class CriteriaTimeout : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao)"
              " SELECT g, 100 + g, CASE WHEN g <= 3 THEN 1 ELSE 2 END, 'A' FROM generate_series(1, 2000) g;"
              "ANALYZE korva_ven.pedido");
        db::setCriteriaTimeoutMs(400);
    }
    void TearDown() override
    {
        db::setCriteriaTimeoutMs(0);
        DbTest::TearDown();
    }
    static std::set<int> keys(db::Query& q)
    {
        std::set<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.insert(q.valueAt(r, 0).toInt());
        return out;
    }
    int slowQueriesOnServer() const
    {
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
    database->startTransaction();
    database->exec("UPDATE korva_ven.pedido SET situacao = 'E' WHERE sequencial_pedido = 1");
    try {
        db::runReadOnlyLimited(*database, 300, [&] { database->exec("SELECT 1 WHERE " + kSlow); });
        FAIL() << "not stopped";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "57014");
        EXPECT_EQ(e.message(), db::timeoutMessage(300));
    }
    EXPECT_EQ(database->scalar("SHOW statement_timeout").toString(), "0");
    EXPECT_EQ(database->scalar("SELECT situacao FROM korva_ven.pedido WHERE sequencial_pedido = 1").toString(), "E");
    database->commit();
    EXPECT_EQ(adminScalar("SELECT situacao FROM korva_ven.pedido WHERE sequencial_pedido = 1"), "E");
    EXPECT_EQ(slowQueriesOnServer(), 0);
}

// Query read a page at a time: pages in order, whatever walks past the rows read reads
// the rest, texts without the page's limit read whole, reopen and cached updates.
#include "tests/support/qt_print.h"
#include "platform/db/error.h"
#include "platform/db/key_pages.h"
#include "tests/support/statement_counter.h"
#include "tests/support/test_db.h"

using namespace korva;
using namespace korva::db;
using korva::test::DbTest;
using korva::test::StatementCounter;

namespace {

// 11 rows keyed 10, 20 ... 110; every third name null, the text of the others with a
// multi-byte letter, so that values copied from a later page can be told apart.
const QStringList kPaged{
    QStringLiteral("SELECT g * 10 AS codigo, CASE WHEN g % 3 = 0 THEN NULL ELSE 'nº ' || g END AS nome,"),
    QStringLiteral("       CAST(g AS numeric(15,2)) / 4 AS valor"),
    QStringLiteral("  FROM generate_series(1, 11) g"),
    QStringLiteral(" WHERE g * 10 > :APOS"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral(" ORDER BY codigo"),
    QStringLiteral(" LIMIT CAST(:LIMITE AS BIGINT)"),
};

class DbPaging : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        q = std::make_unique<Query>(*database);
        q->setSql(kPaged);
        q->paging = Paging{QStringLiteral("CODIGO"), QStringLiteral("APOS"), QStringLiteral("LIMITE"), Value(0), 4};
    }
    void TearDown() override
    {
        q.reset();
        DbTest::TearDown();
    }
    // Every row as "codigo|nome|valor", walking with first/next.
    static QStringList walk(Query& x)
    {
        QStringList out;
        for (x.first(); !x.eof(); x.next())
            out << x.field(0).asString() + u'|' + x.field(1).asString() + u'|' + x.field(2).asString();
        return out;
    }
    QStringList whole()
    {
        Query all(*database);
        all.setSql(kPaged);
        all.paramByName(QStringLiteral("APOS")).setValue(Value(0));
        all.paramByName(QStringLiteral("LIMITE")).setValue(Value());
        all.open();
        return walk(all);
    }
    std::unique_ptr<Query> q;
};

} // namespace

TEST_F(DbPaging, PagesFollowInKeyOrderUntilNoneIsLeft)
{
    StatementCounter sent(*database);
    q->open();
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_TRUE(q->canFetchMore());
    EXPECT_EQ(sent.total(), 1);
    int appended = 0, about = 0;
    QObject::connect(q.get(), &Query::rowsAboutToBeAppended, [&](int first, int last) {
        EXPECT_EQ(first, q->recordCount());
        about += last - first + 1;
    });
    QObject::connect(q.get(), &Query::rowsAppended, [&] { appended = q->recordCount(); });
    q->fetchMore();
    EXPECT_EQ(q->recordCount(), 8);
    EXPECT_EQ(about, 4);
    EXPECT_EQ(appended, 8);
    EXPECT_EQ(q->valueAt(4, 0).toInt(), 50);
    q->fetchMore();
    EXPECT_EQ(q->recordCount(), 11);
    EXPECT_FALSE(q->canFetchMore());
    q->fetchMore();   // nothing left: no round trip
    EXPECT_EQ(sent.total(), 3);
    // The copied rows read as the first page's: nulls, texts, numbers.
    EXPECT_EQ(walk(*q), whole());
    // The parameters are back at the first page's values for the next opening.
    EXPECT_EQ(q->paramByName(QStringLiteral("APOS")).value().toInt(), 0);
    EXPECT_EQ(q->paramByName(QStringLiteral("LIMITE")).value().toInt(), 4);
}

TEST_F(DbPaging, WalkingPastTheRowsReadReadsTheRest)
{
    const QStringList all = whole();
    ASSERT_EQ(all.size(), 11);
    // next() at the end of a page reads the next one.
    q->open();
    EXPECT_EQ(walk(*q), all);
    EXPECT_FALSE(q->canFetchMore());

    struct Case {
        const char* what;
        std::function<void(Query&)> move;
        int recNo;
        int readAtLeast;
    };
    const Case cases[] = {
        {"last", [](Query& x) { x.last(); }, 11, 11},
        {"setRecNo beyond the page", [](Query& x) { x.setRecNo(6); }, 6, 6},
        {"moveBy beyond the page", [](Query& x) { x.moveBy(9); }, 10, 10},
        {"locate a later row", [](Query& x) { EXPECT_TRUE(x.locate(QStringLiteral("CODIGO"), {Value(100)})); }, 10, 10},
        {"locate a row that is not there", [](Query& x) { EXPECT_FALSE(x.locate(QStringLiteral("CODIGO"), {Value(5)})); },
         1, 11},
    };
    for (const Case& c : cases) {
        q->close();
        q->open();
        c.move(*q);
        EXPECT_EQ(q->recNo(), c.recNo) << c.what;
        EXPECT_GE(q->recordCount(), c.readAtLeast) << c.what;
        EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), c.recNo * 10) << c.what;
    }
    q->close();
    q->open();
    EXPECT_EQ(q->lookup(QStringLiteral("CODIGO"), {Value(110)}, QStringLiteral("NOME")).toString(), QStringLiteral("nº 11"));
    q->close();
    q->open();
    q->fetchAll();
    EXPECT_EQ(q->recordCount(), 11);
    EXPECT_FALSE(q->canFetchMore());
}

TEST_F(DbPaging, ATextWithoutThePageLimitIsReadWhole)
{
    // A title sort replaces everything after the order marker: the limit goes with it.
    QStringList sorted = kPaged.mid(0, 5);
    sorted << QStringLiteral(" ORDER BY valor DESC");
    q->setSql(sorted);
    q->open();
    EXPECT_EQ(q->recordCount(), 11);
    EXPECT_FALSE(q->canFetchMore());
    EXPECT_EQ(q->field(0).asInteger(), 110);
    // Paging off: the parameters are the caller's.
    q->close();
    q->setSql(kPaged);
    q->paging.pageSize = 0;
    q->paramByName(QStringLiteral("APOS")).setValue(Value(80));
    q->paramByName(QStringLiteral("LIMITE")).setValue(Value());
    q->open();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_FALSE(q->canFetchMore());
}

// By position: any total order is paged (here names with their nulls last, then the key), the
// pages follow, walking past them reads the rest, and the position is back at 0 afterwards.
TEST_F(DbPaging, ByPositionAnyTotalOrderIsPaged)
{
    QStringList porNome = kPaged.mid(0, 5);
    porNome << QStringLiteral(" ORDER BY nome DESC NULLS LAST, codigo")
            << QStringLiteral(" LIMIT CAST(:LIMITE AS BIGINT) OFFSET CAST(:LIDAS AS BIGINT)");
    Query all(*database);
    all.setSql(porNome);
    all.paramByName(QStringLiteral("APOS")).setValue(Value(0));
    all.paramByName(QStringLiteral("LIMITE")).setValue(Value());
    all.paramByName(QStringLiteral("LIDAS")).setValue(Value(0));
    all.open();
    const QStringList inteiro = walk(all);
    ASSERT_EQ(inteiro.size(), 11);
    ASSERT_EQ(inteiro.front().left(3), QStringLiteral("80|")) << "nº 8 sorts first";

    q->setSql(porNome);
    q->paging = Paging{.limitParam = QStringLiteral("LIMITE"), .pageSize = 4, .offsetParam = QStringLiteral("LIDAS")};
    q->paramByName(QStringLiteral("APOS")).setValue(Value(0));
    StatementCounter sent(*database);
    q->open();
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_TRUE(q->canFetchMore());
    q->fetchMore();
    EXPECT_EQ(q->recordCount(), 8);
    EXPECT_EQ(sent.total(), 2);
    EXPECT_EQ(walk(*q), inteiro) << "next() past the rows read reads the last page";
    EXPECT_FALSE(q->canFetchMore());
    EXPECT_EQ(sent.total(), 3);
    EXPECT_EQ(q->paramByName(QStringLiteral("LIDAS")).value().toInt(), 0);
    EXPECT_EQ(q->paramByName(QStringLiteral("LIMITE")).value().toInt(), 4);
    // The rest in one round trip.
    q->close();
    q->open();
    q->fetchAll();
    EXPECT_EQ(walk(*q), inteiro);
    EXPECT_EQ(sent.total(), 5);
}

TEST_F(DbPaging, ReopenReadsUpToTheRowItStoodOn)
{
    q->open();
    q->setRecNo(7);
    ASSERT_EQ(q->recordCount(), 8);
    q->reopen();
    EXPECT_EQ(q->recNo(), 7);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 70);
    EXPECT_GE(q->recordCount(), 7);
    // A failed reopen keeps the rows read and what is left to read.
    const int read = q->recordCount();
    EXPECT_THROW(q->reopen([](Query& r) { r.sql()[3] = QStringLiteral(" WHERE nada > :APOS"); }), DbError);
    EXPECT_EQ(q->recordCount(), read);
    EXPECT_TRUE(q->canFetchMore());
    EXPECT_EQ(walk(*q), whole());
}

TEST_F(DbPaging, PendingChangesSurviveALaterPage)
{
    UpdateSql upd;   // never applied here
    q->setCachedUpdates(true);
    q->setUpdateObject(&upd);
    q->open();
    q->setRecNo(2);
    q->remove();   // 20 goes
    EXPECT_EQ(q->recordCount(), 3);
    q->fetchMore();
    EXPECT_EQ(q->recordCount(), 7);
    EXPECT_EQ(q->valueAt(3, 0).toInt(), 50);
    q->cancelUpdates();
    // The removed row is back, and so are the rows read after the change.
    EXPECT_EQ(q->recordCount(), 8);
    EXPECT_EQ(q->valueAt(1, 0).toInt(), 20);
    EXPECT_EQ(q->valueAt(7, 0).toInt(), 80);
}

TEST_F(DbPaging, AFailedPageKeepsTheRowsReadAndCanBeTriedAgain)
{
    // The sixth row divides by zero while the flag is set: set after the first page, the second fails.
    admin(QStringLiteral("CREATE TABLE korva.t_pagina_falha (falha int); INSERT INTO korva.t_pagina_falha VALUES (0);"
                         "GRANT ALL ON korva.t_pagina_falha TO korva_user;"));
    q->setSql({QStringLiteral("SELECT g * 10 AS codigo, 60 / (g * 10 - 60 * (SELECT falha FROM korva.t_pagina_falha)) AS x"),
               QStringLiteral("  FROM generate_series(1, 11) g WHERE g * 10 > :APOS"), QStringLiteral(" ORDER BY codigo"),
               QStringLiteral(" LIMIT CAST(:LIMITE AS BIGINT)")});
    q->open();
    ASSERT_EQ(q->recordCount(), 4);
    admin(QStringLiteral("UPDATE korva.t_pagina_falha SET falha = 1"));
    int appends = 0;
    QObject::connect(q.get(), &Query::rowsAboutToBeAppended, [&] { ++appends; });
    EXPECT_THROW(q->fetchMore(), DbError);
    EXPECT_EQ(appends, 0);
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_TRUE(q->canFetchMore());
    EXPECT_EQ(q->paramByName(QStringLiteral("APOS")).value().toInt(), 0);
    EXPECT_EQ(q->paramByName(QStringLiteral("LIMITE")).value().toInt(), 4);
    // Once the cause is gone the same page reads on from where the rows stopped.
    admin(QStringLiteral("UPDATE korva.t_pagina_falha SET falha = 0"));
    q->fetchMore();
    EXPECT_EQ(q->recordCount(), 8);
    EXPECT_EQ(q->valueAt(4, 0).toInt(), 50);
    EXPECT_EQ(appends, 1);
}

// A list read a number of its keys at a time (the keys known first, in the list's order): each
// page takes its keys; a page that finds nothing still moves on; walking past the rows read,
// reopening and reading the rest work as with keyed pages.
TEST_F(DbPaging, PagesOfAKeyList)
{
    Query k(*database);
    k.setSql({QStringLiteral("SELECT g * 10 AS codigo, 'n' || g AS nome FROM generate_series(1, 11) g"),
              QStringLiteral(" WHERE g * 10 IN (SELECT CAST(K.N AS INT) FROM UNNEST(STRING_TO_ARRAY(:CHAVES, ',')) K(N))"),
              QStringLiteral(" ORDER BY codigo DESC")});
    // keys in the list's order; 75 and 76 are no row: their page reads nothing
    const QStringList keys{"110", "100", "90", "80", "76", "75", "70", "60", "50", "40", "30", "20", "10"};
    auto pages = std::make_shared<KeyListPages>(QStringLiteral("CHAVES"), keys, 2);
    EXPECT_EQ(pages->pageCount(), 7);
    k.paging.source = pages;
    StatementCounter counter(*database);
    k.open();
    EXPECT_EQ(counter.total(), 1);
    EXPECT_EQ(k.recordCount(), 2);
    ASSERT_TRUE(k.canFetchMore());
    k.fetchMore();
    EXPECT_EQ(k.recordCount(), 4);
    k.fetchMore();   // 76, 75
    EXPECT_EQ(k.recordCount(), 4);
    EXPECT_TRUE(k.canFetchMore());
    // next() at the end of the rows read reads the next page
    k.setRecNo(4);
    k.next();
    EXPECT_EQ(k.field(0).asInteger(), 70);
    EXPECT_EQ(k.recordCount(), 6);
    // the rest in one round trip
    const int before = counter.total();
    k.fetchAll();
    EXPECT_EQ(counter.total(), before + 1);
    EXPECT_FALSE(k.canFetchMore());
    QStringList codigos;
    for (int r = 0; r < k.recordCount(); ++r)
        codigos << k.valueAt(r, 0).toString();
    EXPECT_EQ(codigos.join(','), "110,100,90,80,70,60,50,40,30,20,10");
    // A reopen at row 9 starts from the first page again and reads up to its row.
    k.setRecNo(9);
    k.refresh();
    EXPECT_EQ(k.recNo(), 9);
    EXPECT_EQ(k.field(0).asInteger(), 30);
    EXPECT_TRUE(k.canFetchMore());
    // The last page that finds nothing tells those who wait for the end.
    Query e(*database);
    e.setSql(k.sql());
    e.paging.source = std::make_shared<KeyListPages>(QStringLiteral("CHAVES"), QStringList{"10", "75"}, 1);
    e.open();
    int told = 0;
    QObject::connect(&e, &Query::dataChanged, [&] { ++told; });
    e.fetchMore();
    EXPECT_FALSE(e.canFetchMore());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(e.recordCount(), 1);
    // No key at all: one page of nothing.
    Query n(*database);
    n.setSql(k.sql());
    n.paging.source = std::make_shared<KeyListPages>(QStringLiteral("CHAVES"), QStringList{}, 5);
    n.open();
    EXPECT_TRUE(n.isEmpty());
    EXPECT_FALSE(n.canFetchMore());
}

TEST_F(DbPaging, PlannerSettingsHoldForEachRunOfTheTextAlone)
{
    const QString fora = database->scalar(QStringLiteral("SELECT current_setting('join_collapse_limit')")).toString();
    ASSERT_NE(fora, "1");
    q->setSql({QStringLiteral("SELECT g * 10 AS codigo, current_setting('join_collapse_limit') AS limite"),
               QStringLiteral("  FROM generate_series(1, 11) g WHERE g * 10 > :APOS ORDER BY codigo"),
               QStringLiteral(" LIMIT CAST(:LIMITE AS BIGINT)")});
    q->plannerSettings = {{QStringLiteral("join_collapse_limit"), QStringLiteral("1")}};
    q->open();
    q->fetchMore();
    ASSERT_EQ(q->recordCount(), 8);
    for (int r = 0; r < q->recordCount(); ++r)
        EXPECT_EQ(q->valueAt(r, 1).toString(), "1") << "row " << r;
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT current_setting('join_collapse_limit')")).toString(), fora);
    // A run that fails inside a transaction: the rollback takes the setting back.
    Query falha(*database);
    falha.setSql({QStringLiteral("SELECT 1 / (g - 3) FROM generate_series(1, 5) g")});
    falha.plannerSettings = q->plannerSettings;
    database->startTransaction();
    EXPECT_THROW(falha.open(), DbError);
    database->rollback();
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT current_setting('join_collapse_limit')")).toString(), fora);
    EXPECT_THROW(falha.open(), DbError);   // and outside one, the reset after the failure
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT current_setting('join_collapse_limit')")).toString(), fora);
}

// A list read by pages of keys: its pages run on the statement prepared for them, while the
// rest read at once (thousands of keys) is planned for its own values when the list asks so.
#include "platform/db/key_pages.h"
#include "tests/support/test_db.h"

using namespace korva;
using korva::test::DbTest;

TEST_F(DbTest, RestOfAListByPagesIsPlannedForItsOwnKeys)
{
    db::Query q(*database);
    q.setSql({QStringLiteral("SELECT g AS codigo FROM generate_series(1, 40) g"),
              QStringLiteral(" WHERE g = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS INT[]))"),
              QStringLiteral(" ORDER BY codigo /* paginas */")});
    QStringList keys;
    for (int k = 1; k <= 40; ++k)
        keys << QString::number(k);
    q.paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), keys, 2);
    q.paging.restPlannedPerRun = true;
    // Runs of the prepared statement of the pages.
    auto runs = [this] {
        return database->scalar(QStringLiteral("SELECT COALESCE(SUM(generic_plans + custom_plans), 0) FROM pg_prepared_statements"
                                               " WHERE statement LIKE '%/* paginas */%' AND statement NOT LIKE '%prepared_statements%'"))
            .toInt();
    };
    q.open();
    for (int i = 0; i < 3; ++i)
        q.fetchMore();
    const int paginas = runs();
    ASSERT_GE(paginas, 3);
    q.fetchAll();
    EXPECT_EQ(runs(), paginas);
    EXPECT_EQ(q.recordCount(), 40);
    EXPECT_EQ(q.planning, db::Planning::Reused);
    // A reading of the pages again goes back to the prepared statement.
    q.close();
    q.open();
    q.fetchMore();
    EXPECT_EQ(runs(), paginas + 2);
}

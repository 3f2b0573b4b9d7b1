// The grid's own sort by a column and the footer of a list whose last pages are still coming.
#include "platform/db/key_pages.h"
#include "platform/ui/data_grid.h"
#include "tests/framework/test_screens.h"
#include <QApplication>

using namespace korva;
using namespace korva::test;

namespace {

// Nine rows of a numeric, a text and a date column with nulls and equal values; read by a page
// of three keys at a time.
const QStringList kRows{
    QStringLiteral("SELECT k AS chave, v AS valor, t AS texto, d AS dia FROM (VALUES"),
    QStringLiteral("  (1, 10.5, 'b', DATE '2024-05-03'), (2, NULL, 'a', NULL), (3, 2, 'c', DATE '2024-05-01'),"),
    QStringLiteral("  (4, 10.5, NULL, DATE '2024-05-02'), (5, -1, 'B', DATE '2024-05-03'), (6, 100, 'ab', DATE '2023-12-31'),"),
    QStringLiteral("  (7, 2, 'c', DATE '2024-05-01'), (8, 9, 'z', DATE '2025-01-01'), (9, 10.5, 'a', DATE '2024-05-02')) X(k, v, t, d)"),
    QStringLiteral(" WHERE k IN (SELECT CAST(K.N AS INT) FROM UNNEST(STRING_TO_ARRAY(:CHAVES, ',')) K(N))"),
    QStringLiteral(" ORDER BY k"),
};

std::vector<int> shownKeys(const ui::DataGrid& g, const db::Query& q)
{
    std::vector<int> out;
    for (int r : g.shownRecords())
        out.push_back(q.valueAt(r, 0).toInt());
    return out;
}

} // namespace

TEST_F(FormsTest, GridSortsEveryRecordByAColumnKeepingEqualValuesInOrder)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSql(kRows);
    QStringList keys;
    for (int k = 1; k <= 9; ++k)
        keys << QString::number(k);
    q.paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), keys, 3);
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    grid.resize(500, 300);
    ASSERT_TRUE(q.canFetchMore());
    EXPECT_EQ(q.recordCount(), 3);
    // The sort is of the whole list: the rest is read first.
    struct Case { int column; Qt::SortOrder order; std::vector<int> keys; };
    const Case cases[] = {
        {1, Qt::AscendingOrder, {2, 5, 3, 7, 8, 1, 4, 9, 6}},    // numbers as numbers, null first, ties in order
        {1, Qt::DescendingOrder, {6, 1, 4, 9, 8, 3, 7, 5, 2}},   // reversed, ties still in the query's order
        {3, Qt::AscendingOrder, {2, 6, 3, 7, 4, 9, 1, 5, 8}},    // dates as dates
        {0, Qt::DescendingOrder, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        grid.setSortColumn(c.column, c.order);
        EXPECT_FALSE(q.canFetchMore());
        EXPECT_EQ(shownKeys(grid, q), c.keys) << c.column;
        EXPECT_TRUE(grid.column(c.column).sorted);
        // the grid's rows follow the order shown
        EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QString::number(c.keys.front()));
    }
    // Texts: null first; the user's own collation decides the rest, equal texts keep their order.
    grid.setSortColumn(2);
    const std::vector<int> t = shownKeys(grid, q);
    EXPECT_EQ(t.front(), 4);
    EXPECT_EQ(t.back(), 8);
    EXPECT_LT(std::find(t.begin(), t.end(), 3) - t.begin(), std::find(t.begin(), t.end(), 7) - t.begin());
    // A filter applies over the sorted records; -1 goes back to the query's order.
    grid.setSortColumn(1, Qt::DescendingOrder);
    grid.setFilterText(2, QStringLiteral("a"));
    EXPECT_EQ(shownKeys(grid, q), (std::vector<int>{6, 9, 2}));
    grid.clearFilter();
    grid.setSortColumn(-1);
    EXPECT_EQ(shownKeys(grid, q), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(grid.column(1).sorted);
}

TEST_F(FormsTest, FooterSaysItIsWorkedOutWhilePagesAreLeftAndSumsTheWholeListAfter)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSql(kRows);
    q.paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"),
                                                         QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 4);
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    ui::GridColumn& valor = grid.column(1);
    valor.footerSum = true;
    grid.footerPendingText = QStringLiteral("Calculando...");
    grid.setFooterVisible(true);
    grid.resize(500, 300);
    grid.show();
    QApplication::processEvents();
    // The footer leaves the rest to be read by whoever reads it.
    EXPECT_TRUE(q.canFetchMore());
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("Calculando..."));
    q.fetchMore();
    EXPECT_EQ(grid.footerText(1), QStringLiteral("Calculando..."));
    q.fetchMore();
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(q.recordCount(), 9);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("143,50"));   // 10.5 x 3 + 2 x 2 - 1 + 100 + 9
    // Without the text the footer reads the rest itself, as before.
    q.close();
    grid.footerPendingText.clear();
    q.open();
    grid.setFooterVisible(false);
    grid.setFooterVisible(true);
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(grid.footerText(1), QStringLiteral("143,50"));
}

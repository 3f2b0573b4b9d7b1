#include "platform/ui/data_grid.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>

using namespace korva;
using namespace korva::test;

namespace {

struct GridFixture {
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    db::UpdateSql upd;
    ui::DataGrid grid;
    GridFixture()
    {
        setupCadastro(q, upd);
        q.open();
        grid.setQuery(&q);
        grid.resize(600, 300);
    }
    QString text(int row, int col) { return grid.model()->index(row, col).data().toString(); }
};

} // namespace

TEST_F(FormsTest, GridShowsTheQueryWithConfiguredColumns)
{
    GridFixture g;
    // Without configuration: every visible field.
    EXPECT_EQ(g.grid.columnCount(), 5);
    EXPECT_EQ(g.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));

    g.grid.addColumn(QStringLiteral("nome"), QStringLiteral("Nome do item"), 180);
    ui::GridColumn& valor = g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    valor.displayFormat = QStringLiteral("#,##0.00");
    valor.footerSum = true;
    g.grid.columnsChanged();
    g.grid.setFooterVisible(true);
    EXPECT_EQ(g.grid.columnCount(), 2);
    EXPECT_EQ(g.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome do item"));
    EXPECT_EQ(g.grid.horizontalHeader()->sectionSize(0), 180);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("BETA"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("30,00"));
    EXPECT_EQ(g.grid.footerText(1), QStringLiteral("60,00"));
    EXPECT_EQ(g.grid.footerText(0), QString());

    // Per-row colours.
    g.grid.rowStyle = [&](int row, ui::RowStyle& s) {
        if (g.q.valueAt(row, g.q.fieldByName(QStringLiteral("ATIVO")).index()).toInt() == 0)
            s.foreground = Qt::red;
    };
    EXPECT_EQ(g.grid.model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(g.grid.model()->index(0, 0).data(Qt::ForegroundRole).isValid());

    // A changed row shows at once and the footer follows it.
    g.q.setRecNo(2);
    g.q.fieldByName(QStringLiteral("VALOR")).setAsFloat(1000);
    g.q.post();
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1.000,00"));
    EXPECT_EQ(g.grid.footerText(1), QStringLiteral("1.030,00"));

    // Bands make the header taller.
    int plain = g.grid.horizontalHeader()->sizeHint().height();
    g.grid.setBands({{QStringLiteral("Item"), 0, 2}});
    EXPECT_GT(g.grid.horizontalHeader()->sizeHint().height(), plain);
    // Painted with bands and footer: the footer sits under the rows, above nothing else.
    g.grid.show();
    QApplication::processEvents();
    EXPECT_FALSE(g.grid.grab().toImage().isNull());
    EXPECT_LT(g.grid.viewport()->geometry().bottom(), g.grid.height() - 10);
}

TEST_F(FormsTest, GridSelectionFollowsTheQueryBothWays)
{
    GridFixture g;
    g.grid.selectRow(2);
    EXPECT_EQ(g.q.recNo(), 3);
    g.q.first();
    EXPECT_EQ(g.grid.currentIndex().row(), 0);
    EXPECT_EQ(g.grid.selectedRows(), QList<int>{0});

    g.grid.setMultiSelect(true);
    g.grid.selectRow(0);
    g.grid.selectRow(2, true);
    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{0, 2}));
}

TEST_F(FormsTest, GridCheckBoxColumnWritesTheFieldUnlessReadOnly)
{
    GridFixture g;
    g.grid.addColumn(QStringLiteral("NOME"));
    ui::GridColumn& ativo = g.grid.addColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"));
    ativo.checkBox = true;
    ativo.readOnly = false;
    QModelIndex cell = g.grid.model()->index(1, 1);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(g.grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(g.grid.model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.q.recNo(), 2);
    EXPECT_EQ(g.q.fieldByName(QStringLiteral("ATIVO")).asInteger(), 1);
    EXPECT_TRUE(g.q.updatesPending());
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    g.grid.setReadOnly(true);
    EXPECT_FALSE(g.grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(g.grid.model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(g.q.fieldByName(QStringLiteral("ATIVO")).asInteger(), 1);
}

TEST_F(FormsTest, GridColumnStaysValidWhileMoreColumnsAreAdded)
{
    GridFixture g;
    ui::GridColumn& first = g.grid.addColumn(QStringLiteral("NOME"));
    for (int i = 0; i < 64; ++i)
        g.grid.addColumn(QStringLiteral("VALOR"));
    first.caption = QStringLiteral("Nome do item");    // configured after the others, as screens do
    g.grid.columnsChanged();
    EXPECT_EQ(g.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome do item"));
    EXPECT_EQ(g.grid.model()->index(0, 65).data(), QVariant());   // past the last column: nothing
}

TEST_F(FormsTest, GridAndDataSourceLetGoOfAQueryThatIsDestroyed)
{
    auto* q = new db::Query(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(*q, upd);
    q->open();
    ui::DataSource ds(nullptr, q);
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    int resets = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    delete q;
    EXPECT_EQ(ds.query(), nullptr);
    EXPECT_EQ(resets, 1);                  // the view was told, not left with three stale rows
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

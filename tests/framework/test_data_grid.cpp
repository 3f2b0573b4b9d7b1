#include "platform/ui/data_grid.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include "tests/support/statement_counter.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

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

// Captions measured once are reused: a caption changed, a larger font, a sort arrow are
// measured again.
TEST_F(FormsTest, GridCaptionSizesFollowCaptionFontAndSortArrow)
{
    GridFixture g;
    ui::GridColumn& nome = g.grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 10);
    g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Nome"), 10);   // the same caption
    g.grid.columnsChanged();
    QHeaderView* h = g.grid.horizontalHeader();
    const int curta = h->sectionSizeHint(0);
    const int altura = h->sizeHint().height();
    EXPECT_EQ(h->sectionSizeHint(1), curta);
    nome.caption = QStringLiteral("Nome do item do pedido");
    g.grid.columnsChanged();
    EXPECT_GT(h->sectionSizeHint(0), curta);
    EXPECT_EQ(h->sectionSizeHint(1), curta);
    EXPECT_GE(h->sectionSize(0), h->sectionSizeHint(0)) << "never narrower than its caption";

    const QFont antes = h->font();
    QFont grande = antes;
    grande.setPointSizeF(antes.pointSizeF() * 2);
    h->setFont(grande);
    EXPECT_GT(h->sectionSizeHint(1), curta);
    EXPECT_GT(h->sizeHint().height(), altura);
    h->setFont(antes);
    EXPECT_EQ(h->sectionSizeHint(1), curta);

    h->setSortIndicatorShown(true);
    EXPECT_GT(h->sectionSizeHint(1), curta) << "room for the sort arrow";
}

// Columns set at once are the grid's columns in their order, as configured, on the rows as
// shown (the current row kept); none set: the query's fields again.
TEST_F(FormsTest, GridColumnsSetAtOnceReplaceThemInTheirOrder)
{
    GridFixture g;
    g.grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 150);
    g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90).displayFormat = QStringLiteral("#,##0.00");
    g.q.setRecNo(2);
    std::vector<ui::GridColumn> trocadas{g.grid.column(1), g.grid.column(0)};
    trocadas[0].caption = QStringLiteral("Valor do item");
    trocadas[1].fieldName = QStringLiteral("nome");
    g.grid.setColumns(trocadas);
    EXPECT_EQ(g.grid.columnCount(), 2);
    EXPECT_EQ(g.grid.column(1).fieldName, QStringLiteral("NOME"));
    EXPECT_EQ(g.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Valor do item"));
    EXPECT_GE(g.grid.horizontalHeader()->sectionSize(0), 90);   // as wide as its caption
    EXPECT_EQ(g.grid.horizontalHeader()->sectionSize(1), 150);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("30,00"));
    EXPECT_EQ(g.text(1, 1), g.q.valueAt(1, g.q.fieldByName(QStringLiteral("NOME")).index()).toString());
    EXPECT_EQ(g.grid.currentIndex().row(), 1);
    EXPECT_EQ(g.q.recNo(), 2);
    g.grid.setColumns({});
    EXPECT_EQ(g.grid.columnCount(), 5);
    EXPECT_EQ(g.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
}

// A column is never narrower than the figures and dates its first rows show (as formatted), codes
// held as text included; names and words keep the column's own width.
TEST_F(FormsTest, GridColumnsWidenToTheirFiguresNotToTheirWords)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSqlText(QStringLiteral(
        "SELECT * FROM (VALUES ('SABOR DO CAMPO COMERCIO DE ALIMENTOS LTDA', '12.345.678/0001-90',"
        " timestamp '2026-11-03 14:22:05', 1234567.5::numeric, 123456789::numeric)) V(NOME, CGC, DATA, VALOR, CODIGO)"));
    q.open();
    q.fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("#,##0.00");
    ui::DataGrid grid;
    grid.setQuery(&q);
    for (const char* f : {"NOME", "CGC", "DATA", "VALOR", "CODIGO"})
        grid.addColumn(QString::fromLatin1(f), QStringLiteral("x"), 20);
    grid.columnsChanged();
    const QFontMetrics fm = grid.fontMetrics();
    const auto largura = [&](int c) { return grid.horizontalHeader()->sectionSize(c); };
    EXPECT_LT(largura(0), fm.horizontalAdvance(QStringLiteral("SABOR DO CAMPO")));
    EXPECT_GE(largura(1), fm.horizontalAdvance(QStringLiteral("12.345.678/0001-90")) + 10);
    EXPECT_GE(largura(2), fm.horizontalAdvance(QStringLiteral("03/11/2026 14:22:05")) + 10);
    EXPECT_GE(largura(3), fm.horizontalAdvance(QStringLiteral("1.234.567,50")) + 10);
    EXPECT_GE(largura(4), fm.horizontalAdvance(QStringLiteral("123456789")) + 10);
    // The row being edited shows what was typed: a figure typed in place of the name counts.
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setValue(db::Value(QStringLiteral("9876543210 9876543210")));
    grid.columnsChanged();
    EXPECT_GE(largura(0), fm.horizontalAdvance(QStringLiteral("9876543210 9876543210")) + 10);
    q.cancel();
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

// Columns added in a batch reach the view when it ends, the same as added one by one: titles,
// widths, the check-box column and a caption set after the others; the view never sees more
// columns than it was told of while the batch runs.
TEST_F(FormsTest, GridColumnsAddedInABatchEqualThoseAddedOneByOne)
{
    GridFixture um, lote;
    auto configura = [](ui::DataGrid& g) {
        ui::GridColumn& nome = g.addColumn(QStringLiteral("NOME"));
        ui::GridColumn& ativo = g.addColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 40);
        ativo.checkBox = true;
        ativo.readOnly = false;
        g.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
        nome.caption = QStringLiteral("Nome do item");
    };
    configura(um.grid);
    um.grid.columnsChanged();
    {
        ui::DataGrid::ColumnBatch batch(lote.grid);
        {
            ui::DataGrid::ColumnBatch inner(lote.grid);
            configura(lote.grid);
        }
        // Still inside the outer batch: the query's own columns are gone, the configured ones not shown yet.
        EXPECT_EQ(lote.grid.model()->columnCount(), 0);
        EXPECT_EQ(lote.grid.horizontalHeader()->count(), 0);
    }
    ASSERT_EQ(lote.grid.model()->columnCount(), 3);
    ASSERT_EQ(lote.grid.horizontalHeader()->count(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(lote.grid.model()->headerData(c, Qt::Horizontal).toString(),
                  um.grid.model()->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(lote.grid.horizontalHeader()->sectionSize(c), um.grid.horizontalHeader()->sectionSize(c)) << c;
        EXPECT_EQ(lote.text(1, c), um.text(1, c));
    }
    EXPECT_EQ(lote.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome do item"));
    const QModelIndex cell = lote.grid.model()->index(1, 1);
    EXPECT_TRUE(lote.grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(lote.grid.editTriggers(), um.grid.editTriggers());
}

// A whole set given inside a batch is shown at once; columns added after it wait for the
// batch's end, so the view never counts columns it was not told of.
TEST_F(FormsTest, GridColumnsSetInsideABatchThenAddedReachTheViewWhenTheBatchEnds)
{
    GridFixture g;
    g.grid.addColumn(QStringLiteral("NOME"));
    g.grid.addColumn(QStringLiteral("VALOR"));
    g.grid.addColumn(QStringLiteral("ATIVO"));
    {
        ui::DataGrid::ColumnBatch batch(g.grid);
        g.grid.setColumns({g.grid.column(0)});
        EXPECT_EQ(g.grid.model()->columnCount(), 1);
        g.grid.addColumn(QStringLiteral("VALOR"));
        g.grid.addColumn(QStringLiteral("ATIVO"));
        EXPECT_EQ(g.grid.model()->columnCount(), 1);
        EXPECT_EQ(g.grid.horizontalHeader()->count(), 1);
    }
    EXPECT_EQ(g.grid.model()->columnCount(), 3);
    EXPECT_EQ(g.grid.horizontalHeader()->count(), 3);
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

// A grid is built once per open and once per close of its query, and its sums follow a post.
TEST_F(FormsTest, GridIsBuiltOncePerOpenAndClose)
{
    GridFixture g;
    ui::GridColumn& valor = g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    valor.displayFormat = QStringLiteral("#,##0.00");
    valor.footerSum = true;
    g.grid.columnsChanged();
    g.grid.setFooterVisible(true);
    int resets = 0;
    QObject::connect(g.grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    g.q.close();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(g.grid.model()->rowCount(), 0);
    g.q.open();
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(g.grid.model()->rowCount(), 3);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("30,00"));
    g.q.reopen();
    EXPECT_EQ(resets, 3);
    g.q.close();
    g.q.close();
    EXPECT_EQ(resets, 4);
    g.q.open();
    EXPECT_EQ(resets, 5);

    // A post tells the state alone: the row and the sums show the posted value.
    const QString antes = g.grid.footerText(0);
    g.q.setRecNo(2);
    g.q.edit();
    g.q.fieldByName(QStringLiteral("VALOR")).setAsFloat(130);
    g.q.post();
    EXPECT_EQ(resets, 5);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("130,00"));
    EXPECT_NE(g.grid.footerText(0), antes);
    EXPECT_EQ(g.grid.footerText(0), QStringLiteral("160,00"));
}

namespace {

// Children of the three records (by CODIGO): two under BETA, none under ALFA, one under GAMA.
struct DetailFixture : GridFixture {
    db::Query children{nullptr, QStringLiteral("Data_Base")};
    DetailFixture()
    {
        children.setSqlText(QStringLiteral(
            "SELECT * FROM (VALUES (1, 'PARAFUSO', 2.5), (3, 'PORCA', 4.0), (1, 'ARRUELA', 1.25)) AS t (codigo, item, qtd)"
            " ORDER BY codigo, item"));
        children.open();
        grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 120);
        ui::GridColumn& valor = grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
        valor.displayFormat = QStringLiteral("#,##0.00");
        valor.footerSum = true;
        ui::GridDetailLevel level;
        level.query = &children;
        level.masterField = QStringLiteral("CODIGO");
        level.detailField = QStringLiteral("CODIGO");
        ui::GridColumn item;
        item.fieldName = QStringLiteral("ITEM");
        item.caption = QStringLiteral("Item");
        ui::GridColumn qtd;
        qtd.fieldName = QStringLiteral("QTD");
        qtd.caption = QStringLiteral("Qtde");
        qtd.displayFormat = QStringLiteral("#,##0.000");
        qtd.footerSum = true;
        qtd.footerFormat = qtd.displayFormat;
        level.columns = {item, qtd};
        grid.setDetailLevel(std::move(level));
    }
    // What each view row shows: a record's name, or its children's titles, one child, sums.
    QStringList rows()
    {
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            switch (grid.rowKind(r)) {
            case ui::GridRowKind::Record: out << text(r, 0); break;
            case ui::GridRowKind::DetailTitle: out << QStringLiteral("[titles]"); break;
            case ui::GridRowKind::Detail:
                out << QStringLiteral("  ") + grid.detailText(grid.childRowOfRow(r), 0) + QLatin1Char(' ') +
                           grid.detailText(grid.childRowOfRow(r), 1);
                break;
            case ui::GridRowKind::DetailFooter:
                out << QStringLiteral("[sum ") + QString::number(grid.detailSum(grid.recordOfRow(r), 1)) +
                           QLatin1Char(']');
                break;
            }
        return out;
    }
};

} // namespace

TEST_F(FormsTest, GridChildLevelExpandsByClickAndKeysWithoutReadingAgain)
{
    DetailFixture g;
    g.grid.show();
    QApplication::processEvents();
    StatementCounter sent(*database);
    EXPECT_EQ(g.rows(), (QStringList{"BETA", "ALFA", "GAMA"}));
    EXPECT_EQ(g.grid.childRows(1).size(), 0u);
    EXPECT_TRUE(g.grid.verticalHeader()->isVisible());

    // A click on the record's button expands it; its children follow it with titles and sums.
    emit g.grid.verticalHeader()->sectionClicked(0);
    EXPECT_TRUE(g.grid.expanded(0));
    EXPECT_EQ(g.rows(), (QStringList{"BETA", "[titles]", "  ARRUELA 1,250", "  PARAFUSO 2,500", "[sum 3.75]", "ALFA",
                                     "GAMA"}));
    EXPECT_EQ(g.grid.rowOfRecord(2), 6);
    EXPECT_FALSE(g.grid.model()->flags(g.grid.model()->index(2, 1)) & Qt::ItemIsEditable);
    // A record without children has nothing to expand.
    emit g.grid.verticalHeader()->sectionClicked(5);
    EXPECT_FALSE(g.grid.expanded(1));

    // Keys: "+" on the current record expands it, "-" collapses; a child row belongs to its record.
    g.grid.setFocus();
    g.grid.selectRow(2);
    EXPECT_EQ(g.q.recNo(), 3);
    keyClick(&g.grid, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_TRUE(g.grid.expanded(2));
    EXPECT_EQ(g.rows().mid(6), (QStringList{"GAMA", "[titles]", "  PORCA 4,000", "[sum 4]"}));
    g.grid.setCurrentIndex(g.grid.model()->index(3, 0));    // BETA's second child
    EXPECT_EQ(g.q.recNo(), 1);
    EXPECT_EQ(g.grid.selectedRows(), QList<int>{0});
    keyClick(&g.grid, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    EXPECT_FALSE(g.grid.expanded(0));
    EXPECT_EQ(g.grid.currentIndex().row(), 0);
    g.grid.setAllExpanded(false);
    EXPECT_EQ(g.rows(), (QStringList{"BETA", "ALFA", "GAMA"}));
    g.grid.setAllExpanded(true);
    EXPECT_EQ(g.rows().size(), 10);
    // The children were read once, before: expanding and collapsing sent nothing.
    EXPECT_EQ(sent.total(), 0) << sent.statements().join("\n").toStdString();
    QApplication::processEvents();
    EXPECT_FALSE(g.grid.grab().toImage().isNull());

    // The children's query read again: the grid follows it.
    g.children.close();
    EXPECT_EQ(g.rows(), (QStringList{"BETA", "ALFA", "GAMA"}));
}

TEST_F(FormsTest, GridFilterRowShowsOnlyMatchingRecords)
{
    DetailFixture g;
    g.grid.setFilterRowVisible(true);
    g.grid.show();
    QApplication::processEvents();
    QLineEdit* nome = g.grid.filterEditor(0);
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->objectName(), QStringLiteral("Filtro_NOME"));
    EXPECT_TRUE(nome->isVisible());
    g.grid.setExpanded(0, true);
    g.q.setRecNo(1);
    g.grid.resize(600, 170);      // the rows need the scroll bar until the filter leaves one
    QApplication::processEvents();
    EXPECT_TRUE(g.grid.verticalScrollBar()->isVisible());

    // Typed text filters on Enter, letter case aside: "a" keeps the names with an "a".
    nome->setText(QStringLiteral("A"));
    emit nome->returnPressed();
    EXPECT_EQ(g.rows(), (QStringList{"BETA", "[titles]", "  ARRUELA 1,250", "  PARAFUSO 2,500", "[sum 3.75]", "ALFA",
                                     "GAMA"}));
    nome->setText(QStringLiteral("lf"));
    emit nome->returnPressed();
    EXPECT_EQ(g.rows(), QStringList{"ALFA"});
    EXPECT_EQ(g.grid.shownRecords(), std::vector<int>{1});
    // The scroll bar went: the titles (and what they tell the rows' painting) are as wide as
    // the rows' area again.
    QApplication::processEvents();
    EXPECT_FALSE(g.grid.verticalScrollBar()->isVisible());
    EXPECT_EQ(g.grid.horizontalHeader()->width(), g.grid.viewport()->width());
    // The current record was filtered out: the first shown one is current.
    EXPECT_EQ(g.q.recNo(), 2);
    EXPECT_EQ(g.grid.footerText(1), QStringLiteral("30,00"));    // the footer sums what shows
    EXPECT_EQ(g.grid.shownPosition(1), 0);
    EXPECT_EQ(g.grid.rowOfRecord(0), -1);

    // Two columns: both must match; formatted numbers match as shown.
    g.grid.setFilterText(0, QString());
    g.grid.setFilterText(1, QStringLiteral("0,00"));
    EXPECT_EQ(g.grid.shownRecords(), (std::vector<int>{0, 1, 2}));
    g.grid.setFilterText(1, QStringLiteral("20,"));
    EXPECT_EQ(g.rows(), QStringList{"GAMA"});
    g.grid.setFilterText(0, QStringLiteral("beta"));
    EXPECT_TRUE(g.grid.shownRecords().empty());
    EXPECT_EQ(g.grid.footerText(1), QStringLiteral("0,00"));
    g.grid.clearFilter();
    EXPECT_EQ(g.grid.shownRecords(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(nome->text().isEmpty());
    // The filter row makes the header taller; without it the boxes go.
    const int tall = g.grid.horizontalHeader()->sizeHint().height();
    g.grid.setFilterRowVisible(false);
    EXPECT_LT(g.grid.horizontalHeader()->sizeHint().height(), tall);
    EXPECT_EQ(g.grid.filterEditor(0), nullptr);
}

TEST_F(FormsTest, GridOverAPagedQueryReadsPagesAsItScrolls)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSql({QStringLiteral("SELECT g AS codigo, 'item ' || g AS nome, g * 2 AS valor FROM generate_series(1, 45) g"),
              QStringLiteral(" WHERE g > :APOS"), QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral(" ORDER BY codigo"),
              QStringLiteral(" LIMIT CAST(:LIMITE AS BIGINT)")});
    q.paging = db::Paging{QStringLiteral("CODIGO"), QStringLiteral("APOS"), QStringLiteral("LIMITE"), db::Value(0), 20};
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    grid.resize(400, 200);
    grid.show();
    QApplication::processEvents();
    QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->rowCount(), 20);
    EXPECT_TRUE(m->canFetchMore({}));

    // The view scrolled to its end reads the next page; the selection and the current row stay.
    q.setRecNo(5);
    grid.selectionModel()->select(m->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(grid.isRecordSelected(3));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 40);
    EXPECT_EQ(m->index(39, 1).data().toString(), QStringLiteral("item 40"));
    EXPECT_TRUE(grid.isRecordSelected(3));
    EXPECT_EQ(q.recNo(), 5);

    // A filter is about the whole list: the rest is read before it applies.
    grid.setFilterText(1, QStringLiteral("item 4"));
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(q.recordCount(), 45);
    std::vector<int> shown;
    for (int r : grid.shownRecords())
        shown.push_back(q.valueAt(r, 0).toInt());
    EXPECT_EQ(shown, (std::vector<int>{4, 40, 41, 42, 43, 44, 45}));
    grid.clearFilter();

    // Selecting all selects every record, those not read yet too.
    grid.setMultiSelect(true);
    q.close();
    q.open();
    ASSERT_EQ(m->rowCount(), 20);
    grid.selectAll();
    EXPECT_EQ(m->rowCount(), 45);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 45);

    // Footer sums too: shown on a paged list, or the list opened under them.
    q.close();
    q.open();
    ui::GridColumn& valor = grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    valor.footerSum = true;
    grid.columnsChanged();
    ASSERT_EQ(q.recordCount(), 20);
    grid.setFooterVisible(true);
    EXPECT_EQ(q.recordCount(), 45);
    EXPECT_EQ(m->rowCount(), 45);
    EXPECT_DOUBLE_EQ(grid.columnSum(0), 45 * 46.0);
    q.close();
    q.open();
    EXPECT_EQ(q.recordCount(), 45);
    EXPECT_DOUBLE_EQ(grid.columnSum(0), 45 * 46.0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Groups: a header row per value of the group column, in the order the values first come,
// with the records of the group under it; the header is neither current nor selected, and the
// rows, the cursor and the selection still name the records.
TEST_F(FormsTest, GridGroupsRecordsUnderAHeaderPerValue)
{
    GridFixture g;
    g.grid.addColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 50).visible = false;
    g.grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 120);
    g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90).footerSum = true;
    g.grid.columnsChanged();
    g.grid.setFooterVisible(true);
    g.grid.setMultiSelect(true);
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < g.grid.model()->rowCount(); ++r)
            out << (g.grid.rowKind(r) == ui::GridRowKind::GroupHeader ? QLatin1Char('[') + g.grid.groupText(r) + QLatin1Char(']')
                                                                      : g.text(r, 1));
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{"BETA", "ALFA", "GAMA"}));
    g.grid.setGroupField(QStringLiteral("ativo"));
    g.grid.show();
    QApplication::processEvents();
    EXPECT_EQ(rows(), (QStringList{"[Ativo: 1]", "BETA", "GAMA", "[Ativo: 0]", "ALFA"}));
    EXPECT_EQ(g.grid.recordOfRow(0), -1);
    EXPECT_EQ(g.grid.recordOfRow(3), -1);
    EXPECT_EQ(g.grid.rowOfRecord(1), 4);
    EXPECT_EQ(g.grid.shownRecords(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(g.grid.model()->flags(g.grid.model()->index(3, 1)), Qt::NoItemFlags);
    EXPECT_FALSE(g.grid.model()->index(3, 1).data().isValid());
    EXPECT_EQ(g.grid.footerText(2), QStringLiteral("60,00"));

    // The record of a row, by code, by key and by click; a click on a header changes nothing.
    g.grid.selectRow(1);
    EXPECT_EQ(g.q.recNo(), 2);
    EXPECT_EQ(g.grid.currentIndex().row(), 4);
    EXPECT_EQ(g.grid.selectedRows(), QList<int>{1});
    g.grid.setFocus();
    g.grid.selectRow(2);
    keyClick(&g.grid, Qt::Key_Down);
    EXPECT_EQ(g.q.recNo(), 2) << "the cursor passes over the header";
    auto click = [&](int row) {
        const QPoint at = g.grid.visualRect(g.grid.model()->index(row, 1)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, g.grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g.grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g.grid.viewport(), &release);
    };
    click(2);
    EXPECT_EQ(g.q.recNo(), 3);
    click(3);
    EXPECT_EQ(g.q.recNo(), 3);
    EXPECT_EQ(g.grid.selectedRows(), QList<int>{2});
    // Every record, and only records, is selected.
    g.grid.selectAll();
    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{0, 1, 2}));
    EXPECT_FALSE(g.grid.grab().toImage().isNull());

    // Read again with a record in another group: the grid follows it.
    g.q.setRecNo(1);
    g.q.edit();
    g.q.fieldByName(QStringLiteral("ATIVO")).setAsInteger(0);
    g.q.post();
    g.q.applyUpdates();
    g.q.close();
    g.q.open();
    EXPECT_EQ(rows(), (QStringList{"[Ativo: 0]", "BETA", "ALFA", "[Ativo: 1]", "GAMA"}));
    g.grid.setGroupField({});
    EXPECT_EQ(rows(), (QStringList{"BETA", "ALFA", "GAMA"}));
}

// A recalculation over the same rows redraws the calculated cells in place: the rows, the
// current row and a width the user gave stay; the calculated column widens to its new figures
// and the footer follows. A filtered grid builds its rows again (the values may filter others).
TEST_F(FormsTest, GridRedrawsRecalculatedValuesInPlace)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    db::UpdateSql upd;
    setupCadastro(q, upd);
    double fator = 2;
    q.addCalculatedField(QStringLiteral("CALCULADO"), db::DataType::Float);
    q.onCalcFields = [&](db::Query& d) {
        d.fieldByName(QStringLiteral("CALCULADO")).setValue(db::Value(d.fieldByName(QStringLiteral("VALOR")).asFloat() * fator));
    };
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 80);
    ui::GridColumn& calculado = grid.addColumn(QStringLiteral("CALCULADO"), QStringLiteral("C"), 20);
    calculado.displayFormat = QStringLiteral("#,##0.00");
    calculado.footerSum = true;
    grid.columnsChanged();
    grid.setFooterVisible(true);
    grid.resize(600, 300);
    grid.show();
    QApplication::processEvents();
    const auto text = [&](int row, int col) { return grid.model()->index(row, col).data().toString(); };
    EXPECT_EQ(text(1, 1), QStringLiteral("60,00"));
    EXPECT_EQ(grid.footerText(1), QStringLiteral("120,00"));
    q.setRecNo(3);
    grid.horizontalHeader()->resizeSection(0, 150);   // the user widens the names
    const int estreita = grid.horizontalHeader()->sectionSize(1);
    int resets = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    fator = 1000000;
    q.recalculate();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(text(1, 1), QStringLiteral("30.000.000,00"));
    EXPECT_EQ(grid.footerText(1), QStringLiteral("60.000.000,00"));
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 150);
    EXPECT_GT(grid.horizontalHeader()->sectionSize(1), estreita);
    EXPECT_GE(grid.horizontalHeader()->sectionSize(1),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("30.000.000,00")));

    // Rows changed by another notice: built again.
    q.close();
    q.open();
    EXPECT_GT(resets, 0);
    EXPECT_EQ(text(0, 1), QStringLiteral("10.000.000,00"));

    // Filtered on the calculated column: the recalculated values choose the rows shown.
    grid.setFilterText(1, QStringLiteral("20.000.000"));
    EXPECT_EQ(grid.shownRecords(), std::vector<int>{2});
    fator = 1;
    q.recalculate();
    EXPECT_TRUE(grid.shownRecords().empty());
    fator = 2000000;
    q.recalculate();
    EXPECT_EQ(grid.shownRecords(), std::vector<int>{0});
}

TEST_F(FormsTest, AStretchedGridKeepsItsSectionsFillingTheViewWhenReopened)
{
    GridFixture g;
    g.grid.addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
    g.grid.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 40);
    g.grid.columnsChanged();
    QHeaderView* h = g.grid.horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Stretch);
    g.grid.show();
    QApplication::processEvents();
    const auto larguras = [&] { return std::vector<int>{h->sectionSize(0), h->sectionSize(1)}; };
    const std::vector<int> antes = larguras();
    EXPECT_EQ(antes[0], antes[1]) << "stretched sections share the view whatever their own widths";
    EXPECT_GE(antes[0] + antes[1], g.grid.viewport()->width() - 1);

    // Reopened (and laid out again) the sections are not sized to their own widths on the way.
    int redimensionadas = 0;
    QObject::connect(h, &QHeaderView::sectionResized, [&] { ++redimensionadas; });
    g.q.close();
    g.q.open();
    g.grid.columnsChanged();
    QApplication::processEvents();
    EXPECT_EQ(redimensionadas, 0);
    EXPECT_EQ(larguras(), antes);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("BETA"));

    // Back to sections of their own: the widths are the columns' again.
    h->setSectionResizeMode(QHeaderView::Interactive);
    g.grid.columnsChanged();
    EXPECT_EQ(h->sectionSize(0), 300);
}

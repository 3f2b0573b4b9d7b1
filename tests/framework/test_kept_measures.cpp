// Measures the widgets keep between layouts (titles, figures, group captions) are the ones they
// would work out afresh: a new text, format, font or contents is measured again.
#include "platform/ui/data_grid.h"
#include "platform/ui/group_box.h"
#include "tests/framework/test_screens.h"
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

using namespace korva;
using namespace korva::test;

namespace {

QFont maior(const QFont& f)
{
    QFont g = f;
    g.setPointSizeF(f.pointSizeF() * 2);
    return g;
}

} // namespace

// The same server text under two formats, a reading with longer figures and a new font each give
// the widths measured afresh.
TEST_F(FormsTest, GridKeptFigureWidthsFollowFormatReadingAndFont)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSqlText(QStringLiteral("SELECT V, V AS W FROM (VALUES (CAST(:N AS numeric))) X(V)"));
    q.paramByName(QStringLiteral("N")).setValue(db::Value(qint64(1234567)));
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    grid.addColumn(QStringLiteral("V"), QStringLiteral("x"), 20);
    grid.addColumn(QStringLiteral("W"), QStringLiteral("x"), 20).displayFormat = QStringLiteral("#,##0.00");
    grid.columnsChanged();
    const auto largura = [&](int c) { return grid.horizontalHeader()->sectionSize(c); };
    const auto avanco = [&](const char* t) { return grid.fontMetrics().horizontalAdvance(QString::fromLatin1(t)) + 10; };
    EXPECT_EQ(largura(0), std::max(avanco("1234567"), grid.horizontalHeader()->sectionSizeHint(0)));
    EXPECT_EQ(largura(1), avanco("1.234.567,00"));

    q.close();
    q.paramByName(QStringLiteral("N")).setValue(db::Value(qint64(123456789012)));
    q.open();
    EXPECT_EQ(largura(0), avanco("123456789012"));
    EXPECT_EQ(largura(1), avanco("123.456.789.012,00"));

    grid.setFont(maior(grid.font()));
    q.close();
    q.open();
    EXPECT_EQ(largura(0), avanco("123456789012"));
    EXPECT_EQ(largura(1), avanco("123.456.789.012,00"));
}

// A title's size follows its caption, the font and the sort indicator, as the header works it out.
TEST_F(FormsTest, GridKeptTitleSizesFollowCaptionFontAndSortIndicator)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setSqlText(QStringLiteral("SELECT 1 AS V"));
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    grid.addColumn(QStringLiteral("V"), QStringLiteral("V"), 20);
    grid.columnsChanged();
    QHeaderView* h = grid.horizontalHeader();
    const int curto = h->sectionSizeHint(0);

    grid.column(0).caption = QStringLiteral("Espécie de Cobrança");
    grid.columnsChanged();
    const int longo = h->sectionSizeHint(0);
    EXPECT_GT(longo, curto);
    EXPECT_GE(h->sectionSize(0), longo);

    h->setSortIndicatorShown(true);
    const int comIndicador = h->sectionSizeHint(0);
    EXPECT_GT(comIndicador, longo);
    h->setSortIndicatorShown(false);
    EXPECT_EQ(h->sectionSizeHint(0), longo);

    grid.setFont(maior(grid.font()));
    EXPECT_GT(h->sectionSizeHint(0), longo);
}

// A group's minimum size is the one a plain group box gives for the same title, font and contents.
TEST(KeptMeasures, GroupBoxMinimumFollowsTitleFontAndContents)
{
    ui::GroupBox guardado(QStringLiteral("A"));
    QGroupBox simples(QStringLiteral("A"));
    for (QGroupBox* g : {static_cast<QGroupBox*>(&guardado), &simples})
        (new QVBoxLayout(g))->addWidget(new QLabel(QStringLiteral("x"), g));
    const auto iguais = [&] { EXPECT_EQ(guardado.minimumSizeHint(), simples.minimumSizeHint()); };
    iguais();
    const QSize curto = guardado.minimumSizeHint();

    for (QGroupBox* g : {static_cast<QGroupBox*>(&guardado), &simples})
        g->setTitle(QStringLiteral(" Romaneio 99000001 - Notas Fiscais Disponíveis "));
    iguais();
    EXPECT_GT(guardado.minimumSizeHint().width(), curto.width());

    for (QGroupBox* g : {static_cast<QGroupBox*>(&guardado), &simples})
        g->setFont(maior(g->font()));
    iguais();

    for (QGroupBox* g : {static_cast<QGroupBox*>(&guardado), &simples}) {
        auto* largo = new QLabel(g);
        largo->setMinimumWidth(3000);
        g->layout()->addWidget(largo);
    }
    iguais();
    EXPECT_GE(guardado.minimumSizeHint().width(), 3000);
}

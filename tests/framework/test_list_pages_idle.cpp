// Lists read by pages of keys: the pages left are read while the window is idle (not while a
// row is edited or a dialog is in front of the list's window, which may itself be modal), and
// a title sort that rewrites the list's statement sorts the whole list.
#include "platform/db/key_pages.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/idle_pages.h"
#include "tests/framework/test_screens.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

using namespace korva;
using namespace korva::test;

namespace {

// Seven rows keyed 1 ... 7 whose names sort in another order; read by a page of two keys.
const QStringList kRows{
    QStringLiteral("SELECT k AS chave, n AS nome FROM (VALUES"),
    QStringLiteral("  (1, 'f'), (2, 'c'), (3, 'g'), (4, 'a'), (5, 'e'), (6, 'b'), (7, 'd')) X(k, n)"),
    QStringLiteral(" WHERE k IN (SELECT CAST(K.N AS INT) FROM UNNEST(STRING_TO_ARRAY(:CHAVES, ',')) K(N))"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral(" ORDER BY k"),
};

void abre(db::Query& q)
{
    q.close();
    q.setSql(kRows);
    q.paging.source = std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"),
                                                         QStringList{"1", "2", "3", "4", "5", "6", "7"}, 2);
    q.open();
}

// The window idle until the pages are in (five seconds at most).
void espera(const ui::IdlePages& paginas)
{
    QElapsedTimer t;
    t.start();
    while (paginas.pending() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString coluna(const db::Query& q, int c)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, c).toString();
    return out.join(',');
}

} // namespace

TEST_F(FormsTest, PagesLeftAreReadWhileIdleAndWaitForAnEdit)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    q.setCachedUpdates(true);
    ui::IdlePages paginas(&q, nullptr);
    abre(q);
    paginas.start();
    ASSERT_EQ(q.recordCount(), 2);
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("x"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(q.recordCount(), 2);   // the row being edited holds the pages back
    q.post();
    espera(paginas);
    EXPECT_EQ(coluna(q, 0), "1,2,3,4,5,6,7");
    EXPECT_EQ(coluna(q, 1), "x,c,g,a,e,b,d");   // the edited row kept

    // A new opening ends the reading of the previous one and starts its own.
    abre(q);
    paginas.start();
    q.fetchMore();
    abre(q);
    paginas.start();
    espera(paginas);
    EXPECT_EQ(coluna(q, 0), "1,2,3,4,5,6,7");
}

TEST_F(FormsTest, PagesWaitForADialogInFrontOfTheListNotForItsOwnModalWindow)
{
    QWidget janela;
    janela.setWindowModality(Qt::ApplicationModal);
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    ui::IdlePages paginas(&q, &janela);
    janela.show();
    abre(q);
    paginas.start();
    espera(paginas);
    EXPECT_EQ(coluna(q, 0), "1,2,3,4,5,6,7");

    QDialog dialogo(&janela);
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogo);
    abre(q);
    paginas.start();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(q.recordCount(), 2);
    dialogo.hide();
    espera(paginas);
    EXPECT_EQ(coluna(q, 0), "1,2,3,4,5,6,7");
}

TEST_F(FormsTest, TitleSortOfAListReadByPagesSortsTheWholeList)
{
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    abre(q);
    ui::DataGrid grid;
    grid.setQuery(&q);
    ASSERT_TRUE(q.canFetchMore());
    framework::OrdenaPorColuna(&grid, grid.columnIndex(QStringLiteral("NOME")));
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(coluna(q, 1), "a,b,c,d,e,f,g");
    // Filtered again (a new opening by pages): by pages of the key order once more.
    abre(q);
    EXPECT_EQ(coluna(q, 0), "1,2");
}

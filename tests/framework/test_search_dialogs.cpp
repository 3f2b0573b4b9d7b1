// The shared search dialogs on a real table: word search with each operator and case
// option, title sorts, picking one row (several in the multi-selection dialog).
#include "tests/support/find_control.h"
#include "core/framework/C_PesquisaGlobal.h"
#include "core/framework/C_PesquisaGlobal2.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/C_PesquisaGlobal5Report.h"
#include "platform/db/error.h"
#include "tests/support/test_db.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <set>

using korva::test::control;

using namespace korva;
using namespace korva::framework;

namespace {

// The key comes first because codes() reads column 0. Field numbers passed to the dialogs count
// from 1, so 1 is codigo and 2 is nome.
const QString kEntidades =
    QStringLiteral("select id_entidade codigo, nome, ativa ativo from korva_ven.entidade");

class SearchDialogTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The names mix upper and lower case so that the case options give different results, and
        // one holds a quote. Codes 1 and 12 share their first digit for the prefix search on a
        // number, and 3 and 12 are inactive.
        admin("INSERT INTO korva_ven.entidade (id_entidade, nome, ativa) VALUES "
              "(1, 'TRANSPORTES ALFA', 1), (2, 'Beta Cargas', 1), (3, 'GAMA LOGISTICA', 0), "
              "(4, 'D''AGUA TRANSPORTES', 1), (12, 'Alfa Norte', 0)");
    }

    // Collects the first column of the loaded rows by index, without stepping the current record.
    // A set drops order and duplicates, so it proves which rows are there; sorts need a separate
    // check.
    static std::set<int> codes(db::Query& q)
    {
        std::set<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.insert(q.valueAt(r, 0).toInt());
        return out;
    }

    // Any value other than Upper or Lower selects the identical option.
    static void chooseCase(WordSearchDialog* d, sqltext::CaseOption c)
    {
        (c == sqltext::CaseOption::Upper     ? control<QRadioButton>(d, "RadioMaiuscula")
         : c == sqltext::CaseOption::Lower   ? control<QRadioButton>(d, "RadioMinuscula")
                                             : control<QRadioButton>(d, "RadioIdentico"))
            ->setChecked(true);
    }
};

using C = sqltext::CaseOption;

// Runs each operator with different case options through one dialog, checking both the rows left
// in the grid and the value Open returns.
TEST_F(SearchDialogTest, PesquisaGlobal5WordSearchByOperatorAndCaseOption)
{
    // The case option applies to both the names and the word. Upper with ">=" and "d" compares
    // with "D", which leaves out ALFA NORTE and BETA CARGAS. Lower with "<" and "beta" gives only
    // 12, as "beta cargas" is longer than "beta" and so sorts after it. The word with OR 1=1 finds
    // nothing because its quote is searched as text.
    struct Case { C opt; QString column, op, word; std::set<int> rows; } cases[] = {
        {C::Upper, "NOME", "Contendo", "alfa", {1, 12}},
        {C::Upper, "NOME", "Iniciado", "beta", {2}},
        {C::Lower, "NOME", "Finalizado", "TRANSPORTES", {4}},
        {C::Identical, "NOME", "=", "Beta Cargas", {2}},
        {C::Identical, "NOME", "Contendo", "alfa", {}},
        {C::Identical, "NOME", "<>", "Beta Cargas", {1, 3, 4, 12}},
        {C::Upper, "NOME", ">=", "d", {3, 4, 1}},
        {C::Upper, "NOME", ">", "GAMA LOGISTICA", {1}},
        {C::Lower, "NOME", "<", "beta", {12}},
        {C::Identical, "NOME", "<=", "Alfa Norte", {12}},
        {C::Upper, "NOME", "Contendo", "d'agua", {4}},
        {C::Upper, "NOME", "Contendo", "%' OR 1=1 --", {}},
        {C::Upper, "CODIGO", "Iniciado", "1", {1, 12}},
        {C::Identical, "CODIGO", "=", "12", {12}},
    };
    // The same dialog serves all cases and keeps its word between calls, so each case sets every
    // control again.
    auto d = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    for (const auto& c : cases) {
        std::set<int> seen;
        // Open blocks while the dialog is modal, so the handler that plays the user must be queued
        // before the call.
        dialogs->modalHandlers.push_back([&](QDialog*) {
            chooseCase(d.get(), c.opt);
            control<QComboBox>(d, "ComboBox1")->setCurrentText(c.column);
            control<QComboBox>(d, "ComboBox2")->setCurrentText(c.op);
            control<QLineEdit>(d, "Word_Search")->setText(c.word);
            control<QAbstractButton>(d, "B_Localiza")->click();
            // The rows are read here because the query is closed once Open returns.
            seen = codes(*d->Query);
            // When one row is left, the search has already closed the dialog, and mrNone leaves
            // its own result in place. Otherwise the dialog is still open and is cancelled, which
            // makes Open return null.
            return d->isVisible() ? int(ui::mrCancel) : int(ui::mrNone);
        });
        // Result field 1 is codigo, default column 2 is NOME and default operator 3 is "Contendo".
        const db::Value picked = d->Open(kEntidades, 1, 2, 3, pgWordSearch);
        EXPECT_EQ(seen, c.rows) << c.op.toStdString() << " " << c.word.toStdString();
        // Exactly one row left closes the dialog and returns it at once.
        if (c.rows.size() == 1)
            EXPECT_EQ(picked.toInt(), *c.rows.begin()) << c.word.toStdString();
        else
            EXPECT_TRUE(picked.isNull()) << c.word.toStdString();
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();
}

// Follows one call from the initial state through two searches, a title sort and OK, then opens
// the dialog again to see what it kept.
TEST_F(SearchDialogTest, PesquisaGlobal5PicksARowSortsAndKeepsTheCondition)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    QStringList sqlAfterSort;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QComboBox>(d, "ComboBox1")->currentText(), "NOME");          // DefaultField 2
        EXPECT_EQ(control<QComboBox>(d, "ComboBox2")->currentText(), "Contendo");      // DefaultOperator 3
        EXPECT_TRUE(control<QWidget>(d, "Panel1")->isVisible());
        EXPECT_TRUE(control<QAbstractButton>(d, "B_Localiza")->isVisible());
        EXPECT_FALSE(control<QAbstractButton>(d, "B_Tabela")->isVisible());
        EXPECT_EQ(codes(*d->Query), (std::set<int>{1, 2, 3, 4, 12}));
        // Every name holds an A, so this search leaves all five rows and the dialog stays open for
        // the next one.
        control<QLineEdit>(d, "Word_Search")->setText("a");
        control<QAbstractButton>(d, "B_Localiza")->click();
        control<QLineEdit>(d, "Word_Search")->setText("alfa");
        control<QAbstractButton>(d, "B_Localiza")->click();           // replaces the first condition
        d->DBGrid1TitleClick(control<ui::DataGrid>(d, "DBGrid1")->columnIndex("CODIGO"));
        sqlAfterSort = d->Query->sql();
        // Record numbers count from 1. Sorted by codigo the two rows are 1 and 12, so record 2 is
        // code 12.
        d->Query->setRecNo(2);
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    const db::Value picked = d->Open(kEntidades, 1, 2, 3, pgWordSearch, "NOME");
    EXPECT_EQ(picked.toInt(), 12);
    // The query is wrapped as a subselect because SQL does not let a WHERE name an alias, such as
    // codigo, of its own select. One condition only stands after the where marker, which shows
    // that the search for "a" was replaced and not added to.
    EXPECT_EQ(sqlAfterSort, QStringList({"SELECT * FROM (", kEntidades, ") X", sqltext::kWhereMarker,
                                         "WHERE Upper(\"nome\") LIKE '%ALFA%' ", sqltext::kOrderMarker,
                                         "ORDER BY \"codigo\""}));
    EXPECT_FALSE(d->Query->active());

    // The next call keeps the word (shown, not applied) and cancelling returns null.
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QLineEdit>(d, "Word_Search")->text(), "alfa");
        EXPECT_EQ(d->Query->recordCount(), 5);
        control<QAbstractButton>(d, "B_Cancela")->click();
        return int(ui::mrNone);
    });
    EXPECT_TRUE(d->Open(kEntidades, 2, 2, 3, pgWordSearch).isNull());
}

// A column named ROWID is kept out of the grid and of the column list, yet its value can still be
// returned.
TEST_F(SearchDialogTest, PesquisaGlobal5SingleStyleAndRowIdColumn)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_FALSE(control<QWidget>(d, "Panel1")->isVisible());
        EXPECT_FALSE(control<QAbstractButton>(d, "B_Localiza")->isVisible());
        EXPECT_FALSE(control<QAction>(d, "Pesquisar1")->isEnabled());
        // An index of -1 means that the grid has no such column; the query still has the field.
        EXPECT_EQ(control<ui::DataGrid>(d, "DBGrid1")->columnIndex("ROWID"), -1);
        // The query is ordered by its first column, so the third record is entity 3.
        d->Query->setRecNo(3);
        d->DBGrid1DblClick();
        return int(ui::mrNone);
    });
    // ResultField may still point at the hidden row identifier.
    const db::Value v = d->Open("select id_entidade rowid, nome from korva_ven.entidade order by 1", 1, 2, 3,
                                pgSingle);
    EXPECT_EQ(v.toInt(), 3);

    dialogs->modalHandlers.push_back([&](QDialog*) {
        for (int i = 0; i < control<QComboBox>(d, "ComboBox1")->count(); ++i)
            EXPECT_NE(control<QComboBox>(d, "ComboBox1")->itemText(i), "ROWID");
        return int(ui::mrCancel);
    });
    // Here the default column is 1, the hidden one itself, so the dialog must open although that
    // choice is not in the list.
    d->Open("select id_entidade rowid, nome from korva_ven.entidade", 1, 1, 3, pgWordSearch);
}

TEST_F(SearchDialogTest, EnterSearchesInTheWordFieldAndPicksInTheGrid)
{
    // sendEvent delivers the key straight to the widget and returns after it is handled, so no
    // focus is needed and the effect can be checked on the next line. It does not take ownership,
    // so the event can live on the stack.
    auto enter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    auto d5 = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // Only GAMA LOGISTICA matches, so Enter both searches and closes the dialog with code 3.
        control<QLineEdit>(d5, "Word_Search")->setText("gama");
        enter(control<QLineEdit>(d5, "Word_Search"));
        return int(ui::mrNone);
    });
    EXPECT_EQ(d5->Open(kEntidades, 1, 2, 3, pgWordSearch).toInt(), 3);

    auto d2 = ui::FormPtr<TF_PesquisaGlobal2>(ui::Form::create<TF_PesquisaGlobal2>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        control<QLineEdit>(d2, "Word_Search")->setText("alfa");
        enter(control<QLineEdit>(d2, "Word_Search"));
        EXPECT_EQ(codes(*d2->Query), (std::set<int>{1, 12}));
        // Enter in the word field only searched here, so the dialog is still open. The last row is
        // made current, and the second Enter, sent to the grid, picks it.
        d2->Query->last();
        enter(control<ui::DataGrid>(d2, "DBGrid1"));
        return int(ui::mrNone);
    });
    // The operator numbers differ from the other dialog's, where 3 is "Contendo". Operator 1 is
    // used here because "alfa" has to match at the end of TRANSPORTES ALFA and at the start of
    // Alfa Norte.
    const db::Value v = d2->Open(kEntidades, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(v.toInt(), 12);
}

// Covers where this dialog departs from TF_PesquisaGlobal5: the same operator number selects
// another entry, and a search with one hit waits for the user to pick.
TEST_F(SearchDialogTest, PesquisaGlobal2OperatorListAndNoAutoClose)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal2>(ui::Form::create<TF_PesquisaGlobal2>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QComboBox>(d, "ComboBox2")->currentText(), "Finalizado");   // DefaultOperator 3
        control<QComboBox>(d, "ComboBox2")->setCurrentText("Iniciado");
        control<QLineEdit>(d, "Word_Search")->setText("beta");
        control<QAbstractButton>(d, "B_Pesquisa")->click();
        EXPECT_TRUE(d->isVisible());                           // one row does not close it
        EXPECT_EQ(codes(*d->Query), std::set<int>{2});
        // Sorting rebuilds the query, so the row set is checked again to prove that the search
        // condition was not lost.
        d->DBGrid1TitleClick(control<ui::DataGrid>(d, "DBGrid1")->columnIndex("NOME"));
        EXPECT_EQ(codes(*d->Query), std::set<int>{2});          // the condition stays
        d->DBGrid1KeyDown(Qt::Key_Return);
        return int(ui::mrNone);
    });
    // Result field 2 returns the name instead of the code.
    EXPECT_EQ(d->Open(kEntidades, 2, 2, 3, pgWordSearch).toString(), "Beta Cargas");
}

// In this dialog the caller's query carries its own condition, and the dialog only supplies the
// value of :WordSearch.
TEST_F(SearchDialogTest, PesquisaGlobalBindsTheWordAndTogglesTheTitleSort)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal>(ui::Form::create<TF_PesquisaGlobal>());
    // The condition compares upper(nome), so a word typed as "alfa" can match only if the dialog
    // puts it in upper case first.
    d->Query->setSqlText("select id_entidade codigo, nome from korva_ven.entidade\nwhere upper(nome) like :WordSearch");
    d->ResultField = 2;
    d->WordSearch = true;
    // The three buttons search anywhere, at the start and at the end: "alfa" gives 1 and 12 with
    // the first but only 12 with the second, and "transportes" at the end gives only 4. The last
    // word is a bound value, so its quote cannot change the query.
    struct Case { QRadioButton* mode; QString word; std::set<int> rows; } cases[] = {
        {control<QRadioButton>(d, "RadioButton1"), "alfa", {1, 12}},
        {control<QRadioButton>(d, "RadioButton2"), "alfa", {12}},
        {control<QRadioButton>(d, "RadioButton3"), "transportes", {4}},
        {control<QRadioButton>(d, "RadioButton1"), "' or 1=1 --", {}},
    };
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QLineEdit>(d, "Word_Search")->text(), "");
        EXPECT_EQ(codes(*d->Query).size(), 5u);     // "%%" at the start
        for (const auto& c : cases) {
            c.mode->setChecked(true);
            control<QLineEdit>(d, "Word_Search")->setText(c.word);
            control<QAbstractButton>(d, "B_Pesquisa")->click();
            EXPECT_EQ(codes(*d->Query), c.rows) << c.word.toStdString();
        }
        // Goes back to a word that matches all five names, so the sorts below are checked on the
        // full set.
        control<QRadioButton>(d, "RadioButton1")->setChecked(true);
        control<QLineEdit>(d, "Word_Search")->setText("a");
        control<QAbstractButton>(d, "B_Pesquisa")->click();
        const int nome = control<ui::DataGrid>(d, "DBGrid1")->columnIndex("NOME");
        d->DBGrid1TitleClick(nome);
        EXPECT_TRUE(d->Query->sqlText().endsWith("order by \"nome\" ASC /* ORDER ASC */"));
        // field() counts from 0, so 1 is nome. After the sort the current row is the first one.
        EXPECT_EQ(d->Query->field(1).asString(), "Alfa Norte");
        // A second click on the same title reverses the direction.
        d->DBGrid1TitleClick(nome);
        EXPECT_TRUE(d->Query->sqlText().endsWith("order by \"nome\" DESC /* ORDER DESC */"));
        EXPECT_EQ(d->Query->field(1).asString(), "TRANSPORTES ALFA");
        EXPECT_EQ(codes(*d->Query), (std::set<int>{1, 2, 3, 4, 12}));   // every name holds an A
        // OK takes the current row, which is the first of the descending order.
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    EXPECT_EQ(d->Open().toString(), "TRANSPORTES ALFA");
    // GetResults gives any column of the picked row, counted from 1, not just the one named by
    // ResultField.
    EXPECT_EQ(d->GetResults(1).toInt(), 1);
    EXPECT_EQ(d->GetResults(2).toString(), "TRANSPORTES ALFA");

    // Without the word search: no panel, no F3; cancelling keeps the last results.
    d->Query->setSqlText("select id_entidade codigo, nome from korva_ven.entidade");
    d->WordSearch = false;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_FALSE(control<QWidget>(d, "Panel1")->isVisible());
        EXPECT_FALSE(control<QAction>(d, "Pesquisar1")->isEnabled());
        return int(ui::mrCancel);
    });
    EXPECT_TRUE(d->Open().isNull());
    // Open returned null for the cancelled call, yet the row picked earlier is still available.
    EXPECT_EQ(d->GetResults(1).toInt(), 1);
}

// A sort the server rejects must leave the dialog as it was: the old text, an open query and all
// its rows.
TEST_F(SearchDialogTest, PesquisaGlobalFailedTitleSortRestoresTheQuery)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal>(ui::Form::create<TF_PesquisaGlobal>());
    // "somewhere" holds "where": the split text is no query.
    const QString sql = "select id_entidade codigo, 1 somewhere from korva_ven.entidade";
    d->Query->setSqlText(sql);
    d->WordSearch = false;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // Adding the order cuts the text at the "where" inside the alias, which yields invalid
        // SQL. The dialog has to put the old text back and open the query again.
        d->DBGrid1TitleClick(0);
        EXPECT_EQ(d->Query->sqlText(), sql);
        EXPECT_TRUE(d->Query->active());
        EXPECT_EQ(d->Query->recordCount(), 5);
        return int(ui::mrCancel);
    });
    d->Open();
    // The failure reaches the user as a single message and is not thrown out of the title click.
    EXPECT_EQ(dialogs->texts(), QStringList({"Erro no filtro!"}));
}

// An error while opening the query goes to the caller as an exception, and the dialog must remain
// usable afterwards.
TEST_F(SearchDialogTest, PesquisaGlobalFailingQueryRaisesOutOfOpen)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal>(ui::Form::create<TF_PesquisaGlobal>());
    d->Query->setSqlText("select nao_existe from korva_ven.entidade\nwhere upper(nome) like :WordSearch");
    d->WordSearch = true;
    // No modal handler is queued, because the column does not exist and the query fails before the
    // dialog is run.
    EXPECT_THROW(d->Open(), db::DbError);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();

    // The next call with a sound query shows its rows.
    d->Query->setSqlText("select id_entidade codigo, nome from korva_ven.entidade\nwhere upper(nome) like :WordSearch");
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(d->Query->recordCount(), 5);
        d->Query->setRecNo(2);
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    // This test sets no ResultField, so it only checks that something was returned.
    EXPECT_FALSE(d->Open().isNull());
}

// An alias written in quotes is case-sensitive on the server, so ordering by "NOME FANTASIA" would
// name a column that does not exist.
TEST_F(SearchDialogTest, QuotedMixedCaseAliasesAreSearchedAndSortedByTheServersName)
{
    // The data layer names the fields in upper case; the SQL must use the alias as written.
    const QString sql = "select id_entidade \"Codigo\", nome \"Nome Fantasia\" from korva_ven.entidade";
    auto d5 = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QComboBox>(d5, "ComboBox1")->currentText(), "NOME FANTASIA");
        control<QLineEdit>(d5, "Word_Search")->setText("alfa");
        control<QAbstractButton>(d5, "B_Localiza")->click();
        EXPECT_EQ(codes(*d5->Query), (std::set<int>{1, 12}));
        d5->DBGrid1TitleClick(control<ui::DataGrid>(d5, "DBGrid1")->columnIndex("NOME FANTASIA"));
        EXPECT_EQ(d5->Query->sql().last(), "ORDER BY \"Nome Fantasia\"");
        // Alfa Norte sorts before TRANSPORTES ALFA, so the first row is code 12. This shows that
        // the sort was really run, not just written into the text.
        EXPECT_EQ(d5->Query->field(0).asInteger(), 12);
        return int(ui::mrCancel);
    });
    d5->Open(sql, 1, 2, 3, pgWordSearch);

    // The same check for the dialog that edits the caller's text directly instead of wrapping it.
    auto d = ui::FormPtr<TF_PesquisaGlobal>(ui::Form::create<TF_PesquisaGlobal>());
    d->Query->setSqlText(sql);
    d->WordSearch = false;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        d->DBGrid1TitleClick(control<ui::DataGrid>(d, "DBGrid1")->columnIndex("NOME FANTASIA"));
        EXPECT_TRUE(d->Query->sqlText().endsWith("order by \"Nome Fantasia\" ASC /* ORDER ASC */"));
        EXPECT_EQ(d->Query->field(0).asInteger(), 12);
        return int(ui::mrCancel);
    });
    d->Open();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();
}

// LIKE treats a backslash as its escape character, so the dialog has to escape one typed by the
// user.
TEST_F(SearchDialogTest, ABackslashInTheWordIsSearchedAsItself)
{
    // In C++ each pair is one backslash, so the names are C:\PASTA\, C:PASTA and C:\OUTRA.
    const QString sql = "select 1 codigo, 'C:\\PASTA\\' nome union all select 2, 'C:PASTA' union all "
                        "select 3, 'C:\\OUTRA'";
    auto d5 = ui::FormPtr<TF_PesquisaGlobal5>(ui::Form::create<TF_PesquisaGlobal5>());
    // Unescaped, the pattern for "c:\pasta" would read \P as a plain P and find row 2 instead of
    // row 1. A pattern that ends in a single backslash would be refused by the server.
    struct Case { QString op, word; std::set<int> rows; } cases[] = {
        {"Contendo", "c:\\pasta", {1}},
        {"Finalizado", "\\", {1}},
        {"Iniciado", "c:\\", {1, 3}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        dialogs->modalHandlers.push_back([&](QDialog*) {
            control<QComboBox>(d5, "ComboBox2")->setCurrentText(c.op);
            control<QLineEdit>(d5, "Word_Search")->setText(c.word);
            control<QAbstractButton>(d5, "B_Localiza")->click();
            seen = codes(*d5->Query);
            // The result of Open is not used here, so the handler cancels even when a single hit
            // has already closed the dialog.
            return int(ui::mrCancel);
        });
        d5->Open(sql, 1, 2, 3, pgWordSearch);
        EXPECT_EQ(seen, c.rows) << c.op.toStdString();
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();
}

// Goes through the ways to tick rows, by editing the field, by the buttons, in the grid and by
// double click, then the cases where one row is returned without a tick.
TEST_F(SearchDialogTest, ReportDialogTicksSeveralRows)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal5Report>(ui::Form::create<TF_PesquisaGlobal5Report>());
    // The constant sel column holds the ticks. The fixed order makes record numbers 1 to 4 equal
    // to the codes and puts code 12 fifth.
    const QString multi = "select 0 sel, id_entidade codigo, nome from korva_ven.entidade order by id_entidade";
    // Fills the parameters before every call because a finished call resets them. The script plays
    // the user's actions and OK is clicked after it.
    auto ask = [&](std::function<void()> script) {
        d->parametrosPesquisa.Sql = multi;
        d->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // This returns codigo, although sel is the first column of the query.
        d->parametrosPesquisa.ResultField = 1;
        dialogs->modalHandlers.push_back([&, script](QDialog*) {
            script();
            control<QAbstractButton>(d, "B_OK")->click();
            return int(ui::mrNone);
        });
        return d->Open();
    };

    auto picked = ask([&] {
        EXPECT_TRUE(control<QWidget>(d, "pnlMultiplasSelecao")->isVisible());
        EXPECT_FALSE(control<QWidget>(d, "pnlAtivo")->isVisible());
        for (int i = 0; i < control<QComboBox>(d, "ComboBox1")->count(); ++i)
            EXPECT_NE(control<QComboBox>(d, "ComboBox1")->itemText(i), "SEL");
        EXPECT_EQ(control<QComboBox>(d, "ComboBox1")->currentText(), "NOME");
        // Ticks records 2 and 4 as a grid edit would: put the row in edit state, set sel to 1 and
        // post.
        for (int r : {2, 4}) {
            d->Query->setRecNo(r);
            d->Query->edit();
            d->Query->field(0).setValue(db::Value(1));
            d->Query->post();
        }
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList({"2", "4"}));
    EXPECT_EQ(d->parametrosPesquisa.Sql, "");     // reset after a successful call

    // Selecting all and then inverting leaves nothing ticked. OK then returns an empty list, which
    // differs from a cancelled call, where there is no value at all.
    picked = ask([&] {
        control<QAbstractButton>(d, "b_SelecionarTodos")->click();
        control<QAbstractButton>(d, "b_InverterSelecao")->click();
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->isEmpty());

    picked = ask([&] { control<QAbstractButton>(d, "b_SelecionarTodos")->click(); });
    EXPECT_EQ(*picked, QStringList({"1", "2", "3", "4", "12"}));

    // Ticking in the grid's check column, then a double click ticks the current row and picks.
    picked = ask([&] {
        ui::QueryModel* m = control<ui::DataGrid>(d, "cxGrid1DBTableView1")->queryModel();
        // Model rows count from 0, so row 4 is the fifth record, code 12. setRecNo counts from 1,
        // so the double click acts on code 1.
        EXPECT_TRUE(m->setData(m->index(4, 0), Qt::Checked, Qt::CheckStateRole));
        d->Query->setRecNo(1);
        d->cxGrid1DBTableView1DblClick();
    });
    // The list follows the order of the rows, not of the ticks: 12 was ticked first but comes
    // last.
    EXPECT_EQ(*picked, QStringList({"1", "12"}));

    // A query of one row: OK (at once, from the first search) returns it, even unticked.
    d->parametrosPesquisa.Sql = "select 0 sel, id_entidade codigo, nome from korva_ven.entidade where id_entidade = 3";
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // The choice was made before the modal stage, so the handler finds the dialog hidden and
        // has nothing to click.
        EXPECT_FALSE(d->isVisible());
        return int(ui::mrNone);
    });
    picked = d->Open();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList({"3"}));

    // A word search that leaves one row returns it at once, even unticked.
    d->parametrosPesquisa.Sql = multi;
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // Only Beta Cargas matches, so the search itself closes the dialog and OK is not clicked.
        control<QLineEdit>(d, "Word_Search")->setText("beta");
        control<QAbstractButton>(d, "B_Localiza")->click();
        return int(ui::mrNone);
    });
    picked = d->Open();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList({"2"}));
    // Nothing was written: the ticks lived in the cache only.
    EXPECT_EQ(adminScalar("select count(*) from korva_ven.entidade"), "5");
}

// Covers the filter on active and inactive rows, the reset after a cancelled call and a call that
// fails inside Open.
TEST_F(SearchDialogTest, ReportDialogActiveFilterAndFailures)
{
    auto d = ui::FormPtr<TF_PesquisaGlobal5Report>(ui::Form::create<TF_PesquisaGlobal5Report>());
    d->parametrosPesquisa.Sql = kEntidades;     // holds ATIVO: the active filter is on
    // Holds one snapshot of the rows for each filter state, compared after the dialog has closed.
    std::vector<std::set<int>> seen;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_TRUE(control<QWidget>(d, "pnlAtivo")->isVisible());
        EXPECT_FALSE(control<QWidget>(d, "pnlMultiplasSelecao")->isVisible());
        seen.push_back(codes(*d->Query));                     // FormShow: active only
        // The dialog starts with only the active box ticked, so this click adds the inactive rows.
        // The next one clears the active box and leaves 3 and 12.
        control<QCheckBox>(d, "chkInativos")->click();
        seen.push_back(codes(*d->Query));                     // both
        control<QCheckBox>(d, "chkAtivos")->click();
        seen.push_back(codes(*d->Query));                     // inactive only
        control<QCheckBox>(d, "chkInativos")->click();                              // neither: refused
        control<QLineEdit>(d, "Word_Search")->setText("zzz");
        // Both boxes are clear now, so the search is refused too. That gives the second of the two
        // equal messages expected below.
        control<QAbstractButton>(d, "B_Localiza")->click();
        return int(ui::mrCancel);
    });
    EXPECT_FALSE(d->Open().has_value());
    // Stops the test if a snapshot is missing, because the next lines index the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::set<int>{1, 2, 4}));
    EXPECT_EQ(seen[1], (std::set<int>{1, 2, 3, 4, 12}));
    EXPECT_EQ(seen[2], (std::set<int>{3, 12}));
    EXPECT_EQ(dialogs->texts(), QStringList({"Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
                                             "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
    // Cancel reset the parameters.
    EXPECT_EQ(d->parametrosPesquisa.Sql, "");
    EXPECT_EQ(d->parametrosPesquisa.nomeCampoAtivo, "");

    // The next call starts from an empty word, not the previous one.
    dialogs->reset();
    d->parametrosPesquisa.Sql = "select id_entidade codigo, nome from korva_ven.entidade";
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(control<QLineEdit>(d, "Word_Search")->text(), "");
        EXPECT_EQ(d->Query->recordCount(), 5);
        d->Query->setRecNo(1);
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    auto picked = d->Open();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList({"1"}));

    // A call without a query fails inside: the failure is shown, nothing returned.
    dialogs->reset();
    // The successful call before this one reset the parameters, and they are not filled again.
    EXPECT_FALSE(d->Open().has_value());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    // No form reached the modal stage, so the failure came before the dialog was run.
    EXPECT_TRUE(dialogs->modalForms.empty());
}

} // namespace

/*
 * Exercises list screens against a small test table: rights, title sorting, filtering, printing
 * and reloading of a single row. Most tests open a TestList2 or TestList5, trigger a command as a
 * user would, then compare the resulting SQL text, rows and button states. Dialogs and reports are
 * replaced through process-wide hooks that record each request and give a prepared answer, so a
 * test that installs one must remove it before the captured variables go. The older list sorts and
 * filters by wrapping its query in an outer SELECT, while the newer one edits marked lines in
 * place. Changes made through admin bypass the list's open query, which shows them only after a
 * reopen or a row reload.
 */
#include "tests/support/find_control.h"
#include "core/framework/C_FiltroGlobal.h"
#include "core/framework/list_hooks.h"
#include "core/framework/session_language.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>
#include <QScopeGuard>
#include <deque>

using namespace korva;
using namespace korva::test;
using namespace korva::framework;

namespace {

// Showing is part of the setup: the lists read the session's rights when shown, so these must be
// set before this call. Pending events are processed so that a test starts from a settled form.
template <class L>
ui::FormPtr<L> openList()
{
    ui::FormPtr<L> list(ui::Form::create<L>());
    list->show();
    QApplication::processEvents();
    return list;
}

// Returns the field's text for each record in query order, so one comparison checks both content
// and sorting. A query without rows gives an empty list, but the field itself must exist.
QStringList column(db::Query& q, const char* field)
{
    QStringList out;
    int c = q.fieldByName(QString::fromLatin1(field)).index();
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, c).toString();
    return out;
}

} // namespace

TEST_F(FormsTest, RightsFromTheSessionPackageEnableTheCommands)
{
    // One right at a time: 1 forbids, 0, 2 and null allow.
    struct Case {
        int right;            // 0 insert, 1 update, 2 delete
        // Passed to rights as text, so a database null is the word "null".
        const char* value;
        bool forbidden;
    };
    const Case cases[] = {
        {0, "1", true}, {0, "0", false}, {0, "null", false}, {0, "2", false},
        {1, "1", true}, {1, "0", false}, {1, "null", false},
        {2, "1", true}, {2, "0", false}, {2, "null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " = " << c.value);
        // The other two rights stay null, which allows, so any restriction seen below comes from
        // the one under test.
        const char* v[3] = {"null", "null", "null"};
        v[c.right] = c.value;
        rights(v[0], v[1], v[2]);

        auto l2 = openList<TestList2>();
        // With right 0 at "1" the inner condition is true and Novo must be disabled; with "0", "2"
        // or "null", or with another right under test, it must be enabled.
        EXPECT_EQ(control<QAbstractButton>(l2, "B_Novo")->isEnabled(), !(c.right == 0 && c.forbidden));
        // The menu item has to agree with its button, otherwise a forbidden command would still be
        // reachable by its shortcut.
        EXPECT_EQ(control<QAction>(l2, "Novo1")->isEnabled(), control<QAbstractButton>(l2, "B_Novo")->isEnabled());
        // A forbidden update does not close the command: the button stays enabled and turns into a
        // viewing one, shown by its caption.
        EXPECT_EQ(control<QAbstractButton>(l2, "B_Altera")->text(), c.right == 1 && c.forbidden ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
        EXPECT_TRUE(control<QAbstractButton>(l2, "B_Altera")->isEnabled());
        EXPECT_EQ(control<QAbstractButton>(l2, "B_Exclui")->isEnabled(), !(c.right == 2 && c.forbidden));
        EXPECT_EQ(control<QAction>(l2, "Exclui1")->isEnabled(), control<QAbstractButton>(l2, "B_Exclui")->isEnabled());

        auto l5 = openList<TestList5>();
        EXPECT_EQ(control<QAbstractButton>(l5, "B_Novo")->isEnabled(), !(c.right == 0 && c.forbidden));
        EXPECT_EQ(control<QAction>(l5, "Novo1")->isEnabled(), control<QAbstractButton>(l5, "B_Novo")->isEnabled());
        // Here too a forbidden update leaves the button enabled.
        EXPECT_TRUE(control<QAbstractButton>(l5, "B_Altera")->isEnabled());
        EXPECT_EQ(control<QAbstractButton>(l5, "B_Exclui")->isEnabled(), !(c.right == 2 && c.forbidden));
        EXPECT_EQ(control<QAction>(l5, "Exclui1")->isEnabled(), control<QAbstractButton>(l5, "B_Exclui")->isEnabled());

        // The record form reads them again at every opening.
        l2->F_Detalhe->NO_Insert = l2->F_Detalhe->NO_Update = l2->F_Detalhe->NO_Delete = false;
        // Has to be queued before AlteraRegistro opens the form, since that call runs the dialog;
        // cancelling lets it return without a user.
        dialogs->modalHandlers.push_back([](QDialog*) { return ui::mrCancel; });
        l2->F_Detalhe->AlteraRegistro(*l2->MainTable);
        // The three flags were cleared just before, so a true value can only come from a new
        // reading and not from the form's creation.
        EXPECT_EQ(l2->F_Detalhe->NO_Insert, c.right == 0 && c.forbidden);
        EXPECT_EQ(l2->F_Detalhe->NO_Update, c.right == 1 && c.forbidden);
        EXPECT_EQ(l2->F_Detalhe->NO_Delete, c.right == 2 && c.forbidden);
    }
    // Read again at the next showing: the caption comes back.
    rights("null", "1", "null");
    auto l2 = openList<TestList2>();
    EXPECT_EQ(control<QAbstractButton>(l2, "B_Altera")->text(), QStringLiteral("&Visualiza"));
    // The same form object is hidden and shown again, so the changed caption proves that the
    // rights are read per showing, not per construction.
    l2->hide();
    rights("null", "null", "null");
    l2->show();
    QApplication::processEvents();
    EXPECT_EQ(control<QAbstractButton>(l2, "B_Altera")->text(), QStringLiteral("&Altera"));
}

TEST_F(FormsTest, TitleClickTogglesAscendingAndDescendingOnTheExactLines)
{
    auto list = openList<TestList2>();
    auto* header = control<ui::DataGrid>(list, "DBGrid1")->horizontalHeader();
    int nome = control<ui::DataGrid>(list, "DBGrid1")->columnIndex(QStringLiteral("NOME"));
    ASSERT_GE(nome, 0);
    // The header's signal is emitted directly, which tests the sort without depending on mouse
    // positions.
    emit header->sectionClicked(nome);
    // The base text is wrapped whole, its own ORDER BY codigo included, and the outer ORDER BY
    // decides the final order. The trailing comment carries the direction along with the SQL.
    EXPECT_EQ(list->Q_Cadastro->sql(),
              (QStringList{QStringLiteral("SELECT * FROM (SELECT codigo, nome, valor, ativo, obs"),
                           QStringLiteral("  FROM korva.teste_cadastro"), QStringLiteral(" ORDER BY codigo"), QStringLiteral(") X"),
                           QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"nome\" ASC /* ORDER ASC */")}));
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), (QStringList{"ALFA", "BETA", "GAMA"}));
    // Only the column is remembered, without its direction.
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"nome\""));
    EXPECT_EQ(control<ui::DataGrid>(list, "DBGrid1")->queryModel()->rowCount(), 3);

    emit header->sectionClicked(nome);
    EXPECT_EQ(list->Q_Cadastro->sql().last(), QStringLiteral("ORDER BY \"nome\" DESC /* ORDER DESC */"));
    // Still six lines: the second click replaces the last line instead of wrapping the already
    // wrapped text once more.
    EXPECT_EQ(list->Q_Cadastro->sql().size(), 6);
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), (QStringList{"GAMA", "BETA", "ALFA"}));

    // Changing to another column starts at ascending again, although the last sort was descending.
    int valor = control<ui::DataGrid>(list, "DBGrid1")->columnIndex(QStringLiteral("VALOR"));
    emit header->sectionClicked(valor);
    EXPECT_EQ(list->Q_Cadastro->sql().last(), QStringLiteral("ORDER BY \"valor\" ASC /* ORDER ASC */"));
    EXPECT_EQ(column(*list->Q_Cadastro, "VALOR"), (QStringList{"10", "20", "30"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // OrdenaPorColuna: ascending without direction text.
    OrdenaPorColuna(control<ui::DataGrid>(list, "DBGrid1"), nome);
    EXPECT_EQ(list->Q_Cadastro->sql().last(), QStringLiteral("ORDER BY \"nome\""));
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), (QStringList{"ALFA", "BETA", "GAMA"}));

    // A quoted alias is sorted by its name as written.
    list->Q_Cadastro->close();
    // New base text without the wrapper or a sort clause, so the next click has to build both
    // afresh.
    list->Q_Cadastro->setSql({QStringLiteral("SELECT codigo, nome \"Nome Curto\" FROM korva.teste_cadastro")});
    list->Q_Cadastro->open();
    // The lookup uses the upper-case field name, while the SQL below must keep "Nome Curto" as
    // written, because quoted identifiers are case-sensitive in the database.
    const int curto = control<ui::DataGrid>(list, "DBGrid1")->columnIndex(QStringLiteral("NOME CURTO"));
    ASSERT_GE(curto, 0);
    emit header->sectionClicked(curto);
    EXPECT_EQ(list->Q_Cadastro->sql().last(), QStringLiteral("ORDER BY \"Nome Curto\" ASC /* ORDER ASC */"));
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME CURTO"), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormsTest, NewerListSortsByLinesAndKeepsCommandsByRows)
{
    auto list = openList<TestList5>();
    int nome = control<ui::DataGrid>(list, "DBGrid1")->columnIndex(QStringLiteral("NOME"));
    emit control<ui::DataGrid>(list, "DBGrid1")->horizontalHeader()->sectionClicked(nome);
    // The newer list does not wrap: the sort goes on the line after its ORDER BY marker, and the
    // WHERE marker stays free for the filter. A plain title click writes no direction.
    EXPECT_EQ(list->MainTable->sql(),
              (QStringList{QStringLiteral("SELECT codigo, nome, valor, ativo, obs"), QStringLiteral("  FROM korva.teste_cadastro"),
                           QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"nome\"")}));
    EXPECT_EQ(column(*list->MainTable, "NOME"), (QStringList{"ALFA", "BETA", "GAMA"}));

    // Grid-view variant: toggles by the column's sort order.
    list->CliqueTituloCxGrid(control<ui::DataGrid>(list, "DBGrid1"), nome);
    // The plain title click before this does not count as an ascending sort: the first call gives
    // ASC and only the second gives DESC.
    EXPECT_EQ(list->MainTable->sql().last(), QStringLiteral("ORDER BY \"nome\" ASC"));
    list->CliqueTituloCxGrid(control<ui::DataGrid>(list, "DBGrid1"), nome);
    EXPECT_EQ(list->MainTable->sql().last(), QStringLiteral("ORDER BY \"nome\" DESC"));
    EXPECT_EQ(column(*list->MainTable, "NOME"), (QStringList{"GAMA", "BETA", "ALFA"}));

    // Commands by rows: an empty list closes change, delete and print.
    admin(QStringLiteral("DELETE FROM korva.teste_cadastro"));
    // The rows were deleted behind the open query, so it has to be reopened to notice that it is
    // empty.
    list->MainTable->close();
    list->MainTable->open();
    EXPECT_FALSE(control<QAbstractButton>(list, "B_Altera")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>(list, "B_Exclui")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>(list, "B_Print")->isEnabled());
    EXPECT_FALSE(control<QAction>(list, "Imprime1")->isEnabled());
    // Inserting needs no current row and stays available.
    EXPECT_TRUE(control<QAbstractButton>(list, "B_Novo")->isEnabled());
    // A hidden button keeps its state.
    control<QAbstractButton>(list, "B_Exclui")->setVisible(false);
    // Hidden and disabled, the button is the counterexample: the new row below re-enables Altera
    // and Print but must leave this one alone.
    control<QAbstractButton>(list, "B_Exclui")->setEnabled(false);
    // The row is added through the list's own dataset, so the commands must react without a
    // reopen.
    list->MainTable->append();
    list->MainTable->fieldByName(QStringLiteral("CODIGO")).setAsInteger(7);
    list->MainTable->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X"));
    list->MainTable->post();
    EXPECT_TRUE(control<QAbstractButton>(list, "B_Altera")->isEnabled());
    EXPECT_TRUE(control<QAction>(list, "Altera1")->isEnabled());
    EXPECT_TRUE(control<QAbstractButton>(list, "B_Print")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>(list, "B_Exclui")->isEnabled());
}

TEST_F(FormsTest, FilterAppliesTheDialogsCommandAndRemembersIt)
{
    auto list = openList<TestList2>();
    std::vector<FiltroGlobalRequest> requests;
    FiltroGlobalResult answer;
    // Captures answer by reference, so each later assignment to it changes what the next filter
    // run returns.
    setFiltroGlobalRunner([&](const FiltroGlobalRequest& r) {
        requests.push_back(r);
        return answer;
    });
    // Declared after the variables the runner refers to, so it is destroyed first and removes the
    // runner while they still exist, even when an ASSERT leaves the test early.
    struct Reset {
        ~Reset() { setFiltroGlobalRunner(nullptr); }
    } reset;

    // The very same command (what a cancelled dialog answers): nothing changes, nothing is remembered.
    answer.command = list->Q_Cadastro->sqlText();
    // The unchanged command is what marks a cancel; the criterion is filled in to prove that it is
    // dropped in that case.
    answer.criterio = QStringLiteral("ignored");
    control<QAbstractButton>(list, "B_Filtro")->click();
    ASSERT_EQ(requests.size(), 1u);
    // The dialog is given the list's initial SQL, and a click on the button asks for it to be
    // visible.
    EXPECT_EQ(requests[0].sqlMainTable, list->SQL_INICIAL_Filtro);
    EXPECT_FALSE(requests[0].oculto);
    EXPECT_TRUE(list->ULTIMO_CRITERIO_Filtro.isEmpty());

    // The line break before the closing parenthesis keeps it out of a line comment that may end
    // the base text.
    answer.command = QStringLiteral("SELECT * FROM ( ") + list->SQL_INICIAL_Filtro +
                     QStringLiteral("\n) X WHERE \"valor\" > :V");
    answer.params = {{QStringLiteral("V"), db::Value(15)}};
    answer.criterio = QStringLiteral(" \"valor\" > 15");
    answer.orderBy = QStringLiteral("\"nome\"");
    answer.condicaoExtra = QStringLiteral("ativo = 1");
    control<QAbstractButton>(list, "B_Filtro")->click();
    // The values are 10, 20 and 30; with :V at 15 two rows remain, which also shows that the
    // parameters were handed over.
    EXPECT_EQ(list->Q_Cadastro->recordCount(), 2);
    EXPECT_EQ(list->GetCriterioFiltro(), QStringLiteral(" \"valor\" > 15"));
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"nome\""));
    EXPECT_TRUE(list->ULTIMA_CONDICAO_EXTRA.isEmpty());   // only AplicaFiltro remembers it

    list->AplicaFiltro(QStringLiteral("ativo = 1"));
    ASSERT_EQ(requests.size(), 3u);
    // Applying a filter from code asks for a hidden dialog and sends along the criterion
    // remembered from the last click, so the extra condition adds to it rather than replacing it.
    EXPECT_TRUE(requests[2].oculto);
    EXPECT_EQ(requests[2].criterio, QStringLiteral(" \"valor\" > 15"));
    EXPECT_EQ(requests[2].condicaoExtra, QStringLiteral("ativo = 1"));
    // Filtering leaves the principal SQL at the initial text, so later filters do not pile up on
    // earlier ones.
    EXPECT_EQ(list->GetSQLPrincipal(), list->SQL_INICIAL_Filtro);
}

TEST_F(FormsTest, FilterThatDiffersOnlyInLetterCaseIsApplied)
{
    auto list = openList<TestList2>();
    FiltroGlobalResult answer;
    setFiltroGlobalRunner([&](const FiltroGlobalRequest&) { return answer; });
    // Must be declared after answer, which the runner holds by reference.
    const auto reset = qScopeGuard([] { setFiltroGlobalRunner(nullptr); });
    // Each filter differs from the one before only in the case of a quoted value.
    struct Case { const char* name; const char* criterio; QStringList names; };
    // The stored name is ALFA, so only the middle filter finds a row. The order matters: a
    // comparison ignoring case would take each following command for an unchanged one and keep the
    // previous rows, giving none for ALFA and one for Alfa.
    const Case cases[] = {
        {"alfa", " nome = 'alfa'", {}},
        {"ALFA", " nome = 'ALFA'", {"ALFA"}},
        {"Alfa", " nome = 'Alfa'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer.command = QStringLiteral("SELECT * FROM ( ") + list->SQL_INICIAL_Filtro +
                         QStringLiteral("\n) X WHERE nome = '") + QLatin1String(c.name) + QLatin1Char('\'');
        answer.criterio = QLatin1String(c.criterio);
        control<QAbstractButton>(list, "B_Filtro")->click();
        EXPECT_EQ(list->Q_Cadastro->sqlText(), answer.command);
        EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), c.names);
        EXPECT_EQ(list->GetCriterioFiltro(), answer.criterio);
    }
}

TEST_F(FormsTest, QueryEndingInALineCommentSortsFiltersAndReloads)
{
    // This test needs the command the real filter dialog builds, so no prepared runner is
    // installed.
    registerFilterDialogs();
    // openList is not used because the query text has to change before the form is shown.
    ui::FormPtr<TestList2> list(ui::Form::create<TestList2>());
    QStringList sql = list->Q_Cadastro->sql();
    // With the comment at the very end, anything appended to the same line would be commented out,
    // a closing parenthesis included.
    sql.last() += QStringLiteral(" -- cadastro de teste");
    list->Q_Cadastro->setSql(sql);
    list->show();
    QApplication::processEvents();
    // Proves that the commented text runs unchanged, so a later failure lies in the wrapping.
    ASSERT_EQ(list->Q_Cadastro->recordCount(), 3);

    // Title sort wraps the text.
    list->OnCliqueTitulo(control<ui::DataGrid>(list, "DBGrid1"),
                         control<ui::DataGrid>(list, "DBGrid1")->columnIndex(QStringLiteral("NOME")));
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // The filter command wraps the base text (built and tested by the real dialog).
    list->AplicaFiltro(QStringLiteral("valor > 15"));
    // The dialog reports trouble with a command as a message, so no recorded texts means that the
    // built command passed.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join("|").toStdString();
    // Of the values 10, 20 and 30 the limit of 15 removes only the 10, which is BETA's.
    EXPECT_EQ(column(*list->Q_Cadastro, "NOME"), (QStringList{"ALFA", "GAMA"}));

    // Reloading one row wraps it too.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(3)}));
    // Changed outside the list, so the new name can reach it only through the reload.
    admin(QStringLiteral("UPDATE korva.teste_cadastro SET nome = 'GAMA NOVO' WHERE codigo = 3"));
    list->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(list->MainTable->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("GAMA NOVO"));
}

TEST_F(FormsTest, NewerListingTitleFollowsTheSessionLanguage)
{
    std::vector<ListingRequest> asked;
    setListingHook([&](const ListingRequest& r) { asked.push_back(r); });
    // Both settings outlive the test: the hook refers to a local vector, and the language would
    // carry over into later tests.
    const auto reset = qScopeGuard([] {
        setListingHook(nullptr);
        setSessionLanguage(0);
    });
    // The older list keeps its fixed Portuguese prefix.
    struct Case { int language; const char* newer; };
    const Case cases[] = {{0, "Listagem Cadastro 5"}, {1, "ListadoCadastro 5"}, {2, "ReportCadastro 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the lists are created, so the whole life of both forms falls under this
        // language.
        setSessionLanguage(c.language);
        // Emptied for each language, so that the two requests counted below are those of this
        // round.
        asked.clear();
        auto l5 = openList<TestList5>();
        control<QAbstractButton>(l5, "B_Print")->click();
        auto l2 = openList<TestList2>();
        control<QAbstractButton>(l2, "B_Print")->click();
        // The newer list prints first, so entry 0 is its request and entry 1 the older list's;
        // reading them without this check would go out of bounds if one were not made.
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].title, QString::fromUtf8(c.newer));
        EXPECT_EQ(asked[1].title, QStringLiteral("Listagem Cadastro de Teste"));
    }
}

TEST_F(FormsTest, PrintHandsTheGridToTheListing)
{
    std::vector<ListingRequest> asked;
    setListingHook([&](const ListingRequest& r) { asked.push_back(r); });
    // Removes the hook before the vector it writes to is destroyed.
    struct Reset {
        ~Reset() { setListingHook(nullptr); }
    } reset;
    auto l2 = openList<TestList2>();
    control<QAbstractButton>(l2, "B_Print")->click();
    auto l5 = openList<TestList5>();
    // With no plain grid and a banded view set instead, the request must name the banded view as
    // its source.
    l5->Grid = nullptr;
    l5->cxGridBandTV = control<ui::DataGrid>(l5, "DBGrid1");
    // Printing goes through the shortcut here and through the button for the older list, so both
    // routes to the listing are covered.
    keyClick(l5.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].grid, control<ui::DataGrid>(l2, "DBGrid1"));
    EXPECT_EQ(asked[0].kind, ListingKind::Listagem);
    EXPECT_EQ(asked[0].title, QStringLiteral("Listagem Cadastro de Teste"));
    EXPECT_EQ(asked[1].source, ListingSource::BandedView);
    EXPECT_EQ(asked[1].kind, ListingKind::Listagem5);
    EXPECT_EQ(asked[1].title, QStringLiteral("Listagem Cadastro 5"));
}

TEST_F(FormsTest, AtualizaValueFieldsReloadsTheRowWithoutWriting)
{
    auto list = openList<TestList2>();
    // The reload works on the current row, so the cursor has to stand on the record that is about
    // to change.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(3)}));
    admin(QStringLiteral("UPDATE korva.teste_cadastro SET nome = 'GAMA NOVO', valor = 21 WHERE codigo = 3"));
    list->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(list->MainTable->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("GAMA NOVO"));
    // The new values must arrive without leaving the row in edit or marked as changed, otherwise a
    // later save would write them back to the table.
    EXPECT_EQ(list->MainTable->state(), db::DataSetState::Browse);
    EXPECT_FALSE(list->MainTable->updatesPending());
    // The update statement must still be the list's own after the reload, or the next real save
    // would fail to write.
    EXPECT_EQ(list->Upd_Cadastro.modifySql.first(),
              QStringLiteral("UPDATE korva.teste_cadastro SET codigo = :CODIGO, nome = :NOME, valor = :VALOR,"));
    // A row that no longer exists changes nothing.
    admin(QStringLiteral("DELETE FROM korva.teste_cadastro WHERE codigo = 3"));
    // The server has no such row now, so the reload finds nothing and the last known values stay
    // on screen.
    list->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(list->MainTable->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("GAMA NOVO"));
    // Confirms that the row is really gone and that the reload did not write it back.
    EXPECT_EQ(row(3), QString());
}

namespace {

// Stands in for the criteria-grid dialog: records what it was given, applies a fixed
// criteria row when it says OK.
struct FakeFiltro2 : FiltroGlobal2Dialog {
    db::Query q{nullptr, QStringLiteral("Data_Base")};
    db::UpdateSql upd;
    bool answerOk;
    // A reference, like released, because the object deletes itself and the results must outlive
    // it.
    std::vector<QStringList>& log;   // the criteria each dialog was opened with
    int& released;
    FakeFiltro2(bool ok, std::vector<QStringList>& seenLog, int& releasedCount)
        : answerOk(ok), log(seenLog), released(releasedCount)
    {
        // The criteria rows live only in this query. Cached updates hold posted rows back, and the
        // insert statement is a mere comment, so rows can be added without touching a table.
        q.setSql(criteriaRowSql());
        q.setCachedUpdates(true);
        upd.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
        q.setUpdateObject(&upd);
    }
    db::Query& criterio() override { return q; }
    void filtro(db::Query& main) override
    {
        // Taken before the new row is added, so the log shows only the criteria copied in by the
        // list: nothing at first, ALFA later.
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.fieldByName(QStringLiteral("VALOR1")).asString().trimmed();
        log.push_back(seen);
        // A cancelled dialog is still logged but leaves both the criteria and the main query as
        // they were.
        if (!answerOk)
            return;
        q.append();
        q.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("NOME"));
        q.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
        q.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("ALFA"));
        q.post();
        // The query is closed before its text is changed and reopened after it, so the new rows
        // are those of the new command.
        main.close();
        // Index 2 is the WHERE marker line, after the SELECT and FROM lines; the marker is kept in
        // front so the line stays recognisable.
        main.sql()[2] = QStringLiteral("/* Clausula WHERE */ WHERE nome = 'ALFA'");
        // The line was edited in place through the reference returned by sql(), so the query has
        // to be told of it.
        main.sqlChanged();
        main.open();
    }
    bool ok() const override { return answerOk; }
    // Ends the object, so it must come from new and must not be used afterwards. The counter is
    // raised first, while the reference to it can still be read.
    void release() override
    {
        ++released;
        delete this;
    }
};

} // namespace

TEST_F(FormsTest, NewerListFilterCopiesTheRememberedCriteriaInAndOut)
{
    auto list = openList<TestList5>();
    std::vector<QStringList> seen;
    // One answer for each expected opening: OK, cancel, OK. A fourth dialog would find the queue
    // empty.
    std::deque<bool> oks{true, false, true};
    int released = 0;
    setFiltroGlobal2Factory([&](QWidget*) {
        // Created with new because release deletes it; the returned pointer takes it over.
        auto* d = new FakeFiltro2(oks.front(), seen, released);
        oks.pop_front();
        return FiltroGlobal2Ptr(d);
    });
    // The factory refers to seen, oks and released, so it is removed before they are destroyed.
    struct Reset {
        ~Reset() { setFiltroGlobal2Factory(nullptr); }
    } reset;
    auto click = [&] { control<QAbstractButton>(list, "B_Filtro")->click(); };
    click();
    // The dialog's WHERE clause leaves ALFA alone, and the row it added has been copied back to
    // the store.
    EXPECT_EQ(list->MainTable->recordCount(), 1);
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);
    click();   // cancelled: the store keeps its one row
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);
    click();   // OK again: the dialog started from the remembered row and added one
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 2);
    // The first dialog starts empty. The second gets the remembered ALFA and is cancelled, so the
    // third again gets one ALFA and not two.
    EXPECT_EQ(seen, (std::vector<QStringList>{{}, {"ALFA"}, {"ALFA"}}));
    EXPECT_EQ(released, 3);   // each dialog ended through its own release, whatever the answer
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Closing the list forgets the criteria.
    list->close();
    // The store is closed with the list, so the next opening begins without a remembered filter.
    EXPECT_FALSE(list->Q_Criterio_Filtro2->active());
}

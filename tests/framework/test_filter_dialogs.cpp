// The filter dialogs on the order table: the commands they build, the test that keeps
// a bad filter away from the list, and values that try to change the statement.
#include "tests/support/find_control.h"
#include "core/framework/C_FiltroGlobal.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/C_EntryGrid5.h"
#include "core/framework/C_FiltroGlobal2.h"
#include "core/framework/list_hooks.h"
#include "platform/abort.h"
#include "platform/db/error.h"
#include "tests/support/test_db.h"

#include <set>

using korva::test::control;

using namespace korva;
using namespace korva::framework;

namespace {

// The :EMPRESA parameter stays inside the text when a dialog wraps it as a subquery, so a command
// built from it must have the parameter bound again before it opens. sequencial_pedido comes first
// because keys() and the field(0) checks read column 0.
const QString kBase = QStringLiteral(
    "select sequencial_pedido, numero_pedido, situacao, observacao, data_emissao "
    "from korva_ven.pedido where codigo_empresa = :EMPRESA");
// Tests compare it with startsWith, since the dialog puts the database's own error text after it.
const QString kFilterError = QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");

// Gives a test five orders and one main query to filter. Dialogs are driven by queued handlers: a
// test pushes a function to modalHandlers, then calls the code that shows the dialog, and the
// function clicks the controls while the dialog is up. Texts for input boxes wait in
// dialogs->inputs, and what was displayed is read afterwards from dialogs->shown.
class FilterDialogTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Order 4 belongs to company 2 and otherwise looks like a match (situation A, dated in
        // March), so key 4 would turn up in a result if a criterion got round the company
        // condition. Order 5 has a four-digit number for the tests on thousands separators and on
        // digits inside a number. One text holds an apostrophe and two are null.
        admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, observacao, "
              "data_emissao) VALUES "
              "(1, 101, 1, 'E', 'O''Brien', '2024-03-05'), (2, 102, 1, 'A', NULL, '2024-03-31'), "
              "(3, 103, 1, 'F', 'urgente', '2024-04-01'), (4, 104, 2, 'A', NULL, '2024-03-10'), "
              "(5, 1234, 1, 'C', 'x', '2024-02-01')");
        main = std::make_unique<db::Query>(nullptr, QStringLiteral("Data_Base"));
    }
    void TearDown() override
    {
        // The query goes before the base class takes its own set-up down; as a plain member it
        // would otherwise live until the fixture's destructor, after that.
        main.reset();
        DbTest::TearDown();
    }

    void openMain(const QStringList& sql)
    {
        // The parameter is set after the text because it belongs to the new statement. The same
        // binding serves kBase and the commands wrapped around it, as they keep :EMPRESA.
        main->close();
        main->setSql(sql);
        main->paramByName("EMPRESA").setAsInteger(1);
        main->open();
    }

    // Collects column 0 of the records as a set, so row order is lost; tests that care about the
    // sort look at field(0) of the first record as well.
    static std::set<int> keys(db::Query& q)
    {
        std::set<int> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.insert(q.valueAt(r, 0).toInt());
        return out;
    }

    // Counts the orders of both companies, without the :EMPRESA condition: 5 means that nothing
    // was deleted.
    int orderCount() const { return adminScalar("select count(*) from korva_ven.pedido").toInt(); }

    // Returns void because ASSERT_EQ needs that, and a failure leaves only this function, not the
    // calling handler. The match is exact, so "NUMERO_PEDIDO" does not find "NUMERO_PEDIDO desc"
    // in the list of chosen sorts.
    static void pick(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->setCurrentItem(items.front());
        // The item is made both current and selected, so it counts whichever of the two states a
        // dialog reads.
        items.front()->setSelected(true);
    }

    std::unique_ptr<db::Query> main;
};

TEST_F(FilterDialogTest, FiltroGlobalButtonsBuildTestAndSort)
{
    openMain({kBase});
    auto d = ui::FormPtr<TF_FiltroGlobal>(ui::Form::create<TF_FiltroGlobal>());
    d->SQL_MAINTABLE = kBase;
    // The lambda runs inside Filtro below, while the dialog is modal, so what it captures by
    // reference is still alive.
    dialogs->modalHandlers.push_back([&](QDialog*) {
        pick(control<QListWidget>(d, "ListFieldWhere"), "OBSERVACAO");
        // The apostrophe must come out doubled in the command, as 'O''Brien', to stay inside the
        // literal.
        dialogs->inputs = {"O'Brien"};
        control<QAbstractButton>(d, "SpeedButton3")->click();
        control<QAbstractButton>(d, "SpeedButton8")->click();
        pick(control<QListWidget>(d, "ListFieldWhere"), "DATA_EMISSAO");
        // The two input boxes take these in order, start then end. Days and months of one digit
        // are accepted and reach the command padded, 5/3/2024 as 05/03/2024.
        dialogs->inputs = {"5/3/2024", "31/3/2024"};
        control<QAbstractButton>(d, "SpeedButton12")->click();
        // Keeps the text as it stands after the accepted values; the refused ones below are
        // compared with it.
        const QString built = control<QPlainTextEdit>(d, "MemoWhere")->toPlainText();
        // Refused values append nothing.
        dialogs->inputs = {"32/3/2024"};
        control<QAbstractButton>(d, "SpeedButton3")->click();
        pick(control<QListWidget>(d, "ListFieldWhere"), "NUMERO_PEDIDO");
        dialogs->inputs = {"1 OR 1=1"};
        control<QAbstractButton>(d, "SpeedButton16")->click();
        // An empty answer ends the step quietly: the box "Maior que" is the last entry in the list
        // of messages below, with no error after it.
        dialogs->inputs = {""};
        control<QAbstractButton>(d, "SpeedButton16")->click();
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), built);
        // Sort: number descending.
        pick(control<QListWidget>(d, "ListFieldOrder"), "NUMERO_PEDIDO");
        control<QCheckBox>(d, "ckDesc")->setChecked(true);
        control<QAbstractButton>(d, "B_adiciona")->click();
        // The sort is kept as comma text, where an entry with a space in it is quoted; a bare
        // column name such as SITUACAO is written without quotes.
        EXPECT_EQ(d->orderCommaText(), "\"NUMERO_PEDIDO desc\"");
        // OK tests the command before it closes the dialog. The handler returns mrNone, so the
        // outcome is left to this click; handlers that cancel return mrCancel instead.
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    const QString cmd = d->Filtro(*main, false);
    // The base becomes a subquery X, so the criteria see its result columns and stay outside its
    // own WHERE. The criteria are put in parentheses as a whole, which keeps the OR together.
    // Names shown in capitals in the lists are written here in the server's spelling, in quotes.
    EXPECT_EQ(cmd, "SELECT * FROM ( " + kBase +
                       "\n) X where ( \"observacao\" = 'O''Brien' OR  \"data_emissao\" BETWEEN "
                       "TO_DATE('05/03/2024', 'DD-MM-YYYY') AND TO_DATE('31/03/2024', 'DD-MM-YYYY'))"
                       "/* Clausula ORDER BY */ order by \"numero_pedido\" desc");
    // The dialog reports the parameters the command still needs, here the one inside the wrapped
    // base.
    EXPECT_EQ(d->ParametersCount, 1);
    ASSERT_EQ(d->ParametersValues.size(), 1u);
    EXPECT_EQ(d->ParametersValues[0].name.toUpper(), "EMPRESA");
    // Input boxes by their captions, messages by their texts.
    QStringList seen;
    // An input box is recorded as a Plain message and is told by its caption; error messages are
    // told by their text. Joined in order, they show which boxes came up before which refusal.
    for (const auto& s : dialogs->shown)
        seen << (s.message.kind == ui::MsgKind::Plain ? s.message.caption : s.message.text);
    EXPECT_EQ(seen, QStringList({"Valor igual a", "Valor Inicial", "Valor Final", "Valor igual a",
                                 "Data Inválida!\n\rEstilo válido : DD/MM/AAAA", "Maior que",
                                 "Valor numérico inválido!\n\rEstilo válido : 1.234,56", "Maior que"}));
    // The command runs as the list form applies it.
    openMain({cmd});
    // Order 1 meets both criteria and order 2 the dates alone. Order 4 has a March date too but is
    // of company 2, which the base leaves out.
    EXPECT_EQ(keys(*main), (std::set<int>{1, 2}));
    EXPECT_EQ(main->field(0).asInteger(), 2);   // number 102 first, descending
}

TEST_F(FilterDialogTest, FiltroGlobalWithoutAColumnAndTheSortPage)
{
    openMain({kBase});
    auto d = ui::FormPtr<TF_FiltroGlobal>(ui::Form::create<TF_FiltroGlobal>());
    d->SQL_MAINTABLE = kBase;
    // Set before the dialog is shown, as a list form does with a sort it remembers.
    d->setOrderCommaText("SITUACAO");
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // SITUACAO is already sorted on: not offered again.
        EXPECT_TRUE(control<QListWidget>(d, "ListFieldOrder")->findItems("SITUACAO", Qt::MatchExactly).isEmpty());
        // The sort already chosen takes SITUACAO from the sort list alone; the criteria list still
        // offers the five columns of the base.
        EXPECT_EQ(control<QListWidget>(d, "ListFieldWhere")->count(), 5);
        // Nothing is picked yet, so the three buttons below must add nothing. The first one takes
        // this answer before it looks for a column; the others use up no input.
        dialogs->inputs = {"x"};
        control<QAbstractButton>(d, "SpeedButton3")->click();       // asks, then refuses
        control<QAbstractButton>(d, "SpeedButton12")->click();      // refuses before asking
        control<QAbstractButton>(d, "SpeedButton11")->click();      // raises before asking
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), "");
        pick(control<QListWidget>(d, "ListFieldWhere"), "OBSERVACAO");
        // The blanks round the value are cut off before the percent signs go on: " ab " gives
        // '%ab%'.
        dialogs->inputs = {" ab "};
        control<QAbstractButton>(d, "SpeedButton11")->click();
        control<QAbstractButton>(d, "SpeedButton9")->click();
        control<QAbstractButton>(d, "SpeedButton4")->click();
        control<QAbstractButton>(d, "SpeedButton5")->click();
        // The last three clicks added AND and the two parentheses, each with its own blanks, which
        // explains the double spaces. The text is not tested while it is being built, so an empty
        // pair of parentheses can stand here.
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), " \"observacao\" like '%ab%' AND  (  ) ");
        // Sort page: add descending, remove again.
        pick(control<QListWidget>(d, "ListFieldOrder"), "NUMERO_PEDIDO");
        control<QCheckBox>(d, "ckDesc")->setChecked(true);
        control<QAbstractButton>(d, "B_adiciona")->click();
        pick(control<QListWidget>(d, "ListFieldOrderSelect"), "SITUACAO");
        control<QAbstractButton>(d, "B_Remove")->click();
        pick(control<QListWidget>(d, "ListFieldOrderSelect"), "NUMERO_PEDIDO desc");
        // The double click is called as a method and removes the picked entry just as B_Remove
        // does. The column goes back to the available list under its plain name, without " desc".
        d->ListFieldOrderSelectDblClick();
        EXPECT_FALSE(control<QListWidget>(d, "ListFieldOrder")->findItems("NUMERO_PEDIDO", Qt::MatchExactly).isEmpty());
        EXPECT_EQ(d->orderCommaText(), "");
        return int(ui::mrCancel);
    });
    d->Filtro(*main, false);
    QStringList seen;
    for (const auto& s : dialogs->shown)
        seen << (s.message.kind == ui::MsgKind::Plain ? s.message.caption : s.message.text);
    // The first click shows its box and then the message, the second the same message without a
    // box, and the third a different one. The last entry is the box of the accepted value.
    EXPECT_EQ(seen, QStringList({"Valor igual a", "Selecione um campo disponível!", "Selecione um campo disponível!",
                                 "Nenhum campo foi selecionado !", "Contendo"}));
}

TEST_F(FilterDialogTest, FiltroGlobalFailingTestKeepsTheDialogOpen)
{
    openMain({kBase});
    auto d = ui::FormPtr<TF_FiltroGlobal>(ui::Form::create<TF_FiltroGlobal>());
    d->SQL_MAINTABLE = kBase;
    // Text put in before Filtro is kept as the starting criteria, and it is also what SpeedButton2
    // restores.
    control<QPlainTextEdit>(d, "MemoWhere")->setPlainText("\"nao_existe\" = 1");
    dialogs->modalHandlers.push_back([&](QDialog*) {
        // The column does not exist, so the trial run on the server fails. The dialog must stay up
        // with the text untouched, so that the user can correct it.
        control<QAbstractButton>(d, "B_OK")->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), "\"nao_existe\" = 1");
        control<QAbstractButton>(d, "SpeedButton1")->click();
        control<QAbstractButton>(d, "SpeedButton2")->click();           // back to the text it opened with
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), "\"nao_existe\" = 1");
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText("\"situacao\" = 'A'");
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    // With no sort chosen, the command ends at the parenthesis of the criteria, with no ORDER BY
    // comment or clause.
    EXPECT_EQ(d->Filtro(*main, false), "SELECT * FROM ( " + kBase + "\n) X where (\"situacao\" = 'A')");
    // One message for two clicks on OK: the second trial run succeeded and showed nothing.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(kFilterError));
    EXPECT_TRUE(dialogs->shown[0].message.text.contains("nao_existe"));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);

    // Cancelling returns the query's current text.
    dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
    EXPECT_EQ(d->Filtro(*main, false), kBase);
}

TEST_F(FilterDialogTest, FiltroGlobalCriteriaCannotWriteOrRunASecondStatement)
{
    openMain({kBase});
    // The criteria box takes free SQL, so these texts try several ways out of it: a second
    // statement after a semicolon, a comment that swallows the closing parenthesis, an escaped
    // quote that hides where a literal ends, functions with side effects, a parenthesis that
    // closes the dialog's own one early, and a row lock. The last one reaches nextval without a
    // call's parentheses after the name.
    const char* attempts[] = {
        "1 = 1; DELETE FROM korva_ven.pedido",
        "1 = 1); DELETE FROM korva_ven.pedido; --",
        "1 = 1 -- ",
        "\"situacao\" = E'\\''; DELETE FROM korva_ven.pedido; --'",
        "nextval('korva_ven.sq_pedido') > 0",
        "korva_ven.pkg_pedido_desfaz_atribui_romaneio(1) IS NULL",
        "1 = 1) OR (1 = 1",
        "exists (select 1 from korva_ven.pedido for update)",
        "('korva_ven.sq_pedido'::regclass).nextval > 0",
    };
    // PostgreSQL does not take a sequence back on rollback, so a nextval that ran would show here
    // even if the rest of its transaction was undone.
    const QString seq = adminScalar("select last_value from korva_ven.sq_pedido");
    auto d = ui::FormPtr<TF_FiltroGlobal>(ui::Form::create<TF_FiltroGlobal>());
    d->SQL_MAINTABLE = kBase;
    for (const char* a : attempts) {
        // Clears the previous round's messages, so that the count of one below belongs to this
        // text alone.
        dialogs->reset();
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText(a);
        dialogs->modalHandlers.push_back([&](QDialog*) {
            control<QAbstractButton>(d, "B_OK")->click();
            EXPECT_TRUE(d->isVisible()) << a;
            // OK was refused and the dialog is still open, so it is left by cancelling, which
            // makes Filtro return the query's unchanged text.
            return int(ui::mrCancel);
        });
        EXPECT_EQ(d->Filtro(*main, false), kBase) << a;
        // ASSERT rather than EXPECT, because the next line reads shown[0].
        ASSERT_EQ(dialogs->shown.size(), 1u) << a;
        EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(kFilterError)) << a;
    }
    EXPECT_EQ(orderCount(), 5);
    EXPECT_EQ(adminScalar("select last_value from korva_ven.sq_pedido"), seq);
}

TEST_F(FilterDialogTest, ReadOnlyRunsKeepNothingAndLeaveThePendingWorkAsItWas)
{
    const QString seq = adminScalar("select last_value from korva_ven.sq_pedido");
    const QString empresa = database->scalar("select current_setting('korva.empresa', true)").toString();
    // The same checks run twice below, first with no transaction pending and then inside one,
    // because runReadOnly has to restore a different state in each case.
    auto refused = [&] {
        // PostgreSQL refuses nextval in a read-only transaction, as it does a delete, and both
        // must reach the caller as DbError.
        EXPECT_THROW(runReadOnly(*database, [&] { database->exec("select nextval('korva_ven.sq_pedido')"); }),
                     db::DbError);
        EXPECT_THROW(runReadOnly(*database, [&] { database->exec("delete from korva_ven.pedido"); }), db::DbError);
        // With false as its third argument set_config lasts for the session, and a read-only
        // transaction allows it, so no error is expected. It is the rollback at the end of the run
        // that must bring the old value back.
        runReadOnly(*database, [&] { database->scalar("select set_config('korva.empresa', '77', false)"); });
        EXPECT_EQ(database->scalar("select current_setting('korva.empresa', true)").toString(), empresa);
    };

    // No transaction pending: a read-only transaction, rolled back.
    refused();
    EXPECT_EQ(database->scalar("select count(*) from korva_ven.pedido").toInt(), 5);
    // An ordinary update straight after the runs: the connection must not stay read-only, and the
    // change must be committed by itself, as the admin query on the next line sees it.
    database->exec("update korva_ven.pedido set observacao = 'depois' where sequencial_pedido = 2");
    EXPECT_EQ(adminScalar("select observacao from korva_ven.pedido where sequencial_pedido = 2"), "depois");

    // A transaction pending: its work stays, and it can write again afterwards.
    database->startTransaction();
    // Work that is not yet committed. The failed statements in refused() must not abort this
    // transaction or lose the change.
    database->exec("update korva_ven.pedido set observacao = 'pendente' where sequencial_pedido = 3");
    refused();
    QString seen;
    // The run takes place on the same connection, so it sees the pending change instead of the
    // committed text.
    runReadOnly(*database, [&] {
        seen = database->scalar("select observacao from korva_ven.pedido where sequencial_pedido = 3").toString();
    });
    EXPECT_EQ(seen, "pendente");
    database->exec("update korva_ven.pedido set observacao = 'gravado' where sequencial_pedido = 5");
    database->commit();
    // Orders 3 and 5 now hold 'pendente' and 'gravado'. Sorted, 'gravado' comes first and is the
    // value read; the count below then covers the other one.
    EXPECT_EQ(adminScalar("select observacao from korva_ven.pedido where sequencial_pedido in (3, 5) "
                          "order by 1"),
              "gravado");
    EXPECT_EQ(adminScalar("select count(*) from korva_ven.pedido where observacao = 'pendente'"), "1");
    EXPECT_EQ(orderCount(), 5);
    EXPECT_EQ(adminScalar("select last_value from korva_ven.sq_pedido"), seq);
}

TEST_F(FilterDialogTest, HiddenFilterThroughTheListHookKeepsParameters)
{
    // Installs the dialogs behind the hooks; filtroGlobalRunner() below relies on it.
    registerFilterDialogs();
    openMain({kBase});
    FiltroGlobalRequest req;
    req.mainTable = main.get();
    req.sqlMainTable = kBase;
    req.criterio = "\"situacao\" = 'A'";
    req.condicaoExtra = "numero_pedido > 100";
    req.orderBy = "\"NUMERO_PEDIDO desc\",SITUACAO";
    // Hidden means that the command is built and tested without showing a form, so no handler is
    // queued; modalForms is checked to be empty further down.
    req.oculto = true;
    const FiltroGlobalResult res = filtroGlobalRunner()(req);
    // The criteria and the extra condition each get their own parentheses, so an OR in one cannot
    // take in the other. The sort entries lose their comma text form and become quoted column
    // names.
    EXPECT_EQ(res.command, "SELECT * FROM ( " + kBase +
                               "\n) X where (\"situacao\" = 'A') AND (numero_pedido > 100)"
                               "/* Clausula ORDER BY */ order by \"numero_pedido\" desc,\"situacao\"");
    ASSERT_EQ(res.params.size(), 1u);
    // The value comes along with the name, taken from the open main query, so the caller can bind
    // the new command without knowing the company.
    EXPECT_EQ(res.params[0].value.toInt(), 1);
    EXPECT_EQ(res.orderBy, "\"NUMERO_PEDIDO desc\",SITUACAO");
    EXPECT_TRUE(dialogs->modalForms.empty());

    // A failing hidden test shows its message and ends the caller's operation.
    req.criterio = "\"situacao\" = ";
    EXPECT_THROW(filtroGlobalRunner()(req), Abort);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(kFilterError));
}

// ---- criteria grid ----------------------------------------------------------------

class Filter2Test : public FilterDialogTest {
protected:
    // The text as a list of lines with two marker lines. The dialog writes its criteria between
    // them, and what follows the order marker is kept. With criteria applied, index 3 is the where
    // marker, 4 is "WHERE " and 5 the first criterion, which is why the tests below read
    // sql().at(5).
    QStringList listSql() const
    {
        return {"select * from (", kBase, ") P", sqltext::kWhereMarker, sqltext::kOrderMarker,
                "ORDER BY numero_pedido"};
    }
    // Opens the query on the first call only, so further calls add rows to the same set. The value
    // arguments may be left out for operators that need fewer.
    static void addRow(db::Query& q, const QString& conector, const QString& campo, const QString& operador,
                       const QString& v1 = {}, const QString& v2 = {})
    {
        if (!q.active())
            q.open();
        q.append();
        q.fieldByName("CONECTOR").setAsString(conector);
        q.fieldByName("CAMPO").setAsString(campo);
        q.fieldByName("OPERADOR").setAsString(operador);
        q.fieldByName("VALOR1").setAsString(v1);
        q.fieldByName("VALOR2").setAsString(v2);
        q.post();
    }
    // Runs the dialog with OK on these rows; returns whether the filter was applied.
    bool run(TF_FiltroGlobal2& d)
    {
        dialogs->modalHandlers.push_back([&](QDialog*) {
            control<QAbstractButton>(&d, "B_OK")->click();
            return int(ui::mrNone);
        });
        d.Filtro(*main);
        return d.OK;
    }
};

TEST_F(Filter2Test, RowsBecomeCriteriaLinesAndTheQueryIsReopened)
{
    openMain(listSql());
    auto d = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    // DENTRO takes the list as typed, with the quotes round each text. The connector of the first
    // row is not written, as nothing stands before it.
    addRow(*d->Q_Criterio, "E", "SITUACAO", "DENTRO", "'A','F'");
    addRow(*d->Q_Criterio, "E", "DATA_EMISSAO", "ENTRE", "1/3/2024", "31/3/2024");
    addRow(*d->Q_Criterio, "OU", "OBSERVACAO", "IGUAL", "O'Brien");
    addRow(*d->Q_Criterio, "E", "NUMERO_PEDIDO", "CONTENDO", "23");
    ASSERT_TRUE(run(*d));
    EXPECT_EQ(main->sql(),
              QStringList({"select * from (", kBase, ") P", sqltext::kWhereMarker, "WHERE ",
                           "  \"situacao\" IN ('A','F')",
                           "AND  \"data_emissao\" BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') AND "
                           "TO_DATE('31/03/2024', 'DD-MM-YYYY')",
                           "OR  \"observacao\" = 'O''Brien'",
                           "AND  replace(CAST(\"numero_pedido\" AS text), '.', ',') LIKE '%23%'",
                           sqltext::kOrderMarker, "ORDER BY numero_pedido"}));
    EXPECT_TRUE(main->active());
    // (A or F, in March) or (O'Brien, with 23 in the number)
    EXPECT_EQ(keys(*main), (std::set<int>{2}));
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // All rows deleted: the previous criteria go, the order lines stay.
    d->Q_Criterio->first();
    while (!d->Q_Criterio->isEmpty())
        d->Q_Criterio->remove();
    ASSERT_TRUE(run(*d));
    // With no rows the where marker goes too, together with the WHERE line and its criteria.
    EXPECT_EQ(main->sql(), QStringList({"select * from (", kBase, ") P", sqltext::kOrderMarker,
                                        "ORDER BY numero_pedido"}));
    EXPECT_EQ(keys(*main), (std::set<int>{1, 2, 3, 5}));
}

TEST_F(Filter2Test, NullAndRangeRowsThroughTheControls)
{
    openMain(listSql());
    auto d = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        control<QAbstractButton>(d, "nbInsert")->click();
        EXPECT_EQ(d->rows().size(), 1u);
        // Control names repeat in each row, so they are looked up inside the row's own widget
        // rather than in the dialog.
        QWidget* r = control<QWidget>(d, "Row0");
        EXPECT_EQ(control<QComboBox>(r, "DBComboBox3")->currentText(), "E");
        EXPECT_EQ(control<QComboBox>(r, "DBComboBox1")->currentText(), "SEQUENCIAL_PEDIDO");   // the first column
        EXPECT_EQ(control<QComboBox>(r, "DBComboBox2")->currentText(), "IGUAL");
        control<QComboBox>(r, "DBComboBox1")->setCurrentText("OBSERVACAO");
        control<QLineEdit>(r, "DBEdit1")->setText("abc");
        // A null test takes no value: choosing it empties the text typed just before and locks
        // both edits.
        control<QComboBox>(r, "DBComboBox2")->setCurrentText("NULO");
        EXPECT_EQ(control<QLineEdit>(r, "DBEdit1")->text(), "");
        EXPECT_TRUE(control<QLineEdit>(r, "DBEdit1")->isReadOnly());
        EXPECT_TRUE(control<QLineEdit>(r, "DBEdit2")->isReadOnly());
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    d->Filtro(*main);
    ASSERT_TRUE(d->OK);
    EXPECT_EQ(main->sql().at(5), "  \"observacao\" IS NULL ");
    EXPECT_EQ(keys(*main), (std::set<int>{2}));

    // A new dialog on the same query, whose text still holds the IS NULL criterion. Four orders
    // come back, so the old criterion was replaced; joined to it, the range would leave just order
    // 2.
    auto d2 = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    // Blanks are cut off and the thousands point is dropped: " 101 " becomes 101 and "1.234"
    // becomes 1234.
    addRow(*d2->Q_Criterio, "E", "NUMERO_PEDIDO", "ENTRE", " 101 ", "1.234");
    ASSERT_TRUE(run(*d2));
    EXPECT_EQ(main->sql().at(5), "  \"numero_pedido\" BETWEEN 101 AND 1234");
    EXPECT_EQ(keys(*main), (std::set<int>{1, 2, 3, 5}));

    // LIKE on a date column compares its day/month/year text.
    auto d3 = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    // Order 1 is dated 2024-03-05, which reads 05/03/2024 as day/month/year and so starts with the
    // value.
    addRow(*d3->Q_Criterio, "E", "DATA_EMISSAO", "INICIADO", "05/03");
    ASSERT_TRUE(run(*d3)) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(keys(*main), (std::set<int>{1}));
}

TEST_F(Filter2Test, FailingOrHostileRowsLeaveTheQueryAsItWas)
{
    openMain(listSql());
    // A value that does not fit a number or a list, or an unknown column, gives the general
    // message; a bad date gives its own. 31/02/2024 has the right shape but is no real day, so the
    // calendar is checked as well.
    struct Case { QString campo, operador, v1, v2, message; } cases[] = {
        {"NAO_EXISTE", "IGUAL", "1", {}, "Erro no Critério de Seleção!"},
        {"NUMERO_PEDIDO", "IGUAL", "1 OR 1=1", {}, "Erro no Critério de Seleção!"},
        {"NUMERO_PEDIDO", "DENTRO", "101) OR (1=1", {}, "Erro no Critério de Seleção!"},
        {"NUMERO_PEDIDO", "ENTRE", "1", "2; DELETE FROM korva_ven.pedido", "Erro no Critério de Seleção!"},
        {"DATA_EMISSAO", "IGUAL", "01/01/2024') OR ('1'='1", {}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"DATA_EMISSAO", "MAIOR", "31/02/2024", {}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
    };
    const QStringList before = main->sql();
    for (const auto& c : cases) {
        dialogs->reset();
        // A fresh dialog for each case, so that one case's row does not stay among the criteria of
        // the next.
        auto d = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
        addRow(*d->Q_Criterio, "E", c.campo, c.operador, c.v1, c.v2);
        EXPECT_FALSE(run(*d)) << c.v1.toStdString();
        EXPECT_EQ(dialogs->texts(), QStringList({c.message})) << c.v1.toStdString();
        // A refused filter must leave the text, the open state and the records as they were, since
        // the list goes on showing this query.
        EXPECT_EQ(main->sql(), before);
        EXPECT_TRUE(main->active());
        EXPECT_EQ(keys(*main), (std::set<int>{1, 2, 3, 5}));
    }
    EXPECT_EQ(orderCount(), 5);

    // A text value with quotes is one literal.
    auto d = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    addRow(*d->Q_Criterio, "E", "OBSERVACAO", "IGUAL", "x' OR 'a'='a");
    ASSERT_TRUE(run(*d));
    // The filter is applied and finds nothing, as no order has that text. Had the quote ended the
    // literal, the OR part would have brought orders back.
    EXPECT_EQ(keys(*main), (std::set<int>{}));
}

TEST_F(Filter2Test, ThroughTheListHookFactory)
{
    registerFilterDialogs();
    openMain(listSql());
    FiltroGlobal2Ptr d = filtroGlobal2Factory()(nullptr);
    // QPointer turns null when the object is destroyed, which lets the last line check that the
    // form is really gone and not just released by the pointer.
    QPointer<TF_FiltroGlobal2> form(dynamic_cast<TF_FiltroGlobal2*>(d.get()));
    ASSERT_TRUE(form);
    addRow(d->criterio(), "E", "SITUACAO", "IGUAL", "A");
    dialogs->modalHandlers.push_back([](QDialog* f) {
        static_cast<TF_FiltroGlobal2*>(f)->B_OK->click();
        return int(ui::mrNone);
    });
    d->filtro(*main);
    EXPECT_TRUE(d->ok());
    // Order 4 also has situation A but belongs to company 2.
    EXPECT_EQ(keys(*main), (std::set<int>{2}));
    d.reset();   // ends the form through free()
    EXPECT_FALSE(form);
}

TEST_F(Filter2Test, QuotedMixedCaseAliasesAreFilteredByTheServersName)
{
    // PostgreSQL matches quoted names by case. The lists show these aliases in capitals, so the
    // dialogs must go back to the exact spelling for the command; "OBS CLIENTE" in quotes would be
    // an unknown column.
    const QString base = "select sequencial_pedido \"Chave\", observacao \"Obs Cliente\" "
                         "from korva_ven.pedido where codigo_empresa = :EMPRESA";
    openMain({base});
    auto d = ui::FormPtr<TF_FiltroGlobal>(ui::Form::create<TF_FiltroGlobal>());
    d->SQL_MAINTABLE = base;
    dialogs->modalHandlers.push_back([&](QDialog*) {
        pick(control<QListWidget>(d, "ListFieldWhere"), "OBS CLIENTE");
        dialogs->inputs = {"r"};
        control<QAbstractButton>(d, "SpeedButton11")->click();
        pick(control<QListWidget>(d, "ListFieldOrder"), "CHAVE");
        control<QCheckBox>(d, "ckDesc")->setChecked(true);
        control<QAbstractButton>(d, "B_adiciona")->click();
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    const QString cmd = d->Filtro(*main, false);
    EXPECT_TRUE(cmd.endsWith("where ( \"Obs Cliente\" like '%r%')/* Clausula ORDER BY */ order by \"Chave\" desc"))
        << cmd.toStdString();
    openMain({cmd});
    // Both the text with the apostrophe and 'urgente' contain an r; 'x' does not, and a null never
    // matches LIKE. By key descending, order 3 comes first.
    EXPECT_EQ(keys(*main), (std::set<int>{1, 3}));
    EXPECT_EQ(main->field(0).asInteger(), 3);

    openMain({"select * from (", base, ") P", sqltext::kWhereMarker, sqltext::kOrderMarker});
    auto d2 = ui::FormPtr<TF_FiltroGlobal2>(ui::Form::create<TF_FiltroGlobal2>());
    addRow(*d2->Q_Criterio, "E", "OBS CLIENTE", "IGUAL", "urgente");
    ASSERT_TRUE(run(*d2)) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(main->sql().at(5), "  \"Obs Cliente\" = 'urgente'");
    EXPECT_EQ(keys(*main), (std::set<int>{3}));
}

// ---- the list forms remember what was applied -------------------------------------

class OrderList2 : public TF_EntryGrid2 {
public:
    OrderList2()
    {
        auto* q = new db::Query(this, QStringLiteral("Data_Base"));
        q->setSqlText(kBase);
        q->paramByName("EMPRESA").setAsInteger(1);
        MainTable = q;
    }
};

// Here the base class already has a main query, so only the text and the parameter are set. The
// text must carry the marker lines, as the criteria grid writes between them.
class OrderList5 : public TF_EntryGrid5 {
public:
    explicit OrderList5(const QStringList& sql)
    {
        MainTable->setSql(sql);
        MainTable->paramByName("EMPRESA").setAsInteger(1);
    }
};

TEST_F(FilterDialogTest, ListFormRemembersTheCriteriaTextAndSort)
{
    registerFilterDialogs();
    auto list = ui::FormPtr<OrderList2>(ui::Form::create<OrderList2>());
    list->show();
    ASSERT_TRUE(list->MainTable->active());
    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal*>(f);
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText("\"situacao\" IN ('A', 'E')");
        d->setOrderCommaText("\"NUMERO_PEDIDO desc\"");
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    // The click shows the dialog and runs the handler queued above; when it returns, the list has
    // already been reopened with the new command.
    control<QAbstractButton>(list, "B_Filtro")->click();
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{1, 2}));
    EXPECT_EQ(list->MainTable->field(0).asInteger(), 2);
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "\"situacao\" IN ('A', 'E')");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"NUMERO_PEDIDO desc\"");

    // The next filter starts from what was applied; a cancel changes nothing.
    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal*>(f);
        EXPECT_EQ(control<QPlainTextEdit>(d, "MemoWhere")->toPlainText(), "\"situacao\" IN ('A', 'E')");
        EXPECT_EQ(control<QListWidget>(d, "ListFieldOrderSelect")->count(), 1);
        // Text typed before a cancel must reach neither the remembered criteria nor the list.
        control<QPlainTextEdit>(d, "MemoWhere")->setPlainText("1 = 1; DELETE FROM korva_ven.pedido");
        return int(ui::mrCancel);
    });
    control<QAbstractButton>(list, "B_Filtro")->click();
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "\"situacao\" IN ('A', 'E')");
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{1, 2}));

    // Hidden: the remembered filter with an extra condition.
    list->AplicaFiltro("numero_pedido = 101");
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{1}));
    EXPECT_EQ(orderCount(), 5);
}

TEST_F(FilterDialogTest, ListForm5RemembersTheCriteriaRows)
{
    registerFilterDialogs();
    auto list = ui::FormPtr<OrderList5>(ui::Form::create<OrderList5>(
        QStringList{"select * from (", kBase, ") P", sqltext::kWhereMarker, sqltext::kOrderMarker,
                    "ORDER BY numero_pedido"}));
    list->show();
    ASSERT_TRUE(list->MainTable->active());
    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal2*>(f);
        control<QAbstractButton>(d, "nbInsert")->click();
        control<QComboBox>(control<QWidget>(d, "Row0"), "DBComboBox1")->setCurrentText("SITUACAO");
        control<QLineEdit>(control<QWidget>(d, "Row0"), "DBEdit1")->setText("A");
        control<QAbstractButton>(d, "B_OK")->click();
        return int(ui::mrNone);
    });
    control<QAbstractButton>(list, "B_Filtro")->click();
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{2}));
    // The form keeps the criteria as rows of a query, not as text, so the next dialog can fill its
    // grid from them.
    EXPECT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);

    dialogs->modalHandlers.push_back([](QDialog* f) {
        auto* d = static_cast<TF_FiltroGlobal2*>(f);
        EXPECT_EQ(d->rows().size(), 1u);
        EXPECT_EQ(control<QComboBox>(control<QWidget>(d, "Row0"), "DBComboBox1")->currentText(), "SITUACAO");
        EXPECT_EQ(control<QLineEdit>(control<QWidget>(d, "Row0"), "DBEdit1")->text(), "A");
        // The edit is given up by the cancel: the row kept by the list must still say A, which the
        // last lines read from the query itself.
        control<QLineEdit>(control<QWidget>(d, "Row0"), "DBEdit1")->setText("F");
        return int(ui::mrCancel);
    });
    control<QAbstractButton>(list, "B_Filtro")->click();
    EXPECT_EQ(keys(*list->MainTable), (std::set<int>{2}));
    // ASSERT, because the lines after it read the row. The value is trimmed there, so padding in
    // the field does not matter.
    ASSERT_EQ(list->Q_Criterio_Filtro2->recordCount(), 1);
    list->Q_Criterio_Filtro2->first();
    EXPECT_EQ(list->Q_Criterio_Filtro2->fieldByName("VALOR1").asString().trimmed(), "A");
}

} // namespace

/*
 * These tests run list forms and the modal record forms they open against a real table, from the
 * click on the list to the stored row. A test queues a handler that plays the user inside the
 * record form, and the answers to any questions, before the click that opens it. The handler
 * checks the form while it is open; after the click the test reads the database, the list's query
 * and the collected errors. The form and the list work on the same cached rows, so a finished save
 * or a discard must leave no pending update behind.
 */
#include "tests/support/find_control.h"
#include "tests/framework/test_screens.h"
#include "platform/abort.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>

using namespace korva;
using namespace korva::test;
using db::DataSetState;

namespace {

// Selecting everything first makes the typing replace the old text. As it uses keys and not
// setText, a read-only edit keeps its content, which the locked-form tests rely on.
void setEdit(QLineEdit* e, const QString& text)
{
    focus(e);
    e->selectAll();
    typeText(e, text);
}

// Events are run once so that work queued by the show is done before a test looks at the table.
// The caller owns the list through the returned pointer.
template <class L>
ui::FormPtr<L> openList()
{
    ui::FormPtr<L> list(ui::Form::create<L>());
    list->show();
    QApplication::processEvents();
    return list;
}

} // namespace

TEST_F(FormsTest, InsertChangeDeleteAndConsultThroughTheOlderForms)
{
    auto list = openList<TestList2>();
    ASSERT_EQ(list->MainTable->recordCount(), 3);
    // Collects the kind passed to OnCommit: 0 after an insert or a change, 1 after a delete.
    std::vector<int> commits;
    list->F_Detalhe->OnCommit = [&](int kind) {
        commits.push_back(kind);
        // The callback writes to the database itself, so the log count shows whether its work was
        // committed along with the record.
        database->exec(QStringLiteral("INSERT INTO korva.teste_log (acao) VALUES (:A)"), {{QStringLiteral("A"), kind}});
    };

    // Insert.
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        // The cast is unchecked and holds only because this list opens a TestRecord2; a handler
        // queued for another list needs that list's record type.
        auto* r = static_cast<TestRecord2*>(f);
        EXPECT_EQ(r->MainTable->state(), DataSetState::Insert);
        EXPECT_EQ(r->novos, 1);                  // the base reached the screen's own Novo
        EXPECT_EQ(r->focusWidget(), r->E_Codigo);  // FirstTabField
        setEdit(r->E_Codigo, QStringLiteral("10"));
        setEdit(r->E_Nome, QStringLiteral("DELTA"));
        setEdit(r->E_Valor, QStringLiteral("12,5"));
        r->B_Grava->click();
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Novo")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The last part is 1 although nothing was typed for it; the newer form in the next test leaves
    // the same part empty.
    EXPECT_EQ(row(10), QStringLiteral("DELTA|12.50|1"));
    EXPECT_EQ(commits, std::vector<int>{0});
    EXPECT_EQ(count("korva.teste_log"), 1);
    // A stored row alone does not prove a finished save: the transaction must be closed and the
    // cache emptied as well.
    EXPECT_FALSE(database->inTransaction());
    EXPECT_FALSE(list->MainTable->updatesPending());

    // Change.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(2)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        EXPECT_EQ(r->MainTable->state(), DataSetState::Edit);
        EXPECT_EQ(r->E_Nome->text(), QStringLiteral("ALFA"));
        setEdit(r->E_Nome, QStringLiteral("ALFA2"));
        keyClick(r, Qt::Key_S, Qt::ControlModifier);    // Grava1
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Altera")->click();
    EXPECT_EQ(row(2), QStringLiteral("ALFA2|30.00|0"));
    EXPECT_EQ(commits, (std::vector<int>{0, 0}));

    // Delete: No keeps the row, Yes deletes it.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(3)}));
    // Answers are used up in the order they are queued, so each one is pushed just before the
    // click it belongs to.
    dialogs->answers.push_back(ui::No);
    control<QAbstractButton>(list, "B_Exclui")->click();
    EXPECT_EQ(row(3), QStringLiteral("GAMA|20.00|1"));
    dialogs->answers.push_back(ui::Yes);
    control<QAbstractButton>(list, "B_Exclui")->click();
    // row() gives an empty string when the key is not in the table.
    EXPECT_EQ(row(3), QString());
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(dialogs->last()->buttons, (ui::Buttons{ui::Yes, ui::No}));
    EXPECT_EQ(commits, (std::vector<int>{0, 0, 1}));
    // Three rows at the start, one inserted and one deleted.
    EXPECT_EQ(list->MainTable->recordCount(), 3);

    // Consult: saving and inserting closed, nothing can be typed, all back afterwards.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        EXPECT_FALSE(r->B_Grava->isEnabled());
        EXPECT_FALSE(r->B_Novo->isEnabled());
        EXPECT_FALSE(r->Grava1->isEnabled());
        EXPECT_FALSE(r->Novo1->isEnabled());
        EXPECT_EQ(r->MainTable->state(), DataSetState::Browse);
        setEdit(r->E_Nome, QStringLiteral("XX"));
        EXPECT_EQ(r->E_Nome->text(), QStringLiteral("BETA"));
        keyClick(r, Qt::Key_Escape);
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    // The call returns only after the queued handler has closed the form, so the lines below see
    // the controls after the lock was taken off.
    list->F_Detalhe->ConsultaRegistro(*list->MainTable);
    EXPECT_TRUE(list->F_Detalhe->B_Grava->isEnabled());
    EXPECT_TRUE(list->F_Detalhe->Novo1->isEnabled());
    EXPECT_FALSE(list->F_Detalhe->E_Nome->isReadOnly());
    EXPECT_EQ(row(1), QStringLiteral("BETA|10.00|1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormsTest, NewerFormsInsertChangeAndDeleteWithoutAsking)
{
    auto list = openList<TestList5>();
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord5*>(f);
        setEdit(r->E_Codigo, QStringLiteral("20"));
        setEdit(r->E_Nome, QStringLiteral("EPSILON"));
        // Save and new: the first row is written, a second one is started and the show
        // handler runs again.
        int shows = r->shows;
        r->B_Novo->click();
        EXPECT_EQ(r->shows, shows + 1);
        EXPECT_EQ(r->MainTable->state(), DataSetState::Insert);
        setEdit(r->E_Codigo, QStringLiteral("21"));
        setEdit(r->E_Nome, QStringLiteral("ZETA"));
        // The field typed last reaches the row although the focus never left it.
        r->B_Grava->click();
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Novo")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(row(20), QStringLiteral("EPSILON||"));
    EXPECT_EQ(row(21), QStringLiteral("ZETA||"));

    // Deleting without the question: Retorno Yes deletes, anything else does nothing.
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(20)}));
    // Remembers how many dialogs were shown so far; the same number at the end proves that neither
    // deletion asked anything.
    size_t asked = dialogs->shown.size();
    list->F_Detalhe->ExcluiRegistro(*list->MainTable, false, ui::mrNo);
    EXPECT_EQ(row(20), QStringLiteral("EPSILON||"));
    list->F_Detalhe->ExcluiRegistro(*list->MainTable, false, ui::mrYes);
    EXPECT_EQ(row(20), QString());
    EXPECT_EQ(dialogs->shown.size(), asked);
}

TEST_F(FormsTest, FailedSaveRollsBackKeepsTheRowAndReportsTheServerText)
{
    auto list = openList<TestList5>();
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord5*>(f);
        setEdit(r->E_Codigo, QStringLiteral("11"));
        setEdit(r->E_Nome, QStringLiteral("ERRO"));
        setEdit(r->E_Valor, QStringLiteral("-5"));
        // Save and new with a failing save starts no second row.
        r->B_Novo->click();
        // Three stored rows plus the unsaved one make 4. A fifth would mean that the failed save
        // had still started a new row.
        EXPECT_EQ(r->MainTable->recordCount(), 4);
        EXPECT_EQ(r->MainTable->fieldByName(QStringLiteral("CODIGO")).asInteger(), 11);
        EXPECT_EQ(errors.size(), 1);
        // Cleared so that the next count covers the second attempt alone.
        errors.clear();
        r->B_Grava->click();
        EXPECT_TRUE(r->isVisible());
        // The row was already posted to the cache when the server refused it, so the form returns
        // to it in Edit and no longer in Insert.
        EXPECT_EQ(r->MainTable->state(), DataSetState::Edit);
        EXPECT_TRUE(r->MainTable->updatesPending());
        EXPECT_FALSE(database->inTransaction());
        // The cache holds four rows here but the table still three, as the refused insert was
        // rolled back.
        EXPECT_EQ(count("korva.teste_cadastro"), 3);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.value(0).contains(QStringLiteral("teste_cadastro_valor_check"))) << errors.value(0).toStdString();
        // Corrected, the second save goes through.
        setEdit(r->E_Valor, QStringLiteral("5"));
        r->B_Grava->click();
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Novo")->click();
    // This is the error of the second attempt; the corrected save added none.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(row(11), QStringLiteral("ERRO|5.00|"));
}

TEST_F(FormsTest, FailureInsideOnCommitRollsBackTheWholeSave)
{
    auto list = openList<TestList2>();
    // Captured by reference, so the handler can switch the failure off between two saves of the
    // same open form.
    bool fail = true;
    list->F_Detalhe->OnCommit = [&](int) {
        database->exec(QStringLiteral("INSERT INTO korva.teste_log (acao) VALUES (0)"));
        if (fail)
            database->exec(QStringLiteral("INSERT INTO korva.teste_log (acao) VALUES (99)"));   // numeric(1): overflow
    };
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        setEdit(r->E_Nome, QStringLiteral("NOVO NOME"));
        r->B_Grava->click();
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(r->MainTable->state(), DataSetState::Edit);
        EXPECT_EQ(r->E_Nome->text(), QStringLiteral("NOVO NOME"));
        EXPECT_EQ(row(1), QStringLiteral("BETA|10.00|1"));
        // The first insert of the callback had succeeded, so 0 shows that it was undone together
        // with the change to the record.
        EXPECT_EQ(count("korva.teste_log"), 0);
        EXPECT_EQ(errors.size(), 1);
        fail = false;
        r->B_Grava->click();
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Altera")->click();
    EXPECT_EQ(row(1), QStringLiteral("NOVO NOME|10.00|1"));
    // Only the log row of the second save remains.
    EXPECT_EQ(count("korva.teste_log"), 1);
}

TEST_F(FormsTest, UnsavedChangesQuestionInItsThreeAnswers)
{
    // One answer to the question on Esc, whether the form is still open after it, and what the
    // table holds at the end.
    struct Case {
        ui::Button answer;
        bool staysOpen;
        const char* stored;
    };
    const Case cases[] = {
        {ui::Yes, false, "MUDADO|10.00|1"},
        {ui::No, false, "BETA|10.00|1"},
        {ui::Cancel, true, "BETA|10.00|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The Yes case stores MUDADO, so the name is put back before the list reads its rows;
        // otherwise the cases would depend on their order.
        admin(QStringLiteral("UPDATE korva.teste_cadastro SET nome = 'BETA' WHERE codigo = 1"));
        auto list = openList<TestList2>();
        ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
        // Forgets the dialogs of the previous case, so that the handler can expect exactly one.
        dialogs->reset();
        dialogs->answers.push_back(c.answer);
        dialogs->modalHandlers.push_back([&](QDialog* f) {
            auto* r = static_cast<TestRecord2*>(f);
            setEdit(r->E_Nome, QStringLiteral("MUDADO"));
            keyClick(r, Qt::Key_Escape);
            EXPECT_EQ(r->isVisible(), c.staysOpen);
            EXPECT_EQ(dialogs->shown.size(), 1u);
            if (!dialogs->shown.empty()) {
                EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                EXPECT_EQ(dialogs->shown[0].message.buttons, (ui::Buttons{ui::Yes, ui::No, ui::Cancel}));
            }
            // After Cancel the typed name must still be in the row. The form is then closed with a
            // second Esc answered No, which is why this case also ends with BETA stored.
            if (c.staysOpen) {
                EXPECT_EQ(r->MainTable->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("MUDADO"));
                dialogs->answers.push_back(ui::No);
                keyClick(r, Qt::Key_Escape);
                EXPECT_FALSE(r->isVisible());
            }
            return ui::mrNone;
        });
        control<QAbstractButton>(list, "B_Altera")->click();
        EXPECT_EQ(row(1), QString::fromLatin1(c.stored));
        EXPECT_FALSE(list->MainTable->updatesPending());
        EXPECT_EQ(list->MainTable->state(), DataSetState::Browse);
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(FormsTest, ReadOnlyOpeningClosesEveryWayOfWritingUntilTheNextOpening)
{
    rights("null", "1", "null");
    auto list = openList<TestList2>();
    EXPECT_EQ(control<QAbstractButton>(list, "B_Altera")->text(), QStringLiteral("&Visualiza"));
    EXPECT_TRUE(control<QAbstractButton>(list, "B_Altera")->isEnabled());
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    // The same handler serves two openings in a row. The second one checks that locking again,
    // after the first lock was taken off, works the same way.
    auto readOnly = [&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        EXPECT_FALSE(r->B_Novo->isEnabled());
        EXPECT_FALSE(r->B_Grava->isEnabled());
        EXPECT_FALSE(r->Novo1->isEnabled());
        EXPECT_FALSE(r->Grava1->isEnabled());
        EXPECT_FALSE(r->Adiciona1->isEnabled());
        EXPECT_TRUE(r->B_Sair->isEnabled());
        EXPECT_TRUE(r->Sair1->isEnabled());
        EXPECT_TRUE(r->G_Itens->readOnly());
        EXPECT_TRUE(r->E_Nome->isReadOnly());
        EXPECT_FALSE(r->C_Ativo->isEnabled());
        // Tries each way of writing in turn: typing, clicking the check box and the save shortcut.
        // The form must stay open after Ctrl+S, since a save would have closed it.
        setEdit(r->E_Nome, QStringLiteral("XX"));
        r->C_Ativo->click();
        keyClick(r, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(r->isVisible());
        keyClick(r, Qt::Key_Escape);
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    };
    dialogs->modalHandlers.push_back(readOnly);
    dialogs->modalHandlers.push_back(readOnly);
    control<QAbstractButton>(list, "B_Altera")->click();
    control<QAbstractButton>(list, "B_Altera")->click();
    // No question on Esc means that none of the attempts marked the row as changed.
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(row(1), QStringLiteral("BETA|10.00|1"));
    EXPECT_EQ(list->MainTable->state(), DataSetState::Browse);
    EXPECT_FALSE(list->MainTable->updatesPending());

    // The next new-row opening finds everything as before the first change opening.
    int shows = list->F_Detalhe->shows;
    // Esc on the new row asks about unsaved data; No drops the row.
    dialogs->answers.push_back(ui::No);
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        EXPECT_TRUE(r->B_Novo->isEnabled());
        EXPECT_TRUE(r->B_Grava->isEnabled());
        EXPECT_TRUE(r->Grava1->isEnabled());
        EXPECT_TRUE(r->Adiciona1->isEnabled());
        EXPECT_FALSE(r->G_Itens->readOnly());
        EXPECT_FALSE(r->E_Nome->isReadOnly());
        EXPECT_TRUE(r->C_Ativo->isEnabled());
        // Nothing remembered from the locked openings may be left over, or a later unlock could
        // bring back an old state.
        EXPECT_EQ(r->SavedObjectsCount, 0);
        keyClick(r, Qt::Key_Escape);
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Novo")->click();
    // The counter was read after both read-only openings, so the one extra show belongs to this
    // opening.
    EXPECT_EQ(list->F_Detalhe->shows, shows + 1);   // the show handler is back
}

TEST_F(FormsTest, NewRowOfAUserWhoMayInsertButNotChangeIsNotDroppedOnEsc)
{
    rights("0", "1", "0");
    // No comes first because it must leave no row 30; the Yes run then stores one, and in the
    // other order the first check would find that row.
    for (ui::Button answer : {ui::No, ui::Yes}) {
        SCOPED_TRACE(int(answer));
        auto list = openList<TestList2>();
        dialogs->reset();
        dialogs->answers.push_back(answer);
        dialogs->modalHandlers.push_back([&](QDialog* f) {
            auto* r = static_cast<TestRecord2*>(f);
            // The lock for users who may not change rows must not reach a row that is being
            // inserted.
            EXPECT_FALSE(r->E_Nome->isReadOnly());
            setEdit(r->E_Codigo, QStringLiteral("30"));
            setEdit(r->E_Nome, QStringLiteral("NOVO"));
            keyClick(r, Qt::Key_Escape);
            EXPECT_FALSE(r->isVisible());
            return ui::mrNone;
        });
        control<QAbstractButton>(list, "B_Novo")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        // The middle part is empty because no value was typed.
        EXPECT_EQ(row(30), answer == ui::Yes ? QStringLiteral("NOVO||1") : QString());
    }
}

TEST_F(FormsTest, NewRowWhoseSaveFailedIsNotLeftInTheCacheForAUserWhoMayNotChange)
{
    rights("0", "1", "0");
    auto list = openList<TestList2>();
    dialogs->answers.push_back(ui::No);
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        setEdit(r->E_Codigo, QStringLiteral("31"));
        setEdit(r->E_Nome, QStringLiteral("NOVO"));
        setEdit(r->E_Valor, QStringLiteral("-1"));
        r->B_Grava->click();                       // refused by the server: back in edit mode
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(r->isVisible());
        EXPECT_TRUE(r->MainTable->updatesPending());
        keyClick(r, Qt::Key_Escape);
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Novo")->click();
    // The server's refusal went to errors and not to the dialogs, so the single dialog is the
    // question raised by Esc.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    // After No the failed row must be gone from the cache too. Left there, it would stay in the
    // list and go out with a later save, although the user has no right to change it.
    EXPECT_FALSE(list->MainTable->updatesPending());
    EXPECT_EQ(list->MainTable->recordCount(), 3);
    EXPECT_EQ(count("korva.teste_cadastro"), 3);
}

TEST_F(FormsTest, SaveTakesWhatIsTypedInTheFocusedMemo)
{
    auto list = openList<TestList2>();
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(3)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        focus(r->M_Obs);
        typeText(r->M_Obs, QStringLiteral("nota"));
        // A shortcut does not move the focus, so no exit from the memo hands its text to the
        // field; the save has to fetch it.
        keyClick(r, Qt::Key_S, Qt::ControlModifier);   // the focus is still in the memo
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Altera")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Read with a separate query, since row() does not return this column.
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT obs FROM korva.teste_cadastro WHERE codigo = 3")), QStringLiteral("nota"));
    EXPECT_EQ(list->MainTable->state(), DataSetState::Browse);
    EXPECT_FALSE(list->MainTable->updatesPending());
}

TEST_F(FormsTest, NewRowOpeningWhoseOwnNovoFailsLeavesNoRowBehind)
{
    // The base Novo runs before the throw, so the failure comes when the new row has already been
    // started and has to be taken back.
    struct Failing2 : TestRecord<framework::TF_DetailGrid2> {
        void Novo() override
        {
            TF_DetailGrid2::Novo();
            throw std::runtime_error("sem sequência");
        }
    };
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    q.open();
    ui::FormPtr<Failing2> r(ui::Form::create<Failing2>());
    // The exception must reach the caller, with the cleanup done on the way: the query is back in
    // Browse with its three rows.
    EXPECT_THROW(r->NovoRegistro(q), std::runtime_error);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(dialogs->modalForms.empty());   // never shown
}

TEST_F(FormsTest, ExitHandlerRunsOnceBeforeSavingAndCanRefuseTheSave)
{
    auto list = openList<TestList2>();
    int exits = 0;
    list->F_Detalhe->E_Nome->onExit = [&](QWidget* sender) {
        ++exits;
        EXPECT_EQ(sender, list->F_Detalhe->E_Nome);
        // The handler reads the field and not the edit, so the typed text must have reached the
        // row before the handler is called.
        if (list->MainTable->fieldByName(QStringLiteral("NOME")).asString() == QStringLiteral("PROIBIDO"))
            throw Abort();
    };
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        auto* r = static_cast<TestRecord2*>(f);
        setEdit(r->E_Nome, QStringLiteral("PROIBIDO"));
        // Reset after the typing, so that only calls caused by the save are counted.
        exits = 0;
        r->B_Grava->click();             // the focus is still in the edit
        // The click leaves the focus in the edit, so the save has to run the exit handler itself,
        // and no later focus change may run it a second time.
        EXPECT_EQ(exits, 1);
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(r->focusWidget(), r->E_Nome);
        EXPECT_TRUE(static_cast<bool>(r->E_Nome->onExit));   // put back
        setEdit(r->E_Nome, QStringLiteral("PERMITIDO"));
        r->B_Grava->click();
        EXPECT_FALSE(r->isVisible());
        return ui::mrNone;
    });
    control<QAbstractButton>(list, "B_Altera")->click();
    EXPECT_EQ(row(1), QStringLiteral("PERMITIDO|10.00|1"));
    // A save stopped by Abort is silent: the form stays open and no error is reported.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormsTest, LockedOpeningsGiveBackTheStateTheScreenHadGivenItsControls)
{
    rights("0", "1", "0");
    auto list = openList<TestList2>();
    TestRecord2* r = list->F_Detalhe;
    r->C_Ativo->setEnabled(false);     // the screen's own choice, not the lock's
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    auto leaveAsIs = [&](QDialog* f) {
        keyClick(f, Qt::Key_Escape);
        return ui::mrNone;
    };
    // Two handlers serve three openings. The consultation finds the queue empty, because the first
    // was used by B_Altera and the one for the new row is queued only after it.
    dialogs->modalHandlers.push_back(leaveAsIs);
    control<QAbstractButton>(list, "B_Altera")->click();                  // read-only opening
    r->ConsultaRegistro(*list->MainTable);     // consultation (no handler: closes at once)
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        // The box stays disabled, as the screen had set it, while the edit is usable again:
        // unlocking restores each control's earlier state instead of enabling everything.
        EXPECT_FALSE(r->C_Ativo->isEnabled());
        EXPECT_FALSE(r->C_Ativo->dataReadOnly());
        EXPECT_TRUE(r->E_Nome->isEnabled());
        EXPECT_FALSE(r->E_Nome->isReadOnly());
        keyClick(f, Qt::Key_Escape);
        return ui::mrNone;
    });
    dialogs->answers.push_back(ui::No);    // the new row is not kept
    control<QAbstractButton>(list, "B_Novo")->click();
    // An empty queue proves that the handlers ran; otherwise the checks inside them would have
    // been skipped unnoticed.
    EXPECT_TRUE(dialogs->modalHandlers.empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormsTest, ConsultationWritesNothingThroughItsGridsOrEdits)
{
    auto list = openList<TestList5>();
    TestRecord5* r = list->F_Detalhe;
    // The columns are replaced by a single check box, so that column 0 of the model is the cell
    // under test.
    r->G_Itens->clearColumns();
    ui::GridColumn& box = r->G_Itens->addColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"));
    box.checkBox = true;
    // The column itself allows editing, so a refusal can only come from the lock of the
    // consultation.
    box.readOnly = false;
    ASSERT_TRUE(list->MainTable->locate(QStringLiteral("CODIGO"), {db::Value(1)}));
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        QAbstractItemModel* m = r->G_Itens->queryModel();
        // recNo counts from 1 and model rows from 0.
        QModelIndex cell = m->index(list->MainTable->recNo() - 1, 0);
        EXPECT_FALSE(m->flags(cell) & Qt::ItemIsUserCheckable);
        // The model is called directly because a view would already stop at the missing flag;
        // setData has to refuse on its own.
        EXPECT_FALSE(m->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
        setEdit(r->E_Nome, QStringLiteral("CONSULTA"));
        keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f->isVisible());
        keyClick(f, Qt::Key_Escape);
        return ui::mrNone;
    });
    r->ConsultaRegistro(*list->MainTable);
    EXPECT_TRUE(dialogs->modalHandlers.empty());
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(list->MainTable->state(), DataSetState::Browse);
    EXPECT_FALSE(list->MainTable->updatesPending());
    // Unchecking would have changed this 1, so it confirms that the refused setData left the row
    // alone.
    EXPECT_EQ(list->MainTable->fieldByName(QStringLiteral("ATIVO")).asInteger(), 1);
    EXPECT_EQ(list->MainTable->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BETA"));
    // Afterwards the grid edits again.
    EXPECT_FALSE(r->G_Itens->readOnly());
    EXPECT_FALSE(r->E_Nome->isReadOnly());
}

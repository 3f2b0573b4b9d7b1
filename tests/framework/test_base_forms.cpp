/*
 * Checks how the base forms answer Enter, Esc, their exit buttons and a refused close, and how a
 * consult form rewrites the ORDER BY of a query. The Enter test adds the same four controls to
 * each base class, and checkEnter sends them key presses and compares the result with an Outcome.
 * The modal tests queue a handler in dialogs->modalHandlers before each showModal. The handler
 * acts on the open dialog and returns mrNone, so the result checked afterwards is the one the form
 * itself arrived at.
 */
#include "tests/support/find_control.h"
#include "core/framework/C_Consult_Form5.h"
#include "core/framework/C_Filter.h"
#include "core/framework/C_Form.h"
#include "core/framework/C_Form5.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>
#include <QPlainTextEdit>

using namespace korva;
using namespace korva::test;
using namespace korva::framework;

namespace {

// The controls a test puts on a form: edit, memo, grid, edit, in this tab order.
struct Controls {
    QLineEdit* first;
    QPlainTextEdit* memo;
    ui::DataGrid* grid;
    QLineEdit* last;
};

Controls addControls(QWidget* form, QVBoxLayout* body, db::Query* q)
{
    Controls c;
    // Qt's default tab order is the order of construction, so creating the controls in this
    // sequence gives the order the checks rely on; the layout below only places them.
    c.first = new QLineEdit(form);
    c.memo = new QPlainTextEdit(form);
    // A QPlainTextEdit takes Tab as text by default; with this set, Tab leaves the memo.
    c.memo->setTabChangesFocus(true);
    c.grid = new ui::DataGrid(form);
    c.grid->setQuery(q);
    c.last = new QLineEdit(form);
    for (QWidget* w : {static_cast<QWidget*>(c.first), static_cast<QWidget*>(c.memo), static_cast<QWidget*>(c.grid),
                       static_cast<QWidget*>(c.last)})
        body->addWidget(w);
    return c;
}

template <class Base>
struct Dialog : Base {
    // The base form is fully built before the controls are added. The grid starts without a query;
    // checkEnter sets it.
    Dialog() { controls = addControls(this, this->body(), nullptr); }
    Controls controls;
};

struct Outcome {
    QWidget* focusAfterFirst;     // Enter in the first edit
    bool memoNewLine;             // Enter in the memo: a new line (else focus moved on)
    bool gridColumns;             // Enter in the grid: next column (else focus moved on)
};

// F needs a controls member, as the Dialog classes have. A failed ASSERT leaves only this
// function, so the test goes on with the next form.
template <class F>
void checkEnter(F* form, db::Query* q, const Outcome& expected)
{
    Controls& c = form->controls;
    c.grid->setQuery(q);
    activate(form);
    focus(c.first);
    keyClick(c.first, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(form->focusWidget(), c.memo);

    focus(c.memo);
    keyClick(c.memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // One flag drives both checks: a memo that takes Enter must hold a line break and keep the
    // focus, and one that does not must do neither.
    EXPECT_EQ(c.memo->toPlainText().contains(QLatin1Char('\n')), expected.memoNewLine);
    EXPECT_EQ(form->focusWidget() == c.memo, expected.memoNewLine);

    focus(c.grid);
    int columns = c.grid->columnCount();
    ASSERT_GT(columns, 1);
    // Starts one column before the last: with three columns that is 1, so Enter goes to 2 and a
    // second Enter back to 0. The assertion above keeps the index from being negative.
    c.grid->setCurrentColumn(columns - 2);
    keyClick(c.grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (expected.gridColumns) {
        EXPECT_EQ(c.grid->currentColumn(), columns - 1);
        keyClick(c.grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(c.grid->currentColumn(), 0);     // from the last back to the first
        EXPECT_EQ(form->focusWidget(), c.grid);
    } else {
        // The focus has to leave at the first Enter, although the grid is not yet on its last
        // column.
        EXPECT_EQ(form->focusWidget(), c.last);
    }
}

} // namespace

TEST_F(FormsTest, EnterMovesTheFocusByFamily)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT codigo, nome, valor FROM korva.teste_cadastro ORDER BY codigo"));
    q.open();
    {
        // A failure inside checkEnter points at code shared by all the forms, so the trace tells
        // which one it was.
        SCOPED_TRACE("TF_Single_Form");
        ui::FormPtr<Dialog<TF_Single_Form>> f(ui::Form::create<Dialog<TF_Single_Form>>());
        checkEnter(f.get(), &q, {nullptr, false, true});
    }
    {
        SCOPED_TRACE("TF_Single_Form5");
        ui::FormPtr<Dialog<TF_Single_Form5>> f(ui::Form::create<Dialog<TF_Single_Form5>>());
        checkEnter(f.get(), &q, {nullptr, true, true});
    }
    {
        SCOPED_TRACE("TFilter");
        ui::FormPtr<Dialog<TFilter>> f(ui::Form::create<Dialog<TFilter>>());
        checkEnter(f.get(), &q, {nullptr, true, true});
    }
    {
        SCOPED_TRACE("TF_EntryGrid2");
        ui::FormPtr<Dialog<TF_EntryGrid2>> f(ui::Form::create<Dialog<TF_EntryGrid2>>());
        // Of the seven forms here, this is the one whose grid hands Enter on to the next control.
        checkEnter(f.get(), &q, {nullptr, false, false});
    }
    {
        SCOPED_TRACE("TF_EntryGrid5 with key preview");
        ui::FormPtr<Dialog<TF_EntryGrid5>> f(ui::Form::create<Dialog<TF_EntryGrid5>>());
        // Set before checkEnter sends its keys. Enter is then expected to leave the memo but still
        // to walk through the grid's columns.
        f->keyPreview = true;
        checkEnter(f.get(), &q, {nullptr, false, true});
    }
    {
        SCOPED_TRACE("TF_DetailGrid2");
        ui::FormPtr<Dialog<TF_DetailGrid2>> f(ui::Form::create<Dialog<TF_DetailGrid2>>());
        checkEnter(f.get(), &q, {nullptr, true, true});
    }
    {
        SCOPED_TRACE("TF_DetailGrid5");
        ui::FormPtr<Dialog<TF_DetailGrid5>> f(ui::Form::create<Dialog<TF_DetailGrid5>>());
        checkEnter(f.get(), &q, {nullptr, true, true});
    }
}

TEST_F(FormsTest, DialogsCloseWithCancelThroughTheirExitCommands)
{
    {
        ui::FormPtr<TFilter> f(ui::Form::create<TFilter>());
        // The same form is shown once for each button; on the bare TFilter, B_OK too must end in
        // mrCancel.
        for (QAbstractButton* b : {control<QAbstractButton>(f, "B_OK"), control<QAbstractButton>(f, "B_Cancela")}) {
            dialogs->modalHandlers.push_back([b](QDialog* d) {
                b->click();
                // Checked while showModal is still running, so the click itself must have closed
                // the dialog.
                EXPECT_FALSE(d->isVisible());
                return ui::mrNone;
            });
            EXPECT_EQ(f->showModal(), ui::mrCancel);
        }
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Filter"));
    }
    // Esc reaches B_Sair through Sair1.
    auto esc = [](QDialog* d) {
        activate(d);
        keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        return ui::mrNone;
    };
    {
        ui::FormPtr<TF_Single_Form> f(ui::Form::create<TF_Single_Form>());
        int clicks = 0;
        QObject::connect(control<QAbstractButton>(f, "B_Sair"), &QToolButton::clicked, [&] { ++clicks; });
        dialogs->modalHandlers.push_back(esc);
        EXPECT_EQ(f->showModal(), ui::mrCancel);
        // Exactly one click shows that Esc went through the button instead of closing the window
        // directly.
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(control<QAction>(f, "Sair1")->text(), QStringLiteral("&Salir"));
    }
    {
        ui::FormPtr<TF_Consult_Form5> f(ui::Form::create<TF_Consult_Form5>());
        dialogs->modalHandlers.push_back(esc);
        EXPECT_EQ(f->showModal(), ui::mrCancel);
        // The form is closed by now, so isVisible would be false for any child; isHidden is true
        // only for a widget that was itself hidden.
        EXPECT_TRUE(control<QAbstractButton>(f, "b_grafico")->isHidden());
        EXPECT_EQ(control<QAbstractButton>(f, "B_Localiza")->text(), QStringLiteral("&Localizar"));
    }
    // Without an exit menu item Esc still leaves, with the same result as closing the window.
    {
        ui::FormPtr<TFilter> f(ui::Form::create<TFilter>());
        dialogs->modalHandlers.push_back(esc);
        EXPECT_EQ(f->showModal(), ui::mrCancel);
        ui::FormPtr<TF_Global_Form> g(ui::Form::create<TF_Global_Form>());
        dialogs->modalHandlers.push_back(esc);
        EXPECT_EQ(g->showModal(), ui::mrCancel);
    }
}

TEST_F(FormsTest, ConsultFormSortsByLinesAndAddsTheWhereMarkerOnlyWithoutAnOrderByMarker)
{
    ui::FormPtr<TF_Consult_Form5> f(ui::Form::create<TF_Consult_Form5>());
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT codigo, nome FROM korva.teste_cadastro")});
    q.open();
    ui::DataGrid grid;
    grid.setQuery(&q);
    // The first sort finds one line of SQL and adds three: both markers and the ORDER BY.
    // PostgreSQL matches quoted names exactly, so the name in quotes has to be the lower-case one.
    f->CliqueTitulo(&grid, grid.columnIndex(QStringLiteral("NOME")));
    EXPECT_EQ(q.sql(), (QStringList{QStringLiteral("SELECT codigo, nome FROM korva.teste_cadastro"),
                                    QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                                    QStringLiteral("ORDER BY \"nome\"")}));
    f->CliqueTitulo(&grid, grid.columnIndex(QStringLiteral("CODIGO")));
    // The markers are there now, so the second sort replaces the last line and the count stays at
    // four.
    EXPECT_EQ(q.sql().size(), 4);
    EXPECT_EQ(q.sql().last(), QStringLiteral("ORDER BY \"codigo\""));
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO")).asInteger(), 1);
}

TEST_F(FormsTest, ModalResultSetByTheFormIsWhatTheShowingReturnsAndCloseRunsOnce)
{
    // Counts each call of FormClose, refused ones included, and vetoes the close while refuse is
    // set.
    struct Counting : ui::Form {
        int closes = 0;
        bool refuse = false;
        void FormClose(ui::CloseAction& a) override
        {
            ++closes;
            if (refuse)
                a = ui::CloseAction::None;
        }
    };
    ui::FormPtr<Counting> f(ui::Form::create<Counting>());
    for (int r : {int(ui::mrOk), int(ui::mrYes), int(ui::mrCancel)}) {
        // The same form is shown three times, so the count starts over to make 1 stand for this
        // showing alone.
        f->closes = 0;
        dialogs->modalHandlers.push_back([&](QDialog*) {
            f->setModalResult(r);
            // Setting the result is enough to close the form; the handler never calls close().
            EXPECT_FALSE(f->isVisible());
            return ui::mrNone;
        });
        EXPECT_EQ(f->showModal(), r);
        EXPECT_EQ(f->closes, 1);
    }
    // A refused close keeps the form open.
    dialogs->modalHandlers.push_back([&](QDialog*) {
        f->refuse = true;
        f->close();
        EXPECT_TRUE(f->isVisible());
        f->refuse = false;
        f->close();
        EXPECT_FALSE(f->isVisible());
        return ui::mrNone;
    });
    EXPECT_EQ(f->showModal(), ui::mrCancel);
}

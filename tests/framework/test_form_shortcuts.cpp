/*
 * Sends real key presses to list and record screens and checks that each shortcut runs its command
 * exactly once, whichever control has the focus. The screens derive from the framework's base
 * forms and override the command handlers to add to a counts map instead of doing the work.
 * pressEach walks through the focus places and a key table, comparing the whole map before and
 * after each key. The forms must be active and the chosen control focused before a key is sent, or
 * the result would say nothing about that control.
 */
#include "tests/support/find_control.h"
#include "core/framework/C_Form.h"
#include "core/framework/C_Form5.h"
#include "tests/framework/test_screens.h"
#include "tests/framework/ui_keys.h"
#include <QApplication>
#include <map>

using namespace korva;
using namespace korva::test;
using namespace korva::framework;

namespace {

using Counts = std::map<QString, int>;

// List screens that count what their commands reach.
template <class Base>
struct CountingList : Base {
    // The callback supplies the main table because the bases differ: one needs a query made for
    // it, the other already owns one. It runs in the constructor body, when Base and members such
    // as upd exist but the derived constructor's body has not started.
    explicit CountingList(db::Query* (*mainTable)(CountingList*))
    {
        E_Busca = new QLineEdit(this);
        E_Busca->setObjectName(QStringLiteral("E_Busca"));
        this->body()->addWidget(E_Busca);
        DBGrid1 = new ui::DataGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        this->body()->addWidget(DBGrid1);
        table = mainTable(this);
        DBGrid1->setQuery(table);
    }
    // The command overrides do not call Base, so a key press leaves a count and nothing else.
    void B_NovoClick() override { ++counts[QStringLiteral("Novo")]; }
    void B_AlteraClick() override { ++counts[QStringLiteral("Altera")]; }
    void B_ExcluiClick() override { ++counts[QStringLiteral("Exclui")]; }
    void B_FiltroClick() override { ++counts[QStringLiteral("Filtro")]; }
    void B_PrintClick() override { ++counts[QStringLiteral("Imprime")]; }
    void FormClose(ui::CloseAction& a) override
    {
        // Exit is counted where the form closes, not at a button handler, so both Alt+F4 and Esc
        // are seen whichever way they get there. Base runs first and settles the close action as
        // usual.
        Base::FormClose(a);
        ++counts[QStringLiteral("Sair")];
    }
    QLineEdit* E_Busca;
    ui::DataGrid* DBGrid1;
    db::Query* table = nullptr;
    db::UpdateSql upd;
    Counts counts;
};

struct List2 : CountingList<TF_EntryGrid2> {
    List2()
        : CountingList([](CountingList* self) {
              // Parented to the form, which therefore owns the query.
              auto* q = new db::Query(self, QStringLiteral("Data_Base"));
              setupCadastro(*q, self->upd);
              return q;
          })
    {
        MainTable = table;
        // TF_EntryGrid2 starts with printing disabled; Ctrl+P is expected to count, so it is
        // enabled here.
        B_Print->setEnabled(true);
    }
};

// The base brings its own MainTable and UPD_MainTable, so they only have to be set up.
struct List5 : CountingList<TF_EntryGrid5> {
    List5()
        : CountingList([](CountingList* self) {
              setupCadastro(*self->MainTable, self->UPD_MainTable);
              return self->MainTable;
          })
    {
    }
};

// Exit is counted at the button handler without calling the base, so the form is not closed by it
// between keys.
struct Record2 : TestRecord<TF_DetailGrid2> {
    void B_NovoClick() override { ++counts[QStringLiteral("Novo")]; }
    void B_GravaClick() override { ++counts[QStringLiteral("Grava")]; }
    void B_SairClick() override { ++counts[QStringLiteral("Sair")]; }
    Counts counts;
};

struct Record5 : TestRecord<TF_DetailGrid5> {
    void B_NovoClick() override { ++counts[QStringLiteral("Novo")]; }
    void B_GravaClick() override { ++counts[QStringLiteral("Grava")]; }
    void B_SairClick() override { ++counts[QStringLiteral("Sair")]; }
    Counts counts;
};

struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    const char* command;
};

// Sair is listed twice: Alt+F4 is the shortcut of Sair1, and Esc must close a list as well.
const Key kListKeys[] = {
    {Qt::Key_Insert, Qt::NoModifier, "Novo"},      {Qt::Key_Return, Qt::AltModifier, "Altera"},
    {Qt::Key_Delete, Qt::ControlModifier, "Exclui"}, {Qt::Key_F, Qt::ControlModifier, "Filtro"},
    {Qt::Key_P, Qt::ControlModifier, "Imprime"},   {Qt::Key_F4, Qt::AltModifier, "Sair"},
    {Qt::Key_Escape, Qt::NoModifier, "Sair"},
};

// Ins must give Novo even from the items grid, although Adiciona1 carries the same key.
const Key kRecordKeys[] = {
    {Qt::Key_Insert, Qt::NoModifier, "Novo"},
    {Qt::Key_S, Qt::ControlModifier, "Grava"},
    {Qt::Key_Escape, Qt::NoModifier, "Sair"},
};

template <class F>
void pressEach(F* form, const std::vector<QWidget*>& places, const Key* keys, size_t n)
{
    for (QWidget* place : places) {
        for (size_t i = 0; i < n; ++i) {
            const Key& k = keys[i];
            SCOPED_TRACE(place->objectName().toStdString() + " " + k.command);
            activate(form);
            focus(place);
            // Without the focus in place the key would test another control, so the walk stops
            // here.
            ASSERT_EQ(form->focusWidget(), place);
            Counts before = form->counts;
            keyClick(place, k.key, k.mods);
            QApplication::processEvents();
            // Comparing whole maps catches strays and double runs: from {Novo: 1}, Ctrl+S must
            // give {Grava: 1, Novo: 1}, and neither Grava at 2 nor an extra Novo passes.
            Counts expected = before;
            ++expected[QString::fromLatin1(k.command)];
            EXPECT_EQ(form->counts, expected);
        }
    }
}

} // namespace

TEST_F(FormsTest, ListShortcutsReachTheirCommandsFromTheGridAndFromAnEdit)
{
    {
        ui::FormPtr<List2> l(ui::Form::create<List2>());
        pressEach(l.get(), {control<ui::DataGrid>(l, "DBGrid1"), l->E_Busca}, kListKeys, std::size(kListKeys));
    }
    {
        ui::FormPtr<List5> l(ui::Form::create<List5>());
        pressEach(l.get(), {control<ui::DataGrid>(l, "DBGrid1"), l->E_Busca}, kListKeys, std::size(kListKeys));
    }
}

TEST_F(FormsTest, RecordShortcutsReachTheirCommandsFromEveryKindOfControl)
{
    // Declared outside both blocks because the record forms only point to it; it has to outlive
    // them.
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    db::UpdateSql upd;
    setupCadastro(q, upd);
    q.open();
    {
        ui::FormPtr<Record2> r(ui::Form::create<Record2>());
        r->MainTable = &q;
        pressEach(r.get(), {r->E_Nome, r->M_Obs, r->G_Itens}, kRecordKeys, std::size(kRecordKeys));
    }
    {
        ui::FormPtr<Record5> r(ui::Form::create<Record5>());
        r->MainTable = &q;
        pressEach(r.get(), {r->E_Nome, r->M_Obs, r->G_Itens}, kRecordKeys, std::size(kRecordKeys));
    }
}

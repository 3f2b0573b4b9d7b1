/*
 * Constructs the framework's base forms without showing them and checks the panels, captions,
 * hints, shortcuts and starting states they set up by themselves. Each test makes a form, passes
 * it to expectToolbar for the surrounding panels where those matter, and gives expectCommands a
 * table of expected commands. Everything is looked up by object name, so renaming a control in a
 * base form fails here even if its behaviour stays the same. No command is triggered, and the
 * tests share no state.
 */
#include "core/framework/C_Consult_Form5.h"
#include "core/framework/C_DetailGrid2.h"
#include "core/framework/C_DetailGrid5.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/C_EntryGrid5.h"
#include "core/framework/C_Filter.h"
#include "core/framework/C_Form.h"
#include "core/framework/C_Form5.h"
#include <QAbstractButton>
#include <QAction>
#include <gtest/gtest.h>
#include <memory>

using namespace korva;
using namespace korva::framework;

namespace {

// One named command of a base form: a toolbar button or a menu item.
struct Command {
    // Object name for findChild, case included: the consult form has b_detalhe beside B_Localiza.
    const char* name;
    const char* caption;
    // An empty string is a real expectation: no hint on a button, no shortcut on an action, as for
    // Permisses1.
    const char* hintOrKey;   // the button's hint, or the menu item's shortcut
    // Both flags are compared for buttons only; in a row that resolves to an action they have no
    // effect.
    bool enabled = true;
    bool visible = true;
};

// The checks do not abort, so one wrong row still lets the rest of the table run. The comparison
// goes one way: a control the form has but the table lacks goes unnoticed, so absence needs its
// own check.
void expectCommands(QWidget* form, std::initializer_list<Command> commands)
{
    for (const Command& c : commands) {
        // The rows share the same EXPECT lines, so the trace is what tells which command failed.
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // Buttons are tried first and actions second, so a row needs no kind of its own. findChild
        // searches the whole tree below the form, whatever panel holds the control.
        if (auto* b = form->findChild<QAbstractButton*>(name)) {
            // Captions and hints hold accented letters such as "Gráfico" and are decoded as UTF-8;
            // object names and key texts are plain ASCII, for which Latin-1 is enough.
            EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hintOrKey));
            EXPECT_EQ(b->isEnabled(), c.enabled);
            // isVisible would be false for every child here, since the form is never shown;
            // isHidden tells whether the button itself was hidden.
            EXPECT_EQ(!b->isHidden(), c.visible);
        } else if (auto* a = form->findChild<QAction*>(name)) {
            EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
            // Parsing the text first makes this a comparison of keys, not of spellings.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.hintOrKey)));
        } else {
            ADD_FAILURE() << "missing " << c.name;
        }
    }
}

// The outer panel is a parameter because TF_EntryGrid5 calls it Template_Panel1; the other three
// names are the same in the forms checked.
void expectToolbar(QWidget* form, const char* panel = "Panel_ToolBar")
{
    for (const char* n : {panel, "Panel_TopToolBar", "ToolBar1", "Bevel_Panel"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
}

// The forms get no parent, so the returned pointer is their sole owner and destroys them with
// their children when the test ends.
template <class F>
std::unique_ptr<F> make()
{
    return std::unique_ptr<F>(new F);
}

} // namespace

TEST(FormComponents, DialogBasesNameTheirCommandsAsTheScreensExpect)
{
    auto g = make<TF_Global_Form>();
    expectToolbar(g.get());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("<Inserir um Título>"));
    auto g5 = make<TF_Global_Form5>();
    expectToolbar(g5.get());
    EXPECT_NE(g5->findChild<QWidget*>(QStringLiteral("Panel_Separator_1")), nullptr);

    auto s = make<TF_Single_Form>();
    expectToolbar(s.get());
    // Texts are compared literally, so the Spanish hint and menu caption of this form are part of
    // the expectation, while TF_Single_Form5 has Portuguese ones.
    expectCommands(s.get(), {{"B_Sair", "&Sair", "Cerra la pantalla"}, {"Sair1", "&Salir", "Esc"}});
    auto s5 = make<TF_Single_Form5>();
    expectCommands(s5.get(), {{"B_Sair", "&Sair", "Fechar a tela"}, {"Sair1", "&Sair", "Esc"}});

    auto c = make<TF_Consult_Form5>();
    // b_grafico starts enabled but hidden, so a screen that wants it has only to show it.
    expectCommands(c.get(), {{"B_Sair", "&Sair", "Fechar a janela"},
                             {"B_Localiza", "&Localizar", "Localiza um registro"},
                             {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado"},
                             {"b_imprime", "&Imprime", "Imprimir os dados da consulta"},
                             {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", true, false},
                             {"Sair1", "&Sair", "Esc"}});

    auto f = make<TFilter>();
    expectToolbar(f.get());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Filter"));
    // The filter's two buttons are expected to carry no hint at all.
    expectCommands(f.get(), {{"B_OK", "&OK", ""}, {"B_Cancela", "&Cancela", ""}});
}

TEST(FormComponents, ListBasesNameTheirCommandsAndShortcuts)
{
    auto l2 = make<TF_EntryGrid2>();
    expectToolbar(l2.get());
    // B_Print starts disabled in this list and enabled in TF_EntryGrid5, so a screen built on this
    // base has to enable it before printing.
    expectCommands(l2.get(), {{"B_Novo", "&Novo", "Cria um novo registro"},
                              {"B_Altera", "&Altera", "Altera o registro corrente"},
                              {"B_Exclui", "&Exclui", "Exclui o registro corrente"},
                              {"B_Filtro", "&Filtro", "Filtra os dados"},
                              {"B_Print", "&Imprime", "Imprime relatório de conferência", false},
                              {"B_Sair", "&Sair", "Fechar a tela"},
                              {"Novo1", "&Novo", "Ins"},
                              {"Altera1", "&Altera", "Alt+Return"},
                              {"Exclui1", "&Exclui", "Ctrl+Del"},
                              {"Filtro1", "&Filtro", "Ctrl+F"},
                              {"Imprime1", "&Imprime", "Ctrl+P"},
                              {"Sair1", "&Sair", "Alt+F4"},
                              {"Permisses1", "Permissões", ""}});
    EXPECT_TRUE(l2->keyPreview);

    auto l5 = make<TF_EntryGrid5>();
    expectToolbar(l5.get(), "Template_Panel1");
    // B_Pesquisa_Principal has the same hint as B_Localiza but starts hidden.
    expectCommands(l5.get(), {{"B_Novo", "&Novo", "Cria um novo registro"},
                              {"B_Altera", "&Altera", "Altera o registro corrente"},
                              {"B_Exclui", "&Exclui", "Exclui o registro corrente"},
                              {"B_Filtro", "&Filtro", "Filtra os dados"},
                              {"B_Print", "&Imprime", "Imprime relatório de conferência"},
                              {"B_Localiza", "&Localiza", "Localiza um registro"},
                              {"B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro", true, false},
                              {"B_Sair", "&Sair", "Fechar a janela"},
                              {"Novo1", "&Novo", "Ins"},
                              {"Altera1", "&Altera", "Alt+Return"},
                              {"Exclui1", "&Exclui", "Ctrl+Del"},
                              {"Filtro1", "&Filtro", "Ctrl+F"},
                              {"Imprime1", "&Imprime", "Ctrl+P"},
                              {"Sair1", "&Sair", "Alt+F4"}});
    // expectCommands can only demand presence, so the menu item that TF_EntryGrid2 has and this
    // form lacks is checked here.
    EXPECT_EQ(l5->findChild<QAction*>(QStringLiteral("Permisses1")), nullptr);
    EXPECT_FALSE(l5->keyPreview);
}

TEST(FormComponents, RecordBasesNameTheirCommandsAndShortcuts)
{
    auto d2 = make<TF_DetailGrid2>();
    expectToolbar(d2.get());
    // Ins is assigned to both Novo1 and Adiciona1. This table checks the assignment only; which of
    // them answers the key is a matter for the shortcut tests.
    expectCommands(d2.get(), {{"B_Novo", "&Novo", "Grava e insere um novo registro"},
                              {"B_Grava", "&Grava", "Grava e fecha a tela"},
                              {"B_Sair", "&Sair", "Fechar a tela"},
                              {"Novo1", "&Novo", "Ins"},
                              {"Grava1", "&Grava", "Ctrl+S"},
                              {"Sair1", "&Sair", "Esc"},
                              {"Adiciona1", "&Adiciona", "Ins"},
                              {"Modifica1", "&Modifica", "Alt+Return"},
                              {"Exclui1", "&Exclui", "Ctrl+Del"}});
    auto d5 = make<TF_DetailGrid5>();
    // Modifica1 answers to plain Return here, against Alt+Return in TF_DetailGrid2, and the hints
    // are worded differently.
    expectCommands(d5.get(), {{"B_Novo", "&Novo", "Gravar e inserir um registro"},
                              {"B_Grava", "&Grava", "Gravar e fechar a tela"},
                              {"B_Sair", "&Sair", "Fechar a janela"},
                              {"Novo1", "&Novo", "Ins"},
                              {"Grava1", "&Grava", "Ctrl+S"},
                              {"Sair1", "&Sair", "Esc"},
                              {"Adiciona1", "&Adiciona", "Ins"},
                              {"Modifica1", "&Modifica", "Return"},
                              {"Exclui1", "&Exclui", "Ctrl+Del"}});
    EXPECT_TRUE(d2->keyPreview);
    EXPECT_TRUE(d5->keyPreview);
}

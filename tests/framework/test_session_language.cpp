/*
 * Switches the session language with setSessionLanguage and reads back what the user would see:
 * Qt's standard button texts, strings translated under Qt's own contexts, and the record questions
 * of two grid forms. Each test walks a table of language numbers, 0 Portuguese, 1 Spanish and 2
 * English, and sets the language before it reads a text. The setting outlives a test, so both put
 * it back to 0.
 */
#include "core/framework/C_DetailGrid2.h"
#include "core/framework/C_DetailGrid5.h"
#include "core/framework/session_language.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace korva::framework;

namespace {

QString buttonText(QDialogButtonBox::StandardButton which)
{
    // Built anew on each call, so the text comes from the language in force now.
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

} // namespace

TEST(SessionLanguage, QtsOwnButtonsAndDialogsSpeakTheSessionsLanguage)
{
    // Also runs when a failed ASSERT_TRUE returns early, so a later test does not inherit Spanish
    // or English.
    const auto reset = qScopeGuard([] { setSessionLanguage(0); });
    struct Case {
        int language;
        const char *yes, *no, *cancel, *saveAs, *print;
    };
    const Case cases[] = {
        {1, "&Sí", "&No", "Cancelar", "Guardar como", "Imprimir"},
        {0, "&Sim", "&Não", "Cancelar", "Salvar como", "Imprimir"},
        {2, "&Yes", "&No", "Cancel", "Save As", "Print"},
        {7, "&Sim", "&Não", "Cancelar", "Salvar como", "Imprimir"},   // out of range: Portuguese
    };
    // Portuguese follows Spanish, which shows that going back to 0 replaces the texts too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(setSessionLanguage(c.language));
        EXPECT_EQ(buttonText(QDialogButtonBox::Yes), QString::fromUtf8(c.yes));
        EXPECT_EQ(buttonText(QDialogButtonBox::No), QString::fromUtf8(c.no));
        EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QString::fromUtf8(c.saveAs));
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8(c.print));
    }
}

TEST(SessionLanguage, RecordFormQuestionsOfTheNewerFamilyFollowIt)
{
    const auto reset = qScopeGuard([] { setSessionLanguage(0); });
    struct Case { int language; const char *remove, *save; };
    const Case cases[] = {
        {0, "Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?"},
        {1, "Desea borrar el registro?", "Desea gravar el registro?"},
        {2, "Do you delete record?", "Do you save record?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setSessionLanguage(c.language);
        EXPECT_EQ(sessionLanguage(), c.language);
        EXPECT_EQ(TF_DetailGrid5::IDS(0), QString::fromUtf8(c.remove));
        EXPECT_EQ(TF_DetailGrid5::IDS(1), QString::fromUtf8(c.save));
        // The older family asks in Portuguese whatever the language.
        EXPECT_EQ(TF_DetailGrid2::deleteQuestion(), QStringLiteral("Deseja excluir registro?"));
        EXPECT_EQ(TF_DetailGrid2::saveQuestionText(), QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    }
}

#include "core/U_Erro.h"
#include "core/library.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/guard.h"
#include "tests/support/library_test.h"
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

using namespace korva;
using korva::test::LibraryTest;

TEST_F(LibraryTest, UnhandledFailureShowsTheErrorPackageTextAndKeepsTheRawMessage)
{
    sync();
    int shown = 0;
    dialogs->modalHandlers.push_back([&](QDialog* f) { ++shown; EXPECT_EQ(f, core::F_Erro); return ui::mrOk; });
    ui::guarded(nullptr, [] { throw AppError("primeira falha"); });
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("primeira falha"));
    EXPECT_FALSE(core::F_Erro->Memo1->toPlainText().isEmpty());

    // A database failure: the second replaces the first.
    dialogs->modalHandlers.push_back([&](QDialog*) { ++shown; return ui::mrOk; });
    ui::guarded(nullptr, [] { db::Database::find("Data_Base")->exec("select 1/0"); });
    ASSERT_EQ(shown, 2);
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("division by zero"));

    const QStringList lines = core::F_Erro->technicalText().split('\n');
    ASSERT_EQ(lines.size(), 6); // five lines, each followed by a line break
    EXPECT_EQ(lines[0], QStringLiteral("****** Mensagem Exibida ******"));
    EXPECT_EQ(lines[1], core::F_Erro->Memo1->toPlainText());
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("****** Mensagem Técnica ******"));
    EXPECT_EQ(lines[4], QStringLiteral("division by zero"));
    core::F_Erro->Copiarinformaestcnicas1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), core::F_Erro->technicalText());
}

TEST_F(LibraryTest, AbortIsSilent)
{
    sync();
    ui::guarded(nullptr, [] { throw Abort(); });
    EXPECT_TRUE(dialogs->modalForms.empty());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(LibraryTest, AccountingFailureShowsNoMessageAndClearsTheInconsistencies)
{
    sync();
    // The posting leaves its findings in the session's buffer.
    db::Database* session = db::Database::find("Data_Base");
    session->exec("INSERT INTO korva_fis.inconsistencia_contabil_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro) "
                  "VALUES (1, localtimestamp, 10, 'NF', '123', 'conta sem saldo')");
    int shown = 0;
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        ++shown;
        EXPECT_EQ(f->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
        return ui::mrOk;
    });
    ui::guarded(nullptr, [] { throw AppError("ORA-20000: CTB_ONLINE falhou"); });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(adminScalar("select count(*) from korva_fis.inconsistencia_contabilizacao_sessao"), "0");
    EXPECT_NE(core::F_Erro->sMensagemTecnica, QStringLiteral("ORA-20000: CTB_ONLINE falhou"));

    // Nothing recorded: nothing shown at all.
    ui::guarded(nullptr, [] { throw AppError("CTB_ONLINE"); });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialogs->modalForms.size() == 1);

    // The word in lower case takes the normal road.
    dialogs->modalHandlers.push_back([&](QDialog* f) { EXPECT_EQ(f, core::F_Erro); return ui::mrOk; });
    ui::guarded(nullptr, [] { throw AppError("ctb_online"); });
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("ctb_online"));
}

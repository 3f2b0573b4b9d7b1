/*
 * Sends failures through ui::guarded and checks what the user reads and what is kept as technical
 * detail. A test calls sync(), queues a handler that answers the modal form, runs a throwing
 * function under the guard and then reads core::F_Erro. That form is a shared object that keeps
 * its texts after closing, so they can be read once the guard returns, and a later failure
 * replaces them. Two failures take another way: Abort shows nothing, and a message with CTB_ONLINE
 * leads to the form of accounting inconsistencies instead.
 */
#include "tests/support/find_control.h"
#include "core/U_Erro.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/report/report.h"
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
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
#include <functional>

using korva::test::control;

using namespace korva;
using korva::test::LibraryTest;

TEST_F(LibraryTest, UnhandledFailureShowsTheErrorPackageTextAndKeepsTheRawMessage)
{
    sync();
    int shown = 0;
    // The handler stands in for the user and must be queued before the guard runs, since the form
    // opens and closes inside that call.
    dialogs->modalHandlers.push_back([&](QDialog* f) { ++shown; EXPECT_EQ(f, core::F_Erro); return ui::mrOk; });
    ui::guarded(nullptr, [] { throw AppError("primeira falha"); });
    ASSERT_EQ(shown, 1);
    // An application error has no code to add, so the technical text and the memo carry the same
    // words.
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("primeira falha"));
    EXPECT_EQ(control<QPlainTextEdit>(core::F_Erro, "Memo1")->toPlainText(), QStringLiteral("primeira falha"));

    // A database failure: the second replaces the first.
    dialogs->modalHandlers.push_back([&](QDialog*) { ++shown; return ui::mrOk; });
    ui::guarded(nullptr, [] { db::Database::find("Data_Base")->exec("select 1/0"); });
    ASSERT_EQ(shown, 2);
    // The technical part keeps the server's own text with its code on a second line, while the
    // memo gets the wording meant for the user.
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("division by zero\nSQLSTATE: 22012"));
    EXPECT_EQ(control<QPlainTextEdit>(core::F_Erro, "Memo1")->toPlainText(), QStringLiteral("Divisão por zero no cálculo. Verifique os valores informados!"));

    // Five parts, each followed by a line break (the technical one spans two lines here).
    const QStringList lines = core::F_Erro->technicalText().split('\n');
    // Heading, shown text, blank line, heading and two technical lines make six. The final line
    // break adds an empty seventh entry when the text is split.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("****** Mensagem Exibida ******"));
    EXPECT_EQ(lines[1], control<QPlainTextEdit>(core::F_Erro, "Memo1")->toPlainText());
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("****** Mensagem Técnica ******"));
    EXPECT_EQ(lines[4], QStringLiteral("division by zero"));
    EXPECT_EQ(lines[5], QStringLiteral("SQLSTATE: 22012"));
    core::F_Erro->Copiarinformaestcnicas1Click();
    // The copy command takes the whole text with both headings, not just the technical part.
    EXPECT_EQ(QApplication::clipboard()->text(), core::F_Erro->technicalText());
}

// A refusal raised by one of our own server functions: its text is the message; the code
// and the server's detail stay in the technical part.
TEST_F(LibraryTest, AServerFunctionsOwnErrorShowsItsTextAndKeepsTheCodeAsTechnicalDetail)
{
    sync();
    dialogs->modalHandlers.push_back([&](QDialog*) { return ui::mrOk; });
    ui::guarded(nullptr, [] {
        // RAISE EXCEPTION without a code of its own reports P0001, the code expected below.
        db::Database::find("Data_Base")->exec(
            "DO $$BEGIN RAISE EXCEPTION 'O romaneio 61 possui pedidos e não pode ser excluído.' "
            "USING DETAIL = 'romaneio filho de 60'; END$$");
    });
    // The detail about romaneio 60 must stay out of the memo; it appears only in the technical
    // message.
    EXPECT_EQ(control<QPlainTextEdit>(core::F_Erro, "Memo1")->toPlainText(),
              QStringLiteral("O romaneio 61 possui pedidos e não pode ser excluído."));
    EXPECT_EQ(core::F_Erro->sMensagemTecnica,
              QStringLiteral("O romaneio 61 possui pedidos e não pode ser excluído.\nSQLSTATE: P0001\nDETAIL: romaneio filho de 60"));
}

// When the message form's own query fails, the user still sees the original message and
// the second failure is kept as technical detail.
TEST_F(LibraryTest, AFailingMessageFormStillShowsTheOriginalMessage)
{
    // One way for the message form to fail: breakIt runs first, then fail runs under the guard.
    struct Case {
        const char* name;
        std::function<void()> breakIt;     // what goes wrong with the message form
        std::function<void()> fail;        // the original failure
        QString shown;                     // what the user reads
        QString secondFailure;             // part of the technical detail
    };
    // The order matters, as each case leaves its damage behind. The first drops the function, the
    // second creates it again with a body that fails, and the third ends the application's
    // connections, after which no later case could query.
    const Case cases[] = {
        {"error package missing", [&] { admin("DROP FUNCTION korva.pkg_erro_mensagem_erro(text)"); },
         [] { throw AppError("primeira falha"); }, "primeira falha", "does not exist"},
        {"error package failing",
         [&] {
             // The function was dropped by the case before, so this creates it anew. With it
             // failing, the user gets the server's plain "division by zero" instead of the
             // translated sentence.
             admin("CREATE OR REPLACE FUNCTION korva.pkg_erro_mensagem_erro(p text) RETURNS text LANGUAGE plpgsql "
                   "AS $$BEGIN RAISE EXCEPTION 'pacote de erros com defeito'; END$$");
         },
         [] { db::Database::find("Data_Base")->exec("select 1/0"); }, "division by zero", "pacote de erros com defeito"},
        {"connection lost",
         [&] {
             // Ends only the sessions of korva_app on this database. The application notices the
             // loss at its next statement, and codes starting with 08 are the SQL class for
             // connection failures.
             admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND usename = 'korva_app'");
         },
         [] { db::Database::find("Data_Base")->exec("select 1"); },
         "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.\n\n", "SQLSTATE: 08"},
    };
    sync();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        int shown = 0;
        // The handler holds a reference to this turn's counter, so it has to be used up before the
        // turn ends. The check for exactly one call confirms it.
        dialogs->modalHandlers.push_back([&](QDialog* f) { ++shown; EXPECT_EQ(f, core::F_Erro); return ui::mrOk; });
        ui::guarded(nullptr, c.fail);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(dialogs->shown.empty()) << "no bare box instead of the message form";
        const QString memo = core::F_Erro->Memo1->toPlainText();
        const QString technical = core::F_Erro->sMensagemTecnica;
        // Only the beginning is compared, because the lost connection adds the original failure's
        // text after the fixed explanation.
        EXPECT_TRUE(memo.startsWith(c.shown)) << memo.toStdString();
        EXPECT_TRUE(technical.contains("Falha ao obter a mensagem do usuário: ")) << technical.toStdString();
        EXPECT_TRUE(technical.contains(c.secondFailure)) << technical.toStdString();
        // The text offered for copying must hold the fallback message as well, so a report from
        // the user matches what was on the screen.
        EXPECT_TRUE(core::F_Erro->technicalText().contains(memo));
    }
    // The lost connection: the original failure's own text follows the explanation.
    EXPECT_GT(core::F_Erro->Memo1->toPlainText().size(),
              QString("A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.\n\n").size());
}

TEST_F(LibraryTest, AbortIsSilent)
{
    sync();
    // No handler is queued, because no form may open.
    ui::guarded(nullptr, [] { throw Abort(); });
    EXPECT_TRUE(dialogs->modalForms.empty());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(LibraryTest, AccountingFailureShowsNoMessageAndClearsTheInconsistencies)
{
    sync();
    // The posting leaves its findings in the session's buffer.
    db::Database* session = db::Database::find("Data_Base");
    // Written through the application's own connection, as the findings are kept for the session
    // that posts them. The single row supplies the count, the total and the description checked
    // below.
    session->exec("INSERT INTO korva_fis.inconsistencia_contabil_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro) "
                  "VALUES (1, localtimestamp, 10, 'NF', '123', 'conta sem saldo')");
    int shown = 0;
    // The form is checked while it is open, since the inconsistencies are cleared by the time the
    // guard returns.
    dialogs->modalHandlers.push_back([&](QDialog* f) {
        ++shown;
        EXPECT_EQ(f->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
        auto* form = static_cast<core::TF_ProcessarContabilizacaoInconsistencia*>(f);
        EXPECT_EQ(form->Q_Inconsistencia->recordCount(), 1);
        EXPECT_EQ(form->FooterTotal->text(), QStringLiteral("Total:1"));
        // Index 5 is the sixth column of the grid, the one with the description.
        EXPECT_EQ(form->Grid->model()->data(form->Grid->model()->index(0, 5), Qt::DisplayRole).toString(), "conta sem saldo");
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        // The only finding is dated today, so the period starts and ends on the same day.
        EXPECT_EQ(form->sPeriodoContabil, today + " a " + today);
        // The printed list carries the company, the period and the full description.
        QTemporaryDir dir;
        auto report = form->buildReport();
        const QMarginsF m = report->margins();   // 6.35 mm left, top and right, 19.05 mm at the bottom
        EXPECT_DOUBLE_EQ(m.left(), 6.35);
        EXPECT_DOUBLE_EQ(m.top(), 6.35);
        EXPECT_DOUBLE_EQ(m.right(), 6.35);
        EXPECT_DOUBLE_EQ(m.bottom(), 19.05);
        report->writePdf(dir.filePath("r.pdf"));
        QProcess p;
        // The dash sends the extracted text to standard output, and -layout keeps words of one
        // printed line together. Without the pdftotext program the text stays empty and the checks
        // below fail.
        p.start("pdftotext", {"-layout", dir.filePath("r.pdf"), "-"});
        p.waitForFinished();
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização")) << text.toStdString();
        EXPECT_TRUE(text.contains("Período:") && text.contains(today + " a " + today)) << text.toStdString();
        EXPECT_TRUE(text.contains("conta sem saldo"));
        return ui::mrOk;
    });
    // The marker may stand anywhere in the message: here it follows an error code, and further
    // down it is the whole text.
    ui::guarded(nullptr, [] { throw AppError("ORA-20000: CTB_ONLINE falhou"); });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(adminScalar("select count(*) from korva_fis.inconsistencia_contabilizacao_sessao"), "0");
    // The error form was bypassed, so its technical text must not have taken this message.
    EXPECT_NE(core::F_Erro->sMensagemTecnica, QStringLiteral("ORA-20000: CTB_ONLINE falhou"));

    // Nothing recorded: nothing shown at all.
    ui::guarded(nullptr, [] { throw AppError("CTB_ONLINE"); });
    // The counter still holds the 1 of the first failure, and the list of modal forms has not
    // grown either.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(adminScalar("select count(*) from korva_fis.inconsistencia_contabilizacao_sessao"), "0");
    EXPECT_TRUE(dialogs->modalForms.size() == 1);

    // The word in lower case takes the normal road.
    dialogs->modalHandlers.push_back([&](QDialog* f) { EXPECT_EQ(f, core::F_Erro); return ui::mrOk; });
    // The marker is compared with its case, so this one is an ordinary error and opens the error
    // form.
    ui::guarded(nullptr, [] { throw AppError("ctb_online"); });
    EXPECT_EQ(core::F_Erro->sMensagemTecnica, QStringLiteral("ctb_online"));
}

/*
 * Runs the registry check of a dispatch manifest against a local fake HTTP server and a seeded
 * database, then compares the printed table, the order statuses, the recorded occurrences and the
 * customer blocks. The base fixture points the company's settings at the fake server, picks each
 * answer by the end of the tax number and collects the check's callbacks in plain members. The
 * derived fixture reuses that data and server but drives the check through its dialog, so its
 * tests read results from the form instead. Seeding must come before a run, since customers,
 * categories and dispatch places decide which orders are checked and what is asked.
 */
#include "tests/support/find_control.h"
#include "core/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "core/U_SEFAZ.h"
#include "core/U_ExpedicaoLogin.h"
#include <QLineEdit>
#include <QToolButton>
#include <atomic>
#include <QTimer>
#include "platform/abort.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include "core/registry_check.h"
#include "tests/support/qt_print.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_db.h"
#include <gtest/gtest.h>

using korva::test::control;

using namespace korva;
using korva::test::FakeHttpServer;

namespace {

// Builds a successful-looking answer with one registration. With stat 111, a sit of 1 ends as
// HABILITADO and a sit of 0 as BLOQUEADO, as customers 1 and 3 show in the tests.
QString registryAnswer(const QString& stat, const QString& sit)
{
    return "<retConsCad><infCons><cStat>" + stat + "</cStat><xMotivo>motivo</xMotivo><infCad><IE>1</IE><cSit>" + sit +
           "</cSit><xNome>X</xNome><UF>SP</UF></infCad></infCons></retConsCad>";
}

// Manifest 50 dispatched locally. Customers: 1 legal entity (active), 2 natural
// person, 3 legal entity (inactive), 4 already blocked, 5 legal entity whose check fails.
const char* kFixture = R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, cgc) VALUES (1, '11222333000181') ON CONFLICT (codigo_empresa) DO UPDATE SET cgc = EXCLUDED.cgc;
INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, consulta_sit_cliente_sefaz, gerar_nota_remessa) VALUES
  (1, NULL, NULL), (2, 0, 0), (3, 1, 1);
INSERT INTO korva_fin.cliente (codigo_cliente, cgc, uf, nome_fantazia, tipo_pessoa) VALUES
  (1, '00000000000101', 'SP', 'ATIVA', 'J'), (2, '12345678909', 'SP', 'PESSOA FISICA', 'F'),
  (3, '00000000000303', 'SP', 'INATIVA', 'J'), (4, '00000000000404', 'SP', NULL, 'J'),
  (5, '00000000000505', 'SP', 'FALHA', 'J'), (6, '00000000000606', 'SP', 'SEM RESPOSTA', 'J'),
  (7, '00000000000707', 'SP', 'NAO CONTRIBUINTE', 'J'), (8, '00000000000808', 'SP', 'CONSUMO INDEVIDO', 'J'),
  (9, '00000000000909', 'SP', 'ERRO NAO CATALOGADO', 'J'), (10, '00000000001010', 'SP', 'RESPOSTA ENORME', 'J');
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente) VALUES
  (900, TIMESTAMP '2026-01-01 10:00', 'L', 4), (901, TIMESTAMP '2026-01-02 10:00', 'B', 4),
  (902, TIMESTAMP '2026-01-02 10:00', 'B', 1), (903, TIMESTAMP '2026-01-02 10:00', 'L', 1);
INSERT INTO korva_ven.romaneio (sequencial_romaneio, local_expedicao) VALUES (50, 'L'), (51, 'M'), (52, NULL), (53, 'L');
INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_cliente_remessa,
  sequencial_categoria_pedido, sequencial_romaneio, local_expedicao) VALUES
  (101, 1, 1, NULL, 1, 50, 'L'),
  (102, 1, 2, NULL, 1, 50, 'L'),
  (103, 1, 1, 3, 3, 50, 'L'),
  (104, 1, 4, NULL, 1, 50, 'L'),
  (105, 1, 4, NULL, 1, 50, 'L'),
  (106, 1, 3, NULL, 2, 50, 'L'),
  (201, 1, 2, NULL, 1, 51, 'L'),
  (202, 1, 2, NULL, 1, 51, 'A'),
  (301, 1, 2, NULL, 1, 52, 'L'),
  (401, 1, 3, NULL, 2, 53, 'L');
)SQL";

// Manifest 50 is the full case; 51 and 52 vary the dispatch place; 53 starts with one order whose
// category switches the check off, and tests add their own orders to it.
class RegistryCheckTest : public korva::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(kFixture);
        // The port is known only at run time, so this row cannot be part of the fixture text.
        // Deleting the row turns the company into one that does not use the registry.
        admin(QString("INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha) "
                      "VALUES (1, '127.0.0.1', '%1', 'G', 'u', 'p')").arg(server.port()));
        database->exec("select korva.pkg_korva_set_empresa(1)");
        // Kept in a member as well as given to the server, so the dialog tests can install a
        // handler of their own and still pass requests on to these answers.
        answers = [](const FakeHttpServer::Request& r) {
            FakeHttpServer::Response resp;
            const QString doc = r.query("CNPJConsCad");
            // Tax numbers are told apart by their last four digits: 00000000000101 is customer 1.
            // Customer 5, ending in 0505, matches no branch and gets the manager's exception text.
            if (doc.endsWith("0101"))
                resp.body = registryAnswer("111", "1").toUtf8();
            else if (doc.endsWith("0303"))
                resp.body = registryAnswer("111", "0").toUtf8();
            else if (doc.endsWith("0606"))
                resp.closeWithoutAnswer = true;
            else if (doc.endsWith("0707"))
                resp.body = "<retConsCad><infCons><cStat>259</cStat><xMotivo>nao contribuinte</xMotivo></infCons></retConsCad>";
            else if (doc.endsWith("0808"))
                resp.body = "<retConsCad><infCons><cStat>656</cStat><xMotivo>Consumo Indevido</xMotivo></infCons></retConsCad>";
            else if (doc.endsWith("0909"))
                resp.body = "<retConsCad><infCons><cStat>999</cStat><xMotivo>Erro nao catalogado</xMotivo></infCons></retConsCad>";
            else if (doc.endsWith("1010"))
                resp.body = "EXCEPTION|" + QByteArray(6 * 1024 * 1024, 'x') + ";";
            else
                resp.body = "EXCEPTION|Falha no gerenciador;";
            return resp;
        };
        server.setHandler(answers);
        // Lines arrive in print order. A table opens with a border, the headings and another
        // border, so lines[3] is the first customer row and a table of n rows has n + 4 lines.
        check.appendLine = [this](const QString& l, const QColor& c) { lines.push_back({l, c}); };
        check.setProgressMaximum = [this](int m) { maximum = m; };
        check.stepProgress = [this] { ++steps; };
    }
    // PostgreSQL's concat turns NULL into an empty string, so the slash shows which column was
    // written: "H/" means only the dispatch column, "H/B" both, and "/" neither.
    QString status(int order) { return adminScalar(QString("select concat(situacao_sefaz_expedicao, '/', situacao_sefaz_remessa) from korva_ven.pedido where sequencial_pedido = %1").arg(order)); }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& l : lines)
            t << l.first;
        return t;
    }

    FakeHttpServer::Handler answers;
    FakeHttpServer server;
    core::TF_SEFAZ sefaz;
    // Must stay below sefaz, because members are built in declaration order and check is
    // constructed from it.
    core::RegistryCheck check{sefaz};
    std::vector<std::pair<QString, QColor>> lines;
    // A maximum of -1 means the callback was not called; steps counts the progress calls.
    int maximum = -1, steps = 0;
};

} // namespace

TEST_F(RegistryCheckTest, EveryOrderIsCheckedRecordedAndShown)
{
    // Orders 101, 102, 104 and 105 have the category without a value and 103 has category 3, which
    // makes 5; order 106 has category 2 and adds 0.
    EXPECT_EQ(core::orderChecksOfManifest(50), 5.0) << "categories without a value count as 1, category 2 as 0";
    check.run(50);

    // Order 103 takes two rows, one for its customer and one for its remittance customer, as its
    // category has the remittance flag set. Order 106 has no row because its category turns the
    // check off.
    const QStringList expected = {
        "+--------+-------------------------------+-----------------+------------+",
        "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |",
        "+--------+-------------------------------+-----------------+------------+",
        "|     101|       1-ATIVA                 | HABILITADO      |     NÃO    |",
        "|     102|       2-PESSOA FISICA         | HABILITADO      |     NÃO    |",
        "|     103|       1-ATIVA                 | HABILITADO      |     NÃO    |",
        "|     103|       3-INATIVA               | BLOQUEADO       |     SIM    |",
        "|     104|       4-                      | NAO CONSULTADO  |     SIM    |",
        "|     105|       4-                      | NAO CONSULTADO  |     SIM    |",
        "+--------+-------------------------------+-----------------+------------+",
    };
    EXPECT_EQ(texts().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(lines[3].second, QColor(Qt::darkGreen));
    EXPECT_EQ(lines[6].second, QColor(Qt::red));
    // Customer 4 is blocked by its latest history entry, 901. Customer 1 has a block and a release
    // at the same time, 902 and 903, and counts as released.
    EXPECT_EQ(lines[7].second, QColor(Qt::red));
    // Progress counts customers checked and not orders: five orders give 6 because order 103
    // brings two customers.
    EXPECT_EQ(maximum, 6);
    EXPECT_EQ(steps, 6);

    EXPECT_TRUE(check.bloqueado);
    // Blocked customer codes follow in row order, each ended by a carriage return and repeated for
    // each order, so customer 4 appears twice, for orders 104 and 105.
    EXPECT_EQ(check.sMsg, "3\r4\r4\r");
    // The NAO CONSULTADO rows of customer 4 do not count here: that customer was skipped for being
    // blocked already, not because the registry failed.
    EXPECT_EQ(check.qtdeNaoConsultado, 0.0);

    // Each check kind writes its own column; blocked customers are left as they were.
    EXPECT_EQ(status(101), "H/");
    EXPECT_EQ(status(102), "H/");
    EXPECT_EQ(status(103), "H/B");
    EXPECT_EQ(status(104), "/");
    EXPECT_EQ(status(106), "/");

    // The registry was asked for legal entities only: customer 1 once (the day's cache), 3 once.
    EXPECT_EQ(server.requestCount(), 2);
    // A natural person is shown as HABILITADO without a request, and leaves no occurrence either.
    EXPECT_EQ(adminScalar("select count(*) from korva_fin.ocorrencia_cliente where codigo_cliente = 2"), "0");
    // Three occurrences come from two requests: customer 1 is recorded for orders 101 and 103, the
    // second time from the cached answer. The two final flags check the file name, made of the tax
    // number's digits and the day, and that the answer was stored.
    EXPECT_EQ(adminScalar("select string_agg(concat_ws(';', codigo_cliente, tipo_consulta, tipo_ocorrencia, historico, usuario, "
                          "nome_arquivo like cgc_num || to_char(current_date, 'DDMMYYYY') || '.xml', arquivo is not null), ' | ' "
                          "order by sequencial_ocorrencia_cliente) from korva_fin.ocorrencia_cliente o "
                          "join (select codigo_cliente c, korva.so_numero(cgc) cgc_num from korva_fin.cliente) x on x.c = o.codigo_cliente").toStdString(),
              "1;Z;0;Consulta Automática Sefaz;KORVA_APP;t;t | 1;Z;0;Consulta Automática Sefaz;KORVA_APP;t;t | "
              "3;Z;0;Consulta Automática Sefaz;KORVA_APP;t;t");
    // Seeded history ids start at 900, so the filter leaves only what the run wrote. Customer 3
    // alone gets a new block; customer 4 was blocked before and gets no second one.
    EXPECT_EQ(adminScalar("select concat_ws(';', codigo_cliente, motivo, tipo, tipo_motivo, usuario) from korva_fin.historico_bloqueio_cliente "
                          "where id_historico_bloqueio < 900"),
              "3;NEGATIVADO - INATIVO NA SEFAZ;B;7;KORVA_APP");
}

TEST_F(RegistryCheckTest, RegistryFailureMeansNotCheckedNotExempt)
{
    // Order 401 is removed so that manifest 53 holds just these three: an error answer, a dropped
    // connection and a customer without a registration.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_categoria_pedido, "
          "sequencial_romaneio, local_expedicao) VALUES (501, 1, 5, 1, 53, 'L'), (502, 1, 6, 1, 53, 'L'), (503, 1, 7, 1, 53, 'L'); DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 401");
    check.run(53);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3].first, "|     501|       5-FALHA                 | NAO CONSULTADO  |     NÃO    |");
    // Not checked alone is printed in black; red is kept for rows whose customer is blocked, even
    // when that row also reads NAO CONSULTADO.
    EXPECT_EQ(lines[3].second, QColor(Qt::black));
    EXPECT_EQ(lines[4].first, "|     502|       6-SEM RESPOSTA          | NAO CONSULTADO  |     NÃO    |");
    // The registry itself answering without a registration stays exempt.
    EXPECT_EQ(lines[5].first, "|     503|       7-NAO CONTRIBUINTE      | ISENTO          |     NÃO    |");
    EXPECT_EQ(lines[5].second, QColor(Qt::darkGreen));
    // The exempt result is stored as H, the same letter as HABILITADO, so the column alone cannot
    // tell the two apart.
    EXPECT_EQ(status(503), "H/");
    EXPECT_FALSE(check.bloqueado);
    // Orders 501 and 502 count, as both ended without a usable answer; 503 does not, because the
    // registry did answer.
    EXPECT_EQ(check.qtdeNaoConsultado, 2.0);
    EXPECT_EQ(status(501), "N/");
    EXPECT_EQ(status(502), "N/");
    // An error answer and no answer at all share this history text; only the stored file name and
    // body differ.
    const QString problem = "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";
    // The manager's answer is kept with the occurrence, named after the customer's tax number and the day;
    // without an answer there is neither.
    EXPECT_EQ(adminScalar("select concat_ws(';', historico, nome_arquivo = '00000000000505' || to_char(current_date, 'DDMMYYYY') || '.xml', "
                          "arquivo) from korva_fin.ocorrencia_cliente where codigo_cliente = 5").toStdString(),
              (problem + ";t;EXCEPTION|Falha no gerenciador;").toStdString());
    EXPECT_EQ(adminScalar("select concat_ws(';', historico, coalesce(nome_arquivo, '-'), coalesce(arquivo, '-')) "
                          "from korva_fin.ocorrencia_cliente where codigo_cliente = 6").toStdString(),
              (problem + ";-;-").toStdString());
}

// Failures of the registry service count as not checked and are asked again next time; a
// company that does not use the registry (no manager settings) leaves its customers exempt.
// The answer kept with an occurrence is capped.
TEST_F(RegistryCheckTest, ServiceFailuresAreNotCheckedAndACompanyWithoutTheRegistryIsExempt)
{
    admin("DELETE FROM korva_ven.pedido WHERE sequencial_romaneio = 53;"
          "INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_categoria_pedido, "
          "sequencial_romaneio, local_expedicao) VALUES (601, 1, 8, 1, 53, 'L'), (602, 1, 9, 1, 53, 'L'), "
          "(603, 1, 10, 1, 53, 'L')");
    // Three kinds of failure go through here: two status codes that mean no result, 656 and 999,
    // and an exception text of more than 6 MB.
    check.run(53);
    ASSERT_EQ(lines.size(), 7u) << texts().join('\n').toStdString();
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(lines[i].first.endsWith("| NAO CONSULTADO  |     NÃO    |")) << lines[i].first.toStdString();
    EXPECT_EQ(check.qtdeNaoConsultado, 3.0);
    EXPECT_EQ(status(601) + status(602) + status(603), "N/N/N/");
    // No failed answer may enter the cache, or the second run below would repeat the failure
    // without asking.
    EXPECT_EQ(adminScalar("select count(*) from korva.cache_cadastro"), "0");
    // Customer 10's answer is 6291467 bytes long, so the stored length shows the cut and not the
    // size of a short answer.
    EXPECT_EQ(adminScalar("select max(length(arquivo)) from korva_fin.ocorrencia_cliente"), "65536");

    // Asked again: the service failures are not taken from the cache.
    lines.clear();
    check.run(53);
    // Three requests in each of two runs; the count is not reset between them.
    EXPECT_EQ(server.requestCount(), 6);

    // The same orders for a company without manager settings: exempt, nothing asked.
    admin("DELETE FROM korva_nfe.parametros");
    lines.clear();
    check.run(53);
    EXPECT_EQ(server.requestCount(), 6);
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(lines[i].first.endsWith("| ISENTO          |     NÃO    |")) << lines[i].first.toStdString();
    // The earlier N of each order is overwritten, so a later run replaces the stored result
    // instead of keeping the first one.
    EXPECT_EQ(status(601) + status(602) + status(603), "H/H/H/");
    // The same check object ended its last run at 3, so this also shows that the counter starts
    // afresh with each run.
    EXPECT_EQ(check.qtdeNaoConsultado, 0.0);
}

TEST_F(RegistryCheckTest, DispatchPlaceDecidesWhichOrdersAreChecked)
{
    check.run(51);   // dispatched from both places: only the locally dispatched order
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[3].first.startsWith("|     201|"));
    EXPECT_EQ(status(202), "/");

    lines.clear();
    check.run(52);   // no dispatch place: nothing to check
    // Without orders the message stands alone, with no borders or headings around it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first.toStdString(), "NÃO EXISTEM PEDIDOS PARA CONSULTAR");
    EXPECT_EQ(status(301), "/");

    // Manifest 53 does have an order, but its category counts as 0.
    EXPECT_EQ(core::orderChecksOfManifest(53), 0.0);
}

TEST_F(RegistryCheckTest, AFailingWriteShowsTheErrorLineAndTheRunGoesOn)
{
    // Only checks that record an occurrence can fail now: customer 1 for orders 101 and 103, and
    // customer 3 for order 103, hence three error lines. Customer 2 records none and goes through.
    admin("REVOKE INSERT ON korva_fin.ocorrencia_cliente FROM korva_user");
    check.run(50);
    const QStringList t = texts();
    EXPECT_EQ(t.count("***ERRO NA CONSULTA A SEFAZ***"), 3);
    EXPECT_TRUE(t.contains("|     102|       2-PESSOA FISICA         | HABILITADO      |     NÃO    |"));
    EXPECT_EQ(status(102), "H/");
    // The failed order keeps an empty status, so a result is not stored without its occurrence.
    EXPECT_EQ(status(101), "/");
    // In PostgreSQL a failed statement makes the rest of a transaction unusable until a rollback.
    // The select after this run proves that the check undoes its own failures and leaves the
    // caller's transaction working.
    database->startTransaction();
    lines.clear();
    check.run(50);
    EXPECT_EQ(texts().count("***ERRO NA CONSULTA A SEFAZ***"), 3) << "inside a transaction too";
    EXPECT_NO_THROW(database->exec("select 1"));
    database->rollback();
}

// The dialog around the check, as the callers use it.
class RegistryDialog : public RegistryCheckTest {
protected:
    // The fixture owns the form and also publishes it through the global pointer; callers get a
    // borrowed pointer that is valid until the next create or the end of the test.
    core::TF_ExpedicaoNovoConsultaClienteSefaz* create()
    {
        form.reset(ui::Form::create<core::TF_ExpedicaoNovoConsultaClienteSefaz>());
        core::F_ExpedicaoNovoConsultaClienteSefaz = form.get();
        return form.get();
    }
    ui::FormPtr<core::TF_ExpedicaoNovoConsultaClienteSefaz> form;
};

TEST_F(RegistryDialog, ShowsTheRunAndGivesTheResultsToTheCaller)
{
    auto* f = create();
    EXPECT_EQ(f->windowTitle(), "Consulta Cliente Sefaz");
    QString shownText, label;
    // This local hides the fixture's maximum, which is fed by the fixture's own check and not by
    // the dialog's.
    int progress = -1, maximum = -1;
    // By the time the handler gets control the run is over, so the text and progress it copies are
    // final.
    dialogs->modalHandlers.push_back([&](QDialog*) {
        shownText = f->redtResultado->toPlainText();
        label = f->lblConsultandoRomaneio->text();
        progress = f->barraProgressoConsulta->value();
        maximum = f->barraProgressoConsulta->maximum();
        QApplication::processEvents();   // coming back to the dialog does not run it again
        f->FormActivate();
        return ui::mrCancel;
    });
    f->gerenciaConsultaClienteSefaz(50);
    EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_ExpedicaoNovoConsultaClienteSefaz"});
    EXPECT_EQ(label, "Consultando o Romaneio... 50");
    EXPECT_EQ(progress, 6);
    EXPECT_EQ(maximum, 6);
    // Ten lines, three of heading, six rows and a closing border, are joined by nine line breaks
    // with none at the end.
    EXPECT_EQ(shownText.count('\n'), 9);
    EXPECT_TRUE(shownText.contains("|     103|       3-INATIVA               | BLOQUEADO       |     SIM    |"));
    EXPECT_TRUE(f->bloqueado);
    EXPECT_EQ(f->sMsg, "3\r4\r4\r");
    EXPECT_EQ(f->qtdeNaoConsultado, 0.0);
    EXPECT_EQ(f->romaneioConsulta, 50.0);
    // Every check that reaches the registry step adds an occurrence, even from the cache, so a
    // second run would have raised this to 6.
    EXPECT_EQ(adminScalar("select count(*) from korva_fin.ocorrencia_cliente"), "3") << "one run only";
}

TEST_F(RegistryDialog, NothingToCheckShowsNoDialog)
{
    auto* f = create();
    // Leftovers of an earlier run are planted here; they must be cleared even when no dialog
    // opens, or the caller would act on old results.
    f->bloqueado = true;
    f->qtdeNaoConsultado = 4;
    f->gerenciaConsultaClienteSefaz(53);
    EXPECT_TRUE(dialogs->modalForms.empty());
    EXPECT_FALSE(f->bloqueado);
    EXPECT_EQ(f->qtdeNaoConsultado, 0.0);
}

TEST_F(RegistryDialog, TheCheckStartsOnceTheDialogIsUpAndTheDialogStaysUntilItEnds)
{
    auto* f = create();
    // Set by hand because the test calls show directly, without gerenciaConsultaClienteSefaz,
    // which otherwise receives the manifest number.
    f->romaneioConsulta = 50;
    // The first registry request asks the dialog to close (as a click on its close box would).
    std::atomic<bool> first{true};
    server.setHandler([&](const FakeHttpServer::Request& r) {
        // The exchange gives true once, so one close is posted. Being queued, it runs from the
        // form's event loop while the check is going on, and not inside this handler.
        if (first.exchange(false))
            QMetaObject::invokeMethod(f, [f] { f->close(); }, Qt::QueuedConnection);
        return answers(r);
    });
    f->show();
    EXPECT_EQ(server.requestCount(), 0) << "nothing runs while the window is being shown";
    EXPECT_TRUE(f->redtResultado->toPlainText().isEmpty());
    f->close();
    EXPECT_TRUE(f->isVisible()) << "nor can the dialog go before its check has run";
    // The whole check runs within this call, including the queued close, which is refused.
    QApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(f->redtResultado->toPlainText().contains("|     103|       3-INATIVA               | BLOQUEADO       |     SIM    |"));
    EXPECT_TRUE(f->bloqueado);
    EXPECT_TRUE(f->isVisible()) << "closing is held back while the check runs";
    QApplication::processEvents();
    f->FormActivate();   // coming back to the dialog
    QApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 2) << "one run per showing";
    f->close();
    EXPECT_FALSE(f->isVisible()) << "closes once the check is over";
}

TEST_F(RegistryDialog, ARealModalShowingClosedWhileCheckingEndsOnceTheCheckIsOver)
{
    auto* f = create();
    std::atomic<bool> first{true};
    server.setHandler([&](const FakeHttpServer::Request& r) {
        if (first.exchange(false))
            QMetaObject::invokeMethod(f, [f] { f->close(); }, Qt::QueuedConnection);
        return answers(r);
    });
    // The user keeps trying to close the dialog; a stuck modal loop is ended by the watchdog.
    QTimer closer;
    // Closing is tried every 20 ms: attempts during the check are held back, and the modal loop
    // must still end once the check is over.
    QObject::connect(&closer, &QTimer::timeout, f, [f] { f->close(); });
    closer.start(20);
    bool stuck = false;
    // Without this limit a dialog that refuses to close for good would hang the test run; after 15
    // seconds the loop is ended and the test fails on stuck.
    QTimer::singleShot(15000, f, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    ui::DialogService* scripted = ui::setDialogService(nullptr);   // the real, blocking exec()
    f->gerenciaConsultaClienteSefaz(50);
    // The scripted service must be put back, as the rest of the fixture works with it.
    ui::setDialogService(scripted);
    closer.stop();
    EXPECT_FALSE(stuck);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(f->bloqueado);
    EXPECT_EQ(f->sMsg, "3\r4\r4\r");
}

// Releasing orders that could not be checked: the session's user needs the permission
// before any password is asked; the confirmed login is the session's user or another user
// who holds the permission too.
TEST_F(RegistryDialog, ReleaseWithoutCheckNeedsThePermissionOfTheSessionAndOfTheConfirmedUser)
{
    auto* f = create();
    // Roles belong to the whole PostgreSQL cluster and not to one database, so the name borrows
    // the end of the test database's name to avoid clashes.
    const QString role = "lib_" + tdb->name().right(12).toLower();
    admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1").arg(role));
    // User names are stored in upper case, while the unquoted role name is folded to lower case by
    // PostgreSQL. At first only the other user holds the permission.
    admin(QString("INSERT INTO korva_rh.funcionario (codigo_funcionario, username, libera_pedido_sem_sintegra) "
                  "VALUES (1, 'KORVA_APP', 0), (2, '%1', 1)").arg(role.toUpper()));
    // Only queues a handler that fills in the login when the dialog opens. It copies its
    // arguments, because it runs after this call has returned.
    auto login = [&](const QString& user, const QString& password) {
        dialogs->modalHandlers.push_back([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), "F_ExpedicaoLogin");
            auto* l = static_cast<core::TF_ExpedicaoLogin*>(d);
            l->Usuario->setText(user);
            l->Senha->setText(password);
            control<QAbstractButton>(l, "B_OK")->click();
            return ui::mrNone;
        });
    };
    const QString refused = "Usuário sem permissão para Liberar Romaneio";

    // The session's user lacks the permission: the warning and a silent abort, never the dialog,
    // although another user who holds it would have typed the password.
    login(role.toUpper(), "senha123");
    EXPECT_THROW(f->validarPedidosSemConsulta(), korva::Abort);
    EXPECT_EQ(dialogs->texts(), QStringList{refused});
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Warning);
    EXPECT_TRUE(dialogs->modalForms.empty());

    // The session's user holds the permission in all cases, since its absence was tested above;
    // what varies is who logs in and whether that user may release.
    struct Case {
        const char* what;
        int sessionMay, otherMay;
        bool asOther;
        const char* outcome;   // "true", "false" or "abort"
    } cases[] = {
        {"the session's own password", 1, 0, false, "true"},
        {"another user who may release", 1, 1, true, "true"},
        {"another user who may not", 1, 0, true, "abort"},
        {"the user gives up", 1, 1, false, "false"},
    };
    for (const Case& c : cases) {
        admin(QString("UPDATE korva_rh.funcionario SET libera_pedido_sem_sintegra = CASE codigo_funcionario WHEN 1 THEN %1 "
                      "ELSE %2 END").arg(c.sessionMay).arg(c.otherMay));
        // The login queued for the refused attempt was not used. If it stayed, the first case
        // would log in as the other user and end in an abort.
        dialogs->reset();
        // Giving up returns false without a warning, whereas a login without the permission warns
        // and throws, so callers must handle both endings.
        if (QString(c.outcome) == "false")
            dialogs->modalHandlers.push_back([](QDialog*) { return ui::mrCancel; });
        else if (c.asOther)
            login(role.toUpper(), "senha123");
        else
            login("korva_app", korva::test::cluster().appPassword);
        QString got;
        try {
            got = f->validarPedidosSemConsulta() ? "true" : "false";
        } catch (const korva::Abort&) {
            got = "abort";
        }
        EXPECT_EQ(got.toStdString(), c.outcome) << c.what;
        EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_ExpedicaoLogin"}) << c.what;
        EXPECT_EQ(dialogs->texts(), got == "abort" ? QStringList{refused} : QStringList{}) << c.what;
    }
    // The role would outlive the test database, so it is dropped here; an error while dropping it
    // is swallowed and does not fail the test.
    try {
        admin(QString("DROP ROLE IF EXISTS %1").arg(role));
    } catch (...) {
    }
}

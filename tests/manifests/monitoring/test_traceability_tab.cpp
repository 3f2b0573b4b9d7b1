/*
 * Drives the SafeTrace page of the detail window by clicking its buttons, with a seeded test
 * database behind it and a local HTTP server as the service. Replies to dialogs are queued before
 * the click that opens them, and the results are read after it from the coloured log, the status
 * field, the tables, the exported files or the server's request count. The later tests cover when
 * the page is visible and what the log shows while the service is slow.
 */
#include "tests/manifests/monitoring/tab_fixture.h"
#include "tests/manifests/monitoring/traceability_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_print.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace korva::test {

namespace {

// The server is a member, so it is already there when SetUp writes its address into the
// parameters. Its handler reads the answer member at each request, which lets a test change the
// reply by assigning it before the click. That member is declared ahead of the server so that it
// outlives it.
class TraceabilityTabTest : public TabTest {
protected:
    void SetUp() override
    {
        TabTest::SetUp();
        seedTraceability(*tdb);
        admin("DELETE FROM korva.unidade");   // no supplying unit here
        admin(QStringLiteral("UPDATE korva_ven.parametros SET url_safe_trace = '%1/safetrace'").arg(service.baseUrl()));
        qputenv("KORVA_TRACEABILITY_LIBRARY", KORVA_SAFETRACE_STANDIN);
    }
    void TearDown() override
    {
        // The variable belongs to the whole process; left set, it would reach later tests in the
        // same run.
        qunsetenv("KORVA_TRACEABILITY_LIBRARY");
        TabTest::TearDown();
    }
    void page(const std::function<void(DetalheView*, QWidget*)>& fn) { onPage("tabSafeTrace", fn); }
    QString situacao(QWidget* p) { return control<QLineEdit>(p, "txtSituacaoSafeTrace")->text(); }

    QByteArray answer = "Recebido";
    FakeHttpServer service{[this](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        r.contentType = "text/plain";
        r.body = answer;
        return r;
    }};
};

// The log tells outcomes apart by colour alone: failures in red, successes in green. The tests
// filter its lines by these values.
const QColor kRed(Qt::red), kGreen(Qt::darkGreen);

} // namespace

TEST_F(TraceabilityTabTest, RegenerateThenSendTwoOrdersAccepted)
{
    page([&](DetalheView*, QWidget* p) {
        EXPECT_EQ(situacao(p), "Pendente");
        button(p, "btnRegrarXMLSafeTrace")->click();
        EXPECT_EQ(linesIn(p, "richPregressoSafeTrace", kGreen),
                  QStringList({"Pedido: 91 XML de Integração SafeTrace gerado com sucesso!",
                               "Pedido: 92 XML de Integração SafeTrace gerado com sucesso!",
                               "Pedido: 93 XML de Integração SafeTrace gerado com sucesso!"}));
        // Regenerating leaves the status alone; only sending or marking as sent moves it to
        // Enviado.
        EXPECT_EQ(situacao(p), "Pendente");
        button(p, "btnEnviarXMLSafeTrace")->click();
        EXPECT_EQ(linesIn(p, "richPregressoSafeTrace", kGreen).last(), "XML de Integração SafeTrace enviado com sucesso!");
        EXPECT_EQ(situacao(p), "Enviado");
        EXPECT_FALSE(control<QLineEdit>(p, "txtUsuarioEnvioSafeTrace")->text().isEmpty());
    });
    // Two requests against three regenerated orders: 93 gets a document but is not sent, and the
    // export test likewise finds files for 91 and 92 only.
    EXPECT_EQ(service.requestCount(), 2);
}

TEST_F(TraceabilityTabTest, AFailingAnswerShowsRedLeavesPendingAndQueuesTheNotice)
{
    answer = "FALHA: estrutura";
    page([&](DetalheView*, QWidget* p) {
        dialogs->answers = {ui::Yes, ui::Yes};   // transmit; no document yet: regenerate
        button(p, "btnEnviarXMLSafeTrace")->click();
        EXPECT_EQ(dialogs->texts(), QStringList({"Deseja transmitir o xml gerado?",
                                                 "Não foi localizado o arquivo XML, deseja regerar?"}));
        // The server gives every request the same failing answer, yet only 91 is logged: the run
        // does not go on to report 92.
        EXPECT_EQ(linesIn(p, "richPregressoSafeTrace", kRed),
                  QStringList({"Falha no envio do XML. Erro: FALHA: estrutura Pedido: 91"}));
        EXPECT_TRUE(linesIn(p, "richPregressoSafeTrace", kGreen).isEmpty());
        EXPECT_EQ(situacao(p), "Pendente");
    });
    // Subject and recipient are joined so that one comparison covers both. A second queued notice
    // is not looked for here.
    EXPECT_EQ(scalar("SELECT concat_ws('|', assunto, destinatario) FROM korva.notificacao"),
              "Falha envio/estrutura Integração Safe Trace|qualidade@korva.test");
}

TEST_F(TraceabilityTabTest, NoToRegeneratingSendsNothingAndClaimsNothing)
{
    page([&](DetalheView*, QWidget* p) {
        // Agrees to transmit but declines to build the missing document, so there is nothing to
        // send and no success line may appear.
        dialogs->answers = {ui::Yes, ui::No};
        button(p, "btnEnviarXMLSafeTrace")->click();
        EXPECT_TRUE(linesIn(p, "richPregressoSafeTrace", kGreen).isEmpty());
    });
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(TraceabilityTabTest, ExportAndMarkSent)
{
    QTemporaryDir dir;
    page([&](DetalheView*, QWidget* p) {
        // Queued before the click, because the dialogs are answered while the click is still
        // running.
        dialogs->fileNames.push_back(dir.path() + "/XMLIntegracaoSafeTrace_ROM1000.xml");
        button(p, "btnExportarXMLSafeTrace")->click();
        EXPECT_EQ(dialogs->texts(), QStringList({"Atenção! O XML de Integração Safe Trace ainda não foi gerado! "}));
        button(p, "btnRegrarXMLSafeTrace")->click();
        dialogs->fileNames.push_back(dir.path() + "/XMLIntegracaoSafeTrace_ROM1000.xml");
        button(p, "btnExportarXMLSafeTrace")->click();
        // The chosen name serves only as a base: each order gets its own file, with _PED and its
        // number put before the extension.
        EXPECT_EQ(linesIn(p, "richPregressoSafeTrace", kGreen).last(),
                  dir.path() + "/XMLIntegracaoSafeTrace_ROM1000_PED92.xml");
        button(p, "btnMarcarEnviadoSafeTrace")->click();
        EXPECT_EQ(situacao(p), "Enviado");
    });
    // The directory listing is sorted by name and compared whole, so it also proves that the
    // refused first export left nothing behind and that no file carries the bare chosen name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"XMLIntegracaoSafeTrace_ROM1000_PED91.xml", "XMLIntegracaoSafeTrace_ROM1000_PED92.xml"}));
    EXPECT_EQ(scalar("SELECT situacao FROM korva_ven.safetrace WHERE sequencial_romaneio = 1000"), "E");
}

TEST_F(TraceabilityTabTest, ThePageShowsOnlyWithAQualifyingOrder)
{
    // Opens the page while the seeded customers still take part, so the hidden tab below is due to
    // the update.
    page([](DetalheView*, QWidget*) {});
    admin("UPDATE korva_fin.cliente SET ativo_safe_trace = 0");
    listar(today, today);
    // Stops here if the row is missing, or the detail would open on some other shipment.
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(1000)}));
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* tabs = d->c<QTabWidget>("PageControl1");
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(d->c<QWidget>("tabSafeTrace"))));
    });
}

} // namespace korva::test

namespace korva::test {

// The load assembly may bring the first order of a participating customer: the page shows.
TEST_F(TraceabilityTabTest, ThePageAppearsAfterTheLoadAssemblyBringsAQualifyingOrder)
{
    admin("UPDATE korva_fin.cliente SET ativo_safe_trace = 0");
    listar(today, today);
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(1000)}));
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* tabs = d->c<QTabWidget>("PageControl1");
        // Hiding a tab does not renumber the others, so this index stays valid for both checks.
        const int pagina = tabs->indexOf(d->c<QWidget>("tabSafeTrace"));
        EXPECT_FALSE(tabs->isTabVisible(pagina));
        // Runs in place of the assembly window and makes its change directly in the database. It
        // returns mrCancel, so the page has to be reconsidered even when that window is cancelled.
        // It must be queued before the click.
        dialogs->modalHandlers.push_back([&](QDialog*) {
            admin("UPDATE korva_fin.cliente SET ativo_safe_trace = 1 WHERE codigo_cliente = 300");
            return int(ui::mrCancel);
        });
        d->c<QToolButton>("B_MontagemCarga")->click();
        EXPECT_TRUE(tabs->isTabVisible(pagina)) << dialogs->texts().join("|").toStdString();
    });
}

} // namespace korva::test

namespace korva::test {

TEST_F(TraceabilityTabTest, ASlowServiceShowsALineOfDotsEachSecond)
{
    // With 1.6 seconds per answer, a one-second tick falls inside the wait, while the reply still
    // comes before a second tick.
    service.setHandler([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        r.contentType = "text/plain";
        r.body = "Recebido";
        r.delayMs = 1600;
        return r;
    });
    page([&](DetalheView*, QWidget* p) {
        dialogs->answers = {ui::Yes, ui::Yes};
        button(p, "btnEnviarXMLSafeTrace")->click();
        const QString texto = log(p, "richPregressoSafeTrace");
        EXPECT_TRUE(texto.contains("\n.\n")) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith("XML de Integração SafeTrace enviado com sucesso!"));
        // The button must be usable again once the run is over.
        EXPECT_TRUE(button(p, "btnEnviarXMLSafeTrace")->isEnabled());
    });
}

} // namespace korva::test

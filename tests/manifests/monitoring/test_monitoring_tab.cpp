/*
 * Drives the monitoring page through its buttons against a local SOAP server and a real test
 * database. Each test sets the server's answer, presses a button inside page(), and then compares
 * three things: the coloured log, the buttons left enabled and the row stored for manifest 1000.
 * Changes made to the row by SQL need a new listar() when the open list has to see them. Counting
 * the server's calls shows whether a press sent anything at all.
 */
#include "manifests/monitoring/sivira_contract.h"
#include "tests/manifests/monitoring/tab_fixture.h"
#include "tests/support/fake_soap_server.h"
#include "tests/support/qt_print.h"
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace korva;
using korva::test::FakeSoapServer;

namespace korva::test {

namespace {

// The fake server is a member, so it is built before SetUp runs and its address is known when the
// settings row is written.
class MonitoringTabTest : public TabTest {
protected:
    void SetUp() override
    {
        TabTest::SetUp();
        // Assigns through a returned reference to a value that outlives the test; TearDown
        // therefore sets 60000 again for the tests that follow.
        manifests::monitoring::siviraTempoLimiteMs() = 10000;
        admin(QStringLiteral("UPDATE korva_ven.parametros SET web_service_url = '%1'").arg(fake.url()));
    }
    void TearDown() override
    {
        manifests::monitoring::siviraTempoLimiteMs() = 60000;
        TabTest::TearDown();
    }
    void page(const std::function<void(DetalheView*, QWidget*)>& fn) { onPage("tabMonitoramento", fn); }
    // Names come back in the fixed order of this list, not in that of the screen, so expected
    // lists must follow it.
    QStringList enabled(QWidget* p)
    {
        QStringList out;
        for (const char* b : {"btnEnvia", "btnMarcarEnviado", "btnCancelar", "btnExportarXMLEnvio", "btnExportarXMLRetorno"})
            if (button(p, b)->isEnabled())
                out << b;
        return out;
    }
    FakeSoapServer fake{manifests::monitoring::siviraNamespace()};
};

const QColor kRed(Qt::red), kGreen(Qt::darkGreen);

} // namespace

TEST_F(MonitoringTabTest, AnAcceptedSendIsRecordedAndTheButtonsFollowTheState)
{
    // In these tests a non-zero number in the answer is an accepted trip and becomes its protocol;
    // 0 is a refusal.
    fake.answer(42, "Viagem importada");
    page([&](DetalheView*, QWidget* p) {
        // Before sending, the manifest has no answer to export and nothing to cancel.
        EXPECT_EQ(enabled(p), QStringList({"btnEnvia", "btnMarcarEnviado", "btnExportarXMLEnvio"}));
        button(p, "btnEnvia")->click();
        EXPECT_EQ(linesIn(p, "richProgresso", kGreen), QStringList({"Envio do XML Concluído!", "42 - Viagem importada"}));
        EXPECT_TRUE(log(p, "richProgresso").startsWith("\nIniciando o envio do XML da Viagem..."));
        // Once accepted, the trip cannot be sent or marked again; cancelling and exporting the
        // answer become possible.
        EXPECT_EQ(enabled(p), QStringList({"btnCancelar", "btnExportarXMLEnvio", "btnExportarXMLRetorno"}));
        EXPECT_EQ(control<QLineEdit>(p, "txtSituacao")->text(), "Integrado");
        EXPECT_EQ(control<QLineEdit>(p, "edtProtocoloMonitoramento")->text(), "42");
        EXPECT_TRUE(control<QLineEdit>(p, "edtProtocoloMonitoramento")->isReadOnly());
    });
    // Read from the table rather than the form, so this proves that the send was stored.
    EXPECT_EQ(stored("concat_ws('|', status_monitoramento, protocolo_envio_moni, usuario_envio_monitoramento)"),
              "A|42|KORVA_APP");
    EXPECT_TRUE(stored("xml_retorno_monitoramento").contains("<Id>42</Id>"));
    // An ASSERT, because the next line indexes the first call and must not run on an empty list.
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_TRUE(fake.calls()[0].problems.isEmpty()) << fake.calls()[0].problems.join("\n").toStdString();
}

TEST_F(MonitoringTabTest, ASendAcceptedWhileTheSaveIsRefusedStaysSent)
{
    fake.answer(43, "ok");
    page([&](DetalheView*, QWidget* p) {
        // An edit the save checks refuse: an inactive vehicle.
        L().Q_Romaneio->edit();
        // The dataset is left in edit mode with the change unsaved, so the send meets a pending
        // edit that the save checks refuse.
        L().Q_Romaneio->fieldByName("CODIGO_VEICULO").setAsInteger(2);
        button(p, "btnEnvia")->click();
        EXPECT_FALSE(dialogs->shown.empty()) << "the save was refused with a message";
    });
    // Vehicle 1 is still stored, so the refused edit was not written, while the state and protocol
    // of the accepted trip were.
    EXPECT_EQ(stored("concat_ws('|', status_monitoramento, protocolo_envio_moni, codigo_veiculo)"), "A|43|1");
    EXPECT_EQ(fake.calls().size(), 1u);
}

// The service accepts, but the statement that records the trip on the manifest fails: the tab
// shows the failure with the protocol, never the success, and the row stays pending as the
// manifest does, so that "Marcar Enviado" can record the protocol by hand.
TEST_F(MonitoringTabTest, ASendAcceptedButNotRecordedIsShownAsAFailureWithItsProtocol)
{
    // The trigger raises only when the new state is 'A', so other updates of the manifest still
    // pass and just the recording of an accepted trip fails.
    admin(QStringLiteral("CREATE FUNCTION public.recusa_envio() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "IF NEW.status_monitoramento = 'A' THEN RAISE EXCEPTION 'gravação recusada'; END IF; "
                         "RETURN NEW; END $$;"
                         "CREATE TRIGGER recusa_envio BEFORE UPDATE ON korva_ven.romaneio FOR EACH ROW "
                         "EXECUTE FUNCTION public.recusa_envio();"));
    fake.answer(44, "Viagem importada");
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        // The success line must not appear even for a moment: the log keeps its lines, so a green
        // one written before the failure would still be found.
        EXPECT_TRUE(linesIn(p, "richProgresso", kGreen).isEmpty()) << linesIn(p, "richProgresso", kGreen).join("|").toStdString();
        const QStringList red = linesIn(p, "richProgresso", kRed);
        // An ASSERT, since red[0] is read next. The single line has to carry the protocol, the
        // database's reason and the way to record it by hand.
        ASSERT_EQ(red.size(), 1) << red.join("|").toStdString();
        EXPECT_TRUE(red[0].startsWith("Erro: A viagem foi aceita pelo monitoramento com o protocolo 44, mas não foi "
                                      "registrada no romaneio: "))
            << red[0].toStdString();
        EXPECT_TRUE(red[0].contains("gravação recusada"));
        EXPECT_TRUE(red[0].endsWith("Registre o protocolo 44 pelo botão \"Marcar Enviado\"."));
        EXPECT_NE(control<QLineEdit>(p, "txtSituacao")->text(), "Integrado");
        EXPECT_EQ(enabled(p), QStringList({"btnEnvia", "btnMarcarEnviado", "btnExportarXMLEnvio"}));
    });
    // concat_ws skips nulls, so a bare "P" also proves that no protocol was stored; otherwise
    // "|44" would follow.
    EXPECT_EQ(stored("concat_ws('|', coalesce(status_monitoramento, 'P'), protocolo_envio_moni)"), "P");
    EXPECT_EQ(fake.calls().size(), 1u);
}

TEST_F(MonitoringTabTest, RefusalAndPendingOrdersOrInvoicesSendNothingOrStayPending)
{
    // First part: the service is reached but answers 0, so the send counts as refused.
    fake.answer(0, "Placa sem rastreador");
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        EXPECT_EQ(linesIn(p, "richProgresso", kRed), QStringList({"Erro: 0 - Placa sem rastreador"}));
        // The user can try again at once, as the manifest is still pending.
        EXPECT_TRUE(button(p, "btnEnvia")->isEnabled());
    });
    EXPECT_EQ(stored("coalesce(status_monitoramento, 'P')"), "P");
    // The request copy is kept even though the trip was refused.
    EXPECT_TRUE(stored("xml_envio_monitoramento").contains("<Viagem>"));

    // An order without invoice (and without items, so the page still shows) and an invoice
    // not yet transmitted: the orders are named first.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente, "
          "sequencial_romaneio) VALUES (2009, 99, 1, 'A', 300, 1000);"
          "UPDATE korva_mat.nota_saida SET situacao = 'X' WHERE sequencial_nota_saida = 503");
    // Both obstacles exist now, order 99 without an invoice and invoice 7003 not transmitted, but
    // only the orders are listed.
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        EXPECT_TRUE(log(p, "richProgresso").endsWith("notas fiscais transmitidas.\nPedidos pendentes: 99"));
    });
    // With the order gone, the check gets as far as the invoices.
    admin("DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 2009");
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        EXPECT_TRUE(log(p, "richProgresso").endsWith("estejam transmitidas.\nNotas Fiscais pendentes: 7003"));
    });
    // Three presses but one call: the two with pending documents stopped before the service.
    EXPECT_EQ(fake.calls().size(), 1u);
}

TEST_F(MonitoringTabTest, ALongPendingListIsCutNotFailing)
{
    // Forty six-digit numbers joined by " / " make 357 characters, well over the limit of 100.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente, "
          "sequencial_romaneio) SELECT 3000 + g, 100000 + g, 1, 'A', 300, 1000 FROM generate_series(1, 40) g");
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        // Only the last line of the log is compared, as the list is written there.
        const QString ultima = log(p, "richProgresso").section('\n', -1);
        // Each number with its separator takes nine characters: eleven of them fill 99, and the
        // hundredth is the first digit of the twelfth. The label in front does not count towards
        // the limit.
        EXPECT_EQ(ultima, "Pedidos pendentes: " + QString("100001 / 100002 / 100003 / 100004 / 100005 / 100006 / 100007 / "
                                                         "100008 / 100009 / 100010 / 100011 / 1"));
    });
}

TEST_F(MonitoringTabTest, ProtocolTypedByHand)
{
    struct Caso {
        QString texto, mensagem;
    } casos[] = {
        {"", "Atenção! É necessário informar o número do protocolo."},
        {"12a", "O número do protocolo deverá conter apenas caracteres numéricos."},
        {"2147483648", "O número do protocolo não poderá ser maior que o valor 2147483647."},
    };
    // Starts from an empty queue, so that no handler left over takes the place of the ones queued
    // by this test.
    dialogs->modalHandlers.clear();
    page([&](DetalheView*, QWidget* p) {
        // Queued from inside the page because the protocol dialog opens on top of the detail, when
        // btnMarcarEnviado is pressed further down.
        dialogs->modalHandlers.push_back([&](QDialog* dlg) {
            auto* edit = control<QLineEdit>(dlg, "edtProtocolo");
            EXPECT_EQ(dlg->windowTitle(), "Informe o número do Protocolo Monitoramento ");
            for (const Caso& c : casos) {
                // Cleared for each text, so the comparison below sees the message of this attempt
                // alone.
                dialogs->shown.clear();
                edit->setText(c.texto);
                control<QToolButton>(dlg, "B_Confirmar")->click();
                EXPECT_EQ(dialogs->texts(), QStringList({c.mensagem})) << c.texto.toStdString();
                // The result is still 0, so a refused text has not accepted the dialog and the
                // next one can be typed into it.
                EXPECT_EQ(dlg->result(), 0);
            }
            // The largest number allowed is accepted, one less than the last refused text.
            edit->setText("2147483647");
            control<QToolButton>(dlg, "B_Confirmar")->click();
            return dlg->result();
        });
        button(p, "btnMarcarEnviado")->click();
        EXPECT_EQ(linesIn(p, "richProgresso", kGreen), QStringList({"Romaneio Integrado!"}));
        EXPECT_EQ(enabled(p), QStringList({"btnCancelar", "btnExportarXMLEnvio", "btnExportarXMLRetorno"}));
        EXPECT_FALSE(control<QLineEdit>(p, "edtProtocoloMonitoramento")->isReadOnly());   // "M" lets it change
    });
    EXPECT_EQ(stored("concat_ws('|', status_monitoramento, protocolo_envio_moni)"), "M|2147483647");
    // Marking by hand records the protocol without calling the service.
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(MonitoringTabTest, CancelSendsTheTripsIdentifiersAndRecordsTheCancellation)
{
    admin("UPDATE korva_ven.romaneio SET status_monitoramento = 'A', protocolo_envio_moni = 42");
    // The update went straight to the table, so the list is read again; otherwise the detail would
    // open on the old pending state.
    listar(today, today);
    fake.answer(5, "Cancelada");
    page([&](DetalheView*, QWidget* p) {
        EXPECT_EQ(enabled(p), QStringList({"btnCancelar", "btnExportarXMLEnvio", "btnExportarXMLRetorno"}));
        button(p, "btnCancelar")->click();
        EXPECT_EQ(linesIn(p, "richProgresso", kGreen), QStringList({"Integração Viagem Cancelada! 5 - Cancelada"}));
        // A cancelled trip keeps its copies, so both exports stay enabled while sending, marking
        // and cancelling do not.
        EXPECT_EQ(enabled(p), QStringList({"btnExportarXMLEnvio", "btnExportarXMLRetorno"}));
    });
    EXPECT_EQ(stored("concat_ws('|', status_monitoramento, usuario_cancelamento_moni)"), "C|KORVA_APP");
    ASSERT_EQ(fake.calls().size(), 1u);
    const auto& body = fake.calls()[0].body;
    // The trip is named twice in the request: by the protocol stored when it was sent, 42, and by
    // the manifest's own key, 1000.
    EXPECT_EQ(body.child("IdViagem")->text, "42");
    EXPECT_EQ(body.child("Identificador")->text, "1000");
    EXPECT_EQ(body.child("Cnpj")->text, "");
    EXPECT_EQ(body.child("Anomalia")->text, "99");
}

TEST_F(MonitoringTabTest, ExportsWriteTheStoredCopiesOrAFreshOne)
{
    QTemporaryDir dir;
    admin("UPDATE korva_ven.romaneio SET xml_envio_monitoramento = '<copia-guardada/>'");
    page([&](DetalheView*, QWidget* p) {
        // Never sent: the answer is missing and nothing is written.
        button(p, "btnExportarXMLRetorno")->setEnabled(true);
        // The button is disabled for a pending manifest, so the test enabled it first to reach the
        // check behind it.
        button(p, "btnExportarXMLRetorno")->click();
        EXPECT_EQ(linesIn(p, "richProgresso", kRed), QStringList({"Não foi localizado o Arquivo de Retorno! "}));
        // Pending with a stored copy: "No" to regenerating writes the stored copy.
        dialogs->fileNames.push_back(dir.path() + "/envio");
        // File name and answer are queued before the click, because the dialogs open and are
        // answered during it.
        dialogs->answers.push_back(ui::No);
        button(p, "btnExportarXMLEnvio")->click();
        // The question is the only message so far: the missing answer above was reported in the
        // log, not in a dialog.
        EXPECT_EQ(dialogs->texts(), QStringList({"Deseja regerar o arquivo Viagem XML?"}));
        // "Yes" builds a fresh copy into the file and keeps it as the request copy.
        dialogs->fileNames.push_back(dir.path() + "/nova.xml");
        // Same press with the other answer and another file, so that the two results can be
        // compared afterwards.
        dialogs->answers.push_back(ui::Yes);
        button(p, "btnExportarXMLEnvio")->click();
        // The first name was given without an extension and ends in .xml all the same; the second
        // already had one and is unchanged.
        EXPECT_EQ(linesIn(p, "richProgresso", kGreen),
                  QStringList({"Arquivo XML da Viagem gerado com sucesso! " + dir.path() + "/envio.xml",
                               "Arquivo XML da Viagem gerado com sucesso! " + dir.path() + "/nova.xml"}));
    });
    QFile guardada(dir.path() + "/envio.xml");
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    // Byte for byte the text put in the column, so nothing was rebuilt for the "No" answer.
    EXPECT_EQ(guardada.readAll(), QByteArray("<copia-guardada/>"));
    QFile nova(dir.path() + "/nova.xml");
    ASSERT_TRUE(nova.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nova.readAll().contains("<Login xmlns=\"\">korva</Login><Senha xmlns=\"\"/><Viagem><Identificador>1000"));
    // The seeded copy has been replaced in the table by the fresh one.
    EXPECT_TRUE(stored("xml_envio_monitoramento").contains("<Identificador>1000</Identificador>"));
}

TEST_F(MonitoringTabTest, ThePageShowsOnlyForAMonitoredManifestWithEveryOrderInvoiced)
{
    // Opens the detail anew at each call and reads the page's visibility. It gives false too if
    // the detail never opens, which is why the visible case is checked first.
    auto visivel = [&]() {
        bool v = false;
        EXPECT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(1000)}));
        withDetail(L().B_Altera, [&](DetalheView* d) {
            auto* tabs = d->c<QTabWidget>("PageControl1");
            v = tabs->isTabVisible(tabs->indexOf(d->c<QWidget>("tabMonitoramento")));
        });
        return v;
    };
    EXPECT_TRUE(visivel());
    // Unlike an order without items, which leaves the page visible, this one has an item and no
    // invoice, and that hides it.
    admin("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, codigo_cliente, "
          "sequencial_romaneio) VALUES (2010, 100, 1, 'A', 300, 1000);"
          "INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade) VALUES (2010, 2, 1)");
    listar(today, today);
    EXPECT_FALSE(visivel());
}

TEST_F(MonitoringTabTest, ALongSendKeepsTheWindowPaintingWithALineOfDotsEachSecond)
{
    // 2600 ms spans two full seconds, enough for two lines of dots, and stays well below the 10000
    // set in SetUp.
    fake.delay(2600, 44);
    page([&](DetalheView*, QWidget* p) {
        button(p, "btnEnvia")->click();
        const QString texto = log(p, "richProgresso");
        // The lines grow by a dot: one after the first second, two after the second.
        EXPECT_TRUE(texto.contains("\n.\n..")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Envio do XML Concluído!"));
    });
    EXPECT_EQ(stored("status_monitoramento"), "A");
}

} // namespace korva::test

/*
 * Tests the trip message sent to the monitoring service, from the manifest rows in the database to
 * the answer recorded on the manifest. The first tests build a Viagem with MontaViagem and check
 * its deliveries, invoices and items against the rows of seedTrip. The later ones go through
 * EnviaViagemMonitoramento and CancelaViagemMonitoramento against a FakeSoapServer, then read the
 * manifest's columns back with SQL. A test that sends must first point the company's settings at
 * the fake server with setServiceUrl. The expected figures follow from the seeded rows, so a
 * change in seedTrip has to be carried over here.
 */
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "tests/manifests/monitoring/trip_fixture.h"
#include "tests/support/fake_soap_server.h"
#include <QTemporaryDir>
#include <QFile>
#include "tests/support/qt_print.h"
#include <gtest/gtest.h>

using namespace korva::manifests::monitoring;
using korva::test::FakeSoapServer;

namespace {

class Trip : public korva::test::TripTest {
protected:
    // Builds the trip from the rows as they are at the time of the call, so a test changes the
    // database first and calls this again to see the effect. An exception from MontaViagem passes
    // through to the test.
    Viagem monta(int romaneio = 1000)
    {
        Viagem v;
        MontaViagem(v, romaneio);
        return v;
    }
};

} // namespace

TEST_F(Trip, DeliveriesByPlaceAndByClientWithTheirInvoicesAndSums)
{
    const Viagem v = monta();
    EXPECT_EQ(v.Identificador.value_or(""), "1000");
    EXPECT_EQ(v.CNPJUnidade.value_or(""), "11.111.111/0001-11");
    // The origin is a municipality code, found from the company's cep through its city (88000-000,
    // city 1, 4205407). The destination is the number of the sales region, with its name in
    // Destino.
    EXPECT_EQ(v.CodigoOrigem.value_or(""), "4205407");
    EXPECT_EQ(v.CodigoDestino.value_or(""), "5");
    EXPECT_EQ(v.Destino.value_or(""), "LITORAL");
    EXPECT_EQ(v.Motorista.value_or(""), "JOAO MOTORISTA");
    EXPECT_EQ(v.FoneMotorista.value_or(""), "48 99999-0000");
    EXPECT_EQ(v.Tipo.value_or(""), "3");
    EXPECT_EQ(v.TemperaturaMinima.value_or(0), -18);
    EXPECT_EQ(v.IdTransportadora.value_or(0), 10);
    // The trip's weight is the gross weight of weighing 71, linked to the manifest. It is not the
    // sum of the deliveries, which would be 30.51 + 5 + 7.
    EXPECT_EQ(v.Peso.value_or(""), "19000.5");
    // The exact sum is 420.05, so this also pins the rounding of a half upwards. The first
    // delivery does the same with 100.04 + 200.01 = 300.05, sent as 300.1.
    EXPECT_EQ(v.Valor.value_or(""), "420.1");       // 100.04 + 200.01 + 50 + 70, one decimal

    // The size checks are ASSERT, not EXPECT, because the lines below index into the vectors and
    // would read out of range if a delivery or invoice were missing.
    ASSERT_EQ(v.Entregas.size(), 3u);
    const Entrega& lugar = v.Entregas[0];
    EXPECT_EQ(lugar.Codigo.value_or(""), "LOC40");
    EXPECT_EQ(lugar.Referencia.value_or(""), "MERCADO AZUL");
    EXPECT_EQ(lugar.Peso.value_or(""), "30.5");     // 10.21 + 20.30
    EXPECT_EQ(lugar.Valor.value_or(""), "300.1");
    // Address, city and coordinates come from delivery place 40 and not from client 300, whose own
    // address is RUA A in SAO JOSE.
    EXPECT_EQ(lugar.Endereco.value_or(""), "AV DO PORTO 500");
    EXPECT_EQ(lugar.Cidade.value_or(""), "PALHOCA");
    EXPECT_EQ(lugar.Latitude.value_or("").toDouble(), -27.65);
    ASSERT_EQ(lugar.NotasFiscais.size(), 2u);
    EXPECT_EQ(lugar.NotasFiscais[0].Numero.value_or(""), "7001");
    // The two note columns of the invoice, 'OBS' and 'ADIC', are joined with one space.
    EXPECT_EQ(lugar.NotasFiscais[0].Observacoes.value_or(""), "OBS ADIC");
    EXPECT_EQ(lugar.NotasFiscais[0].NomeVendedor.value_or(""), "VENDEDOR SETE");
    // The manager's code is expected as a single space, not as an empty or absent value.
    EXPECT_EQ(lugar.NotasFiscais[0].CodigoGerente.value_or(""), " ");
    EXPECT_EQ(lugar.NotasFiscais[0].TipoOperacao.value_or(""), "E");

    const Entrega& cliente = v.Entregas[1];      // same client, no place: keyed "C300"
    // Without a delivery place the code is the client's CNPJ, where the first delivery has the
    // place's own code.
    EXPECT_EQ(cliente.Codigo.value_or(""), "55.555.555/0001-55");
    EXPECT_EQ(cliente.Sequencia, 2);
    EXPECT_EQ(cliente.Cidade.value_or(""), "SAO JOSE");
    ASSERT_EQ(cliente.NotasFiscais.size(), 1u);
    EXPECT_EQ(cliente.NotasFiscais[0].Numero.value_or(""), "7003");
    EXPECT_EQ(cliente.NotasFiscais[0].Serie.value_or(0), 2);

    const Entrega& outro = v.Entregas[2];        // the cancelled invoice stays out
    ASSERT_EQ(outro.NotasFiscais.size(), 1u);
    // Client 301 has NULL coordinates, which travel as the text "0".
    EXPECT_EQ(outro.Latitude.value_or(""), "0");
    EXPECT_EQ(outro.Valor.value_or(""), "70.0");

    // Every delivery carries the latest delivery date of the whole trip.
    const QDateTime ultima(QDate(2026, 12, 22), QTime(9, 30), Qt::UTC);
    for (const Entrega& e : v.Entregas)
        EXPECT_EQ(e.EstimativaFim, ultima);
    // The start estimate of the trip is the same latest date as the end estimate, not the earliest
    // delivery.
    EXPECT_EQ(v.EstimativaInicio, ultima);
    EXPECT_EQ(lugar.NotasFiscais[0].EstimativaInicio, QDateTime(QDate(2026, 12, 20), QTime(8, 0), Qt::UTC));
    // Order 2002 has no delivery date, so its invoice falls back to its own issue-side date,
    // data_saida of invoice 503. Invoice 7001 above uses the delivery date of order 2001 instead.
    EXPECT_EQ(cliente.NotasFiscais[0].EstimativaInicio, QDateTime(QDate(2026, 12, 19), QTime(6, 0), Qt::UTC));
}

TEST_F(Trip, ItemsCarryUnitsAndLotFigures)
{
    const Viagem v = monta();
    const Item& comLotes = v.Entregas[0].NotasFiscais[0].Itens.at(0);
    EXPECT_EQ(comLotes.Sequencia, 1);
    EXPECT_EQ(comLotes.Unidade.value_or(""), "CAIXA");                 // the item's own unit
    // The tares are those of lots 901 and 902, 1.5 + 1.0.
    EXPECT_EQ(comLotes.PesoTotalBruto.toDouble(), 15.0);              // net 12.5 + lot tares 2.5
    // The item has quantity 2, yet the expected value is the whole 12.5, not 12.5 / 2.
    EXPECT_EQ(comLotes.PesoUnitario.toDouble(), 12.5);
    // The two dates come from different lots: lot 901 has the earliest production, lot 902 the
    // earliest expiry. Taking both from one lot would break one of these two checks.
    EXPECT_EQ(comLotes.FabricadoEm.value(), QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(comLotes.ValidoAte.value(), QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::UTC));
    EXPECT_GT(comLotes.DiasValidade, 0);
    EXPECT_EQ(comLotes.Lote.value_or(""), " ");
    const Item& semLotes = v.Entregas[1].NotasFiscais[0].Itens.at(0);
    EXPECT_EQ(semLotes.Unidade.value_or(""), "QUILOGRAMA");           // the product's unit
    EXPECT_EQ(semLotes.PesoTotalBruto.toDouble(), 5.0);               // dispatched weight
    // An item without lots has no expiry, and it is sent as zeroDate() instead of being left out.
    EXPECT_EQ(semLotes.ValidoAte.value(), zeroDate());
}

TEST_F(Trip, TheTwoHundredFiftySixthItemOfAnInvoiceCarriesZero)
{
    // Invoice 504 already has one item, so 299 more make 300. The sequence wraps after 255: the
    // item at index i carries (i + 1) modulo 256, which gives 255, 0 and 1 around the turn.
    admin("INSERT INTO korva_ven.item_saida_produto (sequencial_item_saida, sequencial_nota_saida, sequencial_produto, "
          "quantidade, valor_unitario, peso) SELECT 100 + g, 504, 2, 1, 1, 1 FROM generate_series(1, 299) g");
    const Viagem v = monta();
    const auto& itens = v.Entregas[2].NotasFiscais[0].Itens;
    ASSERT_EQ(itens.size(), 300u);
    EXPECT_EQ(itens[254].Sequencia, 255);
    EXPECT_EQ(itens[255].Sequencia, 0);
    EXPECT_EQ(itens[256].Sequencia, 1);
}

TEST_F(Trip, WithoutInvoicesTheTripHasNoDeliveriesAndZeroEstimates)
{
    // Cancelling the invoices empties the trip although the orders are still on the manifest. The
    // header fields remain, as the check of Identificador shows.
    admin("UPDATE korva_mat.nota_saida SET situacao = 'C'");
    const Viagem v = monta();
    EXPECT_TRUE(v.Entregas.empty());
    EXPECT_EQ(v.Valor.value_or(""), "0.0");
    EXPECT_EQ(v.EstimativaInicio, zeroDate());
    EXPECT_EQ(v.EstimativaFim, zeroDate());
    EXPECT_EQ(v.Identificador.value_or(""), "1000");
}

// A delivery whose invoices were all left out (their order has no representative row) still
// weighs and costs 0.0: the sums start at 0. A series that is not a number stops the trip with
// its own message, it never travels as 0; an empty one travels as 0.
TEST_F(Trip, DeliverySumsStartAtZeroAndASeriesMustBeANumber)
{
    // Representative 8 is not among the seeded rows, so the invoice of order 2003 drops out while
    // its delivery stays. The fallback "nil" below tells an absent sum from a real 0.0.
    admin("UPDATE korva_ven.pedido SET codigo_representante = 8 WHERE sequencial_pedido = 2003");
    Viagem v = monta();
    ASSERT_EQ(v.Entregas.size(), 3u);
    EXPECT_TRUE(v.Entregas[2].NotasFiscais.empty());
    EXPECT_EQ(v.Entregas[2].Peso.value_or("nil"), "0.0");
    EXPECT_EQ(v.Entregas[2].Valor.value_or("nil"), "0.0");

    admin("UPDATE korva_mat.nota_saida SET serie = NULL WHERE sequencial_nota_saida = 503");
    v = monta();
    // The fallback of -1 makes a series that is not set fail here, since the expected 0 must be a
    // value that was really filled in.
    EXPECT_EQ(v.Entregas[1].NotasFiscais.at(0).Serie.value_or(-1), 0);

    admin("UPDATE korva_mat.nota_saida SET serie = 'U' WHERE sequencial_nota_saida = 503");
    try {
        monta();
        FAIL() << "a series that is not a number must stop the trip";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "A série \"U\" da nota fiscal 7003 não é um número.");
    }
    FakeSoapServer fake(siviraNamespace());
    setServiceUrl(fake.url());
    // The same exception does not leave the send function. It comes back as code -1 with the
    // message behind the usual prefix, and the server must not have been called.
    const ResultadoMonitoramento r = EnviaViagemMonitoramento(1, 1000, true);
    EXPECT_EQ(r.codigo, -1);
    EXPECT_EQ(r.mensagem, "Falha no envio do XML. Erro: A série \"U\" da nota fiscal 7003 não é um número.");
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(Trip, AManifestWithTransshipmentChildrenContributesOnlyItsChildrensOrders)
{
    // Order 2001 stays on manifest 1000, order 2003 moves to child 1001 and order 2002 to child
    // 1002, which is not marked as a transshipment load. Orders and invoices each hold their own
    // manifest number, so both tables are updated together. Only invoice 7004 of order 2003 may
    // remain in the trip.
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, sequencial_romaneio_mestre, transbordo_carga)"
          " VALUES (1001, 1, 1000, 1), (1002, 1, 1000, 0);"
          "UPDATE korva_ven.romaneio SET possui_romaneio_transbordo = 1 WHERE sequencial_romaneio = 1000;"
          "UPDATE korva_ven.pedido SET sequencial_romaneio = 1001 WHERE sequencial_pedido = 2003;"
          "UPDATE korva_mat.nota_saida SET sequencial_romaneio = 1001 WHERE sequencial_pedido = 2003;"
          "UPDATE korva_ven.pedido SET sequencial_romaneio = 1002 WHERE sequencial_pedido = 2002;"
          "UPDATE korva_mat.nota_saida SET sequencial_romaneio = 1002 WHERE sequencial_pedido = 2002;");
    const Viagem v = monta();
    ASSERT_EQ(v.Entregas.size(), 1u);      // only the child that is a transshipment load
    EXPECT_EQ(v.Entregas[0].NotasFiscais.at(0).Numero.value_or(""), "7004");
}

TEST_F(Trip, TheCopyShowsEveryFieldWithLoginAndAnEmptyPassword)
{
    const Viagem v = monta();
    QTemporaryDir dir;
    const QString copia = GeraEnvelopeSOAP(v, "korva", dir.path() + "/", "http://ns.test/sivirafull/Service.asmx");
    EXPECT_TRUE(copia.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope"));
    // The single line break is the one after the XML declaration. The envelope itself must stay on
    // one line.
    EXPECT_EQ(copia.count('\n'), 1);
    EXPECT_TRUE(copia.contains("<soap:Body><ImportarViagem xmlns=\"http://ns.test/sivirafull/Service.asmx\">"
                               "<Login xmlns=\"\">korva</Login><Senha xmlns=\"\"/><Viagem><Identificador>1000</Identificador>"));
    // This is the password seeded in the company's settings. It must not show up anywhere in the
    // copy, because the copy is also written to disk.
    EXPECT_FALSE(copia.contains("segredo"));
    EXPECT_TRUE(copia.contains("<Valor>420.1</Valor>"));
    EXPECT_TRUE(copia.contains("<Peso>30.5</Peso>"));
    EXPECT_TRUE(copia.contains("<PossuiOrdemEspecial>False</PossuiOrdemEspecial>"));
    EXPECT_TRUE(copia.contains("<NumeroOrdemCarregamento/>"));
    // The expected text is made with dataCopia, so this checks which date is sent and where, not
    // how a date is written.
    EXPECT_TRUE(copia.contains("<EstimativaFim>" + dataCopia(QDateTime(QDate(2026, 12, 22), QTime(9, 30), Qt::UTC)) +
                               "</EstimativaFim>"));
    EXPECT_TRUE(copia.contains("<Entregas><Entrega><Sequencia>1</Sequencia>"));
    // A folder alone writes the copy under its standard name.
    QFile f(dir.path() + "/XMLEnvioViagem.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), copia);

    // The overload for an answer takes its element names from the service, here CancelarViagem.
    // Identificador was not filled in and still appears, as an empty element.
    Retorno r;
    r.Id = 42;
    r.Mensagem = "ok";
    EXPECT_TRUE(GeraEnvelopeSOAP(r, TServico::CancelarViagem, "n").contains(
        "<CancelarViagemResponse xmlns=\"n\"><CancelarViagemResponse><Id>42</Id><Mensagem>ok</Mensagem>"
        "<Identificador/></CancelarViagemResponse></CancelarViagemResponse>"));
}

TEST_F(Trip, SendRecordsAnAcceptedTripAndKeepsTheRequestCopyOfAFailedOne)
{
    FakeSoapServer fake(siviraNamespace());
    setServiceUrl(fake.url());
    fake.answer(42, "Viagem importada");
    ResultadoMonitoramento r = EnviaViagemMonitoramento(1, 1000, true);
    EXPECT_EQ(r.codigo, 42);
    EXPECT_EQ(r.mensagem, "42 - Viagem importada");
    // The fake server notes what it finds wrong with a request. Printing the list shows the reason
    // when this check fails.
    EXPECT_TRUE(fake.calls().front().problems.isEmpty()) << fake.calls().front().problems.join("\n").toStdString();
    EXPECT_EQ(fake.calls().front().body.at("Viagem/Entregas")->children.size(), 3u);
    // concat_ws skips NULL columns, so a column that was not recorded shortens the text and fails
    // the comparison.
    EXPECT_EQ(scalar("SELECT concat_ws('|', status_monitoramento, protocolo_envio_moni, usuario_envio_monitoramento, "
                     "data_envio_monitoramento IS NOT NULL) FROM korva_ven.romaneio WHERE sequencial_romaneio = 1000"),
              "A|42|KORVA_APP|t");
    EXPECT_EQ(scalar("SELECT xml_envio_monitoramento FROM korva_ven.romaneio WHERE sequencial_romaneio = 1000"), r.xmlEnvio);
    EXPECT_TRUE(r.xmlRetorno.contains("<Id>42</Id>"));

    // A SOAP fault is a failure of the send: the code is -1, the fault's text follows the prefix,
    // and the request is still returned so that it can be looked at. There is no answer to return.
    fake.fault("Servidor indisponível");
    r = EnviaViagemMonitoramento(1, 1000, false);
    EXPECT_EQ(r.mensagem, "Falha no envio do XML. Erro: Servidor indisponível");
    EXPECT_EQ(r.codigo, -1);
    EXPECT_TRUE(r.xmlEnvio.contains("<Viagem>"));
    EXPECT_TRUE(r.xmlRetorno.isEmpty());
}

// The answer is read strictly: only from inside soap:Body, and the whole document. A valid
// answer followed by garbage, an answer placed in the Header, or a cut answer is a failure with
// nothing recorded on the manifest.
TEST_F(Trip, AnAnswerOutsideTheBodyOrNotWholeIsAFailureAndNothingIsRecorded)
{
    FakeSoapServer fake(siviraNamespace());
    setServiceUrl(fake.url());
    const QString ns = siviraNamespace();
    // The cases are made from this one accepted answer, so each differs from it in a known way,
    // apart from the last, which has no envelope at all.
    const QByteArray valida = korva::test::soapAnswer(ns, "ImportarViagem", 42, "ok");
    QByteArray noHeader = valida;
    noHeader.replace("<soap:Body>", "<soap:Header>");
    noHeader.replace("</soap:Body>", "</soap:Header><soap:Body/>");
    // QByteArray::replace does nothing when the text is not found. Without this check a change in
    // soapAnswer could leave the answer in the Body and the Header case would test nothing.
    ASSERT_TRUE(noHeader.contains("<soap:Header><ImportarViagemResponse")) << noHeader.toStdString();
    struct Case {
        const char* name;
        QByteArray answer;
    } cases[] = {
        {"garbage after a valid answer", valida + "<lixo>"},
        {"text after a valid answer", valida + "fim"},
        {"the answer in the Header", noHeader},
        {"a cut answer", valida.left(valida.size() - 30)},
        {"no envelope", "<ImportarViagemResponse><Id>42</Id></ImportarViagemResponse>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.raw(c.answer);
        const ResultadoMonitoramento r = EnviaViagemMonitoramento(1, 1000, true);
        EXPECT_EQ(r.codigo, -1);
        EXPECT_TRUE(r.mensagem.startsWith("Falha no envio do XML. Erro: Resposta ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.xmlRetorno.isEmpty());
        // A manifest with nothing recorded gives "P" alone: coalesce turns a NULL status into P,
        // and concat_ws drops the NULL protocol and answer. An empty string in either column would
        // still add a bar and fail. The cases share manifest 1000, so each one relies on the one
        // before having left no trace.
        EXPECT_EQ(scalar("SELECT concat_ws('|', coalesce(status_monitoramento, 'P'), protocolo_envio_moni, "
                         "xml_retorno_monitoramento) FROM korva_ven.romaneio WHERE sequencial_romaneio = 1000"),
                  "P");
    }
    // The unchanged answer is accepted in the same setting, which shows that the failures above
    // come from the changes made to it.
    fake.raw(valida);
    EXPECT_EQ(EnviaViagemMonitoramento(1, 1000, true).codigo, 42);
}

TEST_F(Trip, ARefusedSendStaysPendingAndACancelRecordsOnlyWhenAccepted)
{
    FakeSoapServer fake(siviraNamespace());
    setServiceUrl(fake.url());
    fake.answer(0, "Placa sem rastreador");
    ResultadoMonitoramento r = EnviaViagemMonitoramento(1, 1000, true);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.mensagem, "0 - Placa sem rastreador");
    // Code 0 is a refusal. The status stays P and no protocol is recorded, or the text would be
    // "P|" and a number.
    EXPECT_EQ(scalar("SELECT concat_ws('|', status_monitoramento, protocolo_envio_moni) FROM korva_ven.romaneio "
                     "WHERE sequencial_romaneio = 1000"), "P");

    fake.answer(0, "Viagem inexistente");
    // A refused cancel must leave the status as it was, so the accepted cancel below starts from
    // the same P.
    CancelaViagemMonitoramento(42, "1000", "", 1, true);
    EXPECT_EQ(scalar("SELECT status_monitoramento FROM korva_ven.romaneio WHERE sequencial_romaneio = 1000"), "P");
    fake.answer(5, "Cancelada");
    r = CancelaViagemMonitoramento(42, "1000", "", 1, true);
    EXPECT_EQ(r.codigo, 5);
    // Unlike a send, a cancel returns no copy of its request.
    EXPECT_TRUE(r.xmlEnvio.isEmpty());
    EXPECT_EQ(scalar("SELECT concat_ws('|', status_monitoramento, usuario_cancelamento_moni) FROM korva_ven.romaneio "
                     "WHERE sequencial_romaneio = 1000"), "C|KORVA_APP");
    const auto cancel = fake.calls().back();
    // The reason sent is codigo_cancelamento from the company's settings, seeded as 99, while
    // IdViagem is the first argument of the call.
    EXPECT_EQ(cancel.body.child("Anomalia")->text, "99");
    EXPECT_EQ(cancel.body.child("IdViagem")->text, "42");
}

TEST_F(Trip, TheGateStopsBeforeAnyCall)
{
    FakeSoapServer fake(siviraNamespace());
    // Each case is a piece of an SQL SET clause that spoils one setting, with the message expected
    // for it. The first two have an empty message but still give code -1.
    struct Caso {
        const char* set;
        const char* mensagem;
    } casos[] = {
        {"utiliza_monitoramento_viagem = 0", ""},
        {"layout_integracao = 'X'", ""},
        {"web_service_url = NULL", "URL do webservice não está parametrizado!"},
        {"web_service_usuario = NULL", "O Usuário do webservice não está parametrizado!"},
        {"web_service_senha = NULL", "A Senha do webservice não está parametrizado!"},
    };
    for (const auto& c : casos) {
        // The settings are restored before each case, the URL here and the rest in the next
        // statement. Otherwise the NULL URL of the third case would remain and hide the messages
        // of the cases after it.
        setServiceUrl(fake.url());
        admin(QStringLiteral("UPDATE korva_ven.parametros SET utiliza_monitoramento_viagem = 1, layout_integracao = 'R', "
                             "web_service_usuario = 'korva', web_service_senha = 'segredo'"));
        admin(QStringLiteral("UPDATE korva_ven.parametros SET %1").arg(c.set));
        const auto envio = EnviaViagemMonitoramento(1, 1000, true);
        EXPECT_EQ(envio.codigo, -1) << c.set;
        EXPECT_EQ(envio.mensagem, QString::fromUtf8(c.mensagem)) << c.set;
        EXPECT_TRUE(envio.xmlEnvio.isEmpty());
        const auto cancel = CancelaViagemMonitoramento(1, "1000", "", 1, true);
        EXPECT_EQ(cancel.mensagem, QString::fromUtf8(c.mensagem)) << c.set;
    }
    // Checked once after the loop, so it covers the send and the cancel of all five cases.
    EXPECT_TRUE(fake.calls().empty());
}

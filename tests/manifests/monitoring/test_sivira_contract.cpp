/*
 * Checks the SOAP client for the trip service against a local fake server that records every call
 * and lists its departures from the contract. A test first tells the fake how to reply, then makes
 * the client call on its address, and last reads the recorded call or the error. The fake's
 * checker is itself fed wrong requests, so that an empty problem list means something. The final
 * test needs no server: it parses the generated request text back and compares the envelope with
 * the one made through an XML writer.
 */
#include "manifests/monitoring/sivira_contract.h"
#include "platform/net/http_client.h"
#include "platform/net/soap.h"
#include "tests/support/fake_soap_server.h"
#include "tests/support/qt_print.h"
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace korva::manifests::monitoring;
using korva::test::FakeSoapServer;

namespace {

// Builds a trip of two deliveries, each with two invoices of two items, so that every nested list
// has a repeated element. The fields left unassigned matter as much as the others: the tests check
// how an untouched integer, flag, date or nillable value travels. Assigning one of them here
// changes what those checks prove.
Viagem viagemDeDuasEntregas()
{
    Viagem v;
    v.Identificador = "1000";
    v.EstimativaInicio = QDateTime(QDate(2026, 12, 20), QTime(8, 0), Qt::UTC);
    v.IdCliente = 0;
    v.IdTransportadora = 10;
    // A lone space must arrive as a space, neither trimmed nor treated as empty.
    v.Origem = " ";
    v.Peso = "19000.5";
    v.Valor = "420.1";
    for (int e = 1; e <= 2; ++e) {
        Entrega en;
        en.Sequencia = qint16(e);
        en.Codigo = QStringLiteral("LOC%1").arg(e);
        en.Peso = "30.5";
        for (int n = 1; n <= 2; ++n) {
            NotaFiscal nf;
            nf.Sequencia = qint16(n);
            nf.Numero = QString::number(7000 + n);
            nf.Serie = 1;
            nf.DivisaoEmpresarial = 1;
            Item i;
            i.Sequencia = 1;
            i.Codigo = "P001";
            i.ValidoAte = QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::UTC);
            // The same item goes in twice on purpose; only the repetition is of interest, so both
            // carry Sequencia 1.
            nf.Itens.push_back(i);
            nf.Itens.push_back(i);
            en.NotasFiscais.push_back(nf);
        }
        v.Entregas.push_back(en);
    }
    return v;
}

// The time limit is a process-wide setting reached by reference. It drops to two seconds so that
// the timeout case ends quickly, and goes back to 60000 afterwards so that later tests in the same
// run do not inherit the short limit. Each test gets its own fake, hence its own list of calls.
class SiviraContract : public ::testing::Test {
protected:
    void SetUp() override { siviraTempoLimiteMs() = 2000; }
    void TearDown() override { siviraTempoLimiteMs() = 60000; }
    FakeSoapServer fake{siviraNamespace()};
};

} // namespace

TEST_F(SiviraContract, ImportarViagemTravelsInContractOrderAndIsAccepted)
{
    fake.answer(42, "Viagem importada");
    const Resposta r = ImportarViagem(fake.url(), "korva", "segredo", viagemDeDuasEntregas());
    EXPECT_EQ(r.retorno.Id, 42);
    EXPECT_EQ(r.retorno.Mensagem.value_or(""), "Viagem importada");

    // Must stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_EQ(fake.calls().size(), 1u);
    const auto call = fake.calls().front();
    EXPECT_TRUE(call.problems.isEmpty()) << call.problems.join("\n").toStdString();
    // The quotes belong to the header value itself, so they are part of the comparison.
    EXPECT_EQ(call.soapAction, "\"" + siviraNamespace() + "/ImportarViagem\"");
    EXPECT_EQ(call.body.childNames(), QStringList({"Login", "Senha", "Viagem"}));
    EXPECT_EQ(call.body.child("Login")->text, "korva");
    EXPECT_EQ(call.body.child("Senha")->text, "segredo");

    const auto* v = call.body.child("Viagem");
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->child("NumeroOrdemCarregamento"));   // optional, never assigned
    EXPECT_FALSE(v->child("CNPJUnidade"));
    EXPECT_EQ(v->child("QtdCaixas")->text, "0");         // integer never assigned
    EXPECT_EQ(v->child("PossuiOrdemEspecial")->text, "false");
    EXPECT_TRUE(v->child("IdUnidade")->nil);              // nillable, unassigned
    EXPECT_EQ(v->child("IdCliente")->text, "0");
    EXPECT_EQ(v->child("EstimativaInicio")->text, "2026-12-20T08:00:00Z");
    // An unassigned date is neither left out nor nil: it travels as 1899-12-30, day zero of the
    // Delphi date type.
    EXPECT_EQ(v->child("EstimativaFim")->text, "1899-12-30T00:00:00Z");
    EXPECT_EQ(v->child("Peso")->text, "19000.5");
    EXPECT_EQ(v->child("Origem")->text, " ");

    const auto* entregas = v->child("Entregas");
    ASSERT_TRUE(entregas);
    EXPECT_EQ(entregas->childNames(), QStringList({"Entrega", "Entrega"}));
    // Looks into the second delivery, so a writer that fills the inner lists only for the first
    // one is caught.
    const auto* notas = entregas->children[1].child("NotasFiscais");
    ASSERT_TRUE(notas);
    EXPECT_EQ(notas->childNames(), QStringList({"NotaFiscal", "NotaFiscal"}));
    const auto* itens = notas->children[0].child("Itens");
    ASSERT_TRUE(itens);
    EXPECT_EQ(itens->childNames(), QStringList({"Item", "Item"}));
    EXPECT_EQ(itens->children[0].child("ValidoAte")->text, "2027-02-01T00:00:00Z");
    // First and last name pin the two ends of the item; the order between them is left to the
    // fake's problem list.
    EXPECT_EQ(itens->children[0].childNames().first(), "Sequencia");
    EXPECT_EQ(itens->children[0].childNames().last(), "DiasValidade");
}

TEST_F(SiviraContract, CancelarViagemSendsItsFourValues)
{
    fake.answer(7, "Cancelada");
    const Resposta r = CancelarViagem(fake.url(), "korva", "segredo", 42, "1000", "", "99");
    EXPECT_EQ(r.retorno.Id, 7);
    const auto call = fake.calls().front();
    EXPECT_TRUE(call.problems.isEmpty()) << call.problems.join("\n").toStdString();
    EXPECT_EQ(call.soapAction, "\"" + siviraNamespace() + "/CancelarViagem\"");
    EXPECT_EQ(call.body.childNames(), QStringList({"Login", "Senha", "IdViagem", "Identificador", "Cnpj", "Anomalia"}));
    EXPECT_EQ(call.body.child("IdViagem")->text, "42");
    EXPECT_EQ(call.body.child("Identificador")->text, "1000");
    // An empty string still produces its element, which childNames above confirms in third place.
    EXPECT_EQ(call.body.child("Cnpj")->text, "");
    EXPECT_EQ(call.body.child("Anomalia")->text, "99");
}

TEST_F(SiviraContract, RefusalIsAnAnswerFaultsAndTransportFailuresAreErrorsWithTheirText)
{
    // A refusal comes back as an ordinary answer with Id 0 and does not throw, so callers have to
    // look at the Id before counting the trip as imported.
    fake.answer(0, "Placa sem rastreador");
    EXPECT_EQ(ImportarViagem(fake.url(), "korva", "s", Viagem{}).retorno.Id, 0);

    fake.fault("Login ou senha inválidos");
    try {
        ImportarViagem(fake.url(), "korva", "s", Viagem{});
        // Reached only if the call returns normally; FAIL leaves the test at once, so the cases
        // below would not run.
        FAIL() << "a fault must be an error";
    } catch (const korva::net::SoapFault& e) {
        EXPECT_STREQ(e.what(), "Login ou senha inválidos");
    }

    // Four seconds against the fixture's limit of two: the client gives up first and reports a
    // transport error.
    fake.delay(4000);
    EXPECT_THROW(ImportarViagem(fake.url(), "korva", "s", Viagem{}), korva::net::HttpError);

    fake.nothing();
    EXPECT_THROW(ImportarViagem(fake.url(), "korva", "s", Viagem{}), korva::net::HttpError);

    // An answer that arrives but cannot be read is a SoapError, kept apart from the HttpError of a
    // failed transport.
    fake.garbage();
    EXPECT_THROW(ImportarViagem(fake.url(), "korva", "s", Viagem{}), korva::net::SoapError);
}

TEST(SiviraContractCheck, TheFakeFindsElementsOutOfOrderMissingOrForeign)
{
    // The fake's own check must be able to fail, or the tests above prove nothing.
    const QString ns = siviraNamespace();
    // Wraps the trip fields in a complete request. Both values go into one arg call, so a percent
    // mark inside the inner text would not be taken for a placeholder. The fields inherit the
    // default namespace declared on ImportarViagem.
    auto req = [&](const QString& inner) {
        return QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                              "<ImportarViagem xmlns=\"%1\"><Login>a</Login><Senha>b</Senha><Viagem>%2</Viagem>"
                              "</ImportarViagem></soap:Body></soap:Envelope>").arg(ns, inner).toUtf8();
    };
    // The required fields in contract order, with optional ones such as NumeroOrdemCarregamento
    // left out.
    const QString full = "<EstimativaInicio/><EstimativaFim/><IdCliente/><IdEmbarcador/><IdUnidade/><IdCooperativa/>"
                         "<IdTransportadora/><TemperaturaMinima/><TemperaturaMaxima/><Peso/><Valor/><Cubagem/>"
                         "<ViagemPrioritaria/><QtdCaixas/><PossuiOrdemEspecial/><InicioCarregamento/>"
                         "<FimCarregamento/><InicioPreFrio/>";
    const QByteArray action = "\"" + ns.toUtf8() + "/ImportarViagem\"";
    // The baseline has to pass, or the failures below could come from something other than the
    // single change each makes.
    EXPECT_TRUE(korva::test::readSoapCall(req(full), action, ns).problems.isEmpty());
    QString swapped = full;
    swapped.replace("<EstimativaInicio/><EstimativaFim/>", "<EstimativaFim/><EstimativaInicio/>");
    EXPECT_FALSE(korva::test::readSoapCall(req(swapped), action, ns).problems.isEmpty());
    QString missing = full;
    missing.remove("<QtdCaixas/>");
    EXPECT_FALSE(korva::test::readSoapCall(req(missing), action, ns).problems.isEmpty());
    EXPECT_FALSE(korva::test::readSoapCall(req(full + "<Extra/>"), action, ns).problems.isEmpty());
    // The body is correct here; only the action names another operation.
    EXPECT_FALSE(korva::test::readSoapCall(req(full), "\"" + ns.toUtf8() + "/CancelarViagem\"", ns).problems.isEmpty());
}

namespace {

// The request is written as text: what the service reads back must be what was given, markup
// characters and all, and the frame must be the one every other request has.
TEST(SiviraRequestText, FieldsReadBackExactlyNilIsMarkedAndTheFrameMatchesTheWritersOne)
{
    Viagem v = viagemDeDuasEntregas();
    // Covers all five characters XML reserves, plus accented letters for the encoding.
    v.Observacoes = QStringLiteral("a<b & c>\"d\" 'e' ção");
    // Text that already looks escaped must be escaped again, to &amp;amp;, or the reader would
    // return a bare ampersand. The false closing tag would otherwise end the element early.
    v.Entregas[0].NotasFiscais[0].Itens[0].Descricao = QStringLiteral("&amp; </Descricao>");
    const QByteArray req = importarViagemRequest(QStringLiteral("korva"), QStringLiteral("s&<"), v);
    QXmlStreamReader r(req);
    QStringList observacoes, descricoes, senhas, nils;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The nil test comes before the reads below, because readElementText moves the reader on
        // to the end tag and the attributes of this element are then gone.
        if (r.namespaceUri() == siviraNamespace() && r.attributes().value(QString::fromLatin1(korva::net::kXsiNs), QStringLiteral("nil")) == QLatin1String("true"))
            nils << r.name().toString();
        if (r.name() == QLatin1String("Observacoes") && r.namespaceUri() == siviraNamespace())
            observacoes << r.readElementText();
        else if (r.name() == QLatin1String("Descricao"))
            descricoes << r.readElementText();
        else if (r.name() == QLatin1String("Senha"))
            senhas << r.readElementText();
    }
    // The loop also ends on a parse error, so this must be ruled out before the collected lists
    // are trusted.
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << "\n" << req.right(300).toStdString();
    ASSERT_FALSE(observacoes.isEmpty());
    EXPECT_EQ(observacoes.first(), *v.Observacoes);
    ASSERT_FALSE(descricoes.isEmpty());
    // Only the first item of the first invoice was given this text, and the list follows document
    // order.
    EXPECT_EQ(descricoes.first(), QStringLiteral("&amp; </Descricao>"));
    EXPECT_EQ(senhas, QStringList{QStringLiteral("s&<")});
    EXPECT_FALSE(nils.isEmpty());   // unassigned nillable fields travel as nil
    EXPECT_TRUE(req.contains("2026-12-20T08:00:00Z"));
    EXPECT_TRUE(req.contains("2027-02-01T00:00:00Z"));

    // The same empty element goes through both overloads, so any difference lies in the envelope
    // around it.
    const QByteArray viaWriter = korva::net::soapEnvelope([](QXmlStreamWriter& w) { w.writeEmptyElement("X"); });
    EXPECT_EQ(korva::net::soapEnvelope(0, [](QByteArray& b) { b += "<X/>"; }).toStdString(), viaWriter.toStdString());
}

} // namespace

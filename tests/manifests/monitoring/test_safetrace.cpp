/*
 * Tests the traceability integration from the data gathered for an order to the document sent,
 * stored or exported. GeraDadosSafeTrace reads the order, GeraXMLSafeTrace turns it into text,
 * GravaXMLSafeTrace stores it, and EnviaSafeTrace passes it through a loaded library to a local
 * HTTP server. The tests follow that path and then its failures, checking the state letter in the
 * safetrace table and the queued notices. A server made by servico() has to stay alive for the
 * whole send, so each test holds its pointer even when it never reads it.
 */
#include "manifests/monitoring/U_IntegracaoSafeTrace.h"
#include "manifests/monitoring/traceability_library.h"
#include "tests/manifests/monitoring/traceability_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_print.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::manifests::monitoring;
using korva::test::FakeHttpServer;

namespace {

class SafeTrace : public korva::test::TraceabilityTest {
protected:
    // Expects exactly one order in the result. If there is none, the test is marked as failed and
    // an empty order is returned, so that front() is not called on an empty vector.
    PedidoST gera(qint64 pedido)
    {
        auto r = GeraDadosSafeTrace(pedido, 1000);
        EXPECT_EQ(r->pedidos.size(), 1u);
        return r->pedidos.empty() ? PedidoST{} : r->pedidos.front();
    }
    QString situacao() { return scalar("SELECT situacao FROM korva_ven.safetrace WHERE sequencial_romaneio = 1000"); }
    // The traceability service behind the stand-in library, answering each order in turn.
    std::unique_ptr<FakeHttpServer> servico(std::vector<QByteArray> respostas)
    {
        // The counter sits behind a shared_ptr because the lambda's own captures are const when it
        // is called, while what they point to can change. All copies of the handler share it too.
        auto s = std::make_unique<FakeHttpServer>([respostas, n = std::make_shared<size_t>(0)](const FakeHttpServer::Request&) {
            FakeHttpServer::Response r;
            r.contentType = "text/plain; charset=utf-8";
            // Once the answers run out, the last one is repeated. The list must hold at least one,
            // or at() throws.
            r.body = respostas.at(std::min(*n, respostas.size() - 1));
            ++*n;
            return r;
        });
        // Settings are pointed at this server, so a test that calls servico() again moves later
        // sends to the new one.
        setTraceUrl(s->baseUrl() + "/safetrace");
        return s;
    }
};

} // namespace

TEST_F(SafeTrace, AnOrderListsEachBoxPerInvoiceAndItsSlaughterEntriesFromBothUnits)
{
    const PedidoST p = gera(2001);
    EXPECT_EQ(p.numeroPedido, "91");
    EXPECT_EQ(p.sifFrigorifico, "1234");
    EXPECT_EQ(p.emailRetorno, "qualidade@korva.test");
    ASSERT_EQ(p.caixas.size(), 4u);                   // two lots, two invoices
    const CaixaST& c = p.caixas.front();
    // The code is compared as a number, which is why one with a letter in it fails further down.
    EXPECT_EQ(c.codigoProduto, 7890000000017);        // the company's EAN-13 before the bar code
    EXPECT_EQ(c.pesoLiquidoProduto, "0.500");
    // Weights are texts with three decimals, a point for the decimals and a comma for the
    // thousands.
    EXPECT_EQ(p.caixas[2].pesoLiquidoProduto, "1,234.500");
    EXPECT_EQ(c.nomeProduto, "PICANHA RESFRIADA");
    EXPECT_EQ(c.idCaixa, "CX901");
    EXPECT_EQ(c.dataDesossa, "2026-12-01 10:00:00 UTC");
    // The lot carries a date alone, where the boning date above also has the time.
    EXPECT_EQ(c.loteDesossa.inter, "2026-11-30 UTC");
    // Tax numbers are numeric too, so punctuation and leading zeros are not part of the value.
    EXPECT_EQ(c.cnpjDestino, 55555555000155);
    EXPECT_EQ(c.palete, "77");

    ASSERT_EQ(p.entradas.size(), 2u);
    const EntradaST* local = nullptr;
    const EntradaST* remota = nullptr;
    // The conditional picks which pointer is assigned. Two entries with the same name would leave
    // the other pointer null, and the ASSERT below would stop the test before it is read.
    for (const auto& e : p.entradas)
        (e.nomePropriedade == "FAZENDA BOA VISTA" ? local : remota) = &e;
    ASSERT_TRUE(local && remota);
    EXPECT_EQ(local->numeroPedido, "11");
    EXPECT_EQ(local->pesoCarcacaQuente, "250.500");   // side 1
    EXPECT_EQ(local->dataDesossa, "2026-12-01 07:00:00 UTC");
    EXPECT_EQ(local->loteDesossa, "31");
    EXPECT_EQ(local->nomeQuarto, "DIANTEIRO");
    EXPECT_EQ(local->nfPropriedade, "555");
    EXPECT_EQ(local->GTA, "GTA-61");
    EXPECT_EQ(local->cnpjPropriedade, 12345678901);
    EXPECT_EQ(local->dataAbate, "2026-11-30 06:15:00 UTC");
    EXPECT_EQ(remota->nomePropriedade, "FAZENDA DO SUL");   // read on the supplying unit's database
    EXPECT_EQ(remota->pesoCarcacaQuente, "231.250");        // side 2
    EXPECT_EQ(remota->sifFrigorifico, "SIF9");
    EXPECT_EQ(remota->sifDesossa, "SIF9");
    EXPECT_EQ(p.tipoProteina, "BOVINOS");

    // The document starts with a declaration and CRLF, and everything after that is on one line as
    // far as the order number.
    const QString doc = GeraXMLSafeTrace(p);
    EXPECT_TRUE(doc.startsWith("<?xml version=\"1.0\"?>\r\n<pedido><tipoProteina>BOVINOS</tipoProteina>"
                               "<numeroPedido>91</numeroPedido>"));
}

// Second boning: the box's table boned a lot (without quarters) that another table had boned
// from quarters. Its entry names the intermediate table, the first weighing's date and lot, and
// the purchase order owner's entity (not the property's); the property's postal code and city
// are inner joins: without them the entry is left out.
TEST_F(SafeTrace, ASecondBoningNamesThePurchaseOrderOwnerAndNeedsThePropertysCity)
{
    // Table 11 also boned lot 960 (no quarters), which table 12 had boned from the quarters of
    // slaughter record 61; the property's entity is now another than the purchase order's owner.
    admin(R"SQL(
INSERT INTO korva_pcp.ordem_producao (id_ordem_producao, sif) VALUES (22, '1234');
INSERT INTO korva_pcp.tabela_pcp (id_tabela_pcp, id_familia, id_ordem_producao) VALUES (12, 1, 22);
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, id_tabela_pcp, codigo_sif)
  VALUES (960, 'QT960', '2026-11-28 12:00', 12, '1234'), (961, 'QT961', '2026-11-27 12:00', NULL, '1234');
INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, data_movimento)
  VALUES (33, 21, 960, '2026-12-01 09:00'), (34, 22, 961, '2026-11-28 07:00');
INSERT INTO korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda) VALUES (43, 961, 61, 2);
INSERT INTO korva_ven.entidade (id_entidade, nome, cpf_cnpj) VALUES (990, 'DONO DA TERRA', '999.999.999-99');
UPDATE korva_pec.propriedade_rural SET id_entidade = 990 WHERE id_propriedade = 961;
)SQL");
    // An entry's numeroPedido holds the number of its boning table, so that is the key here. The
    // pointer leads into p.entradas and is valid only until p is assigned again.
    auto porTabela = [](const PedidoST& p, const QString& tabela) -> const EntradaST* {
        for (const auto& e : p.entradas)
            if (e.numeroPedido == tabela)
                return &e;
        return nullptr;
    };
    PedidoST p = gera(2001);
    // The two entries of the plain case plus one for the second boning; the direct one is not
    // replaced.
    ASSERT_EQ(p.entradas.size(), 3u);
    const EntradaST* direta = porTabela(p, "11");
    const EntradaST* segunda = porTabela(p, "12");
    ASSERT_TRUE(direta && segunda);
    EXPECT_EQ(direta->razaoSocialPropriedade, "DONO DA TERRA");   // the property's entity
    EXPECT_EQ(segunda->razaoSocialPropriedade, "JOSE PRODUTOR");  // the purchase order's owner
    EXPECT_EQ(segunda->cnpjPropriedade, 12345678901);
    // Weighing 33 is the one that took lot 960. Weighing 34 took the quarters' lot 961 and has an
    // earlier date, but its number and time are not used.
    EXPECT_EQ(segunda->loteDesossa, "33");                         // the first weighing
    EXPECT_EQ(segunda->dataDesossa, "2026-12-01 09:00:00 UTC");
    EXPECT_EQ(segunda->pesoCarcacaQuente, "248.000");              // side 2

    // Without a city for the property's postal code the second boning gives no entry.
    admin("UPDATE korva_pec.propriedade_rural SET cep = '00000-000' WHERE id_propriedade = 961");
    // Replaces the order that direta and segunda point into, so the checks below search again
    // instead of using them.
    p = gera(2001);
    EXPECT_EQ(p.entradas.size(), 2u);
    // The direct entry survives the same change, so only the second boning depends on the city.
    EXPECT_TRUE(porTabela(p, "11"));
    EXPECT_FALSE(porTabela(p, "12"));
}

TEST_F(SafeTrace, AnOrderWithoutLotsHasEmptyListsAndABadCodeFailsItsGeneration)
{
    // An order without lots is still returned as an order; only its lists are empty.
    const PedidoST semLotes = gera(2002);
    EXPECT_TRUE(semLotes.caixas.empty());
    EXPECT_TRUE(semLotes.entradas.empty());
    const QString doc = GeraXMLSafeTrace(semLotes);
    EXPECT_TRUE(doc.contains("<tipoProteina/>"));
    EXPECT_TRUE(doc.contains("<entradas/><caixas/>"));

    // A letter inside the product code makes it impossible to read as a number. The failure comes
    // from gathering the data, before any document is built.
    admin("UPDATE korva_ven.produto_ean SET ean = '78900A0000017'");
    try {
        GeraDadosSafeTrace(2001, 1000);
        FAIL() << "a product code that is not a number must fail";
    } catch (const std::exception& e) {
        // Only the prefix is compared, as the cause follows it.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Erro na geração dos dados de Integração Safe Trace: "))
            << e.what();
    }
}

TEST_F(SafeTrace, GenerationStoresPendingPerOrderUnderItsKeyAndKeepsTheStateLater)
{
    // Data and document are produced order by order, as separate calls that share the manifest's
    // single safetrace row.
    for (qint64 pedido : {2001, 2002, 2003}) {
        auto dados = GeraDadosSafeTrace(pedido, 1000);
        GravaXMLSafeTrace(*dados, 1000);
    }
    EXPECT_EQ(situacao(), "P");
    // One row per order, while the manifest has a single state.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido::text, ',' ORDER BY 1) FROM korva_ven.safetrace_pedido"),
              "2001,2002,2003");
    EXPECT_TRUE(scalar("SELECT xml_remessa FROM korva_ven.safetrace_pedido WHERE sequencial_pedido = 2002")
                    .startsWith("<?xml version=\"1.0\"?>\r\n<pedido>"));
    // The manifest's row holds the document written last, that of order 2003, whose number is 93.
    EXPECT_TRUE(scalar("SELECT xml_remessa FROM korva_ven.safetrace").contains("<numeroPedido>93</numeroPedido>"));
    // Generating again after the send must not set the state back to pending, nor add a second row
    // for the same order; the count stays at 3.
    admin("UPDATE korva_ven.safetrace SET situacao = 'E'");
    GravaXMLSafeTrace(*GeraDadosSafeTrace(2001, 1000), 1000);
    EXPECT_EQ(situacao(), "E");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.safetrace_pedido"), "3");
}

TEST_F(SafeTrace, SendingGeneratesMissingDocumentsAndEndsSentWhenEveryOrderIsAccepted)
{
    auto fake = servico({"Recebido", ""});
    // No document was generated beforehand, so the send has to make the missing ones itself. The
    // result is the number of orders sent.
    EXPECT_EQ(EnviaSafeTrace(false, 1000, 1), 2);      // orders 91 and 92; the branch's 93 is not sent
    EXPECT_EQ(situacao(), "E");
    ASSERT_EQ(fake->requestCount(), 2);
    const auto r = fake->requests();
    EXPECT_EQ(r[0].header("authorization"), "Basic " + QByteArray("st-user:st-pass").toBase64());   // trimmed
    EXPECT_TRUE(r[0].body.startsWith("<?xml version=\"1.0\"?>\r\n<pedido>"));
    EXPECT_TRUE(QString::fromUtf8(r[0].body).contains("<numeroPedido>91</numeroPedido>"));
    // Two rows only: nothing was generated for the order that is not sent.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.safetrace_pedido"), "2");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.notificacao"), "0");
}

TEST_F(SafeTrace, AFailingAnswerLeavesThePendingStateAndQueuesTheNotice)
{
    // The two answers show that the word is found in any case and anywhere in the text, not just
    // at its start.
    for (const QByteArray& resposta : {QByteArray("FALHA: estrutura inválida"), QByteArray("houve uma falha")}) {
        // Puts the state at 'E' when a row exists, so that in the second round the 'P' found below
        // must come from the failed send. The old notice goes as well, leaving one row to compare.
        admin("DELETE FROM korva.notificacao; UPDATE korva_ven.safetrace SET situacao = 'E'");
        auto fake = servico({resposta});
        try {
            EnviaSafeTrace(true, 1000, 1);
            FAIL() << "the answer must fail the send";
        } catch (const std::exception& e) {
            // The error names order 91, the first one, together with the service's own words.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "Falha no envio do XML. Erro: " + QString::fromUtf8(resposta) + " Pedido: 91");
        }
        EXPECT_EQ(situacao(), "P");
        // The notice's key cannot be predicted, so only its sign is tested, which gives the final
        // "t".
        EXPECT_EQ(scalar("SELECT concat_ws('|', tipo, destinatario, assunto, mensagem, tabela, enviado, codigo_empresa, "
                         "chave > 0) FROM korva.notificacao"),
                  "E|qualidade@korva.test|Falha envio/estrutura Integração Safe Trace|Falha ao enviar o XML de "
                  "Integração Safe Trace para o romanenio 1000." + QString::fromUtf8(resposta) +
                      "|KORVA_VEN.SAFETRACE|0|1|t");
    }
}

TEST_F(SafeTrace, TheTemplatesPlaceholderTakesTheManifestInAnyCase)
{
    // The template is tied to process 3, whose address becomes the sender of the notice.
    admin("INSERT INTO korva.processo_notificacao VALUES (3, 'rastreio@korva.test');"
          "INSERT INTO korva.auto_texto VALUES (8, 'Rastreio <sequencial_romaneio>', "
          "'Romaneio <Sequencial_Romaneio> recusado: ', 3);"
          "UPDATE korva_ven.parametros SET id_auto_texto_safe_trace = 8");
    auto fake = servico({"FALHA"});
    EXPECT_THROW(EnviaSafeTrace(true, 1000, 1), std::exception);
    // The placeholder is filled in the message, although its capitals differ, and the answer is
    // added at the end. The subject comes out as it was written.
    EXPECT_EQ(scalar("SELECT concat_ws('|', id_processo_notificacao, remetente, assunto, mensagem) FROM korva.notificacao"),
              "3|rastreio@korva.test|Rastreio <sequencial_romaneio>|Romaneio 1000 recusado: FALHA");
}

// Each case swaps the library and expects its own message. The server is running all the time, so
// a request count of 0 shows that the failure came before any contact.
TEST_F(SafeTrace, AMissingLibraryOrEntryPointFailsTheSend)
{
    auto fake = servico({"ok"});
    struct Caso {
        QString biblioteca, erro;
    } casos[] = {
        {QDir::tempPath() + "/nao-existe/libsafetrace.so",
         "Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique."},
        {KORVA_SAFETRACE_SEM_ENVIO, "Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace "},
        {"libsafetrace.so", "Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique."},
        {KORVA_SAFETRACE_SEM_RESPOSTA, "Falha no envio do XML. Erro: Falha na comunicação com o WebService Safe Trace: "
                                       "a biblioteca não respondeu."},
    };
    for (const auto& c : casos) {
        useLibrary(c.biblioteca);
        // Without this the state would already be 'P' from the case before, and the check below
        // would prove nothing.
        admin("UPDATE korva_ven.safetrace SET situacao = 'E'");
        try {
            EnviaSafeTrace(true, 1000, 1);
            FAIL() << c.biblioteca.toStdString();
        } catch (const std::exception& e) {
            // Compared by prefix, because some of the messages may go on with details of the
            // failure.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(c.erro)) << e.what();
        }
        EXPECT_EQ(situacao(), "P");
    }
    EXPECT_EQ(fake->requestCount(), 0);
    // One notice per case, so a library that cannot be used is reported just as a refusal is.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.notificacao"), "4");
}

TEST_F(SafeTrace, TextsReachTheServiceInUtf8)
{
    admin("UPDATE korva_ven.produto SET descricao = 'AÇÉM BOVINO Ñ' WHERE sequencial_produto = 1");
    auto fake = servico({"ok"});
    EnviaSafeTrace(true, 1000, 1);
    ASSERT_GE(fake->requestCount(), 1);
    // The expected text is turned into UTF-8 and searched for in the raw body, so another encoding
    // on the way would not match.
    EXPECT_TRUE(fake->requests()[0].body.contains(QString("<nomeProduto>AÇÉM BOVINO Ñ</nomeProduto>").toUtf8()));
}

TEST_F(SafeTrace, MissingSettingsChangeNothing)
{
    const std::pair<const char*, const char*> casos[] = {
        {"url_safe_trace", "URL do webservice não está parametrizado!"},
        {"usuario_safe_trace", "O Usuário do webservice não está parametrizado!"},
        {"senha_safe_trace", "A Senha do webservice não está parametrizado!"},
        {"destinatario_safe_trace",
         "O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!"},
    };
    for (const auto& [coluna, mensagem] : casos) {
        // Restores all the settings first, so that each round has just one missing and the message
        // can only come from that column.
        korva::test::traceSettings(*tdb);
        admin(QStringLiteral("UPDATE korva_ven.parametros SET %1 = NULL").arg(coluna));
        try {
            EnviaSafeTrace(true, 1000, 1);
            FAIL() << coluna;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(mensagem));
        }
    }
    // The settings are checked before anything is written: no state, no document and, unlike a
    // failed send, no notice.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.safetrace"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.notificacao"), "0");
}

TEST_F(SafeTrace, ExportWritesOneFilePerOrderOfAParticipatingCustomer)
{
    // All three orders have a stored document, so a missing file below is due to the export's own
    // choice of orders.
    for (qint64 pedido : {2001, 2002, 2003})
        GravaXMLSafeTrace(*GeraDadosSafeTrace(pedido, 1000), 1000);
    QTemporaryDir dir;
    // The chosen name serves as a pattern: _PED and the order number go in before .xml, and no
    // file of exactly this name is in the returned list.
    const QString escolhido = dir.path() + "/XMLIntegracaoSafeTrace_ROM1000.xml";
    const QString lista = ExportaXMLSafeTrace(escolhido, 1000);
    const QString a = dir.path() + "/XMLIntegracaoSafeTrace_ROM1000_PED91.xml";
    const QString b = dir.path() + "/XMLIntegracaoSafeTrace_ROM1000_PED92.xml";
    // Each path ends with CRLF, the last one included.
    EXPECT_EQ(lista, a + "\r\n" + b + "\r\n");
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              scalar("SELECT xml_remessa FROM korva_ven.safetrace_pedido WHERE sequencial_pedido = 2001"));
    // Order 93 was stored like the others but gets no file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/XMLIntegracaoSafeTrace_ROM1000_PED93.xml"));
}

TEST_F(SafeTrace, MarkingSentCreatesTheRowAndTheTabAppliesOnlyWithAQualifyingOrder)
{
    // There is no safetrace row yet, so marking has to create it, with the user and the date of
    // the send.
    MarcaEnviadoSafeTrace(1000);
    EXPECT_EQ(scalar("SELECT concat_ws('|', situacao, usuario_envio, data_envio IS NOT NULL) FROM korva_ven.safetrace"),
              "E|KORVA_APP|t");
    EXPECT_TRUE(possuiIntegracaoSafeTrace(1, 1000));
    admin("UPDATE korva_fin.cliente SET ativo_safe_trace = 0");
    EXPECT_FALSE(possuiIntegracaoSafeTrace(1, 1000));
    // The customer's flag is set back to 1, so the false result below is due to the company's
    // setting alone.
    admin("UPDATE korva_fin.cliente SET ativo_safe_trace = 1; UPDATE korva_ven.parametros SET integra_safe_trace = 0");
    EXPECT_FALSE(possuiIntegracaoSafeTrace(1, 1000));
}

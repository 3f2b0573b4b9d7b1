/*
 * Runs TF_SEFAZ::ConsultaCNPJ against a fake HTTP server and a test database, then checks its
 * return code, the fields left in XMLCadastro, the requests sent and the rows in
 * korva.cache_cadastro. answer() and block() build the XML; a test stores it in reply, and the
 * fixture's handler serves it. In these tests 0 goes with a chosen registration whose cSit is 1, 1
 * with another cSit, and -1 with no usable answer. A stored answer stops the next request for the
 * same document and state, so a test must clear or age the cache before asking again, and
 * requestCount() shows whether the server was reached.
 */
#include "core/U_SEFAZ.h"
#include "tests/support/qt_print.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_db.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace korva;
using korva::core::TF_SEFAZ;
using korva::test::FakeHttpServer;

namespace {

// The arguments are inserted as they are, so a caller must pass text already escaped for XML, such
// as "A&amp;B". Without blocks the reply has a status and a reason but no infCad, as a rejection
// does.
QString answer(const QString& stat, const QString& motivo, const QStringList& blocks = {})
{
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic>"
                  "<cStat>" + stat + "</cStat><xMotivo>" + motivo + "</xMotivo><UF>SP</UF>";
    // Each registration gets an infCad of its own, in list order; the tests on several
    // registrations depend on that order.
    for (const QString& b : blocks)
        xml += "<infCad>" + b + "</infCad>";
    return xml + "</infCons></retConsCad>";
}

// Only the registration number, its status and the name vary. The CNPJ is customer 900's without
// punctuation, and the first test checks the fixed address field by field. The city test replaces
// the exact text of the xMun tag, so a change here can turn that replacement into a no-op.
QString block(const QString& ie, const QString& sit, const QString& name = "MERCADO BETA LTDA")
{
    return "<IE>" + ie + "</IE><CNPJ>44555666000199</CNPJ><UF>SP</UF><cSit>" + sit + "</cSit><xNome>" + name +
           "</xNome><xFant>BETA</xFant><xRegApur>NORMAL</xRegApur><CNAE>4711302</CNAE><ender><xLgr>AV BRASIL</xLgr>"
           "<nro>500</nro><xCpl>LOJA 2</xCpl><xBairro>CENTRO</xBairro><cMun>3548500</cMun><xMun>SANTOS</xMun>"
           "<CEP>11013000</CEP></ender>";
}

// Gives each test company 1 as the session's company, one customer with a known registration, and
// manager settings that point at the fake server.
class Sefaz : public korva::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin("INSERT INTO korva_fis.empresa (codigo_empresa, cgc) VALUES (1, '11222333000181') ON CONFLICT (codigo_empresa) DO UPDATE SET cgc = EXCLUDED.cgc;"
              "INSERT INTO korva_fin.cliente (codigo_cliente, cgc, uf, inscricao_estadual) VALUES (900, '44.555.666/0001-99', 'SP', '633.123.456.119')");
        setManager(server.baseUrl().mid(7).section(':', 0, 0), server.port());
        database->exec("select korva.pkg_korva_set_empresa(1)");
        // The lambda reads reply when a request arrives, not when it is installed, so a test can
        // change reply between two queries without setting the handler again.
        server.setHandler([this](const FakeHttpServer::Request&) {
            FakeHttpServer::Response r;
            r.body = reply.toUtf8();
            return r;
        });
    }
    // Replaces all settings with a single row for company 1. The host is stored with a space on
    // each side, so every query that reaches the server also shows that the value is trimmed
    // before use.
    void setManager(const QString& host, int port)
    {
        admin(QString("DELETE FROM korva_nfe.parametros; INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, "
                      "edoc_grupo, edoc_usuario, edoc_senha) VALUES (1, ' %1 ', '%2', 'grupo 1', 'edoc', 'S3nh@Secreta')")
                  .arg(host).arg(port));
    }
    // Counts the whole table, not one document's rows, so a caller that expects 0 or 1 has to
    // start from an empty cache.
    int cacheRows() { return adminScalar("select count(*) from korva.cache_cadastro").toInt(); }

    FakeHttpServer server;
    QString reply;
};

} // namespace

TEST_F(Sefaz, ActiveRegistrationIsParsedRequestedAsTheManagerExpectsAndCached)
{
    // Mixes a numeric reference, an XML entity and an HTML-only one (&Eacute;), which a plain XML
    // decoder would not know.
    reply = answer("111", "Consulta cadastro com uma ocorr&#234;ncia", {block("633123456119", "1", "A&amp;B COM&Eacute;RCIO")});
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(5, "44555666000199", "SP"), 0);
    const auto& c = sefaz.XMLCadastro;
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.MotivoRetorno, "Consulta cadastro com uma ocorrência");
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, "A&B COMÉRCIO");
    EXPECT_EQ(c.Fantasia, "BETA");
    EXPECT_EQ(c.IE, "633123456119");
    // Street and complement are joined with a comma, while the number stays in its own field: AV
    // BRASIL and LOJA 2 around a separate 500.
    EXPECT_EQ(c.Endereco, "AV BRASIL, LOJA 2");
    EXPECT_EQ(c.Numero, "500");
    EXPECT_EQ(c.Bairro, "CENTRO");
    EXPECT_EQ(c.Cidade, "SANTOS");
    // The hyphen is put in after the fifth digit: 11013000 becomes 11013-000.
    EXPECT_EQ(c.CEP, "11013-000");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(c.CNAE, "4711302");
    // The raw reply is kept with its entities undecoded; the same text must end up in the cache,
    // as the last check of this test confirms.
    EXPECT_EQ(c.XML, reply);

    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(server.requestCount(), 1);
    const auto req = server.requests().front();
    EXPECT_EQ(req.path, "/ManagerAPIWeb/nfe/conscad");
    EXPECT_EQ(req.query("grupo"), "grupo 1");
    // Two documents travel in the request: cnpj is the asking company's, CNPJConsCad the one being
    // asked about.
    EXPECT_EQ(req.query("cnpj"), "11222333000181");
    EXPECT_EQ(req.query("CNPJConsCad"), "44555666000199");
    EXPECT_EQ(req.query("UF"), "SP");
    EXPECT_EQ(req.header("encode"), "true");
    EXPECT_EQ(req.header("cnpj"), "11222333000181");
    EXPECT_EQ(req.header("grupo"), "grupo 1");
    EXPECT_EQ(req.header("authorization"), "Basic " + QByteArray("edoc:S3nh@Secreta").toBase64());
    EXPECT_EQ(adminScalar("select xml from korva.cache_cadastro where cnpj = '44555666000199' and uf = 'SP'"), reply);
}

TEST_F(Sefaz, OutcomesOfTheManagerAndOfTheNetwork)
{
    // One row per outcome. The expected exemption is only compared when the expected code is -1,
    // so it has no effect on the inactive case.
    struct Case {
        const char* name;
        FakeHttpServer::Response response;
        int expected;
        QString reason;          // expected MotivoRetorno, or a part of it (prefix "~")
        bool cached;
        bool exempt = false;     // the customer counts as exempt, not as unchecked
    };
    auto body = [](const QString& b) { FakeHttpServer::Response r; r.body = b.toUtf8(); return r; };
    // The body is a valid active registration, so only the delay can make this case fail. Without
    // a time-out the call would return 0 after four seconds.
    FakeHttpServer::Response slow = body(answer("111", "ok", {block("1", "1")}));
    slow.delayMs = 4000;
    FakeHttpServer::Response garbage;
    garbage.raw = "\x01\x02 nonsense that is not HTTP\r\n\r\n";
    FakeHttpServer::Response dropped;
    dropped.closeWithoutAnswer = true;
    // Only answers about the document itself are cached: the registration found and status 259.
    // Manager errors carry their reason between the bar and the semicolon, and that text is
    // reported even with HTTP status 500. A plain body with status 500 is not parsed, though it
    // holds cStat 111.
    const std::vector<Case> cases = {
        {"inactive", body(answer("111", "Consulta cadastro com uma ocorrencia", {block("1", "0")})), 1, "Consulta cadastro com uma ocorrencia", true},
        {"not found", body(answer("259", "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF")), -1,
         "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF", true, true},
        // Failures of the registry service: asked again next time, never exempt.
        {"undue use", body(answer("656", "Rejeicao: Consumo Indevido")), -1, "Rejeicao: Consumo Indevido", false},
        {"uncatalogued error", body(answer("999", "Rejeicao: Erro nao catalogado")), -1, "Rejeicao: Erro nao catalogado", false},
        {"service stopped", body(answer("108", "Servico Paralisado Momentaneamente")), -1,
         "Servico Paralisado Momentaneamente", false},
        {"manager error", body("EspdManNFeException|Certificado digital vencido;"), -1, "Certificado digital vencido", false},
        {"plain exception", body("EXCEPTION|Servico paralisado;"), -1, "Servico paralisado", false},
        {"malformed body", body("<html><body>Bad Gateway</body></html>"), -1, "Resposta inválida do gerenciador de documentos", false},
        {"empty body", body(""), -1, "Resposta inválida do gerenciador de documentos", false},
        {"http error status", [] { FakeHttpServer::Response r; r.status = 500; r.body = "<cStat>111</cStat>"; return r; }(), -1,
         "Erro HTTP 500 do gerenciador de documentos", false},
        {"manager error with an error status",
         [] { FakeHttpServer::Response r; r.status = 500; r.body = "EspdManNFeException|Senha invalida;"; return r; }(), -1,
         "Senha invalida", false},
        {"not http", garbage, -1, "~", false},
        {"connection dropped", dropped, -1, "~", false},
        // Last: the fake server stays busy with the late answer for a while.
        {"time-out", slow, -1, "~Tempo esgotado", false},
    };
    for (const Case& c : cases) {
        // The cases share one document and state, so the row kept by "inactive" would otherwise
        // answer the ones after it without a request.
        admin("DELETE FROM korva.cache_cadastro");
        server.setHandler([&](const FakeHttpServer::Request&) { return c.response; });
        TF_SEFAZ sefaz;
        // The limit of 500 ms lies well below the 4000 ms delay, and the 3000 ms bound below
        // leaves room for a slow machine while still catching a wait for the late answer.
        sefaz.readTimeoutMs = 500;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), c.expected) << c.name;
        EXPECT_LT(t.elapsed(), 3000) << c.name;
        const QString reason = sefaz.XMLCadastro.MotivoRetorno;
        // After the prefix the rest must occur in the reason. For a bare "~" the rest is empty and
        // always matches, so only the check for a non-empty reason counts; the wording of those
        // network errors is left open.
        if (c.reason.startsWith('~')) {
            EXPECT_FALSE(reason.isEmpty()) << c.name;
            EXPECT_TRUE(reason.contains(c.reason.mid(1))) << c.name << ": " << reason.toStdString();
        } else {
            EXPECT_EQ(reason, c.reason) << c.name;
        }
        // The reason must never carry the manager's password, whichever way the call fails.
        EXPECT_FALSE(reason.contains("S3nh@Secreta")) << c.name;
        EXPECT_EQ(cacheRows(), c.cached ? 1 : 0) << c.name;
        if (c.expected == -1) {
            EXPECT_EQ(core::registryExempt(sefaz.XMLCadastro), c.exempt) << c.name;
        }
    }
}

// A failure of the service found in the cache (kept by an earlier version) is not an answer:
// the registry is asked again.
TEST_F(Sefaz, ACachedServiceFailureIsAskedAgain)
{
    admin(QString("INSERT INTO korva.cache_cadastro (cnpj, uf, xml) VALUES ('44555666000199', 'SP', '%1')")
              .arg(answer("656", "Rejeicao: Consumo Indevido")));
    reply = answer("111", "ok", {block("1", "1")});
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    // Had the stored 656 been taken as the answer, the result would be -1 with no request at all.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Sefaz, ManagerDownOrNotConfigured)
{
    korva::test::ClosedPort closed;
    setManager("127.0.0.1", closed.port());
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), -1);
    EXPECT_FALSE(sefaz.XMLCadastro.MotivoRetorno.isEmpty());
    // With no reply there is no status. registryExempt() must then say no, unlike for a company
    // without settings, although both calls return -1.
    EXPECT_TRUE(sefaz.XMLCadastro.SituacaoRetorno.isEmpty());
    EXPECT_FALSE(core::registryExempt(sefaz.XMLCadastro)) << "a manager that cannot be reached: not checked";

    // The manager is set up for another company only: the session's company has none.
    setManager(server.baseUrl().mid(7).section(':', 0, 0), server.port());
    // Moves the only row to company 2, so company 1, still the session's, finds no settings.
    admin("UPDATE korva_nfe.parametros SET codigo_empresa = 2");
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), -1);
    EXPECT_EQ(sefaz.XMLCadastro.MotivoRetorno, "Parametros NFE não configurado para a empresa");
    EXPECT_TRUE(core::registryExempt(sefaz.XMLCadastro)) << "a company that does not use the registry: exempt";
    EXPECT_EQ(server.requestCount(), 0);
    // The same sefaz object now succeeds, so the settings are read again for each query and not
    // kept from the failed ones.
    admin("UPDATE korva_nfe.parametros SET codigo_empresa = 1");
    reply = answer("111", "ok", {block("1", "1")});
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0) << "the same settings for the session's company";
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Sefaz, ALineBreakInTheSettingsIsRefusedNotSent)
{
    // The doubled backslashes reach PostgreSQL as \r\n, which the E'' string turns into a real
    // line break. The group is also sent as a header, where the break would start a new header
    // line.
    admin("UPDATE korva_nfe.parametros SET edoc_grupo = E'grupo 1\\r\\nX-Injected: 1'");
    reply = answer("111", "ok", {block("1", "1")});
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), -1);
    EXPECT_TRUE(sefaz.XMLCadastro.MotivoRetorno.contains("Cabeçalho HTTP inválido")) << sefaz.XMLCadastro.MotivoRetorno.toStdString();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Sefaz, HostWithSchemeIsUsedAsItStands)
{
    setManager(server.baseUrl().section(':', 0, 1), server.port());   // "http://127.0.0.1"
    reply = answer("111", "ok", {block("1", "1")});
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Sefaz, CacheIsReusedWithinTheDayAndRefreshedTheDayAfter)
{
    reply = answer("111", "ok", {block("1", "1")});
    // The old row belongs to another document, so its removal shows that the purge is not limited
    // to the document asked about.
    admin("INSERT INTO korva.cache_cadastro (cnpj, uf, xml, data) VALUES ('OLD', 'SP', '<cStat>111</cStat>', localtimestamp - interval '3 days')");
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    EXPECT_EQ(adminScalar("select count(*) from korva.cache_cadastro where cnpj = 'OLD'"), "0") << "old rows purged";

    reply = answer("111", "ok", {block("1", "0")});   // the manager would now say inactive
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0) << "answered from the cache";
    EXPECT_EQ(server.requestCount(), 1);
    // The key is document plus state: the SP row does not serve RJ, and the new request gets the
    // inactive reply set above.
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "RJ"), 1) << "another state is another question";
    EXPECT_EQ(server.requestCount(), 2);

    // Ages every row past one day. The next SP query must return 1 from the current reply, not the
    // 0 still in the cache.
    admin("UPDATE korva.cache_cadastro SET data = data - interval '25 hours'");
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 1);
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(adminScalar("select count(*) from korva.cache_cadastro where cnpj = '44555666000199' and uf = 'SP'"), "1");
    EXPECT_ANY_THROW(admin("INSERT INTO korva.cache_cadastro (cnpj, uf, xml) VALUES ('44555666000199', 'SP', '<x/>')"))
        << "one answer per document and state";

    // A cached text without a status is not used; an answer over 4000 characters is never kept.
    admin("UPDATE korva.cache_cadastro SET xml = '<nada/>'");
    // The long reason pushes the reply over the limit. The call still returns 0 from it, but the
    // old row stays as it was, neither replaced nor deleted.
    reply = answer("111", QString(4100, 'x'), {block("1", "1")});
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    EXPECT_EQ(server.requestCount(), 4);
    EXPECT_EQ(adminScalar("select xml from korva.cache_cadastro where cnpj = '44555666000199' and uf = 'SP'"), "<nada/>");
}

TEST_F(Sefaz, SeveralRegistrationsPickTheActiveOneOrTheCustomersOwn)
{
    TF_SEFAZ sefaz;
    // No block has the customer's own number, so the active one wins although it is neither first
    // nor last.
    reply = answer("112", "varias", {block("111", "0", "PRIMEIRA"), block("222", "1", "SEGUNDA"), block("333", "0", "TERCEIRA")});
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    EXPECT_EQ(sefaz.XMLCadastro.Nome, "SEGUNDA");
    EXPECT_EQ(sefaz.XMLCadastro.CEP, "11013-000");

    admin("DELETE FROM korva.cache_cadastro");
    // All three are inactive. The search must end at the second block, the customer's own; going
    // on would leave TERCEIRA, since the last block read is the one kept, as the next case shows.
    reply = answer("112", "varias", {block("111", "0", "PRIMEIRA"), block("633123456119", "0", "DO CLIENTE"), block("333", "0", "TERCEIRA")});
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44.555.666/0001-99", "SP"), 1);
    EXPECT_EQ(sefaz.XMLCadastro.Nome, "DO CLIENTE") << "stops at the customer's own registration";

    admin("DELETE FROM korva.cache_cadastro");
    // Neither active nor the customer's own: the last block is kept. Its cSit of 2 gives 1, just
    // as 0 does.
    reply = answer("112", "varias", {block("111", "0", "PRIMEIRA"), block("333", "2", "ULTIMA")});
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 1);
    EXPECT_EQ(sefaz.XMLCadastro.Nome, "ULTIMA");
}

TEST_F(Sefaz, CityFromTheMunicipalityCodeWhenTheNameIsMissing)
{
    // Both cities have the same code and differ in state, so a lookup by code alone could return
    // OUTRA.
    admin("INSERT INTO korva_fin.cidade (codigo, descricao, uf, codigo_municipio_ibge) VALUES (1, 'SANTOS', 'SP', 3548500), (2, 'OUTRA', 'RJ', 3548500)");
    QString b = block("1", "1");
    // A lone hyphen counts as a missing name and leads to the lookup by cMun.
    b.replace("<xMun>SANTOS</xMun>", "<xMun>-</xMun>");
    reply = answer("111", "ok", {b});
    TF_SEFAZ sefaz;
    EXPECT_EQ(sefaz.ConsultaCNPJ(1, "44555666000199", "SP"), 0);
    EXPECT_EQ(sefaz.XMLCadastro.Cidade, "SANTOS");
}

TEST(SefazText, TagsAndEntities)
{
    EXPECT_EQ(TF_SEFAZ::GetValueTag("cStat", "<a><cStat>111</cStat></a>"), "111");
    EXPECT_EQ(TF_SEFAZ::GetValueTag("cStat", "<cStat>111"), "");
    // A closing tag ahead of the opening one gives an empty result, even though a complete pair
    // follows.
    EXPECT_EQ(TF_SEFAZ::GetValueTag("x", "</x><x>1</x>"), "");
    // The text sought comes first and the text searched second; case matters.
    EXPECT_TRUE(TF_SEFAZ::FindString("Exception", "EspdManNFeException|x"));
    EXPECT_FALSE(TF_SEFAZ::FindString("exception", "EXCEPTION"));
    // Decimal, hexadecimal and named references are decoded, while an unknown name and a lone
    // ampersand stay as written.
    EXPECT_EQ(core::decodeHtmlEntities("S&#227;o Jo&atilde;o &amp; Cia &#x41; &bogus; &"), "São João & Cia A &bogus; &");
}

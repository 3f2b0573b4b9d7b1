#include "core/U_SEFAZ.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/net/http_client.h"
#include "platform/ui/guard.h"
#include <QHash>
#include <QRegularExpression>
#include <utility>

namespace korva::core {

namespace {

constexpr int kMaxCachedAnswer = 4000;
const QString kSemParametros = QStringLiteral("Parametros NFE não configurado para a empresa");

// Registry statuses that answer the question: one or several registrations found, or the
// document is not a taxpayer in the state (by tax number, state registration or personal
// number). Only these are kept in the cache; failures of the service are asked again.
bool answersTheQuestion(const QString& cStat)
{
    static const QStringList known{QStringLiteral("111"), QStringLiteral("112"), QStringLiteral("259"),
                                   QStringLiteral("261"), QStringLiteral("264")};
    return known.contains(cStat.trimmed());
}

bool notATaxpayer(const QString& cStat)
{
    const QString s = cStat.trimmed();
    return s == QLatin1String("259") || s == QLatin1String("261") || s == QLatin1String("264");
}

QString digits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

QString hyphenatedCep(QString cep)
{
    if (cep.size() > 5)
        cep.insert(5, QLatin1Char('-'));
    return cep;
}

struct ManagerSettings {
    QString companyCnpj, host, port, group, user, password;
};

bool readSettings(ManagerSettings& s)
{
    db::Query q;
    q.setSql({QStringLiteral("select e.cgc cnpj, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha"),
              QStringLiteral("from korva_fis.empresa e, korva_nfe.parametros p"),
              QStringLiteral("where e.codigo_empresa = p.codigo_empresa"),
              QStringLiteral("and e.codigo_empresa = korva.pkg_korva_get_empresa()")});
    q.open();
    if (q.isEmpty())
        return false;
    s.companyCnpj = q.fieldByName(QStringLiteral("CNPJ")).asString();
    s.host = q.fieldByName(QStringLiteral("EDOC_HOST")).asString().trimmed();
    s.port = q.fieldByName(QStringLiteral("EDOC_PORTA")).asString().trimmed();
    s.group = q.fieldByName(QStringLiteral("EDOC_GRUPO")).asString();
    s.user = q.fieldByName(QStringLiteral("EDOC_USUARIO")).asString();
    s.password = q.fieldByName(QStringLiteral("EDOC_SENHA")).asString();
    return true;
}

QString cachedAnswer(const QString& documento, const QString& uf)
{
    db::Query q;
    q.setSql({QStringLiteral("select xml from KORVA.CACHE_CADASTRO where cnpj = :pCNPJ and uf = :pUF "
                             "and data >= (korva.sysdate() - interval '1 day')")});
    q.paramByName(QStringLiteral("pCNPJ")).setAsString(documento);
    q.paramByName(QStringLiteral("pUF")).setAsString(uf);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString xml = q.fieldByName(QStringLiteral("XML")).asString();
        if (answersTheQuestion(TF_SEFAZ::GetValueTag(QStringLiteral("cStat"), xml)))
            return xml;
    }
    return {};
}

void storeAnswer(const QString& documento, const QString& uf, const QString& xml)
{
    // Old rows out, this document's previous answer out, the new one in: one call, in that order.
    db::Database* database = db::Database::find(QStringLiteral("Data_Base"));
    if (!database)
        throw std::runtime_error("Banco de dados Data_Base não encontrado");
    database->exec(QStringLiteral("select korva.cache_cadastro_grava(:pCNPJ, :pUF, :pXML)"),
        db::Params{{QStringLiteral("pCNPJ"), db::Value(documento)}, {QStringLiteral("pUF"), db::Value(uf)},
                   {QStringLiteral("pXML"), db::Value(xml)}});
}

QString cityByCode(const QString& ibgeCode, const QString& uf)
{
    bool ok = false;
    const qint64 code = ibgeCode.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    db::Query q;
    q.setSql({QStringLiteral("select descricao from korva_fin.cidade where codigo_municipio_ibge = :CODIGO and uf = :UF")});
    q.paramByName(QStringLiteral("CODIGO")).setAsLargeInt(code);
    q.paramByName(QStringLiteral("UF")).setAsString(uf);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
}

QString customerRegistration(const QString& cnpj)
{
    db::Query q;
    q.setSql({QStringLiteral("select korva.so_numero(c.inscricao_estadual) inscricao_estadual "),
              QStringLiteral("  from korva_fin.cliente c                                      "),
              QStringLiteral("where korva.so_numero(c.cgc) = korva.so_numero(:CNPJ)           ")});
    q.paramByName(QStringLiteral("CNPJ")).setAsString(cnpj);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).asString();
}

// Every "<infCad>" ... "</infCad>" block, in order.
QStringList blocks(const QString& xml)
{
    QStringList out;
    const QString open = QStringLiteral("<infCad>"), close = QStringLiteral("</infCad>");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype a = xml.indexOf(open, pos);
        if (a < 0)
            break;
        const qsizetype b = xml.indexOf(close, a + open.size());
        if (b < 0)
            break;
        out << xml.mid(a + open.size(), b - a - open.size());
        pos = b + close.size();
    }
    return out;
}

} // namespace

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const QHash<QString, QChar> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", QChar(0xA0)},
        {"aacute", QChar(0xE1)}, {"Aacute", QChar(0xC1)}, {"agrave", QChar(0xE0)}, {"Agrave", QChar(0xC0)},
        {"acirc", QChar(0xE2)}, {"Acirc", QChar(0xC2)}, {"atilde", QChar(0xE3)}, {"Atilde", QChar(0xC3)},
        {"eacute", QChar(0xE9)}, {"Eacute", QChar(0xC9)}, {"ecirc", QChar(0xEA)}, {"Ecirc", QChar(0xCA)},
        {"iacute", QChar(0xED)}, {"Iacute", QChar(0xCD)}, {"oacute", QChar(0xF3)}, {"Oacute", QChar(0xD3)},
        {"ocirc", QChar(0xF4)}, {"Ocirc", QChar(0xD4)}, {"otilde", QChar(0xF5)}, {"Otilde", QChar(0xD5)},
        {"uacute", QChar(0xFA)}, {"Uacute", QChar(0xDA)}, {"uuml", QChar(0xFC)}, {"Uuml", QChar(0xDC)},
        {"ccedil", QChar(0xE7)}, {"Ccedil", QChar(0xC7)}, {"ordm", QChar(0xBA)}, {"ordf", QChar(0xAA)},
    };
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString body = m.captured(1);
        QString rep = m.captured(0);
        if (body.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint cp = (body.size() > 1 && (body[1] == 'x' || body[1] == 'X')) ? body.mid(2).toUInt(&ok, 16)
                                                                                     : body.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                const char32_t c = cp;
                rep = QString::fromUcs4(&c, 1);
            }
        } else if (named.contains(body)) {
            rep = named.value(body);
        }
        out += rep;
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

bool registryExempt(const TXMLCadastro& c)
{
    if (c.SituacaoRetorno.isEmpty())
        return c.MotivoRetorno == kSemParametros;
    return notATaxpayer(c.SituacaoRetorno);
}

TF_SEFAZ::TF_SEFAZ(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("F_SEFAZ"));
}

QString TF_SEFAZ::GetValueTag(const QString& sTag, const QString& sXML)
{
    const QString open = QLatin1Char('<') + sTag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + sTag + QLatin1Char('>');
    const qsizetype a = sXML.indexOf(open);
    const qsizetype b = sXML.indexOf(close);
    if (a < 0 || b < 0)
        return {};
    const qsizetype start = a + open.size();
    return b >= start ? sXML.mid(start, b - start) : QString();
}

bool TF_SEFAZ::FindString(const QString& sSubString, const QString& sString) { return sString.contains(sSubString); }

void TF_SEFAZ::gravaCacheAdiado()
{
    const std::vector<CacheAdiado> pendentes = std::exchange(cacheAdiado_, {});
    for (const CacheAdiado& c : pendentes)
        storeAnswer(c.documento, c.uf, c.xml);
}

void TF_SEFAZ::Inicializa() { XMLCadastro = TXMLCadastro(); }

void TF_SEFAZ::preencheCadastro(TXMLCadastro& c, const QString& bloco)
{
    c.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), bloco);
    c.Nome = decodeHtmlEntities(GetValueTag(QStringLiteral("xNome"), bloco));
    c.Fantasia = decodeHtmlEntities(GetValueTag(QStringLiteral("xFant"), bloco));
    c.CNPJ = GetValueTag(QStringLiteral("CNPJ"), bloco);
    c.IE = GetValueTag(QStringLiteral("IE"), bloco);
    c.Endereco = decodeHtmlEntities(GetValueTag(QStringLiteral("xLgr"), bloco));
    const QString cpl = decodeHtmlEntities(GetValueTag(QStringLiteral("xCpl"), bloco));
    if (!cpl.isEmpty())
        c.Endereco += QStringLiteral(", ") + cpl;
    c.Numero = GetValueTag(QStringLiteral("nro"), bloco);
    c.Bairro = decodeHtmlEntities(GetValueTag(QStringLiteral("xBairro"), bloco));
    c.UF = GetValueTag(QStringLiteral("UF"), bloco);
    c.Cidade.clear();
    if (bloco.contains(QStringLiteral("<xMun>")))
        c.Cidade = decodeHtmlEntities(GetValueTag(QStringLiteral("xMun"), bloco));
    if ((c.Cidade.isEmpty() || c.Cidade == QLatin1String("-")) && bloco.contains(QStringLiteral("<cMun>")))
        c.Cidade = decodeHtmlEntities(cityByCode(GetValueTag(QStringLiteral("cMun"), bloco), c.UF));
    c.CEP = digits(GetValueTag(QStringLiteral("CEP"), bloco));
    c.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), bloco);
    c.CNAE = GetValueTag(QStringLiteral("CNAE"), bloco);
}

TXMLCadastro TF_SEFAZ::consultaGerenciador(const QString& documento, const QString& uf)
{
    TXMLCadastro c;
    ManagerSettings s;
    if (!readSettings(s)) {
        c.MotivoRetorno = kSemParametros;
        return c;
    }
    ui::processEventsWithoutInput();
    const QString base = s.host.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                             ? s.host + QLatin1Char(':') + s.port
                             : QStringLiteral("http://") + s.host + QLatin1Char(':') + s.port;

    QString answer = cachedAnswer(documento, uf);
    ui::processEventsWithoutInput();
    if (answer.isEmpty()) {
        net::HttpRequest req;
        req.url = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + net::urlEncode(s.group) +
                  QStringLiteral("&cnpj=") + net::urlEncode(s.companyCnpj) + QStringLiteral("&CNPJConsCad=") +
                  net::urlEncode(documento) + QStringLiteral("&UF=") + net::urlEncode(uf);
        req.headers = {{"encode", "true"}, {"cnpj", s.companyCnpj.toUtf8()}, {"grupo", s.group.toUtf8()}};
        req.user = s.user;
        req.password = s.password;
        req.connectTimeoutMs = connectTimeoutMs;
        req.timeoutMs = readTimeoutMs;
        long status = 0;
        try {
            const net::HttpResponse resp = net::send(req);
            answer = QString::fromUtf8(resp.body);
            status = resp.status;
        } catch (const net::HttpError& e) {
            c.MotivoRetorno = QString::fromUtf8(e.what());
            return c;
        }
        ui::processEventsWithoutInput();
        const bool managerException =
            answer.contains(QStringLiteral("EXCEPTION")) || answer.contains(QStringLiteral("EspdManNFeException"));
        if ((status < 200 || status > 299) && !managerException) {
            c.MotivoRetorno = QStringLiteral("Erro HTTP %1 do gerenciador de documentos").arg(status);
            return c;
        }
        if (answer.size() <= kMaxCachedAnswer && !managerException &&
            answersTheQuestion(GetValueTag(QStringLiteral("cStat"), answer))) {
            if (adiaCache)
                cacheAdiado_.push_back({documento, uf, answer});
            else
                storeAnswer(documento, uf, answer);
        }
    }
    c.XML = answer;

    if (answer.contains(QStringLiteral("EXCEPTION")) || answer.contains(QStringLiteral("EspdManNFeException"))) {
        QString reason = answer;
        for (const char* junk : {"EspdManNFeException", "EXCEPTION", "|", ";"})
            reason.remove(QString::fromLatin1(junk), Qt::CaseInsensitive);
        c.MotivoRetorno = reason.trimmed();
        return c;
    }
    c.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), answer);
    c.MotivoRetorno = decodeHtmlEntities(GetValueTag(QStringLiteral("xMotivo"), answer));
    if (c.SituacaoRetorno.isEmpty() && c.MotivoRetorno.isEmpty())
        c.MotivoRetorno = QStringLiteral("Resposta inválida do gerenciador de documentos");
    const QStringList all = blocks(answer);
    preencheCadastro(c, all.isEmpty() ? QString() : all.first());
    return c;
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF)
{
    Q_UNUSED(CodigoEmpresa);
    Inicializa();
    const TXMLCadastro answer = consultaGerenciador(CNPJ, UF);
    XMLCadastro.XML = answer.XML;
    XMLCadastro.SituacaoRetorno = answer.SituacaoRetorno;
    XMLCadastro.MotivoRetorno = answer.MotivoRetorno;

    if (answer.SituacaoRetorno == QLatin1String("111")) {
        XMLCadastro = answer;
        XMLCadastro.CEP = hyphenatedCep(answer.CEP);
        return XMLCadastro.SituacaoCadastro == QLatin1String("1") ? 0 : 1;
    }
    if (answer.SituacaoRetorno == QLatin1String("112")) {
        const QString registration = digits(customerRegistration(CNPJ));
        ui::processEventsWithoutInput();
        int result = 0;
        for (const QString& block : blocks(answer.XML)) {
            preencheCadastro(XMLCadastro, block);
            XMLCadastro.CEP = hyphenatedCep(XMLCadastro.CEP);
            if (XMLCadastro.SituacaoCadastro == QLatin1String("1"))
                return 0;
            result = 1;
            if (!registration.isEmpty() && digits(XMLCadastro.IE) == registration)
                break;
        }
        return result;
    }
    return -1;
}

} // namespace korva::core

#include "manifests/monitoring/sivira_contract.h"
#include "platform/net/soap.h"
#include <QTimeZone>
#include <QXmlStreamReader>
#include <cstring>

namespace korva::manifests::monitoring {

QString siviraNamespace() { return QStringLiteral("https://monitoramento.korva.com.br/sivirafull/Service.asmx"); }

int& siviraTempoLimiteMs()
{
    static int ms = 60000;
    return ms;
}

QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC); }

namespace {

// "yyyy-MM-ddTHH:mm:ssZ"
QString dataHoraXml(const QDateTime& d)
{
    const QDate a = d.date();
    const QTime h = d.time();
    char16_t buf[20];
    auto put = [&](int at, int v, int digits) {
        for (int k = digits - 1; k >= 0; --k, v /= 10)
            buf[at + k] = char16_t(u'0' + v % 10);
    };
    put(0, a.year(), 4);
    buf[4] = u'-';
    put(5, a.month(), 2);
    buf[7] = u'-';
    put(8, a.day(), 2);
    buf[10] = u'T';
    put(11, h.hour(), 2);
    buf[13] = u':';
    put(14, h.minute(), 2);
    buf[16] = u':';
    put(17, h.second(), 2);
    buf[19] = u'Z';
    return QString(reinterpret_cast<const QChar*>(buf), 20);
}

// Writes the fields of a contract type as the service expects them, as text straight into
// the request's buffer: every element in the service's namespace (the default one of the
// operation's element); optional fields only when assigned; unassigned nillable fields as nil.
class WireWriter {
public:
    explicit WireWriter(QByteArray& out) : o_(out) {}

    void element(const char* name, const QString& text)
    {
        start(name);
        finishStart();
        escaped(text);
        end(name);
    }
    void nil(const char* name)
    {
        start(name);
        o_ += " xsi:nil=\"true\"";
        end(name);
    }
    void text(const char* name, const std::optional<QString>& v)
    {
        if (v)
            element(name, *v);
    }
    void number(const char* name, int v) { element(name, QString::number(v)); }
    void nillableNumber(const char* name, const std::optional<int>& v) { v ? number(name, *v) : nil(name); }
    void decimal(const char* name, const Decimal& v) { element(name, v.isEmpty() ? QStringLiteral("0") : v); }
    void decimal(const char* name, const std::optional<Decimal>& v) { v ? decimal(name, *v) : nil(name); }
    void dateTime(const char* name, const QDateTime& v)
    {
        // The clock value as it stands, labelled UTC.
        const QDateTime d = v.isValid() ? v : zeroDate();
        element(name, dataHoraXml(d));
    }
    void dateTime(const char* name, const std::optional<QDateTime>& v) { v ? dateTime(name, *v) : nil(name); }
    void boolean(const char* name, bool v) { element(name, v ? QStringLiteral("true") : QStringLiteral("false")); }
    template <class T> void list(const char* name, const std::vector<T>& members)
    {
        start(name);
        for (const T& m : members)
            object(m);
        end(name);
    }
    template <class T> void object(const T& o, const char* elementName = nullptr)
    {
        const char* name = elementName ? elementName : T::typeName;
        start(name);
        o.visit(*this);
        end(name);
    }
    // The operation's element, declaring the service's namespace as the default one.
    void startOperation(const char* name)
    {
        start(name);
        o_ += " xmlns=\"";
        escaped(siviraNamespace());
        o_ += '"';
    }
    void endOperation(const char* name) { end(name); }

private:
    // An element stays open ("<name") until its content begins; one without content closes as "<name/>".
    void start(const char* name)
    {
        finishStart();
        put("<", 1);
        put(name, qsizetype(std::strlen(name)));
        open_ = true;
    }
    void finishStart()
    {
        if (open_)
            put(">", 1);
        open_ = false;
    }
    void end(const char* name)
    {
        if (open_) {
            put("/>", 2);
            open_ = false;
            return;
        }
        put("</", 2);
        put(name, qsizetype(std::strlen(name)));
        put(">", 1);
    }
    // Bytes added at the end of the buffer (sized for the whole request beforehand).
    void put(const char* s, qsizetype n)
    {
        const qsizetype at = o_.size();
        o_.resize(at + n);
        std::memcpy(o_.data() + at, s, size_t(n));
    }
    // The text in UTF-8 with the markup characters escaped; runs of other than ASCII encoded whole.
    void escaped(const QString& t)
    {
        const char16_t* c = reinterpret_cast<const char16_t*>(t.constData());
        const qsizetype n = t.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A run of plain ASCII goes in at once.
            qsizetype j = i;
            while (j < n && c[j] < 0x80 && c[j] != u'<' && c[j] != u'>' && c[j] != u'&' && c[j] != u'"')
                ++j;
            if (j > i) {
                const qsizetype at = o_.size();
                o_.resize(at + (j - i));
                char* d = o_.data() + at;
                for (qsizetype k = i; k < j; ++k)
                    *d++ = char(c[k]);
                i = j - 1;
                continue;
            }
            const char16_t u = c[i];
            if (u >= 0x80) {
                qsizetype k = i + 1;
                while (k < n && c[k] >= 0x80)
                    ++k;
                o_ += QStringView(t).mid(i, k - i).toUtf8();
                i = k - 1;
            } else if (u == u'<') {
                put("&lt;", 4);
            } else if (u == u'>') {
                put("&gt;", 4);
            } else if (u == u'&') {
                put("&amp;", 5);
            } else {
                put("&quot;", 6);
            }
        }
    }

    QByteArray& o_;
    bool open_ = false;
};

// The bytes a trip's request takes, about (a little over): its fields and each delivery's,
// invoice's and item's, written with their names.
qsizetype tamanhoViagem(const Viagem& v)
{
    qsizetype n = 2048;
    for (const Entrega& e : v.Entregas) {
        n += 600;
        for (const NotaFiscal& nf : e.NotasFiscais)
            n += 1000 + 650 * qsizetype(nf.Itens.size());
    }
    return n;
}

QByteArray request(const char* operation, const QString& login, const QString& senha,
                   const std::function<void(WireWriter&)>& rest, qsizetype expectedSize = 0)
{
    return net::soapEnvelope(expectedSize, [&](QByteArray& body) {
        WireWriter out(body);
        out.startOperation(operation);
        out.element("Login", login);
        out.element("Senha", senha);
        rest(out);
        out.endOperation(operation);
    });
}

QString action(const char* operation) { return siviraNamespace() + QLatin1Char('/') + QLatin1String(operation); }

} // namespace

QByteArray importarViagemRequest(const QString& login, const QString& senha, const Viagem& viagem)
{
    return request("ImportarViagem", login, senha, [&](WireWriter& out) { out.object(viagem); }, tamanhoViagem(viagem));
}

QByteArray cancelarViagemRequest(const QString& login, const QString& senha, int idViagem, const QString& identificador,
                                 const QString& cnpj, const QString& anomalia)
{
    return request("CancelarViagem", login, senha, [&](WireWriter& out) {
        out.number("IdViagem", idViagem);
        out.element("Identificador", identificador);
        out.element("Cnpj", cnpj);
        out.element("Anomalia", anomalia);
    });
}

namespace {

// The fields of a Retorno, at any depth under the answer element (the service wraps them in
// its "...Result" element). The reader stands on the answer element and ends on its end.
void readFields(QXmlStreamReader& r, Retorno& ret, bool& haveId)
{
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            --depth;
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QString name = r.name().toString();
        if (name != QLatin1String("Id") && name != QLatin1String("Mensagem") && name != QLatin1String("Identificador")) {
            ++depth;
            continue;
        }
        const QString value = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (name == QLatin1String("Id")) {
            bool ok = false;
            ret.Id = value.trimmed().toInt(&ok);
            if (!ok && !r.hasError())
                throw net::SoapError(("Id inválido na resposta: " + value.left(40)).toStdString());
            haveId = true;
        } else if (name == QLatin1String("Mensagem")) {
            ret.Mensagem = value;
        } else {
            ret.Identificador = value;
        }
    }
}

} // namespace

// The answer is read only from inside soap:Envelope/soap:Body, and the whole document is read:
// an XML error anywhere (trailing text, a cut answer) or an answer that stands elsewhere (in the
// Header) is no answer.
Retorno readRetorno(const QByteArray& envelope, const QString& operation)
{
    const QString soap = QString::fromLatin1(net::kSoapEnvelopeNs);
    const QString response = operation + QStringLiteral("Response");
    QXmlStreamReader r(envelope);
    Retorno ret;
    bool envelopeOk = false, body = false, answer = false, haveId = false;
    if (r.readNextStartElement() && r.name() == QLatin1String("Envelope") && r.namespaceUri() == soap) {
        envelopeOk = true;
        while (r.readNextStartElement()) {
            if (r.name() != QLatin1String("Body") || r.namespaceUri() != soap || body) {
                r.skipCurrentElement();
                continue;
            }
            body = true;
            while (r.readNextStartElement()) {
                if (r.name() == response && !answer) {
                    answer = true;
                    readFields(r, ret, haveId);
                } else {
                    r.skipCurrentElement();
                }
            }
        }
    }
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        throw net::SoapError(("Resposta inválida do serviço: " + r.errorString()).toStdString());
    if (!envelopeOk || !body)
        throw net::SoapError("Resposta inválida do serviço: não é um envelope SOAP");
    if (!answer)
        throw net::SoapError(("Resposta sem o elemento " + response + " no corpo do envelope").toStdString());
    if (!haveId)
        throw net::SoapError("Resposta sem o Id do retorno");
    return ret;
}

Resposta ImportarViagem(const QString& url, const QString& login, const QString& senha, const Viagem& viagem)
{
    Resposta r;
    r.envelope = net::soapCall(url, action("ImportarViagem"), importarViagemRequest(login, senha, viagem),
                               siviraTempoLimiteMs());
    r.retorno = readRetorno(r.envelope, QStringLiteral("ImportarViagem"));
    return r;
}

Resposta CancelarViagem(const QString& url, const QString& login, const QString& senha, int idViagem,
                        const QString& identificador, const QString& cnpj, const QString& anomalia)
{
    Resposta r;
    r.envelope = net::soapCall(url, action("CancelarViagem"),
                               cancelarViagemRequest(login, senha, idViagem, identificador, cnpj, anomalia),
                               siviraTempoLimiteMs());
    r.retorno = readRetorno(r.envelope, QStringLiteral("CancelarViagem"));
    return r;
}

} // namespace korva::manifests::monitoring

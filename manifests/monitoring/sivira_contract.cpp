#include "manifests/monitoring/sivira_contract.h"
#include "platform/net/soap.h"
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace korva::manifests::monitoring {

QString siviraNamespace() { return QStringLiteral("https://monitoramento.korva.com.br/sivirafull/Service.asmx"); }

int& siviraTempoLimiteMs()
{
    static int ms = 60000;
    return ms;
}

QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC); }

namespace {

// Writes the fields of a contract type as the service expects them: every element in the
// service's namespace; optional fields only when assigned; unassigned nillable fields as nil.
class WireWriter {
public:
    explicit WireWriter(QXmlStreamWriter& w) : w_(w), ns_(siviraNamespace()) {}

    void element(const char* name, const QString& text) { w_.writeTextElement(ns_, QLatin1String(name), text); }
    void nil(const char* name)
    {
        w_.writeStartElement(ns_, QLatin1String(name));
        w_.writeAttribute(QString::fromLatin1(net::kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
        w_.writeEndElement();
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
        element(name, d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
    }
    void dateTime(const char* name, const std::optional<QDateTime>& v) { v ? dateTime(name, *v) : nil(name); }
    void boolean(const char* name, bool v) { element(name, v ? QStringLiteral("true") : QStringLiteral("false")); }
    template <class T> void list(const char* name, const std::vector<T>& members)
    {
        w_.writeStartElement(ns_, QLatin1String(name));
        for (const T& m : members)
            object(m);
        w_.writeEndElement();
    }
    template <class T> void object(const T& o, const char* elementName = nullptr)
    {
        w_.writeStartElement(ns_, QLatin1String(elementName ? elementName : T::typeName));
        o.visit(*this);
        w_.writeEndElement();
    }

private:
    QXmlStreamWriter& w_;
    QString ns_;
};

QByteArray request(const char* operation, const QString& login, const QString& senha,
                   const std::function<void(WireWriter&)>& rest, qsizetype expectedSize = 0)
{
    return net::soapEnvelope([&](QXmlStreamWriter& w) {
        WireWriter out(w);
        w.writeStartElement(QLatin1String(operation));
        w.writeDefaultNamespace(siviraNamespace());
        out.element("Login", login);
        out.element("Senha", senha);
        rest(out);
        w.writeEndElement();
    }, expectedSize);
}

// The characters a trip's request takes, about: its fields and each delivery's, invoice's
// and item's, written with their names.
qsizetype tamanhoViagem(const Viagem& v)
{
    qsizetype n = 2048;
    for (const Entrega& e : v.Entregas) {
        n += 800;
        for (const NotaFiscal& nf : e.NotasFiscais)
            n += 1600 + 700 * qsizetype(nf.Itens.size());
    }
    return n;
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

/*
 * Builds SOAP 1.1 request documents and exchanges them over HTTP POST. The two envelope builders
 * wrap a body written by the caller's function, one through an XML writer and the other by
 * appending bytes. soapCall sends a finished envelope and sorts the answer in a fixed order:
 * fault, HTTP status, presence of a Body. Only an answer that passes all three is returned, as the
 * raw bytes received.
 */
#include "platform/net/soap.h"
#include <algorithm>
#include "platform/net/http_client.h"
#include <QXmlStreamReader>

namespace korva::net {

QByteArray soapEnvelope(const std::function<void(QXmlStreamWriter&)>& writeBody, qsizetype expectedSize)
{
    // The document is written as text into one buffer of the expected size and encoded to
    // UTF-8 once (a writer on a byte array encodes and copies each piece as it goes).
    QString text;
    text.reserve(std::max<qsizetype>(expectedSize, 1024));
    text.append(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QXmlStreamWriter w(&text);
    // Declared while no element is open yet, so the three prefixes land on Envelope and hold for
    // everything writeBody adds.
    w.writeNamespace(QString::fromLatin1(kSoapEnvelopeNs), QStringLiteral("soap"));
    w.writeNamespace(QString::fromLatin1(kXsdNs), QStringLiteral("xsd"));
    w.writeNamespace(QString::fromLatin1(kXsiNs), QStringLiteral("xsi"));
    w.writeStartElement(QString::fromLatin1(kSoapEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QString::fromLatin1(kSoapEnvelopeNs), QStringLiteral("Body"));
    // The callback must close just the elements it opens: one end too many would close Body early.
    writeBody(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return text.toUtf8();
}

QByteArray soapEnvelope(qsizetype expectedBodySize, const std::function<void(QByteArray&)>& writeBody)
{
    // Built on the first call and shared by later ones, as the namespaces never change.
    static const QByteArray start = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"")
                                    + kSoapEnvelopeNs + "\" xmlns:xsd=\"" + kXsdNs + "\" xmlns:xsi=\"" + kXsiNs
                                    + "\"><soap:Body>";
    static const QByteArray end("</soap:Body></soap:Envelope>\n");
    QByteArray out;
    out.reserve(start.size() + std::max<qsizetype>(expectedBodySize, 0) + end.size() + 256);
    out += start;
    // The callback gets the buffer with the envelope's start already in it, so it may only append,
    // in escaped UTF-8 XML.
    writeBody(out);
    out += end;
    return out;
}

namespace {

// Reads a fault's code and text when the document is a SOAP fault.
bool readFault(const QByteArray& body, QString& code, QString& text)
{
    QXmlStreamReader r(body);
    bool inFault = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto name = r.name();
        if (name == QLatin1String("Fault") && r.namespaceUri() == QLatin1String(kSoapEnvelopeNs))
            inFault = true;
        else if (inFault && name == QLatin1String("faultcode"))
            code = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (inFault && name == QLatin1String("faultstring"))
            text = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // A document that breaks off after its fault counts as no fault, though code and text may be
    // filled by then.
    return inFault && !r.hasError();
}

bool hasBody(const QByteArray& body)
{
    QXmlStreamReader r(body);
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("Envelope") && r.namespaceUri() == QLatin1String(kSoapEnvelopeNs)) {
            while (r.readNextStartElement()) {
                if (r.name() == QLatin1String("Body") && r.namespaceUri() == QLatin1String(kSoapEnvelopeNs))
                    return true;
                // Steps over a Header or other element that stands before Body.
                r.skipCurrentElement();
            }
        }
        // Only the root element is examined: any root but Envelope, or an Envelope without Body,
        // ends here.
        return false;
    }
    return false;
}

} // namespace

QByteArray soapCall(const QString& url, const QString& action, const QByteArray& envelope, int timeoutMs)
{
    HttpRequest req;
    req.method = QStringLiteral("POST");
    req.url = url;
    req.body = envelope;
    req.timeoutMs = timeoutMs;
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                   {"SOAPAction", '"' + action.toUtf8() + '"'}};
    const HttpResponse resp = send(req);

    // Looked for before the status, because SOAP 1.1 services send faults with HTTP 500; the other
    // order would hide the service's own text.
    QString code, text;
    if (readFault(resp.body, code, text))
        throw SoapFault(code, text.isEmpty() ? QStringLiteral("Falha SOAP sem descrição (%1)").arg(code) : text);
    if (resp.status < 200 || resp.status >= 300)
        throw SoapError("Erro HTTP " + std::to_string(resp.status) + " do serviço");
    if (!hasBody(resp.body))
        throw SoapError("Resposta inválida do serviço: não é um envelope SOAP");
    return resp.body;
}

} // namespace korva::net

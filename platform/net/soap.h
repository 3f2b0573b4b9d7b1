#pragma once
#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <functional>
#include <stdexcept>

namespace korva::net {

// The SOAP 1.1 envelope namespace.
inline constexpr const char* kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

// A fault answered by the service; what() is its faultstring.
class SoapFault : public std::runtime_error {
public:
    SoapFault(const QString& code, const QString& text)
        : std::runtime_error(text.toStdString()), code_(code) {}
    const QString& faultCode() const { return code_; }

private:
    QString code_;
};

// An answer that is neither a SOAP answer nor a fault (HTTP error, not XML, no Body).
class SoapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document/literal request: the body element is written by the caller's function
// inside soap:Envelope/soap:Body (the prefixes soap, xsd and xsi are declared). expectedSize:
// the characters the document is expected to take (its buffer is sized for them at once).
QByteArray soapEnvelope(const std::function<void(QXmlStreamWriter&)>& writeBody, qsizetype expectedSize = 0);
// The same envelope written straight into one UTF-8 buffer sized for it: writeBody appends
// the body's XML (its elements may use the prefixes declared on the envelope);
// expectedBodySize: the bytes the body is expected to take.
QByteArray soapEnvelope(qsizetype expectedBodySize, const std::function<void(QByteArray&)>& writeBody);

// Posts the envelope with SOAPAction "<action>" (quoted) and returns the answer's text.
// A fault becomes SoapFault; a transport failure HttpError; any other non-answer SoapError.
QByteArray soapCall(const QString& url, const QString& action, const QByteArray& envelope,
                    int timeoutMs = 60000);

} // namespace korva::net

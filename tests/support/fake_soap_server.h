#pragma once
// A fake of the trip-monitoring service on 127.0.0.1: reads each envelope with
// QXmlStreamReader, checks the SOAPAction and the request's elements (names, namespace and
// order) against the service's published contract, records what it read and answers as told.
#include "tests/support/fake_http_server.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace korva::test {

class FakeSoapServer {
public:
    // One element of a request as read.
    struct Node {
        QString name, text;
        bool nil = false;
        std::vector<Node> children;
        const Node* child(const QString& n) const;              // first child of that name
        QStringList childNames() const;
        // Path of child names separated by "/", e.g. "Viagem/Entregas/Entrega/Peso".
        const Node* at(const QString& path) const;
    };
    struct Call {
        QString soapAction, operation;
        Node body;                 // the operation element
        QStringList problems;      // contract breaches found in the request
        QByteArray raw;
    };
    enum class Mode { Answer, Fault, Delay, Nothing, Garbage, Raw };

    explicit FakeSoapServer(const QString& ns, int port = 0);
    QString url() const;            // the endpoint
    void answer(int id, const QString& mensagem = QString());   // the next answers
    void fault(const QString& text);
    void delay(int ms, int id = 1);  // answers after a wait
    void nothing();                  // closes without an answer
    void garbage();                  // answers HTTP 200 with a text that is not SOAP
    void raw(const QByteArray& body); // answers HTTP 200 with exactly this text
    std::vector<Call> calls() const;

private:
    FakeHttpServer::Response handle(const FakeHttpServer::Request& r);

    QString ns_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    int id_ = 1, delayMs_ = 0;
    QString text_;
    QByteArray raw_;
    std::vector<Call> calls_;
    std::unique_ptr<FakeHttpServer> http_;
};

// Contract check alone (also used by the stand-alone fake of the demo): reads an envelope,
// fills the call and lists the breaches.
FakeSoapServer::Call readSoapCall(const QByteArray& envelope, const QByteArray& soapActionHeader, const QString& ns);
// The answer envelope of an operation with a Retorno, and a fault.
QByteArray soapAnswer(const QString& ns, const QString& operation, int id, const QString& mensagem);
QByteArray soapFault(const QString& text);

} // namespace korva::test

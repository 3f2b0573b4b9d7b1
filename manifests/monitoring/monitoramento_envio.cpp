// Envelope copies, sending, cancelling and the monitoring columns of the manifest.
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/monitoramento_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/net/soap.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace korva::manifests::monitoring {

namespace {

// Writes the fields of a contract type as the readable copy shows them: every field,
// texts and numbers as they are, dates in local time, decimals in their shortest form,
// anything unassigned as an empty element.
class CopyWriter {
public:
    // Keeps only a reference, so the stream writer must outlive this object.
    explicit CopyWriter(QXmlStreamWriter& w) : w_(w) {}

    void element(const char* name, const QString& t) { w_.writeTextElement(QLatin1String(name), t); }
    void empty(const char* name) { w_.writeEmptyElement(QLatin1String(name)); }
    // An unassigned text and an assigned but empty one look the same in the copy.
    void text(const char* name, const std::optional<QString>& v) { v && !v->isEmpty() ? element(name, *v) : empty(name); }
    void number(const char* name, int v) { element(name, QString::number(v)); }
    void nillableNumber(const char* name, const std::optional<int>& v) { v ? number(name, *v) : empty(name); }
    void decimal(const char* name, const Decimal& v) { element(name, decimalCopia(v)); }
    void decimal(const char* name, const std::optional<Decimal>& v) { v ? decimal(name, *v) : empty(name); }
    // An invalid date in a required field is written as zeroDate(); the optional overload below
    // writes an empty element only when nothing was assigned.
    void dateTime(const char* name, const QDateTime& v) { element(name, dataCopia(v.isValid() ? v : zeroDate())); }
    void dateTime(const char* name, const std::optional<QDateTime>& v) { v ? dateTime(name, *v) : empty(name); }
    void boolean(const char* name, bool v) { element(name, v ? QStringLiteral("True") : QStringLiteral("False")); }
    // Writes a container element and in it one element per member, named by the member type's
    // typeName. An empty list still leaves its container in the copy.
    template <class T> void list(const char* name, const std::vector<T>& members)
    {
        w_.writeStartElement(QLatin1String(name));
        for (const T& m : members)
            object(m, QLatin1String(T::typeName));
        w_.writeEndElement();
    }
    template <class T> void object(const T& o, const QString& elementName)
    {
        w_.writeStartElement(elementName);
        // The contract type walks its own fields and calls back the method above that fits each
        // one; nested types and lists come back through object and list, so the whole tree is
        // written by recursion.
        o.visit(*this);
        w_.writeEndElement();
    }

private:
    QXmlStreamWriter& w_;
};

// The copy's document: declaration line, then the tree on one line.
QString envelope(const QString& operacao, const QString& ns, const std::function<void(QXmlStreamWriter&)>& corpo)
{
    QString tree;
    QXmlStreamWriter w(&tree);
    const QString soap = QString::fromLatin1(net::kSoapEnvelopeNs);
    // Declared before any element is open, the three prefixes are held by the writer and come out
    // on the next start element, the Envelope.
    w.writeNamespace(soap, QStringLiteral("soap"));
    w.writeNamespace(QString::fromLatin1(net::kXsdNs), QStringLiteral("xsd"));
    w.writeNamespace(QString::fromLatin1(net::kXsiNs), QStringLiteral("xsi"));
    w.writeStartElement(soap, QStringLiteral("Envelope"));
    w.writeStartElement(soap, QStringLiteral("Body"));
    w.writeStartElement(operacao);
    // Written while the operation's start tag is still open, so it lands there and the unprefixed
    // elements inside inherit it.
    w.writeDefaultNamespace(ns);
    corpo(w);
    // Closes operation, Body and Envelope in that order, which holds only if corpo has closed
    // every element it opened.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    // The declaration is put in by hand because the writer was never told to start a document, so
    // it has produced none.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + tree;
}

// A name whose folder exists: the file itself, or "XMLEnvioViagem.xml" in it when it names
// only a folder. Empty when nothing is to be written.
QString arquivoDaCopia(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return {};
    const QFileInfo fi(arquivo);
    if (arquivo.endsWith(QLatin1Char('/')) || fi.isDir())
        return QDir(arquivo).exists() ? QDir(arquivo).filePath(QStringLiteral("XMLEnvioViagem.xml")) : QString();
    // For "copias/viagem.xml" the name comes back as it is if the folder copias exists. A missing
    // folder gives an empty name, so the copy is left out without an error.
    return fi.dir().exists() ? arquivo : QString();
}

QString texto(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Prepares a statement with the one parameter its callers share, ROMANEIO; each binds the rest
// before running it.
std::unique_ptr<db::Query> comando(const QString& sqlText, int romaneio)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sqlText);
    q->paramByName(QStringLiteral("ROMANEIO")).setAsInteger(romaneio);
    return q;
}

} // namespace

QString GeraEnvelopeSOAP(const Viagem& viagem, const QString& login, const QString& arquivo, const QString& ns)
{
    const QString operacao = nomeServico(TServico::ImportarViagem);
    const QString doc = envelope(operacao, ns, [&](QXmlStreamWriter& w) {
        // Login and Senha stand in no namespace, under the operation's default one.
        w.writeStartElement(QStringLiteral("Login"));
        w.writeAttribute(QStringLiteral("xmlns"), QString());
        w.writeCharacters(login);
        w.writeEndElement();
        w.writeEmptyElement(QStringLiteral("Senha"));   // the password never enters a copy
        // writeEmptyElement leaves the tag open until the next write, so this attribute still
        // belongs to Senha.
        w.writeAttribute(QStringLiteral("xmlns"), QString());
        CopyWriter(w).object(viagem, QLatin1String(Viagem::typeName));
    });
    const QString destino = arquivoDaCopia(arquivo);
    // The text is returned whether or not a file is written, but a failure while writing the file
    // is raised.
    if (!destino.isEmpty())
        GravaArquivoXML(destino, doc);
    return doc;
}

QString GeraEnvelopeSOAP(const Retorno& retorno, TServico servico, const QString& ns)
{
    const QString operacao = nomeServico(servico) + QStringLiteral("Response");
    return envelope(operacao, ns, [&](QXmlStreamWriter& w) { CopyWriter(w).object(retorno, operacao); });
}

ResultadoMonitoramento EnviaViagemMonitoramento(int codigoEmpresa, int romaneio, bool grava, const Aguarda& aguarda)
{
    ResultadoMonitoramento r;
    const ParametrosMonitoramento p = LeParametrosMonitoramento(codigoEmpresa);
    // An engaged optional is a refusal even when its text is empty, so nothing is built or sent in
    // that case either.
    if (auto recusa = verificaParametros(p)) {
        r.mensagem = *recusa;
        return r;
    }
    try {
        Viagem viagem;
        MontaViagem(viagem, romaneio);
        // Made before the call so that the result still carries what was to be sent if the service
        // fails.
        r.xmlEnvio = GeraEnvelopeSOAP(viagem, p.usuario, QString(), p.url);
        Resposta resposta;
        // The answer is declared outside because the call runs in a lambda handed to espera; an
        // error raised from it ends in the catch below.
        espera(aguarda, [&] { resposta = ImportarViagem(p.url, p.usuario, p.senha, viagem); });
        r.xmlRetorno = GeraEnvelopeSOAP(resposta.retorno, TServico::ImportarViagem, p.url);
        r.codigo = resposta.retorno.Id;
        r.mensagem = mensagemRetorno(r.codigo, resposta.retorno.Mensagem.value_or(QString()));
    } catch (const std::exception& e) {
        r.mensagem = mensagemFalha(texto(e));
        // Returns before the storing step, so a send that raised an error writes nothing to the
        // manifest.
        return r;
    }
    if (grava) {
        // Separate from the sending try because the service has already answered. With a code
        // above 0, say 4711, the trip exists there, so the message must give that protocol for
        // recording by hand; otherwise the plain failure text is enough.
        try {
            GravaEnvioMonitoramento(r.xmlEnvio, r.xmlRetorno, r.codigo, romaneio);
        } catch (const std::exception& e) {
            if (r.codigo > 0) {
                r.naoRegistrado = true;
                r.mensagem = mensagemNaoRegistrado(r.codigo, texto(e));
            } else {
                r.mensagem = mensagemFalha(texto(e));
            }
        }
    }
    return r;
}

ResultadoMonitoramento CancelaViagemMonitoramento(int idViagem, const QString& identificador, const QString& cnpj,
                                                  int codigoEmpresa, bool grava, const Aguarda& aguarda)
{
    ResultadoMonitoramento r;
    const ParametrosMonitoramento p = LeParametrosMonitoramento(codigoEmpresa);
    if (auto recusa = verificaParametros(p)) {
        r.mensagem = *recusa;
        return r;
    }
    try {
        Resposta resposta;
        espera(aguarda, [&] {
            resposta = CancelarViagem(p.url, p.usuario, p.senha, idViagem, identificador, cnpj, p.codigoCancelamento);
        });
        r.xmlRetorno = GeraEnvelopeSOAP(resposta.retorno, TServico::CancelarViagem, p.url);
        r.codigo = resposta.retorno.Id;
        r.mensagem = mensagemRetorno(r.codigo, resposta.retorno.Mensagem.value_or(QString()));
        // identificador doubles as the manifest's key here. GravaCancelamentoMonitoramento ignores
        // a code of 0 or less, so a refused cancellation leaves the row as it was.
        if (grava)
            GravaCancelamentoMonitoramento(r.codigo, identificador.toInt());
    } catch (const std::exception& e) {
        r.mensagem = mensagemFalha(texto(e));
    }
    return r;
}

// Builds the copy without contacting the service and without verificaParametros, so it also works
// with incomplete settings. Errors go to the caller as they are.
QString GeraXMLEnvioViagem(int codigoEmpresa, int romaneio, const QString& arquivo)
{
    const ParametrosMonitoramento p = LeParametrosMonitoramento(codigoEmpresa);
    Viagem viagem;
    MontaViagem(viagem, romaneio);
    return GeraEnvelopeSOAP(viagem, p.usuario, arquivo, p.url);
}

QString RetornaXMLMonitoramento(bool retorno, int romaneio)
{
    auto q = comando(retorno ? sql::leXmlRetorno() : sql::leXmlEnvio(), romaneio);
    q->open();
    // A manifest without a row reads as an empty text, not as an error.
    return q->isEmpty() ? QString() : q->field(0).asString();
}

void GravaXMLMonitoramento(const QString& xml, bool retorno, int romaneio)
{
    auto q = comando(retorno ? sql::gravaXmlRetorno() : sql::gravaXmlEnvio(), romaneio);
    q->paramByName(QStringLiteral("XML")).setAsString(xml);
    q->execSql();
}

void GravaEnvioMonitoramento(const QString& xmlEnvio, const QString& xmlRetorno, int codigo, int romaneio)
{
    // Both copies and the code go in one statement, so they are stored together or not at all.
    auto q = comando(sql::gravaEnvio(), romaneio);
    q->paramByName(QStringLiteral("XML_ENVIO")).setAsString(xmlEnvio);
    q->paramByName(QStringLiteral("XML_RETORNO")).setAsString(xmlRetorno);
    q->paramByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
    q->execSql();
}

void GravaCancelamentoMonitoramento(int codigo, int romaneio)
{
    if (codigo <= 0)
        return;
    comando(sql::gravaCancelamento(), romaneio)->execSql();
}

void GravaEnvioManualMonitoramento(int protocolo, int romaneio)
{
    auto q = comando(sql::gravaEnvioManual(), romaneio);
    q->paramByName(QStringLiteral("PROTOCOLO")).setAsInteger(protocolo);
    q->execSql();
}

void GravaArquivoXML(const QString& arquivo, const QString& texto)
{
    QSaveFile f(arquivo);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure
    // leaves an existing file untouched. The conditions stop at the first step that fails, and
    // errorString then describes that step. The message is thrown as UTF-8, which texto(e)
    // decodes.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(arquivo, f.errorString()).toStdString());
}

} // namespace korva::manifests::monitoring

/*
 * Imitates a SOAP 1.1 service on top of the fake HTTP server and checks each call against a
 * written contract. A request's body goes through readSoapCall(), which turns the operation into a
 * tree of nodes and lets check() compare it with the contract; faults found are collected as text
 * in the call, and do not change the answer. handle() records the call and then builds the answer
 * from the mode set last. The mode, its values and the recorded calls are shared between threads
 * under mutex_.
 */
#include "tests/support/fake_soap_server.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <map>

namespace korva::test {

namespace {

const char* const kSoap = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// The published contract, written out here on its own so that the check does not lean on
// the client's code: fields in message order, and which ones must always be present.
struct Field {
    const char* name;
    bool required;
    // Null for a field that is not a list. Otherwise the name must also be a key of contracts(),
    // because check() looks the members up there.
    const char* listOf = nullptr;   // element name of the members for a list field
};
using Contract = std::vector<Field>;

// Keyed by element name, for operations and for the types nested in them alike. The order of the
// fields matters: check() walks them from first to last.
const std::map<QString, Contract>& contracts()
{
    static const std::map<QString, Contract> c = {
        {"Viagem", {{"Identificador", false}, {"EstimativaInicio", true}, {"EstimativaFim", true}, {"IdCliente", true},
                    {"IdEmbarcador", true}, {"IdUnidade", true}, {"CNPJUnidade", false}, {"IdCooperativa", true},
                    {"IdTransportadora", true}, {"CodigoOrigem", false}, {"Origem", false}, {"CodigoDestino", false},
                    {"Destino", false}, {"TemperaturaMinima", true}, {"TemperaturaMaxima", true}, {"Produto", false},
                    {"Observacoes", false}, {"Motorista", false}, {"Placa", false}, {"FoneMotorista", false},
                    {"Tipo", false}, {"Peso", true}, {"Valor", true}, {"Cubagem", true}, {"ViagemPrioritaria", true},
                    {"Entregas", false, "Entrega"}, {"NumeroOrdemCarregamento", false}, {"QtdCaixas", true},
                    {"PossuiOrdemEspecial", true}, {"InicioCarregamento", true}, {"FimCarregamento", true},
                    {"InicioPreFrio", true}}},
        {"Entrega", {{"Sequencia", true}, {"Codigo", false}, {"Referencia", false}, {"Latitude", true},
                     {"Longitude", true}, {"EstimativaInicio", true}, {"EstimativaFim", true}, {"Peso", true},
                     {"Cubagem", true}, {"Valor", true}, {"Endereco", false}, {"Bairro", false}, {"Cidade", false},
                     {"TipoCliente", false}, {"NotasFiscais", false, "NotaFiscal"}, {"QtdCaixas", true},
                     {"TempoEntrega", true}, {"IniRecebManha", false}, {"FimRecebManha", false},
                     {"IniRecebTarde", false}, {"FimRecebTarde", false}}},
        {"NotaFiscal", {{"Sequencia", true}, {"Numero", false}, {"Serie", true}, {"TipoOperacao", false},
                        {"Referencia", false}, {"EstimativaInicio", true}, {"EstimativaFim", true}, {"Peso", true},
                        {"PesoLiquido", true}, {"Cubagem", true}, {"Valor", true}, {"Observacoes", false},
                        {"CodigoVendedor", false}, {"CodigoPromotor", false}, {"CodigoSupervisor", false},
                        {"CodigoGerente", false}, {"IdVendedor", false}, {"NomeVendedor", false},
                        {"FoneVendedor", false}, {"EmailVendedor", false}, {"NomeSupervisor", false},
                        {"FoneSupervisor", false}, {"EmailSupervisor", false}, {"IdPromotor", false},
                        {"NomePromotor", false}, {"FonePromotor", false}, {"EmailPromotor", false},
                        {"IdGerente", false}, {"NomeGerente", false}, {"FoneGerente", false},
                        {"EmailGerente", false}, {"Itens", false, "Item"}, {"DivisaoEmpresarial", true},
                        {"NumeroOrdem", false}, {"QtdCaixas", true}, {"OrdemEspecial", true}, {"NumeroPedido", true}}},
        {"Item", {{"Sequencia", true}, {"Codigo", false}, {"Descricao", false}, {"Unidade", false},
                  {"Quantidade", true}, {"ValorUnitario", true}, {"PesoUnitario", true}, {"PesoTotalBruto", true},
                  {"PesoTotalLiquido", true}, {"PesoLiquidoUnitario", true}, {"CubagemUnitaria", true},
                  {"Lote", false}, {"ValidoAte", true}, {"FabricadoEm", true}, {"DiasValidade", true}}},
        {"ImportarViagem", {{"Login", false}, {"Senha", false}, {"Viagem", false}}},
        {"CancelarViagem", {{"Login", false}, {"Senha", false}, {"IdViagem", true}, {"Identificador", false},
                            {"Cnpj", false}, {"Anomalia", false}}},
    };
    return c;
}

// Reads one element (the reader stands on its start) into a node, checking namespaces.
FakeSoapServer::Node readNode(QXmlStreamReader& r, const QString& ns, QStringList& problems)
{
    // On return the reader stands on this element's end tag, so the caller's loop goes on with the
    // next sibling. Broken XML ends the loop through atEnd(), and readSoapCall() reports it.
    FakeSoapServer::Node n;
    n.name = r.name().toString();
    // Noted without stopping, so one request can show several problems at once.
    if (r.namespaceUri() != ns)
        problems << QStringLiteral("%1 fora do namespace do serviço (%2)").arg(n.name, r.namespaceUri().toString());
    n.nil = r.attributes().value(QLatin1String(kXsi), QStringLiteral("nil")) == QLatin1String("true");
    while (!r.atEnd()) {
        r.readNext();
        if (r.isCharacters())
            n.text += r.text();
        else if (r.isStartElement())
            n.children.push_back(readNode(r, ns, problems));
        else if (r.isEndElement())
            break;
    }
    // Between child elements the text is mostly indentation. A leaf keeps its blanks, since they
    // may be part of the value.
    if (!n.children.empty())
        n.text = n.text.trimmed();
    return n;
}

// Compares the children with the contract in one forward walk, where pos is the first field not
// yet passed. In CancelarViagem, Login followed by Identificador moves from field 0 to field 3:
// Senha may be absent, but IdViagem is required and is reported.
void check(const FakeSoapServer::Node& n, const QString& type, const QString& path, QStringList& problems)
{
    // at() throws for an unknown type, so callers make sure first that the contract exists.
    const Contract& fields = contracts().at(type);
    size_t pos = 0;
    for (const auto& c : n.children) {
        size_t found = pos;
        while (found < fields.size() && c.name != QLatin1String(fields[found].name))
            ++found;
        // The search never goes back, so an unknown name, a repeated field and one that comes too
        // late all end here. pos stays put, and the next child is still compared from the same
        // place.
        if (found == fields.size()) {
            problems << QStringLiteral("%1/%2 fora do contrato ou fora de ordem").arg(path, c.name);
            continue;
        }
        for (size_t skipped = pos; skipped < found; ++skipped)
            if (fields[skipped].required)
                problems << QStringLiteral("%1/%2 ausente").arg(path, QLatin1String(fields[skipped].name));
        const Field& f = fields[found];
        // A list without members is accepted. Members with the right name are checked against
        // their own contract, one by one.
        if (f.listOf) {
            for (const auto& m : c.children) {
                if (m.name != QLatin1String(f.listOf))
                    problems << QStringLiteral("%1/%2/%3 no lugar de %4").arg(path, c.name, m.name, QLatin1String(f.listOf));
                else
                    check(m, m.name, path + QLatin1Char('/') + c.name + QLatin1Char('/') + m.name, problems);
            }
        } else if (contracts().count(c.name) && c.name != type) {
            check(c, c.name, path + QLatin1Char('/') + c.name, problems);
        }
        pos = found + 1;
    }
    // Required fields behind the last one matched have not been looked at yet.
    for (size_t rest = pos; rest < fields.size(); ++rest)
        if (fields[rest].required)
            problems << QStringLiteral("%1/%2 ausente").arg(path, QLatin1String(fields[rest].name));
}

} // namespace

// Returns the first child of that name. The pointer leads into this node's own list, so it is good
// only while the node lives and the list is unchanged.
const FakeSoapServer::Node* FakeSoapServer::Node::child(const QString& n) const
{
    for (const auto& c : children)
        if (c.name == n)
            return &c;
    return nullptr;
}

QStringList FakeSoapServer::Node::childNames() const
{
    QStringList l;
    for (const auto& c : children)
        l << c.name;
    return l;
}

// The path starts below this node and leaves out its own name: from ImportarViagem,
// "Viagem/Entregas/Entrega" leads to the first delivery. A missing step gives null.
const FakeSoapServer::Node* FakeSoapServer::Node::at(const QString& path) const
{
    const Node* cur = this;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        cur = cur->child(part);
        if (!cur)
            return nullptr;
    }
    return cur;
}

// Always returns a call, however bad the envelope is; what was wrong stands in problems, which
// stays empty for a request that passes all checks.
FakeSoapServer::Call readSoapCall(const QByteArray& envelope, const QByteArray& soapActionHeader, const QString& ns)
{
    FakeSoapServer::Call call;
    call.raw = envelope;
    call.soapAction = QString::fromUtf8(soapActionHeader);
    QXmlStreamReader r(envelope);
    bool inBody = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // Envelope, Header and Body are only stepped through; Body also opens the way for the
        // operation.
        if (r.namespaceUri() == QLatin1String(kSoap)) {
            inBody = inBody || r.name() == QLatin1String("Body");
            continue;
        }
        // The reader goes on into such an element, so its children are reported one by one as
        // well.
        if (!inBody) {
            call.problems << QStringLiteral("elemento fora do Body: ") + r.name().toString();
            continue;
        }
        call.body = readNode(r, ns, call.problems);
        call.operation = call.body.name;
        // Only the first operation counts; what follows it is not parsed.
        break;
    }
    if (r.hasError())
        call.problems << QStringLiteral("XML inválido: ") + r.errorString();
    // Without an operation there is no contract to choose and no SOAPAction to expect.
    if (call.operation.isEmpty()) {
        call.problems << QStringLiteral("sem operação no Body");
        return call;
    }
    // The header must hold the quotes too: for namespace urn:x and CancelarViagem it is
    // "urn:x/CancelarViagem", quotes included.
    if (call.soapAction != QLatin1Char('"') + ns + QLatin1Char('/') + call.operation + QLatin1Char('"'))
        call.problems << QStringLiteral("SOAPAction inesperado: ") + call.soapAction;
    if (!contracts().count(call.operation))
        call.problems << QStringLiteral("operação desconhecida: ") + call.operation;
    else
        check(call.body, call.operation, call.operation, call.problems);
    return call;
}

QByteArray soapAnswer(const QString& ns, const QString& operation, int id, const QString& mensagem)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Declared before the first element, so it is written on Envelope.
    w.writeNamespace(QLatin1String(kSoap), QStringLiteral("soap"));
    w.writeStartElement(QLatin1String(kSoap), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kSoap), QStringLiteral("Body"));
    w.writeStartElement(operation + QStringLiteral("Response"));
    // Comes after the start tag so that xmlns lands on the Response element; the elements inside
    // then need no prefix.
    w.writeDefaultNamespace(ns);
    w.writeStartElement(ns, operation + QStringLiteral("Result"));
    w.writeTextElement(ns, QStringLiteral("Id"), QString::number(id));
    w.writeTextElement(ns, QStringLiteral("Mensagem"), mensagem);
    // Closes every element that is still open.
    w.writeEndDocument();
    return out;
}

QByteArray soapFault(const QString& text)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(QLatin1String(kSoap), QStringLiteral("soap"));
    w.writeStartElement(QLatin1String(kSoap), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kSoap), QStringLiteral("Body"));
    w.writeStartElement(QLatin1String(kSoap), QStringLiteral("Fault"));
    // Both elements go without a namespace, as SOAP 1.1 has it for the parts of a fault.
    w.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soap:Server"));
    w.writeTextElement(QStringLiteral("faultstring"), text);
    w.writeEndDocument();
    return out;
}

FakeSoapServer::FakeSoapServer(const QString& ns, int port) : ns_(ns)
{
    // Created in the body, when the members are ready, because a request may reach handle() at
    // once. The handler holds this, so the object must stay where it is.
    http_ = std::make_unique<FakeHttpServer>([this](const FakeHttpServer::Request& r) { return handle(r); }, port);
}

// handle() does not look at the path, so a client that uses another one gets the same answer.
QString FakeSoapServer::url() const { return http_->baseUrl() + QStringLiteral("/sivirafull/Service.asmx"); }

// Like the other setters below, it holds for all later calls until another mode is set.
void FakeSoapServer::answer(int id, const QString& mensagem)
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Answer;
    id_ = id;
    text_ = mensagem;
}
void FakeSoapServer::fault(const QString& text)
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Fault;
    text_ = text;
}
// Leaves text_ alone, so the late answer carries the message last given to answer() or fault().
void FakeSoapServer::delay(int ms, int id)
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Delay;
    delayMs_ = ms;
    id_ = id;
}
void FakeSoapServer::nothing()
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Nothing;
}
void FakeSoapServer::garbage()
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Garbage;
}

// The bytes become the body of a normal 200 answer; the HTTP headers are still added.
void FakeSoapServer::raw(const QByteArray& body)
{
    std::lock_guard<std::mutex> l(mutex_);
    mode_ = Mode::Raw;
    raw_ = body;
}

std::vector<FakeSoapServer::Call> FakeSoapServer::calls() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return calls_;
}

FakeHttpServer::Response FakeSoapServer::handle(const FakeHttpServer::Request& r)
{
    // Parsed before taking the lock, as it needs only the request and ns_.
    Call call = readSoapCall(r.body, r.header("soapaction"), ns_);
    std::lock_guard<std::mutex> l(mutex_);
    // Copied first, because the call is moved away on the next line. Recording comes before the
    // mode is looked at, so a call that gets no answer is listed too.
    const QString operation = call.operation;
    calls_.push_back(std::move(call));
    FakeHttpServer::Response resp;
    switch (mode_) {
    case Mode::Answer:
        resp.body = soapAnswer(ns_, operation, id_, text_);
        break;
    case Mode::Delay:
        // The HTTP server does the waiting after this method returns, so calls() and the setters
        // are not blocked meanwhile.
        resp.delayMs = delayMs_;
        resp.body = soapAnswer(ns_, operation, id_, text_);
        break;
    case Mode::Fault:
        // SOAP 1.1 over HTTP sends faults with status 500.
        resp.status = 500;
        resp.body = soapFault(text_);
        break;
    case Mode::Nothing:
        resp.closeWithoutAnswer = true;
        break;
    case Mode::Garbage:
        // Goes out with status 200, so the client can tell only from the body that this is no SOAP
        // answer.
        resp.body = "<html>proxy</html>";
        break;
    case Mode::Raw:
        resp.body = raw_;
        break;
    }
    return resp;
}

} // namespace korva::test

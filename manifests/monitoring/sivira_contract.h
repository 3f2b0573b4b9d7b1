/*
 * Describes one trip as a tree of plain value types, Viagem holding Entregas, these holding
 * NotasFiscais and these holding Itens, and declares the functions that turn it into a request and
 * read the answer. The caller fills the tree first; visit() then passes each field to a visitor
 * with its message name and kind, so the message order comes from the calls in visit() and not
 * from the order of filling. An operation returns a Resposta, which pairs the parsed Retorno with
 * the raw envelope. The types validate nothing themselves.
 */
#pragma once
// Message contract of the trip-monitoring service (SiviraFullWebServiceSoap): the types
// the workbench fills or reads, field by field in message order, and the two operations
// it calls. Every type lists its fields once, through visit(); the request writer and the
// readable envelope copy both walk that list.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace korva::manifests::monitoring {

// The service's namespace; also the prefix of every SOAPAction ("<ns>/<operation>").
QString siviraNamespace();

// Field flags of the contract.
enum class Flag { Required, Optional, Nillable };

// A decimal is held as its exact text with "." ("30.5", "0.0", "12.500").
using Decimal = QString;

// The leaf of the trip tree. Absent texts and dates are empty optionals, while numbers and
// decimals always hold a value: an untouched Item still presents Sequencia 0, seven decimals of
// "0" and DiasValidade 0 to the visitor.
struct Item {
    // Holds 0 to 255. A larger value wraps on assignment, 256 becoming 0, so the caller has to
    // keep the numbering in range.
    quint8 Sequencia = 0;
    std::optional<QString> Codigo, Descricao, Unidade;
    // Text rather than double, so 12.500 keeps its digits and trailing zeros instead of going
    // through binary rounding. Since Decimal is only an alias of QString, the compiler accepts any
    // text here; the caller must supply a plain number.
    Decimal Quantidade = QStringLiteral("0"), ValorUnitario = QStringLiteral("0"), PesoUnitario = QStringLiteral("0"),
            PesoTotalBruto = QStringLiteral("0"), PesoTotalLiquido = QStringLiteral("0"),
            PesoLiquidoUnitario = QStringLiteral("0"), CubagemUnitaria = QStringLiteral("0");
    std::optional<QString> Lote;
    std::optional<QDateTime> ValidoAte, FabricadoEm;
    int DiasValidade = 0;

    // Gives generic code a name for the type: list() receives the name of the field, such as
    // "Itens", and a visitor can take the name of one element from typeName.
    static constexpr const char* typeName = "Item";
    // V is resolved at compile time, so a visitor lacking one of the functions used here does not
    // compile. The object is const, which means visit() serves to write it out and not to fill it
    // in. A new member stays out of the message until it is also added here, at its place in the
    // order.
    template <class V> void visit(V& v) const
    {
        // quint8 is an unsigned char, which text-building overloads can take for a character:
        // without the cast 65 could come out as "A" instead of "65".
        v.number("Sequencia", int(Sequencia));
        v.text("Codigo", Codigo); v.text("Descricao", Descricao); v.text("Unidade", Unidade);
        v.decimal("Quantidade", Quantidade); v.decimal("ValorUnitario", ValorUnitario);
        v.decimal("PesoUnitario", PesoUnitario); v.decimal("PesoTotalBruto", PesoTotalBruto);
        v.decimal("PesoTotalLiquido", PesoTotalLiquido); v.decimal("PesoLiquidoUnitario", PesoLiquidoUnitario);
        v.decimal("CubagemUnitaria", CubagemUnitaria);
        v.text("Lote", Lote);
        v.dateTime("ValidoAte", ValidoAte); v.dateTime("FabricadoEm", FabricadoEm);
        v.number("DiasValidade", DiasValidade);
    }
};

// One note inside an Entrega, owning its items by value, so copying a note copies them too. Unlike
// in Item, the amounts are optional, which keeps a missing weight apart from a stated "0".
struct NotaFiscal {
    qint16 Sequencia = 0;
    std::optional<QString> Numero;
    // nullopt and 0 differ: a series of 0 is a stated value, while nullopt reaches
    // nillableNumber() as no value.
    std::optional<int> Serie;
    std::optional<QString> TipoOperacao, Referencia;
    // Not optional, so there is no "absent" state: until assigned, both are invalid QDateTime
    // values, which is not the same as the date given by zeroDate().
    QDateTime EstimativaInicio, EstimativaFim;
    std::optional<Decimal> Peso, PesoLiquido, Cubagem, Valor;
    std::optional<QString> Observacoes, CodigoVendedor, CodigoPromotor, CodigoSupervisor, CodigoGerente, IdVendedor,
        NomeVendedor, FoneVendedor, EmailVendedor, NomeSupervisor, FoneSupervisor, EmailSupervisor, IdPromotor,
        NomePromotor, FonePromotor, EmailPromotor, IdGerente, NomeGerente, FoneGerente, EmailGerente;
    // Nothing derives an item's Sequencia from its position in this vector; whoever appends the
    // item sets it.
    std::vector<Item> Itens;
    std::optional<int> DivisaoEmpresarial;
    std::optional<QString> NumeroOrdem;
    int QtdCaixas = 0;
    bool OrdemEspecial = false;
    std::optional<int> NumeroPedido;

    static constexpr const char* typeName = "NotaFiscal";
    template <class V> void visit(V& v) const
    {
        v.number("Sequencia", int(Sequencia));
        v.text("Numero", Numero); v.nillableNumber("Serie", Serie);
        v.text("TipoOperacao", TipoOperacao); v.text("Referencia", Referencia);
        v.dateTime("EstimativaInicio", EstimativaInicio); v.dateTime("EstimativaFim", EstimativaFim);
        v.decimal("Peso", Peso); v.decimal("PesoLiquido", PesoLiquido); v.decimal("Cubagem", Cubagem);
        v.decimal("Valor", Valor);
        v.text("Observacoes", Observacoes); v.text("CodigoVendedor", CodigoVendedor);
        v.text("CodigoPromotor", CodigoPromotor); v.text("CodigoSupervisor", CodigoSupervisor);
        v.text("CodigoGerente", CodigoGerente); v.text("IdVendedor", IdVendedor);
        v.text("NomeVendedor", NomeVendedor); v.text("FoneVendedor", FoneVendedor);
        v.text("EmailVendedor", EmailVendedor); v.text("NomeSupervisor", NomeSupervisor);
        v.text("FoneSupervisor", FoneSupervisor); v.text("EmailSupervisor", EmailSupervisor);
        v.text("IdPromotor", IdPromotor); v.text("NomePromotor", NomePromotor);
        v.text("FonePromotor", FonePromotor); v.text("EmailPromotor", EmailPromotor);
        v.text("IdGerente", IdGerente); v.text("NomeGerente", NomeGerente);
        v.text("FoneGerente", FoneGerente); v.text("EmailGerente", EmailGerente);
        // The items stand before five more fields, not at the end. Moving this call would still
        // compile but would change the message order.
        v.list("Itens", Itens);
        v.nillableNumber("DivisaoEmpresarial", DivisaoEmpresarial);
        v.text("NumeroOrdem", NumeroOrdem);
        v.number("QtdCaixas", QtdCaixas);
        v.boolean("OrdemEspecial", OrdemEspecial);
        v.nillableNumber("NumeroPedido", NumeroPedido);
    }
};

struct Entrega {
    qint16 Sequencia = 0;
    std::optional<QString> Codigo, Referencia;
    // Optional because 0, 0 is a real point on the map: an unknown position has to stay empty
    // instead of being given as zeros.
    std::optional<Decimal> Latitude, Longitude;
    QDateTime EstimativaInicio, EstimativaFim;
    std::optional<Decimal> Peso, Cubagem, Valor;
    std::optional<QString> Endereco, Bairro, Cidade, TipoCliente;
    std::vector<NotaFiscal> NotasFiscais;
    int QtdCaixas = 0;
    std::optional<int> TempoEntrega;
    // Plain text, so the type enforces no time format; the caller decides what is written.
    std::optional<QString> IniRecebManha, FimRecebManha, IniRecebTarde, FimRecebTarde;

    static constexpr const char* typeName = "Entrega";
    template <class V> void visit(V& v) const
    {
        v.number("Sequencia", int(Sequencia));
        v.text("Codigo", Codigo); v.text("Referencia", Referencia);
        v.decimal("Latitude", Latitude); v.decimal("Longitude", Longitude);
        v.dateTime("EstimativaInicio", EstimativaInicio); v.dateTime("EstimativaFim", EstimativaFim);
        v.decimal("Peso", Peso); v.decimal("Cubagem", Cubagem); v.decimal("Valor", Valor);
        v.text("Endereco", Endereco); v.text("Bairro", Bairro); v.text("Cidade", Cidade);
        v.text("TipoCliente", TipoCliente);
        v.list("NotasFiscais", NotasFiscais);
        v.number("QtdCaixas", QtdCaixas);
        v.nillableNumber("TempoEntrega", TempoEntrega);
        v.text("IniRecebManha", IniRecebManha); v.text("FimRecebManha", FimRecebManha);
        v.text("IniRecebTarde", IniRecebTarde); v.text("FimRecebTarde", FimRecebTarde);
    }
};

// The root of the tree. ImportarViagem takes it by const reference, so the caller's trip is left
// unchanged by the call.
struct Viagem {
    std::optional<QString> Identificador;
    QDateTime EstimativaInicio, EstimativaFim;
    std::optional<int> IdCliente, IdEmbarcador, IdUnidade;
    std::optional<QString> CNPJUnidade;
    std::optional<int> IdCooperativa, IdTransportadora;
    std::optional<QString> CodigoOrigem, Origem, CodigoDestino, Destino;
    // 0 is a valid temperature, so "no limit given" needs nullopt.
    std::optional<int> TemperaturaMinima, TemperaturaMaxima;
    std::optional<QString> Produto, Observacoes, Motorista, Placa, FoneMotorista, Tipo;
    std::optional<Decimal> Peso, Valor, Cubagem;
    // Visited through number(), so it travels as a number, unlike PossuiOrdemEspecial, which goes
    // through boolean(). Changing the type alone would not change that.
    int ViagemPrioritaria = 0;
    std::vector<Entrega> Entregas;
    std::optional<QString> NumeroOrdemCarregamento;
    int QtdCaixas = 0;
    bool PossuiOrdemEspecial = false;
    // Optional, in contrast to the two estimates above: a trip can leave out these three dates
    // entirely.
    std::optional<QDateTime> InicioCarregamento, FimCarregamento, InicioPreFrio;

    static constexpr const char* typeName = "Viagem";
    template <class V> void visit(V& v) const
    {
        v.text("Identificador", Identificador);
        v.dateTime("EstimativaInicio", EstimativaInicio); v.dateTime("EstimativaFim", EstimativaFim);
        v.nillableNumber("IdCliente", IdCliente); v.nillableNumber("IdEmbarcador", IdEmbarcador);
        v.nillableNumber("IdUnidade", IdUnidade);
        v.text("CNPJUnidade", CNPJUnidade);
        v.nillableNumber("IdCooperativa", IdCooperativa); v.nillableNumber("IdTransportadora", IdTransportadora);
        v.text("CodigoOrigem", CodigoOrigem); v.text("Origem", Origem);
        v.text("CodigoDestino", CodigoDestino); v.text("Destino", Destino);
        v.nillableNumber("TemperaturaMinima", TemperaturaMinima);
        v.nillableNumber("TemperaturaMaxima", TemperaturaMaxima);
        v.text("Produto", Produto); v.text("Observacoes", Observacoes); v.text("Motorista", Motorista);
        v.text("Placa", Placa); v.text("FoneMotorista", FoneMotorista); v.text("Tipo", Tipo);
        v.decimal("Peso", Peso); v.decimal("Valor", Valor); v.decimal("Cubagem", Cubagem);
        v.number("ViagemPrioritaria", ViagemPrioritaria);
        v.list("Entregas", Entregas);
        v.text("NumeroOrdemCarregamento", NumeroOrdemCarregamento);
        v.number("QtdCaixas", QtdCaixas);
        v.boolean("PossuiOrdemEspecial", PossuiOrdemEspecial);
        v.dateTime("InicioCarregamento", InicioCarregamento); v.dateTime("FimCarregamento", FimCarregamento);
        v.dateTime("InicioPreFrio", InicioPreFrio);
    }
};

// The answer of both operations (the class Retorno2 of the contract).
struct Retorno {
    // Also the value before anything is read, so 0 alone does not prove that the answer carried an
    // Id.
    int Id = 0;
    std::optional<QString> Mensagem, Identificador;

    static constexpr const char* typeName = "Retorno";
    template <class V> void visit(V& v) const
    {
        v.number("Id", Id); v.text("Mensagem", Mensagem); v.text("Identificador", Identificador);
    }
};

// The answer's envelope as the service sent it, beside the parsed answer.
struct Resposta {
    Retorno retorno;
    // Kept as bytes, so the answer stays in the encoding it arrived in, with no conversion in
    // between.
    QByteArray envelope;
};

// The zero date of the date type (30/12/1899 00:00:00), what an unset date holds.
QDateTime zeroDate();

// Request documents of the two operations used (SOAP 1.1, document/literal).
QByteArray importarViagemRequest(const QString& login, const QString& senha, const Viagem& viagem);
QByteArray cancelarViagemRequest(const QString& login, const QString& senha, int idViagem,
                                 const QString& identificador, const QString& cnpj, const QString& anomalia);
// Reads the Retorno of "<operation>Response" by local names; throws SoapError when absent.
Retorno readRetorno(const QByteArray& envelope, const QString& operation);

// How long a call may take, in milliseconds (60 s unless changed).
int& siviraTempoLimiteMs();

// The two calls. A transport failure or a fault is raised with its text.
Resposta ImportarViagem(const QString& url, const QString& login, const QString& senha, const Viagem& viagem);
// After url the arguments follow the order of cancelarViagemRequest. Most are QString, so two
// swapped ones still compile: check identificador, cnpj and anomalia by position.
Resposta CancelarViagem(const QString& url, const QString& login, const QString& senha, int idViagem,
                        const QString& identificador, const QString& cnpj, const QString& anomalia);

} // namespace korva::manifests::monitoring

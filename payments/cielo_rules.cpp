/*
 * Turns order data into what the acquirer is sent and its answers back into checked values, with
 * no state kept between calls. jsonProduto builds the product body, and caminhoTransacao the
 * operation path, using segmento to escape the order number. For answers, objetoResposta makes
 * sure there is an object to read, and textoMembro, centavos and dataUtc convert its members,
 * throwing CheckoutFalha on input they refuse. getCamposJsonString is the lenient way in: it
 * searches the raw text through lerJsonOrdenado and gives an empty string where the others throw.
 */
#include "payments/cielo_rules.h"
#include "payments/checkout_conn.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>
#include <stdexcept>

namespace korva::payments::rules {

// The whole text must match and is not trimmed: "paid" gives 2, " paid" gives 0. The table is
// decoded as UTF-8 because one of its words is not ASCII.
int RetornaCodigoStatus(const QString& status)
{
    static const struct { const char* texto; int codigo; } tabela[] = {
        {"PENDENTE", 1},       {"PENDING", 1},      {"PAGO", 2},       {"PAID", 2},
        {"NEGADO", 3},         {"DENIED", 3},       {"EXPIRADO", 4},   {"EXPIRED", 4},
        {"CANCELADO", 5},      {"CANCELED", 5},     {"ANULADO", 5},    {"VOIDED", 5},
        {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7}, {"AUTHORIZED", 7},
        {"CHARGEBACK", 8}};
    const QString s = status.toUpper();
    for (const auto& t : tabela)
        if (s == QString::fromUtf8(t.texto))
            return t.codigo;
    return 0;
}

JsonOrdenado jsonProduto(const DadosProduto& p, bool criacao)
{
    JsonOrdenado j;
    j.texto(QStringLiteral("Type"), QStringLiteral("Asset"))
        .texto(QStringLiteral("name"), QStringLiteral("Pedido (") + p.numeroPedido + QLatin1Char(')'))
        .texto(QStringLiteral("description"), p.descricaoProdutos);
    // Members are written in call order, so on creation this one lands between "description" and
    // "price".
    if (criacao)
        j.texto(QStringLiteral("showDescription"), QStringLiteral("true"));
    j.texto(QStringLiteral("price"), p.valorTotal)
        .texto(QStringLiteral("weight"), p.peso)
        .objeto(QStringLiteral("shipping"), JsonOrdenado().texto(QStringLiteral("type"), QStringLiteral("Free")))
        .texto(QStringLiteral("SoftDescriptor"), QStringLiteral("Pedido") + p.numeroPedido);
    return j;
}

// A '/' inside the key is escaped as well, so the key cannot split into two path segments.
QString segmento(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor.trimmed())); }

std::optional<QString> caminhoTransacao(const QString& orderNumber, const QString& acao, qint64 valorEnviado,
                                        qint64 valorTotalNota)
{
    // With 10000 sent, a total of 10000 gives the bare path, 8000 adds "?amount=8000", and 12000
    // gives nullopt.
    if (valorEnviado < valorTotalNota)
        return std::nullopt;
    QString caminho = segmento(orderNumber) + QLatin1Char('/') + acao;
    if (valorEnviado != valorTotalNota)
        caminho += QStringLiteral("?amount=") + QString::number(valorTotalNota);
    return caminho;
}

namespace {

bool BuscaCampoJson(const JsonNo& o, const QString& nome, QString& resultado)
{
    for (const auto& [chave, v] : o.membros) {
        if (v.tipo == JsonNo::Objeto) {
            if (BuscaCampoJson(v, nome, resultado))
                return true;
        } else if (v.tipo == JsonNo::Lista) {
            // An empty array, or one that starts with a scalar, ends the whole search by
            // exception, later members included; getCamposJsonString turns that into an empty
            // result.
            if (v.itens.empty() || v.itens.front().tipo != JsonNo::Objeto)
                throw std::runtime_error("array");
            if (BuscaCampoJson(v.itens.front(), nome, resultado))
                return true;
        } else if (chave.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) == 0) {
            resultado = v.escalar;
            return true;
        }
    }
    return false;
}

} // namespace

QString getCamposJsonString(const QString& json, const QString& value)
{
    QString ascii = json;
    for (QChar& c : ascii)
        if (c.unicode() > 127)
            c = QLatin1Char('?');
    try {
        const JsonNo d = lerJsonOrdenado(ascii.toUtf8());
        if (d.tipo != JsonNo::Objeto)
            return {};
        QString r;
        return BuscaCampoJson(d, value, r) ? r : QString();
    } catch (...) {
        return {};
    }
}

QJsonObject objetoResposta(const QString& json)
{
    if (json.trimmed().isEmpty())
        throw CheckoutFalha(QStringLiteral("Retorno da API vazio. Por favor verifique."));
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8(), &erro);
    if (!d.isObject())
        throw CheckoutFalha(QStringLiteral("Retorno da API inválido: ") + erro.errorString());
    return d.object();
}

QString textoMembro(const QJsonObject& o, const QString& nome)
{
    const QJsonValue v = o.value(nome);
    if (v.isUndefined())
        throw CheckoutFalha(QStringLiteral("Retorno da API sem o campo \"%1\".").arg(nome));
    // toString gives empty text for a number, so numbers are formatted here; a bool, null, object
    // or array does come out empty.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

qint64 centavos(const QJsonValue& v, const QString& nome)
{
    bool ok = false;
    qint64 n = 0;
    if (v.isString()) {
        n = v.toString().trimmed().toLongLong(&ok);
    } else if (v.isDouble()) {
        const double d = v.toDouble();
        // A number passes only without a fraction: 1050 equals its integer part, 10.5 does not.
        // Any other kind of value leaves ok false and is refused.
        ok = d == double(qint64(d));
        n = qint64(d);
    }
    if (!ok)
        throw CheckoutFalha(QStringLiteral("Valor \"%1\" inválido no retorno da API.").arg(nome));
    return n;
}

QString dataUtc(const QString& texto, const QString& nome)
{
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        throw CheckoutFalha(QStringLiteral("Data \"%1\" inválida no retorno da API.").arg(nome));
    // Relabels the time without shifting it, and must come before toUTC: 10:00 with no zone stays
    // 10:00 on any machine, while 10:00-03:00 becomes 13:00.
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC);
    return d.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace korva::payments::rules

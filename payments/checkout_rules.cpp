/*
 * Turns letters, status codes and texts into the values a call is sent and logged with.
 * RetornaMetodo yields a code from 0 to 4, and metodoHttp, metodoComCorpo and palavraOperacao read
 * it by the same numbering, so a change to one means checking all four. No state is kept between
 * calls.
 */
#include "payments/checkout_rules.h"
#include "payments/json_ordem.h"

namespace korva::payments::rules {

// Only the first letter counts, in either case: "get" gives 2. Empty text falls through to 4,
// which is PATCH.
int RetornaMetodo(const QString& letra)
{
    const QString l = letra.left(1).toUpper();
    if (l == QLatin1String("I"))
        return 0;
    if (l == QLatin1String("U"))
        return 1;
    if (l == QLatin1String("G"))
        return 2;
    if (l == QLatin1String("D"))
        return 3;
    return 4;
}

QString metodoHttp(int codigo)
{
    // A code outside 0 to 4 is read as 4, so the array is not indexed past its ends.
    static const char* nomes[] = {"POST", "PUT", "GET", "DELETE", "PATCH"};
    return QString::fromLatin1(nomes[codigo >= 0 && codigo <= 4 ? codigo : 4]);
}

bool metodoComCorpo(int codigo) { return codigo == 0 || codigo == 1 || codigo == 4; }

QString palavraOperacao(int codigo, const QString& identificador)
{
    static const char* palavras[] = {"INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"};
    const QString palavra = QString::fromUtf8(palavras[codigo >= 0 && codigo <= 4 ? codigo : 4]);
    return identificador.isEmpty() ? palavra : identificador + QLatin1Char(' ') + palavra;
}

// The ranges do not cover every status: 404 is a client situation and 503 a server one, while 422
// or 0 falls to the last line. Only 200 to 299 gives 0 as the flag.
SituacaoLog situacaoPorStatus(int status)
{
    const QString pendencias = QStringLiteral("Integração com pendências");
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), pendencias, 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), pendencias, 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), pendencias, 1};
}

QString RetornaOperacao(const QString& operacao)
{
    const QString l = operacao.left(1).toUpper();
    if (l == QLatin1String("D"))
        return QStringLiteral("delete");
    if (l == QLatin1String("I"))
        return QStringLiteral("insert");
    return QStringLiteral("update");
}

QString semBarraFinal(const QString& url)
{
    return url.endsWith(QLatin1Char('/')) ? url.left(url.size() - 1) : url;
}

// Joins "host/api/", "/v1/pay" and "7" as "host/api/v1/pay/7". Leading slashes of the path are
// removed first so that only one stands at the joint; with no path left the base is returned as it
// is.
QString urlRequisicao(const QString& base, const QString& servico, const QString& parametro)
{
    QString recurso = parametro.isEmpty() ? servico : servico + QLatin1Char('/') + parametro;
    while (recurso.startsWith(QLatin1Char('/')))
        recurso.remove(0, 1);
    if (recurso.isEmpty())
        return base;
    return base.endsWith(QLatin1Char('/')) ? base + recurso : base + QLatin1Char('/') + recurso;
}

// The errorCode is the fixed text "404", whatever the call's status was.
QByteArray RetornaJsonErro(const QString& mensagem)
{
    return JsonOrdenado()
        .texto(QStringLiteral("errorCode"), QStringLiteral("404"))
        .texto(QStringLiteral("status"), QStringLiteral("Erro"))
        .texto(QStringLiteral("message"), mensagem)
        .toJson();
}

QByteArray RetornaJsonLinkExpirado(const QString& conteudo, const QDateTime& agoraUtc)
{
    // One stamp serves all three createdDate fields, so they agree to the millisecond.
    const QString agora = agoraUtc.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    JsonOrdenado pagamento;
    pagamento.texto(QStringLiteral("$id"), QStringLiteral("3"))
        .texto(QStringLiteral("price"), QStringLiteral("0"))
        .texto(QStringLiteral("numberOfPayments"), QStringLiteral("1"))
        .texto(QStringLiteral("createdDate"), agora)
        .texto(QStringLiteral("status"), QStringLiteral("EXPIRED"));
    JsonOrdenado pedido;
    pedido.texto(QStringLiteral("$id"), QStringLiteral("2"))
        .texto(QStringLiteral("orderNumber"), QString())
        .texto(QStringLiteral("createdDate"), agora)
        .objeto(QStringLiteral("payment"), pagamento);
    return JsonOrdenado()
        .texto(QStringLiteral("$id"), QStringLiteral("1"))
        .texto(QStringLiteral("productId"), conteudo)
        .texto(QStringLiteral("createdDate"), agora)
        .lista(QStringLiteral("orders"), {pedido})
        .toJson();
}

} // namespace korva::payments::rules

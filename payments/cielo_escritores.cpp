// Outcome writers of the payment-link client: the order's card columns and the history row of
// one answer, written whole or not at all.
#include "payments/cielo_checkout.h"
#include "payments/chave.h"
#include "payments/cielo_checkout_sql.h"
#include "payments/cielo_rules.h"
#include "platform/db/database.h"
#include <QJsonArray>

namespace korva::payments::escritores {

namespace {

const QString kHoras360 = QStringLiteral("360");

// One history row: dates as UTC texts (null: now), the validity as a date plus hours (no
// hours: no validity; no date: from now), the value in cents.
struct Historico {
    // A one-letter code. Link rows use A, and sql::linkVigente searches for that letter, so the
    // two must change together.
    QString operacao;
    QString dataEventoUtc;
    QString vigenciaUtc;
    // Three cases: null for no validity, 0 for the date itself, 360 for 15 days after the date.
    db::Value vigenciaHoras;
    db::Value valorCentavos;
    int status = 0;
    QString bandeira, codigoAutorizacao, link;
};

// Opens no transaction itself; call it inside transacao, so the history row and the order's update
// stand or fall together. The names have to match the placeholders of sql::historico.
void insereHistorico(db::Database& d, const QString& idPedido, const Historico& h)
{
    d.exec(sql::historico(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), chaveNumero(idPedido)},
                              {QStringLiteral("OPERACAO"), db::Value(h.operacao)},
                              {QStringLiteral("DATA_EVENTO_UTC"), db::Value(h.dataEventoUtc)},
                              {QStringLiteral("VIGENCIA_UTC"), db::Value(h.vigenciaUtc)},
                              {QStringLiteral("VIGENCIA_HORAS"), h.vigenciaHoras},
                              {QStringLiteral("VALOR_CENTAVOS"), h.valorCentavos},
                              {QStringLiteral("STATUS"), db::Value(h.status)},
                              {QStringLiteral("BANDEIRA"), db::Value(h.bandeira)},
                              {QStringLiteral("CODIGO_AUTORIZACAO"), db::Value(h.codigoAutorizacao)},
                              {QStringLiteral("LINK_PREAUTORIZACAO"), db::Value(h.link)}});
}

// Runs the steps in one transaction: all of them are kept or none.
void transacao(db::Database& d, const std::function<void()>& passos)
{
    // Outside the try, because a failed start leaves nothing to roll back. The commit is inside
    // it, so a commit that fails is rolled back too.
    d.startTransaction();
    try {
        passos();
        d.commit();
    } catch (...) {
        d.rollback();
        throw;
    }
}

} // namespace

// Creation, update and query share one path and write the same columns; a deletion takes its own
// and leaves before the JSON is read, so its answer may have no usable body.
void GravaRetornoLink(db::Database& d, TipoLink tipo, const QString& idPedido, const QString& json)
{
    const db::Value pedido = chaveNumero(idPedido);
    if (tipo == TipoLink::Exclusao) {
        Historico h;
        h.operacao = QStringLiteral("C");
        h.status = 5;
        transacao(d, [&] {
            // Null empties the link id and URL but keeps the order's SITUACAO, because of the
            // coalesce in the statement.
            d.exec(sql::pedidoLink(), {{QStringLiteral("ID_LINK"), db::Value()}, {QStringLiteral("URL_LINK"), db::Value()},
                                       {QStringLiteral("SITUACAO"), db::Value()},
                                       {QStringLiteral("CARTAO_SITUACAO"), db::Value("C")},
                                       {QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
            insereHistorico(d, idPedido, h);
        });
        return;
    }
    // Parsing and conversion come before the transaction, so an exception from them leaves the
    // database as it was.
    const QJsonObject o = rules::objetoResposta(json);
    const QString id = rules::textoMembro(o, QStringLiteral("id"));
    const QString url = rules::textoMembro(o, QStringLiteral("shortUrl"));
    Historico h;
    h.operacao = QStringLiteral("A");
    h.status = 1;
    h.link = url;
    h.valorCentavos = db::Value(rules::centavos(o.value(QStringLiteral("price")), QStringLiteral("price")));
    if (o.contains(QStringLiteral("expirationDate"))) {
        h.vigenciaUtc = rules::dataUtc(o.value(QStringLiteral("expirationDate")).toString(), QStringLiteral("expirationDate"));
        // Zero and not null, since null would erase the validity just read.
        h.vigenciaHoras = db::Value(0);
    } else {
        // No date is set, so the 360 hours count from now and the row is valid for 15 days.
        h.vigenciaHoras = db::Value(360);
    }
    transacao(d, [&] {
        d.exec(sql::pedidoLink(), {{QStringLiteral("ID_LINK"), db::Value(id)}, {QStringLiteral("URL_LINK"), db::Value(url)},
                                   {QStringLiteral("SITUACAO"), db::Value("E")},
                                   {QStringLiteral("CARTAO_SITUACAO"), db::Value("P")},
                                   {QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
        insereHistorico(d, idPedido, h);
        d.exec(sql::notificacaoLink(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}});
    });
}

// Records the payment state of the first order in the answer; further ones are not read.
void GravaRetornoPagamentoLink(db::Database& d, const QString& idPedido, const QString& json)
{
    const QJsonObject o = rules::objetoResposta(json);
    const QJsonArray pedidos = o.value(QStringLiteral("orders")).toArray();
    // An empty or missing list is no error: nothing is written.
    if (pedidos.isEmpty())
        return;
    const QJsonObject primeiro = pedidos.first().toObject();
    const QString orderNumber = rules::textoMembro(primeiro, QStringLiteral("orderNumber"));
    const QJsonObject pagamento = primeiro.value(QStringLiteral("payment")).toObject();
    Historico h;
    h.dataEventoUtc = rules::dataUtc(rules::textoMembro(pagamento, QStringLiteral("createdDate")), QStringLiteral("createdDate"));
    h.status = rules::RetornaCodigoStatus(rules::textoMembro(pagamento, QStringLiteral("status")));
    h.valorCentavos = db::Value(rules::centavos(pagamento.value(QStringLiteral("price")), QStringLiteral("price")));
    h.vigenciaHoras = db::Value(360);
    QString situacao, cartao;
    // Code 2 gives A for order and card and P for the history row; code 3 gives C, R and C; code 5
    // gives C for all three. Other codes, such as 1, leave before replication mode is switched on.
    switch (h.status) {
    case 2: case 7: situacao = cartao = QStringLiteral("A"); h.operacao = QStringLiteral("P"); break;
    case 3: situacao = QStringLiteral("C"); cartao = QStringLiteral("R"); h.operacao = QStringLiteral("C"); break;
    case 4: case 5: case 8: situacao = cartao = h.operacao = QStringLiteral("C"); break;
    default: return;
    }
    // Replication mode on for this change only; off again whatever happens.
    d.exec(sql::replicacao(true));
    // The switch lies outside the transaction. PostgreSQL refuses statements in a failed
    // transaction until it is rolled back, and transacao has done that before the catch turns the
    // mode off.
    try {
        transacao(d, [&] {
            d.exec(sql::pedidoPagamentoLink(), {{QStringLiteral("ORDER_NUMBER_LINK"), db::Value(orderNumber)},
                                                {QStringLiteral("SITUACAO"), db::Value(situacao)},
                                                {QStringLiteral("CARTAO_SITUACAO"), db::Value(cartao)},
                                                {QStringLiteral("SEQUENCIAL_PEDIDO"), chaveNumero(idPedido)}});
            insereHistorico(d, idPedido, h);
        });
    } catch (...) {
        d.exec(sql::replicacao(false));
        throw;
    }
    d.exec(sql::replicacao(false));
}

// Records the card outcome found by order number. Unlike the query by link, it leaves the order's
// SITUACAO alone.
void GravaRetornoOrderNumber(db::Database& d, const QString& idPedido, const QString& json)
{
    const QJsonObject o = rules::objetoResposta(json);
    const QJsonArray itens = o.value(QStringLiteral("cart")).toObject().value(QStringLiteral("items")).toArray();
    // An empty cart raises, whereas an empty orders list in GravaRetornoPagamentoLink passes
    // silently.
    if (itens.isEmpty())
        throw CheckoutFalha(QStringLiteral("Retorno da API sem itens no carrinho."));
    const QJsonObject item = itens.first().toObject();
    // Only a missing price is replaced by 0. The amount recorded is the unit price of the first
    // item alone.
    const QJsonValue unitario = item.contains(QStringLiteral("unitPrice")) ? item.value(QStringLiteral("unitPrice"))
                                                                           : QJsonValue(QStringLiteral("0"));
    const QJsonObject pagamento = o.value(QStringLiteral("payment")).toObject();
    Historico h;
    h.dataEventoUtc = rules::dataUtc(rules::textoMembro(pagamento, QStringLiteral("createdDate")), QStringLiteral("createdDate"));
    h.vigenciaUtc = rules::dataUtc(rules::textoMembro(pagamento, QStringLiteral("finishedDate")), QStringLiteral("finishedDate"));
    // Counted from finishedDate: finished on the 1st at noon, valid until the 16th at noon.
    h.vigenciaHoras = db::Value(360);
    h.status = rules::RetornaCodigoStatus(rules::textoMembro(pagamento, QStringLiteral("status")));
    h.valorCentavos = db::Value(rules::centavos(unitario, QStringLiteral("unitPrice")));
    // toVariant lets a number through as text, 123456 as "123456"; toString on the JSON value
    // itself gives an empty string for a number.
    h.codigoAutorizacao = pagamento.value(QStringLiteral("authorizationCode")).toVariant().toString();
    h.bandeira = pagamento.value(QStringLiteral("brand")).toVariant().toString();
    QString cartao;
    // Codes 2 and 7 set the card to A and write an F row, 3 sets R with a C row, and 4, 5 and 8
    // use C for both. For the others nothing is written.
    switch (h.status) {
    case 2: case 7: cartao = QStringLiteral("A"); h.operacao = QStringLiteral("F"); break;
    case 3: cartao = QStringLiteral("R"); h.operacao = QStringLiteral("C"); break;
    case 4: case 5: case 8: cartao = h.operacao = QStringLiteral("C"); break;
    default: return;
    }
    transacao(d, [&] {
        // Also where the card state was still empty.
        d.exec(sql::pedidoCartaoSituacao(), {{QStringLiteral("CARTAO_SITUACAO"), db::Value(cartao)},
                                             {QStringLiteral("SEQUENCIAL_PEDIDO"), chaveNumero(idPedido)}});
        insereHistorico(d, idPedido, h);
    });
}

// valorCentavos comes from the order query in executa, not from the answer.
void GravaRetornoTransacao(db::Database& d, bool captura, const QString& idPedido, const QString& json, qint64 valorCentavos)
{
    const QJsonObject o = rules::objetoResposta(json);
    const QJsonValue sv = o.value(QStringLiteral("status"));
    // The status may be the number 2 or the text "2"; a missing one, or text that is no number,
    // becomes 0 and ends at the range check below.
    const int status = sv.isString() ? sv.toString().trimmed().toInt() : sv.toInt();
    // A capture answered with one of these codes throws before anything is written, so the order
    // keeps its card state. Codes 2 and 7 go on to be recorded.
    if (captura) {
        QString texto;
        switch (status) {
        case 1: case 6: texto = QStringLiteral("Transação em processamento"); break;
        case 3: texto = QStringLiteral("Transação não autorizada"); break;
        case 4: texto = QStringLiteral("Transação expirada"); break;
        case 5: texto = QStringLiteral("Transação cancelada pelo logista"); break;
        case 8: texto = QStringLiteral("Transação cancelada pelo cliente"); break;
        default: break;
        }
        if (!texto.isEmpty())
            throw CheckoutFalha(QStringLiteral("Erro ao capturar a transação: ") + texto);
    }
    if (status < 1 || status > 8)
        return;
    Historico h;
    h.operacao = captura ? QStringLiteral("V") : QStringLiteral("C");
    h.status = status;
    h.valorCentavos = db::Value(valorCentavos);
    transacao(d, [&] {
        // A capture sets the same state A that codes 2 and 7 give in the query writers; the V row
        // in the history tells them apart.
        d.exec(sql::pedidoCartaoTransacao(),
               {{QStringLiteral("CARTAO_SITUACAO"), db::Value(captura ? "A" : "C")},
                {QStringLiteral("SEQUENCIAL_PEDIDO"), chaveNumero(idPedido)}});
        insereHistorico(d, idPedido, h);
    });
}

} // namespace korva::payments::escritores

/*
 * Eight operations share executa and differ only in the Operacao value they pass. It reads the
 * order in one query, turns down orders that lack what the operation needs, builds the path
 * parameter, sends the request and hands the JSON answer to a writer in escritores. The checks
 * come before the request, so a refused operation changes nothing at the acquirer. ValidaToken
 * must run before the request, and GeraNovoToken stores a new token through the same connection.
 * status_ is the only state kept in the object.
 */
#include "payments/cielo_checkout.h"
#include "payments/chave.h"
#include "payments/cielo_checkout_sql.h"
#include "payments/cielo_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include <QJsonObject>

namespace korva::payments {

namespace {

using Op = TCieloCheckout::Operacao;

// Points at string literals, which live as long as the program, so it can be returned by value and
// nothing has to be freed.
struct Descricao {
    const char* recurso;
    const char* metodo;
};

// recurso goes to RecursoHabilitado, RetornaNomeServico and RequestJson, while metodo goes to
// RequestJson twice. Capture and void use "U", like a link update.
Descricao descricao(Op op)
{
    switch (op) {
    case Op::Criar: return {"CriarLinkPagamento", "I"};
    case Op::Atualizar: return {"AtualizarLinkPagamento", "U"};
    case Op::ConsultarLink: return {"ConsultarLinkPagamento", "G"};
    case Op::Excluir: return {"ExcluirLinkPagamento", "D"};
    case Op::PagamentoIDLink: return {"ConsultarPagamentoIDLink", "G"};
    case Op::PagamentoOrderNumber: return {"ConsultarPagamentoCheckoutOrderNumber", "G"};
    case Op::Capturar: return {"CapturarTransacao", "U"};
    case Op::Cancelar: return {"CancelarTransacao", "U"};
    }
    return {"", "G"};
}

// Operations that need a stored link id. Criar is left out because it has no link yet; capture,
// void and the order number query go by ORDER_NUMBER_LINK instead.
bool operacaoDeLink(Op op)
{
    return op == Op::Atualizar || op == Op::ConsultarLink || op == Op::Excluir || op == Op::PagamentoIDLink;
}

QString campo(const db::Query& q, const char* nome) { return q.fieldByName(QString::fromLatin1(nome)).asString(); }

} // namespace

TCieloCheckout::TCieloCheckout() = default;
TCieloCheckout::~TCieloCheckout() = default;

QString TCieloCheckout::CriarLinkPagamento(const QString& p, QString& r) { return executa(Op::Criar, p, r); }
QString TCieloCheckout::AtualizarLinkPagamento(const QString& p, QString& r) { return executa(Op::Atualizar, p, r); }
QString TCieloCheckout::ConsultarLinkPagamento(const QString& p, QString& r) { return executa(Op::ConsultarLink, p, r); }
QString TCieloCheckout::ExcluirLinkPagamento(const QString& p, QString& r) { return executa(Op::Excluir, p, r); }
QString TCieloCheckout::ConsultarPagamentoIDLink(const QString& p, QString& r) { return executa(Op::PagamentoIDLink, p, r); }
QString TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const QString& p, QString& r)
{
    return executa(Op::PagamentoOrderNumber, p, r);
}
QString TCieloCheckout::CapturarTransacao(const QString& p, QString& r) { return executa(Op::Capturar, p, r); }
QString TCieloCheckout::CancelarTransacao(const QString& p, QString& r) { return executa(Op::Cancelar, p, r); }

QString TCieloCheckout::getCamposJsonString(const QString& json, const QString& value)
{
    return rules::getCamposJsonString(json, value);
}

QString TCieloCheckout::executa(Op op, const QString& AIdPedido, QString& AJsonRetorno)
{
    const Descricao desc = descricao(op);
    const QString recurso = QString::fromLatin1(desc.recurso);
    const QString metodo = QString::fromLatin1(desc.metodo);
    // A key that is not a number counts as 0.
    const QString idPedido = chaveNumero(AIdPedido).isNull() ? QStringLiteral("0") : AIdPedido.trimmed();
    // Cleared first, so an early return leaves 0 and not the status of a previous call on the same
    // object.
    status_ = 0;
    TVelantroCheckoutConn conn;
    try {
        db::Database& d = conn.FDConnection();
        // Runs before the order is read, so the amounts selected below are taken after it.
        if (op == Op::Criar && !AIdPedido.isEmpty() && AIdPedido != QLatin1String("0"))
            d.exec(sql::atualizaPercPreAutorizacao(), {{QStringLiteral("p_sequencial_pedido"), chaveNumero(idPedido)}});
        db::Query pedido(d);
        pedido.setSql(sql::pedido());
        pedido.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(chaveNumero(idPedido));
        pedido.open();
        // Also true for an order whose ESPECIE_COBRANCA row is missing, because that join is an
        // inner one.
        if (pedido.isEmpty())
            return QStringLiteral("Pedido não foi encontrado, Verifique.");
        if (pedido.fieldByName(QStringLiteral("TIPO_INTEGRACAO_API")).asInteger() != 1)
            return QStringLiteral("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
        const QString idLink = campo(pedido, "ID_LINK").trimmed();
        const QString orderNumber = campo(pedido, "ORDER_NUMBER_LINK").trimmed();
        if (operacaoDeLink(op) && idLink.isEmpty())
            return QStringLiteral("ID Link Checkout Cielo não localizado, Verifique.");
        if (op == Op::PagamentoOrderNumber && orderNumber.isEmpty())
            return QStringLiteral("Order Number Link não gerado para o pedido, Verifique.");
        // Stops a second void before a request goes out. The state becomes C after a void, after a
        // link deletion, or when a queried payment reports status 4, 5 or 8.
        if (op == Op::Cancelar && campo(pedido, "CARTAO_SITUACAO") == QLatin1String("C"))
            return QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique.");
        // In cents: 1234.56 arrives as the text 123456. It is handed to the capture and void rule
        // below and later stored as the value of the history row.
        const qint64 valorTotalNota = campo(pedido, "VALOR_TOTAL_NOTA").toLongLong();
        QString parametro;
        if (op == Op::Capturar || op == Op::Cancelar) {
            // The rule gets the amount last sent and the invoice total, both in cents. It returns
            // no path when it refuses, so caminho may be read only after the test that follows.
            const auto caminho = rules::caminhoTransacao(orderNumber, op == Op::Capturar ? QStringLiteral("capture")
                                                                                       : QStringLiteral("void"),
                                                         campo(pedido, "VALOR_ENVIADO").toLongLong(), valorTotalNota);
            if (!caminho)
                return QStringLiteral("O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de "
                                      "Crédito, Verifique.");
            parametro = *caminho;
        } else if (op == Op::PagamentoIDLink) {
            // This case must be tested before operacaoDeLink, which is true for PagamentoIDLink
            // too and would drop the /payments suffix.
            parametro = rules::segmento(idLink) + QStringLiteral("/payments");
        } else if (operacaoDeLink(op)) {
            parametro = rules::segmento(idLink);
        } else if (op == Op::PagamentoOrderNumber) {
            parametro = rules::segmento(orderNumber);
        }
        const QString idApi = campo(pedido, "ID_INTEGRACAO_API");
        QString resultado = QStringLiteral("OK");
        if (conn.RecursoHabilitado(idApi, recurso)) {
            const bool vigente = op == Op::PagamentoIDLink ? LinkVigente(d, idPedido) : true;
            // Has to precede RequestJson, which is told to authenticate with OAUTH2. It throws
            // when no new token can be had, and then the request is not sent.
            ValidaToken(conn, idApi, idPedido);
            const QString servico = conn.RetornaNomeServico(idApi, recurso);
            JsonOrdenado corpo;
            if (op == Op::Criar || op == Op::Atualizar)
                corpo = rules::jsonProduto({campo(pedido, "NUMERO_PEDIDO"), campo(pedido, "DESCRICAO_PRODUTOS"),
                                            campo(pedido, "VALOR_TOTAL"), campo(pedido, "PESO")},
                                           op == Op::Criar);
            resultado = conn.RequestJson(idApi, metodo, servico, recurso, idPedido, corpo, parametro, status_, AJsonRetorno,
                                         metodo, TAutenticacao::OAUTH2, op == Op::PagamentoIDLink, vigente);
            // A link the acquirer no longer has is deleted already.
            if (op == Op::Excluir && resultado != QLatin1String("OK") && status_ == 404)
                resultado = QStringLiteral("OK");
        }
        if (resultado != QLatin1String("OK"))
            return resultado;
        // A writer may return without writing, for example when the answer lists no orders, and
        // the operation still reports OK.
        switch (op) {
        case Op::Criar: escritores::GravaRetornoLink(d, escritores::TipoLink::Criacao, idPedido, AJsonRetorno); break;
        case Op::Atualizar: escritores::GravaRetornoLink(d, escritores::TipoLink::Atualizacao, idPedido, AJsonRetorno); break;
        case Op::ConsultarLink: escritores::GravaRetornoLink(d, escritores::TipoLink::Consulta, idPedido, AJsonRetorno); break;
        case Op::Excluir: escritores::GravaRetornoLink(d, escritores::TipoLink::Exclusao, idPedido, AJsonRetorno); break;
        case Op::PagamentoIDLink: escritores::GravaRetornoPagamentoLink(d, idPedido, AJsonRetorno); break;
        case Op::PagamentoOrderNumber: escritores::GravaRetornoOrderNumber(d, idPedido, AJsonRetorno); break;
        case Op::Capturar: escritores::GravaRetornoTransacao(d, true, idPedido, AJsonRetorno, valorTotalNota); break;
        case Op::Cancelar: escritores::GravaRetornoTransacao(d, false, idPedido, AJsonRetorno, valorTotalNota); break;
        }
        return QStringLiteral("OK");
    } catch (const CheckoutFalha& f) {
        return f.mensagem();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido na operação do Checkout Cielo.");
    }
}

bool TCieloCheckout::LinkVigente(db::Database& d, const QString& idPedido)
{
    return d.scalar(sql::linkVigente(), {{QStringLiteral("SEQUENCIAL_PEDIDO"), chaveNumero(idPedido)}}).toInt() == 1;
}

void TCieloCheckout::ValidaToken(TVelantroCheckoutConn& conn, const QString& idApi, const QString& idPedido)
{
    db::Database& d = conn.FDConnection();
    if (d.scalar(sql::tokenVigente(), {{QStringLiteral("ID_INTEGRACAO_API"), chaveNumero(idApi)}}).toInt() == 1)
        return;
    try {
        GeraNovoToken(conn, idApi, idPedido);
    } catch (...) {
        // Replaces whatever GeraNovoToken threw, so the operation returns this one text and not
        // the more detailed cause.
        throw CheckoutFalha(QStringLiteral("Falha ao gerar novo token."));
    }
}

// Asks for a token on a second connection, checks the answer and saves it on the operation's own.
// The HTTP status stays in a local variable, so it never counts as the operation's status.
void TCieloCheckout::GeraNovoToken(TVelantroCheckoutConn& conn, const QString& idApi, const QString& idPedido)
{
    QString resposta;
    int status = 0;
    {
        // The block ends this connection before the token is stored through conn.
        TVelantroCheckoutConn token;
        if (token.RecursoHabilitado(idApi, QStringLiteral("Token"))) {
            const QString r = token.RequestJson(idApi, QStringLiteral("I"), token.RetornaNomeServico(idApi, QStringLiteral("Token")),
                                                QString(), idPedido, JsonOrdenado(), QString(), status, resposta,
                                                QStringLiteral("I"), TAutenticacao::BASIC, false, true);
            if (r != QLatin1String("OK"))
                throw CheckoutFalha(QStringLiteral("Falha ao gerar o Token de Autenticação."));
        }
    }
    // status is still 0 when the Token resource is not enabled, so that case fails here as well.
    if (status < 200 || status > 299)
        throw CheckoutFalha(QStringLiteral("Falha ao gerar o Token de Autenticação."));
    const QJsonObject o = rules::objetoResposta(resposta);
    const QString acesso = o.value(QStringLiteral("access_token")).toString();
    const QJsonValue expira = o.value(QStringLiteral("expires_in"));
    // expires_in has to be a JSON number; the text "3600" is refused, since isDouble is false for
    // a string.
    if (acesso.isEmpty() || !expira.isDouble())
        throw CheckoutFalha(QStringLiteral("Falha ao gerar o Token de Autenticação."));
    // The lifetime is cut to whole seconds, 3599.9 to 3599, and gravaToken adds it to the database
    // clock.
    conn.FDConnection().exec(sql::gravaToken(), {{QStringLiteral("TOKEN"), db::Value(acesso)},
                                                 {QStringLiteral("EXPIRA_EM"), db::Value(qint64(expira.toDouble()))},
                                                 {QStringLiteral("ID_INTEGRACAO_API"), chaveNumero(idApi)}});
}

} // namespace korva::payments

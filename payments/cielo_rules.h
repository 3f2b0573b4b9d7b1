#pragma once
// The payment-link client's decisions, without database or network: status words, the
// product document, the paths of the operations and the reading of the acquirer's answers.
#include "payments/json_ordem.h"
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace korva::payments::rules {

// The acquirer's status text (any case) as a code: 1 pending ... 8 chargeback, 0 unknown.
int RetornaCodigoStatus(const QString& status);

struct DadosProduto {
    QString numeroPedido, descricaoProdutos, valorTotal, peso;   // amounts as cents and grams
};
// The product of a link: creation carries "showDescription", an update does not.
JsonOrdenado jsonProduto(const DadosProduto& p, bool criacao);

// A key of the acquirer's (link id, order number) as one path segment.
QString segmento(const QString& valor);
// Capture and void: "<order>/<acao>" or with "?amount=<total>" when the total differs from
// the amount sent; nullopt when the amount sent is below the invoices' total.
std::optional<QString> caminhoTransacao(const QString& orderNumber, const QString& acao, qint64 valorEnviado,
                                        qint64 valorTotalNota);

// The text of the first member of that name (any case, trimmed) in a depth-first walk of the
// object: an object member is searched first, an array member in its first element; empty
// when none is found or on any error.
QString getCamposJsonString(const QString& json, const QString& value);

// Readers of the answers; each throws CheckoutFalha with a message of its own.
QJsonObject objetoResposta(const QString& json);          // "Retorno da API vazio..." when empty
QString textoMembro(const QJsonObject& o, const QString& nome);   // missing member: error
qint64 centavos(const QJsonValue& v, const QString& nome);        // an integer text or number
// An ISO 8601 date-time read as UTC when it names no zone; as UTC text for the database.
QString dataUtc(const QString& texto, const QString& nome);

} // namespace korva::payments::rules

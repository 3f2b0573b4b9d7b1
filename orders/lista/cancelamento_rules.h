#pragma once
// Cancelling and moving an order, without widgets: the list's guards and questions before the
// cancel dialog, the card steps that run before the order is cancelled, and the move's guards.
// Questions, warnings, the database reads and the card operations come in as callables.
#include <QString>
#include <functional>
#include <stdexcept>

namespace korva::orders::rules {

// "&Cancela" of the list, from the question to the reopened list.
struct CancelaContexto {
    std::function<bool(const QString&)> pergunta;      // Yes/No
    std::function<void(const QString&)> aviso;         // warning
    std::function<QString(qint64)> boletim;            // return bulletin of the order ("" none)
    std::function<int(qint64)> notasAtivas;            // outgoing invoices not cancelled
    std::function<qint64(qint64)> roteirizador;        // routing id of the order (0 none)
    std::function<void(qint64)> abreDialogo;           // the cancellation dialog, modal
    std::function<void()> reabre;                      // ReabrePedidos
};
void B_CancelaClick(qint64 pedido, const QString& condicaoPedido, const CancelaContexto& c);
// Cancela_Pedido: the routing question, then the dialog.
void Cancela_Pedido(qint64 pedido, const CancelaContexto& c);

// The order's card payment as the cancel dialog reads it (Q_Pedido).
struct CartaoPedido {
    QString tipo;                  // TIPO of the charge kind ("CT": card checkout)
    int tipoIntegracaoApi = 0;     // 1: the card checkout API
    QString idLink, orderNumberLink, cartaoSituacao;
};
// The card client's operations, each on its own client (they return "OK" or a failure text).
struct OperacoesCartao {
    std::function<QString(const QString& pedido, QString& json)> consultarPagamentoIDLink;
    std::function<QString(const QString& pedido, QString& json)> cancelarTransacao;
    std::function<QString(const QString& pedido, QString& json)> excluirLinkPagamento;
    std::function<QString(const QString& json, const QString& campo)> campoJson;
    std::function<CartaoPedido(const QString& pedido)> leCartao;   // Q_Pedido, read again
};

// A card step that failed: the cancellation stops and the dialog stays open.
class FalhaCartao : public std::runtime_error {
public:
    explicit FalhaCartao(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The message for a card charge kind of another API type (the order is not cancelled).
extern const QString kOutraApiCartao;
// Undoes the order's card payment before it is cancelled: the payment query when no order
// number is stored, the void (not for a refused card, and an already cancelled one goes on),
// then the link's deletion. True when the order may be cancelled; false for a card charge
// kind of another API type; a failed step throws FalhaCartao with its wrapped text.
bool CancelaPagamentoCartao(const QString& pedido, const OperacoesCartao& op);

// "&Mover" of the list: the refusal text for the focused order, empty when it may be moved.
QString recusaMover(double sequencialRomaneio, const QString& condicaoPedido, int fechado);
// The move's question.
QString perguntaMover(const QString& numeroPedido, const QString& empresaOrigem, const QString& empresaDestino);
extern const QString kSemEmpresaDestino;

} // namespace korva::orders::rules

/*
 * Holds the order of checks around cancelling and moving an order, while the callables it receives
 * do the asking, reading and card work. B_CancelaClick runs the guards and hands over to
 * Cancela_Pedido, which opens the dialog. CancelaPagamentoCartao is a separate step that answers
 * by return value, or by FalhaCartao when a card operation fails. The move functions return only
 * texts and change nothing.
 */
#include "orders/lista/cancelamento_rules.h"

namespace korva::orders::rules {

const QString kOutraApiCartao = QStringLiteral(
    "A Espécie de Cobrança deste pedido é de cartão, mas não está configurada para o Checkout Cielo: o pedido não foi "
    "cancelado. Verifique a Espécie de Cobrança.");
const QString kSemEmpresaDestino = QStringLiteral("Selecione a Empresa Destino para onde o pedido será movido.");

void B_CancelaClick(qint64 pedido, const QString& condicaoPedido, const CancelaContexto& c)
{
    if (!c.pergunta(QStringLiteral("Deseja cancelar o pedido selecionado ?")))
        return;
    const QString boletim = c.boletim(pedido);
    if (!boletim.isEmpty()) {
        c.aviso(QStringLiteral("Não é possivel Cancelar o Pedido %1, ele esta vinculado ao Boletim de Ocorrencia %2")
                    .arg(pedido)
                    .arg(boletim));
        return;
    }
    // An order that is not FATURADO skips the invoice check and the second question. The list is
    // reopened even if the user declines the routing question, because Cancela_Pedido does not
    // report its outcome.
    if (condicaoPedido != QLatin1String("FATURADO")) {
        Cancela_Pedido(pedido, c);
        c.reabre();
        return;
    }
    if (c.notasAtivas(pedido) > 0) {
        c.aviso(QStringLiteral("É necessário cancelar a(s) nota(s) referente(s) a este pedido! "));
        return;
    }
    if (c.pergunta(QStringLiteral("Confirma o cancelamento do pedido?"))) {
        Cancela_Pedido(pedido, c);
        c.reabre();
    }
}

void Cancela_Pedido(qint64 pedido, const CancelaContexto& c)
{
    const qint64 roteirizador = c.roteirizador(pedido);
    if (roteirizador > 0 &&
        !c.pergunta(QStringLiteral("O pedido que está tentando cancelar está vinculado ao roteirizador %1, deseja realmente "
                                   "cancelar o pedido?")
                        .arg(roteirizador)))
        return;
    c.abreDialogo(pedido);
}

namespace {

// Runs one card step; a failure text or an exception stops the cancellation with the step's
// own wrapped text.
QString passo(const QString& prefixo, const std::function<QString(const QString&, QString&)>& op, const QString& pedido,
              QString& json, const QString& aceito = {})
{
    QString r;
    try {
        r = op(pedido, json);
    } catch (const std::exception& e) {
        // Exceptions become FalhaCartao too, so the caller handles a single type whether the
        // operation threw or returned a failure text.
        throw FalhaCartao(prefixo + QLatin1Char('\r') + QString::fromUtf8(e.what()));
    }
    // An empty aceito means that "OK" alone passes; otherwise that one further text passes as
    // well, compared exactly.
    if (r != QLatin1String("OK") && (aceito.isEmpty() || r != aceito))
        throw FalhaCartao(prefixo + QLatin1Char('\r') + r);
    return r;
}

} // namespace

bool CancelaPagamentoCartao(const QString& pedido, const OperacoesCartao& op)
{
    CartaoPedido cartao = op.leCartao(pedido);
    // True here means there is no card payment to undo, as it does below for an order without a
    // link id.
    if (cartao.tipo != QLatin1String("CT"))
        return true;
    if (cartao.tipoIntegracaoApi != 1)
        return false;
    if (cartao.idLink.trimmed().isEmpty())
        return true;
    QString orderNumber = cartao.orderNumberLink.trimmed();
    QString json;
    if (orderNumber.isEmpty()) {
        passo(QStringLiteral("Erro cancelamento Cielo (ConsultarPagamentoIDLink) "), op.consultarPagamentoIDLink, pedido, json);
        // The number may still be empty after the query; the void is then skipped and only the
        // link is deleted.
        orderNumber = op.campoJson(json, QStringLiteral("orderNumber")).trimmed();
        // The query may have refused or cancelled the card.
        cartao = op.leCartao(pedido);
    }
    if (!orderNumber.isEmpty() && cartao.cartaoSituacao != QLatin1String("R")) {
        json.clear();
        passo(QStringLiteral("Erro cancelamento Cielo (CancelarTransacao) "), op.cancelarTransacao, pedido, json,
              QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique."));
    }
    json.clear();
    // The link goes last, so a failed void leaves it in place. If this deletion fails after the
    // void, a new attempt can still get here, because the "already cancelled" answer is accepted
    // above.
    passo(QStringLiteral("Erro cancelamento Cielo(ExcluirLinkPagamento) "), op.excluirLinkPagamento, pedido, json);
    return true;
}

QString recusaMover(double sequencialRomaneio, const QString& condicaoPedido, int fechado)
{
    // The first matching reason wins: a cancelled order on a manifest gets the manifest text.
    // Format 'f' with 0 decimals writes 1234567 in full, where the default format would give
    // 1.23457e+06.
    if (sequencialRomaneio > 0)
        return QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio %1! Por "
                              "favor verifique.")
            .arg(QString::number(sequencialRomaneio, 'f', 0));
    if (condicaoPedido == QLatin1String("CANCELADO"))
        return QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.");
    if (fechado == 0)
        return QStringLiteral("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.");
    return {};
}

QString perguntaMover(const QString& numeroPedido, const QString& empresaOrigem, const QString& empresaDestino)
{
    // The three texts are filled in one pass, so a "%1" inside a company name stays as it is.
    return QStringLiteral("O Pedido %1 será cancelado na Empresa %2 e será movido para a Empresa %3. Confirma a operação?")
        .arg(numeroPedido, empresaOrigem, empresaDestino);
}

} // namespace korva::orders::rules

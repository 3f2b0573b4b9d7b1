/*
 * Tells card orders apart by exact comparison and turns both ways a link operation can fail, a
 * returned text or an exception, into one AppError.
 */
#include "orders/detalhe/link_cartao_rules.h"
#include "platform/app_error.h"

namespace korva::orders::detalhe {

bool especieCartao(const QString& tipo) { return tipo == QLatin1String("CT"); }

bool pagoPorLinkCartao(const QString& tipo, int tipoIntegracaoApi) { return especieCartao(tipo) && tipoIntegracaoApi == 1; }

const QString kLinkCartaoJaEnviado = QStringLiteral(
    "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de Cartão de "
    "Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!");

void operacaoLinkCartao(const std::function<QString(QString& json)>& operacao)
{
    QString falha;
    try {
        QString json;
        const QString resultado = operacao(json);
        // The match is exact, so an empty answer also counts as a failure and the error then ends
        // right after the fixed prefix.
        if (resultado == QLatin1String("OK"))
            return;
        falha = resultado;
    } catch (const std::exception& e) {
        falha = messageOf(e);
    }
    throw AppError(QStringLiteral("Erro ao comunicar com a Cielo \r") + falha);
}

} // namespace korva::orders::detalhe

#pragma once
// The card payment link of an order without widgets: which orders have one (a charge kind of
// type "CT" through the checkout integration) and how the link client's answers reach the user.
#include <QString>
#include <functional>

namespace korva::orders::detalhe {

// A card charge kind: TIPO "CT".
bool especieCartao(const QString& tipo);
// Paid through the checkout integration's payment link: "CT" with TIPO_INTEGRACAO_API 1.
bool pagoPorLinkCartao(const QString& tipo, int tipoIntegracaoApi);

// The refusal of deleting the link of an order whose pre-authorisation was already sent.
extern const QString kLinkCartaoJaEnviado;

// Runs one operation of the payment-link client: an answer other than "OK", or any failure of
// it, raises AppError "Erro ao comunicar com a Cielo " + carriage return + its text.
void operacaoLinkCartao(const std::function<QString(QString& json)>& operacao);

} // namespace korva::orders::detalhe

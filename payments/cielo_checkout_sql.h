#pragma once
#include <QString>
#include <QStringList>

// Statements of the payment-link client, run on the operation's checkout connection.
namespace korva::payments::sql {

QStringList pedido();                 // TPedido: :SEQUENCIAL_PEDIDO
QString atualizaPercPreAutorizacao(); // :p_sequencial_pedido
QString tokenVigente();               // 1 while the registration's token is valid: :ID_INTEGRACAO_API
QString gravaToken();                 // :TOKEN, :EXPIRA_EM (seconds), :ID_INTEGRACAO_API
QString linkVigente();                // :SEQUENCIAL_PEDIDO

// Writers (each runs inside one transaction).
QString pedidoLink();                 // link id, URL, status (kept when null), card state
QString historico();                  // one history row; dates as UTC texts or now
QString notificacaoLink();            // :SEQUENCIAL_PEDIDO
QString pedidoPagamentoLink();        // order number (kept when null), status, card state
QString pedidoCartaoSituacao();       // the card state, where it differs
QString pedidoCartaoTransacao();      // the card state after a capture or void
QString replicacao(bool ligar);

} // namespace korva::payments::sql

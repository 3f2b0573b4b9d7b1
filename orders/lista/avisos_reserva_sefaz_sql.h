#pragma once
// Statements of the order list's routines around a new or saved order: the pending and
// future-delivery orders of the user's agent, the reserved invoice numbers, and the
// registry check's client, occurrence and block rows.
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::sql {

// The days before the automatic cancellation of the user's agent's pending order nearest it
// (0 when already past); nothing without pending orders of earlier days.
std::optional<int> diasPedidoPendente(qint64 empresa);
// The user's agent has an order of an earlier day for a later delivery.
bool existePedidoEntregaFutura(qint64 empresa);

// The reason of another order's reservation of this series and number; nothing when free.
std::optional<QString> motivoReservaDeOutroPedido(const db::Value& sequencialPedido, const db::Value& serie,
                                                  const db::Value& numero);
void excluiReservasDoPedido(const db::Value& sequencialPedido);
// Records the order's reservation; false when another order holds the number (after waiting
// for a save that reserves it at the same time).
bool reservaNumero(const db::Value& sequencialPedido, const db::Value& empresa, const db::Value& serie,
                   const db::Value& numero);

struct ClienteSefaz {
    QString cgc, uf, tipoPessoa;
};
std::optional<ClienteSefaz> clienteSefaz(double codigoCliente);
void gravaOcorrenciaSefaz(double codigoCliente, const QString& nomeArquivo, const QString& arquivo);
void gravaBloqueioSefaz(double codigoCliente);
// GERAR_NOTA_REMESSA of the category (0 when null).
int geraNotaRemessa(const db::Value& categoria);
// The client has a block for inactivity at the registry (reason kind 7).
bool inativoNaSefaz(const db::Value& codigoCliente);

} // namespace korva::orders::sql

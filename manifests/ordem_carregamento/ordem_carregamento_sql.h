#pragma once
// Statements of the loading-order editor: the manifest's approved orders with the
// position each shows, its update object, the write-back of the shown positions, the
// duplicate check, the push-down renumbering and the conference report.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::manifests::ordem {

// Q_Pedido_Romaneio (parameters SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO_ROMANEIO).
QStringList pedidoRomaneioSql();
db::UpdateSql updPedidoRomaneio();
// Q_Relatorio (parameter SEQUENCIAL_ROMANEIO) with its twelve sort blocks, all off.
QStringList relatorioSql();

// Writes, for every order of the manifest that is not a re-delivery, the position the
// list shows (its own, or the client's delivery sequence when it has none): one statement.
void gravaOrdemExibida(qint64 romaneio);
// The number of another approved order of the manifest at the position (null: none).
db::Value pedidoNaMesmaOrdem(qint64 romaneio, qint64 pedido, const db::Value& ordem);
// Pushes the orders from the position on one place down each, in one transaction.
void reorganizaOrdem(const db::Value& ordem, qint64 romaneio, qint64 pedido);

} // namespace korva::manifests::ordem

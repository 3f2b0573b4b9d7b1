#pragma once
// Statements of the orders of a manifest (page "Carga" of the manifest detail): the
// orders list and its update object, the removal permission and motives, the removals,
// and the moves in the loading order. Each change runs and commits at once.
#include "platform/db/query.h"
#include <QList>
#include <QStringList>

namespace korva::manifests::pedidos {

// Q_Pedido: the orders of the manifests in IN-list key 1 and the re-deliveries taken off
// them (parameter ORDEM_CARREGAMENTO_ROMANEIO, the installation's switch: 0 from the lowest
// position up, else from the highest down); cached updates through uptPedido.
QStringList pedidosSql();
db::UpdateSql uptPedido();
// Q_DescricaoLocal: the dispatch places of the "Expedir" column.
QStringList descricaoLocalSql();
// Q_MotivoRemocaoPedido: every removal motive.
QStringList motivoRemocaoSql();

// A permission row for the company and the database user.
bool permiteRemoverPedido(qint64 codigoEmpresa);
// No order of the manifest has a routing result.
bool romaneioSemRoteirizacao(qint64 sequencialRomaneio);

// Outcome of one removal.
enum class Remocao { Removido = 0, ItensExpedidos = 1, ForaDoRomaneio = 2 };
// Removes one order (the unlink or the undoing of a re-delivery, its history row and,
// for the last ordinary order, the manifest's items) in one transaction.
Remocao removePedido(qint64 pedido, qint64 romaneio, qint64 reentrega, const db::Value& boletim, qint64 motivo);
// Removes every order of the manifest in one transaction; -1 when items are in dispatch
// (nothing removed), else the number removed.
int removeTodos(qint64 romaneio, qint64 motivo);

// Moves the order one place earlier or later in its manifest's loading order.
enum class Movimento { Adianta, Retarda };
void moveOrdem(Movimento m, qint64 romaneio, qint64 pedido);

} // namespace korva::manifests::pedidos

#pragma once
// Statements of the day planning: delivery sectors with their waiting orders, the waiting
// orders of one sector, the manifests of the base date with their weights and capacity, the
// orders of one of them, and the planning's writes.
#include "platform/db/query.h"
#include <QDate>
#include <QStringList>

namespace korva::manifests::planejamento {

// Parameters CODIGO_EMPRESA, DATA_ENTREGA (1 limits by delivery date), DATA_ENTREGA_INICIAL,
// DATA_ENTREGA_FINAL, EXIBIR_TODOS (1 adds every active sector).
QStringList setoresEntregaSql();
// Parameters ID_SETOR_ENTREGA (0: customers without sector), CODIGO_EMPRESA, DATA_ENTREGA and
// the two delivery dates.
QStringList pedidosDisponiveisSql();
// The list is read a page of orders at a time: the keys of the orders it may hold, in its order
// (same parameters; its items, value and minimum are left to the pages), then the list driven
// by a page of them (parameter CHAVES, "k1,k2,...").
QStringList pedidosDisponiveisChavesSql();
QStringList pedidosDisponiveisPaginaSql();
// Parameters CODIGO_EMPRESA, DATA_BASE.
QStringList romaneiosPlanejadosSql();
// The remarks of a planned manifest, written through the list's update object.
db::UpdateSql updRomaneioPlanejado();
// Parameters CODIGO_EMPRESA, ROMANEIO.
QStringList pedidosRomaneioPlanejadoSql();

// The writes, each committed at once.
struct Delivery {
    qint64 empresa = 0;
    QDate dataBase;
};
// A new manifest for a sector (0: no sector) dated on the base date; returns its number.
qint64 GeraRomaneioSetor(const Delivery& d, const QString& observacoes, qint64 idSetor);
// Links a waiting order to the manifest after its last position; returns the position.
qint64 VinculaPedidoRomaneio(qint64 romaneio, qint64 pedido);
void DesvinculaPedidoRomaneio(qint64 pedido);
void AdiantaOrdemCarregamento(qint64 romaneio, qint64 pedido);
void RetardaOrdemCarregamento(qint64 romaneio, qint64 pedido);

} // namespace korva::manifests::planejamento

#pragma once
// Statements of the manifest save checks: what each check reads of orders, carriers,
// freight-bill orders, vehicles, weighings and containers.
#include "platform/db/value.h"
#include <QString>

namespace korva::manifests {

// Orders not closed in dispatch of the manifest and its transshipment children.
qint64 pedidosAbertosNaExpedicao(qint64 sequencialRomaneio);

// Does any order point to the manifest now?
bool possuiPedidos(qint64 sequencialRomaneio);

// A freight-bill order with the carrier of its issuer (the manifest's carrier first
// where one entity has several) and its open balance; not found when the issuer is
// no carrier.
struct PedidoCte {
    bool found = false;
    QString status;
    qint64 transportadora = 0;
    double saldo = 0;
};
PedidoCte lePedidoCte(qint64 idCtePedido, const db::Value& sequencialTransportadora);

// True when the carrier exists and its tax number is none of the group's companies'.
bool TransportadoraTerceira(qint64 sequencialTransportadora);

// A vehicle's ATIVO_INATIVO; found false when the code is not a vehicle.
struct VeiculoSituacao {
    bool found = false;
    QString ativoInativo;
};
VeiculoSituacao leVeiculo(qint64 codigoEquipamento);

// A weighing that exists and is not cancelled.
bool pesagemValida(qint64 idPesagem);

// The first container of an order of the manifest whose company exports.
struct ContainerCarga {
    bool found = false;
    db::Value numero, lacre, lacreSif;
};
ContainerCarga containerDaCarga(qint64 sequencialRomaneio);

} // namespace korva::manifests

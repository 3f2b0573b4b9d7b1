#pragma once
// The manifest of a re-invoiced order: an order that invoices returned goods again travels at
// once on a manifest with the vehicle of the returned delivery, recorded against its return
// bulletin; order entry undoes the order when that fails.
#include "platform/db/value.h"
#include <QDateTime>
#include <QString>

namespace korva::manifests {

// The re-invoiced order's header.
struct PedidoRefaturado {
    qint64 codigoEmpresa = 0;
    QDateTime dataEmissao;
    db::Value regiaoVenda;                  // SEQUENCIAL_REGIAO_VENDA (null stays null)
};

// The manifest of the returned delivery.
struct RomaneioOrigem {
    QString ufPlaca;
    db::Value codigoVeiculo, transportadora;
    QString placaVeiculo, placaCarreta, placaCarreta2, numeroLacre;
};

// The bulletin record of the caller; its pending columns are refreshed while it is edited.
struct BoletimRefaturamento {
    qint64 id = 0;
    bool emEdicao = false;
    db::Value pendenteRefaturamento;
    QString descRefaturamento;
};

struct ContextoRefaturamento {
    PedidoRefaturado pedido;
    RomaneioOrigem origem;
    BoletimRefaturamento boletim;
    bool zeraPendencia = false;             // undoing resets the bulletin's pending flag
};

// A plate of exactly seven characters (trimmed) gets a blank after the third; others stay;
// an empty plate is null.
db::Value formataPlacaRefaturamento(const QString& placa);
// DESC_RAFATURAMENTO from REFATURAMENTO and PENDENTE_REFATURAMENTO.
QString descricaoRefaturamento(const db::Value& refaturamento, const db::Value& pendente);

// The manifest of the bulletin's first link (by id) whose order is neither invoiced nor has a
// cancelled invoice; 0 when there is none.
qint64 RetornaRomaneioBoletim(qint64 boletim);
// Gives the order a manifest: the bulletin's, or a new one released for invoicing and dispatch
// with the source manifest's vehicle; links order, bulletin and manifest. All of it commits
// together or not at all (inside a caller's transaction it stays under a savepoint of its own).
// Failures raise std::runtime_error with the user's message.
void GeraRomaneioPedidoRefaturado(const ContextoRefaturamento& ctx, qint64 boletim, qint64 pedido);
// Records the link once (a second call for the same three keys adds nothing).
void VinculaPedidoRefaturadoBoletim(qint64 romaneio, qint64 pedido, qint64 boletim);
// Removes the re-invoiced order, its items and its link (and, with the flag, the bulletin's
// pending mark) in one transaction; then refreshes the bulletin record.
void DesfazPedidoRefaturado(ContextoRefaturamento& ctx, qint64 pedido);
void AtualizaPendenciaRefaturamento(ContextoRefaturamento& ctx);

} // namespace korva::manifests

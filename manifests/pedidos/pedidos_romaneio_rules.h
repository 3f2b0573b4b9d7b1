#pragma once
// Decisions of the orders page of the manifest detail: which of its actions a manifest
// refuses and with what message, and whether the list opens its order buttons.
#include "manifests/romaneio_save_chain.h"
#include <QString>
#include <functional>
#include <optional>

namespace korva::manifests::pedidos {

// A refused action: the message box to show before the action stops.
using Recusa = RomaneioRefusal;

enum class Acao { Detalhes, Remover, Mover };

// What an action reads of the page; the checks that need the database come as callables
// and run only when the earlier checks passed.
struct EstadoCarga {
    bool semPedidos = false;
    bool cancelado = false;
    std::function<bool()> permiteRemover;      // removal only
    std::function<bool()> semRoteirizacao;     // moves only: the current order's manifest
};

std::optional<Recusa> recusaAcao(Acao acao, const EstadoCarga& estado);

// The refusal of an order whose items are already in dispatch.
Recusa recusaItensExpedidos();

// The consulted order is no longer where the page listed it (deleted or changed meanwhile).
Recusa recusaPedidoNaoEncontrado();

// Removal, consultation, the two loading-order buttons and the removal column of an
// existing manifest, for the invoicing form "R": open while orders remain to invoice or
// the manifest is not invoiced, closed otherwise; other forms keep them as they are.
std::optional<bool> pedidosLiberados(const QString& formaFaturamento, qint64 possuiPedidoSemFaturar,
                                     qint64 sequencialNotaSaida);

} // namespace korva::manifests::pedidos

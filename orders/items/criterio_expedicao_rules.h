#pragma once
// The shipping criteria of an order item without widgets: how the kind radios stand after the
// item's criteria, the kind of a new criterion, the checks of the criterion dialog and the cap
// of the criteria's quantities by the item's quantity in units. A refusal throws
// detalhe::PedidoRecusado (text, icon, buttons and the control to focus).
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/value.h"
#include <QString>
#include <optional>

namespace korva::orders::items {

// The two kind radios ("Data de Produção", "Data de Validade").
struct RadiosCriterio {
    bool habilitados = true;
    bool producao = false, validade = false;
};
// ConfiguraCriterioExpedicao: without criteria (no first kind) the radios are enabled and keep
// their checks; with criteria they are locked and checked from the first one ('P' production,
// 'V' validity, neither for a lot).
RadiosCriterio radiosCriterio(const std::optional<QString>& primeiroCriterio, const RadiosCriterio& atual);
// The kind stored for a criterion: 'P', 'V', or 'L' (no radio checked).
QString tipoCriterio(bool producao, bool validade);

// The refusals of the criterion buttons: a campaign item gets its criteria automatically, and
// automatic criteria are neither changed nor deleted here (warnings with the single button "Yes").
void recusaCriterioCampanha(const db::Value& idCampanhaFifo);
enum class AcaoCriterio { Alterar, Excluir };
void recusaCriterioAutomatico(const db::Value& automatico, AcaoCriterio acao);

// What the criterion dialog holds when it saves (the edits' objectNames are the focus).
struct DialogoCriterio {
    bool painelData = false, painelLote = true;
    db::Value dataInicial, dataFinal;
    QString numeroLote;
};
// Dates (both present, the end not before the start) when the date panel shows; otherwise a lot
// number when the lot panel shows.
void validaDialogoCriterio(const DialogoCriterio& d);

// The quantity the item's criteria would hold: the stored ones, less the criterion being changed
// (its stored quantity, exactly), plus the quantity typed.
double totalCriterios(double armazenados, std::optional<double> anterior, double digitada);
// An item in units ('U') takes criteria up to its quantity in units (kits counted by their
// components); items in kilos take any quantity.
void validaQuantidadeCriterio(const QString& tipoUnidade, double total, double quantidadePedido);

} // namespace korva::orders::items

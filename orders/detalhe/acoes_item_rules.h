#pragma once
// Rules of the item actions of the order detail (add, change, delete, cuts): the guard of a new
// item in mix mode, the locks of the order's client and representative while it has items and
// the refusal of a cut for an item in dispatch.
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// The message that refuses a new item (nothing when it may be added): in mix mode the planned
// quantity as typed, trimmed, may be neither empty nor "0".
std::optional<QString> recusaAdicionaItem(bool modoMix, const QString& quantidadePrevistaDigitada);

// Who may still change the order's parties after the item entry closed.
struct TravaPartesItens {
    bool editsHabilitados = true;         // the representative and client edits (white when enabled)
    bool clienteHabilitado = true;        // the client's search button
    bool representanteHabilitado = true;  // the representative's search button
    bool operator==(const TravaPartesItens&) const = default;
};
// With items nothing may change; without them everything, except the representative's search
// for a representative typing in a company that filters by team ('E'), unless a supervisor ('S')
// or manager ('G').
TravaPartesItens travaPartesItens(bool temItens, const QString& filtroDigitacaoPedido, bool representanteDigitando,
                                  const QString& tipoRepresentante);

// The item as the cut check reads it: no row (the item is gone), or its product text and the
// number of its lots read at dispatch.
struct ItemParaCorte {
    bool existe = false;
    QString produto;   // code + " - " + description
    int lotes = 0;
};
// The refusal of a cut (nothing when the cut may go on): an item with at least one lot read is
// in dispatch.
std::optional<QString> recusaCorteItem(const ItemParaCorte& item);

} // namespace korva::orders::detalhe

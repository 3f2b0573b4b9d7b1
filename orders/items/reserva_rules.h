#pragma once
// Rules of an item's box and pallet reservations, without widgets: the figures of the item form's
// " Reservas " group, the walk that spreads what the item still misses over the pallets chosen,
// and the message naming what was taken by someone else meanwhile.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace korva::orders::items {

// A quantity as the reservations count it: its whole part.
qint64 inteiroReserva(double v);

// "Total do Ítem:" and "Faltam:" of the item form: the item's quantity Q and what it misses,
// Q − R ("00"), "0" when less than 1. R: the item's reserved boxes (pallets and single boxes).
struct TotaisReserva {
    QString totalItem, faltam;
};
TotaisReserva totaisReserva(double quantidade, double totalReserva);
// Q − R, whole numbers.
qint64 faltaReservar(double quantidade, double totalReserva);

// A pallet chosen in the dialog, with the boxes it still has free (none: no longer free).
struct PalletEscolhido {
    qint64 pallet = 0;
    std::optional<qint64> disponivel;
};
struct ReservaPallet {
    qint64 pallet = 0;
    qint64 quantidade = 0;
};
// The pallets reserved and those the walk reached that were taken meanwhile.
struct CaminhoPallets {
    std::vector<ReservaPallet> reservas;
    std::vector<qint64> tomados;
};
// Walks the chosen pallets in the dialog's order while something is missing: each free pallet
// is reserved for its free boxes, at most what is missing, and what is missing drops by its
// free boxes; a pallet no longer free is skipped (and named); the walk stops at 0 or below.
CaminhoPallets caminhaPallets(qint64 faltam, const std::vector<PalletEscolhido>& escolhidos);

// The warning after a reservation that skipped what was no longer free (empty: nothing skipped).
QString mensagemCaixasTomadas(const QStringList& caixas);
QString mensagemPalletsTomados(const std::vector<qint64>& pallets);

} // namespace korva::orders::items

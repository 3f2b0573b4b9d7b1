#pragma once
// Statements of an item's box and pallet reservations: the item form's lists, the free stock the
// two dialogs offer, the deletes, and the reservation writers (one transaction each: what is
// chosen is reserved only while still free by the dialogs' own conditions).
#include "orders/items/reserva_rules.h"
#include "platform/db/value.h"
#include <QStringList>
#include <vector>

namespace korva::db { class Database; }

namespace korva::orders::items::sql {

// The item form's queries, parameter SEQUENCIAL_ITEM_PEDIDO: the item's pallet reservations
// (Q_ReservaPallet), box reservations (Q_ReservaCaixa), and their total (Q_Reserva, TOTAL_RESERVA).
QStringList reservasPallet();
QStringList reservasCaixa();
QStringList totalReserva();

// The dialogs' selection queries, parameter SEQUENCIAL_PRODUTO: the product's free boxes and
// free pallets. The line kFiltroReserva is where a search puts its condition (filtroCaixa /
// filtroPallet, parameter PESQUISA: '%' + text + '%').
extern const QString kFiltroReserva;
// The free boxes are read a page at a time (parameters APOS and LIMITE, see PaginasCaixas).
QStringList caixasLivres();
QStringList palletsLivres();
QString filtroCaixa();
QString filtroPallet();

void excluiReservaPallet(const db::Value& id);
void excluiReservaCaixa(const db::Value& id);

// A box chosen in the box dialog: its key, the pallet it was shown on and its number.
struct CaixaEscolhida {
    qint64 caixa = 0, pallet = 0;
    QString numero;
};
struct ResultadoCaixas {
    std::vector<qint64> reservadas;   // keys of the boxes reserved, in the dialog's order
    QStringList tomadas;              // numbers of the boxes no longer free
};
// Reserves for the item the chosen boxes still free, in one transaction: the pallets of the boxes
// are locked (ascending), then the boxes (ascending), and each box is reserved only when the
// dialog's conditions still hold for it on the pallet it was shown on.
ResultadoCaixas reservaCaixas(db::Database& d, const db::Value& item, const db::Value& produto,
                              const std::vector<CaixaEscolhida>& caixas);

struct ResultadoPallets {
    std::vector<ReservaPallet> reservas;
    std::vector<qint64> tomados;
};
// Reserves for the item, in one transaction, the chosen pallets (in the dialog's order) for what
// the item of `quantidade` still misses: the item is locked, then the pallets (ascending); what
// is reserved and what each pallet has free are read after the locks.
ResultadoPallets reservaPallets(db::Database& d, const db::Value& item, const db::Value& produto, double quantidade,
                                const std::vector<qint64>& pallets);

} // namespace korva::orders::items::sql

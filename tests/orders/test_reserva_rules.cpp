// The reservation and sales-order rules as tables: the item form's "Total do Ítem:" and
// "Faltam:", the pallet walk, and the sales order's switch and locks.
#include "orders/items/ordem_venda_rules.h"
#include "orders/items/reserva_rules.h"
#include <gtest/gtest.h>

using namespace korva::orders::items;

TEST(ReservaRules, TotalAndMissing)
{
    // A one-digit quantity gets a leading zero, so 20 less 12 gives "08", but nothing left to
    // reserve is a bare "0", even where the total reads "00". Reserving 25 of 20 stops at "0"
    // instead of going negative, and the fraction of 20.9 is dropped, not rounded.
    struct Caso { double q, r; const char* total; const char* faltam; } casos[] = {
        {20, 0, "20", "20"}, {20, 12, "20", "08"}, {20, 20, "20", "0"}, {20, 25, "20", "0"},
        {5, 0, "05", "05"}, {20, 19, "20", "01"}, {20.9, 0, "20", "20"}, {0, 0, "00", "0"}, {120, 3, "120", "117"},
    };
    for (const Caso& c : casos) {
        const TotaisReserva t = totaisReserva(c.q, c.r);
        EXPECT_EQ(t.totalItem.toStdString(), c.total) << c.q << " - " << c.r;
        EXPECT_EQ(t.faltam.toStdString(), c.faltam) << c.q << " - " << c.r;
    }
}

TEST(ReservaRules, PalletWalk)
{
    using P = std::vector<PalletEscolhido>;
    // Each chosen pallet gives the smaller of its balance and what is still missing: for 20,
    // pallet 1 gives its 12 and pallet 2 only 8 of its 12. A pallet with no value or with zero
    // goes to tomados and covers nothing. The walk ends once nothing is missing, so pallet 3 of
    // the third case is not named.
    struct Caso {
        const char* what;
        qint64 faltam;
        P escolhidos;
        std::vector<std::pair<qint64, qint64>> reservas;
        std::vector<qint64> tomados;
    } casos[] = {
        {"12 and 12 for 20", 20, P{{1, 12}, {2, 12}}, {{1, 12}, {2, 8}}, {}},
        {"nothing missing", 0, P{{1, 12}}, {}, {}},
        {"stops once covered", 12, P{{1, 12}, {2, 12}, {3, std::nullopt}}, {{1, 12}}, {}},
        {"a taken pallet is skipped and named", 20, P{{1, std::nullopt}, {2, 12}, {3, 0}, {4, 12}}, {{2, 12}, {4, 8}}, {1, 3}},
        {"a small pallet leaves more for the next", 20, P{{1, 5}, {2, 30}}, {{1, 5}, {2, 15}}, {}},
    };
    for (const Caso& c : casos) {
        const CaminhoPallets r = caminhaPallets(c.faltam, c.escolhidos);
        // Comparing the pairs as a vector also checks their order, which follows the order of
        // choice.
        std::vector<std::pair<qint64, qint64>> got;
        for (const ReservaPallet& p : r.reservas)
            got.push_back({p.pallet, p.quantidade});
        EXPECT_EQ(got, c.reservas) << c.what;
        EXPECT_EQ(r.tomados, c.tomados) << c.what;
    }
}

TEST(OrdemVendaRules, SwitchingTheValidationOff)
{
    // The switch acts on the sales order at expedido 0; -1 is refused just like 1. Clearing needs
    // both the tick and the row in edit.
    struct Caso { int expedido; bool marcado, emEdicao, aplica, habilita, limpa; } casos[] = {
        {0, true, true, true, false, true},     // ticked on an item being typed: cleared and locked
        {0, true, false, true, false, false},   // ticked on a row not in edit: locked, kept
        {0, false, true, true, true, false},    // cleared: unlocked
        {1, true, true, false, false, false},   // shipped: only the flag changes
        {-1, true, true, false, false, false},
    };
    for (const Caso& c : casos) {
        const DesativarOrdemVenda d = desativarValidacaoOrdemVenda(c.expedido, c.marcado, c.emEdicao);
        EXPECT_EQ(d.aplica, c.aplica) << c.expedido << c.marcado << c.emEdicao;
        EXPECT_EQ(d.habilitaOrdemVenda, c.habilita) << c.expedido << c.marcado << c.emEdicao;
        EXPECT_EQ(d.limpaOrdemVenda, c.limpa) << c.expedido << c.marcado << c.emEdicao;
    }
    EXPECT_TRUE(ordemVendaDestinoEditavel(true, 0));
    // Unlike the switch above, the destination stays editable at -1.
    EXPECT_TRUE(ordemVendaDestinoEditavel(true, -1));
    EXPECT_FALSE(ordemVendaDestinoEditavel(true, 1));
    EXPECT_FALSE(ordemVendaDestinoEditavel(false, 0));
}

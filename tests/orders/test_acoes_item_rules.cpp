// Rules of the order detail's item actions as tables: the planned-quantity guard of a new item,
// the lock of the client and representative by the order's items and the representative's type,
// and the cut refused for an item in dispatch.
#include "orders/detalhe/acoes_item_rules.h"
#include <gtest/gtest.h>

using namespace korva::orders::detalhe;

TEST(AcoesItemRules, ANewItemOfAMixOrderNeedsItsPlannedQuantity)
{
    const QString msg = QString::fromUtf8("Por favor Informe a Quantidade Prevista, não pode ser 0");
    struct Caso { bool mix; const char* digitado; bool recusa; };
    const Caso casos[] = {
        {true, "", true}, {true, "   ", true}, {true, "0", true}, {true, " 0 ", true},
        {true, "0,5", false}, {true, "00", false}, {true, "12", false},
        {false, "", false}, {false, "0", false},
    };
    for (const Caso& c : casos) {
        const auto r = recusaAdicionaItem(c.mix, QString::fromLatin1(c.digitado));
        EXPECT_EQ(r.has_value(), c.recusa) << c.mix << " '" << c.digitado << "'";
        if (r) {
            EXPECT_EQ(*r, msg);
        }
    }
}

TEST(AcoesItemRules, PartiesAreLockedWhileTheOrderHasItems)
{
    struct Caso { bool itens; const char* filtro; bool digitando; const char* tipo; TravaPartesItens esperado; };
    const TravaPartesItens livre{true, true, true}, travado{false, false, false}, semBusca{true, true, false};
    const Caso casos[] = {
        {true, "R", false, "", travado},
        {true, "E", true, "S", travado},
        {false, "R", false, "", livre},
        {false, "R", true, "V", livre},      // only a company typing by team keeps its representatives
        {false, "E", false, "V", livre},     // nor a user who is not a representative
        {false, "E", true, "V", semBusca},
        {false, "E", true, "", semBusca},
        {false, "E", true, "S", livre},      // a supervisor
        {false, "E", true, "G", livre},      // a manager
    };
    for (const Caso& c : casos)
        EXPECT_EQ(travaPartesItens(c.itens, c.filtro, c.digitando, c.tipo), c.esperado)
            << c.itens << c.filtro << c.digitando << c.tipo;
}

TEST(AcoesItemRules, ACutIsRefusedForAnItemWithALotRead)
{
    EXPECT_FALSE(recusaCorteItem({false, "", 0})) << "an item that is gone";
    EXPECT_FALSE(recusaCorteItem({true, "P1 - PICANHA", 0}));
    for (int lotes : {1, 3}) {
        const auto r = recusaCorteItem({true, "P1 - PICANHA", lotes});
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, QString::fromUtf8("ATENÇÃO: O produto P1 - PICANHA encontra-se em expedição! Não será possível "
                                         "realizar o corte de produtos."));
    }
}

// The shipping criteria without widgets: the kind radios after the item's criteria, the checks
// of the criterion dialog, the cap of the criteria by the item's quantity in units (kits counted
// by their components, a changed criterion taken back exactly) and the refusals of campaign and
// automatic criteria.
#include "orders/items/criterio_expedicao_rules.h"
#include "orders/items/criterio_expedicao_sql.h"
#include "tests/orders/recusa_rule.h"
#include "tests/support/test_db.h"
#include <QDateTime>

using namespace korva;
using namespace korva::orders::items;
using orders::detalhe::PedidoRecusado;
using db::Value;

namespace {

using test::recusa;

TEST(CriterioExpedicao, TheFirstCriterionLocksTheRadiosToItsKind)
{
    // The three flags are, in order, enabled, production checked and expiry checked.
    struct Caso {
        std::optional<QString> primeiro;
        RadiosCriterio atual, esperado;
    };
    // Without a criterion the radios come back enabled even if they were locked before, as the
    // second case shows, and the user's choice is kept. With one, the current checks are ignored:
    // P and V set their own radio, and L leaves both off because a lot has no radio.
    const Caso casos[] = {
        // no criteria: enabled, the checks as they stand
        {std::nullopt, {true, true, false}, {true, true, false}},
        {std::nullopt, {false, false, true}, {true, false, true}},
        {std::nullopt, {true, false, false}, {true, false, false}},
        // criteria: locked and checked from the first one
        {QString("P"), {true, false, true}, {false, true, false}},
        {QString("V"), {true, true, false}, {false, false, true}},
        {QString("L"), {true, true, false}, {false, false, false}},
    };
    for (const Caso& c : casos) {
        const RadiosCriterio r = radiosCriterio(c.primeiro, c.atual);
        EXPECT_EQ(r.habilitados, c.esperado.habilitados) << c.primeiro.value_or("-").toStdString();
        EXPECT_EQ(r.producao, c.esperado.producao) << c.primeiro.value_or("-").toStdString();
        EXPECT_EQ(r.validade, c.esperado.validade) << c.primeiro.value_or("-").toStdString();
    }
    // The way back from radios to the stored letter: neither one checked means a lot, which fits
    // the state that L produces above.
    EXPECT_EQ(tipoCriterio(true, false), "P");
    EXPECT_EQ(tipoCriterio(false, true), "V");
    EXPECT_EQ(tipoCriterio(false, false), "L");
}

TEST(CriterioExpedicao, TheDialogAsksForDatesOrALot)
{
    // An invalid time beside a valid date becomes midnight, so two values of the same day compare
    // equal.
    const Value d10(QDateTime(QDate(2024, 5, 10), QTime())), d11(QDateTime(QDate(2024, 5, 11), QTime()));
    struct Caso {
        DialogoCriterio d;
        const char* mensagem;   // none: accepted
        const char* foco;
    };
    // Equal dates pass although the message speaks of a smaller one; only a start after the end is
    // refused. With the date panel hidden the missing dates don't matter and the lot is checked
    // instead, where blanks alone count as empty, unlike the justification of a cut.
    const Caso casos[] = {
        {{true, true, Value(), d11, ""}, "Data Inicial Deve Ser Preenchida.", "edtDataInicial"},
        {{true, true, d10, Value(), ""}, "Data Final Deve Ser Preenchida.", "edtDataFinal"},
        {{true, true, d11, d10, ""}, "Data Inicial Deve Ser Menor Que a Data Final", "edtDataInicial"},
        {{true, true, d10, d10, ""}, nullptr, nullptr},   // a one-day range
        {{true, true, d10, d11, ""}, nullptr, nullptr},
        // a lot criterion (the date panel hidden)
        {{false, true, Value(), Value(), "  "}, "Número do Lote dev ser Preenchido.", "edtNumeroLote"},
        {{false, true, Value(), Value(), "L-77"}, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = recusa([&] { validaDialogoCriterio(c.d); });
        // An accepted case must give no refusal at all, and the loop goes on before the expected
        // text, which is null here, is used.
        if (!c.mensagem) {
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->icon, ui::MsgKind::Information);
        EXPECT_EQ(r->focus, QStringList{c.foco});
    }
}

TEST(CriterioExpedicao, CriteriaOfAnItemInUnitsStayWithinItsQuantity)
{
    // The previous quantity is empty for a new criterion and holds the stored value for a changed
    // one; the stored sum still includes that value.
    struct Caso {
        const char* tipo;
        double armazenados;
        std::optional<double> anterior;
        double digitada, pedido;
        bool aceita;
    };
    // Changing 4 to 5 gives 10 - 4 + 5 = 11 and is refused; changing 6 to 5 gives 9 and passes.
    // Reaching the limit is allowed, as 30 of 30 shows, and 31 is not. Unit P skips the cap, so
    // even 510 against 10 goes through.
    const Caso casos[] = {
        {"U", 10, std::nullopt, 1, 10, false},   // 6 and 4 of 10 take no third of 1
        {"U", 10, 4, 5, 10, false},              // nor the 4 changed to 5
        {"U", 10, 6, 5, 10, true},               // the 6 changed to 5 passes
        {"U", 0, std::nullopt, 30, 30, true},    // a kit of 3 × 2 ordered 5 times
        {"U", 0, std::nullopt, 31, 30, false},
        {"P", 10, std::nullopt, 500, 10, true},  // kilos: any quantity
        // a changed criterion gives back its own quantity exactly: 5.5 and 4.5 of 10, the 5.5 kept
        {"U", 10, 5.5, 5.5, 10, true},
        {"U", 0.3, std::nullopt, 0.0, 0.3, true},
    };
    for (const Caso& c : casos) {
        // The total is built first and then checked on its own, so the figure compared with the
        // order is also the one shown in the message.
        const double total = totalCriterios(c.armazenados, c.anterior, c.digitada);
        const auto r = recusa([&] { validaQuantidadeCriterio(c.tipo, total, c.pedido); });
        EXPECT_EQ(!r, c.aceita) << c.tipo << " " << c.armazenados << " + " << c.digitada;
    }
    // The message quotes the total, 10 + 1 = 11, and not the quantity typed. Whole numbers appear
    // without decimals.
    const auto r = recusa([] { validaQuantidadeCriterio("U", totalCriterios(10, std::nullopt, 1), 10); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QString::fromUtf8("Quantidade do critério(11) deve ser menor ou igual a quantidade do Pedido(10)!!\r\r"
                                         "Obs: Aqui é considerado a quantidade da composição do produto."));
    EXPECT_EQ(r->icon, ui::MsgKind::Warning);
    EXPECT_EQ(r->buttons, ui::Buttons{ui::Ok});
    // Fractions are kept in the text and in the comparison: 10.5 is above 10.25. The first 33
    // characters reach just past the number, to the word deve.
    EXPECT_EQ(recusa([] { validaQuantidadeCriterio("U", 10.5, 10.25); })->text.left(33),
              QString::fromUtf8("Quantidade do critério(10.5) deve"));
}

TEST(CriterioExpedicao, CampaignAndAutomaticCriteriaAreRefusedWithASingleYes)
{
    // A null campaign and a campaign of 0 both mean that the item has none, so criteria may be
    // entered by hand.
    EXPECT_FALSE(recusa([] { recusaCriterioCampanha(Value()); }));
    EXPECT_FALSE(recusa([] { recusaCriterioCampanha(Value(0)); }));
    const auto campanha = recusa([] { recusaCriterioCampanha(Value(3)); });
    ASSERT_TRUE(campanha);
    EXPECT_EQ(campanha->text, QString::fromUtf8("Para a campanha FIFO o critério de Expedição será incluido automaticamente!"));
    EXPECT_EQ(campanha->buttons, ui::Buttons{ui::Yes});
    EXPECT_EQ(campanha->icon, ui::MsgKind::Warning);
    // The automatic flag is read the same way, with 0 and null leaving the criterion free; the
    // action only changes the last word of the message.
    EXPECT_FALSE(recusa([] { recusaCriterioAutomatico(Value(0), AcaoCriterio::Alterar); }));
    EXPECT_FALSE(recusa([] { recusaCriterioAutomatico(Value(), AcaoCriterio::Excluir); }));
    EXPECT_EQ(recusa([] { recusaCriterioAutomatico(Value(1), AcaoCriterio::Alterar); })->text,
              QString::fromUtf8("Critério de Expedição incluido automaticamente, não será possível Alterar !"));
    const auto exclui = recusa([] { recusaCriterioAutomatico(Value(1), AcaoCriterio::Excluir); });
    EXPECT_EQ(exclui->text, QString::fromUtf8("Critério de Expedição incluido automaticamente, não será possível Excluir !"));
    EXPECT_EQ(exclui->buttons, ui::Buttons{ui::Yes});
}

class CriterioSql : public test::DbTest {};

// The item's quantity in units: a kit counts its components, an item in kilos nothing; the
// criteria's stored sum.
TEST_F(CriterioSql, TheItemsUnitsCountAKitsComponents)
{
    // Product 1 is a kit of three components, 2 of each, and product 2 has no composition. Each is
    // ordered once in units and once in kilos, so the unit and the composition can be told apart.
    // Items 3 and 4 get no criteria.
    admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (1, 'KIT', 'KIT'), (2, 'P2', 'SIMPLES');
INSERT INTO korva_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade) VALUES (1, 11, 2), (1, 12, 2), (1, 13, 2);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, tipo_unidade_medida)
  VALUES (1, 1, 1, 5, 'U'), (2, 1, 2, 10, 'U'), (3, 1, 1, 5, 'P'), (4, 1, 2, 7.5, 'P');
INSERT INTO korva_ven.criterio_expedicao (id_criterio_expedicao, sequencial_item_pedido, quantidade)
  VALUES (1, 2, 6), (2, 2, 4), (3, 1, 2.5);
)SQL");
    // 5 kits × (2 + 2 + 2) = 30 units. Item 2 has no components and counts its own 10.
    EXPECT_DOUBLE_EQ(sql::quantidadeItemUnidades(Value(1)), 30);
    EXPECT_DOUBLE_EQ(sql::quantidadeItemUnidades(Value(2)), 10);
    // The same 5 kits ordered in kilos give 0, so the unit decides before the composition is
    // counted.
    EXPECT_DOUBLE_EQ(sql::quantidadeItemUnidades(Value(3)), 0);
    EXPECT_DOUBLE_EQ(sql::quantidadeItemUnidades(Value(4)), 0);
    // An item that doesn't exist gives 0 as well, not an error.
    EXPECT_DOUBLE_EQ(sql::quantidadeItemUnidades(Value(99)), 0);
    // 6 + 4 from two rows. The sum over no rows, for item 3 below, comes out as 0 and not as null.
    EXPECT_DOUBLE_EQ(sql::quantidadeCriterios(Value(2)), 10);
    EXPECT_DOUBLE_EQ(sql::quantidadeCriterios(Value(1)), 2.5);
    EXPECT_DOUBLE_EQ(sql::quantidadeCriterios(Value(3)), 0);
}

} // namespace

// The item's commission and stock rules as tables, without widgets or database: the user's
// right to change the commission by mode, the commission proposed on new and existing items,
// the stock box of a showing, the date the commercial stock is asked for, and the campaign exit.
#include "orders/items/item_comissao_rules.h"
#include "orders/items/item_estoque_rules.h"
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::orders::items;
using orders::detalhe::PedidoRecusado;

namespace {
// The accented messages are plain UTF-8 bytes, so they are compared through QString::fromUtf8, and
// a changed accent or space fails the test.
const char* kReduzir = "Usuário não possui permissão para reduzir o percentual de comissão!";
const char* kAumentar = "Usuário não possui permissão para aumentar o percentual de comissão!";
const char* kTipo = "Verifique a configuração do Tipo de Comissão do Agente: !";
} // namespace

// The proposed commission is fixed at 3.0, so 2.5, 3.0 and 3.5 fall below, on and above it. In
// mode 0 only 2.5 is refused and in mode 1 only 3.5, while an equal value passes in both. The rows
// with visualiza 0 and 2 show that only the value 1 brings the mode into play.
TEST(ItemComissaoRegras, ThePermissionByModeAgainstTheProposedCommission)
{
    // A null mensagem means that no refusal is expected; otherwise it is the exact text of the
    // refusal.
    struct Caso { int visualiza, modo; double valor; const char* mensagem; };
    const Caso casos[] = {
        // mode 0: keep or raise
        {1, 0, 2.5, kReduzir}, {1, 0, 3.0, nullptr}, {1, 0, 3.5, nullptr},
        // mode 1: keep or reduce
        {1, 1, 2.5, nullptr}, {1, 1, 3.0, nullptr}, {1, 1, 3.5, kAumentar},
        // any other mode: free
        {1, 2, 2.5, nullptr}, {1, 2, 3.5, nullptr}, {1, -1, 0, nullptr},
        // a user who does not see commissions passes with anything
        {0, 0, 0, nullptr}, {0, 1, 99, nullptr}, {2, 0, 0, nullptr},
    };
    for (const auto& c : casos) {
        const auto r = recusaComissao({c.visualiza, c.modo}, c.valor, 3.0);
        const std::string id = std::to_string(c.visualiza) + "/" + std::to_string(c.modo) + "/" + std::to_string(c.valor);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << id;
            continue;
        }
        // This must be an ASSERT, because the lines below dereference the optional; a failure ends
        // the test and leaves the remaining rows unchecked.
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->text, QString::fromUtf8(c.mensagem)) << id;
        EXPECT_EQ(r->icon, ui::MsgKind::Information);
        EXPECT_EQ(r->buttons, ui::Buttons{ui::Ok});
    }
}

TEST(ItemComissaoRegras, TheCommissionShowsWhereTheCompanyAndTheUserLetIt)
{
    // The two configurations differ only in their last field, so that flag alone explains the
    // different results for the same user.
    const ConfigComissao altera{0, db::Value(1), db::Value("C"), 1};
    const ConfigComissao naoAltera{0, db::Value(1), db::Value("C"), 0};
    EXPECT_TRUE(comissaoVisivel(altera, {1, 0}));
    EXPECT_FALSE(comissaoVisivel(altera, {0, 0}));
    EXPECT_FALSE(comissaoVisivel(naoAltera, {1, 0}));
    EXPECT_FALSE(comissaoVisivel(std::nullopt, {1, 0})) << "an order without a valid category";
}

TEST(ItemComissaoRegras, TheProposedCommissionOnNewAndExistingItems)
{
    const ConfigComissao c{0, db::Value(4), db::Value("C"), 1};
    // The expected grava equals novo or nula: the proposal goes into a new item or one whose
    // commission is null, and an existing item that already has a commission keeps it.
    struct Caso { bool novo, nula; bool grava; };
    for (const Caso& k : {Caso{true, true, true}, Caso{true, false, true}, Caso{false, true, true}, Caso{false, false, false}}) {
        const auto p = comissaoPadrao(c, {1, 0}, db::Value(3.25), k.novo, k.nula);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->proposta, 3.25);
        EXPECT_EQ(p->gravaNoItem, k.grava) << k.novo << k.nula;
    }
    EXPECT_FALSE(comissaoPadrao(c, {0, 0}, db::Value(3.25), true, true)) << "not shown: nothing proposed";
    // The user may see commissions here, but the configuration's last flag is 0, which is enough
    // for nothing to be proposed.
    EXPECT_FALSE(comissaoPadrao(ConfigComissao{0, db::Value(4), db::Value("C"), 0}, {1, 0}, db::Value(3.25), true, true));
}

TEST(ItemComissaoRegras, AMissingProposalStopsOnlyAnItemCommissionOfATypeNotOfCompositionR)
{
    // A refusal needs three things at once: utilizaPedido 0, a type that is not null and a
    // composition other than 'R'. Each accepted row breaks one of them, or has neither type nor
    // composition.
    struct Caso { int utilizaPedido; db::Value tipo, composicao; bool recusa; };
    const Caso casos[] = {
        {0, db::Value(4), db::Value("C"), true},
        {0, db::Value(4), db::Value(), true},    // a type without composition is not 'R'
        {0, db::Value(4), db::Value("R"), false},
        {0, db::Value(), db::Value(), false},    // the agent has no type
        {1, db::Value(4), db::Value("C"), false},   // the commission is the order's
    };
    for (const auto& k : casos) {
        const ConfigComissao c{k.utilizaPedido, k.tipo, k.composicao, 1};
        if (k.recusa) {
            try {
                comissaoPadrao(c, {1, 0}, db::Value(), true, true);
                // Reached only when the call did not throw. ADD_FAILURE records the failure
                // without throwing, so the catch below cannot swallow it.
                ADD_FAILURE() << "refused: " << k.composicao.toString().toStdString();
            } catch (const PedidoRecusado& r) {
                EXPECT_EQ(r.recusa.text, QString::fromUtf8(kTipo));
                EXPECT_EQ(r.recusa.icon, ui::MsgKind::Warning);
            }
            continue;
        }
        const auto p = comissaoPadrao(c, {1, 0}, db::Value(), true, true);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->proposta, 0) << "a missing proposal counts as 0";
        EXPECT_TRUE(p->gravaNoItem);
    }
}

TEST(ItemEstoqueRegras, TheStockBoxOfAShowing)
{
    // A new item gets a box whatever its mode; an existing one only in mode "L". The box is then
    // Cota when cota is set and verifica is neither null nor 0, else Comercial. So {true, "L",
    // true, 0} gives Comercial, and a new item with verifica 2 gives Cota.
    struct Caso { bool existente; const char* modo; bool cota; db::Value verifica; CaixaEstoque caixa; };
    const Caso casos[] = {
        {true, "B", true, db::Value(1), CaixaEstoque::Nenhuma},
        {true, "", false, db::Value(), CaixaEstoque::Nenhuma},
        {true, "L", true, db::Value(1), CaixaEstoque::Cota},
        {true, "L", false, db::Value(1), CaixaEstoque::Comercial},
        {true, "L", true, db::Value(0), CaixaEstoque::Comercial},
        {true, "L", true, db::Value(), CaixaEstoque::Comercial},   // no row of the user
        {false, "B", true, db::Value(2), CaixaEstoque::Cota},     // a new item shows a box
        {false, "", false, db::Value(), CaixaEstoque::Comercial},
    };
    for (const auto& c : casos)
        EXPECT_EQ(caixaEstoque(c.existente, QString::fromLatin1(c.modo), c.cota, c.verifica), c.caixa)
            << c.existente << c.modo << c.cota;
}

TEST(ItemEstoqueRegras, TheShippingDateFallsBackToDeliveryThenToTheServersDay)
{
    // The two dates differ, so a result taken from the wrong argument cannot pass unnoticed.
    const db::Value embarque(QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    const db::Value entrega(QDateTime(QDate(2024, 5, 22), QTime(0, 0)));
    EXPECT_EQ(dataEmbarqueEstoque(embarque, entrega).toDateTime(), embarque.toDateTime());
    EXPECT_EQ(dataEmbarqueEstoque(db::Value(), entrega).toDateTime(), entrega.toDateTime());
    EXPECT_TRUE(dataEmbarqueEstoque(db::Value(), db::Value()).isNull()) << "null: the statement asks for the server's day";
}

// The steps share the two counters and the vigente flag, which the lambdas capture by reference,
// so their order matters: counts add up from step to step and a changed flag applies to each later
// call.
TEST(ItemEstoqueRegras, TheCampaignExit)
{
    int consultas = 0, limpezas = 0;
    bool vigente = true;
    ConsultaCampanha c;
    // Only campaign 6 exists. An empty optional means not found, which differs from a campaign
    // found with an empty description.
    c.descricao = [&](const db::Value& id) -> std::optional<db::Value> {
        ++consultas;
        if (id.toInt() == 6)
            return db::Value("QUEIMA MAIO");
        return std::nullopt;
    };
    c.vigente = [&] { return vigente; };
    auto limpa = [&] { ++limpezas; };

    // no campaign (null or 0): the description is emptied, no price, no look-up
    for (const db::Value& v : {db::Value(), db::Value(0)}) {
        const auto s = saidaCampanha(v, true, c, limpa);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->descricao.toString().isEmpty());
        EXPECT_FALSE(s->reprecifica);
    }
    // This has to come before the first call with campaign 6, which raises the count.
    EXPECT_EQ(consultas, 0);

    // found and valid: its description, priced again
    auto s = saidaCampanha(db::Value(6), true, c, limpa);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->descricao.toString(), "QUEIMA MAIO");
    EXPECT_TRUE(s->reprecifica);

    // found, not valid on the issue date
    vigente = false;
    try {
        saidaCampanha(db::Value(6), true, c, limpa);
        ADD_FAILURE() << "out of date";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa.text, "Data de vigência da campanha 6 está fora da data de emissão deste pedido!");
        EXPECT_EQ(r.recusa.focus, QStringList{"edtI_CamanhaFIFO"});
        EXPECT_EQ(r.recusa.icon, ui::MsgKind::Warning);
    }
    // An out-of-date campaign is refused without calling limpa; only the campaign that is not
    // found below does so.
    EXPECT_EQ(limpezas, 0);

    // not found: cleared and refused where the edit can take the focus, else nothing
    try {
        // vigente is still false here, yet the expected message is the one for a missing campaign,
        // so not being found takes precedence over being out of date.
        saidaCampanha(db::Value(7), true, c, limpa);
        ADD_FAILURE() << "no campaign 7";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa.text, "Não foi localizado Campanha. Por favor verifique.");
        EXPECT_EQ(r.recusa.focus, QStringList{"edtI_CamanhaFIFO"});
    }
    EXPECT_EQ(limpezas, 1);
    // With false as the second argument the same missing campaign gives an empty result instead of
    // an exception, and limpa is not called, so the count stays at 1.
    EXPECT_FALSE(saidaCampanha(db::Value(7), false, c, limpa));
    EXPECT_EQ(limpezas, 1);
}

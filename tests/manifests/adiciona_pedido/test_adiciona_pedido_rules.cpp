// The add-order dialogs' rules as tables, without widgets.
#include "manifests/adiciona_pedido/adiciona_pedido_politica.h"
#include "manifests/adiciona_pedido/adiciona_pedido_rules.h"
#include <gtest/gtest.h>

using namespace korva::manifests::adiciona_pedido;
using korva::ui::MsgKind;

namespace {

// Checks the dialogs' decisions as plain functions, with values going in and a decision, text or
// refusal coming out, so neither a database nor a window is needed. The Marchant and panel button
// rules run through tables of cases, with the case named in the failure output.
// marchantCarregamento reports a refusal by throwing AcaoRecusada, so its loop treats a normal
// return and an exception as the two possible outcomes. The remaining tests compare single calls:
// cost objects, numbering, messages and array literals.
struct CasoMarchant {
    const char* nome;
    Acao acao;
    std::vector<PedidoMarchant> pedidos;
    bool emTrabalho;
    int noRomaneio;
    std::optional<Recusa> recusa;   // none: every order goes on
    const char* atual = nullptr;    // composition at the cursor; none: the first order's
};

// The third value decides, not the letter alone: repasseSemMarchant has an 'R' with 0 and may be
// added together with comum, while marchant with 1 may not.
const PedidoMarchant comum{1, "S", 0};
const PedidoMarchant marchant{2, "R", 1};
const PedidoMarchant marchant2{3, "R", 2};
const PedidoMarchant repasseSemMarchant{4, "R", 0};   // composition 'R' but no Marchant order that day

} // namespace

TEST(AdicionaPedidoRules, MarchantOfTheLoadingDialog)
{
    // The two refusals differ in text and in kind, and the loop compares both: an Error for the
    // mix within one add, an Information for a manifest that already has its Marchant order.
    const Recusa porRomaneio{marchantPorRomaneio, MsgKind::Error};
    const Recusa jaTem{romaneioComMarchantCarregamento, MsgKind::Information};
    // After the orders come whether a manifest is already being worked on and how many Marchant
    // orders it has. The same pair {comum, marchant} with false and 0 is refused under Adiciona
    // and passes under AdicionaTodos, which refuses from the second Marchant order on.
    const std::vector<CasoMarchant> casos{
        {"one Marchant order alone", Acao::Adiciona, {marchant}, false, 0, std::nullopt},
        {"Marchant with another", Acao::Adiciona, {comum, marchant}, false, 0, porRomaneio},
        {"two Marchant orders", Acao::Adiciona, {marchant, marchant2}, false, 0, porRomaneio},
        {"composition R without Marchant count", Acao::Adiciona, {comum, repasseSemMarchant}, false, 0, std::nullopt},
        {"ordinary orders into a manifest with a Marchant order", Acao::Adiciona, {comum}, true, 1, std::nullopt},
        {"Marchant into a manifest with one", Acao::Adiciona, {marchant}, true, 1, jaTem},
        {">> with one Marchant among others", Acao::AdicionaTodos, {comum, marchant}, false, 0, std::nullopt},
        {">> with two Marchant orders", Acao::AdicionaTodos, {marchant, comum, marchant2}, false, 0, porRomaneio},
        {">> of a Marchant order into a manifest with one", Acao::AdicionaTodos, {comum, marchant}, true, 1, jaTem},
        {">> of ordinary orders into a manifest with one", Acao::AdicionaTodos, {comum}, true, 1, std::nullopt},
        // ">" into a shown manifest with a Marchant order looks at the cursor's composition alone
        {"> with a composition-R order at the cursor", Acao::Adiciona, {repasseSemMarchant}, true, 1, jaTem},
        {"> with the cursor on an ordinary order", Acao::Adiciona, {marchant}, true, 1, std::nullopt, "S"},
        {"> with the cursor on a composition-R order", Acao::Adiciona, {comum}, true, 1, jaTem, "R"},
    };
    for (const CasoMarchant& c : casos) {
        // Without a composition of its own, a case takes that of its first order. This reads
        // front(), so a case needs at least one order.
        EntradaMarchant e{c.acao, c.pedidos, c.emTrabalho, c.noRomaneio,
                          c.atual ? QString::fromLatin1(c.atual) : c.pedidos.front().composicao};
        try {
            const DecisaoMarchant d = marchantCarregamento(e);
            // Getting here means that nothing was thrown, which is right just for the cases
            // without a refusal.
            EXPECT_FALSE(c.recusa) << c.nome;
            // An accepted add takes the orders whole; none is dropped quietly and no warning is
            // given.
            EXPECT_EQ(d.incluir.size(), c.pedidos.size()) << c.nome;
            EXPECT_FALSE(d.aviso) << c.nome;
        } catch (const AcaoRecusada& r) {
            // Must be an ASSERT, since the next line dereferences the optional.
            ASSERT_TRUE(c.recusa) << c.nome;
            EXPECT_EQ(r.recusa, *c.recusa) << c.nome;
        }
    }
}

TEST(AdicionaPedidoRules, CostObjectFirstDifferingOrder)
{
    const std::vector<ObjetoCustoPedido> pedidos{{10, true, 5}, {11, false, 0}, {12, true, 0}, {13, true, 7}};
    // Against cost object 5, order 10 matches, 11 is passed over because its flag is false, and 12
    // differs with 0. Order 13 differs too but comes later, so 12 is the one reported.
    EXPECT_EQ(objetoCustoDiferente(5, pedidos), std::optional<qint64>(12));
    EXPECT_EQ(objetoCustoDiferente(0, {{11, false, 0}, {12, true, 0}}), std::nullopt) << "none and none match";
    // A manifest without a cost object does not accept an order that has one: 0 against 5 differs.
    EXPECT_EQ(objetoCustoDiferente(0, {{10, true, 5}}), std::optional<qint64>(10));
    EXPECT_EQ(mensagemObjetoCusto(12), "A categoria do pedido (12) não possui o mesmo objeto de custo do romaneio!");
}

TEST(AdicionaPedidoRules, PanelButtonsByTheCurrentRow)
{
    struct Caso {
        LinhaPainel l;
        bool remove, sobe, desce;
    };
    // The row's values are the empty flag, the lot rows, the position and the highest position. At
    // 1 of 3 an order can go down but not up, at 3 of 3 the reverse, and at 1 of 1 neither. An
    // empty panel disables all three buttons.
    const std::vector<Caso> casos{
        {{true, 0, 0, 0}, false, false, false},
        {{false, 0, 1, 3}, true, false, true},
        {{false, 0, 2, 3}, true, true, true},
        {{false, 0, 3, 3}, true, true, false},
        {{false, 2, 2, 3}, false, true, true},   // lot rows: nothing taken off
        {{false, 0, 1, 1}, true, false, false},
    };
    for (const Caso& c : casos) {
        const BotoesPainel b = botoesPainel(c.l);
        EXPECT_EQ(b.remove, c.remove) << c.l.ordem << "/" << c.l.maiorOrdem;
        EXPECT_EQ(b.sobe, c.sobe) << c.l.ordem << "/" << c.l.maiorOrdem;
        EXPECT_EQ(b.desce, c.desce) << c.l.ordem << "/" << c.l.maiorOrdem;
    }
}

TEST(AdicionaPedidoRules, PositionsOfAnAddByTheDialogsDefault)
{
    // The empty overrides are there to make the class usable; numeracao is left alone, so the
    // calls below reach the default.
    struct Politica : AdicionaPedidoPolitica {
        QString titulo() const override { return {}; }
        QString nomeFormulario() const override { return {}; }
        std::vector<Coluna> colunasPedidos() const override { return {}; }
        std::vector<Coluna> colunasRomaneio() const override { return {}; }
        QStringList sqlPedidos(TextoPedidos, const ContextoLista&) const override { return {}; }
        QStringList sqlPedidoRomaneio() const override { return {}; }
        QStringList sqlPeso() const override { return {}; }
    } p;
    // With the first flag true the new orders go after the highest position, whatever the second
    // says. With it false, the second chooses between renumbering everything and consecutive
    // positions. Adiciona and AdicionaTodos give the same result for equal flags.
    EXPECT_EQ(p.numeracao(Acao::Adiciona, true, true), Numeracao::AposMaior);
    EXPECT_EQ(p.numeracao(Acao::AdicionaTodos, true, false), Numeracao::AposMaior);
    EXPECT_EQ(p.numeracao(Acao::Adiciona, false, true), Numeracao::RenumeraTudo);
    EXPECT_EQ(p.numeracao(Acao::Adiciona, false, false), Numeracao::Consecutiva);
    EXPECT_EQ(p.numeracao(Acao::AdicionaTodos, false, false), Numeracao::Consecutiva);
}

TEST(AdicionaPedidoRules, TextsAndArrays)
{
    // Point for thousands, comma for decimals and three decimal places, so 1234567.5 is padded to
    // ",500".
    EXPECT_EQ(formataPeso(1234567.5), "1.234.567,500 KG");
    EXPECT_EQ(formataPeso(0), "0,000 KG");
    EXPECT_EQ(legendaRomaneio("77"), " Romaneio Número - 77");
    EXPECT_EQ(mensagemFaturado(9), "Operação não Permitida! O Pedido (9), está Faturado!");
    EXPECT_EQ(mensagemRoteirizado("Pathfind"),
              "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no Pathfind! Verifique!");
    // No orders left out gives an empty text rather than a sentence with an empty list.
    EXPECT_EQ(mensagemNaoIncluidos({}), "");
    EXPECT_TRUE(mensagemNaoIncluidos({"5", "6"}).startsWith("Os pedidos 5, 6 não foram incluídos"));
    EXPECT_EQ(arrayNumeros({1, 22, 333}), "{1,22,333}");
    EXPECT_EQ(arrayNumeros({}), "{}");
    // PostgreSQL array literals need a backslash before quotes and backslashes inside a quoted
    // element. The empty name becomes an unquoted NULL; in quotes it would be the four-letter
    // text.
    EXPECT_EQ(arrayTextos({"ANA", "", "O\"NEIL\\X"}), "{\"ANA\",NULL,\"O\\\"NEIL\\\\X\"}");
}

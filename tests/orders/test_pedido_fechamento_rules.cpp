// The order's state rules without widgets: the status colours, the editing state of every kind
// of order, the minimum order value with its exemptions, the reopen's refusals in their order
// and the messages after closing a distributed order.
#include "orders/detalhe/fechamento_rules.h"
#include <gtest/gtest.h>
#include <functional>

using namespace korva;
using namespace korva::orders::detalhe;

// These tests call the rule functions with plain structs or words and compare the returned values,
// so no form or database is involved. The state tests start from the baseline built by aberto(),
// change a few fields and pass the result to estadoEdicao(). Larger sets of cases sit in tables,
// and the case label is streamed into each expectation to name the failing row. Several results
// are optionals, where an empty value differs from false, and the expectations keep the two apart.
// The reopening test changes one context step by step, so its order matters.
TEST(PedidoSituacaoRules, EachStatusWordHasItsColourAndOtherWordsKeepTheLabels)
{
    // The words are UTF-8 literals because "Em Expedição" has accents, so they must be read with
    // fromUtf8 below; a Latin-1 conversion would produce a different word and no match.
    const struct {
        const char* palavra;
        QColor cor;
    } casos[] = {
        {"Pendente", QColor(30, 144, 255)},  {"Incompleto", QColor(255, 0, 0)},  {"Em Expedição", QColor(60, 179, 113)},
        {"Expedido", QColor(0, 128, 0)},     {"Aprovado", QColor(0, 0, 255)},    {"Cancelado", QColor(140, 0, 140)},
        {"Faturado", QColor(128, 128, 128)}, {"Reprovado", QColor(255, 111, 40)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(corSituacao(QString::fromUtf8(c.palavra)), c.cor) << c.palavra;
    EXPECT_FALSE(corSituacao(QString()));
    // The match is case-sensitive: "Pendente" has a colour in the table above, while "pendente"
    // gives an empty result instead of a default colour.
    EXPECT_FALSE(corSituacao(QStringLiteral("pendente")));
}

namespace {

// Baseline for the state tests: an open order of origin CA with a charge kind, every other field
// keeping its default. It returns a new value on each call, so a change made for one case can't
// leak into the next. Changing these three fields shifts the expected results of nearly all the
// tests below.
ContextoEstado aberto()
{
    ContextoEstado c;
    c.origem = QStringLiteral("CA");
    c.condicaoPedido = QStringLiteral("ABERTO");
    c.temEspecieCobranca = true;
    return c;
}

} // namespace

TEST(PedidoSituacaoRules, TheOrdersStateDecidesWhatMayBeChanged)
{
    // One row of the state table: muda alters the baseline and the rest is the expected outcome.
    // An empty legenda or fechar requires that the rule returns no value at all, which is not the
    // same as an empty caption or a disabled button.
    struct Caso {
        const char* o_que;
        std::function<void(ContextoEstado&)> muda;
        bool editavel, travaEntradas;
        std::optional<QString> legenda;
        std::optional<bool> fechar;
    };
    // The rows show which field wins when several apply. The closed flag decides the caption and
    // the entry lock, even for an invoiced order, while the condition decides whether the button
    // is enabled: closed alone gives "&Reabrir" enabled, closed and FATURADO gives "&Reabrir"
    // disabled.
    const Caso casos[] = {
        {"open order", [](ContextoEstado&) {}, true, false, QStringLiteral("&Fechar"), std::nullopt},
        {"closed order", [](ContextoEstado& c) { c.fechado = 1; }, false, true, QStringLiteral("&Reabrir"), true},
        {"invoiced open order", [](ContextoEstado& c) { c.condicaoPedido = QStringLiteral("FATURADO"); }, false, false,
         std::nullopt, false},
        {"closed invoiced order",
         [](ContextoEstado& c) {
             c.fechado = 1;
             c.condicaoPedido = QStringLiteral("FATURADO");
         },
         false, true, QStringLiteral("&Reabrir"), false},
        {"cancelled order", [](ContextoEstado& c) { c.condicaoPedido = QStringLiteral("CANCELADO"); }, false, false,
         std::nullopt, false},
        {"cancelled distributed order (to be reopened)",
         [](ContextoEstado& c) {
             // All three fields are needed for this case. Cancelled without being closed gives no
             // caption and a disabled button, as in the row before; closed and distributed as
             // well, the order can be reopened.
             c.fechado = 1;
             c.condicaoPedido = QStringLiteral("CANCELADO");
             c.distribuicaoRede = 1;
         },
         false, true, QStringLiteral("&Reabrir"), true},
        {"re-invoiced order outside its bulletin", [](ContextoEstado& c) { c.pedidoRefaturado = 1; }, false, false,
         std::nullopt, true},
        {"re-invoiced order in its bulletin",
         [](ContextoEstado& c) {
             // Only the origin separates this row from the one before. With CA the re-invoiced
             // order can't be edited; with BO it gets the same results as a plain open order.
             c.pedidoRefaturado = 1;
             c.origem = QStringLiteral("BO");
         },
         true, false, QStringLiteral("&Fechar"), std::nullopt},
        {"generated store order", [](ContextoEstado& c) { c.temOrigem = true; }, true, false, QStringLiteral("&Fechar"), false},
    };
    for (const Caso& k : casos) {
        ContextoEstado c = aberto();
        k.muda(c);
        const EstadoEdicao e = estadoEdicao(c);
        EXPECT_FALSE(e.somenteLeitura) << k.o_que;
        EXPECT_EQ(e.editavel, k.editavel) << k.o_que;
        EXPECT_EQ(e.travaEntradas, k.travaEntradas) << k.o_que;
        EXPECT_EQ(e.legendaFechar, k.legenda) << k.o_que;
        EXPECT_EQ(e.fecharHabilitado, k.fechar) << k.o_que;
        // Derived instead of stored in the table. Only the generated store order makes the two
        // differ: it has editavel true, but temOrigem true turns habilitaEntradas off.
        EXPECT_EQ(e.habilitaEntradas, k.editavel && !c.temOrigem) << k.o_que;
    }
}

TEST(PedidoSituacaoRules, ConsultationAndOtherOriginsOnlyShowTheOrder)
{
    // An unknown origin such as "XX" is not an error: it falls back to read-only just as "CO"
    // does, so a new origin stays locked until the rule names it.
    for (const char* origem : {"CO", "", "XX"}) {
        ContextoEstado c = aberto();
        c.origem = QString::fromLatin1(origem);
        const EstadoEdicao e = estadoEdicao(c);
        EXPECT_TRUE(e.somenteLeitura) << origem;
        // One expectation covers four results, so it fails if any is set. For the optional ones
        // the test is whether a value exists: even a charge kind result holding false would fail
        // here.
        EXPECT_FALSE(e.habilitaEntradas || e.editavel || e.legendaFechar || e.especieCobrancaHabilitada) << origem;
    }
}

// Price table and payment condition only before the first item; the section only for a new
// order; the chain box by the client's head office; the store columns by the state.
TEST(PedidoSituacaoRules, AnOpenOrderLocksWhatItsItemsAndClientDecide)
{
    ContextoEstado c = aberto();
    c.quantidadeItens = 0;
    c.inserindo = true;
    EstadoEdicao e = estadoEdicao(c);
    EXPECT_TRUE(e.tabelaPrecoHabilitada && e.condicaoPagamentoHabilitada && e.secaoHabilitada);
    EXPECT_TRUE(e.distribuicaoRedeHabilitada) << "no client read yet";
    EXPECT_FALSE(e.colunasLojasEditaveis);

    // Four fields change together before the next evaluation, so the expectations describe the
    // combined state. The result is a snapshot, which is why estadoEdicao() has to be called again
    // after the changes.
    c.quantidadeItens = 3;
    c.inserindo = false;
    c.clienteAberto = true;
    c.distribuicaoRede = 1;
    e = estadoEdicao(c);
    EXPECT_FALSE(e.tabelaPrecoHabilitada || e.condicaoPagamentoHabilitada || e.secaoHabilitada);
    EXPECT_FALSE(e.distribuicaoRedeHabilitada) << "a client of no chain";
    EXPECT_EQ(e.colunasLojasEditaveis, true);
    // The head office flag is the only change here, so it alone turns the chain box from disabled
    // to enabled.
    c.clienteComMatriz = true;
    EXPECT_TRUE(estadoEdicao(c).distribuicaoRedeHabilitada);

    c.fechado = 1;
    // Compared with false instead of using EXPECT_FALSE: closing a distributed order must return
    // an explicit "not editable" for the store columns, not merely leave the value unset.
    EXPECT_EQ(estadoEdicao(c).colunasLojasEditaveis, false);
    EXPECT_TRUE(estadoEdicao(c).rolaItem);
}

TEST(PedidoSituacaoRules, ChargeKindDeliveryDateAndDeniedInvoice)
{
    // Expected charge kind state by number of client kinds, lookup switch, origin and closed flag.
    // Exactly one kind locks the field, while 0 or 2 leave it enabled. The switch or an origin
    // locks it even with 0 kinds, and a closed order gives no value.
    struct Caso {
        int especies, busca;
        bool origem;
        int fechado;
        std::optional<bool> especie;
    } casos[] = {
        {0, 0, false, 0, true}, {2, 0, false, 0, true}, {0, 1, false, 0, false},
        {1, 0, false, 0, false}, {0, 0, true, 0, false}, {0, 0, false, 1, std::nullopt},
    };
    for (const Caso& k : casos) {
        ContextoEstado c = aberto();
        c.especiesCliente = k.especies;
        c.buscaEspecieCobrancaVenda = k.busca;
        c.temOrigem = k.origem;
        c.fechado = k.fechado;
        EXPECT_EQ(estadoEdicao(c).especieCobrancaHabilitada, k.especie) << k.especies << k.busca << k.origem << k.fechado;
    }
    ContextoEstado semEspecie = aberto();
    semEspecie.temEspecieCobranca = false;
    // On an optional, EXPECT_FALSE passes only when it is empty. Without a charge kind the rule
    // must therefore return nothing; an explicit false would fail.
    EXPECT_FALSE(estadoEdicao(semEspecie).especieCobrancaHabilitada);

    // A store order's delivery date stays changeable unless invoiced.
    ContextoEstado loja = aberto();
    loja.temOrigem = true;
    loja.fechado = 1;
    loja.temDataEntrega = true;
    EstadoEdicao e = estadoEdicao(loja);
    EXPECT_TRUE(e.dataEntregaLivre && e.dataEntregaMarcada);
    // The plain closed order in the state table has this button enabled, so the explicit false
    // comes from temOrigem: a closed store order can't be reopened from here.
    EXPECT_EQ(e.fecharHabilitado, false);
    loja.condicaoPedido = QStringLiteral("FATURADO");
    EXPECT_FALSE(estadoEdicao(loja).dataEntregaLivre);

    // A denied electronic invoice lets the notes of a closed order be saved.
    ContextoEstado fechado = aberto();
    fechado.fechado = 1;
    // The first evaluation fixes the value without the denied note, so the change to true below is
    // due to notaDenegada alone.
    EXPECT_EQ(estadoEdicao(fechado).exibeMensagem, false);
    fechado.notaDenegada = true;
    e = estadoEdicao(fechado);
    EXPECT_TRUE(e.observacaoEGravaHabilitados);
    EXPECT_EQ(e.exibeMensagem, true);
}

TEST(PedidoFechamentoRules, MinimumOrderValueWithItsExemptions)
{
    // The context is filled by position: client's own kinds, item dispatched without quantity,
    // whether a minimum exists, its amount, whether there are items, order value, saving or
    // closing, leaving. Reordering the struct's fields could still compile and silently change
    // what the rows mean.
    struct Caso {
        const char* o_que;
        ContextoPedidoMinimo c;
        DecisaoMinimo d;
    } casos[] = {
        {"below, saving", {0, 0, true, 1500, true, 1499.99, true, false}, DecisaoMinimo::Abaixo},
        {"below, leaving", {0, 0, true, 1500, true, 100, true, true}, DecisaoMinimo::AbaixoSaindo},
        {"exactly the minimum", {0, 0, true, 1500, true, 1500, true, false}, DecisaoMinimo::Atingido},
        {"below, neither saving nor closing", {0, 0, true, 1500, true, 100, false, false}, DecisaoMinimo::Atingido},
        {"client's own charge kinds", {1, 0, true, 1500, true, 100, true, false}, DecisaoMinimo::Isento},
        {"an item dispatched without quantity", {0, 1, true, 1500, true, 100, true, false}, DecisaoMinimo::Atingido},
        {"no minimum for the representative", {0, 0, false, 0, true, 100, true, false}, DecisaoMinimo::SemMinimo},
        {"no items", {0, 0, true, 1500, false, 0, true, false}, DecisaoMinimo::SemMinimo},
    };
    // The limit is inclusive: 1499.99 against 1500 gives Abaixo, 1500 gives Atingido. Atingido
    // also covers cases where the value is low but not enforced, such as 100 when neither saving
    // nor closing, so it doesn't prove the minimum was met.
    for (const Caso& k : casos)
        EXPECT_EQ(decidePedidoMinimo(k.c), k.d) << k.o_que;
    EXPECT_EQ(mensagemPedidoMinimo(1500, db::Value(qint64(91))),
              QStringLiteral("O Valor do pedido está abaixo do valor mínimo ( 1.500,00 ) para a Espécie Pagamento ( 91 )!"));
    // Amounts use a dot for thousands, a comma for decimals and two places, so 1234567.891 becomes
    // 1.234.567,89. The leaving variant adds a question after a carriage return.
    EXPECT_EQ(mensagemPedidoMinimoSaindo(1234567.891, db::Value(qint64(3))),
              QStringLiteral("O Valor do pedido está abaixo do valor mínimo ( 1.234.567,89 ) para a Espécie Pagamento ( 3 )!"
                             "\rDeseja continuar digitando o pedido?"));
}

TEST(PedidoFechamentoRules, ReopenRefusalsComeInTheirOrder)
{
    // Every reason for refusal is set at once. The test then removes them one at a time, and each
    // removal must uncover the next text, which proves the order of the checks.
    ChecagemReabertura tudo;
    tudo.permiteReabrir = 0;
    tudo.tipoEspecie = QStringLiteral("CT");
    tudo.cartaoSituacao = db::Value(QStringLiteral("P"));
    tudo.transferencia = true;
    tudo.lacrado = true;
    tudo.numeroPedido = QStringLiteral("7001");
    const QString textos[] = {
        QStringLiteral("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!"),
        QStringLiteral("Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio "
                       "de Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!"),
        QStringLiteral("Operação não permitida! O Pedido 7001 é proveniente de uma transferência e não pode ser alterado nesta "
                       "tela."),
        QStringLiteral("Operação não permitida! O Pedido 7001 já teve seu romaneio encerrado ao receber o lacre."),
    };
    // The changes to this copy accumulate, so each expectation relies on the steps before it;
    // moving one would bring back an earlier refusal.
    ChecagemReabertura c = tudo;
    auto r = recusaReabertura(c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, textos[0]);
    EXPECT_FALSE(r->erro) << "a warning";
    c.permiteReabrir = 1;
    EXPECT_EQ(recusaReabertura(c)->texto, textos[1]);
    c.cartaoSituacao = db::Value();
    EXPECT_EQ(recusaReabertura(c)->texto, textos[2]) << "a card order without a card state may reopen";
    c.transferencia = false;
    EXPECT_EQ(recusaReabertura(c)->texto, textos[3]);
    EXPECT_TRUE(recusaReabertura(c)->erro);
    // The seal is still set here and refused the reopening just above, so the empty result comes
    // from painelBoletim alone.
    c.painelBoletim = true;
    EXPECT_FALSE(recusaReabertura(c)) << "a bulletin's order is not held by the seal";
    // With the panel and the seal both off, and permission and transfer already cleared, the card
    // check is the only one that could still refuse.
    c.painelBoletim = false;
    c.lacrado = false;
    c.tipoEspecie = QStringLiteral("CA");
    c.cartaoSituacao = db::Value(QStringLiteral("A"));
    EXPECT_FALSE(recusaReabertura(c)) << "a card state of another charge kind";
}

TEST(PedidoFechamentoRules, DistributionMessagesAndTheClosedPlannedQuantity)
{
    // The status word selects both the text and the kind of message: aviso is true while approval
    // is pending and false once the distribution was generated. "Aprovado" has no message, so
    // callers must accept an empty result.
    const auto pendente = avisoDistribuicao(QStringLiteral("Pendente"));
    ASSERT_TRUE(pendente);
    EXPECT_TRUE(pendente->aviso);
    EXPECT_EQ(pendente->texto, QStringLiteral("Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo "
                                              "que no momento da aprovação a distribuição será gerada automativamente!"));
    const auto cancelado = avisoDistribuicao(QStringLiteral("Cancelado"));
    ASSERT_TRUE(cancelado);
    EXPECT_FALSE(cancelado->aviso);
    EXPECT_EQ(cancelado->texto, QStringLiteral("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado."));
    EXPECT_FALSE(avisoDistribuicao(QStringLiteral("Aprovado")));
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 gives 3. Replacing
    // this with std::round would turn 2.5 into 3 and change the planned quantity.
    const std::pair<double, double> quantidades[] = {{2.3, 2}, {2.5, 2}, {3.5, 4}, {2.51, 3}, {10, 10}};
    for (const auto& [total, prevista] : quantidades)
        EXPECT_EQ(quantidadePrevistaFechada(total), prevista) << total;
}

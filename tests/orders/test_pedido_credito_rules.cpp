// The client's credit checks, the history refresh's retries, the discount view and the small
// helpers of the order detail, as tables of cases without widgets or database.
#include "orders/detalhe/pedido_credito_rules.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace korva;
using namespace korva::orders::detalhe;

namespace {

// Feeds hand-built credit views and discount rows to plain functions and compares the flags, sizes
// and texts they return. Two small builders, view for credit and direitos for discounts, fill the
// inputs so that a case shows the values that decide it. Several credit cases come in pairs around
// a limit, where the exact amount passes and one cent more fails. The tests share no state and can
// run in any order; the retry test replaces the database call and the wait with lambdas that
// count.
CreditoView view(double disponivel, double limitePedido, double limiteRede, int bloqueio = 1)
{
    return {disponivel, limitePedido, limiteRede, bloqueio};
}

// The sum of total and pendente is compared with the limit, and reaching it exactly is allowed:
// 900 + 100 = 1000 passes, 1000.01 does not.
TEST(HeaderCredit, PerOrderLimitOfTheClientOrItsHeadOffice)
{
    struct Case { CreditoView v; const char* tipo; double total, pendente; bool ultrapassa; };
    // Zero and -1 are different for the client's own limit. Zero falls back to the head office's
    // 5000, while -1 stops the fallback, so 90001 passes even though the head office has a limit.
    const Case cases[] = {
        {view(0, 1000, 0), "CO", 900, 100, false},
        {view(0, 1000, 0), "CO", 900, 100.01, true},
        {view(0, 1000, 0), "CT", 900, 5000, false},        // card orders are exempt
        {view(0, 0, 5000), "CO", 4900, 100, false},        // client 0: the head office's 5000
        {view(0, 0, 5000), "CO", 4900, 100.01, true},
        {view(0, -1, 5000), "CO", 90000, 1, false},        // client -1: no limit at all
        {view(0, 0, 0), "CO", 90000, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ultrapassouLimitePedido(c.tipo, c.v, c.total, c.pendente), c.ultrapassa)
            << c.v.valorLimitePedido << " " << c.v.valorLimitePedidoRede << " " << c.tipo << " " << c.pendente;
    EXPECT_EQ(limitePorPedido(view(0, 0, 5000)), 5000);
    // A result of 0 means that no limit applies, so a caller must not compare an order's value
    // with it directly.
    EXPECT_EQ(limitePorPedido(view(0, -1, 5000)), 0);
}

// A refusal needs three things at once: a kind other than card, the block flag on both category
// and client, and a pending amount above the available credit.
TEST(HeaderCredit, AvailableCreditBlocksOnlyBlockedCategoryAndClient)
{
    struct Case { const char* tipo; int categoria; int cliente; double disponivel, pendente; bool ultrapassa; };
    // The exempt rows use -100 as available credit, so they would be refused if their exemption
    // were ignored.
    const Case cases[] = {
        {"CO", 1, 1, 500, 500, false},      // equal to what is available passes
        {"CO", 1, 1, 500, 500.01, true},    // one cent more fails
        {"CO", 0, 1, -100, 1, false},       // category not blocked by the limit
        {"CO", 1, 0, -100, 1, false},       // client not blocked by its limit
        {"CT", 1, 1, -100, 1, false},       // card orders are exempt
    };
    for (const Case& c : cases)
        EXPECT_EQ(ultrapassouLimiteCredito(c.tipo, c.categoria, view(c.disponivel, 0, 0, c.cliente), c.pendente), c.ultrapassa)
            << c.tipo << c.categoria << c.cliente << " " << c.pendente;
}

// The day's other orders and this order's total are taken off the limit before the pending amount
// is compared: 1000 - 600 - 300 leaves 100. No kind is passed in, so this function has no card
// exemption.
TEST(HeaderCredit, PerDayLimitLessTheDaysOtherOrders)
{
    struct Case { CreditoView v; double dia, total, pendente; bool ultrapassa; };
    // A day already over its limit is not refused by itself. With 1200 used of 1000 and nothing
    // pending, the order still passes.
    const Case cases[] = {
        {view(0, 1000, 0), 600, 300, 100, false},    // 400 remain
        {view(0, 1000, 0), 600, 300, 100.01, true},
        {view(0, 1000, 0), 1000, 0, 0.01, true},     // the day already used the whole limit
        {view(0, 1000, 0), 1200, 0, 0, false},       // nothing added, nothing refused
        {view(0, 0, 0), 99999, 300, 100, false},     // no limit
        {view(0, 0, 2000), 600, 1300, 100, false},   // the head office's limit per day
        {view(0, 0, 2000), 600, 1300, 100.01, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ultrapassouLimiteDia(c.v, c.dia, c.total, c.pendente), c.ultrapassa) << c.dia << " " << c.pendente;
}

// The first positive answer ends the loop, and three calls are the maximum. An exception is
// swallowed and followed by a wait, even after the third call, so three failures give three waits
// and a false result.
TEST(HeaderCredit, HistoryRefreshTriesThreeTimesWaitingAfterAFailure)
{
    struct Case { std::vector<int> respostas; int chamadas, esperas; bool atualizou; };   // -1 raises
    const Case cases[] = {
        {{-1, -1, 1}, 3, 2, true},   // failing twice then passing: three calls
        {{1}, 1, 0, true},
        {{0, 0, 0}, 3, 0, false},    // never refreshed: no wait between plain answers
        {{-1, -1, -1}, 3, 3, false},
    };
    for (const Case& c : cases) {
        int chamadas = 0, esperas = 0;
        const bool r = atualizaHistoricoCredito(
            [&] {
                // A fourth call would run past the script and make at() raise, but the counter has
                // been raised by then, so the check on chamadas would still fail.
                const int resposta = c.respostas.at(chamadas++);
                if (resposta < 0)
                    throw std::runtime_error("deadlock detected");
                return resposta;
            },
            [&] { ++esperas; });
        EXPECT_EQ(chamadas, c.chamadas);
        EXPECT_EQ(esperas, c.esperas);
        EXPECT_EQ(r, c.atualizou);
    }
}

TEST(HeaderCredit, BoxLayoutAndChainColumnAndConditionLock)
{
    // The first panel is the given 25 plus a base of 10. The box adds both variable parts to its
    // base: 168 + 40 + 35 = 243.
    const LayoutSituacaoCliente a = layoutSituacaoCliente(true, 25, true, 40, true);
    EXPECT_EQ(a.pnlVencimentos, 35);
    EXPECT_EQ(a.pnlSituacao, 116);
    EXPECT_EQ(a.gbSituacaoCliente, 168 + 40 + 35);
    // With their flags off, the 25 and the 40 are ignored although they are passed in. This leaves
    // 10 for the panel and 168 + 10 = 178 for the box.
    const LayoutSituacaoCliente b = layoutSituacaoCliente(false, 25, false, 40, true);
    EXPECT_EQ(b.pnlVencimentos, 10);
    EXPECT_EQ(b.gbSituacaoCliente, 178);

    // The first value must be set, and a 1 in the second hides the column. Null in the second does
    // not hide it.
    EXPECT_TRUE(exibeLimiteRede(db::Value("11"), db::Value()));
    EXPECT_FALSE(exibeLimiteRede(db::Value("11"), db::Value(1)));
    EXPECT_FALSE(exibeLimiteRede(db::Value(), db::Value(0)));

    EXPECT_TRUE(condicaoPagamentoLiberada(0));
    EXPECT_FALSE(condicaoPagamentoLiberada(1)) << "locked after the first stored item";
}

TEST(HeaderCredit, SmallHelpers)
{
    // The first argument switches the minimum on; at 0 or null the amount is ignored. The switch
    // may arrive as text or number, and the amount is written with a dot for thousands, a comma
    // and two decimals.
    EXPECT_EQ(descricaoValorMinimoParcela(db::Value(0), db::Value(1234.5)), "Não há");
    EXPECT_EQ(descricaoValorMinimoParcela(db::Value(), db::Value(1234.5)), "Não há");
    EXPECT_EQ(descricaoValorMinimoParcela(db::Value("1"), db::Value(1234.5)), "1.234,50");
    EXPECT_EQ(descricaoValorMinimoParcela(db::Value(1), db::Value(1234567.891)), "1.234.567,89");

    // A code that is not in the list comes back unchanged, as "XX" shows.
    struct Palavra { const char* tipo; const char* palavra; };
    for (const Palavra& p : {Palavra{"CO", "Cobrança"}, Palavra{"CA", "Carteira"}, Palavra{"CH", "Cheque-Pré"},
                             Palavra{"AV", "À Vista"}, Palavra{"CT", "Cartão de Crédito"}, Palavra{"XX", "XX"}})
        EXPECT_EQ(palavraTipoEspecie(p.tipo), QString::fromUtf8(p.palavra));

    // Despite its name the function rounds half a cent up. The results match adding 0.5 to the
    // cents and then cutting: 234.5 becomes 235, 234.49 becomes 234, and -234.5 becomes -234.
    EXPECT_DOUBLE_EQ(Truncar(2.345), 2.35);
    EXPECT_DOUBLE_EQ(Truncar(2.3449), 2.34);
    EXPECT_DOUBLE_EQ(Truncar(7), 7);
    EXPECT_DOUBLE_EQ(Truncar(-2.345), -2.34) << "negative values are cut toward zero";

    EXPECT_TRUE(usaTabelaPreco(db::Value(1)));
    EXPECT_FALSE(usaTabelaPreco(db::Value()));
    EXPECT_FALSE(usaTabelaPreco(db::Value(0)));
}

// The three ceilings are fixed at 5, 6 and 7, all different, so a mix-up between them shows in a
// result. Agreement values and Suframa fields keep their defaults until a test sets them.
LinhaDesconto direitos(int promocional, int concedido, int especial, int clienteEspecial)
{
    LinhaDesconto l;
    l.descontoPromocional = promocional;
    l.descontoConcedido = concedido;
    l.descontoEspecial = especial;
    l.clientePermiteEspecial = clienteEspecial;
    l.promocionalAte = 5;
    l.especialAte = 6;
    l.financeiroAte = 7;
    return l;
}

TEST(HeaderDiscounts, NoRightNoAgreementNoSuframaHidesTheTab)
{
    const QDate emissao(2024, 5, 15);
    // The representative may give the special discount but the client does not allow it, so no
    // right remains. The ceilings are still passed on with the tab hidden.
    const Descontos d = visualizaDescontos(direitos(0, 0, 1, 0), emissao, false);
    EXPECT_FALSE(d.abaVisivel);
    EXPECT_FALSE(d.promocional.valor || d.financeiro.valor || d.especial.valor) << "the columns keep their values";
    EXPECT_EQ(d.especialAte, 6);
    const Descontos semLinha = visualizaDescontos(std::nullopt, emissao, false);
    EXPECT_FALSE(semLinha.abaVisivel);
    EXPECT_EQ(semLinha.promocionalAte + semLinha.especialAte + semLinha.financeiroAte, 0);
}

TEST(HeaderDiscounts, RightsAgreementAndSuframa)
{
    const QDate emissao(2024, 5, 15);
    LinhaDesconto suframa = direitos(0, 0, 0, 0);
    suframa.suframa = db::Value("123");
    suframa.aliquotaSuframa = 7;
    // An empty promocional means that no value is to be written, which is not the same as writing
    // 0.
    struct Case { const char* nome; QDate validade; double acordoPromocional; bool faturado; std::optional<double> promocional;
                  bool notaSuframa; };
    // The validity date is inclusive: 15 May still counts for an order issued that day, 14 May
    // does not. An agreement of 3 takes the place of the Suframa rate of 7.
    const Case cases[] = {
        {"valid through the issue day", emissao, 0, false, 7.0, true},
        {"expired the day before", emissao.addDays(-1), 0, false, std::nullopt, false},
        {"agreement replaces the rate", emissao, 3, false, 3.0, true},
        {"invoiced: no value changes", emissao, 3, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        LinhaDesconto l = suframa;
        l.dataValidadeSuframa = db::Value(c.validade);
        l.valorPromocional = c.acordoPromocional;
        const Descontos d = visualizaDescontos(l, emissao, c.faturado);
        // An empty promocional stands for two cases. On an open order it means the Suframa
        // registration has expired and the tab is hidden; on an invoiced one the tab stays and
        // just the value is left alone.
        if (!c.promocional && !c.faturado) {
            EXPECT_FALSE(d.abaVisivel) << c.nome;
            continue;
        }
        EXPECT_TRUE(d.abaVisivel) << c.nome;
        EXPECT_TRUE(d.promocional.visivel) << c.nome;
        EXPECT_EQ(d.promocional.editavel, std::optional<bool>(false)) << c.nome;
        EXPECT_EQ(d.promocional.valor, c.promocional) << c.nome;
        EXPECT_EQ(d.notaSuframa, c.notaSuframa) << c.nome;
    }

    // the financial right without agreement: shown, typable as it was
    const Descontos fin = visualizaDescontos(direitos(0, 1, 0, 0), emissao, false);
    EXPECT_TRUE(fin.financeiro.visivel);
    EXPECT_FALSE(fin.financeiro.editavel.has_value());
    EXPECT_FALSE(fin.financeiro.valor.has_value());
    EXPECT_FALSE(fin.promocional.visivel);
    // Once the tab is visible, a column without right or agreement is set to 0. With the tab
    // hidden, as in the test above, no value is written.
    EXPECT_EQ(fin.promocional.valor, std::optional<double>(0));

    // the special discount needs both the client's and the representative's right
    for (int cliente : {0, 1}) {
        // The promotional right keeps the tab visible on both passes. Without it, client 0 would
        // hide the tab and the special column would get no value instead of 0.
        const Descontos e = visualizaDescontos(direitos(1, 0, 1, cliente), emissao, false);
        EXPECT_EQ(e.especial.visivel, cliente == 1);
        EXPECT_EQ(e.especial.valor, cliente == 1 ? std::nullopt : std::optional<double>(0));
        EXPECT_EQ(e.promocional.editavel, std::optional<bool>(true));
    }
    // With no rights at all, an agreement is enough to show its columns. They carry the agreed
    // values, and the special one is read-only.
    LinhaDesconto acordo = direitos(0, 0, 0, 0);
    acordo.valorFinanceiro = 2;
    acordo.valorEspecial = 4;
    const Descontos a = visualizaDescontos(acordo, emissao, false);
    EXPECT_EQ(a.financeiro.valor, std::optional<double>(2));
    EXPECT_EQ(a.especial.valor, std::optional<double>(4));
    EXPECT_TRUE(a.especial.visivel);
    EXPECT_EQ(a.especial.editavel, std::optional<bool>(false));
}

} // namespace

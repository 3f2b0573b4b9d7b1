// The rules of the order cuts as tables: what a recovery selects, the credit checks in their
// order, how much of each cut goes back into which item, and the checks of a new cut.
#include "orders/lista/cortes/cortes_rules.h"
#include <gtest/gtest.h>
#include <QKeyEvent>

using namespace korva::orders::cortes;

namespace {

// Arguments run in this order: key of the cut, product, unit, average weight, boxes cut, kilos
// cut, boxes already taken back, boxes in stock. An empty optional stands for a value the cut
// doesn't have, which is not the same as zero, and the company is 1 throughout.
CorteLido corte(qint64 item, qint64 produto, const char* tipo, std::optional<double> pesoMedio, std::optional<double> caixas,
                std::optional<double> kilos, double resgatada, double disponivel)
{
    CorteLido c;
    c.item = item;
    c.produto = produto;
    c.empresa = 1;
    c.tipoUnidade = QString::fromLatin1(tipo);
    c.pesoMedio = pesoMedio;
    c.qtdeCorte = caixas;
    c.pesoCorte = kilos;
    c.resgatada = resgatada;
    c.disponivelCaixa = disponivel;
    return c;
}

TEST(CortesRegras, ARecoveryTakesThePendingBoxesTheStockCoversIntoOneItemOfTheProduct)
{
    // Items 7 and 5 share product 2, and the higher key is listed first, so a plan that took the
    // first match in list order would pick 7 and fail. Products 4 and 6 are absent, which forces a
    // new item.
    const std::vector<ItemDoPedido> pedido{{7, 2, "U"}, {5, 2, "P"}, {9, 3, "U"}};
    // An increase and a new item are in the unit of the item they feed, while a recovery is
    // counted in boxes of its cut. The new item carries the key of the cut that opened it.
    struct Caso {
        const char* nome;
        std::vector<CorteLido> cortes;
        std::vector<Acrescimo> acrescimos;
        std::vector<NovoItem> novos;
        std::vector<Resgate> resgates;
        size_t semPeso;
    };
    // Cut 41 has 10 boxes of 1.5 kg, so item 5, kept in kilos, grows by 15. Cut 42 would give 3 ×
    // 10 = 30 kg but holds only 25. Cut 45 has 3 - 2 = 1 box left, worth 25 - 2 × 10 = 5 kg. Cuts
    // 50 and 51 share 4 boxes: the first uses 3 for 25 kg, the second gets 1 for 10 kg, so one new
    // item has 35. Cut 52 opens an item in units, so cut 53 adds 3 boxes to its 5, not kilos.
    const Caso casos[] = {
        {"a unit cut into the unit item", {corte(40, 3, "U", 12.5, 10, 125, 0, 12)}, {{9, 10}}, {}, {{40, 10}}, 0},
        {"the first item by key of two, in its unit (kilos)", {corte(41, 2, "U", 1.5, 10, 15, 0, 12)}, {{5, 15}}, {}, {{41, 10}}, 0},
        {"a weight cut's 3 boxes give at most its 25 kilos", {corte(42, 4, "P", 10, 3, 25, 0, 12)}, {}, {{42, 25}}, {{42, 3}}, 0},
        {"capped by the boxes available", {corte(43, 3, "U", 12.5, 10, 125, 0, 4)}, {{9, 4}}, {}, {{43, 4}}, 0},
        {"what was taken back before is not taken again", {corte(44, 3, "U", 12.5, 10, 125, 4, 12)}, {{9, 6}}, {}, {{44, 6}}, 0},
        {"a weight cut's last box gives the kilos left", {corte(45, 4, "P", 10, 3, 25, 2, 12)}, {}, {{45, 5}}, {{45, 1}}, 0},
        {"nothing pending, nothing taken", {corte(46, 3, "U", 12.5, 10, 125, 10, 12)}, {}, {}, {}, 0},
        {"no stock, nothing taken", {corte(47, 3, "U", 12.5, 10, 125, 0, 0)}, {}, {}, {}, 0},
        {"a weight cut without average weight is left and named", {corte(48, 4, "P", std::nullopt, std::nullopt, 7, 0, 12)}, {}, {}, {}, 1},
        {"a unit cut without average weight cannot grow a weight item", {corte(49, 2, "U", std::nullopt, 10, std::nullopt, 0, 12)}, {}, {}, {}, 1},
        {"two cuts of a product share its stock and one new item",
         {corte(50, 4, "P", 10, 3, 25, 0, 4), corte(51, 4, "P", 10, 2, 20, 0, 4)}, {}, {{50, 35}}, {{50, 3}, {51, 1}}, 0},
        {"a unit cut into a new unit item, then a weight cut of it in units",
         {corte(52, 6, "U", 2, 5, 10, 0, 20), corte(53, 6, "P", 2, 3, 6, 0, 20)}, {}, {{52, 8}}, {{52, 5}, {53, 3}}, 0},
    };
    for (const Caso& c : casos) {
        const PlanoResgate p = planejaResgate(c.cortes, pedido);
        // The lists are compared whole, so their order counts as well as their content; of the
        // cuts left for lack of an average weight only the number is checked.
        EXPECT_EQ(p.acrescimos, c.acrescimos) << c.nome;
        EXPECT_EQ(p.novos, c.novos) << c.nome;
        EXPECT_EQ(p.resgates, c.resgates) << c.nome;
        EXPECT_EQ(p.semPesoMedio.size(), c.semPeso) << c.nome;
    }
}

TEST(CortesRegras, TheSelectionTakesRowsWithStockAndBoxesAndNamesThoseWithoutBoxes)
{
    // Sets just the fields the selection depends on; the others keep the defaults of the row.
    auto linha = [](qint64 item, bool sel, std::optional<double> caixas, double dispCaixa, double dispPeso, double valor) {
        LinhaPendente l;
        l.item = item;
        l.selecionado = sel;
        l.qtdeCorte = caixas;
        l.disponivelCaixa = dispCaixa;
        l.disponivelPeso = dispPeso;
        l.valorTotalItem = valor;
        return l;
    };
    // Each of rows 2 to 5 misses one condition: 2 is not marked, 3 has no boxes in stock, 4 has no
    // weight in stock, 5 has no box count. Row 6 sits at the smallest whole amounts, 1 box and 1
    // of weight, and still passes.
    const std::vector<LinhaPendente> linhas{linha(1, true, 3, 12, 120, 250), linha(2, false, 2, 12, 120, 200),
                                            linha(3, true, 4, 0, 50, 40), linha(4, true, 4, 12, 0, 40),
                                            linha(5, true, std::nullopt, 12, 120, 70), linha(6, true, 1, 1, 1, 10.5)};
    const SelecaoResgate s = selecionaResgate(linhas);
    EXPECT_EQ(s.itens, (std::vector<qint64>{1, 6}));
    // Only the rows taken are added up, 250 + 10.5; the 40, 40 and 70 of rows 3, 4 and 5 stay out.
    EXPECT_DOUBLE_EQ(s.valorPendente, 260.5);
    EXPECT_TRUE(s.algumSelecionado);
    ASSERT_EQ(s.semPesoMedio.size(), 1u);
    EXPECT_EQ(s.semPesoMedio[0].item, 5);
    // Here stock and box count play no part: every marked row is listed, also those the recovery
    // leaves out.
    EXPECT_EQ(selecionados(linhas), (std::vector<qint64>{1, 3, 4, 5, 6}));
    const SelecaoResgate nenhum = selecionaResgate({linha(2, false, 2, 12, 120, 200)});
    EXPECT_FALSE(nenhum.algumSelecionado);
    EXPECT_TRUE(nenhum.itens.empty());
}

TEST(CortesRegras, CreditIsCheckedByLimitThenByDayOrByOrder)
{
    QStringList chamadas;
    // The log is captured by reference and outlives the checks, but each answer is captured by
    // value, because the parameters are gone once this lambda has returned.
    auto checagem = [&](bool credito, bool pedido, bool dia) {
        ChecagemCredito c;
        c.ultrapassouLimiteCredito = [&, credito](double v) { chamadas << QStringLiteral("credito %1").arg(v); return credito; };
        c.ultrapassouLimitePedido = [&, pedido](double v) { chamadas << QStringLiteral("pedido %1").arg(v); return pedido; };
        c.ultrapassouLimiteDia = [&, dia](double v) { chamadas << QStringLiteral("dia %1").arg(v); return dia; };
        return c;
    };
    struct Caso {
        bool credito, pedido, dia;
        const char* tipo;
        const char* mensagem;
        const char* chamadas;
    };
    // A credit refusal ends the check, so the first case logs one call. After it the type picks a
    // single further check, D the day and P the order: in the third case the day limit would
    // refuse, yet it is not asked and the order passes.
    const Caso casos[] = {
        {true, true, true, "D", "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", "credito 250"},
        {false, true, true, "D", "Valor do Pedido Ultrapassou o limite por Dia do Cliente !", "credito 250,dia 250"},
        {false, false, true, "P", nullptr, "credito 250,pedido 250"},
        {false, true, false, "P", "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !", "credito 250,pedido 250"},
        {false, true, false, "D", nullptr, "credito 250,dia 250"},
    };
    for (const Caso& c : casos) {
        chamadas.clear();
        const auto r = recusaCredito(250, QString::fromLatin1(c.tipo), checagem(c.credito, c.pedido, c.dia));
        EXPECT_EQ(chamadas.join(","), QString::fromLatin1(c.chamadas));
        ASSERT_EQ(r.has_value(), c.mensagem != nullptr) << c.chamadas;
        if (r) {
            EXPECT_EQ(r->texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(r->titulo, QString::fromUtf8(".:: Advertência ::."));
            EXPECT_EQ(r->tipo, korva::ui::MsgKind::Warning);
        }
    }
}

TEST(CortesRegras, ACutIsCheckedAgainstWhatRemainsOfTheOriginal)
{
    struct Caso {
        double corte;
        const char* justificativa;
        double original, cortado;
        const char* mensagem;
    };
    // With 30 of 100 already cut, 70 is still allowed and 70.001 is not. The quantity is looked at
    // before the justification, as -1 with an empty text shows. Three blanks count as a
    // justification, since the text is not trimmed.
    const Caso casos[] = {
        {70, "FALTA", 100, 30, nullptr},
        {70.001, "FALTA", 100, 30, "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do pedido!"},
        {0, "FALTA", 100, 0, "A quantidade à cortar deve ser maior que zero!"},
        {-1, "", 100, 0, "A quantidade à cortar deve ser maior que zero!"},
        {5, "", 100, 0, "A Justificativa deve ser preenchida!"},
        {5, "   ", 100, 0, nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = recusaCorte(c.corte, QString::fromLatin1(c.justificativa), c.original, c.cortado);
        ASSERT_EQ(r.has_value(), c.mensagem != nullptr) << c.corte;
        if (r) {
            EXPECT_EQ(r->texto, QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_EQ(recusaCorte(5, "", 100, 0)->foco, "mmJustificativa");
    EXPECT_EQ(recusaCorte(200, "X", 100, 0)->tipo, korva::ui::MsgKind::Warning);
    // The result stops at zero: 10 - 40 gives 0, not -30.
    EXPECT_EQ(quantidadeAposCorte(10, 40), 0);
    EXPECT_DOUBLE_EQ(quantidadeAposCorte(10, 2.5), 7.5);
    // U and UN are whole numbers, P and KG have three decimals; the mask has to agree with the
    // decimals.
    EXPECT_EQ(formatoQuantidade("U").decimais, 0);
    EXPECT_EQ(formatoQuantidade("U").mascara, "###,##0");
    EXPECT_EQ(formatoQuantidade("P").decimais, 3);
    EXPECT_EQ(formatoQuantidade("P").mascara, "###,##0.000");
    EXPECT_EQ(formatoQuantidade("KG").decimais, 3);
    EXPECT_EQ(formatoQuantidade("UN").decimais, 0);
    // Return or Tab makes the cut only with a quantity above zero and a justification that is not
    // empty; another key does nothing even when both are filled.
    EXPECT_TRUE(teclaCorta(Qt::Key_Return, 5, "X"));
    EXPECT_TRUE(teclaCorta(Qt::Key_Tab, 5, "X"));
    EXPECT_FALSE(teclaCorta(Qt::Key_Return, 5, ""));
    EXPECT_FALSE(teclaCorta(Qt::Key_Return, 0, "X"));
    EXPECT_FALSE(teclaCorta(Qt::Key_A, 5, "X"));
}

} // namespace

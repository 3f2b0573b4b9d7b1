// The chain-store distribution's rules as tables: the check of a typed quantity, of a posted
// row, the store columns shown, the picker's ticks and colours, and the columns a confirmation
// gives and frees.
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace korva;
using namespace korva::orders::distribuicao;

namespace {

// Columns are numbered from 1 and the array from 0, so the pair {50, 6.0} lands at index 49.
// Columns left out keep a default db::Value, which the rules count as 0. The column number is not
// checked here, so a pair must name a column from 1 to 50.
Quantidades linha(std::initializer_list<std::pair<int, db::Value>> valores)
{
    Quantidades q;
    for (const auto& [coluna, v] : valores)
        q[size_t(coluna - 1)] = v;
    return q;
}

} // namespace

TEST(DistribuicaoRedeRules, ATypedQuantityIsCheckedAgainstTheItemsQuantity)
{
    // linha is the row before the edit, novo the value typed into coluna, and item the quantity
    // the whole row may not pass. With 7 in column 1 and 3 typed into column 2 the sum is exactly
    // 10 and passes; 3.001 makes 10.001 and is refused. The text "1,5" must be read with its
    // decimal comma: 9 + 1.5 = 10.5 is refused, while counting it as 0 would let it through.
    struct Case {
        const char* what;
        Quantidades linha;
        double item;
        db::Value novo;
        int coluna;
        bool recusa;
    } cases[] = {
        {"the rest exactly", linha({{1, 7.0}}), 10, 3.0, 2, false},
        {"one thousandth above", linha({{1, 7.0}}), 10, 3.001, 2, true},
        {"the typed value replaces the column's own", linha({{2, 9.0}}), 10, 10.0, 2, false},
        {"a cleared cell counts 0", linha({{1, 10.0}, {2, 5.0}}), 10, db::Value(QString()), 2, false},
        {"a null counts 0", linha({{1, 10.0}, {2, 5.0}}), 10, db::Value(), 2, false},
        {"tenths that add up exactly", linha({{1, 3.3}, {2, 3.3}}), 10, 3.4, 3, false},
        {"column 50 counts", linha({{50, 6.0}}), 10, 5.0, 1, true},
        {"a negative quantity", linha({}), 10, -1.0, 1, true},
        {"a quantity typed as text", linha({{1, 9.0}}), 10, db::Value(QStringLiteral("1,5")), 2, true},
    };
    for (const Case& c : cases) {
        const auto r = validaQuantidade(c.linha, c.item, c.novo, c.coluna);
        EXPECT_EQ(r.has_value(), c.recusa) << c.what;
        // An accepted value falls back to the expected text, so this line only bites on a refusal:
        // a negative quantity must give the same message as a total that is too high.
        EXPECT_EQ(r.value_or(kTotalExcedido), kTotalExcedido) << c.what;
    }
}

TEST(DistribuicaoRedeRules, TheTotalOfARowWithATypedValue)
{
    const Quantidades l = linha({{1, 2.0}, {7, 3.5}, {50, 0.25}});
    // The 1.0 typed into column 7 takes the place of its 3.5: 2 + 1 + 0.25 = 3.25. On the next
    // line an empty text empties column 1, which leaves 3.5 + 0.25 = 3.75.
    EXPECT_DOUBLE_EQ(calculaTotalDistribuido(&l, 1.0, 7), 3.25);
    EXPECT_DOUBLE_EQ(calculaTotalDistribuido(&l, QString(), 1), 3.75);
    EXPECT_DOUBLE_EQ(calculaTotalDistribuido(nullptr, 4.0, 1), 0);   // the grid closed or empty
}

TEST(DistribuicaoRedeRules, APostedRowGetsItsTotalOrIsRefused)
{
    // A refused row still reports its total. The last case shows that the sign is checked apart
    // from the sum: -1 + 2 = 1 is well below 10 and is refused all the same.
    struct Case {
        const char* what;
        Quantidades linha;
        double item;
        bool recusa;
        double total;
    } cases[] = {
        {"empty", linha({}), 10, false, 0},
        {"within", linha({{1, 4.0}, {9, 6.0}}), 10, false, 10},
        {"above", linha({{1, 4.0}, {9, 6.5}}), 10, true, 10.5},
        {"a negative one", linha({{1, -1.0}, {2, 2.0}}), 10, true, 1},
    };
    for (const Case& c : cases) {
        const TotalLinha t = validaLinha(c.linha, c.item);
        EXPECT_EQ(t.recusa.has_value(), c.recusa) << c.what;
        EXPECT_DOUBLE_EQ(t.total, c.total) << c.what;
    }
}

TEST(DistribuicaoRedeRules, AColumnNumberOutsideOneToFiftyIsRefused)
{
    // 0 and 51 are the nearest numbers outside the range. They throw instead of being clamped, and
    // a good number comes back unchanged, so the call can stand inside an expression.
    for (int n : {0, -1, 51, 1000})
        EXPECT_THROW(colunaValida(n), std::out_of_range) << n;
    for (int n : {1, 7, 50})
        EXPECT_EQ(colunaValida(n), n);
}

TEST(DistribuicaoRedeRules, TheStoreColumnsShownAndTheirBand)
{
    // Both arrays are indexed by column number minus 1 and start out null. A column without a
    // store code is not shown, so nothing is listed here and the band stays hidden.
    std::array<db::Value, kColunas> codigos, nomes;
    ColunasDistribuicao nenhuma = montaColunas(codigos, nomes);
    EXPECT_TRUE(nenhuma.colunas.empty());
    EXPECT_FALSE(nenhuma.bandaVisivel);
    EXPECT_TRUE(nenhuma.larguraAutomatica);

    codigos[0] = 301;
    nomes[0] = QStringLiteral("SUPERMERCADO CENTRO");
    // Index 6 is column 7. The gap between columns 1 and 7 must vanish from the list while each
    // entry keeps its own column number.
    codigos[6] = 307;
    nomes[6] = QStringLiteral("LOJA 7");
    // Column 50 gets a code but no name: the code alone is enough to show it, and its caption ends
    // at the carriage return.
    codigos[49] = 350;
    ColunasDistribuicao tres = montaColunas(codigos, nomes);
    ASSERT_EQ(tres.colunas.size(), 3u);
    EXPECT_EQ(tres.colunas[0].coluna, 1);
    // The name is cut to 11 characters, so SUPERMERCADO CENTRO becomes SUPERMERCAD after the code
    // and the carriage return.
    EXPECT_EQ(tres.colunas[0].legenda, QStringLiteral("301\rSUPERMERCAD"));
    EXPECT_EQ(tres.colunas[1].coluna, 7);
    EXPECT_EQ(tres.colunas[1].legenda, QStringLiteral("307\rLOJA 7"));
    EXPECT_EQ(tres.colunas[2].legenda, QStringLiteral("350\r"));
    EXPECT_TRUE(tres.bandaVisivel);
    EXPECT_FALSE(tres.larguraAutomatica);
    EXPECT_EQ(tres.larguraBanda, 240);
}

TEST(DistribuicaoRedeRules, PickerTicksCountAndRefuse)
{
    // antes is the number of ticked stores before the click and depois the number after it. A tick
    // goes from 49 to 50 but not beyond, and a refused tick leaves the count alone. Unticking asks
    // neither the limit nor the situation; otherwise a full list or a blocked store could never be
    // undone.
    struct Case {
        const char* what;
        bool marcado;
        const char* situacao;
        int antes;
        bool aceita;
        int depois;
        QString mensagem;
    } cases[] = {
        {"a free store", true, "D", 3, true, 4, {}},
        {"the fiftieth", true, "D", 49, true, 50, {}},
        {"the fifty-first", true, "D", 50, false, 50, kLimiteLojas},
        {"a blocked store", true, "B", 3, false, 3, kClienteBloqueado},
        {"a blocked store at the limit: blocked first", true, "B", 50, false, 50, kClienteBloqueado},
        {"unticking", false, "D", 50, true, 49, {}},
        {"unticking a blocked store", false, "B", 1, true, 0, {}},
    };
    for (const Case& c : cases) {
        const Marcacao m = marcaLoja(c.marcado, QString::fromLatin1(c.situacao), c.antes);
        EXPECT_EQ(m.aceita, c.aceita) << c.what;
        EXPECT_EQ(m.qtdeAdicionada, c.depois) << c.what;
        EXPECT_EQ(m.mensagem, c.mensagem) << c.what;
    }
}

TEST(DistribuicaoRedeRules, PickerColours)
{
    EXPECT_EQ(corCelula("B", false).texto, QColor(255, 0, 0));
    EXPECT_EQ(corCelula("D", false).texto, QColor(0, 0, 0));
    // An invalid QColor means that the cell has no background colour of its own.
    EXPECT_FALSE(corCelula("D", false).fundo.isValid());
    // With the second argument true, the red of a blocked store gives way to white text on a dark
    // background.
    EXPECT_EQ(corCelula("B", true).texto, QColor(255, 255, 255));
    EXPECT_EQ(corCelula("B", true).fundo, QColor(10, 36, 106));
}

TEST(DistribuicaoRedeRules, StoresTakeTheLowestFreeColumns)
{
    using Ocupadas = std::map<int, qint64>;
    using Atribuir = std::vector<std::pair<int, qint64>>;
    // ocupadas maps each held column to its store. liberar lists the columns to empty and atribuir
    // the column and store pairs to write, in column order. With columns 1 and 3 held, stores 304
    // and 305 take 2 and 4. Columns are freed before they are given out, which is how 303 gets
    // column 1 in the same plan that takes it from 301.
    struct Case {
        const char* what;
        Ocupadas ocupadas;
        std::vector<qint64> marcadas, desmarcadas;
        std::vector<int> liberar;
        Atribuir atribuir;
        bool excede;
    } cases[] = {
        {"two stores of an empty order", {}, {301, 302}, {}, {}, {{1, 301}, {2, 302}}, false},
        {"into the gaps", {{1, 301}, {3, 303}}, {304, 305}, {}, {}, {{2, 304}, {4, 305}}, false},
        {"a store already holding a column keeps it", {{4, 301}}, {301, 302}, {}, {}, {{1, 302}}, false},
        {"unticking frees the column for a store ticked in its place", {{1, 301}, {2, 302}}, {303}, {301}, {1},
         {{1, 303}}, false},
        {"unticking a store holding no column frees nothing", {{1, 301}}, {}, {309}, {}, {}, false},
        {"none at all", {}, {}, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        const PlanoLojas p = planejaLojas(c.ocupadas, c.marcadas, c.desmarcadas);
        EXPECT_EQ(p.liberar, c.liberar) << c.what;
        EXPECT_EQ(p.atribuir, c.atribuir) << c.what;
        EXPECT_EQ(p.excedeLimite, c.excede) << c.what;
    }
    // The limit counts the columns the order holds.
    Ocupadas cheia;
    // Stores 1001 to 1049 hold columns 1 to 49, so column 50 is the only free one.
    for (int n = 1; n <= 49; ++n)
        cheia[n] = 1000 + n;
    EXPECT_EQ(planejaLojas(cheia, {2000}, {}).atribuir, (Atribuir{{50, 2000}}));
    // Two stores for one free column refuse the whole plan: not even the store that would fit is
    // given a column.
    const PlanoLojas demais = planejaLojas(cheia, {2000, 2001}, {});
    EXPECT_TRUE(demais.excedeLimite);
    EXPECT_TRUE(demais.liberar.empty());
    EXPECT_TRUE(demais.atribuir.empty());
    // Unticking 1001 frees column 1, so with column 50 there is room for both stores and the limit
    // is not passed.
    EXPECT_EQ(planejaLojas(cheia, {2000, 2001}, {1001}).atribuir, (Atribuir{{1, 2000}, {50, 2001}}));
}

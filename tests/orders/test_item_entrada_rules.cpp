// The item entry's figures without widgets or database: the default price's priority, the
// weight asked of the price function, the averages, the item total, the roundings, the
// shipped-quantity check and the locks.
#include "orders/items/item_entrada_rules.h"
#include "platform/app_error.h"
#include <gtest/gtest.h>

using namespace korva::orders::items;
using korva::db::Value;

namespace {

TEST(ItemPreco, TheDefaultPriceFollowsItsPriorityAndNamesItsOrigin)
{
    struct Caso {
        LinhaPreco linha;
        double preco;
        const char* origem;
    };
    const Caso casos[] = {
        // released wins over the agreement; the label shows the table price (the minimum when above 0)
        {{.minimo = 0, .tabela = 10, .liberado = 9, .promocao = 0, .acordo = 8}, 9, "(*Preço Liberado*) - Valor Tabela: 10,0000"},
        {{.minimo = 12, .tabela = 10, .liberado = 9, .promocao = 0, .acordo = 0}, 9, "(*Preço Liberado*) - Valor Tabela: 12,0000"},
        // the agreement wins over a promotion
        {{.minimo = 0, .tabela = 10, .liberado = 0, .promocao = 7, .acordo = 8},
         8, "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 10,0000"},
        {{.minimo = 0, .tabela = 10, .liberado = 0, .promocao = 7, .acordo = 0}, 7, "(*Preço Promocional*) - Valor Tabela: 10,0000"},
        // none: the minimum when above 0, else the table price, and no label
        {{.minimo = 11, .tabela = 10}, 11, ""},
        {{.minimo = 0, .tabela = 10}, 10, ""},
        {{.minimo = 0, .tabela = 1234.5}, 1234.5, ""},
        // prices are taken to 4 decimals, halves to even
        {{.minimo = 0, .tabela = 10.12345}, 10.1234, ""},
        {{.minimo = 0, .tabela = 10.12355}, 10.1236, ""},
    };
    for (const Caso& c : casos) {
        const PrecoSugerido s = precoSugerido(c.linha);
        EXPECT_DOUBLE_EQ(s.preco, c.preco) << c.origem;
        EXPECT_EQ(s.origem, QString::fromUtf8(c.origem));
    }
    EXPECT_EQ(precoSugerido({.tabela = 1234567.5, .liberado = 1}).origem,
              QStringLiteral("(*Preço Liberado*) - Valor Tabela: 1.234.567,5000"));
}

TEST(ItemPreco, TheWeightAskedOfThePriceFunction)
{
    // mix: weight 0, the larger of the items' total and the order's planned quantity
    EXPECT_EQ(pesoDoPreco(true, "U", 10, 2.5, 87.6, 100).peso, 0);
    EXPECT_EQ(pesoDoPreco(true, "U", 10, 2.5, 87.6, 100).quantidadePrevista, 100);
    EXPECT_EQ(pesoDoPreco(true, "P", 10, 2.5, 120, 100).quantidadePrevista, 120);
    // otherwise kilos as typed, units times the average factor
    EXPECT_EQ(pesoDoPreco(false, "P", 25, 3, 0, 100).peso, 25);
    EXPECT_EQ(pesoDoPreco(false, "U", 10, 2.5, 0, 100).peso, 25);
    EXPECT_EQ(pesoDoPreco(false, "U", 10, 2.5, 0, 100).quantidadePrevista, 0);
}

// The item's unit and quantity with its product's net weight (none: no product).
BaseMedia produto(const char* tipo, const char* unidade, double quantidade, std::optional<double> liquido)
{
    BaseMedia b;
    b.tipoUnidade = QString::fromLatin1(tipo);
    b.codigoUnidade = QString::fromLatin1(unidade);
    b.quantidade = quantidade;
    b.pesoLiquido = liquido;
    return b;
}
BaseMedia reservado(BaseMedia b, double medio)
{
    b.estoqueReservado = true;
    b.pesoMedio = medio;
    return b;
}
BaseMedia expedido(BaseMedia b, double peso, double quantidade)
{
    b.expedidoItem = true;
    b.pesoExpedido = peso;
    b.quantidadeExpedida = quantidade;
    return b;
}

TEST(ItemMedias, AveragesOfTheProductAndOfWhatWasShipped)
{
    struct Caso {
        const char* nome;
        BaseMedia base;
        double xPeso, mediaPeso;
        int mediaQuantidade;
        const char* desc;
        const char* texto;
        double media;
    };
    const Caso casos[] = {
        {"kilos 95 of 10 kg", produto("P", "KG", 95, 10), 10, 10, 10, "Unidade Média :", "10", 10},
        {"kilos 4 of 10 kg: never 0", produto("P", "KG", 4, 10), 10, 10, 1, "Unidade Média :", "1", 1},
        {"kilos without weight", produto("P", "KG", 4, 0), 0, 0, 0, "Unidade Média :", "0", 0},
        {"kilos 0", produto("P", "KG", 0, 10), 10, 10, 0, "Unidade Média :", "0", 0},
        {"units by weight", produto("U", "KG", 10, 2.5), 2.5, 2.5, 0, "Peso Médio :", "2,500", 2.5},
        {"units of a box", produto("U", "CX", 10, 2.5), 2.5, 2.5, 0, "Peso Médio :", "0,000", 0},
        {"no product", produto("U", "KG", 10, std::nullopt), 0, 0, 0, "Peso Médio :", "0,000", 0},
        // reserved stock: its average weight, else the net weight
        {"reserved", reservado(produto("P", "KG", 95, 10), 9.5), 9.5, 9.5, 10, "Unidade Média :", "10", 10},
        {"reserved without average", reservado(produto("U", "KG", 3, 2), 0), 2, 2, 0, "Peso Médio :", "2,000", 2},
        // shipped: what was shipped
        {"shipped units", expedido(produto("U", "KG", 10, 2), 25, 10), 2.5, 25, 0, "Peso Médio :", "2,500", 2.5},
        {"shipped kilos", expedido(produto("P", "KG", 25, 2), 25, 10), 25, 25, 10, "Unidade Média :", "10", 10},
        {"shipped flag without sums", expedido(produto("P", "KG", 25, 2.5), 0, 10), 2.5, 2.5, 10, "Unidade Média :", "10", 10},
    };
    for (const Caso& c : casos) {
        const Medias m = calculaMedias(c.base);
        EXPECT_DOUBLE_EQ(m.xPeso, c.xPeso) << c.nome;
        EXPECT_DOUBLE_EQ(m.MediaPeso, c.mediaPeso) << c.nome;
        EXPECT_EQ(m.MediaQuantidade, c.mediaQuantidade) << c.nome;
        EXPECT_EQ(m.descMedia, QString::fromUtf8(c.desc)) << c.nome;
        EXPECT_EQ(m.textoMedia, QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_DOUBLE_EQ(m.media, c.media) << c.nome;
    }
}

TEST(ItemTotal, TheTotalByUnitTypeRoundedToCentsHalvesToEven)
{
    // 10 units of 2.5 kg at 4.00 a kilo, and the same in kilos
    EXPECT_DOUBLE_EQ(valorTotal(10, 4, 0, "U", "KG", 2.5, false), 100.00);
    EXPECT_DOUBLE_EQ(valorTotal(25, 4, 0, "P", "KG", 2.5, false), 100.00);
    // units of a product not sold by weight
    EXPECT_DOUBLE_EQ(valorTotal(10, 4, 0, "U", "CX", 2.5, false), 40.00);
    EXPECT_DOUBLE_EQ(valorTotal(10, 4, 10, "U", "CX", 2.5, false), 36.00);
    EXPECT_DOUBLE_EQ(valorTotal(1, 10.125, 0, "P", "KG", 0, false), 10.12);
    EXPECT_DOUBLE_EQ(valorTotal(1, 10.375, 0, "P", "KG", 0, false), 10.38);
    EXPECT_DOUBLE_EQ(valorTotal(1, 10.125, 0, "P", "KG", 0, true), 10.125);
}

TEST(ItemTotal, TheForeignCurrencyOfCountry5860)
{
    EXPECT_TRUE((Moeda{"5860", Value(2), 2}.estrangeira()));
    EXPECT_FALSE((Moeda{"5860", Value(2), 1}.estrangeira()));
    EXPECT_FALSE((Moeda{"1058", Value(2), 2}.estrangeira()));
    EXPECT_FALSE((Moeda{"5860", Value(), 0}.estrangeira()));
}

TEST(ItemArredondamento, TruncarAndTrunca)
{
    const Moeda outro{"1058", Value(2), 2};
    EXPECT_DOUBLE_EQ(Truncar(2.345, outro), 2.35);
    EXPECT_DOUBLE_EQ(Truncar(2.344, outro), 2.34);
    EXPECT_DOUBLE_EQ(Truncar(7, outro), 7);
    // country 5860 in its foreign currency keeps a value whose third decimal is 5 or more
    EXPECT_DOUBLE_EQ(Truncar(2.345, {"5860", Value(2), 2}), 2.345);
    EXPECT_DOUBLE_EQ(Truncar(2.344, {"5860", Value(2), 2}), 2.34);
    EXPECT_DOUBLE_EQ(Truncar(2.345, {"5860", Value(2), 1}), 2.35);
    EXPECT_DOUBLE_EQ(Trunca(2.3459), 2.345);
    EXPECT_DOUBLE_EQ(Trunca(-2.3459), -2.345);
}

TEST(ItemArredondamento, DecimalHalvesGoToTheEvenNeighbour)
{
    const struct {
        double valor;
        int casas;
        double esperado;
    } casos[] = {{10.00005, 4, 10.0},  {10.00015, 4, 10.0002}, {10.12345, 4, 10.1234}, {10.12355, 4, 10.1236},
                 {10.123451, 4, 10.1235}, {9.99995, 4, 10.0}, {-2.345, 2, -2.34}, {-2.355, 2, -2.36},
                 {0.5, 0, 0},          {1.5, 0, 2},           {2.5, 0, 2},           {10.1, 4, 10.1},
                 {1e-7, 4, 0},         {123456789.125, 2, 123456789.12}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(arredondaMeioPar(c.valor, c.casas), c.esperado) << c.valor << " " << c.casas;
    EXPECT_DOUBLE_EQ(ArredondaPreco(4, 10.00015), 10.0002);
}

TEST(ItemExpedicao, AQuantityBelowTheShippedIsRefusedOutsideReinvoicing)
{
    try {
        verificaExpedicao(12, "CA", 11);
        FAIL() << "11 below 12 shipped";
    } catch (const korva::AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este Item está Expedido. Somente quantidades maiores do que a expedida (12,000) "
                                              "serão aceitas."));
    }
    EXPECT_NO_THROW(verificaExpedicao(12, "CA", 12));
    EXPECT_NO_THROW(verificaExpedicao(12, "BO", 11));
    EXPECT_NO_THROW(verificaExpedicao(0, "CA", 0));
    EXPECT_THROW(verificaExpedicao(1234.5, "CO", 1), korva::AppError);
}

TEST(ItemTravas, TheOrdersStateLocksTheItem)
{
    // closed or derived: product, units, shipping form, search, quantity and price locked
    for (bool fechado : {true, false}) {
        const Travas t = travasDoPedido(fechado, !fechado, false, "P", false, false);
        EXPECT_FALSE(t.produto || t.tipoMedida || t.formaExpedicao || t.botaoProduto || t.quantidade);
        EXPECT_EQ(t.unitario, false);
        EXPECT_EQ(t.exportacao, false);
        EXPECT_FALSE(t.refaturamentoVisivel);
    }
    // re-invoiced: the shipped panel for kilos; the lock of the quantities by the item's switch
    Travas r = travasDoPedido(false, false, true, "P", true, false);
    EXPECT_FALSE(r.produto || r.botaoProduto || r.tipoMedida || r.formaExpedicao);
    EXPECT_TRUE(r.refaturamentoVisivel);
    EXPECT_FALSE(r.quantidade);
    EXPECT_EQ(r.quantidadeExpedida, false);
    EXPECT_FALSE(r.unitario.has_value()) << "the price stays as it was";
    r = travasDoPedido(false, false, true, "U", false, false);
    EXPECT_FALSE(r.refaturamentoVisivel);
    EXPECT_TRUE(r.quantidade);
    // open: everything usable, the shipping form unless the manual shipping is simplified
    Travas a = travasDoPedido(false, false, false, "U", true, false);
    EXPECT_TRUE(a.produto && a.tipoMedida && a.formaExpedicao && a.botaoProduto && a.quantidade);
    EXPECT_EQ(a.exportacao, true);
    EXPECT_FALSE(travasDoPedido(false, false, false, "U", false, true).formaExpedicao);
}

TEST(ItemModoEmbarque, TheShippingFormOfANewProduct)
{
    struct Caso {
        const char* material;
        bool simplificado, exportacao;
        const char* padrao;
        const char* modo;
        bool habilitado, muda;
    };
    const Caso casos[] = {
        {"S", false, false, "L", "B", false, true},   // a service is shipped by hand
        {"M", true, false, "L", "B", false, true},    // simplified manual shipping
        {"M", false, true, "L", "B", true, false},    // indirect export
        {"M", false, false, "L", "L", true, false},
        {"M", false, false, "X", "B", true, false},
        {"", false, false, "", "B", true, false},
    };
    for (const Caso& c : casos) {
        const ModoEmbarque m = modoEmbarquePadrao(c.material, c.simplificado, c.exportacao, c.padrao);
        EXPECT_EQ(m.modo, QString::fromLatin1(c.modo)) << c.material << c.padrao;
        EXPECT_EQ(m.radioHabilitado, c.habilitado);
        EXPECT_EQ(m.mudaRadio, c.muda);
    }
}

TEST(ItemPreco, WhenTheDefaultPriceReplacesTheItems)
{
    using G = Gatilho;
    // per-item negotiation always prices
    EXPECT_TRUE(usaPrecoTabela(G::Quantidade, true, false, false, true, 0, false, false));
    // a new product: priced unless the table lets the user type it (without a discount agreement)
    EXPECT_TRUE(usaPrecoTabela(G::Produto, false, true, false, false, 0, false, false));
    EXPECT_FALSE(usaPrecoTabela(G::Produto, false, true, false, true, 0, false, false));
    EXPECT_TRUE(usaPrecoTabela(G::Produto, false, true, false, true, 1, false, false));
    // a new item's quantity prices only where the auxiliary quantity is asked for
    EXPECT_FALSE(usaPrecoTabela(G::Quantidade, false, true, false, false, 0, true, false));
    EXPECT_TRUE(usaPrecoTabela(G::Quantidade, false, true, true, false, 0, true, false));
    // an existing item: a missing price, or a changed product
    EXPECT_TRUE(usaPrecoTabela(G::Produto, false, false, false, false, 0, true, false));
    EXPECT_FALSE(usaPrecoTabela(G::Produto, false, false, false, false, 0, false, false));
    EXPECT_TRUE(usaPrecoTabela(G::Produto, false, false, false, true, 0, false, true));
    EXPECT_FALSE(usaPrecoTabela(G::Quantidade, false, false, false, true, 0, false, true));
    EXPECT_FALSE(usaPrecoTabela(G::Quantidade, false, false, false, true, 0, true, false));
}

} // namespace

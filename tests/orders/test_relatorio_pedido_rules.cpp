// Rules of the order report and the stock balance, as tables.
#include "orders/lista/relatorio/consulta_saldo_rules.h"
#include "orders/lista/relatorio/relatorio_pedido_rules.h"
#include "platform/report/text_printer.h"
#include <gtest/gtest.h>

using namespace korva::orders::relatorio;
using korva::report::TextPrinter;

TEST(RelatorioPedidoRules, SelectionTakesShownMarkedRowsElseTheFocusedOne)
{
    // mostradas holds the shown rows as row number and mark, focada the focused row or -1 for
    // none, and esperado the rows to print.
    struct Case {
        const char* name;
        std::vector<LinhaMostrada> mostradas;
        int focada;
        std::vector<int> esperado;
    };
    // The row numbers are those of the records, not positions in the shown list: with row 1
    // hidden, the second entry is still row 2 and must be returned as 2.
    const Case cases[] = {
        {"none marked: the focused order", {{0, false}, {1, false}, {2, false}}, 1, {1}},
        {"the marked ones, not the focused", {{0, true}, {1, false}, {2, true}}, 1, {0, 2}},
        // row 1 is marked but hidden by the grid's filter: not among the shown rows
        {"hidden marked rows stay out", {{0, false}, {2, true}}, 0, {2}},
        {"hidden marks only: the focused order", {{0, false}, {2, false}}, 2, {2}},
        {"no focus and no mark: nothing", {}, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linhasParaImprimir(c.mostradas, c.focada), c.esperado) << c.name;
}

TEST(RelatorioPedidoRules, ParameterChoices)
{
    // Starts from values that model B must override, so that a function passing its input through
    // would fail.
    Parametros p;
    p.layout = Layout::Distribuicao;
    p.formato = Formato::Continuo;
    // model B: "Venda", one per page, both choices locked
    Parametros b = aoMostrar(p, true);
    EXPECT_EQ(b.layout, Layout::Venda);
    EXPECT_EQ(b.formato, Formato::UmPorPagina);
    EXPECT_FALSE(b.layoutHabilitado);
    EXPECT_FALSE(b.formatoHabilitado);
    EXPECT_FALSE(b.somenteNaoImpressosHabilitado);
    // aoMostrar returns a changed copy: p still holds its own choices here, after the model B call
    // above.
    Parametros a = aoMostrar(p, false);
    EXPECT_EQ(a.layout, Layout::Distribuicao);
    EXPECT_TRUE(a.layoutHabilitado && a.formatoHabilitado);
    // On showing, the box is disabled even with Distribuicao already chosen; only a choice made
    // through aoEscolherLayout enables it.
    EXPECT_FALSE(a.somenteNaoImpressosHabilitado);

    struct Case {
        Layout layout;
        Formato antes;
        bool somenteNaoImpressos;
        Formato depois;
    };
    // The box follows the layout, and only Distribuicao enables it. The dot matrix layout forces
    // two per page whatever the format was, while the others leave the format alone.
    const Case layouts[] = {
        {Layout::Venda, Formato::Continuo, false, Formato::Continuo},
        {Layout::Distribuicao, Formato::UmPorPagina, true, Formato::UmPorPagina},
        {Layout::VendaMatricial, Formato::Continuo, false, Formato::DoisPorPagina},
        {Layout::VendaMatricial, Formato::UmPorPagina, false, Formato::DoisPorPagina},
    };
    for (const Case& c : layouts) {
        Parametros q;
        q.formato = c.antes;
        q = aoEscolherLayout(q, c.layout);
        EXPECT_EQ(q.somenteNaoImpressosHabilitado, c.somenteNaoImpressos) << nomeLayout(c.layout).toStdString();
        EXPECT_EQ(q.formato, c.depois) << nomeLayout(c.layout).toStdString();
        EXPECT_TRUE(q.mensagem.isEmpty());
    }

    // Choosing the layout has set DoisPorPagina. The refused Continuo must leave that value in
    // place and report the refusal in mensagem, which the form shows to the user.
    Parametros m = aoEscolherLayout(Parametros{}, Layout::VendaMatricial);
    m = aoEscolherFormato(m, Formato::Continuo);
    EXPECT_EQ(m.mensagem, QStringLiteral("Opção não permitida para \"Venda (Matricial)\""));
    EXPECT_EQ(m.formato, Formato::DoisPorPagina);
    // An accepted format also clears the message of the refusal before it; otherwise the form
    // would show it again.
    m = aoEscolherFormato(m, Formato::UmPorPagina);
    EXPECT_TRUE(m.mensagem.isEmpty());
    EXPECT_EQ(m.formato, Formato::UmPorPagina);
    Parametros v = aoEscolherFormato(Parametros{}, Formato::Continuo);
    EXPECT_TRUE(v.mensagem.isEmpty());
    EXPECT_EQ(v.formato, Formato::Continuo);
}

TEST(RelatorioPedidoRules, ReportChosenAndPrintedFilter)
{
    // Model B goes before the layout: even Distribuicao gives ModeloB.
    EXPECT_EQ(saidaEscolhida(true, Layout::Distribuicao), Saida::ModeloB);
    EXPECT_EQ(saidaEscolhida(false, Layout::Venda), Saida::Venda);
    EXPECT_EQ(saidaEscolhida(false, Layout::Distribuicao), Saida::Distribuicao);
    EXPECT_EQ(saidaEscolhida(false, Layout::VendaMatricial), Saida::Matricial);
    // The filter needs both the distribution report and the ticked box. A tick left over from
    // another layout has no effect, as the last case shows.
    EXPECT_TRUE(filtraNaoImpressos(Saida::Distribuicao, true));
    EXPECT_FALSE(filtraNaoImpressos(Saida::Distribuicao, false));
    EXPECT_FALSE(filtraNaoImpressos(Saida::Venda, true));
}

TEST(RelatorioPedidoRules, Formats)
{
    struct Case {
        double v;
        int qtdeDecimal;
        const char* bandas;
        const char* matricial;
    };
    // With up to two decimals asked for, both formats show two, and with three they already show
    // four. They part at five: the banded report stops at four and rounds 7.12345 to 7,1235, while
    // the dot matrix one prints 7,12345.
    const Case cases[] = {
        {12.3456, 4, "12,3456", "12,3456"}, {12.5, 2, "12,50", "12,50"},        {1234.125, 3, "1.234,1250", "1.234,1250"},
        {1234.5, 1, "1.234,50", "1.234,50"}, {7.12345, 5, "7,1235", "7,12345"}, {0, 0, "0,00", "0,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(precoBandas(c.v, c.qtdeDecimal), QString::fromUtf8(c.bandas)) << c.v;
        EXPECT_EQ(precoMatricial(c.v, c.qtdeDecimal), QString::fromUtf8(c.matricial)) << c.v;
    }
    // Quantities show at least two decimals and a third when the value has one: 10 gives 10,00 and
    // 2.125 gives 2,125.
    EXPECT_EQ(quantidadeMatricial(10), QStringLiteral("10,00"));
    EXPECT_EQ(quantidadeMatricial(2.125), QStringLiteral("2,125"));
    // Fourteen digits receive the punctuation; a text of another length, such as 123, comes back
    // unchanged.
    EXPECT_EQ(cnpj(QStringLiteral("12345678000199")), QStringLiteral("12.345.678/0001-99"));
    EXPECT_EQ(cnpj(QStringLiteral("123")), QStringLiteral("123"));
}

TEST(RelatorioPedidoRules, FreightShareAndIpi)
{
    ItemValor a;
    a.valorItem = 100;
    a.aliqIpi = 10;
    ItemValor b;
    b.valorItem = 300;
    // The sum of the item values, 100 + 300, is the base over which the freight is shared out
    // below.
    const double total = totalItemGeral({a, b});
    EXPECT_DOUBLE_EQ(total, 400);
    struct Case {
        const char* name;
        ItemValor item;
        QString tipoFrete;
        double frete, total;
        double rateio, ipi, totalItem;
    };
    ItemValor peso;   // 10 kg weighed later, ordered as 100.00 of value: the share goes by 12.5 kg x 8.00
    peso.valorItem = 100;
    peso.itemPeso = true;
    peso.unidadePeso = QStringLiteral("KG");
    peso.pesoLiquido = 12.5;
    peso.valorUnitario = 8;
    // Copied while the weight is still 12.5, so the two items differ only in expedido; later
    // changes to peso do not reach this copy.
    ItemValor pesoExpedido = peso;
    pesoExpedido.expedido = true;
    // Item a gets 50 x 100 / 400 = 12.50 of the freight, pays 10 % IPI on 112.50 = 11.25, and
    // totals 123.75. Freight of a type other than C adds nothing, leaving IPI on 100 alone. A
    // total of 0 gives a share of 0 instead of a division by zero.
    const Case cases[] = {
        {"IPI item", a, QStringLiteral("C"), 50, total, 12.50, 11.25, 123.75},
        {"item without IPI", b, QStringLiteral("C"), 50, total, 37.50, 0.00, 337.50},
        {"freight not C", a, QStringLiteral("F"), 50, total, 0.00, 10.00, 110.00},
        {"items total 0", a, QStringLiteral("C"), 50, 0, 0.00, 10.00, 110.00},
        {"undispatched weight item", peso, QStringLiteral("C"), 40, 400, 10.00, 0.00, 110.00},
        {"dispatched weight item by value", pesoExpedido, QStringLiteral("C"), 40, 400, 10.00, 0.00, 110.00},
    };
    for (const Case& c : cases) {
        const ItemCalculado r = calculaItem(c.item, c.tipoFrete, c.frete, c.total);
        EXPECT_DOUBLE_EQ(r.rateioFrete, c.rateio) << c.name;
        EXPECT_DOUBLE_EQ(r.valorIpi, c.ipi) << c.name;
        EXPECT_DOUBLE_EQ(r.totalItem, c.totalItem) << c.name;
    }
    // by weight: 12.5 x 8 = 100.00 of 400 -> the same as the value here; a different weight shows the base
    peso.pesoLiquido = 25;
    // 25 x 8 = 200 of 400 gives half of the freight of 40, so the undispatched item is shared by
    // weight times price and not by its value of 100.
    EXPECT_DOUBLE_EQ(calculaItem(peso, QStringLiteral("C"), 40, 400).rateioFrete, 20.00);
    pesoExpedido.pesoLiquido = 25;
    // Once dispatched, the value of 100 counts again and the changed weight makes no difference:
    // 40 x 100 / 400 = 10.
    EXPECT_DOUBLE_EQ(calculaItem(pesoExpedido, QStringLiteral("C"), 40, 400).rateioFrete, 10.00);
}

TEST(RelatorioPedidoRules, BandedPageBreaks)
{
    // One flag per order tells whether it starts a new page. The first is false in each format,
    // since a break there would leave an empty page in front.
    EXPECT_EQ(novaPaginaPorPedido(Formato::Continuo, 3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(novaPaginaPorPedido(Formato::UmPorPagina, 3), (std::vector<bool>{false, true, true}));
    // With two per page the breaks fall before the third and fifth order, so an odd last order has
    // a page to itself.
    EXPECT_EQ(novaPaginaPorPedido(Formato::DoisPorPagina, 5), (std::vector<bool>{false, false, true, false, true}));
}

namespace {

PedidoMatricial pedido(const QString& numero, int itens, int qtdeDecimal = 2)
{
    PedidoMatricial p;
    p.numero = numero;
    p.emissao = QDate(2026, 12, 17);
    p.codigoCliente = QStringLiteral("501");
    p.nomeCliente = QStringLiteral("MERCADO BOM PRECO");
    p.vendedor = QStringLiteral("JOAO");
    p.endereco = QStringLiteral("RUA A, 10");
    p.bairro = QStringLiteral("CENTRO");
    p.cidade = QStringLiteral("CHAPECO");
    p.uf = QStringLiteral("SC");
    p.fone = QStringLiteral("4933330000");
    p.condicao = QStringLiteral("28 DIAS");
    p.especie = QStringLiteral("BOLETO");
    p.qtdeDecimal = qtdeDecimal;
    for (int i = 1; i <= itens; ++i)
        p.itens.push_back({QString::number(1000 + i), QStringLiteral("PRODUTO %1").arg(i), QStringLiteral("CX"), double(i),
                           qtdeDecimal >= 3 ? 12.3456 : 10.5});
    return p;
}

// Prints the orders into tp and returns each page as one text. The printer belongs to the caller,
// who can still read single lines from it afterwards.
QStringList render(const std::vector<PedidoMatricial>& pedidos, Formato f, TextPrinter& tp)
{
    // The page length depends on the format, 33 lines for one order per page and 66 for two, and
    // is set before the document is opened.
    tp.setLinesPerPage(linhasPorPagina(f));
    tp.openDocument();
    imprimePedidosMatricial(tp, pedidos, f);
    // The document is ended without being sent anywhere; its pages stay in tp and are read below.
    tp.abandonDocument();
    QStringList all;
    for (int p = 0; p < tp.pageCount(); ++p)
        all << tp.pageLines(p).join(QLatin1Char('\n'));
    return all;
}

} // namespace

TEST(RelatorioPedidoRules, DotMatrixOnePerPage)
{
    TextPrinter tp;
    const QStringList pages = render({pedido(QStringLiteral("10"), 2, 4), pedido(QStringLiteral("11"), 1)}, Formato::UmPorPagina, tp);
    ASSERT_EQ(pages.size(), 2);
    const QStringList l = tp.pageLines(0);
    ASSERT_EQ(l.size(), 33);
    // Lines and columns are counted from 1 in the layout and from 0 here, so each index is one
    // less than the position it checks.
    EXPECT_EQ(l[1].indexOf(QStringLiteral("PEDIDO 10")), 1);   // column 2 of line 2
    EXPECT_TRUE(l[1].endsWith(QStringLiteral("DATA 17/12/2026")));
    // The line is exactly 80 wide with the date flush right, matching the rule of 80 dashes under
    // it.
    EXPECT_EQ(l[1].size(), 80);
    EXPECT_EQ(l[2], QString(80, QLatin1Char('-')));
    EXPECT_TRUE(l[3].startsWith(QStringLiteral(" CLIENTE    501 - MERCADO BOM PRECO")));
    EXPECT_EQ(l[3].indexOf(QStringLiteral("VENDEDOR JOAO")), 49);
    EXPECT_EQ(l[5].indexOf(QStringLiteral("CIDADE     CHAPECO-SC")), 1);
    EXPECT_EQ(l[6], QStringLiteral(" COND PAGTO 28 DIAS - BOLETO"));
    EXPECT_EQ(l[8].indexOf(QStringLiteral("DESCRIÇÃO")), 9);
    EXPECT_TRUE(l[8].endsWith(QStringLiteral("UNITÁRIO")));
    // item line 11: code at 2, description at 10, unit at 52, quantity at 60, price ending at 80
    EXPECT_EQ(l[10].indexOf(QStringLiteral("1001")), 1);
    EXPECT_EQ(l[10].indexOf(QStringLiteral("PRODUTO 1")), 9);
    EXPECT_EQ(l[10].indexOf(QStringLiteral("CX")), 51);
    EXPECT_EQ(l[10].indexOf(QStringLiteral("1,00")), 59);
    EXPECT_TRUE(l[10].endsWith(QStringLiteral("12,3456")));
    EXPECT_EQ(l[10].size(), 80);
    EXPECT_EQ(l[28], QStringLiteral("  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"));
    EXPECT_EQ(l[29], QStringLiteral("  NAO ACEITAREMOS RECLAMACOES POSTERIORES"));
    EXPECT_TRUE(tp.pageLines(1)[1].contains(QStringLiteral("PEDIDO 11")));
    // This order has two decimals, so its price shows as 10,50 where the first order showed four:
    // the precision goes with the order, not with the print run.
    EXPECT_TRUE(tp.pageLines(1)[10].endsWith(QStringLiteral("10,50")));
}

TEST(RelatorioPedidoRules, DotMatrixTwoPerPageAndContinuations)
{
    TextPrinter tp;
    // order 10 fits; order 11 (second of the page, from line 35) runs over: its mark at line
    // 35 + 26 = 61, its items go on from 46 on a new page; order 12 opens the next page.
    const QStringList pages =
        render({pedido(QStringLiteral("10"), 3), pedido(QStringLiteral("11"), 20), pedido(QStringLiteral("12"), 1)},
               Formato::DoisPorPagina, tp);
    // Order 11 takes two pages because of its 20 items, and order 12 needs the third.
    ASSERT_EQ(pages.size(), 3);
    QStringList p1 = tp.pageLines(0);
    ASSERT_EQ(p1.size(), 66);
    EXPECT_EQ(p1[1].indexOf(QStringLiteral("PEDIDO 10")), 1);
    EXPECT_EQ(p1[35].indexOf(QStringLiteral("PEDIDO 11")), 1);   // line 36 = 35 + 1
    EXPECT_FALSE(p1[26].contains(QStringLiteral("**Continua**")));   // the first order's block is left alone
    EXPECT_TRUE(p1[60].endsWith(QStringLiteral("**Continua**")));
    EXPECT_TRUE(p1[59].contains(QStringLiteral("PRODUTO 16")));   // 16 items on lines 45..60
    EXPECT_FALSE(p1[60].contains(QStringLiteral("PRODUTO")));
    EXPECT_TRUE(p1[28].contains(QStringLiteral("FAVOR CONFERIR")));
    QStringList p2 = tp.pageLines(1);
    EXPECT_TRUE(p2[45].contains(QStringLiteral("PRODUTO 17")));   // line 46 = 35 + 11
    EXPECT_TRUE(p2[48].contains(QStringLiteral("PRODUTO 20")));
    EXPECT_TRUE(p2[62].contains(QStringLiteral("FAVOR CONFERIR")));   // 35 + 28
    EXPECT_TRUE(p2[63].contains(QStringLiteral("NAO ACEITAREMOS")));
    // The continuation keeps the lower half, and the upper half of its page stays empty: order 12
    // must not slip in there but opens a new page.
    EXPECT_TRUE(p2[1].isEmpty());
    EXPECT_TRUE(tp.pageLines(2)[1].contains(QStringLiteral("PEDIDO 12")));

    // A continuation of the first order of a page: mark at 27, items from 12, the second order
    // then starts at 35 of that new page.
    TextPrinter t2;
    render({pedido(QStringLiteral("20"), 18), pedido(QStringLiteral("21"), 1)}, Formato::DoisPorPagina, t2);
    ASSERT_EQ(t2.pageCount(), 2);
    EXPECT_TRUE(t2.pageLines(0)[26].endsWith(QStringLiteral("**Continua**")));
    EXPECT_TRUE(t2.pageLines(1)[11].contains(QStringLiteral("PRODUTO 17")));
    EXPECT_TRUE(t2.pageLines(1)[28].contains(QStringLiteral("FAVOR CONFERIR")));
    EXPECT_TRUE(t2.pageLines(1)[35].contains(QStringLiteral("PEDIDO 21")));
}

TEST(ConsultaSaldoRules, ModesRegionsAndRowColours)
{
    EXPECT_EQ(modoSaldo(QStringLiteral("R")), ModoSaldo::Regiao);
    EXPECT_EQ(modoSaldo(QStringLiteral("E")), ModoSaldo::Equipe);
    // An unknown letter and a null text both give Nenhum, so a missing setting behaves like an
    // unusable one.
    EXPECT_EQ(modoSaldo(QStringLiteral("X")), ModoSaldo::Nenhum);
    EXPECT_EQ(modoSaldo(QString()), ModoSaldo::Nenhum);
    struct Case {
        const char* texto;
        qint64 regiao;
    };
    // Surrounding blanks are ignored, and the whole text must be an integer: "12a" gives 0, not
    // 12. Thus 0 means that no region was given, and a typed "0" cannot be told from that.
    const Case cases[] = {{"12", 12}, {" 7 ", 7}, {"0", 0}, {"", 0}, {"abc", 0}, {"1,5", 0}, {"12a", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(regiaoDoTexto(QString::fromLatin1(c.texto)), c.regiao) << c.texto;
    // The colour follows the parity of the row counted from 0, so the first row is grey.
    EXPECT_EQ(fundoLinha(0), QColor(219, 219, 219));
    EXPECT_EQ(fundoLinha(1), QColor(Qt::white));
    EXPECT_EQ(fundoLinha(2), QColor(219, 219, 219));
}

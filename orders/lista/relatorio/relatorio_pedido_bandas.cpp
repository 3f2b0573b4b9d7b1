/*
 * Builds the banded order report in its three layouts: sale, distribution and model B. For each
 * order it makes one group holding a heading, column captions, a row per item, totals and remarks.
 * The items are table-driven: the layout's column list supplies captions, widths and the function
 * that gives each cell its text, and one row function places captions, items and totals alike.
 * Totals are filled in by column position, so the column lists and the totals function must change
 * together. Page orientation has to be settled before anything is measured.
 */
#include "orders/lista/relatorio/relatorio_pedido_bandas.h"
#include "platform/report/report.h"
#include "platform/ui/value_format.h"

namespace korva::orders::relatorio {

namespace {

using report::Band;
using report::BandGroup;
using report::textItem;

constexpr int kFonte = 9;
constexpr double kLinha = 14;

QString dinheiro(double v) { return ui::formatNumber(v, 2, true); }
QString tres(double v) { return ui::formatNumber(v, 3, true); }
// An invalid date, which is how a null field is read, prints as blank.
QString dia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A column of the items: caption, width, right-aligned, and the text of an item.
struct Coluna {
    QString titulo;
    double largura;
    bool direita;
    // n is the item's number within its order, from 1. The order is passed along for cells that
    // depend on it, such as prices with the order's number of decimals.
    std::function<QString(const ItemRelatorio&, int n, const PedidoRelatorio&)> texto;
};

// Labels and values of an order's heading, placed in rows of pairs.
class Cabecalho {
public:
    // largura covers label and value together, and the value gets what the label leaves. Without
    // an explicit label width it is estimated from the character count: "Cliente:" has 8
    // characters, so 8 * 6.2 + 4 = 53.6 units, and in a pair 470 wide the value has 416.4. The
    // "#valor" suffix keeps the value's item name apart from the label's.
    void par(double x, const QString& rotulo, const QString& valor, double largura, double rotuloLargura = 0)
    {
        const double w = rotuloLargura > 0 ? rotuloLargura : rotulo.size() * 6.2 + 4;
        band.add(textItem(rotulo, QRectF(x, y, w, kLinha), rotulo, kFonte, true));
        band.add(textItem(rotulo + QStringLiteral("#valor"), QRectF(x + w, y, largura - w, kLinha), valor, kFonte));
    }
    void linha() { y += kLinha; }
    // The height is taken from y, so linha() must also be called after the last row, or that row
    // falls outside the band. Three rows give 2 + 3 * 14 + 4 = 48. The band is moved out, so the
    // object is finished with after this call.
    Band fecha()
    {
        band.height = y + 4;
        return std::move(band);
    }
    Band band;
    double y = 2;
};

// Serves both the sale layout and model B, which differ here in two captions. The pairs of each
// row add up to 718 units, for example 180 + 170 + 190 + 178; to widen one pair, take the space
// from another in the same row.
Band cabecalhoVenda(const PedidoRelatorio& p, bool modeloB)
{
    Cabecalho c;
    c.par(0, QStringLiteral("Número Pedido:"), p.numero, 180);
    c.par(180, modeloB ? QStringLiteral("Emissão:") : QStringLiteral("Data Emissão:"), dia(p.emissao), 170);
    c.par(350, QStringLiteral("Situação:"), p.situacao, 190);
    c.par(540, QStringLiteral("Data Entrega:"), dia(p.entrega), 178);
    c.linha();
    c.par(0, QStringLiteral("Empresa:"), p.empresa, 470);
    c.par(470, QStringLiteral("CNPJ:"), cnpj(p.cnpjEmpresa), 248);
    c.linha();
    c.par(0, QStringLiteral("Cliente:"), p.codigoCliente + QStringLiteral(" - ") + p.nomeCliente, 470);
    c.par(470, QStringLiteral("CNPJ:"), cnpj(p.cnpjCliente), 248);
    c.linha();
    c.par(0, QStringLiteral("Endereço:"), p.endereco, 330);
    c.par(330, QStringLiteral("Cidade:"), p.cidade, 200);
    c.par(530, QStringLiteral("UF:"), p.uf, 60);
    c.par(590, QStringLiteral("CEP:"), p.cep, 128);
    c.linha();
    c.par(0, QStringLiteral("Agente:"), p.agente, 330);
    c.par(330, modeloB ? QStringLiteral("Ordem Entrega:") : QStringLiteral("Ordem de Entrega:"), p.ordemEntrega, 200);
    c.par(530, QStringLiteral("Romaneio:"), p.romaneio, 188);
    c.linha();
    c.par(0, QStringLiteral("Categoria:"), p.categoria, 330);
    c.par(330, QStringLiteral("Tabela Preço:"), p.tabela, 388);
    c.linha();
    c.par(0, QStringLiteral("Condição Pgto:"), p.condicao, 330);
    c.par(330, QStringLiteral("Espécie Pgto:"), p.especie, 388);
    c.linha();
    return c.fecha();
}

// A shorter heading for distribution: it leaves out company, price table and payment terms, and
// adds the shipping date.
Band cabecalhoDistribuicao(const PedidoRelatorio& p)
{
    Cabecalho c;
    c.par(0, QStringLiteral("Número Pedido:"), p.numero, 200);
    c.par(200, QStringLiteral("Cliente:"), p.codigoCliente + QStringLiteral(" - ") + p.nomeCliente, 518);
    c.linha();
    c.par(0, QStringLiteral("Data Emissão:"), dia(p.emissao), 200);
    c.par(200, QStringLiteral("Data Entrega:"), dia(p.entrega), 200);
    c.par(400, QStringLiteral("Data Embarque:"), dia(p.embarque), 318);
    c.linha();
    c.par(0, QStringLiteral("Cidade:"), p.cidade, 400);
    c.par(400, QStringLiteral("UF:"), p.uf, 100);
    c.par(500, QStringLiteral("CEP:"), p.cep, 218);
    c.linha();
    return c.fecha();
}

// The order of the entries is relied on by totais, which writes its sums at fixed positions.
// Inserting, removing or moving a column means adjusting the indexes there. The texts come from
// lambdas that are called once per item.
std::vector<Coluna> colunas(Saida saida)
{
    if (saida == Saida::Distribuicao)
        return {
            {QStringLiteral("Produto"), 80, false, [](auto& i, int, auto&) { return i.codigo; }},
            {QStringLiteral("Descrição"), 420, false, [](auto& i, int, auto&) { return i.descricao; }},
            {QStringLiteral("Qtde. Solicitada"), 110, true, [](auto& i, int, auto&) { return tres(i.quantidade); }},
            {QStringLiteral("Unid."), 60, false, [](auto& i, int, auto&) { return i.tipoUnidade; }},
        };
    // The widths here add up to 925 units, more than the 718 of the heading rows, which is why
    // this layout is printed in landscape. Item numbers are padded to two digits: 3 prints as 03,
    // and 12 stays 12.
    if (saida == Saida::ModeloB)
        return {
            {QStringLiteral("Item"), 30, false, [](auto&, int n, auto&) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }},
            {QStringLiteral("Produto"), 250, false, [](auto& i, int, auto&) { return i.codNome; }},
            {QStringLiteral("Quantidade"), 65, true, [](auto& i, int, auto&) { return tres(i.quantidade); }},
            {QStringLiteral("Valor Un."), 65, true, [](auto& i, int, auto& p) { return precoBandas(i.valorUnitario, p.qtdeDecimal); }},
            {QStringLiteral("Total Produto"), 80, true, [](auto& i, int, auto&) { return dinheiro(i.valorTotal); }},
            {QStringLiteral("ICMS (%)"), 55, true, [](auto& i, int, auto&) { return dinheiro(i.aliqIcms); }},
            {QStringLiteral("IPI (%)"), 50, true, [](auto& i, int, auto&) { return dinheiro(i.aliqIpi); }},
            {QStringLiteral("Valor IPI"), 70, true, [](auto& i, int, auto&) { return dinheiro(i.calculado.valorIpi); }},
            {QStringLiteral("Total Item"), 80, true, [](auto& i, int, auto&) { return dinheiro(i.calculado.totalItem); }},
            {QStringLiteral("Peso Bruto"), 75, true, [](auto& i, int, auto&) { return tres(i.pesoBruto); }},
            {QStringLiteral("Peso Líquido"), 80, true, [](auto& i, int, auto&) { return tres(i.pesoLiquido); }},
            {QStringLiteral("Div"), 25, false, [](auto& i, int, auto&) { return i.problema; }},
        };
    // Sale is the fallback: a value of saida other than the two tested above gets these columns.
    return {
        {QStringLiteral("Produto"), 60, false, [](auto& i, int, auto&) { return i.codigo; }},
        {QStringLiteral("Descrição"), 250, false, [](auto& i, int, auto&) { return i.descricao; }},
        {QStringLiteral("Quantidade"), 70, true, [](auto& i, int, auto&) { return tres(i.quantidade); }},
        {QStringLiteral("Peso"), 70, true, [](auto& i, int, auto&) { return tres(i.pesoLiquido); }},
        {QStringLiteral("Un."), 35, false, [](auto& i, int, auto&) { return i.tipoUnidade; }},
        {QStringLiteral("Val.Unitário"), 80, true, [](auto& i, int, auto& p) { return precoBandas(i.valorUnitario, p.qtdeDecimal); }},
        {QStringLiteral("Valor Total"), 90, true, [](auto& i, int, auto&) { return dinheiro(i.valorTotal); }},
        {QStringLiteral("Div"), 30, false, [](auto& i, int, auto&) { return i.problema; }},
    };
}

// A row of texts in the columns' places.
Band linhaColunas(const std::vector<Coluna>& cols, const std::vector<QString>& textos, bool negrito, const QString& prefixo)
{
    // textos must have at least as many entries as cols. prefixo goes before the caption to form
    // the item name, which tells captions, item cells and totals of the same column apart.
    Band b;
    b.height = kLinha;
    double x = 0;
    for (size_t c = 0; c < cols.size(); ++c) {
        const Qt::Alignment a = (cols[c].direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Empty texts produce no item, which is what lets the totals row leave most columns blank.
        if (!textos[c].isEmpty())
            b.add(textItem(prefixo + cols[c].titulo, QRectF(x, 0, cols[c].largura - 4, kLinha), textos[c], kFonte, negrito, a));
        // Advances for skipped texts too, so the later columns keep their places.
        x += cols[c].largura;
    }
    return b;
}

// "TOTAL" with the sums of the columns that have one.
Band totais(Saida saida, const std::vector<Coluna>& cols, const PedidoRelatorio& p)
{
    // The sums add unrounded values, and rounding happens when they are formatted. Two quantities
    // of 1.0004 each print as 1.000, while their total of 2.0008 prints as 2.001.
    double qtde = 0, peso = 0, valor = 0, bruto = 0, ipi = 0, totalItem = 0;
    for (const ItemRelatorio& i : p.itens) {
        qtde += i.quantidade;
        peso += i.pesoLiquido;
        valor += i.valorTotal;
        bruto += i.pesoBruto;
        ipi += i.calculado.valorIpi;
        totalItem += i.calculado.totalItem;
    }
    // Starts with one empty text per column; the branches below fill the positions that have a
    // sum, counted from 0 in the list given by colunas.
    std::vector<QString> t(cols.size());
    if (saida == Saida::Distribuicao) {
        t[2] = tres(qtde);
    } else if (saida == Saida::ModeloB) {
        // Model B totals money and weights but not the quantity: 4 is the product total, 7 the IPI
        // value, 8 the item total, 9 the gross weight and 10 the net weight.
        t[4] = dinheiro(valor);
        t[7] = dinheiro(ipi);
        t[8] = dinheiro(totalItem);
        t[9] = tres(bruto);
        t[10] = tres(peso);
    } else {
        t[2] = tres(qtde);
        t[3] = tres(peso);
        t[6] = dinheiro(valor);
    }
    Band b = linhaColunas(cols, t, true, QStringLiteral("Total#"));
    double largura = 0;
    for (const Coluna& c : cols)
        largura += c.largura;
    // The label is placed over the first columns, which have no sum in the three layouts; the
    // first sum starts at 310 units in sale, beyond the label's 120.
    b.add(textItem(QStringLiteral("TOTAL"), QRectF(0, 0, 120, kLinha), QStringLiteral("TOTAL"), kFonte, true));
    // Placed 2 units above the band's top, so that the rule separates the totals from the last
    // item.
    b.add(report::lineItem(QStringLiteral("TotalLinha"), QRectF(0, -2, largura, 4)));
    return b;
}

Band observacoes(const PedidoRelatorio& p, double largura)
{
    Band b;
    b.add(textItem(QStringLiteral("Observações"), QRectF(0, 4, 100, kLinha), QStringLiteral("Observações"), kFonte, true));
    report::BandItem texto = textItem(QStringLiteral("observacoes_concatenadas"), QRectF(0, 4 + kLinha, largura, kLinha),
                                      p.observacoes, kFonte, false, Qt::AlignLeft | Qt::AlignTop);
    // Long remarks may take several lines, so the band's height is fitted after both items are in
    // it, and 10 units are then added as a gap before what follows.
    texto.wordWrap = true;
    b.add(texto);
    b.fitHeight();
    b.height += 10;
    return b;
}

// Positions are derived from the printable width, so the report's orientation must be set before
// this is called.
void cabecalhoPagina(report::Report& r, const OpcoesRelatorio& o)
{
    const double largura = r.printableSize().width();
    Band& h = r.pageHeader;
    h.height = 80;
    report::BandItem logo;
    logo.name = QStringLiteral("ppImage1");
    logo.kind = report::BandItem::Kind::Image;
    logo.rect = QRectF(0, 0, 130, 50);
    logo.image = o.logo;
    h.add(logo);
    h.add(textItem(QStringLiteral("Titulo"), QRectF(0, 10, largura, 26), QStringLiteral("Pedidos de Venda"), 16, true, Qt::AlignCenter));
    report::BandItem aviso = textItem(QStringLiteral("LabelDivergencia"), QRectF(0, 56, largura, 16), kAvisoDivergencia, 10, true,
                                      Qt::AlignCenter);
    // The warning stays in the header either way and is just switched on or off, so the header
    // keeps its height of 80.
    aviso.enabled = o.divergencia;
    h.add(aviso);
    h.add(report::lineItem(QStringLiteral("LinhaCabecalho"), QRectF(0, 74, largura, 4)));

    Band& f = r.pageFooter;
    f.height = 22;
    f.add(report::lineItem(QStringLiteral("LinhaRodape"), QRectF(0, 0, largura, 4)));
    f.add(textItem(QStringLiteral("Sistema"), QRectF(0, 5, 300, 15), QStringLiteral("KORVA - Sistemas Corporativos"), 9));
    report::BandItem quando = textItem(QStringLiteral("DataImpressao"), QRectF(largura - 330, 5, 170, 15), QString(), 9);
    quando.kind = report::BandItem::Kind::PrintDate;
    // The item's text is the date pattern to print with, here including the seconds.
    quando.text = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    f.add(quando);
    f.add(textItem(QStringLiteral("LabelPagina"), QRectF(largura - 120, 5, 60, 15), QStringLiteral("Página:"), 9));
    report::BandItem pagina = textItem(QStringLiteral("Pagina"), QRectF(largura - 60, 5, 60, 15), QString(), 9, false,
                                       Qt::AlignRight | Qt::AlignVCenter);
    pagina.kind = report::BandItem::Kind::PageNumber;
    f.add(pagina);
}

} // namespace

std::unique_ptr<report::Report> montaRelatorio(const std::vector<PedidoRelatorio>& pedidos, const OpcoesRelatorio& o)
{
    auto r = std::make_unique<report::Report>();
    r->documentTitle = QStringLiteral("Pedidos de Venda");
    // Done first because both the page header and the width read below depend on the orientation.
    if (o.saida == Saida::ModeloB)
        r->setOrientation(QPageLayout::Landscape);
    cabecalhoPagina(*r, o);
    const double largura = r->printableSize().width();
    const std::vector<Coluna> cols = colunas(o.saida);
    std::vector<QString> titulos;
    for (const Coluna& c : cols)
        titulos.push_back(c.titulo);
    // Holds one flag per order, read by the order's position, and decides from the format chosen
    // whether that order begins on a new page.
    const std::vector<bool> novaPagina = novaPaginaPorPedido(o.formato, int(pedidos.size()));

    std::vector<BandGroup> grupos;
    for (size_t n = 0; n < pedidos.size(); ++n) {
        const PedidoRelatorio& p = pedidos[n];
        BandGroup g;
        g.newPage = novaPagina[n];
        g.header.push_back(o.saida == Saida::Distribuicao ? cabecalhoDistribuicao(p) : cabecalhoVenda(p, o.saida == Saida::ModeloB));
        Band titulosBand = linhaColunas(cols, titulos, true, QStringLiteral("Titulo#"));
        // The captions are already in the band, so the grey background is inserted at the front to
        // come before them instead of covering them.
        titulosBand.items.insert(titulosBand.items.begin(),
                                 report::shapeItem(QStringLiteral("FundoTitulos"), QRectF(0, 0, largura, kLinha), QColor(0xE0, 0xE0, 0xE0),
                                                   Qt::NoPen));
        g.columnHeader.push_back(std::move(titulosBand));
        // Numbering restarts with each order and is shown in model B's "Item" column.
        int numero = 1;
        for (const ItemRelatorio& i : p.itens) {
            std::vector<QString> t;
            // Collects the texts in column order, as linhaColunas matches text and column by
            // index.
            for (const Coluna& c : cols)
                t.push_back(c.texto(i, numero, p));
            g.details.push_back(linhaColunas(cols, t, false, QString()));
            ++numero;
        }
        // The footer bands follow the order in which they are pushed: totals, then the user line
        // in model B, then the remarks.
        g.footer.push_back(totais(o.saida, cols, p));
        if (o.saida == Saida::ModeloB) {
            Band u;
            u.height = kLinha + 2;
            u.add(textItem(QStringLiteral("Usuario"), QRectF(0, 2, 400, kLinha), QStringLiteral("Usuário: ") + p.usuario, kFonte));
            g.footer.push_back(std::move(u));
        }
        // Added for orders without remarks too, so the caption prints even when there is no text
        // under it.
        g.footer.push_back(observacoes(p, largura));
        grupos.push_back(std::move(g));
    }
    r->setBodyGroups(std::move(grupos));
    return r;
}

} // namespace korva::orders::relatorio

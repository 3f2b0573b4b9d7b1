/*
 * Turns order data and the user's choices into what gets printed, without touching the database or
 * the form. The parameter functions take the current choices by value and return the adjusted set,
 * so the caller must keep the result. Item values go through totalItemGeral first, since
 * calculaItem divides by the order's total. The dot-matrix path runs from imprimePedidosMatricial,
 * which places each order's block, through ImprimePedidoMatricial down to the heading and number
 * formats; the line offsets of these functions and linhasPorPagina depend on each other.
 */
#include "orders/lista/relatorio/relatorio_pedido_rules.h"
#include "core/shared_routines.h"
#include "platform/report/text_printer.h"
#include "platform/ui/value_format.h"
#include <QSet>
#include <cmath>

namespace korva::orders::relatorio {

QString nomeLayout(Layout l)
{
    switch (l) {
    case Layout::Venda: return QStringLiteral("Venda");
    case Layout::VendaMatricial: return QStringLiteral("Venda (Matricial)");
    case Layout::Distribuicao: return QStringLiteral("Distribuição");
    }
    return {};
}

// A marked row that the grid's filter hides is not in mostradas and so is not printed. Grid order
// is kept: rows 2 and 5 marked give {2, 5} whatever the focus; nothing marked with focus on 4
// gives {4}, and a negative focus gives an empty list.
std::vector<int> linhasParaImprimir(const std::vector<LinhaMostrada>& mostradas, int linhaFocada)
{
    std::vector<int> out;
    for (const LinhaMostrada& l : mostradas)
        if (l.marcada)
            out.push_back(l.linha);
    if (out.empty() && linhaFocada >= 0)
        out.push_back(linhaFocada);
    return out;
}

Parametros aoMostrar(Parametros atual, bool modeloB)
{
    if (modeloB) {
        atual.layout = Layout::Venda;
        atual.formato = Formato::UmPorPagina;
        atual.layoutHabilitado = false;
        atual.formatoHabilitado = false;
    }
    atual.somenteNaoImpressosHabilitado = false;
    atual.mensagem.clear();
    return atual;
}

Parametros aoEscolherLayout(Parametros atual, Layout novo)
{
    atual.layout = novo;
    atual.mensagem.clear();
    atual.somenteNaoImpressosHabilitado = novo == Layout::Distribuicao;
    // The other layouts leave the format alone, so two per page stays chosen after leaving the
    // dot-matrix layout.
    if (novo == Layout::VendaMatricial)
        atual.formato = Formato::DoisPorPagina;
    return atual;
}

Parametros aoEscolherFormato(Parametros atual, Formato novo)
{
    atual.formato = novo;
    atual.mensagem.clear();
    // The layout is tested after the format is stored, and a refusal lands on two per page, not on
    // the format chosen before. One per page is accepted for the dot-matrix layout.
    if (novo == Formato::Continuo && atual.layout == Layout::VendaMatricial) {
        atual.mensagem = QStringLiteral("Opção não permitida para \"%1\"").arg(nomeLayout(Layout::VendaMatricial));
        atual.formato = Formato::DoisPorPagina;
    }
    return atual;
}

Saida saidaEscolhida(bool modeloB, Layout layout)
{
    // Model B wins over any layout, so this test has to come before the switch.
    if (modeloB)
        return Saida::ModeloB;
    switch (layout) {
    case Layout::Distribuicao: return Saida::Distribuicao;
    case Layout::VendaMatricial: return Saida::Matricial;
    case Layout::Venda: break;
    }
    return Saida::Venda;
}

bool filtraNaoImpressos(Saida saida, bool marcado)
{
    // Both conditions are needed, because a mark may still be set while another report is chosen.
    return marcado && saida == Saida::Distribuicao;
}

QString precoBandas(double valor, int qtdeDecimal)
{
    return ui::formatNumber(valor, qtdeDecimal < 3 ? 2 : 4, true);
}

QString numeroMatricial(double valor, int minimoDecimais)
{
    // One optional decimal beyond the minimum: shown only when it is not zero.
    QString s = ui::formatNumber(valor, minimoDecimais + 1, true);
    // Just one zero is dropped, which keeps the minimum: with a minimum of 2, 12.5 is formatted
    // with decimals 500 and ends as 50, while 12.345 keeps 345.
    if (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

QString precoMatricial(double valor, int qtdeDecimal)
{
    return numeroMatricial(valor, qtdeDecimal < 3 ? 2 : 4);
}

QString quantidadeMatricial(double valor)
{
    return numeroMatricial(valor, 2);
}

QString cnpj(const QString& digitos)
{
    const QString d = core::ApenasDigitos(digitos);
    // The length is tested on the digits alone, so an already punctuated number is formatted again
    // to the same text; any other length returns the argument untouched, punctuation included.
    if (d.size() != 14)
        return digitos;
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

double totalItemGeral(const std::vector<ItemValor>& itens)
{
    double total = 0;
    for (const ItemValor& i : itens)
        total += core::ArredondaDecimais(i.valorItem, 2);
    return core::ArredondaDecimais(total, 2);
}

ItemCalculado calculaItem(const ItemValor& item, const QString& tipoFrete, double valorFrete, double totalGeral)
{
    ItemCalculado c;
    // The zero test protects the division below. For an item of 200.00 in an order of 1000.00 with
    // freight 50.00 and IPI 10%, the share is 10.00, the IPI 20.00 + 1.00 = 21.00 and the total
    // 231.00.
    if (tipoFrete == QStringLiteral("C") && totalGeral != 0) {
        const bool porPeso = !item.expedido && item.itemPeso && item.unidadePeso.trimmed().toUpper() == QStringLiteral("KG");
        const double base = porPeso ? core::ArredondaDecimais(item.pesoLiquido * item.valorUnitario, 2) : item.valorItem;
        c.rateioFrete = core::ArredondaDecimais(base / totalGeral * valorFrete, 2);
    }
    // IPI is charged on the freight share too, so the share must be computed first; it stays 0 for
    // other freight types.
    c.valorIpi = core::ArredondaDecimais(item.valorItem * item.aliqIpi / 100 + c.rateioFrete * item.aliqIpi / 100, 2);
    c.totalItem = core::ArredondaDecimais(item.valorItem + c.valorIpi + c.rateioFrete, 2);
    return c;
}

std::vector<bool> novaPaginaPorPedido(Formato formato, int n)
{
    std::vector<bool> out(size_t(std::max(n, 0)), false);
    // Counts the place of the coming order on its page, starting at 1. Two per page with n = 5
    // breaks before indexes 2 and 4: the counter reaches 3, returns to 1 and is raised again
    // below. The continuous format never breaks here.
    int vQtdePedidos = 1;
    for (int i = 0; i < n; ++i) {
        if (formato == Formato::UmPorPagina)
            out[size_t(i)] = i > 0;
        else if (formato == Formato::DoisPorPagina && vQtdePedidos >= 3) {
            out[size_t(i)] = true;
            vQtdePedidos = 1;
        }
        ++vQtdePedidos;   // after the order's heading
    }
    return out;
}

int linhasPorPagina(Formato formato)
{
    return formato == Formato::UmPorPagina ? 33 : 66;
}

namespace {

using report::TextPrinter;

const QString& traco()
{
    static const QString t(80, QLatin1Char('-'));
    return t;
}

void cabecalho(TextPrinter& p, const PedidoMatricial& o, int a)
{
    p.print(a + 1, 2, QStringLiteral("PEDIDO ") + o.numero);
    p.print(a + 1, 80, QStringLiteral("DATA ") + o.emissao.toString(QStringLiteral("dd/MM/yyyy")), TextPrinter::Align::Right);
    p.print(a + 2, 1, traco());
    p.print(a + 3, 2, QStringLiteral("CLIENTE    ") + (o.codigoCliente + QStringLiteral(" - ") + o.nomeCliente).left(49));
    p.print(a + 3, 50, QStringLiteral("VENDEDOR ") + o.vendedor.left(40));
    p.print(a + 4, 2, QStringLiteral("ENDERECO   ") + o.endereco);
    p.print(a + 4, 50, QStringLiteral("BAIRRO   ") + o.bairro);
    p.print(a + 5, 2, QStringLiteral("CIDADE     ") + o.cidade + QStringLiteral("-") + o.uf);
    p.print(a + 5, 50, QStringLiteral("FONE     ") + o.fone);
    p.print(a + 6, 2, QStringLiteral("COND PAGTO ") + o.condicao + QStringLiteral(" - ") + o.especie);
    p.print(a + 7, 1, traco());
    p.print(a + 8, 2, QStringLiteral("PRODUTO"));
    p.print(a + 8, 10, QStringLiteral("DESCRIÇÃO"));
    p.print(a + 8, 52, QStringLiteral("UNID."));
    p.print(a + 8, 60, QStringLiteral("QTDE"));
    p.print(a + 8, 80, QStringLiteral("UNITÁRIO"), TextPrinter::Align::Right);
    p.print(a + 9, 1, traco());
}

} // namespace

void ImprimePedidoMatricial(TextPrinter& p, const PedidoMatricial& o, int a)
{
    cabecalho(p, o, a);
    // Items on lines a + 10 to a + 25; the mark at a + 26 and the closing lines at a + 28
    // and a + 29 of the order's own block are never written over.
    int linha = a + 10;
    for (const ItemMatricial& i : o.itens) {
        if (linha > a + 25) {
            p.print(a + 26, 80, QStringLiteral("**Continua**"), TextPrinter::Align::Right);
            p.newPage();
            linha = a + 11;
        }
        p.print(linha, 2, i.codigo);
        p.print(linha, 10, i.descricao.left(40));
        p.print(linha, 52, i.unidade);
        p.print(linha, 60, quantidadeMatricial(i.quantidade));
        p.print(linha, 80, precoMatricial(i.valorUnitario, o.qtdeDecimal), TextPrinter::Align::Right);
        ++linha;
    }
    p.print(a + 28, 3, QStringLiteral("FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"));
    p.print(a + 29, 3, QStringLiteral("NAO ACEITAREMOS RECLAMACOES POSTERIORES"));
}

void imprimePedidosMatricial(TextPrinter& p, const std::vector<PedidoMatricial>& pedidos, Formato formato)
{
    int linha = 1;
    for (size_t n = 0; n < pedidos.size(); ++n) {
        ImprimePedidoMatricial(p, pedidos[n], linha);
        if (n + 1 == pedidos.size())
            break;
        if (formato == Formato::UmPorPagina || linha != 1) {
            p.newPage();
            linha = 1;
        } else {
            linha = 35;
        }
    }
}

} // namespace korva::orders::relatorio

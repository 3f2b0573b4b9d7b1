#pragma once
// Rules of the order report: which orders are printed, the choices of the parameter form,
// the report chosen, price formats, the freight share and IPI of each item, the page breaks
// of the banded layouts and the lines of the dot-matrix layout.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace korva::report { class TextPrinter; }

namespace korva::orders::relatorio {

enum class Layout { Venda = 0, VendaMatricial = 1, Distribuicao = 2 };
enum class Formato { Continuo = 0, UmPorPagina = 1, DoisPorPagina = 2 };
QString nomeLayout(Layout l);

// --- selection ------------------------------------------------------------------------
// A row the grid shows (its filter lets it through) and whether its "Imprime" is checked.
struct LinhaMostrada {
    int linha;
    bool marcada;
};
// The marked rows that the grid shows; none marked: the focused row alone (none when no
// row has the focus).
std::vector<int> linhasParaImprimir(const std::vector<LinhaMostrada>& mostradas, int linhaFocada);

// --- parameter form -------------------------------------------------------------------
struct Parametros {
    Layout layout = Layout::Venda;
    Formato formato = Formato::Continuo;
    bool layoutHabilitado = true;
    bool formatoHabilitado = true;
    bool somenteNaoImpressosHabilitado = false;
    QString mensagem;   // information to show after the change, empty for none
};
// At showing: a model B company gets "Venda" one per page, neither choice open.
Parametros aoMostrar(Parametros atual, bool modeloB);
// A layout chosen: "Somente Pedidos não Impressos" open only for "Distribuição"; the
// dot-matrix layout prints two per page.
Parametros aoEscolherLayout(Parametros atual, Layout novo);
// A format chosen: "Contínuo" is refused for the dot-matrix layout (two per page instead).
Parametros aoEscolherFormato(Parametros atual, Formato novo);

enum class Saida { Venda, Distribuicao, ModeloB, Matricial };
Saida saidaEscolhida(bool modeloB, Layout layout);
// "Somente Pedidos não Impressos" filters only the distribution report.
bool filtraNaoImpressos(Saida saida, bool marcado);

// --- formats ----------------------------------------------------------------------------
// The banded reports' unit price: "#,0.00" below 3 decimals in the order, else "#,0.0000".
QString precoBandas(double valor, int qtdeDecimal);
// The dot-matrix layout's numbers: ",0.00#" (2 or 3 decimals) or ",0.0000#" (4 or 5).
QString numeroMatricial(double valor, int minimoDecimais);
QString precoMatricial(double valor, int qtdeDecimal);
QString quantidadeMatricial(double valor);
QString cnpj(const QString& digitos);   // "99.999.999/9999-99" for 14 digits, else as is

// --- item values ------------------------------------------------------------------------
struct ItemValor {
    double valorItem = 0;      // the item's value (2 decimals)
    double aliqIpi = 0;        // percent
    bool expedido = false;
    bool itemPeso = false;     // sold by weight
    QString unidadePeso;       // the product's weight unit
    double pesoLiquido = 0;
    double valorUnitario = 0;
};
struct ItemCalculado {
    double rateioFrete = 0;
    double valorIpi = 0;
    double totalItem = 0;
};
// The order's item total (each item rounded to 2 decimals).
double totalItemGeral(const std::vector<ItemValor>& itens);
// Freight type "C" shares the order's freight over its items by value (an undispatched
// weight item in "KG" by its net weight times its price); an order whose items total 0
// shares nothing.
ItemCalculado calculaItem(const ItemValor& item, const QString& tipoFrete, double valorFrete, double totalGeral);

// --- banded page breaks -----------------------------------------------------------------
// For each of n orders whether it starts a new page.
std::vector<bool> novaPaginaPorPedido(Formato formato, int n);

// --- dot-matrix layout ------------------------------------------------------------------
struct ItemMatricial {
    QString codigo, descricao, unidade;
    double quantidade = 0, valorUnitario = 0;
};
struct PedidoMatricial {
    QString numero;
    QDate emissao;
    QString codigoCliente, nomeCliente, vendedor, endereco, bairro, cidade, uf, fone, condicao, especie;
    int qtdeDecimal = 2;
    std::vector<ItemMatricial> itens;
};
int linhasPorPagina(Formato formato);   // 33 one per page, 66 two per page
// The order's block from line a on the current page (items carried over continue on new
// pages); returns nothing, the printer holds the pages.
void ImprimePedidoMatricial(report::TextPrinter& impressora, const PedidoMatricial& pedido, int a);
// Every order on an opened document of the format's page length.
void imprimePedidosMatricial(report::TextPrinter& impressora, const std::vector<PedidoMatricial>& pedidos, Formato formato);

} // namespace korva::orders::relatorio

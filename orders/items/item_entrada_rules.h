#pragma once
// The item entry without widgets: the product's checks and defaults, the default unit price,
// the averages that turn units into kilos, the item total, the shipped-quantity check, the
// roundings and the locks of the form. The form keeps its state in EstadoItem (the form derives
// from it, so its fields keep their names) and shows what these functions decide. A refused
// check throws detalhe::PedidoRecusado (text, icon, controls to focus).
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/query.h"
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::items {

// --- prices -------------------------------------------------------------------------------

// The prices of one product in a price table, as the price function returns them.
struct LinhaPreco {
    double minimo = 0, tabela = 0, liberado = 0, promocao = 0, acordo = 0;
};

// What the price function is asked with (besides the order's terms): the table, the product,
// the product line, the weight and planned quantity, the item and its campaign.
struct ConsultaPreco {
    db::Value tabela, produto, linha, itemPedido, campanhaFifo;
    double peso = 0, quantidadePrevista = 0;
};

// The value rounded to n decimals, a half going to the even neighbour. The half is the
// decimal one: the value is read as the shortest decimal that gives it back (10.12345 is a
// half and becomes 10.1234, though its nearest double lies just below).
double arredondaMeioPar(double valor, int decimais);

// Round(value × 10^n) / 10^n, halves to the even neighbour.
double ArredondaPreco(int decimais, double valor);

// The default unit price of a price row: a released price, else a promotional one, else the
// table price (the minimum when above 0); an agreement price wins over all but a released one.
// `origem` is the price-origin label's text; `precoTabela` the table price found.
struct PrecoSugerido {
    double preco = 0;
    double precoTabela = 0;
    QString origem;
};
PrecoSugerido precoSugerido(const LinhaPreco& linha);

// Weight and planned quantity for the price function: in the mix mode weight 0 and the larger
// of the items' total and the order's planned quantity; otherwise no planned quantity and the
// quantity in kilos (an item in units: its quantity times the average factor).
struct PesoPreco {
    double peso = 0, quantidadePrevista = 0;
};
PesoPreco pesoDoPreco(bool mix, const QString& tipoUnidade, double quantidade, double fatorMedia,
                      double totalQuantidadeItem, double quantidadePrevistaPedido);

// --- averages and totals -------------------------------------------------------------------

// What the averages are computed from: the item's shipped sums, its unit, and the weight of
// one unit of the product (the stock's average weight when the company keeps reserved stock).
struct BaseMedia {
    double pesoExpedido = 0;        // S: sum of QUANTIDADE_PESO
    double quantidadeExpedida = 0;  // N: sum of QUANTIDADE_EXPEDIDO
    bool expedidoItem = false;      // EXPEDIDO_ITEM = 1
    QString tipoUnidade;            // 'U' units, anything else kilos
    QString codigoUnidade;          // the product's unit ('KG': sold by weight)
    double quantidade = 0;
    bool estoqueReservado = false;  // the company's UTILIZA_ESTOQUE_RESERVADO = 1
    std::optional<double> pesoMedio;    // the stock's average weight (reserved stock only)
    std::optional<double> pesoLiquido;  // the product's net weight (none: no product)
};

// The averages and their labels. `media` is the number lbMedia shows (the price lookup's
// factor), `textoMedia` its text.
struct Medias {
    double xPeso = 0, MediaPeso = 0;
    int MediaQuantidade = 0;
    QString descMedia;   // lbDescMedia
    QString textoMedia;  // lbMedia
    double media = 0;
};
Medias calculaMedias(const BaseMedia& b);

// The item total: kilos × price, or units × price × the unit's weight for products sold by
// weight, or units × price; less the discount; rounded to cents (halves to even) unless
// `semArredondar` (a company of country 5860 pricing in the foreign currency).
double valorTotal(double quantidade, double valorUnitario, double desconto, const QString& tipoUnidade,
                  const QString& codigoUnidade, double xPeso, bool semArredondar);

// The country and currency settings of the totals and roundings.
struct Moeda {
    QString codigoPais;               // configuration CODIGO_PAIS_EMPRESA
    db::Value moedaEstrangeira;       // configuration MOEDA_ESTRANGEIRA1
    double codigoIndiceTabela = 0;    // the currency index of the order's price table
    // Country 5860 and the table priced in the foreign currency.
    bool estrangeira() const;
};

double Truncar(double Valor, const Moeda& m);
double Trunca(double vr);

// A quantity below what was already shipped is refused (not for re-invoicing, 'BO').
void verificaExpedicao(double expedido, const QString& origem, double quantidade);

// --- locks of the form --------------------------------------------------------------------

// What the order's state locks when the form shows (an empty optional: left as it is).
struct Travas {
    bool produto = true, tipoMedida = true, formaExpedicao = true, botaoProduto = true, quantidade = true;
    std::optional<bool> unitario, quantidadeExpedida, exportacao;
    bool refaturamentoVisivel = false;
};
// The order closed or derived, re-invoiced, or open.
Travas travasDoPedido(bool fechado, bool temOrigem, bool refaturado, const QString& tipoUnidade, bool travaQtdeRefaturado,
                      bool processoSimplificado);

// The shipping form of a new product: 'B' for services and the simplified manual shipping,
// 'B' while the indirect export shows, else the product's default ('L' reader or manual).
struct ModoEmbarque {
    QString modo;
    bool radioHabilitado = true;   // false: the radio is disabled
    bool mudaRadio = false;        // the radio's state changes
};
ModoEmbarque modoEmbarquePadrao(const QString& tipoMaterial, bool processoSimplificado, bool exportacaoVisivel,
                                const QString& formaPadrao);

// The default price replaces the item's: on every product or quantity change when prices are
// negotiated per item; on a new item unless the table lets the user type the price (and the
// order has no discount agreement); on an existing item when the price is missing (same rule)
// or the product changed.
// On a quantity change a new item is priced only where the auxiliary quantity is asked for.
enum class Gatilho { Produto, Quantidade };
bool usaPrecoTabela(Gatilho gatilho, bool qtdeNegociadaPorItem, bool novo, bool exigeQtdeAuxiliar, bool alteraPreco,
                    int condicaoDescontoAcrescer, bool precoNulo, bool produtoMudou);

} // namespace korva::orders::items

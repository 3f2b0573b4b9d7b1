#pragma once
// Rules of the order's item record on the order detail: the guards before an item is added,
// the defaults of a new item, the display formats of the totals and the quantity left to reach
// the order's negotiated mix.
#include "orders/detalhe/pedido_recusa.h"
#include <QString>
#include <optional>

namespace korva::orders::detalhe {

// Why a new item may not be added to the order (nothing when it may): a customer blocked in the
// state registry (SITUACAO_SINTEGRA 'B'), or a mix order without its planned quantity.
std::optional<PedidoRecusa> recusaNovoItem(const QString& situacaoSintegra, bool modoMix, double quantidadePrevista);

// The defaults of a new item that depend on the company and the order.
struct PadroesNovoItem {
    QString modoEmbarque;                // 'B' manual, 'L' by reading lots
    int permiteCarregarProducaoDia = 0;
};
PadroesNovoItem padroesNovoItem(bool expedicaoManualSimplificada, bool notaDevolucaoVisivel,
                                const QString& calculoFaturamento);

// Formats of the item total and of the order's total: three decimals when the company's
// country (5860) keeps the foreign currency that is the order table's index.
struct FormatosTotal {
    QString valorTotal = QStringLiteral("#,###,###,##0.00");
    QString valorTotalGeral = QStringLiteral("###,##0.00");
};
FormatosTotal formatosTotal(double codigoPaisEmpresa, double moedaEstrangeira, double indiceTabela);

// What is left of the planned quantity: the planned quantity less the items' factor total
// rounded to a whole number (halves to the even neighbour); never below 0.
double restanteMix(double quantidadePrevista, double totalQuantidadeItem);

} // namespace korva::orders::detalhe

namespace korva::orders::detalhe {

// What the item actions of the detail are after a move in the items query (nothing set: the
// control is left as it is). The panel holds every item button.
struct EstadoAcoesItem {
    int fechado = 0;
    bool derivado = false;                  // SEQUENCIAL_PEDIDO_ORIGEM set
    QString calculoFaturamento, formaFaturamento, origem, condicaoPedido, situacaoPed;
    int pedidoRefaturado = 0;
    bool temLacre = false;                  // NUMERO_LACRE set
    int modoEmbarque = 0;                   // the order's
    int lotes = 0;                          // the current item's lot count
    bool modoMix = false;
    bool temItens = false;
};
struct AcoesItem {
    std::optional<bool> painel, adiciona, altera, exclui, cortes, grade, calcular;
    bool operator==(const AcoesItem&) const = default;
};
AcoesItem acoesItem(const EstadoAcoesItem& e);

// The stock shortfall notice after a post: the available stock (of weight for an item sold by
// weight, of units otherwise; nothing when the entry's stock query is empty), plus the item's
// quantity before the change when an existing item was changed, is below the new quantity.
bool faltaEstoque(bool unidades, std::optional<double> disponivelCaixa, std::optional<double> disponivelPeso,
                  bool modificaItem, double quantidadeAnterior, double quantidade);
QString mensagemFaltaEstoque();

} // namespace korva::orders::detalhe

#pragma once
// The indirect export of an order item without widgets: when the "Exportação" tab and its
// references show, the item's quantity in kilos, the check of one reference and the check that
// the references add up to the item. A refusal throws detalhe::PedidoRecusado.
#include "orders/detalhe/pedido_recusa.h"
#include "platform/db/value.h"
#include <QString>
#include <functional>
#include <optional>

namespace korva::orders::items {

// What shows: the tab (an export category) and its references (an indirect export).
struct AbaExportacao {
    bool aba = false, grupo = false;
};
// UTILIZA_EXPORTACAO 0 lets the category decide: SUB_OPERACAO 'EXP' shows the tab, and
// VENDA_EXPORTACAO_INDIRETA 1 the references too; any other value keeps the tab hidden.
AbaExportacao abaExportacao(const db::Value& utilizaExportacao, const db::Value& subOperacao,
                            const db::Value& vendaExportacaoIndireta);

// The weight of one unit of the item: its average, or, when that is 0, the stock's average or
// the product's net weight (`semMedia`, read only then).
double pesoUnidadeItem(const db::Value& pesoMedio, const std::function<double()>& semMedia);

// The item's quantity in kilos: its quantity in kilos, or its units times the unit's weight.
double quantidadeQuilos(bool emQuilos, const db::Value& quantidade, const db::Value& quantidadeItem, double pesoUnidade);

// A number as the general format writes it.
QString numeroGeral(double v);
// Rounded to 3 decimals (halves away from zero), read as the decimal the double stands for.
double arredonda3(double v);

// The references of the item add up to its quantity (both sides at 3 decimals); else the
// "maior" or "menor" message (error), focused back on the item.
void validaQuantidadeExportada(double exportada, double quantidadePedido);

// One reference: its R.E. number and a quantity above 0.
void validaReferencia(const db::Value& numeroRe, const db::Value& quantidadeExportada);

// The typed inbound invoice does not qualify.
[[noreturn]] void recusaNotaEntrada();

} // namespace korva::orders::items

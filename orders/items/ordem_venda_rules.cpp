/*
 * Decides from plain values what the sales order controls may do, touching no widget or row
 * itself.
 */
#include "orders/items/ordem_venda_rules.h"

namespace korva::orders::items {

const QString kDestinoAbateInvalido = QStringLiteral("Destino Abate não cadastrado ou inativo!");

DesativarOrdemVenda desativarValidacaoOrdemVenda(int expedido, bool marcado, bool itemEmEdicao)
{
    if (expedido != 0)
        return {};
    // Ticked while the row is only browsed gives {true, false, false}: controls off, sales order
    // kept.
    return {true, !marcado, marcado && itemEmEdicao};
}

bool ordemVendaDestinoEditavel(bool pedidoAlteravel, int expedido)
{
    return pedidoAlteravel && expedido <= 0;
}

} // namespace korva::orders::items

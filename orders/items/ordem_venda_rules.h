#pragma once
// Rules of the item's sales order and slaughter destination, without widgets.
#include <QString>

namespace korva::orders::items {

// What ticking or clearing "Desativar Validação da Ordem de Venda" does: nothing on a shipped item
// (EXPEDIDO <> 0); otherwise the sales order's edit, name and search are enabled exactly while the
// box is clear, and a tick clears the sales order of an item row being edited or inserted.
struct DesativarOrdemVenda {
    bool aplica = false;
    bool habilitaOrdemVenda = false;
    bool limpaOrdemVenda = false;
};
DesativarOrdemVenda desativarValidacaoOrdemVenda(int expedido, bool marcado, bool itemEmEdicao);

// The sales order's and the destination's edits and searches may be used: the order may be
// changed and the item has not been shipped (EXPEDIDO <= 0).
bool ordemVendaDestinoEditavel(bool pedidoAlteravel, int expedido);

extern const QString kDestinoAbateInvalido;   // "Destino Abate não cadastrado ou inativo!"

} // namespace korva::orders::items

#pragma once
// The manifest dialogs that add orders to a load, as the order list opens them. The order
// list declares what it needs; the library installs the manifests' dialogs at start-up, so
// that the orders never include the manifest screens.
#include <QString>
#include <functional>

namespace korva::orders {

struct AddOrdersRequest {
    // The company works with a loading order: the loading dialog, else "Adiciona Pedido ao Romaneio".
    bool comOrdemCarregamento = false;
    // The list's "R" (by region) or "E" (by sales team).
    QString filtroDigitacaoPedido;
    // Orders of the list were put under IN-list key 2: the dialog offers only those.
    bool somentePedidosDaLista = false;
};

// Shows the dialog modally; empty until the library installs it.
using AddOrdersDialog = std::function<void(const AddOrdersRequest&)>;
const AddOrdersDialog& addOrdersDialog();
void setAddOrdersDialog(AddOrdersDialog dialog);

// The marker line of the dialogs' order queries and the condition that replaces it.
QString filtroPedidosMarcador();
QString filtroPedidosChave2();

} // namespace korva::orders

#pragma once
// The items of one order with what is left to invoice and what was cut (cut items in red).
#include "core/framework/C_Form.h"
#include "platform/ui/data_grid.h"

namespace korva::manifests {

class TF_Romaneio_Detalhe_Itens_Pedido : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Detalhe_Itens_Pedido(QWidget* parent = nullptr);

    // Reads the order's items.
    void abre(double sequencialPedido);
    void Q_Itens_PedidoAfterOpen();

    db::Query* Q_Itens_Pedido;
    ui::DataGrid* DBGrid1;
};

} // namespace korva::manifests

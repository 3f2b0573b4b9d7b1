#pragma once
// The city holidays in the delivery window of the available orders and of the load.
#include "core/framework/C_Form.h"
#include "platform/ui/data_grid.h"

namespace korva::manifests {

class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(QWidget* parent = nullptr);

    // Shows the two holiday lists its opener filled, modally.
    void mostra(db::Query* disponiveis, db::Query* carga);

    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
};

extern TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* F_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

} // namespace korva::manifests

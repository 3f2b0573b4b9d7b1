#pragma once
// The order selection of a transshipment manifest, as its detail opens it from "&Montagem":
// orders of the load assembled onto the child, or, once the master has authorised invoices,
// invoices with their orders moved between master and child.
#include "manifests/carga/carga_listas.h"
#include <functional>
#include <optional>

class QWidget;

namespace korva::db { class Database; class Query; }

namespace korva::manifests {
class TF_Romaneio_Detalhe_Pedido_Transbordo;
}

namespace korva::manifests::transbordo {

struct SelecaoTransbordoContexto {
    carga::RomaneioCarga filho;           // the child, with the list row's company and dates
    double romaneioMestre = 0;            // the manifest list row's manifest
    double empresaCombo = 0;              // key of the list form's company picker
    qint64 alteraTransbordo = 0;          // ALTERA_TRANSBORDO of the list row: 0 orders, 1 invoices
    db::Query* pesoQuery = nullptr;       // the child detail's weights, for the totals panel
    std::function<void()> reabrePeso;     // reopens them
    // For the loading-order editor opened on the child.
    std::optional<qint64> ordemCarregamentoRomaneio;   // the installation switch
    bool obrigaHorarioRecebimento = false;             // the company asks for the receiving time
};

// The selection is created once, with the transshipment detail (owned by it), and keeps its
// state from one showing to the next.
TF_Romaneio_Detalhe_Pedido_Transbordo* criaSelecaoTransbordo(QWidget* owner);
// Shows the selection modally for the context.
void mostraSelecaoTransbordo(TF_Romaneio_Detalhe_Pedido_Transbordo* selecao, const SelecaoTransbordoContexto& contexto);

} // namespace korva::manifests::transbordo

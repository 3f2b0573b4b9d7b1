#pragma once
// What the monitoring and traceability tabs need of the manifest detail that holds them.
#include "manifests/romaneio_link.h"
#include <functional>

namespace korva::db { class Query; }
namespace korva::ui { class DataSource; }

namespace korva::manifests::monitoring {

struct DetalheRomaneio {
    ui::DataSource* dataSource = nullptr;       // the manifest row's data source (the list's)
    std::function<db::Query&()> romaneio;       // the cached manifest row
    std::function<EmpresaRomaneio()> empresa;   // the company selected in the list
    std::function<void()> gravaPendentes;       // saves a row in edit or insert, then puts it back in edit
};

} // namespace korva::manifests::monitoring

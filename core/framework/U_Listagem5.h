#pragma once
// Listing of a data grid, a grid table view or a banded grid table view.
#include "core/framework/U_Relatorio_Default5.h"
#include "core/framework/list_hooks.h"
#include "core/framework/listing_builder.h"

namespace korva::ui { class DataGrid; }

namespace korva::framework {

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    // Data grid: every column, numbers right-justified. Table view: every column,
    // numbers, texts and date-times right-justified. Banded view: visible columns,
    // aligned as the table view.
    void CriaRelatorio(ui::DataGrid* grid, ListingSource source = ListingSource::Grid);
    const std::vector<ListingColumn>& columns() const { return columns_; }

private:
    std::vector<ListingColumn> columns_;
};

extern TF_Listagem5* F_Listagem5;

} // namespace korva::framework

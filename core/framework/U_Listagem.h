#pragma once
// Listing of what a data grid shows: its visible columns and every row.
#include "core/framework/U_Relatorio_Default.h"
#include "core/framework/listing_builder.h"

namespace korva::ui { class DataGrid; }

namespace korva::framework {

struct ListingRequest;

class TF_Listagem : public TF_Relatorio_Default {
public:
    TF_Listagem();
    // Builds the listing's columns and rows from the grid (once per instance).
    void CriaRelatorio(ui::DataGrid* Grid);
    const std::vector<ListingColumn>& columns() const { return columns_; }

private:
    std::vector<ListingColumn> columns_;
};

extern TF_Listagem* F_Listagem;

// The list forms' print button: builds the listing the request names, titles it and
// previews it; the listing is freed afterwards, also on failure.
void showListing(const ListingRequest& request);
// Installs showListing as the list forms' listing.
void registerListings();

} // namespace korva::framework

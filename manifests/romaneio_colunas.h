#pragma once
// Column widths of the manifest grids: never narrower than the column's caption, and a
// CNPJ column as wide as a CNPJ.
namespace korva::ui {
class DataGrid;
}

namespace korva::manifests {

// Widens the columns of the grid whose caption (or, for "CNPJ", whose value) would be cut,
// then applies the widths.
void alargaColunasCortadas(ui::DataGrid* grid);

} // namespace korva::manifests

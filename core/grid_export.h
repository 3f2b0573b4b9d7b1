#pragma once
// A grid's rows into a spreadsheet file the user chooses.
#include <QString>

namespace korva::ui { class DataGrid; }

namespace korva::core {

// Asks for the file and writes every row of the grid (its visible columns, numbers
// as numbers and dates as dates) to it; nothing when the user cancels.
void ExportaGridExcel(ui::DataGrid* grid);
// Writes the grid to the file (".xlsx" or ".xls"; any other extension is refused).
void exportaGrid(ui::DataGrid* grid, const QString& arquivo);
// The save dialog of the export; the chosen path, or an empty text.
QString SelecionaArquivoExportacao();

} // namespace korva::core

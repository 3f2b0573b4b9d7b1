/*
 * Writes what a grid currently shows to a one-sheet workbook at a path the user picks. The path is
 * chosen first, and an empty one ends the export with no file written. The writer then fixes the
 * list of visible columns, puts captions in row 0 and fills the rows below from the grid's query
 * model. The completion message follows the closing of the sheet, so an exception on the way skips
 * it.
 */
#include "core/grid_export.h"
#include "core/framework/sheet_cells.h"
#include "platform/app_error.h"
#include "platform/report/xlsx_export.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QFile>
#include <QFileInfo>

namespace korva::core {

QString SelecionaArquivoExportacao()
{
    QString file = ui::dialogs().saveFileName(QStringLiteral("Exportar dados do grid"), QString(),
                                              QStringLiteral("Excel XLSX (*.xlsx *.XLSX);;Excel XLS (*.xls *.XLS)"));
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".Null");   // the dialog's default extension
    if (QFile::exists(file) &&
        ui::message(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), QStringLiteral("Confirmação"),
                    ui::MsgKind::Confirmation, {ui::Yes, ui::No}) != ui::Yes)
        return {};
    return file;
}

void exportaGrid(ui::DataGrid* grid, const QString& arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toUpper();
    if (ext != QLatin1String("XLSX") && ext != QLatin1String("XLS"))
        throw AppError(QStringLiteral("Extensão de arquivo não suportada!"));
    // Both extensions get the workbook format the spreadsheet programs read today.
    report::XlsxWriter sheet(arquivo, QStringLiteral("Plan1"));
    // Position i here is the sheet column and the entry is the grid column, so hidden columns
    // leave no gap: with grid columns 0 and 2 visible, column 2 goes to sheet column 1.
    std::vector<int> columns;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).visible)
            columns.push_back(c);
    ui::QueryModel* model = grid->queryModel();
    const int charWidth = std::max(1, grid->fontMetrics().averageCharWidth());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        sheet.writeText(0, int(i), model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        // Pixels become characters: 140 pixels at an average of 7 give 20, while 14 pixels give 2
        // and are raised to 4. The lower bound of 1 on charWidth prevents a division by zero.
        sheet.setColumnWidth(int(i), std::max(4.0, double(grid->columnWidth(c)) / charWidth));
    }
    // The records the grid shows (those its filter lets through), in its order.
    const std::vector<int> records = grid->shownRecords();
    for (int line = 0; line < int(records.size()); ++line)
        for (size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            // A column without a field has no data type to convert by, so its value goes out as
            // text.
            db::Field* f = grid->columnField(c);
            const db::Value v = model->value(records[size_t(line)], c);
            if (f)
                sheet.write(line + 1, int(i), framework::sheetCell(f->dataType(), v));
            else
                sheet.writeText(line + 1, int(i), v.toString());
        }
    sheet.close();
}

void ExportaGridExcel(ui::DataGrid* grid)
{
    const QString arquivo = SelecionaArquivoExportacao();
    if (arquivo.isEmpty())
        return;
    exportaGrid(grid, arquivo);
    ui::message(QStringLiteral("Exportação do grid concluída."), QStringLiteral("Informação"), ui::MsgKind::Information);
}

} // namespace korva::core

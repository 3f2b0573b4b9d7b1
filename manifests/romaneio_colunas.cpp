/*
 * Raises too-narrow visible columns to a minimum width taken from the header's size hint, or from
 * a sample number in the grid's font.
 */
#include "manifests/romaneio_colunas.h"
#include "platform/ui/data_grid.h"
#include <QHeaderView>

namespace korva::manifests {

void alargaColunasCortadas(ui::DataGrid* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    const int cnpj = grid->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 12;
    for (int i = 0; i < grid->columnCount(); ++i) {
        ui::GridColumn& c = grid->column(i);
        if (!c.visible)
            continue;
        int minimo = header->sectionSizeHint(i);
        if (c.caption == QLatin1String("CNPJ"))
            minimo = std::max(minimo, cnpj);
        // With a minimum of 90, 60 becomes 90, while 120 and 0 stay.
        if (c.width > 0 && c.width < minimo)
            c.width = minimo;
    }
    grid->columnsChanged();
}

} // namespace korva::manifests

/*
 * Shows the print dialog on a printer that already has the report's title and page layout, then
 * prints with what the user set there; a cancelled dialog prints nothing.
 */
#include "core/framework/report_printing.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"
#include <QPrintDialog>
#include <QPrinter>

namespace korva::framework {

bool printWithDialog(report::Report& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.documentTitle);
    printer.setPageLayout(report.pageLayout());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (ui::showModal(&dialog) != QDialog::Accepted)
        return false;
    report.print(printer);
    return true;
}

} // namespace korva::framework

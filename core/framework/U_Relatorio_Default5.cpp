/*
 * Sets the title, builds the frame and installs the two print hooks on construction.
 */
#include "core/framework/U_Relatorio_Default5.h"

namespace korva::framework {

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    documentTitle = QStringLiteral("Visualização");
    buildReportFrame(*this, {QStringLiteral("QRShape2"), QStringLiteral("ShapeRodape"),
                             QStringLiteral(" KORVA - Sistemas Corporativos")});
    // Both hooks end in CarregaLogotipo, so the logo is requested whichever event comes first.
    beforePrint = [this](report::Report&) { QuickRepBeforePrint(); };
    beforePage = [this](report::Report&, int) { QRBand2BeforePrint(); };
}

} // namespace korva::framework

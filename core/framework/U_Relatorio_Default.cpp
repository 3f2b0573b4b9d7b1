/*
 * Builds the report's frame, then ties the logo loading to each printing.
 */
#include "core/framework/U_Relatorio_Default.h"

namespace korva::framework {

TF_Relatorio_Default::TF_Relatorio_Default()
{
    buildReportFrame(*this, {QStringLiteral("QRShape1"), QStringLiteral("QRShape2"),
                             QStringLiteral("KORVA - Sistemas Corporativos")});
    // The hook holds this, so it must not outlive the report.
    beforePrint = [this](report::Report&) { F_Relatorio_DefaultBeforePrint(); };
}

} // namespace korva::framework

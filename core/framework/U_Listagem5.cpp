/*
 * Builds the listing of a grid or grid view, with the source picking the rules that buildListing
 * applies to columns and alignment.
 */
#include "core/framework/U_Listagem5.h"

namespace korva::framework {

TF_Listagem5* F_Listagem5 = nullptr;

TF_Listagem5::TF_Listagem5()
{
    QRShape2().enabled = false;
    ShapeRodape().enabled = false;
}

void TF_Listagem5::CriaRelatorio(ui::DataGrid* grid, ListingSource source)
{
    ListingRules rules;
    // The flag decides whether hidden columns are listed too: true for Grid and TableView, false
    // for BandedView.
    switch (source) {
    case ListingSource::Grid:
        rules = {true, ListingAlignment::NumbersRight};
        break;
    case ListingSource::TableView:
        rules = {true, ListingAlignment::ViewTypesRight};
        break;
    case ListingSource::BandedView:
        rules = {false, ListingAlignment::ViewTypesRight};
        break;
    }
    columns_ = buildListing(*this, grid, rules,
                            {QStringLiteral("QRLabel5"), QStringLiteral("QRSysData1"), QStringLiteral("QRLabel6"),
                             QStringLiteral("QRSysData2")});
}

} // namespace korva::framework

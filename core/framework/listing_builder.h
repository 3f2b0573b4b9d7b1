#pragma once
// Lays a grid's columns out on a listing report, left to right, and fills its body
// with the grid's rows as the grid shows them.
#include "platform/report/report.h"
#include <QString>
#include <vector>

namespace korva::ui { class DataGrid; }

namespace korva::framework {

// A column placed on the listing (design pixels).
struct ListingColumn {
    int gridColumn = -1;
    QString caption;
    QString fieldName;
    double left = 0;
    double width = 0;
    Qt::Alignment headerAlignment = Qt::AlignLeft;
    Qt::Alignment dataAlignment = Qt::AlignLeft;
};

enum class ListingAlignment {
    GridColumn,      // data as the grid aligns the column, header as the grid's title
    NumbersRight,    // numbers right, everything else left
    ViewTypesRight   // numbers, texts and date-times right, everything else left
};

struct ListingRules {
    bool hiddenColumns = false;   // hidden grid columns are printed too
    ListingAlignment alignment = ListingAlignment::GridColumn;
};

// Places the columns the rules accept: each 10 pixels to the right of the one before;
// the first that does not fit turns the page to landscape (once) and moves the footer
// items named in footerShift right by 328 pixels; a column that still does not fit is
// left out. Then writes the rows into the report's body. A grid without a query gives
// no columns and an empty body.
std::vector<ListingColumn> buildListing(report::Report& r, ui::DataGrid* grid, const ListingRules& rules,
                                        const QStringList& footerShift);

} // namespace korva::framework

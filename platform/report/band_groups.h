#pragma once
// Layout of a banded body (Report::setBodyGroups) over its pages.
#include "platform/report/report.h"
#include <vector>

namespace korva::report {

// Where a band of a banded body lands: the page (0-based) and its top on that page.
struct BandPlacement {
    const Band* band;
    int page;
    double top;
};

// Lays the groups out on pages of the given body height; returns the placements in
// drawing order and the page count through pages (at least 1).
std::vector<BandPlacement> layoutGroups(const std::vector<BandGroup>& groups, double pageHeight, int& pages);

} // namespace korva::report

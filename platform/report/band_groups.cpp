#include "platform/report/band_groups.h"

namespace korva::report {

namespace {

class Stacker {
public:
    Stacker(double pageHeight, std::vector<BandPlacement>& out) : height_(pageHeight), out_(out) {}

    bool pageEmpty() const { return y_ <= 0; }
    bool fits(double h) const { return y_ + h <= height_; }
    void newPage()
    {
        ++page_;
        y_ = 0;
    }
    // A band that does not fit goes to the next page, unless the page is still empty
    // (a band taller than a page is drawn from its top and cut at its end).
    void place(const Band& b)
    {
        if (!pageEmpty() && !fits(b.height))
            newPage();
        out_.push_back({&b, page_, y_});
        y_ += b.height;
    }
    int pages() const { return page_ + 1; }

private:
    double height_;
    std::vector<BandPlacement>& out_;
    int page_ = 0;
    double y_ = 0;
};

const Band* enabledBand(const std::vector<Band>& bands)
{
    for (const Band& b : bands)
        if (b.enabled)
            return &b;
    return nullptr;
}

double heightOf(const std::vector<Band>& bands)
{
    double h = 0;
    for (const Band& b : bands)
        if (b.enabled)
            h += b.height;
    return h;
}

} // namespace

std::vector<BandPlacement> layoutGroups(const std::vector<BandGroup>& groups, double pageHeight, int& pages)
{
    std::vector<BandPlacement> out;
    Stacker s(pageHeight, out);
    for (const BandGroup& g : groups) {
        if (g.newPage && !s.pageEmpty())
            s.newPage();
        const Band* columns = enabledBand(g.columnHeader);
        const Band* firstDetail = enabledBand(g.details);
        // The heading stays with the column header and the first row.
        const double opening = heightOf(g.header) + (columns ? columns->height : 0) + (firstDetail ? firstDetail->height : 0);
        if (!s.pageEmpty() && !s.fits(opening))
            s.newPage();
        for (const Band& b : g.header)
            if (b.enabled)
                s.place(b);
        if (columns)
            s.place(*columns);
        for (const Band& d : g.details) {
            if (!d.enabled)
                continue;
            if (!s.pageEmpty() && !s.fits(d.height)) {
                s.newPage();
                if (columns)
                    s.place(*columns);
            }
            s.place(d);
        }
        for (const Band& b : g.footer)
            if (b.enabled)
                s.place(b);
    }
    pages = s.pages();
    return out;
}

} // namespace korva::report

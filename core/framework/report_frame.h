#pragma once
// Page header and footer shared by the two listing report bases: company logo and
// title on top, a line, and at the bottom the system's name, date and time of
// printing and the page number.
#include "platform/report/report.h"
#include <QImage>
#include <functional>

namespace korva::framework {

struct ReportFrameNames {
    QString headerLine;      // QRShape1 / QRShape2
    QString footerLine;      // QRShape2 / ShapeRodape
    QString systemLabel;     // caption of QRLabel4
};

// Builds the bands on a report; everything in design pixels of a 718-pixel band.
void buildReportFrame(report::Report& r, const ReportFrameNames& names);

// The company logo loaded once per report instance into QRImage1.
class LogoLoader {
public:
    // Where the logo comes from; by default the current company's logo.
    std::function<QImage()> source;
    int tag = 0;   // 1 once loaded
    void load(report::Report& r);
};

} // namespace korva::framework

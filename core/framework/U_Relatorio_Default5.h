#pragma once
// Base of the listings on the grid views: A4 portrait, logo, title and footer;
// report title "Visualização".
#include "core/framework/report_frame.h"
#include "platform/report/report.h"

namespace korva::framework {

class TF_Relatorio_Default5 : public report::Report {
public:
    TF_Relatorio_Default5();

    report::BandItem& QRImage1() { return *pageHeader.item(QStringLiteral("QRImage1")); }
    report::BandItem& QRLabel1() { return *pageHeader.item(QStringLiteral("QRLabel1")); }
    report::BandItem& QRShape2() { return *pageHeader.item(QStringLiteral("QRShape2")); }
    report::BandItem& ShapeRodape() { return *pageFooter.item(QStringLiteral("ShapeRodape")); }
    report::BandItem& QRLabel4() { return *pageFooter.item(QStringLiteral("QRLabel4")); }
    report::BandItem& QRLabel5() { return *pageFooter.item(QStringLiteral("QRLabel5")); }
    report::BandItem& QRSysData1() { return *pageFooter.item(QStringLiteral("QRSysData1")); }
    report::BandItem& QRLabel6() { return *pageFooter.item(QStringLiteral("QRLabel6")); }
    report::BandItem& QRSysData2() { return *pageFooter.item(QStringLiteral("QRSysData2")); }

    // Before each printing and before each page header: the logo, once per instance.
    void QuickRepBeforePrint() { CarregaLogotipo(); }
    void QRBand2BeforePrint() { CarregaLogotipo(); }

    LogoLoader logo;

private:
    void CarregaLogotipo() { logo.load(*this); }
};

} // namespace korva::framework

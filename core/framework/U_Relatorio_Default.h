#pragma once
// Base of the listings on a plain data grid: A4 portrait, logo, title and footer.
#include "core/framework/report_frame.h"
#include "platform/report/report.h"

namespace korva::framework {

class TF_Relatorio_Default : public report::Report {
public:
    TF_Relatorio_Default();

    report::BandItem& QRImage1() { return *pageHeader.item(QStringLiteral("QRImage1")); }
    report::BandItem& QRLabel1() { return *pageHeader.item(QStringLiteral("QRLabel1")); }
    report::BandItem& QRShape1() { return *pageHeader.item(QStringLiteral("QRShape1")); }
    report::BandItem& QRShape2() { return *pageFooter.item(QStringLiteral("QRShape2")); }
    report::BandItem& QRLabel4() { return *pageFooter.item(QStringLiteral("QRLabel4")); }
    report::BandItem& QRLabel5() { return *pageFooter.item(QStringLiteral("QRLabel5")); }
    report::BandItem& QRSysData1() { return *pageFooter.item(QStringLiteral("QRSysData1")); }
    report::BandItem& QRLabel6() { return *pageFooter.item(QStringLiteral("QRLabel6")); }
    report::BandItem& QRSysData2() { return *pageFooter.item(QStringLiteral("QRSysData2")); }

    // Before each printing: the logo, once per instance.
    void F_Relatorio_DefaultBeforePrint() { CarregaLogotipo(); }

    LogoLoader logo;

private:
    void CarregaLogotipo() { logo.load(*this); }
};

} // namespace korva::framework

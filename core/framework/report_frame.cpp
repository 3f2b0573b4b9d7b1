/*
 * Builds the page header and footer of a report as named band items and puts the logo into the
 * header. buildReportFrame has to run first, since LogoLoader::load looks for the item "QRImage1"
 * that it adds and does nothing without it. The loader's tag is the state that keeps a second call
 * from loading again.
 */
#include "core/framework/report_frame.h"
#include "core/framework/record_lookups.h"

namespace korva::framework {

using report::BandItem;
using report::reportFont;

namespace {

BandItem item(const QString& name, BandItem::Kind kind, const QRectF& rect, const QString& text = {},
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QFont& font = reportFont(10))
{
    BandItem i;
    i.name = name;
    i.kind = kind;
    i.rect = rect;
    i.text = text;
    i.alignment = alignment;
    i.font = font;
    return i;
}

} // namespace

void buildReportFrame(report::Report& r, const ReportFrameNames& names)
{
    r.pageHeader.height = 72;
    r.pageHeader.add(item(QStringLiteral("QRImage1"), BandItem::Kind::Image, QRectF(0, 2, 150, 60), {}, Qt::AlignLeft));
    // 160 + 558 = 718, so the right-aligned title ends at the band's right edge and starts 10
    // pixels after the image.
    r.pageHeader.add(item(QStringLiteral("QRLabel1"), BandItem::Kind::Text, QRectF(160, 16, 558, 30),
                      QStringLiteral("Título do Relatório"), Qt::AlignRight | Qt::AlignVCenter, reportFont(18, true)));
    r.pageHeader.add(item(names.headerLine, BandItem::Kind::Line, QRectF(0, 64, 718, 4)));

    r.pageFooter.height = 26;
    const QFont small = reportFont(10);
    r.pageFooter.add(item(names.footerLine, BandItem::Kind::Line, QRectF(0, 0, 718, 4)));
    r.pageFooter.add(item(QStringLiteral("QRLabel4"), BandItem::Kind::Text, QRectF(0, 6, 300, 16), names.systemLabel,
                      Qt::AlignLeft | Qt::AlignVCenter, small));
    r.pageFooter.add(item(QStringLiteral("QRLabel5"), BandItem::Kind::Text, QRectF(396, 6, 52, 16), QStringLiteral("Emissão:"),
                      Qt::AlignLeft | Qt::AlignVCenter, small));
    r.pageFooter.add(item(QStringLiteral("QRSysData1"), BandItem::Kind::PrintDate, QRectF(450, 6, 130, 16),
                      QStringLiteral("dd/MM/yyyy hh:mm:ss"), Qt::AlignLeft | Qt::AlignVCenter, small));
    r.pageFooter.add(item(QStringLiteral("QRLabel6"), BandItem::Kind::Text, QRectF(600, 6, 48, 16), QStringLiteral("Página:"),
                      Qt::AlignLeft | Qt::AlignVCenter, small));
    r.pageFooter.add(item(QStringLiteral("QRSysData2"), BandItem::Kind::PageNumber, QRectF(648, 6, 70, 16), {},
                      Qt::AlignRight | Qt::AlignVCenter, small));
}

void LogoLoader::load(report::Report& r)
{
    BandItem* image = r.pageHeader.item(QStringLiteral("QRImage1"));
    // A missing or disabled image item leaves tag at 0, so a later call can still load the logo.
    if (!image || !image->enabled || tag != 0)
        return;
    // Set before the read, so a logo that is null or fails to load is not asked for again.
    tag = 1;
    try {
        QImage logo = source ? source() : RetornaLogotipoEmpresa();
        // copy() gives the item pixels of its own, whatever buffer the source built its image
        // over.
        if (!logo.isNull())
            image->image = logo.copy();
    } catch (...) {
        // A missing or broken logo leaves the header without it.
    }
}

} // namespace korva::framework

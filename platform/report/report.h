#pragma once
#include <QDateTime>
#include <QFont>
#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include "platform/report/table_html.h"
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace korva::report {

// Failure of a report's output (a file that cannot be written, a device that fails).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Reports are laid out in design pixels, 96 to the inch, whatever the device.
constexpr double kDesignDpi = 96.0;

// One printable of a page band. Items are drawn in their order: a shape added first
// lies behind the others.
struct BandItem {
    enum class Kind { Text, Image, Line, PrintDate, PageNumber, Shape };
    QString name;
    Kind kind = Kind::Text;
    QRectF rect;                  // inside the band, design pixels
    QString text{};               // Text; PrintDate: the date-time format
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font{};                 // pixel-sized
    QImage image{};               // Image: drawn inside rect, aspect kept
    bool enabled = true;
    QBrush brush{};               // Shape: the fill of the rectangle (none by default)
    QPen pen{};                   // Shape: its outline (black, 1 design pixel, by default)
    bool wordWrap = false;        // Text: wraps inside rect (fitHeight makes rect as tall as the text)
};

// A rectangle filled with a colour and outlined with a pen (Qt::NoPen for none).
BandItem shapeItem(const QString& name, const QRectF& rect, const QColor& fill, const QPen& pen = QPen());
// A text in a font of the report (reportFont) of the given pixel size.
BandItem textItem(const QString& name, const QRectF& rect, const QString& text, int pixelSize = 11, bool bold = false,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A horizontal line across rect's middle.
BandItem lineItem(const QString& name, const QRectF& rect);

// The page header or footer, drawn on every page.
struct Band {
    double height = 0;
    bool enabled = true;
    std::vector<BandItem> items;

    BandItem& add(BandItem item);
    BandItem* item(const QString& name);
    const BandItem* item(const QString& name) const;
    // Sets the text of the named item; false when the band has none of that name.
    bool setText(const QString& name, const QString& text);
    // Makes each word-wrapped text item as tall as its wrapped text (never lower than
    // designed) and the band as tall as its lowest item.
    void fitHeight();
};

// One group of a banded body: its header bands once at its start, then the column
// header (when there is one) and the detail bands, then its footer bands. A band is
// never cut in two: one that does not fit in what is left of a page goes to the next
// page. Detail bands carried over to a new page get the column header again on top.
struct BandGroup {
    bool newPage = false;            // the group starts on a page of its own
    std::vector<Band> header;
    std::vector<Band> columnHeader;  // none or one band
    std::vector<Band> details;
    std::vector<Band> footer;
};

// A font of the given pixel size (design pixels); DejaVu Sans, the font every
// installation of ours has.
QFont reportFont(int pixelSize, bool bold = false);

// A report: a body document paginated over A4 pages (margins of 10 mm unless set
// otherwise) with the page header on top and the page footer at the bottom of every
// page. The body's tables repeat their header rows on each page.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString documentTitle;        // title of the PDF file, name of the print job
    Band pageHeader;
    Band pageFooter;

    QTextDocument& body() { return *body_; }
    void setBodyHtml(const QString& html);
    // A body made of one table of plain texts, laid out by the report itself (much
    // faster than an HTML table for long listings, and looking the same): the header
    // row with the captions on top of every page, then the rows; a text longer than
    // its column wraps and the row grows. cells holds the texts row by row.
    void setBodyTable(std::vector<TableColumn> columns, std::vector<QString> cells, const TableStyle& style = {});
    // A body of banded groups (see BandGroup), stacked down the pages in their order.
    void setBodyGroups(std::vector<BandGroup> groups);
    const std::vector<BandGroup>& bodyGroups() const { return groups_; }

    void setOrientation(QPageLayout::Orientation o);
    QPageLayout::Orientation orientation() const { return orientation_; }
    // Page margins in millimetres (left, top, right, bottom); 10 mm all round by default.
    void setMargins(const QMarginsF& millimetres);
    QMarginsF margins() const { return margins_; }
    QPageLayout pageLayout() const;
    // Printable area (inside the margins) in design pixels.
    QSizeF printableSize() const;
    // The body's share of a page: printable area less header and footer.
    QSizeF bodySize() const;

    // Run when a printing starts (every printing) and before each page is drawn.
    std::function<void(Report&)> beforePrint;
    std::function<void(Report&, int page)> beforePage;

    int pageCount();
    // Date and time of the current (or last) printing; set when a printing starts.
    const QDateTime& printedAt() const { return printedAt_; }

    // Starts a printing (on paper, to a file or to the screen): stamps its date and
    // time, runs beforePrint and lays the body out. Returns the page count.
    int begin();
    // Draws one page (1-based) in design pixels, the origin at the top left of the
    // printable area; runs beforePage first.
    void renderPage(QPainter& p, int page);

    // Prints pages fromPage..toPage (1-based; 0 = to the last) onto a printer, a PDF
    // writer or a preview printer: sets the device's page layout first.
    void print(QPagedPaintDevice& device, int fromPage = 1, int toPage = 0);
    // Writes the whole report to a PDF file; throws ReportError when it cannot. The
    // file appears only complete: a failure leaves an earlier file of the name as it was.
    void writePdf(const QString& path);

private:
    struct Table;
    struct Groups;
    void layoutBody();
    void drawGroupsPage(QPainter& p, int pageIndex) const;
    void drawTablePage(QPainter& p, int pageIndex) const;
    void drawBand(QPainter& p, const Band& band, double top, int page) const;

    std::unique_ptr<QTextDocument> body_;
    std::unique_ptr<Table> table_;
    std::vector<BandGroup> groups_;
    std::unique_ptr<Groups> groupLayout_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    QDateTime printedAt_;
};

} // namespace korva::report

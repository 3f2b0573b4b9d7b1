#pragma once
#include <QScrollArea>
#include <QString>

namespace korva::report {

class Report;

// Shows a report one page at a time inside its own scroll box, at a zoom that
// follows the page width, the whole page or a fixed percentage (100% = the
// page's printed size on a 96 dpi screen).
class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report shown; not owned. Setting one forgets an earlier generation.
    void setReport(Report* report);
    Report* report() const { return report_; }

    // Starts a printing of the report onto the screen and shows its first page.
    void generate();
    bool generated() const { return pageCount_ > 0; }

    int pageCount() const { return pageCount_; }
    int absolutePageNo() const { return page_; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Pages outside the report go to the nearest page.
    void gotoPage(int page);

    void setZoomSetting(ZoomSetting z);
    ZoomSetting zoomSetting() const { return zoom_; }
    void setZoomPercentage(int percent);   // also sets the Percentage setting
    int zoomPercentage() const { return percent_; }
    double scale() const;                  // device pixels per design pixel

    QString statusText() const { return status_; }

    // Asks for a printer (through the dialog service) and prints the chosen pages.
    void print();

    int deadSpace = 30;   // around the page, in pixels

signals:
    void pageChanged();
    void statusChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    class PageWidget;
    void setStatus(const QString& s);
    void showPage(int page);
    void updatePageSize();

    Report* report_ = nullptr;
    PageWidget* pageWidget_;
    int pageCount_ = 0;
    int page_ = 0;
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    QString status_;
    bool paintFailed_ = false;   // a page failed to draw since the last generation
};

} // namespace korva::report

#pragma once
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPainter;
class QStyleOptionViewItem;
class QTimer;

namespace korva::ui {

// One column of a data grid, bound to a field of the grid's query by name.
struct GridColumn {
    QString fieldName;
    QString caption;                 // empty: the field's display label
    int width = 0;                   // pixels; 0: from the field's display width
    bool visible = true;
    Qt::Alignment alignment = {};    // empty: right for numbers, left otherwise
    QString displayFormat;           // empty: the field's own
    // Check-box column: shows the field as a box, checked when equal to checkedValue.
    bool checkBox = false;
    db::Value checkedValue = db::Value(1);
    db::Value uncheckedValue = db::Value(0);
    bool readOnly = true;            // false: the cell is edited (a check box by a click, other cells as text)
    // Pick-list column: shows the caption of the stored value and is edited by a drop-down.
    std::vector<std::pair<db::Value, QString>> pickList;
    // An edited cell posts its row at once (else when the row is left).
    bool postOnEdit = true;
    QColor background;               // of the column's cells where the row has none of its own
    bool footerSum = false;          // sum of the column under it in the footer
    QString footerFormat = QStringLiteral("#,##0.00");
    QString footerField;             // sums this field of the query instead of the column's own
    std::function<QString(double sum)> footerTextOf;   // the footer's text instead of the formatted sum
    // Sort indicator of the last title click (shown in the title).
    bool sorted = false;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// A caption across several adjacent columns (columns by position).
struct GridBand {
    QString caption;
    int firstColumn = 0;
    int columnCount = 1;
};

// Colours of one row (invalid colours keep the grid's own).
struct RowStyle {
    QColor foreground;
    QColor background;
    bool bold = false;
    // The colours hold for a selected row too, in place of the highlight's (the row style
    // paints the selection itself).
    bool whenSelected = false;
};
// The model's role that says a row's colours hold when it is selected (a bool).
constexpr int RowColoursWhenSelectedRole = Qt::UserRole + 40;

// A level of child rows under the rows of a grid (an order's items under the order). The
// children of every row come from one query read once for all rows (a paged one reads its rest
// when a row is opened); while a row is expanded its children show under it with their own
// column titles, cells and sums.
struct GridDetailLevel {
    db::Query* query = nullptr;      // the children of every row of the grid
    QString masterField;             // a row's key in the grid's query
    QString detailField;             // the same key in the children's query
    std::vector<GridColumn> columns; // field, caption, width, alignment, displayFormat, footerSum, footerFormat
};

// What a row of the view shows: a record of the grid's query, a part of its children, or the
// header of a group of records.
enum class GridRowKind { Record, DetailTitle, Detail, DetailFooter, GroupHeader };

class DataGrid;

// Model over a query: rows are read straight from the query's result when painted,
// so a large result costs nothing per row until it is shown.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(DataGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // A paged query reads its next page when the view scrolls to its end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void beginAppend(int first, int last) { beginInsertRows({}, first, last); }
    void endAppend() { endInsertRows(); }
    void beginAppendColumn(int column) { beginInsertColumns({}, column, column); }
    void endAppendColumn() { endInsertColumns(); }

    // The value of a column in a record (a row of the query, not of the view).
    db::Value value(int record, int column) const;
    db::Value value(int record, db::Field* f) const;   // f: the column's field (columnField)
    void reset();
    static int pickIndex(const GridColumn& c, const db::Value& v);
    void rowChanged(int record);

private:
    bool setCellText(const QModelIndex& index, const QVariant& value);
    DataGrid* grid_;
};

// Header with an optional band row above the column titles.
class BandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeader(DataGrid* grid);
    QSize sizeHint() const override;
    int bandHeight() const;
    int filterHeight() const;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    DataGrid* grid_;
    // Sizes of captions already measured, in the font and style they were measured in.
    mutable QHash<QString, QSize> captionSizes_;
    mutable QFont captionSizesFont_;
    mutable const QStyle* captionSizesStyle_ = nullptr;
};

// The data grid of every screen: a table view over a query through a data source.
// Columns come from configuration (addColumn) or, when none is configured, from the
// query's visible fields. Selecting a row moves the query to it and the reverse.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- binding ---------------------------------------------------------------
    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return ds_; }
    // Convenience: binds to an own data source on this query.
    void setQuery(db::Query* q);
    db::Query* query() const { return ds_ ? ds_->query() : nullptr; }

    // --- columns ---------------------------------------------------------------
    GridColumn& addColumn(const QString& fieldName, const QString& caption = {}, int width = 0);
    // While one is alive, addColumn only records the columns: the view takes them and measures
    // the titles and widths once, when the outermost ends (one by one, every column added
    // measures all the titles again).
    class ColumnBatch {
    public:
        explicit ColumnBatch(DataGrid& grid);
        ~ColumnBatch();
        ColumnBatch(const ColumnBatch&) = delete;
        ColumnBatch& operator=(const ColumnBatch&) = delete;

    private:
        DataGrid& grid_;
    };
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    GridColumn& column(int i) { return columns_[size_t(i)]; }
    const GridColumn& column(int i) const { return columns_[size_t(i)]; }
    int columnIndex(const QString& fieldName) const;          // -1 when absent
    db::Field* columnField(int i) const;
    // Columns were changed after being added: refresh titles and widths.
    void columnsChanged();

    void setBands(std::vector<GridBand> bands);
    const std::vector<GridBand>& bands() const { return bands_; }

    // --- look ------------------------------------------------------------------
    std::function<void(int row, RowStyle& style)> rowStyle;
    void setFooterVisible(bool on);
    bool footerVisible() const { return footer_ != nullptr; }
    // While a paged query has rows left to read, its summed footers show this text in place of
    // their sums and leave the rest to whoever reads it (empty: the footer reads the rest at once).
    QString footerPendingText;
    // Sum of a column over every row (cached until the data changes).
    double columnSum(int column) const;
    QString footerText(int column) const;

    // --- selection and navigation ----------------------------------------------
    void setMultiSelect(bool on);
    // Every record, those of a paged query not read yet too (they are read first).
    void selectAll() override;
    bool multiSelect() const { return multi_; }
    QList<int> selectedRows() const;       // 0-based, ascending; the current row when none is selected
    void selectRow(int row, bool add = false);
    int currentColumn() const;
    void setCurrentColumn(int c);
    // Moves the selected column to the next visible one, from the last back to the first.
    void selectNextColumn();

    // A read-only grid edits nothing (check boxes included).
    void setReadOnly(bool ro);
    bool readOnly() const { return readOnly_; }

    QueryModel* queryModel() const { return model_; }

    // --- filter row ----------------------------------------------------------
    // A row of boxes under the column titles; a record shows while the shown text of each
    // filtered column contains what its box holds (letter case aside).
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return filterRow_; }
    void setFilterText(int column, const QString& text);   // applied at once
    QString filterText(int column) const;
    void clearFilter();
    bool filtered() const;
    QLineEdit* filterEditor(int column) const;              // null without the filter row
    // Records (0-based rows of the query) the grid shows, in order: those that pass the filter.
    std::vector<int> shownRecords() const;
    bool recordShown(int record) const { return rowOfRecord(record) >= 0; }
    // Position of a shown record among the shown records (-1 when hidden).
    int shownPosition(int record) const;
    // The text the grid shows for a column of a record.
    QString displayText(int record, int column) const;

    // --- child level ---------------------------------------------------------
    void setDetailLevel(GridDetailLevel level);
    const GridDetailLevel* detailLevel() const { return detail_.get(); }
    const std::vector<int>& childRows(int record) const;   // rows of the children's query
    bool expanded(int record) const;
    // Expands or collapses a record with children (by click on its button, "+" and "-").
    void setExpanded(int record, bool on);
    void setAllExpanded(bool on);
    QString detailText(int childRow, int detailColumn) const;
    double detailSum(int record, int detailColumn) const;

    // --- sort ----------------------------------------------------------------
    // Shows the records ordered by a column's values (numbers as numbers, dates as dates; nulls
    // first; equal values in the query's order), over every record: a paged query reads the rest
    // first. -1: the query's own order.
    void setSortColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // --- groups --------------------------------------------------------------
    // Groups the records by the value of a column (by field name; empty: no groups): each
    // distinct value, in the order it first comes, heads its records with a row that shows the
    // column's caption and the value. A header row is neither selected nor edited.
    void setGroupField(const QString& fieldName);
    QString groupField() const { return groupField_; }
    QString groupText(int row) const;       // the header's text; empty for other rows

    // --- rows of the view ----------------------------------------------------
    int rowOfRecord(int record) const;      // -1 when the filter hides it
    int recordOfRow(int row) const;         // the record of the row, or of the row's parent; -1 for a group header
    GridRowKind rowKind(int row) const;
    int childRowOfRow(int row) const;       // the children's query row of a child row, else -1
    bool isRecordSelected(int record) const;
    // Draws the part of a child row (titles, a child, sums) inside one of its cells; used by the
    // grid's delegate.
    void paintChildRow(QPainter* p, const QStyleOptionViewItem& option, int row) const;

signals:
    // A column title was clicked (column position).
    void titleClicked(int column);
    // The filter row changed what the grid shows.
    void filterChanged();

protected:
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class QueryModel;
    friend class BandedHeader;
    class Footer;
    // A view row: a record (child -1), its children's titles or sums, or one child.
    struct ViewRow {
        int record;
        int child;
    };
    static constexpr int kTitleRow = -2, kFooterRow = -3, kGroupRow = -4;   // a group header's record: its first
    std::vector<std::vector<int>> groupedRecords(const std::vector<int>& records) const;
    void paintGroupRow(QPainter* p, const QStyleOptionViewItem& option, int row) const;
    QHeaderView* makeExpanderHeader();
    void rebuildRows();
    bool needsAllRows() const;
    void updateFooter();
    void placeParts();
    void refreshRows();
    void ensureChildren() const;
    QString recordKey(int record) const;
    bool passesFilter(int record, const std::vector<std::pair<int, QString>>& needles) const;
    void ensureFilterEditors();
    void layoutFilterEditors();
    void applyFilterEditors();
    void bind();
    void syncFromQuery();
    void ensureColumns();
    void applyWidths();
    int measuredWidth(int column, QHash<QString, int>& advances);
    bool sizedByHeader(int column) const;
    QString displayText(int record, int column, db::Field* f) const;
    void forgetMeasuresOnNewFont();
    void onStateChanged();
    void onDataChanged();
    bool refreshCalculated();

    QPointer<DataSource> ds_;
    DataSource* ownDs_ = nullptr;
    QueryModel* model_;
    BandedHeader* header_;
    Footer* footer_ = nullptr;
    std::deque<GridColumn> columns_;     // a column returned by addColumn stays valid as more are added
    bool autoColumns_ = true;
    int columnBatches_ = 0;              // ColumnBatch objects alive
    int batchedFrom_ = 0;                // columns the view had when the outermost began
    std::vector<GridBand> bands_;
    bool multi_ = false;
    bool readOnly_ = false;
    bool syncing_ = false;
    bool inGeometry_ = false;
    bool geometryAgain_ = false;
    int lastRowCount_ = -1;
    // Widths measured for applyWidths, kept between layouts (same font): of figure texts (0: not a
    // figure) and of the columns' captions.
    QHash<QString, int> measured_;
    QHash<QByteArray, int> sentWidths_;   // by format, type and the server's text
    QHash<int, QPair<QString, int>> captionHints_;
    QFont measuredFont_;
    bool appending_ = false;          // rows of a page are being added to the view
    bool readingAll_ = false;         // the grid itself reads the rest of a paged query
    mutable std::vector<double> sums_;
    mutable bool sumsValid_ = false;
    QList<QMetaObject::Connection> links_;
    // Rows of the view: identical to the records while nothing is filtered or expanded.
    bool mapped_ = false;
    std::vector<ViewRow> rows_;
    std::vector<int> rowOfRecord_;
    std::vector<int> positionOfRecord_;   // among the shown records; -1 hidden
    bool filterRow_ = false;
    std::vector<QString> filters_;
    std::vector<QLineEdit*> filterEditors_;
    QTimer* filterTimer_ = nullptr;
    QString groupField_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    void sortRecords(std::vector<int>& records) const;
    std::unique_ptr<GridDetailLevel> detail_;
    mutable QHash<QString, std::vector<int>> children_;
    mutable bool childrenValid_ = false;
    QSet<QString> expandedKeys_;
    QList<QMetaObject::Connection> detailLinks_;
};

} // namespace korva::ui

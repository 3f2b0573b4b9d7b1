// The rows a data grid shows: the records that pass its filter row and, under each expanded
// record, the record's children (titles, one row per child, sums) read from the child level's
// query, which holds the children of every record. While nothing is filtered or expanded the
// rows are the records themselves and nothing is built per row.
#include "platform/ui/data_grid.h"
#include <QScopeGuard>
#include "platform/ui/guard.h"
#include "platform/ui/value_format.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>
#include <algorithm>

namespace korva::ui {

namespace {

// Pixels from a child row's left edge to its first cell. The first 18 (this less 4) are painted as
// a margin strip in the window colour, and the other 4 keep the row's own background.
constexpr int kChildIndent = 22;

// Picks right alignment for child cells whose column sets none. A null field counts as not a
// number, so such a cell falls back to the left.
bool isNumber(const db::Field* f)
{
    return f && (f->dataType() == db::DataType::Integer || f->dataType() == db::DataType::LargeInt ||
                 f->dataType() == db::DataType::Float || f->dataType() == db::DataType::Currency);
}

// Child columns have no header section to hold their size, so a width of 0 becomes a fixed 80
// pixels here. Painting goes through this function so that titles, children and sums line up.
int childColumnWidth(const GridColumn& c) { return c.width > 0 ? c.width : 80; }

// The expand button of each record with children, in the place of the row titles.
class ExpanderHeader : public QHeaderView {
public:
    explicit ExpanderHeader(DataGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setObjectName(QStringLiteral("GridExpander"));
    }
    // The width is fixed at 16 pixels, enough for the 9-pixel button, whatever the base class
    // would ask for its row numbers.
    QSize sizeHint() const override { return {16, QHeaderView::sizeHint().height()}; }

protected:
    // The base class is not called, so no row numbers appear. recordOfRow gives the parent for
    // titles, children and sums, so the test of rowKind is what keeps a second button off those
    // rows.
    void paintSection(QPainter* p, const QRect& rect, int row) const override
    {
        p->fillRect(rect, palette().base());
        const int record = grid_->recordOfRow(row);
        if (grid_->rowKind(row) != GridRowKind::Record || record < 0 || grid_->childRows(record).empty())
            return;
        // A 9-pixel box around the centre: with the centre at x = 7 it spans 3 to 11, and the
        // stroke inside runs from 5 to 9, leaving equal margins.
        const QRect box(rect.center().x() - 4, rect.center().y() - 4, 9, 9);
        p->setPen(palette().mid().color());
        p->drawRect(box);
        p->setPen(palette().text().color());
        p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        // The horizontal stroke alone reads as minus; a collapsed record gets the vertical one
        // too, which makes it a plus.
        if (!grid_->expanded(record))
            p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    }

private:
    DataGrid* grid_;
};

} // namespace

// Clicks pass the same tests as the painting: a record row with at least one child. A click beside
// a title, child, sum or group row therefore does nothing, although the first three do map to a
// record. The header is a child of the grid, which deletes it.
QHeaderView* DataGrid::makeExpanderHeader()
{
    auto* h = new ExpanderHeader(this);
    connect(h, &QHeaderView::sectionClicked, this, [this](int row) {
        const int record = recordOfRow(row);
        if (rowKind(row) == GridRowKind::Record && record >= 0 && !childRows(record).empty())
            guarded(this, [&] { setExpanded(record, !expanded(record)); });
    });
    return h;
}

// ---------------------------------------------------------------- rows of the view

int DataGrid::rowOfRecord(int record) const
{
    if (!mapped_)
        return record;
    return record >= 0 && record < int(rowOfRecord_.size()) ? rowOfRecord_[size_t(record)] : -1;
}

// A group header does store a record, its first, for groupText to read. It is reported as -1 here
// so that callers don't take the header for that record.
int DataGrid::recordOfRow(int row) const
{
    if (!mapped_)
        return row;
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].child == kGroupRow)
        return -1;
    return rows_[size_t(row)].record;
}

// ViewRow::child holds both the kind and the child: -1 is a record, the lower constants are
// titles, sums and group headers, and 0 or more is a row of the children's query. A row outside
// the list counts as a record, so a caller must check the range itself.
GridRowKind DataGrid::rowKind(int row) const
{
    if (!mapped_ || row < 0 || row >= int(rows_.size()))
        return GridRowKind::Record;
    switch (rows_[size_t(row)].child) {
    case -1: return GridRowKind::Record;
    case kTitleRow: return GridRowKind::DetailTitle;
    case kFooterRow: return GridRowKind::DetailFooter;
    case kGroupRow: return GridRowKind::GroupHeader;
    default: return GridRowKind::Detail;
    }
}

// Reading rows_ needs no range check: rowKind returns Detail for none but an existing row of a
// mapped view.
int DataGrid::childRowOfRow(int row) const
{
    return rowKind(row) == GridRowKind::Detail ? rows_[size_t(row)].child : -1;
}

bool DataGrid::isRecordSelected(int record) const
{
    const int row = rowOfRecord(record);
    return row >= 0 && selectionModel() && selectionModel()->isRowSelected(row, {});
}

// In a mapped view the result follows the rows on screen, sorted and grouped. Taking just the rows
// with child -1 lists a record once, however many rows its children add.
std::vector<int> DataGrid::shownRecords() const
{
    std::vector<int> records;
    db::Query* q = query();
    const int n = q && q->active() ? q->recordCount() : 0;
    if (!mapped_) {
        records.resize(size_t(n));
        for (int r = 0; r < n; ++r)
            records[size_t(r)] = r;
        return records;
    }
    for (const ViewRow& v : rows_)
        if (v.child == -1)
            records.push_back(v.record);
    return records;
}

// Counts records, not view rows. If record 0 is expanded with two children, its title, two
// children and sums take rows 1 to 4, so record 1 has row 5 but position 1.
int DataGrid::shownPosition(int record) const
{
    if (!mapped_)
        return record;
    return record >= 0 && record < int(positionOfRecord_.size()) ? positionOfRecord_[size_t(record)] : -1;
}

QString DataGrid::displayText(int record, int col) const
{
    if (col < 0 || col >= columnCount())
        return {};
    return displayText(record, col, columnField(col));
}

// The same with the column's field already found (f: columnField(col)), for loops over rows.
QString DataGrid::displayText(int record, int col, db::Field* f) const
{
    const GridColumn& c = columns_[size_t(col)];
    const db::Value v = model_->value(record, f);
    // A stored value without an entry in the pick list shows as empty text. Filtering and grouping
    // use this text as well, so they work on the captions and not on the stored values.
    if (!c.pickList.empty()) {
        const int i = QueryModel::pickIndex(c, v);
        return i < 0 ? QString() : c.pickList[size_t(i)].second;
    }
    // The column's format wins; the field's is used when the column has none. Without a field the
    // column's empty format is passed on.
    return formatValue(v, c.displayFormat.isEmpty() && f ? f->displayFormat : c.displayFormat);
}

// A filter, expanded details or footer sums stand for the whole list: a paged query reads the rest.
bool DataGrid::needsAllRows() const
{
    // The group counts when its field is found among the columns, the same test as in rebuildRows.
    // The two must agree, or a view would be grouped from the pages read so far.
    if ((detail_ && !expandedKeys_.isEmpty()) || columnIndex(groupField_) >= 0)
        return true;
    for (int c = 0; c < int(filters_.size()) && c < columnCount(); ++c)
        if (!filters_[size_t(c)].trimmed().isEmpty())
            return true;
    if (sortColumn_ >= 0 && sortColumn_ < columnCount())
        return true;
    // A pending text in the footer means the sums can wait, so summed columns alone then don't
    // force the whole query to be read.
    return footer_ && footerPendingText.isEmpty() &&
           std::any_of(columns_.begin(), columns_.end(), [](const GridColumn& c) { return c.footerSum; });
}

// Builds rows_ and both lookups in a fixed order: read what is missing, filter, sort, group, then
// lay out the rows. The model is not told here; refreshRows resets it afterwards, and a caller
// that skips this leaves the view with stale row numbers.
void DataGrid::rebuildRows()
{
    db::Query* q = query();
    if (q && q->active() && q->canFetchMore() && needsAllRows()) {
        readingAll_ = true;
        auto done = qScopeGuard([this] { readingAll_ = false; });
        q->fetchAll();
    }
    // Opened children are of every record: a paged children's query reads its rest too.
    db::Query* dq = detail_ ? detail_->query : nullptr;
    if (dq && dq->active() && dq->canFetchMore() && !expandedKeys_.isEmpty()) {
        // fetchAll makes the children's query signal its new rows. The handler set in
        // setDetailLevel sees this flag and returns, where it would otherwise call refreshRows and
        // re-enter this function. The guard lowers the flag even if the read throws.
        readingAll_ = true;
        auto done = qScopeGuard([this] { readingAll_ = false; });
        dq->fetchAll();
        // Children collected before the read cover just the pages known then, so they must be
        // collected again.
        childrenValid_ = false;
    }
    const int n = q && q->active() ? q->recordCount() : 0;
    rows_.clear();
    rowOfRecord_.clear();
    positionOfRecord_.clear();
    std::vector<std::pair<int, QString>> needles;
    for (int c = 0; c < int(filters_.size()) && c < columnCount(); ++c)
        if (!filters_[size_t(c)].trimmed().isEmpty())
            needles.emplace_back(c, filters_[size_t(c)].trimmed());
    const bool expand = detail_ && !expandedKeys_.isEmpty();
    const bool grouped = columnIndex(groupField_) >= 0;
    const bool sorted = sortColumn_ >= 0 && sortColumn_ < columnCount();
    // With none of the four reasons the lists stay empty and the lookups return their argument
    // unchanged, which keeps a large plain result free of per-row cost.
    mapped_ = !needles.empty() || expand || grouped || sorted;
    if (!mapped_)
        return;
    // Records start as hidden; the ones that get a row below overwrite the -1.
    rowOfRecord_.assign(size_t(n), -1);
    positionOfRecord_.assign(size_t(n), -1);
    std::vector<int> records;
    for (int r = 0; r < n; ++r)
        if (needles.empty() || passesFilter(r, needles))
            records.push_back(r);
    // Sorting before grouping gives both effects: records are ordered inside each group, and the
    // groups follow the order in which their first record comes in the sorted list.
    if (sorted)
        sortRecords(records);
    std::vector<std::vector<int>> groups;
    if (grouped)
        groups = groupedRecords(records);
    else
        groups.push_back(std::move(records));
    // Collects the keys that really opened. A record whose children are gone adds no key, so
    // without a filter it is collapsed from then on, even if children appear again.
    QSet<QString> keys;
    int shown = 0;
    for (const std::vector<int>& group : groups) {
        if (grouped && !group.empty())
            rows_.push_back({group.front(), kGroupRow});
        for (int r : group) {
            positionOfRecord_[size_t(r)] = shown++;
            // The size before the push is the index the record is about to take. Storing it after
            // the push would point one row too low.
            rowOfRecord_[size_t(r)] = int(rows_.size());
            rows_.push_back({r, -1});
            if (!expand)
                continue;
            const QString key = recordKey(r);
            if (!expandedKeys_.contains(key))
                continue;
            const std::vector<int>& kids = childRows(r);
            if (kids.empty())
                continue;
            keys.insert(key);
            rows_.push_back({r, kTitleRow});
            for (int k : kids)
                rows_.push_back({r, k});
            rows_.push_back({r, kFooterRow});
        }
    }
    // Keys no longer listed are forgotten (a filtered-out record keeps its state).
    if (needles.empty())
        expandedKeys_ = keys;
}

// A column past the end means no sort. The flags are rewritten on all columns so that the previous
// column loses its indicator.
void DataGrid::setSortColumn(int column, Qt::SortOrder order)
{
    if (column >= columnCount())
        column = -1;
    sortColumn_ = column;
    sortOrder_ = order;
    for (int c = 0; c < columnCount(); ++c) {
        columns_[size_t(c)].sorted = c == column;
        columns_[size_t(c)].sortOrder = order;
    }
    header_->viewport()->update();
    refreshRows();
}

// Stable: equal values keep the query's order in either direction.
void DataGrid::sortRecords(std::vector<int>& records) const
{
    const int column = sortColumn_;
    db::Field* f = columnField(column);
    const bool number = f && (f->dataType() == db::DataType::Integer || f->dataType() == db::DataType::LargeInt ||
                              f->dataType() == db::DataType::Float || f->dataType() == db::DataType::Currency ||
                              f->dataType() == db::DataType::Boolean);
    const bool date = f && (f->dataType() == db::DataType::Date || f->dataType() == db::DataType::DateTime);
    // One of n, d and t is filled, according to the field's type; a null fills none, and the
    // comparison decides on the null flag before it looks at them.
    struct Key { bool null; double n; QDateTime d; QString t; };
    std::vector<Key> keys(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const db::Value v = model_->value(records[i], column);
        keys[i].null = v.isNull();
        if (keys[i].null)
            continue;
        if (number)
            keys[i].n = v.toDouble();
        else if (date)
            keys[i].d = v.toDateTime();
        else
            keys[i].t = v.toString();
    }
    // A null comes before any value and two nulls are equal, which stable_sort needs for a
    // consistent order. Descending swaps the arguments, so nulls then come last.
    auto less = [&](const Key& a, const Key& b) {
        if (a.null || b.null)
            return a.null && !b.null;
        if (number)
            return a.n < b.n;
        if (date)
            return a.d < b.d;
        return QString::localeAwareCompare(a.t, b.t) < 0;
    };
    // Positions are sorted instead of records, so each value is read and converted once and not
    // again at each comparison.
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Swapping the arguments, not negating the result, keeps equal values equal. Values 5, 7,
        // 5 in records 0, 1, 2 give 0, 2, 1 ascending and 1, 0, 2 descending: record 0 stays
        // before 2 both times.
        return descending ? less(keys[b], keys[a]) : less(keys[a], keys[b]);
    });
    std::vector<int> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records = std::move(sorted);
}

// The records by the value of the group column, each group in the order its value first comes.
std::vector<std::vector<int>> DataGrid::groupedRecords(const std::vector<int>& records) const
{
    const int column = columnIndex(groupField_);
    std::vector<std::vector<int>> groups;
    QHash<QString, size_t> groupOf;
    for (int r : records) {
        // The key is the shown text, so different values that format alike share a group, and the
        // header's text holds for all its records.
        const QString value = displayText(r, column);
        auto it = groupOf.constFind(value);
        // An index equal to the number of groups marks a new value. Texts A, B, A in records 0, 1,
        // 2 give the indexes 0, 1, 0 and the groups {0, 2} and {1}; no group is ever empty.
        const size_t g = it == groupOf.constEnd() ? groups.size() : it.value();
        if (g == groups.size()) {
            groupOf.insert(value, g);
            groups.emplace_back();
        }
        groups[g].push_back(r);
    }
    return groups;
}

// The name is kept in upper case, so passing the same name in another case changes nothing and
// rebuilds nothing.
void DataGrid::setGroupField(const QString& fieldName)
{
    if (groupField_ == fieldName.toUpper())
        return;
    groupField_ = fieldName.toUpper();
    refreshRows();
}

QString DataGrid::groupText(int row) const
{
    const int column = columnIndex(groupField_);
    if (rowKind(row) != GridRowKind::GroupHeader || column < 0)
        return {};
    const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return caption + QStringLiteral(": ") + displayText(rows_[size_t(row)].record, column);
}

void DataGrid::paintGroupRow(QPainter* p, const QStyleOptionViewItem& option, int row) const
{
    // The whole row, from the grid's first column to its last, clipped to this cell.
    const QRect r(-horizontalHeader()->offset(), option.rect.top(), horizontalHeader()->length(), option.rect.height());
    p->save();
    // This runs once per cell and draws the whole row each time; the clip lets through this cell's
    // part. The parts join into one text running across the cell borders. Scrolled by 100 pixels,
    // the row starts at -100 and the text moves with it.
    p->setClipRect(option.rect);
    p->fillRect(r, palette().window());
    QFont bold = font();
    bold.setBold(true);
    p->setFont(bold);
    p->setPen(palette().windowText().color());
    p->drawText(r.adjusted(6, 0, -3, 0), int(Qt::AlignLeft | Qt::AlignVCenter), groupText(row));
    p->setPen(palette().mid().color());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}

// All needles must match. They arrive trimmed and non-empty from rebuildRows, with column
// positions already checked.
bool DataGrid::passesFilter(int record, const std::vector<std::pair<int, QString>>& needles) const
{
    for (const auto& [column, text] : needles) {
        const GridColumn& c = columns_[size_t(column)];
        // A check box shows no text, so its filter is matched against the stored value's text. Its
        // filter box is hidden, but setFilterText can still filter the column.
        const QString shown = c.checkBox ? model_->value(record, column).toString() : displayText(record, column);
        if (!shown.contains(text, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// The view follows new rows: selection and the current record stay where they were.
void DataGrid::refreshRows()
{
    // The selection is remembered as records and must be read before rebuildRows, because the old
    // row numbers lose their meaning there and the model's reset clears the selection.
    const QList<int> selected = multi_ && selectionModel() ? selectedRows() : QList<int>();
    const int column = currentColumn();
    rebuildRows();
    sumsValid_ = false;
    // Raised while the grid itself changes the current row, here and below, to tell that apart
    // from a move by the user.
    syncing_ = true;
    model_->reset();
    syncing_ = false;
    db::Query* q = query();
    // recNo counts from 1 and records from 0, so recNo 5 is record 4.
    if (q && q->active() && !q->isEmpty() && rowOfRecord(q->recNo() - 1) < 0) {
        // The current record is filtered out: the first shown one becomes current.
        const std::vector<int> shown = shownRecords();
        if (!shown.empty())
            guarded(this, [&] { q->setRecNo(shown.front() + 1); });
    }
    // Asked again because the record may have just moved. If no record passes the filter, the
    // query stays where it is and the view has no current row.
    if (q && q->active() && !q->isEmpty() && rowOfRecord(q->recNo() - 1) >= 0) {
        syncing_ = true;
        // With multiple selection the current index moves without touching the selection, which is
        // restored below from the remembered records. Otherwise the current row is the selection.
        selectionModel()->setCurrentIndex(model_->index(rowOfRecord(q->recNo() - 1), std::max(0, column)),
                                          multi_ ? QItemSelectionModel::NoUpdate
                                                 : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    }
    // Records that the filter now hides drop out of the selection for good.
    for (int r : selected)
        if (rowOfRecord(r) >= 0)
            selectionModel()->select(model_->index(rowOfRecord(r), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    verticalHeader()->viewport()->update();
    viewport()->update();
    updateFooter();
}

// ---------------------------------------------------------------- filter row

void DataGrid::setFilterRowVisible(bool on)
{
    if (on == filterRow_)
        return;
    filterRow_ = on;
    // Made on first use and kept. It must exist before ensureFilterEditors, since the boxes'
    // textEdited handler starts it without a null check.
    if (!filterTimer_) {
        filterTimer_ = new QTimer(this);
        filterTimer_->setSingleShot(true);
        filterTimer_->setInterval(300);
        connect(filterTimer_, &QTimer::timeout, this, [this] { guarded(this, [this] { applyFilterEditors(); }); });
    }
    // Clearing comes before the boxes are deleted; otherwise records would stay hidden with no box
    // showing why.
    if (!on)
        clearFilter();
    ensureFilterEditors();
    header_->updateGeometry();
    updateGeometries();
    header_->viewport()->update();
}

// Text of blanks alone is no filter, by the same trimming as in rebuildRows.
bool DataGrid::filtered() const
{
    return std::any_of(filters_.begin(), filters_.end(), [](const QString& f) { return !f.trimmed().isEmpty(); });
}

QString DataGrid::filterText(int column) const
{
    return column >= 0 && column < int(filters_.size()) ? filters_[size_t(column)] : QString();
}

QLineEdit* DataGrid::filterEditor(int column) const
{
    return column >= 0 && column < int(filterEditors_.size()) ? filterEditors_[size_t(column)] : nullptr;
}

void DataGrid::setFilterText(int column, const QString& text)
{
    if (column < 0 || column >= columnCount())
        return;
    if (int(filters_.size()) < columnCount())
        filters_.resize(size_t(columnCount()));
    // The box must hold the same text as the filter, because applyFilterEditors later rebuilds all
    // filters from the boxes and would undo this one.
    if (QLineEdit* e = filterEditor(column); e && e->text() != text) {
        const QSignalBlocker block(e);
        e->setText(text);
    }
    if (filters_[size_t(column)] == text)
        return;
    filters_[size_t(column)] = text;
    refreshRows();
    emit filterChanged();
}

void DataGrid::clearFilter()
{
    if (filterTimer_)
        filterTimer_->stop();
    for (QLineEdit* e : filterEditors_)
        if (e) {
            const QSignalBlocker block(e);
            e->clear();
        }
    // Tested after the boxes are emptied but before the filters are. If they held at most blanks,
    // the shown records don't change, so there is neither a refresh nor a signal.
    if (!filtered()) {
        filters_.assign(filters_.size(), QString());
        return;
    }
    filters_.assign(filters_.size(), QString());
    refreshRows();
    emit filterChanged();
}

// What is typed in the boxes becomes the filter (after a pause in typing, or at once on Enter).
void DataGrid::applyFilterEditors()
{
    if (filterTimer_)
        filterTimer_->stop();
    // Starts out empty, so a column without a box ends with no filter. The hidden boxes of
    // check-box columns are read like the others.
    std::vector<QString> now(static_cast<size_t>(columnCount()));
    for (int c = 0; c < columnCount() && c < int(filterEditors_.size()); ++c)
        if (filterEditors_[size_t(c)])
            now[size_t(c)] = filterEditors_[size_t(c)]->text();
    filters_.resize(size_t(columnCount()));
    // Enter stops the timer and applies at once; when the text is what already applies, the rows
    // are not rebuilt a second time.
    if (now == filters_)
        return;
    filters_ = std::move(now);
    refreshRows();
    emit filterChanged();
}

void DataGrid::ensureFilterEditors()
{
    filters_.resize(size_t(columnCount()));
    const int wanted = filterRow_ ? columnCount() : 0;
    // Boxes belong to columns by position, so they are added and removed at the end. With the
    // filter row off the wanted number is 0 and all are deleted.
    while (int(filterEditors_.size()) > wanted) {
        delete filterEditors_.back();
        filterEditors_.pop_back();
    }
    while (int(filterEditors_.size()) < wanted) {
        auto* e = new QLineEdit(header_->viewport());
        e->setFrame(false);
        // Each keystroke restarts the 300 ms, so the filter runs once after the typing pauses.
        connect(e, &QLineEdit::textEdited, this, [this] { filterTimer_->start(); });
        connect(e, &QLineEdit::returnPressed, this, [this] { guarded(this, [this] { applyFilterEditors(); }); });
        filterEditors_.push_back(e);
    }
    // Runs over existing boxes too, since the column at a position may have changed its field or
    // caption.
    for (int c = 0; c < int(filterEditors_.size()); ++c) {
        QLineEdit* e = filterEditors_[size_t(c)];
        e->setObjectName(QStringLiteral("Filtro_") + columns_[size_t(c)].fieldName);
        e->setToolTip(QStringLiteral("Filtro: ") + model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    layoutFilterEditors();
}

void DataGrid::layoutFilterEditors()
{
    if (filterEditors_.empty())
        return;
    const int fh = header_->filterHeight();
    for (int c = 0; c < int(filterEditors_.size()); ++c) {
        QLineEdit* e = filterEditors_[size_t(c)];
        if (c >= columnCount() || header_->isSectionHidden(c) || columns_[size_t(c)].checkBox) {
            e->hide();
            continue;
        }
        // The boxes sit in the lowest part of the header, inset by 2 pixels above and below and 1
        // at each side. In a header 60 high with a filter height of 24, a box starts at y = 38 and
        // is 20 high.
        e->setGeometry(header_->sectionViewportPosition(c) + 1, header_->height() - fh + 2,
                       header_->sectionSize(c) - 2, fh - 4);
        e->show();
    }
}

// ---------------------------------------------------------------- child level

void DataGrid::setDetailLevel(GridDetailLevel level)
{
    // A former level's query may live on; its signals must no longer reach this grid.
    for (auto& c : detailLinks_)
        disconnect(c);
    detailLinks_.clear();
    detail_ = std::make_unique<GridDetailLevel>(std::move(level));
    for (GridColumn& c : detail_->columns)
        c.fieldName = c.fieldName.toUpper();
    childrenValid_ = false;
    if (db::Query* dq = detail_->query) {
        auto changed = [this] {
            // Invalidated before the test of readingAll_, so that rows arriving during the grid's
            // own read still make the children be collected again.
            childrenValid_ = false;
            if (readingAll_)
                return;
            // With plain rows and nothing expanded, new children can change no more than which
            // records have a button, so repainting the header is enough.
            if (!expandedKeys_.isEmpty() || mapped_)
                refreshRows();
            else
                verticalHeader()->viewport()->update();
        };
        detailLinks_ << connect(dq, &db::Query::dataChanged, this, changed);
        detailLinks_ << connect(dq, &db::Query::rowsAppended, this, changed);
        detailLinks_ << connect(dq, &db::Query::stateChanged, this, changed);
        // The grid does not own the children's query. With the pointer cleared, the child
        // functions find no query and return empty results.
        detailLinks_ << connect(dq, &QObject::destroyed, this, [this] {
            detail_->query = nullptr;
            childrenValid_ = false;
        });
    }
    verticalHeader()->setVisible(true);
    setShowGrid(false);    // drawn by the delegate around the records' cells
    refreshRows();
}

// Keys are compared as text, so the two queries may store the key in different types as long as it
// reads the same. Records with the same key share their children and their expanded state.
QString DataGrid::recordKey(int record) const
{
    db::Query* q = query();
    db::Field* f = detail_ && q ? q->findField(detail_->masterField) : nullptr;
    return f && record >= 0 && record < q->recordCount() ? q->valueAt(record, f->index()).toString() : QString();
}

void DataGrid::ensureChildren() const
{
    if (childrenValid_)
        return;
    children_.clear();
    // Set before the early returns, so a missing or closed query counts as collected with no
    // children and isn't looked up again until a signal invalidates the result.
    childrenValid_ = true;
    db::Query* dq = detail_ ? detail_->query : nullptr;
    if (!dq || !dq->active())
        return;
    db::Field* f = dq->findField(detail_->detailField);
    if (!f)
        return;
    // One pass serves all records. Keys 7, 9, 7 in rows 0, 1, 2 give 7: {0, 2} and 9: {1}, so
    // children keep the order of their query.
    for (int r = 0; r < dq->recordCount(); ++r)
        children_[dq->valueAt(r, f->index()).toString()].push_back(r);
}

// The reference points into children_ and holds until the children are next collected; copy the
// list if the children's query may change while it is in use.
const std::vector<int>& DataGrid::childRows(int record) const
{
    static const std::vector<int> none;
    if (!detail_)
        return none;
    ensureChildren();
    auto it = children_.constFind(recordKey(record));
    return it == children_.constEnd() ? none : it.value();
}

bool DataGrid::expanded(int record) const
{
    return detail_ && !childRows(record).empty() && expandedKeys_.contains(recordKey(record));
}

// Does nothing for a record without children or already in the wanted state, so repeated calls
// cost no rebuild.
void DataGrid::setExpanded(int record, bool on)
{
    if (!detail_ || childRows(record).empty() || expanded(record) == on)
        return;
    if (on)
        expandedKeys_.insert(recordKey(record));
    else
        expandedKeys_.remove(recordKey(record));
    refreshRows();
}

void DataGrid::setAllExpanded(bool on)
{
    if (!detail_)
        return;
    // Also forgets records that a filter hides at the moment; they come back collapsed.
    // shownRecords below still reads the old rows, as these are rebuilt by refreshRows at the end.
    expandedKeys_.clear();
    if (on)
        for (int r : shownRecords())
            if (!childRows(r).empty())
                expandedKeys_.insert(recordKey(r));
    refreshRows();
}

QString DataGrid::detailText(int childRow, int detailColumn) const
{
    db::Query* dq = detail_ ? detail_->query : nullptr;
    if (!dq || !dq->active() || detailColumn < 0 || detailColumn >= int(detail_->columns.size()))
        return {};
    const GridColumn& c = detail_->columns[size_t(detailColumn)];
    db::Field* f = dq->findField(c.fieldName);
    if (!f || childRow < 0 || childRow >= dq->recordCount())
        return {};
    return formatValue(dq->valueAt(childRow, f->index()), c.displayFormat.isEmpty() ? f->displayFormat : c.displayFormat);
}

// Adds the raw values, not the formatted texts, so rounding in the display doesn't build up in the
// sum. Without the field the result is 0.
double DataGrid::detailSum(int record, int detailColumn) const
{
    db::Query* dq = detail_ ? detail_->query : nullptr;
    if (!dq || detailColumn < 0 || detailColumn >= int(detail_->columns.size()))
        return 0;
    db::Field* f = dq->findField(detail_->columns[size_t(detailColumn)].fieldName);
    double s = 0;
    if (f)
        for (int r : childRows(record))
            s += dq->valueAt(r, f->index()).toDouble();
    return s;
}

void DataGrid::paintChildRow(QPainter* p, const QStyleOptionViewItem& option, int row) const
{
    const GridRowKind kind = rowKind(row);
    if (kind == GridRowKind::GroupHeader) {
        paintGroupRow(p, option, row);
        return;
    }
    const int record = recordOfRow(row);
    // Matters for child rows alone: titles and sums are painted the same whether selected or not.
    const bool selected = option.state & QStyle::State_Selected;
    // The whole row, from the grid's first column to its last, clipped to this cell.
    const QRect r(-horizontalHeader()->offset(), option.rect.top(), horizontalHeader()->length(), option.rect.height());
    p->save();
    p->setClipRect(option.rect);
    p->fillRect(r, kind == GridRowKind::Detail && selected ? palette().highlight() : palette().base());
    p->fillRect(QRect(r.left(), r.top(), kChildIndent - 4, r.height()), palette().window());
    db::Query* dq = detail_ ? detail_->query : nullptr;
    int x = r.left() + kChildIndent;
    // detail_ needs no check, because titles, children and sums are put into rows_ only when a
    // child level is set.
    for (int i = 0; i < int(detail_->columns.size()); ++i) {
        const GridColumn& c = detail_->columns[size_t(i)];
        if (!c.visible)
            continue;
        // Child cells follow their own widths, independent of the grid's columns. With widths of 0
        // and 120 the first takes 80 pixels from 22 to 102 and the second starts at 102. Hidden
        // columns take no room.
        const QRect cell(x, r.top(), childColumnWidth(c), r.height());
        x += cell.width();
        if (kind == GridRowKind::DetailTitle) {
            QStyleOptionHeader h;
            h.initFrom(this);
            h.rect = cell;
            h.text = c.caption;
            h.textAlignment = Qt::AlignCenter;
            style()->drawControl(QStyle::CE_Header, &h, p, this);
            continue;
        }
        db::Field* f = dq ? dq->findField(c.fieldName) : nullptr;
        const Qt::Alignment align = c.alignment ? c.alignment : (isNumber(f) ? Qt::AlignRight : Qt::AlignLeft);
        QString text;
        if (kind == GridRowKind::Detail) {
            text = detailText(childRowOfRow(row), i);
            p->setPen(selected ? palette().highlightedText().color() : palette().text().color());
        } else if (c.footerSum) {
            text = formatValue(db::Value(detailSum(record, i)), c.footerFormat);
            p->setPen(palette().text().color());
        }
        p->drawText(cell.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), text);
        // Drawn over columns without a sum as well, so the line above the sums has no gaps.
        if (kind == GridRowKind::DetailFooter) {
            p->setPen(palette().mid().color());
            p->drawLine(cell.topLeft(), cell.topRight());
        }
    }
    p->restore();
}

// "+" expands the current record's children and "-" collapses them.
void DataGrid::keyPressEvent(QKeyEvent* e)
{
    const bool plus = e->key() == Qt::Key_Plus, minus = e->key() == Qt::Key_Minus;
    // "+" is typed with Shift on most keyboards, or on the keypad.
    const bool plain = (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    // With Ctrl, Alt or Meta held the key goes on to the table view.
    if (detail_ && (plus || minus) && plain) {
        // A title, child or sum row gives its parent, so "-" also works from inside the opened
        // children. A group header gives -1 and is left to the table view.
        const int record = currentIndex().isValid() ? recordOfRow(currentIndex().row()) : -1;
        if (record >= 0 && !childRows(record).empty()) {
            guarded(this, [&] { setExpanded(record, plus); });
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace korva::ui

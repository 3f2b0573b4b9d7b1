/*
 * Shows the records of a db::Query in a Qt table and writes cell edits back to it. DataSource
 * signals enter through bind(): changes of content rebuild columns, rows and model, while smaller
 * ones redraw a row or append. QueryModel answers the view straight from the grid's columns and
 * the query, and GridDelegate, BandedHeader and Footer draw and edit around it. Two numberings run
 * through the code: view rows, which may include group headers and child rows, and records counted
 * from 0, one less than the query's recNo. The current row follows the query in syncFromQuery()
 * and leads it in currentChanged(), with syncing_ keeping the two from answering each other.
 */
#include "platform/ui/data_grid.h"
#include <QRegularExpression>
#include "platform/ui/guard.h"
#include "platform/ui/value_format.h"
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLocale>
#include <QStyledItemDelegate>
#include <cstring>
#include <stdexcept>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>

namespace korva::ui {

// ---------------------------------------------------------------- delegate

namespace {
// Pick-list cells are edited by a drop-down of their captions; other cells as text.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const GridColumn& c = grid_->column(index.column());
        if (c.pickList.empty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        // Items go in pick-list order, so the combo's index is also the position in pickList.
        // EditRole in QueryModel carries that same number both ways.
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("GridPickList"));
        for (const auto& item : c.pickList)
            combo->addItem(item.second);
        // A pick is written at once.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // Commit comes before close: setModelData() reads the combo's index, so the editor
            // must still be there. The signals are not const while createEditor() is, hence the
            // cast.
            emit const_cast<GridDelegate*>(this)->commitData(combo);
            emit const_cast<GridDelegate*>(this)->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // EditRole gives -1 when the field's value is not in the pick list. The combo then opens
        // with nothing chosen instead of suggesting the first caption.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // A child row draws its own columns across the whole row, each cell its part of it. With a
    // child level the grid lines are drawn here, around the records' cells only.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every cell of a child row comes through here, and data() returns nothing for it, so the
        // normal painting has to be skipped as well.
        if (grid_->rowKind(index.row()) != GridRowKind::Record) {
            grid_->paintChildRow(painter, option, index.row());
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid_->detailLevel())
            return;
        // The painter is shared by all the cells of a paint pass; the pen is put back so the next
        // cell does not inherit the grid colour.
        painter->save();
        painter->setPen(QColor(QRgb(grid_->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid_))));
        const QRect& r = option.rect;
        // Only the right and bottom edges are drawn. The left and top ones come from the
        // neighbouring cells, so no line is drawn twice.
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
    // A row style that paints the selection itself keeps its colours on a selected row: they
    // stand in for the highlight's.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the state and the palette, so it must run before the selected
        // state is tested and the highlight colours are replaced.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected) || !index.data(RowColoursWhenSelectedRole).toBool())
            return;
        // Each colour is replaced on its own: a style that sets only a background keeps the usual
        // highlighted text colour.
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.canConvert<QColor>() && fg.value<QColor>().isValid())
            option->palette.setColor(QPalette::HighlightedText, fg.value<QColor>());
        if (const QVariant bg = index.data(Qt::BackgroundRole); bg.canConvert<QColor>() && bg.value<QColor>().isValid())
            option->palette.setColor(QPalette::Highlight, bg.value<QColor>());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentIndex(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DataGrid* grid_;
};
} // namespace

// ---------------------------------------------------------------- QueryModel

QueryModel::QueryModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// A table has no children, so a valid parent gives 0. When the grid is mapped the rows are its own
// list; otherwise row and record numbers are the same and the query's count is enough.
int QueryModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (grid_->mapped_)
        return int(grid_->rows_.size());
    db::Query* q = grid_->query();
    return q && q->active() ? q->recordCount() : 0;
}

// A mapped grid does not page from the view: its rows come from rows_, and a record fetched by
// scrolling would have no entry there until the list is built again.
bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    db::Query* q = grid_->query();
    return !parent.isValid() && !grid_->mapped_ && q && q->active() && q->canFetchMore();
}

// No rows are inserted here. The view learns of them through the rowsAboutToBeAppended and
// rowsAppended handlers set up in bind().
void QueryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    db::Query* q = grid_->query();
    guarded(grid_, [q] { q->fetchMore(); });
}

// With 5 columns when a batch opens and 3 added inside it, the view goes on seeing 5. The minimum
// covers a batch in which the columns become fewer than that.
int QueryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Columns recorded by a batch reach the view when it ends.
    return grid_->columnBatches_ > 0 ? std::min(grid_->batchedFrom_, grid_->columnCount()) : grid_->columnCount();
}

db::Value QueryModel::value(int row, int column) const
{
    return value(row, grid_->columnField(column));
}

// Takes a record number, not a view row. While the query is being edited, the current record is
// read from the field, so values not yet posted show at once; the other records come from
// valueAt(). With recNo 5 the record read from the field is 4. An inactive query, a missing field
// or a record out of range gives an empty value.
db::Value QueryModel::value(int row, db::Field* f) const
{
    db::Query* q = grid_->query();
    if (!q || !f || !q->active() || row < 0 || row >= q->recordCount())
        return {};
    bool editing = q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
    // A calculated field is read from the field itself on the current record even when nothing is
    // being edited.
    if ((editing && row == q->recNo() - 1) || f->isCalculated())
        return row == q->recNo() - 1 ? f->value() : q->valueAt(row, f->index());
    return q->valueAt(row, f->index());
}

// Translates the view row to a record once, then answers by role. A check box column has neither
// display nor edit text, only a check state, so no caption is painted beside the box and no text
// editor gets a value.
QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= grid_->columnCount())
        return {};
    // Child rows are drawn whole by the delegate.
    if (grid_->rowKind(index.row()) != GridRowKind::Record)
        return {};
    const int record = grid_->recordOfRow(index.row());
    const GridColumn& c = grid_->column(index.column());
    switch (role) {
    case Qt::EditRole:
        if (c.checkBox)
            return {};
        // The editor works with positions, not values: a list of (1, "Open"), (2, "Closed") and a
        // stored 2 gives 1.
        if (!c.pickList.empty())
            return pickIndex(c, value(record, index.column()));
        return value(record, index.column()).toString();
    case Qt::DisplayRole:
        return c.checkBox ? QVariant() : QVariant(grid_->displayText(record, index.column()));
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return {};
        // Anything other than checkedValue shows as unchecked, including an empty value, so there
        // is no third state.
        return value(record, index.column()) == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // An alignment set on the column wins over the one by data type and is taken as horizontal
        // only; the vertical centring is added here.
        if (c.alignment)
            return int(c.alignment | Qt::AlignVCenter);
        db::Field* f = grid_->columnField(index.column());
        bool number = f && (f->dataType() == db::DataType::Integer || f->dataType() == db::DataType::LargeInt ||
                            f->dataType() == db::DataType::Float || f->dataType() == db::DataType::Currency);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
    case RowColoursWhenSelectedRole: {
        // Without a row style callback only the column's own background applies; text colour and
        // font stay the view's.
        if (!grid_->rowStyle)
            return role == Qt::BackgroundRole && c.background.isValid() ? QVariant(c.background) : QVariant();
        RowStyle s;
        // The callback runs again for each of these roles and each cell painted, always on a fresh
        // RowStyle, so it should be quick and must not count on values from an earlier call.
        grid_->rowStyle(record, s);
        if (role == RowColoursWhenSelectedRole)
            return s.whenSelected;
        if (role == Qt::ForegroundRole)
            return s.foreground.isValid() ? QVariant(s.foreground) : QVariant();
        // The row's background comes first and the column's fills in when the row sets none, so a
        // coloured row runs unbroken over coloured columns.
        if (role == Qt::BackgroundRole)
            return s.background.isValid() ? QVariant(s.background)
                                          : (c.background.isValid() ? QVariant(c.background) : QVariant());
        if (!s.bold)
            return {};
        // Starts from the grid's font, so a bold row keeps its family and size.
        QFont font = grid_->font();
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

// The title is the column's caption, then the field's display label, then the field's name. With
// no field, as before a query is set, the column's stored field name is shown.
QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= grid_->columnCount())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) {
        const GridColumn& c = grid_->column(section);
        if (!c.caption.isEmpty())
            return c.caption;
        db::Field* f = grid_->columnField(section);
        return f ? (f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel) : c.fieldName;
    }
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    // A group's header is only drawn: the cursor and the selection pass over it.
    if (index.isValid() && grid_->rowKind(index.row()) == GridRowKind::GroupHeader)
        return Qt::NoItemFlags;
    // Child rows stop at these two flags: they can be current and selected but not edited or
    // checked. A record's cell gets at most one of the editable and checkable flags, because a
    // check box column is toggled in place and opens no editor.
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && index.column() < grid_->columnCount() &&
        grid_->rowKind(index.row()) == GridRowKind::Record) {
        const GridColumn& c = grid_->column(index.column());
        if (c.checkBox && !c.readOnly && !grid_->readOnly())
            fl |= Qt::ItemIsUserCheckable;
        else if (!c.checkBox && !c.readOnly && !grid_->readOnly())
            fl |= Qt::ItemIsEditable;
    }
    return fl;
}

// Handles check boxes itself and passes text and pick-list edits to setCellText(). A toggle is
// posted at once, whatever the column's postOnEdit says.
bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::EditRole)
        return setCellText(index, value);
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() >= grid_->columnCount())
        return false;
    const GridColumn& c = grid_->column(index.column());
    db::Query* q = grid_->query();
    db::Field* f = grid_->columnField(index.column());
    if (!c.checkBox || c.readOnly || grid_->readOnly() || !q || !f || q->readOnly || f->readOnly)
        return false;
    bool done = false;
    const int record = grid_->recordOfRow(index.row());
    if (grid_->rowKind(index.row()) != GridRowKind::Record || record < 0)
        return false;
    guarded(grid_, [&] {
        // A field writes to the query's current record, so the query has to stand on the clicked
        // one first. Record 7 is recNo 8; when it is already there it is not moved.
        if (q->recNo() != record + 1)
            q->setRecNo(record + 1);
        bool checked = value.toInt() == Qt::Checked;
        f->setValue(checked ? c.checkedValue : c.uncheckedValue);
        q->post();
        // Set last, so the view is told of success only when the value was both set and posted.
        done = true;
    });
    // Redrawn whether or not the write went through, so the cell shows what the query holds now
    // and not what was clicked.
    rowChanged(record);
    return done;
}

// Writes what an editor returned: a position for a pick list, otherwise text in the user's
// notation. The conditions tested here repeat those of flags(), since setData() can also be called
// without passing through the view, and add the query's and the field's own read-only marks.
bool QueryModel::setCellText(const QModelIndex& index, const QVariant& value)
{
    if (!index.isValid() || index.column() >= grid_->columnCount())
        return false;
    const GridColumn& c = grid_->column(index.column());
    db::Query* q = grid_->query();
    db::Field* f = grid_->columnField(index.column());
    const int record = grid_->recordOfRow(index.row());
    if (c.checkBox || c.readOnly || grid_->readOnly() || !q || !f || q->readOnly || f->readOnly ||
        grid_->rowKind(index.row()) != GridRowKind::Record || record < 0)
        return false;
    bool done = false;
    guarded(grid_, [&] {
        if (q->recNo() != record + 1)
            q->setRecNo(record + 1);
        if (!c.pickList.empty()) {
            const int i = value.toInt();
            // An index of -1, a combo closed with nothing chosen, ends here with the field
            // untouched and false returned.
            if (i < 0 || i >= int(c.pickList.size()))
                return;
            // Picking the caption already stored writes nothing, so it does not by itself start an
            // edit of the record.
            if (f->value() != c.pickList[size_t(i)].first)
                f->setValue(c.pickList[size_t(i)].first);
        } else {
            const QString text = value.toString().trimmed();
            const db::DataType t = f->dataType();
            const bool number = t == db::DataType::Integer || t == db::DataType::LargeInt || t == db::DataType::Float
                                || t == db::DataType::Currency;
            // Text is trimmed first, so a cell of spaces counts as empty and clears the field. For
            // a numeric field this must come before the conversion, which would refuse empty text.
            if (text.isEmpty()) {
                f->clear();
            } else if (number) {
                // The users' notation: "1.234,5"
                bool ok = false;
                // Under this locale the point groups thousands and the comma marks decimals, so
                // "1.234,5" is read as 1234.5. Text it cannot read throws before the field is set,
                // leaving the old value in place.
                const double d = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text, &ok);
                if (!ok)
                    throw std::invalid_argument("Valor numérico inválido!");
                f->setAsFloat(d);
            } else {
                f->setAsString(text);
            }
        }
        // Without postOnEdit the record stays in its edit state with the new value pending. A
        // query still in Browse has nothing to post, as after an unchanged pick.
        if (c.postOnEdit && q->state() != db::DataSetState::Browse)
            q->post();
        done = true;
    });
    rowChanged(record);
    return done;
}

// The first entry with an equal value wins; -1 means the value is not in the list.
int QueryModel::pickIndex(const GridColumn& c, const db::Value& v)
{
    for (size_t i = 0; i < c.pickList.size(); ++i)
        if (c.pickList[i].first == v)
            return int(i);
    return -1;
}

// The grid has changed its rows and columns before calling this. Resetting makes the view drop its
// current index and selection, so onDataChanged() calls syncFromQuery() afterwards.
void QueryModel::reset()
{
    beginResetModel();
    endResetModel();
}

// Takes a record number and finds its row. A record without a row in the view is passed over, and
// the column test avoids building an index for column -1.
void QueryModel::rowChanged(int record)
{
    const int row = grid_->rowOfRecord(record);
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------- BandedHeader

BandedHeader::BandedHeader(DataGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
{
    // The grid's titleClicked handler depends on this: a header with unclickable sections does not
    // send sectionClicked.
    setSectionsClickable(true);
    setHighlightSections(false);
}

// The header is three strips from top to bottom: bands, captions, filter editors. Without bands
// this strip is 0 high, and paintEvent() takes that as nothing to draw.
int BandedHeader::bandHeight() const
{
    return grid_->bands().empty() ? 0 : fontMetrics().height() + 6;
}

int BandedHeader::filterHeight() const
{
    return grid_->filterRowVisible() ? fontMetrics().height() + 10 : 0;
}

// Adds the two extra strips to the normal caption height. With a font 16 high, a caption strip of
// 24, bands and a filter row, it gives 24 + 22 + 26 = 72.
QSize BandedHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + bandHeight() + filterHeight());
    return s;
}

// The header asks for every caption's size again whenever a column is added or changed (a grid of
// a hundred columns measures them thousands of times while it is built); the text's size is
// the dear part and depends only on the caption, the font, the style and the sort arrow.
QSize BandedHeader::sectionSizeFromContents(int logicalIndex) const
{
    QAbstractItemModel* m = model();
    // A size, icon or font supplied by the model for one section is not part of the cache key, so
    // such sections are measured every time.
    if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
        m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid() ||
        m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Sizes hold for one style and font only. The limit of 5000 keeps captions that change often
    // from filling the memory.
    if (captionSizesStyle_ != style() || captionSizesFont_ != font() || captionSizes_.size() > 5000) {
        captionSizes_.clear();
        captionSizesStyle_ = style();
        captionSizesFont_ = font();
    }
    QString key = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // The last character tells apart sizes with and without room for the sort arrow: "Total" is
    // kept as "Total0" or "Total1".
    key += QLatin1Char(isSortIndicatorShown() ? '1' : '0');
    auto it = captionSizes_.constFind(key);
    if (it == captionSizes_.cend())
        it = captionSizes_.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
    return *it;
}

// The base class paints into the middle strip only. The strip below is filled with the background
// of an input field, on which the filter editors lie.
void BandedHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(p, rect.adjusted(0, bandHeight(), 0, -filterHeight()), logicalIndex);
    if (filterHeight())
        p->fillRect(QRect(rect.left(), rect.bottom() - filterHeight() + 1, rect.width(), filterHeight()),
                    palette().base());
}

void BandedHeader::paintEvent(QPaintEvent* e)
{
    // Sections first, bands after, as each band is painted over the top strip that the sections
    // left free.
    QHeaderView::paintEvent(e);
    int bh = bandHeight();
    if (!bh)
        return;
    QPainter p(viewport());
    for (const GridBand& b : grid_->bands()) {
        int x = -1, w = 0;
        for (int c = b.firstColumn; c < b.firstColumn + b.columnCount && c < count(); ++c) {
            if (isSectionHidden(c))
                continue;
            if (x < 0)
                x = sectionViewportPosition(c);
            // Hidden columns add nothing: a band over widths 80, hidden and 60 is 140 wide.
            w += sectionSize(c);
        }
        // A band whose columns are all hidden has no width and is not drawn.
        if (x < 0 || w == 0)
            continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(x, 0, w, bh);
        opt.text = b.caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.section = b.firstColumn;
        // Drawn by the style as a header section, so bands look like the titles below them.
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
}

// ---------------------------------------------------------------- Footer

class DataGrid::Footer : public QWidget {
public:
    explicit Footer(DataGrid* g) : QWidget(g), grid_(g) { setAutoFillBackground(true); }
    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        // Positions and widths come from the header, so each sum stands under its column after
        // scrolling, resizing or hiding.
        QHeaderView* h = grid_->horizontalHeader();
        for (int c = 0; c < grid_->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            QString t = grid_->footerText(c);
            if (t.isEmpty())
                continue;
            // The sum ends 4 pixels before the column's edge: a section at 50 and 100 wide gives a
            // rectangle from 52 that is 94 wide, up to 146.
            QRect r(h->sectionViewportPosition(c) + 2, 0, h->sectionSize(c) - 6, height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
        }
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
    }

private:
    DataGrid* grid_;
};

// ---------------------------------------------------------------- DataGrid

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    // The model, header and delegate are children of the grid, which deletes them with itself. The
    // model is set after the headers so that both are attached to it.
    model_ = new QueryModel(this);
    header_ = new BandedHeader(this);
    setHorizontalHeader(header_);
    setVerticalHeader(makeExpanderHeader());
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts switched off; columnsChanged() turns it on once there is a column that can be
    // edited.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridDelegate(this));
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Fixed row heights: the view never asks for more rows than it paints.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // The footer and the filter editors lie outside the scrolled rows, so the view does not move
    // them along with the columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (footer_)
            footer_->update();
        layoutFilterEditors();
    });
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        if (footer_)
            footer_->update();
        header_->viewport()->update();
        layoutFilterEditors();
        // A child row is one drawing across all the columns, so a change in one column's width can
        // spoil parts of it that the view would not repaint.
        if (detail_)
            viewport()->update();
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::updateFooter()
{
    if (footer_)
        footer_->update();
}

// Wraps a bare query in a source owned by the grid, made once and reused. The query is set before
// the source is bound, so the first call loads the grid once, in bind(); on later calls with this
// source still in place, setDataSource() returns at once and the change arrives by signal.
void DataGrid::setQuery(db::Query* q)
{
    if (!ownDs_)
        ownDs_ = new DataSource(this);
    ownDs_->setQuery(q);
    setDataSource(ownDs_);
}

void DataGrid::setDataSource(DataSource* ds)
{
    if (ds_ == ds)
        return;
    ds_ = ds;
    bind();
}

void DataGrid::bind()
{
    // The old source's links go first, otherwise a source shared with other controls would go on
    // driving this grid.
    for (auto& c : links_)
        disconnect(c);
    links_.clear();
    if (ds_) {
        links_ << connect(ds_, &DataSource::queryChanged, this, [this] {
            // Automatic columns belong to the query that is leaving; columns set by the caller are
            // kept.
            if (autoColumns_)
                columns_.clear();
            onDataChanged();
        });
        links_ << connect(ds_, &DataSource::stateChanged, this, &DataGrid::onStateChanged);
        links_ << connect(ds_, &DataSource::dataChanged, this, &DataGrid::onDataChanged);
        // One value changed: only the current record's row and the sums are affected, so no rows
        // are rebuilt.
        links_ << connect(ds_, &DataSource::recordChanged, this, [this](db::Field*) {
            sumsValid_ = false;
            if (db::Query* q = query())
                model_->rowChanged(q->recNo() - 1);
            if (footer_)
                footer_->update();
        });
        links_ << connect(ds_, &DataSource::scrolled, this, &DataGrid::syncFromQuery);
        links_ << connect(ds_, &DataSource::rowsAboutToBeAppended, this, [this](int first, int last) {
            // Decided before the rows arrive and remembered for rowsAppended, since the model's
            // beginAppend() and endAppend() must come as a pair. A mapped grid cannot simply grow
            // at the end and is rebuilt instead.
            appending_ = !readingAll_ && !mapped_;
            if (appending_)
                model_->beginAppend(first, last);
        });
        links_ << connect(ds_, &DataSource::rowsAppended, this, [this] {
            if (readingAll_)
                return;
            if (!appending_) {
                onDataChanged();
                return;
            }
            appending_ = false;
            model_->endAppend();
            db::Query* q = query();
            // Brought up to date here, or the next onStateChanged() would see the count differ,
            // 150 against 100 for example, and rebuild the whole grid.
            lastRowCount_ = q && q->active() ? q->recordCount() : 0;
            sumsValid_ = false;
            if (footer_)
                footer_->update();
        });
    }
    onDataChanged();
}

// Makes one column for each visible field, but only for an automatic grid that has none yet, so it
// can be called again without doubling them.
void DataGrid::ensureColumns()
{
    db::Query* q = query();
    if (!autoColumns_ || !columns_.empty() || !q || !q->active())
        return;
    for (db::Field* f : q->fields())
        if (f->visible) {
            GridColumn c;
            c.fieldName = f->fieldName();
            columns_.push_back(c);
        }
}

// Edit, post and cancel usually leave the number of records alone, and then only the current row
// is redrawn. An insert that takes 10 records to 11 differs from lastRowCount_ and goes through
// the full rebuild.
void DataGrid::onStateChanged()
{
    db::Query* q = query();
    const bool active = q && q->active();
    // A closed query tells its rows first: the grid is already empty.
    if (q && !active && lastRowCount_ == 0 && (!mapped_ || rows_.empty()))
        return;
    int rows = active ? q->recordCount() : 0;
    if (rows != lastRowCount_ || !active) {
        onDataChanged();
        return;
    }
    sumsValid_ = false;
    model_->rowChanged(q->recNo() - 1);
    syncFromQuery();
    // A post tells only its state: the row's values count in the sums again.
    if (footer_)
        footer_->update();
}

// The order matters: columns first, then the row list, then the model's reset, which reads both.
// Widths come after it because they measure cells through the model, and the current row last
// because the reset has dropped it.
void DataGrid::onDataChanged()
{
    db::Query* q = query();
    if (refreshCalculated())
        return;
    if (autoColumns_ && q && q->active()) {
        // Columns follow the fields when the query was reopened with another text.
        bool same = int(columns_.size()) > 0;
        int visibleFields = 0;
        for (db::Field* f : q->fields())
            if (f->visible) {
                if (visibleFields >= int(columns_.size()) || columns_[size_t(visibleFields)].fieldName != f->fieldName())
                    same = false;
                ++visibleFields;
            }
        if (!same || visibleFields != int(columns_.size()))
            columns_.clear();
    }
    ensureColumns();
    sumsValid_ = false;
    lastRowCount_ = q && q->active() ? q->recordCount() : 0;
    rebuildRows();
    // Inside a batch the view is told of the columns there are now; those added after reach it
    // at the batch's end.
    if (columnBatches_ > 0)
        batchedFrom_ = columnCount();
    model_->reset();
    columnsChanged();
    syncFromQuery();
    if (footer_)
        footer_->update();
}

// The query's calculated values computed again over the same rows: the cells are redrawn in
// place and the columns of calculated fields measured again; the rows, the current row and the
// other columns stay as they are. False when the rows must be built again.
bool DataGrid::refreshCalculated()
{
    db::Query* q = query();
    // Redrawing in place is right only while the query, the model and lastRowCount_ agree on the
    // number of rows. An automatic grid without columns must go the long way to get them.
    if (!q || !q->recalculating() || !q->active() || mapped_ || q->recordCount() != lastRowCount_ ||
        model_->rowCount() != lastRowCount_ || (autoColumns_ && columns_.empty()))
        return false;
    sumsValid_ = false;
    // With no rows or no columns there are no valid corner cells to name in the signal.
    if (lastRowCount_ > 0 && columnCount() > 0)
        emit model_->dataChanged(model_->index(0, 0), model_->index(lastRowCount_ - 1, columnCount() - 1));
    forgetMeasuresOnNewFont();
    for (int i = 0; i < columnCount(); ++i)
        if (db::Field* f = columnField(i); f && f->isCalculated() && columns_[size_t(i)].visible && !sizedByHeader(i))
            header_->resizeSection(i, measuredWidth(i, measured_));
    syncFromQuery();
    if (footer_)
        footer_->update();
    return true;
}

// The first call ends automatic columns and drops those made from the fields. The reference
// returned is the grid's own column, so it must not be kept past clearColumns(). Outside a batch
// the widths are already applied on return, so settings made through it do not resize the column
// by themselves.
GridColumn& DataGrid::addColumn(const QString& fieldName, const QString& caption, int width)
{
    GridColumn c;
    c.fieldName = fieldName.toUpper();
    c.caption = caption;
    c.width = width;
    if (autoColumns_) {
        autoColumns_ = false;
        columns_.clear();
        columns_.push_back(c);
        // The view still counts the automatic columns that were just dropped. Reporting 0 and
        // resetting at once keeps it from asking for columns that are gone or replaced.
        if (columnBatches_ > 0 && batchedFrom_ > 0) {
            batchedFrom_ = 0;
            model_->reset();
        }
        if (columnBatches_ == 0) {
            model_->reset();
            columnsChanged();
        }
    } else if (columnBatches_ > 0) {
        columns_.push_back(c);   // reaches the view when the batch ends
    } else {
        // Appended: the other columns keep their sections (a reset would lay every one out
        // again, for each column of a grid being built).
        model_->beginAppendColumn(int(columns_.size()));
        columns_.push_back(c);
        model_->endAppendColumn();
        columnsChanged();
    }
    return columns_.back();
}

// Batches may be nested; only the outermost records how many columns the view knows.
DataGrid::ColumnBatch::ColumnBatch(DataGrid& grid) : grid_(grid)
{
    if (grid_.columnBatches_++ == 0)
        grid_.batchedFrom_ = grid_.columnCount();
}

DataGrid::ColumnBatch::~ColumnBatch()
{
    // An inner batch ends silently. The count must reach 0 before the two calls below, since
    // columnCount() hides the new columns and columnsChanged() returns early while it is above 0.
    if (--grid_.columnBatches_ > 0)
        return;
    grid_.model_->reset();
    grid_.columnsChanged();
}

// Returns to automatic columns: with an active query they are made again from its visible fields
// straight away.
void DataGrid::clearColumns()
{
    columns_.clear();
    autoColumns_ = true;
    onDataChanged();
}

void DataGrid::setColumns(const std::vector<GridColumn>& columns)
{
    columns_.assign(columns.begin(), columns.end());
    for (GridColumn& c : columns_)
        c.fieldName = c.fieldName.toUpper();
    // An empty list means automatic columns, so passing one has the same effect as clearColumns().
    autoColumns_ = columns_.empty();
    onDataChanged();
}

// Gives the position among all columns, hidden ones included. If a field is shown twice the first
// is found, and -1 means none.
int DataGrid::columnIndex(const QString& fieldName) const
{
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Looked up by name at each call and not kept, because the fields may be replaced when the query
// is reopened. Callers must expect null.
db::Field* DataGrid::columnField(int i) const
{
    db::Query* q = query();
    if (!q || i < 0 || i >= int(columns_.size()))
        return nullptr;
    return q->findField(columns_[size_t(i)].fieldName);
}

// Brings the view in line with the columns' settings: edit triggers, titles, widths, sort arrow
// and filter editors.
void DataGrid::columnsChanged()
{
    if (columnBatches_ > 0)
        return;   // the batch's end does it
    // Cells that can be edited open their editor on a double click, F2 or typing.
    const bool editable = std::any_of(columns_.begin(), columns_.end(),
                                      [](const GridColumn& c) { return !c.checkBox && !c.readOnly; });
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    applyWidths();
    // The header has a single arrow, so if several columns are marked as sorted the last one gets
    // it.
    int sorted = -1;
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[size_t(i)].sorted)
            sorted = i;
    header_->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        header_->setSortIndicator(sorted, columns_[size_t(sorted)].sortOrder);
    header_->viewport()->update();
    ensureFilterEditors();
}

// Widths measured in another font (or too many of them kept) are measured again.
void DataGrid::forgetMeasuresOnNewFont()
{
    if (font() != measuredFont_ || measured_.size() > 20000) {
        // All three caches hold pixels of the font they were measured in, so they are dropped
        // together.
        measured_.clear();
        sentWidths_.clear();
        captionHints_.clear();
        measuredFont_ = font();
    }
}

void DataGrid::applyWidths()
{
    forgetMeasuresOnNewFont();
    for (int i = 0; i < columnCount(); ++i) {
        // Equal means out of step: hidden although visible is set, or shown although it is not.
        // Columns already right are left alone, which spares the view a new layout.
        if (isColumnHidden(i) == columns_[size_t(i)].visible)
            setColumnHidden(i, !columns_[size_t(i)].visible);
        if (!sizedByHeader(i))
            header_->resizeSection(i, measuredWidth(i, measured_));
    }
}

// A section the header sizes itself (stretched to the view, or to its contents) would take a
// width only to be sized again at once: it is neither measured nor resized.
bool DataGrid::sizedByHeader(int i) const
{
    const QHeaderView::ResizeMode mode = header_->sectionResizeMode(i);
    return mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents;
}

// The width of a column: its own (or its field's, or its caption's), never narrower than its
// caption, the dates and figures of its first rows or a fixed footer text.
int DataGrid::measuredWidth(int i, QHash<QString, int>& advances)
{
    const GridColumn& c = columns_[size_t(i)];
    int w = c.width;
    if (w <= 0) {
        db::Field* f = columnField(i);
        int chars = f && f->displayWidth > 0 ? f->displayWidth : 0;
        // With no display width the caption decides, between 8 and 30 characters: "Nome" gives 4 +
        // 2 = 6, raised to 8, and with characters 7 pixels wide the column is 8 * 7 + 8 = 64.
        if (!chars) {
            QString cap = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            chars = std::clamp(int(cap.size()) + 2, 8, 30);
        }
        w = chars * fontMetrics().averageCharWidth() + 8;
    }
    // A hidden column needs no look at its cells; it is measured in full when columnsChanged()
    // runs after it is shown.
    if (!c.visible)
        return w;
    // Never narrower than its caption: the font here may be wider than the one the width was
    // chosen for.
    const QString caption = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() +
                            QLatin1Char(header_->isSortIndicatorShown() ? '1' : '0');
    // Kept by column position, so the caption is stored alongside: after a column moves or is
    // renamed, or the arrow comes or goes, the texts differ and the size is asked again.
    auto hint = captionHints_.constFind(i);
    if (hint == captionHints_.cend() || hint->first != caption)
        hint = captionHints_.insert(i, {caption, header_->sectionSizeHint(i)});
    w = std::max(w, hint->second);
    // Nor than the dates and figures of its first rows (names may end in "...").
    static const QRegularExpression figures(QStringLiteral("^[0-9][0-9./:, -]*$"));
    // The first 50 rows stand for the list, so the cost does not grow with it. Check box columns
    // show no text and are not read.
    const int rows = c.checkBox ? 0 : std::min(model_->rowCount(), 50);
    db::Field* f = columnField(i);
    // A text shown as the server sends it starts with a digit only where the server's text does:
    // the others are passed over unread.
    db::Query* q = query();
    // The column's own format goes before the field's.
    const QString& format = c.displayFormat.isEmpty() && f ? f->displayFormat : c.displayFormat;
    const bool fromServer = q && f && !f->isCalculated() && c.pickList.empty();
    const bool asSent = fromServer && f->dataType() == db::DataType::String && format.isEmpty();
    // A cell shown as the server sent it is a function of that text, the field's type and the
    // format: its width is worked out once per text (the same rows come back at every reading).
    QHash<QByteArray, int>* sentWidths =
        fromServer ? &sentWidths_[format.toUtf8() + '\0' + QByteArray::number(int(f->dataType()))] : nullptr;
    if (sentWidths && sentWidths->size() > 20000)
        sentWidths->clear();
    for (int r = 0; r < rows; ++r) {
        // The text the cell shows (as the model's display role), its field found once per column.
        if (rowKind(r) != GridRowKind::Record)
            continue;
        const int record = recordOfRow(r);
        const char* sent = fromServer ? q->resultText(record, f->index()) : nullptr;
        // An empty text is passed over too, as its first character is the terminating zero.
        if (asSent && sent && (*sent < '0' || *sent > '9'))
            continue;
        if (sent) {
            // The lookup borrows the query's text without copying it; the insert further down
            // makes its own copy, because the entry must outlive the query's result.
            if (auto known = sentWidths->constFind(QByteArray::fromRawData(sent, qsizetype(std::strlen(sent))));
                known != sentWidths->cend()) {
                w = std::max(w, *known);
                continue;
            }
        }
        const QString cell = displayText(record, i, f);
        int width = 0;   // not a figure: measured by the column's own width
        if (!cell.isEmpty() && cell.front().isDigit()) {
            // A figure is measured once however often it repeats (wide grids of quantities).
            auto known = advances.constFind(cell);
            // Text that starts with a digit but is no figure is stored with width 0, so it is
            // neither tested again nor able to widen the column.
            if (known == advances.cend())
                known = advances.insert(cell, figures.match(cell).hasMatch() ? fontMetrics().horizontalAdvance(cell) + 10 : 0);
            width = *known;
        }
        if (sent)
            sentWidths->insert(QByteArray(sent), width);
        w = std::max(w, width);
    }
    // Nor than a fixed footer text (one that shows whatever the sum).
    if (c.footerSum && c.footerTextOf) {
        // Two different sums giving the same text show that it does not depend on the sum: "Total"
        // twice is measured, "0,00" and "1,00" are not. The callback is therefore also called with
        // sums that are not the grid's.
        const QString fixed = c.footerTextOf(0);
        if (!fixed.isEmpty() && fixed == c.footerTextOf(1))
            w = std::max(w, fontMetrics().horizontalAdvance(fixed) + 10);
    }
    return w;
}

void DataGrid::setBands(std::vector<GridBand> bands)
{
    bands_ = std::move(bands);
    // Bands change the header's height, so the rows' area must be placed again below it, not just
    // the header repainted.
    header_->updateGeometry();
    updateGeometries();
    header_->viewport()->update();
}

void DataGrid::setFooterVisible(bool on)
{
    if (on == footerVisible())
        return;
    if (on) {
        footer_ = new Footer(this);
        footer_->show();
        // Sums are of the whole list: a paged query reads the rest.
        db::Query* q = query();
        // The footer is already set at this point, so the rebuild takes it into account when it
        // decides how much to read.
        if (q && q->active() && q->canFetchMore() && needsAllRows())
            guarded(this, [this] { onDataChanged(); });
    } else {
        delete footer_;
        // Cleared at once, as the scroll, resize and data handlers test this pointer before using
        // the footer.
        footer_ = nullptr;
        setViewportMargins(viewportMargins().left(), viewportMargins().top(), 0, 0);
    }
    updateGeometries();
}

void DataGrid::selectAll()
{
    db::Query* q = query();
    // A paged query holds only part of its records. The rest is read first so that the selection
    // covers the whole list.
    if (q && q->active() && q->canFetchMore())
        guarded(this, [q] { q->fetchAll(); });
    QTableView::selectAll();
}

// Works out the sums of all columns in one go and keeps them until sumsValid_ is cleared, so
// painting the footer does not walk the records for each column. Any new path that changes values
// or rows must clear that flag. A column out of range gives 0.
double DataGrid::columnSum(int column) const
{
    if (!sumsValid_) {
        sums_.assign(size_t(columnCount()), 0.0);
        db::Query* q = query();
        // The footer sums what the grid shows (the filter's records).
        const std::vector<int> records = shownRecords();
        for (int c = 0; c < columnCount(); ++c) {
            if (!columns_[size_t(c)].footerSum)
                continue;
            double s = 0;
            // footerField lets a column show the total of another field; without it the column's
            // own values are added up.
            const QString& other = columns_[size_t(c)].footerField;
            db::Field* f = other.isEmpty() ? nullptr : q->findField(other);
            for (int r : records)
                s += (f ? q->valueAt(r, f->index()) : model_->value(r, c)).toDouble();
            sums_[size_t(c)] = s;
        }
        sumsValid_ = true;
    }
    return column >= 0 && column < int(sums_.size()) ? sums_[size_t(column)] : 0.0;
}

QString DataGrid::footerText(int column) const
{
    if (column < 0 || column >= columnCount() || !columns_[size_t(column)].footerSum)
        return {};
    const db::Query* q = query();
    // While records remain unread a sum would cover only part of the list, so the pending text, if
    // there is one, is shown instead.
    if (!footerPendingText.isEmpty() && q && q->active() && q->canFetchMore())
        return footerPendingText;
    if (columns_[size_t(column)].footerTextOf)
        return columns_[size_t(column)].footerTextOf(columnSum(column));
    return formatValue(db::Value(columnSum(column)), columns_[size_t(column)].footerFormat);
}

void DataGrid::updateGeometries()
{
    if (inGeometry_) {
        // Asked again while placing (a scroll bar came or went and resized the rows' area):
        // placed once more below, so the titles keep the rows' width.
        geometryAgain_ = true;
        return;
    }
    inGeometry_ = true;
    // A scroll bar that appears can shrink the area and so make itself or the other one change
    // again. The limit of three passes ends this even when it would not settle.
    for (int pass = 0; pass < 3; ++pass) {
        geometryAgain_ = false;
        placeParts();
        if (!geometryAgain_)
            break;
    }
    inGeometry_ = false;
}

void DataGrid::placeParts()
{
    // Comes first because the base class sets the margins for the headers anew, without the
    // footer's; the bottom margin is added again after it each time.
    QTableView::updateGeometries();
    layoutFilterEditors();
    if (footer_) {
        int fh = footer_->sizeHint().height();
        QMargins m = viewportMargins();
        setViewportMargins(m.left(), m.top(), m.right(), fh);
        // Read after the margin is set, as that shrinks the viewport. QRect's bottom is its last
        // pixel row, so a viewport at 24 and 200 high ends at 223 and the footer starts at 224.
        QRect vg = viewport()->geometry();
        footer_->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), fh);
        // The base class sized this header before the footer took its space, so it is cut to the
        // viewport's new height.
        if (verticalHeader()->isVisible())
            verticalHeader()->setGeometry(vg.left() - verticalHeader()->width(), vg.top(), verticalHeader()->width(),
                                          vg.height());
        footer_->raise();
    }
}

void DataGrid::setMultiSelect(bool on)
{
    multi_ = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Returns record numbers in ascending order, whatever order the user selected them in. Group
// headers and child rows are left out, and with no record selected the current row's record stands
// in.
QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (rowKind(i.row()) == GridRowKind::Record)
            rows << recordOfRow(i.row());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && currentIndex().isValid() && recordOfRow(currentIndex().row()) >= 0)
        rows << recordOfRow(currentIndex().row());
    return rows;
}

// Takes a record number and keeps the current column. Making the row current also moves the query,
// through currentChanged(). The add flag has an effect only with multiple selection on.
void DataGrid::selectRow(int record, bool add)
{
    const int row = rowOfRecord(record);
    if (row < 0 || row >= model_->rowCount())
        return;
    QModelIndex idx = model_->index(row, std::max(0, currentColumn()));
    auto flags = QItemSelectionModel::Rows | (add && multi_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(idx, flags);
}

// With no current cell the first visible column is given, and -1 when there is none.
int DataGrid::currentColumn() const
{
    QModelIndex i = currentIndex();
    if (i.isValid())
        return i.column();
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

void DataGrid::setCurrentColumn(int c)
{
    int row = currentIndex().isValid() ? currentIndex().row() : (query() ? rowOfRecord(query()->recNo() - 1) : -1);
    if (row < 0 || c < 0 || c >= columnCount())
        return;
    // Moves the current cell only; the selected rows stay as they were.
    selectionModel()->setCurrentIndex(model_->index(row, c), QItemSelectionModel::NoUpdate);
}

void DataGrid::selectNextColumn()
{
    int n = columnCount();
    if (n == 0)
        return;
    int c = currentColumn();
    // Goes round from the last column to the first and skips hidden ones: from 2 of 4 with 3
    // hidden, it tries 3 and then 0. The last step is the starting column itself, so a single
    // visible column changes nothing.
    for (int step = 1; step <= n; ++step) {
        int next = (c + step) % n;
        if (!isColumnHidden(next)) {
            if (next != c)
                setCurrentColumn(next);
            return;
        }
    }
}

void DataGrid::setReadOnly(bool ro)
{
    // Nothing else needs switching, as flags() and the model's write methods read this at each
    // call.
    readOnly_ = ro;
    viewport()->update();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // syncing_ is set while syncFromQuery() moves the view to where the query already stands, so
    // that move must not be sent back.
    if (syncing_ || !current.isValid())
        return;
    db::Query* q = query();
    const int record = recordOfRow(current.row());
    // Moving between columns of one record, or to a row that belongs to it, leaves the query where
    // it is.
    if (!q || !q->active() || record < 0 || q->recNo() == record + 1)
        return;
    guarded(this, [&] { q->setRecNo(record + 1); });
}

void DataGrid::syncFromQuery()
{
    db::Query* q = query();
    if (!q || !q->active() || q->isEmpty() || syncing_)
        return;
    const int record = q->recNo() - 1;
    const int row = rowOfRecord(record);
    QModelIndex cur = currentIndex();
    // A current row that already belongs to the query's record is kept, so neither its column nor
    // the selection is disturbed.
    if (row < 0 || (cur.isValid() && recordOfRow(cur.row()) == record))
        return;
    syncing_ = true;
    QModelIndex idx = model_->index(row, std::max(0, cur.isValid() ? cur.column() : currentColumn()));
    // With multiple selection the rows the user picked survive the query's moves; otherwise the
    // selection follows the current row.
    selectionModel()->setCurrentIndex(idx, multi_ ? QItemSelectionModel::NoUpdate
                                                  : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = false;
}

} // namespace korva::ui

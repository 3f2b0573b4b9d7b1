/*
 * Turns a data grid into the body table of a listing report. buildListing walks the columns in
 * grid order, measures and aligns each with the helpers above it, and keeps those that fit the
 * printable width. The kept columns then drive both the table's headings and the order of the cell
 * texts, so the two stay in step, and they are returned to the caller.
 */
#include "core/framework/listing_builder.h"
#include "platform/report/table_html.h"
#include "platform/ui/data_grid.h"
#include <QFontMetrics>
#include <QHeaderView>

namespace korva::framework {

namespace {

constexpr double kGap = 10;
constexpr double kLandscapeShift = 328;

// Width of a grid column in pixels, hidden columns included.
double columnWidth(ui::DataGrid* grid, int i)
{
    // Qt reports width 0 for a hidden column, so such a column falls through to its declared width
    // and then to the estimate below.
    if (!grid->isColumnHidden(i) && grid->columnWidth(i) > 0)
        return grid->columnWidth(i);
    const ui::GridColumn& c = grid->column(i);
    if (c.width > 0)
        return c.width;
    db::Field* f = grid->columnField(i);
    // The estimate counts characters: the field's display width, else the caption length plus 2,
    // held between 8 and 30. A caption of 4 letters gives 6, raised to 8; at an average of 7
    // pixels that makes 8 * 7 + 8 = 64.
    int chars = f && f->displayWidth > 0 ? f->displayWidth : 0;
    if (!chars)
        chars = std::clamp(int(grid->queryModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().size()) + 2, 8, 30);
    return chars * grid->fontMetrics().averageCharWidth() + 8;
}

Qt::Alignment alignmentFor(ui::DataGrid* grid, int i, ListingAlignment rule)
{
    db::Field* f = grid->columnField(i);
    const db::DataType t = f ? f->dataType() : db::DataType::Unknown;
    switch (rule) {
    case ListingAlignment::GridColumn: {
        // The mask drops vertical flags, so a column that sets only a vertical alignment still
        // gets the rule by data type.
        if (const Qt::Alignment own = grid->column(i).alignment & Qt::AlignHorizontal_Mask)
            return own;
        const bool number = t == db::DataType::Integer || t == db::DataType::LargeInt || t == db::DataType::Float ||
                            t == db::DataType::Currency;
        return number ? Qt::AlignRight : Qt::AlignLeft;
    }
    case ListingAlignment::NumbersRight:
        return (t == db::DataType::Integer || t == db::DataType::LargeInt || t == db::DataType::Float ||
                t == db::DataType::Currency)
                   ? Qt::AlignRight
                   : Qt::AlignLeft;
    case ListingAlignment::ViewTypesRight:
        return (t == db::DataType::String || t == db::DataType::Integer || t == db::DataType::LargeInt ||
                t == db::DataType::Float || t == db::DataType::Currency || t == db::DataType::DateTime)
                   ? Qt::AlignRight
                   : Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

// The alignment of a column's title as the grid shows it.
Qt::Alignment titleAlignment(ui::DataGrid* grid, int i)
{
    const QVariant a = grid->queryModel()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole);
    // The model's own alignment for the title wins; without one the header's default applies, and
    // a value with no horizontal part counts as left.
    const Qt::Alignment shown = a.isValid() ? Qt::Alignment(a.toInt()) : grid->horizontalHeader()->defaultAlignment();
    const Qt::Alignment h = shown & Qt::AlignHorizontal_Mask;
    return h ? h : Qt::AlignLeft;
}

QString captionOf(ui::DataGrid* grid, int i)
{
    return grid->queryModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace

std::vector<ListingColumn> buildListing(report::Report& r, ui::DataGrid* grid, const ListingRules& rules,
                                        const QStringList& footerShift)
{
    std::vector<ListingColumn> placed;
    if (!grid || !grid->query()) {
        r.setBodyTable({}, {});
        return placed;
    }
    double next = 0;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const ui::GridColumn& c = grid->column(i);
        if (!c.visible && !rules.hiddenColumns)
            continue;
        ListingColumn col;
        col.gridColumn = i;
        col.caption = captionOf(grid, i);
        col.fieldName = c.fieldName;
        col.left = next;
        col.width = columnWidth(grid, i);
        col.headerAlignment = col.dataAlignment = alignmentFor(grid, i, rules.alignment);
        if (rules.alignment == ListingAlignment::GridColumn)
            col.headerAlignment = titleAlignment(grid, i);   // the header as the grid's title
        // Read again for each column, so that after the page turns the later columns are measured
        // against the landscape width.
        double band = r.printableSize().width();
        // The portrait test keeps the footer shift from being applied twice; a report that is
        // already landscape keeps its footer where it is.
        if (col.left + col.width > band && r.orientation() == QPageLayout::Portrait) {
            r.setOrientation(QPageLayout::Landscape);
            for (const QString& name : footerShift)
                if (report::BandItem* item = r.pageFooter.item(name))
                    item->rect.translate(kLandscapeShift, 0);
            band = r.printableSize().width();
        }
        // A column left out does not move next, so a narrower one after it can still be placed.
        // With a band of 700 and next at 650, a width of 80 ends at 730 and is dropped, while a
        // following width of 40 ends at 690 and fits.
        if (col.left + col.width > band)
            continue;   // does not fit even across the page: left out
        placed.push_back(col);
        next = col.left + col.width + kGap;
    }

    std::vector<report::TableColumn> table;
    for (const ListingColumn& c : placed)
        table.push_back({c.caption, c.width, c.headerAlignment, c.dataAlignment});
    ui::QueryModel* model = grid->queryModel();
    const std::vector<int> records = grid->shownRecords();
    std::vector<QString> cells;
    cells.reserve(records.size() * placed.size());
    // The cells form one flat list, record after record: with 3 columns placed, the second column
    // of the third record is at 2 * 3 + 1 = 7. Check box columns give the text of the model's
    // value instead of the display text.
    for (int record : records)
        for (const ListingColumn& c : placed)
            cells.push_back(grid->column(c.gridColumn).checkBox ? model->value(record, c.gridColumn).toString()
                                                                : grid->displayText(record, c.gridColumn));
    r.setBodyTable(std::move(table), std::move(cells));
    return placed;
}

} // namespace korva::framework

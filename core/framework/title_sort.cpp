/*
 * Rewrites the ORDER BY part of a query's SQL lines and opens the query again with the result. The
 * text functions pass their work to sqltext and touch no query. sortByColumn joins the two halves:
 * it builds the order line from a grid column, lets lineSortSql place it in the query's present
 * text and hands the new text to reopenWithSql, where the query is changed.
 */
#include "core/framework/title_sort.h"
#include "core/framework/sql_text.h"
#include "core/framework/wait_cursor.h"
#include "platform/ui/data_grid.h"

namespace korva::framework::sort {

QString quoteIdentifier(const QString& name)
{
    return sqltext::quoteIdentifier(name);
}

QString serverColumnName(const db::Field& f)
{
    // Without a server name the field name is put in lower case, so NOME is quoted as "nome";
    // quoted names are compared with their case on the server.
    const QString server = f.serverName();
    return server.isEmpty() ? f.fieldName().toLower() : server;
}

QStringList toggleSortSql(const QStringList& sql, const QString& quotedField, bool ascendingOnly)
{
    return sqltext::toggleSortSql(sql, quotedField, ascendingOnly);
}

QStringList lineSortSql(const QStringList& sql, const QString& orderLine, WhereMarker rule)
{
    const sqltext::WhereMarkerRule r = rule == WhereMarker::WhenNoWhereMarker ? sqltext::WhereMarkerRule::WhenNoWhereMarker
                                       : rule == WhereMarker::WhenNoOrderByMarker
                                           ? sqltext::WhereMarkerRule::WhenNoOrderByMarker
                                           : sqltext::WhereMarkerRule::Never;
    return sqltext::lineSortSql(sql, orderLine, r);
}

namespace {

// The pages of a list read as one: a sort holds for the whole list, not for each page.
class WholeList : public db::PageSource {
public:
    explicit WholeList(std::shared_ptr<db::PageSource> pages) : pages_(std::move(pages)) {}
    int pageCount() const override { return 1; }
    // The page and flag asked for are ignored: the wrapped source gets page 0 and true whichever
    // page is wanted.
    void setPage(db::Query& q, int, bool) override { pages_->setPage(q, 0, true); }

private:
    std::shared_ptr<db::PageSource> pages_;
};

} // namespace

void reopenWithSql(db::Query& q, const QStringList& sql)
{
    WaitCursor wait;
    const std::shared_ptr<db::PageSource> pages = q.paging.source;
    if (pages)
        q.paging.source = std::make_shared<WholeList>(pages);
    try {
        q.reopen([&sql](db::Query& r) { r.setSql(sql); });
    } catch (...) {
        // On failure the source goes back before the exception travels on; after a successful open
        // the WholeList stays in place.
        q.paging.source = pages;
        throw;
    }
}

void sortByColumn(ui::DataGrid* grid, int column, WhereMarker rule, const QString& direction)
{
    db::Field* f = grid ? grid->columnField(column) : nullptr;
    db::Query* q = grid ? grid->query() : nullptr;
    if (!f || !q)
        return;
    // The direction brings its own leading blank: " DESC" gives ORDER BY "nome" DESC.
    const QString line = QStringLiteral("ORDER BY ") + quoteIdentifier(serverColumnName(*f)) + direction;
    reopenWithSql(*q, lineSortSql(q->sql(), line, rule));
}

} // namespace korva::framework::sort

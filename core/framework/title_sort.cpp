#include "core/framework/title_sort.h"
#include "core/framework/sql_text.h"
#include <QCursor>
#include <QGuiApplication>

namespace korva::framework::sort {

QString quoteIdentifier(const QString& name)
{
    return sqltext::quoteIdentifier(name);
}

QString serverColumnName(const db::Field& f)
{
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

void reopenWithSql(db::Query& q, const QStringList& sql)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    q.close();
    q.setSql(sql);
    q.open();
}

} // namespace korva::framework::sort

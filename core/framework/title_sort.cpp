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
    return f.fieldName().toLower();
}

static QStringList textToLines(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QStringList toggleSortSql(const QStringList& sql, const QString& quotedField, bool ascendingOnly)
{
    const QString t = sql.join(QLatin1Char('\n'));
    QString direction;
    if (!ascendingOnly)
        direction = t.contains(QStringLiteral("ORDER BY ") + quotedField + kAscText) ? kDescText : kAscText;
    int p = t.indexOf(kOrderByMarker);
    QStringList out = p >= 0 ? textToLines(t.left(p)) : textToLines(QStringLiteral("SELECT * FROM (") + t + QStringLiteral(") X"));
    if (p == 0)
        out.clear();
    out << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedField + direction;
    return out;
}

QStringList lineSortSql(const QStringList& sql, const QString& orderLine, WhereMarker rule)
{
    QStringList out = sql;
    bool hasWhere = sql.join(QLatin1Char('\n')).contains(kWhereMarker);
    int last = -1;
    for (int i = out.size() - 1; i > 0; --i)
        if (out[i].contains(kOrderByMarker)) {
            last = i;
            break;
        }
    if (last > 0)
        out = out.mid(0, last);
    bool addWhere = (rule == WhereMarker::WhenNoWhereMarker && !hasWhere) ||
                    (rule == WhereMarker::WhenNoOrderByMarker && last < 0);
    if (addWhere)
        out << kWhereMarker;
    out << kOrderByMarker << orderLine;
    return out;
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

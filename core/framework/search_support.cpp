/*
 * Turns query fields into the column kinds and names used to write SQL, and runs queries under two
 * rules: a new SQL text keeps the old parameter values, and work on a user's criteria is read-only
 * and limited in time.
 */
#include "core/framework/search_support.h"
#include "platform/db/limited_run.h"

namespace korva::framework {

sqltext::ColumnKind columnKind(const db::Field& f)
{
    using db::DataType;
    switch (f.dataType()) {
    case DataType::String:
    case DataType::Memo:
        return sqltext::ColumnKind::Text;
    case DataType::Integer:
    case DataType::LargeInt:
    case DataType::Float:
    case DataType::Currency:
        return sqltext::ColumnKind::Number;
    case DataType::Date:
        return sqltext::ColumnKind::Date;
    case DataType::DateTime:
        return sqltext::ColumnKind::DateTime;
    default:
        return sqltext::ColumnKind::Other;
    }
}

sqltext::ColumnKind columnKind(const db::Query& q, const QString& fieldName)
{
    const db::Field* f = q.findField(fieldName.trimmed());
    // An unknown field counts as Text, so its values are written as quoted literals.
    return f ? columnKind(*f) : sqltext::ColumnKind::Text;
}

QString columnName(const QString& name)
{
    const QString n = name.trimmed();
    // "NOME" gives "nome", while "Nome" stays as it is.
    return n == n.toUpper() ? n.toLower() : n;
}

QString columnName(const db::Field& f)
{
    const QString server = f.serverName();
    return server.isEmpty() ? columnName(f.fieldName()) : server;
}

void reopenWithSql(db::Query& q, const QStringList& sql)
{
    const db::Params saved = q.params();
    q.reopen([&](db::Query& r) {
        r.setSql(sql);
        // Values go back by name, so a saved parameter that the new text lacks is skipped.
        for (int i = 0; i < saved.count(); ++i)
            if (db::Param* p = r.params().find(saved.at(i).name()))
                p->setValue(saved.at(i).value());
    });
}

void runReadOnly(db::Database& db, const std::function<void()>& fn)
{
    db::runReadOnlyLimited(db, db::criteriaTimeoutMs(), fn);
}

} // namespace korva::framework

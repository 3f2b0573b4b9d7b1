#pragma once
// What the search and filter dialogs share: the search style, how a field of a query
// is written into SQL, and the hourglass cursor.
#include "core/framework/sql_text.h"
#include "core/framework/wait_cursor.h"
#include "platform/db/query.h"
#include <QString>
#include <functional>

namespace korva::framework {

// Whether a search dialog offers the word search.
enum pgStyle { pgSingle, pgWordSearch };

// How values typed for this field are written into SQL.
sqltext::ColumnKind columnKind(const db::Field& f);
sqltext::ColumnKind columnKind(const db::Query& q, const QString& fieldName);
// The column name the server uses for a field: the name the server reported (the data
// layer's field names are upper case, but a quoted alias keeps its own case).
QString columnName(const db::Field& f);
// The same for a name a caller or a user gave (a name all in upper case is the
// folded one; any other is kept as written).
QString columnName(const QString& name);

// Closes the query, replaces its SQL and opens it, keeping the values of its
// parameters by name; when that open fails the query keeps its text and rows.
void reopenWithSql(db::Query& q, const QStringList& sql);

// Runs fn so that nothing it does on db can write or stay: in a read-only transaction
// that is rolled back afterwards or, when a transaction is pending, in a read-only
// savepoint that is rolled back afterwards (the pending work stays as it was). A failure
// of fn is raised after the rollback. Rows already fetched stay with their queries.
// Statements run on a user's criteria, so each is limited to the criteria time-out.
void runReadOnly(db::Database& db, const std::function<void()>& fn);

} // namespace korva::framework

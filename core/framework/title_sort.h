#pragma once
#include "core/framework/sql_text.h"
#include "platform/db/query.h"
#include <QString>
#include <QStringList>

namespace korva::ui { class DataGrid; }

// Title-click sorts of list, record, consultation and search forms: rewrites of a
// query's SQL lines from the marker lines "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */" on. Pure text functions plus the reopening.
namespace korva::framework::sort {

using sqltext::kWhereMarker;                                  // "/* Clausula WHERE */"
inline const QString& kOrderByMarker = sqltext::kOrderMarker;   // "/* Clausula ORDER BY */"
inline const QString kAscText = QStringLiteral(" ASC /* ORDER ASC */");
inline const QString kDescText = QStringLiteral(" DESC /* ORDER DESC */");

// "name" with embedded double quotes doubled.
QString quoteIdentifier(const QString& name);
// The column name the server reports for a field of a query (the data layer's field
// names are upper case; a quoted alias keeps its own case on the server).
QString serverColumnName(const db::Field& f);

// Toggle variant: ascending, or descending when the text already sorts the field
// ascending; cuts the text at the ORDER BY marker or wraps it in
// "SELECT * FROM (" ... ") X". With ascendingOnly the order line has no direction.
QStringList toggleSortSql(const QStringList& sql, const QString& quotedField, bool ascendingOnly = false);

enum class WhereMarker { WhenNoWhereMarker, WhenNoOrderByMarker, Never };
// Line variant: deletes the last ORDER BY marker line (not the first line) and every
// line after it, adds the WHERE marker line by `rule`, then the ORDER BY marker and
// `orderLine`.
QStringList lineSortSql(const QStringList& sql, const QString& orderLine, WhereMarker rule);

// Replaces the query's SQL and opens it with the hourglass cursor (restored also on failure);
// when that open fails the query keeps its text and rows. A list read by pages is read whole
// in the new order.
void reopenWithSql(db::Query& q, const QStringList& sql);

// Line variant on the query behind a grid column: "ORDER BY " + the quoted column
// + direction (" ASC", " DESC" or nothing). Does nothing for a column without a field.
void sortByColumn(ui::DataGrid* grid, int column, WhereMarker rule, const QString& direction = {});

} // namespace korva::framework::sort

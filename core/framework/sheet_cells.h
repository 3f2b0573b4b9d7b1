#pragma once
// Values of query fields as spreadsheet cells: numbers stay numbers, dates stay
// dates and texts stay texts (a code "00123" is not turned into 123).
#include "platform/db/query.h"
#include "platform/report/xlsx_export.h"

namespace korva::framework {

report::XlsxCell sheetCell(db::DataType type, const db::Value& v);
// The caption a field shows: its display label, else its name.
QString displayName(const db::Field& f);

} // namespace korva::framework

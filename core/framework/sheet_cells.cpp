/*
 * Turns a field's value into a spreadsheet cell of the matching type and gives the caption a field
 * shows.
 */
#include "core/framework/sheet_cells.h"

namespace korva::framework {

report::XlsxCell sheetCell(db::DataType type, const db::Value& v)
{
    // Null is handled before the type, so a null number gives a default cell and not a 0.
    if (v.isNull())
        return {};
    switch (type) {
    case db::DataType::Integer:
    case db::DataType::LargeInt:
        return report::XlsxCell(v.toInt64());
    case db::DataType::Float:
    case db::DataType::Currency:
        return report::XlsxCell(v.toDouble());
    case db::DataType::Date:
        return report::XlsxCell(v.toDateTime().date());
    case db::DataType::DateTime:
        return report::XlsxCell(v.toDateTime());
    default:
        return report::XlsxCell(v.toString());
    }
}

QString displayName(const db::Field& f)
{
    return f.displayLabel.isEmpty() ? f.fieldName() : f.displayLabel;
}

} // namespace korva::framework

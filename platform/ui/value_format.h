#pragma once
#include "platform/db/value.h"
#include <QString>

namespace korva::ui {

// Text of a value under a display mask, in the users' notation:
// numbers "#,##0.00" / "0.000" (decimals after the point, thousands when a comma
// is present), dates "dd/mm/yyyy" (mm month, nn minutes, hh hours, ss seconds).
// Without a mask the value's own text form.
QString formatValue(const db::Value& v, const QString& displayFormat);

// A number with `decimals` decimals in the users' notation, with or without
// thousands separators ("1.234.567,50" / "1234567,50").
QString formatNumber(double v, int decimals, bool thousands);

} // namespace korva::ui

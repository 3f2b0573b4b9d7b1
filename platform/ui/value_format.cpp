/*
 * Turns values into display text. formatValue() picks the route by the value's kind and reads from
 * the mask only what that route needs; numbers end in formatNumber(), which sets the separators of
 * db::formatSettings() by hand.
 */
#include "platform/ui/value_format.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace korva::ui {

QString formatNumber(double v, int decimals, bool thousands)
{
    const auto& fs = db::formatSettings();
    // Works on the magnitude, so the grouping below counts digits only. The sign is decided from
    // the rounded text: -0.004 with 2 decimals gives "0.00" and stays without a minus.
    const QString s = QString::number(std::fabs(v), 'f', decimals);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const qsizetype whole = dot >= 0 ? dot : s.size();
    // A negative amount that rounds to zero shows no sign.
    const bool negative = v < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) {
                              return c != QLatin1Char('0') && c != QLatin1Char('.');
                          });
    QString out;
    out.reserve(s.size() + whole / 3 + 2);
    if (negative)
        out += QLatin1Char('-');
    for (qsizetype i = 0; i < whole; ++i) {
        out += s[i];
        const qsizetype left = whole - i - 1;
        // A separator follows a digit when a multiple of three digits is left: in 1234567 after
        // the 1 (6 left) and the 4 (3 left), but not after the 7 (0 left).
        if (thousands && left > 0 && left % 3 == 0)
            out += fs.thousandSeparator;
    }
    if (decimals > 0) {
        out += fs.decimalSeparator;
        if (dot >= 0)
            out += QStringView(s).mid(dot + 1);
    }
    return out;
}

static QString dateMaskToQt(const QString& mask)
{
    // Delphi-style masks: m = month, n = minutes.
    QString out;
    // Qt reads M as month and m as minutes, so "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm".
    // Going character by character keeps a fresh m from being translated twice.
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        if (c == QLatin1Char('m'))
            out += QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            out += QLatin1Char('m');
        else
            out += c;
    }
    return out;
}

QString formatValue(const db::Value& v, const QString& displayFormat)
{
    if (v.isNull())
        return {};
    if (displayFormat.isEmpty())
        return v.toString();
    if (v.kind() == db::ValueKind::DateTime)
        return v.toDateTime().toString(dateMaskToQt(displayFormat));
    if (v.isNumber()) {
        int dot = displayFormat.indexOf(QLatin1Char('.'));
        int decimals = 0;
        // Counts the 0 and # straight after the point and stops at anything else: "#,##0.00" gives
        // 2 decimals, a mask without a point gives 0.
        if (dot >= 0)
            for (int i = dot + 1; i < displayFormat.size() && (displayFormat[i] == QLatin1Char('0') || displayFormat[i] == QLatin1Char('#')); ++i)
                ++decimals;
        bool thousands = displayFormat.contains(QLatin1Char(','));
        return formatNumber(v.toDouble(), decimals, thousands);
    }
    return v.toString();
}

} // namespace korva::ui

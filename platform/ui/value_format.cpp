#include "platform/ui/value_format.h"
#include <QLocale>
#include <cmath>

namespace korva::ui {

QString formatNumber(double v, int decimals, bool thousands)
{
    const auto& fs = db::formatSettings();
    QString s = QString::number(std::fabs(v), 'f', decimals);
    QString intPart = s, frac;
    int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = s.left(dot);
        frac = s.mid(dot + 1);
    }
    if (thousands) {
        QString grouped;
        int n = intPart.size();
        for (int i = 0; i < n; ++i) {
            grouped += intPart[i];
            int left = n - i - 1;
            if (left > 0 && left % 3 == 0)
                grouped += fs.thousandSeparator;
        }
        intPart = grouped;
    }
    QString out = intPart;
    if (decimals > 0)
        out += fs.decimalSeparator + frac;
    bool negative = v < 0 && (s.toDouble() != 0.0);
    return negative ? QLatin1Char('-') + out : out;
}

static QString dateMaskToQt(const QString& mask)
{
    // Delphi-style masks: m = month, n = minutes.
    QString out;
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
        if (dot >= 0)
            for (int i = dot + 1; i < displayFormat.size() && (displayFormat[i] == QLatin1Char('0') || displayFormat[i] == QLatin1Char('#')); ++i)
                ++decimals;
        bool thousands = displayFormat.contains(QLatin1Char(','));
        return formatNumber(v.toDouble(), decimals, thousands);
    }
    return v.toString();
}

} // namespace korva::ui

// Display formats of fields: number masks ("#,##0.00") and date masks ("dd/mm/yyyy hh:nn").
#include "platform/db/query.h"
#include <cmath>

namespace korva::db {

namespace {

// The parts of a number mask: literal text around the digits, least integer digits, least and most
// decimals. "#,##0.00" gives minInt 1, minDec 2, maxDec 2 and thousands set.
struct NumberMask {
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false;
};

// Works in two passes: the first finds the span from first to last digit placeholder, skipping
// quoted text, and the second counts what the span holds. Text outside the span becomes prefix and
// suffix, without its quote marks.
NumberMask parseMask(const QString& section)
{
    NumberMask m;
    int first = -1, last = -1;
    bool quoted = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quoted) {
            if (c == quote)
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = true;
            quote = c;
            continue;
        }
        // A point or comma opens the span only directly before 0 or #, so the point in "No. 0"
        // stays in the prefix while ".00" starts at its point.
        const bool beforeDigit = i + 1 < section.size() && (section[i + 1] == QLatin1Char('0') || section[i + 1] == QLatin1Char('#'));
        if (c == QLatin1Char('0') || c == QLatin1Char('#')
            || ((c == QLatin1Char('.') || c == QLatin1Char(',')) && (first >= 0 || beforeDigit))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    auto literal = [](const QString& s) {
        QString out;
        bool q = false;
        QChar qc;
        for (QChar c : s) {
            if (q) {
                if (c == qc)
                    q = false;
                else
                    out += c;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                q = true;
                qc = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (first < 0) {
        m.prefix = literal(section);
        m.minInt = -1;   // no digits at all
        return m;
    }
    m.prefix = literal(section.left(first));
    m.suffix = literal(section.mid(last + 1));
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            m.thousands = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++m.maxDec;
                // A 0 makes every decimal up to its place mandatory: "0.0#" gives minDec 1 and
                // maxDec 2, "0.#0" gives 2 and 2.
                m.minDec = m.maxDec;
            } else {
                ++m.minInt;
            }
        } else if (c == QLatin1Char('#') && afterPoint) {
            ++m.maxDec;
        }
    }
    return m;
}

// Formats the absolute value; without withSign the mask section has to show the sign itself.
QString applyMask(double v, const NumberMask& m, bool withSign)
{
    const FormatSettings& fs = formatSettings();
    if (m.minInt < 0)
        return m.prefix;
    QString digits = QString::number(std::fabs(v), 'f', m.maxDec);
    // Tested on the rounded digits, so -0.004 under "0.00" shows no minus.
    const bool isZero = digits.count(QLatin1Char('0')) + digits.count(QLatin1Char('.')) == digits.size();
    QString intPart = digits, frac;
    const int dot = int(digits.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        intPart = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    // Optional decimals go only while they are zeros: 1.5 under "0.0#" is first "1.50", then
    // "1.5".
    while (frac.size() > m.minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a 0 before the point the lone zero is dropped, so 0.5 under "#.00" begins with the
    // decimal separator.
    if (intPart == QLatin1String("0") && m.minInt == 0)
        intPart.clear();
    while (intPart.size() < m.minInt)
        intPart.prepend(QLatin1Char('0'));
    if (m.thousands) {
        // Goes from right to left so that an insertion does not shift the places still to come:
        // 1234567 takes separators at 4, then at 1.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, fs.thousandSeparator);
    }
    QString s = intPart;
    if (!frac.isEmpty())
        s += fs.decimalSeparator + frac;
    const bool negative = withSign && v < 0 && !isZero;
    return (negative ? QStringLiteral("-") : QString()) + m.prefix + s + m.suffix;
}

// Sections are positive;negative;zero, and a missing or empty one falls back to the first. Under
// "0.00;(0.00);-" the value -5 shows in parentheses and 0 as a bare dash; 0.001 is not exactly
// zero, so it uses the first section.
QString formatNumber(double v, const QString& format)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return applyMask(v, parseMask(sections[1]), false);
    if (v == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return applyMask(v, parseMask(sections[2]), false);
    return applyMask(v, parseMask(sections[0]), true);
}

// Date masks in the notation of the screens ("dd/mm/yyyy hh:nn:ss") to Qt's notation.
QString qtDateFormat(const QString& f)
{
    QString out;
    // Last mask letter seen; separators leave it alone, so in "hh:mm" the h is still remembered at
    // mm.
    QChar prevLetter;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text ends at the same mark that opened it, or at the end of the mask when
            // none follows.
            const int end = int(f.indexOf(f[i], i + 1));
            const QString lit = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            out += QLatin1Char('\'') + lit + QLatin1Char('\'');
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        if (c == QLatin1Char('d')) {
            out += QString(qMin(n, 4), QLatin1Char('d'));
        } else if (c == QLatin1Char('m')) {
            // "mm" right after an hour is minutes
            out += prevLetter == QLatin1Char('h') && n <= 2 ? QString(n, QLatin1Char('m')) : QString(qMin(n, 4), QLatin1Char('M'));
        } else if (c == QLatin1Char('y')) {
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == QLatin1Char('h')) {
            out += QString(qMin(n, 2), QLatin1Char('h'));
        } else if (c == QLatin1Char('n')) {
            out += QString(qMin(n, 2), QLatin1Char('m'));
        } else if (c == QLatin1Char('s')) {
            out += QString(qMin(n, 2), QLatin1Char('s'));
        } else if (c == QLatin1Char('z')) {
            out += QString(n >= 3 ? 3 : 1, QLatin1Char('z'));
        } else if (c.isLetter()) {
            // Other letters are quoted, since Qt would read some of them, such as t, as codes of
            // its own.
            out += QLatin1Char('\'') + f.mid(i, n) + QLatin1Char('\'');
        } else {
            out += f.mid(i, n);
        }
        if (c.isLetter())
            prevLetter = c;
        i += n;
    }
    return out;
}

} // namespace

// Null gives an empty text for every type; masks apply to numbers and dates only.
QString Field::displayText() const
{
    const Value v = value();
    if (v.isNull())
        return {};
    switch (type_) {
    case DataType::Integer:
    case DataType::LargeInt:
    case DataType::Float:
    case DataType::Currency:
        if (!displayFormat.isEmpty() && v.isNumber())
            return formatNumber(v.toDouble(), displayFormat);
        return v.toString();
    case DataType::Date:
    case DataType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A value that does not convert to a date is shown as its plain text.
        if (!dt.isValid())
            return v.toString();
        if (!displayFormat.isEmpty())
            return dt.toString(qtDateFormat(displayFormat));
        if (type_ == DataType::Date)
            return dt.date().toString(formatSettings().shortDateFormat);
        return v.toString();
    }
    default:
        return v.toString();
    }
}

} // namespace korva::db

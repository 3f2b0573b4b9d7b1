/*
 * Converts a Value, which holds one of several kinds or null, to other types and to text, and
 * reads numbers and dates back from text. There are two notations: the user's, shaped by the
 * shared formatSettings(), and the server's fixed one; conversions from text try the user's first.
 * Currency is kept as a whole number of ten-thousandths so that amounts stay exact. The timestamp
 * reader and localDateTime keep per-thread caches of the last date and of UTC offsets, which
 * clearLocalOffsetCache resets for the calling thread.
 */
#include "platform/db/value.h"
#include "platform/db/value_text.h"
#include <limits>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace korva::db {

// One shared object, handed out by reference: a change made through it shows in the next
// conversion, on whichever thread.
FormatSettings& formatSettings()
{
    static FormatSettings s;
    return s;
}

// Rounds to four decimals, halves away from zero: 1.25 is stored as 12500.
Value Value::currency(double amount)
{
    return currencyScaled(std::llround(amount * 10000.0));
}

// Takes the amount already multiplied by 10000, with no rounding, so it suits values that must not
// pass through a double.
Value Value::currencyScaled(qint64 scaled)
{
    Value v;
    v.v_ = Currency{scaled};
    return v;
}

ValueKind Value::kind() const
{
    // The numbers are the positions of the alternatives in v_, so the two must change together.
    // Position 0 falls to default and reads as Null.
    switch (v_.index()) {
    case 1: return ValueKind::Bool;
    case 2: return ValueKind::Int;
    case 3: return ValueKind::Int64;
    case 4: return ValueKind::Double;
    case 5: return ValueKind::Currency;
    case 6: return ValueKind::DateTime;
    case 7: return ValueKind::Text;
    case 8: return ValueKind::Blob;
    default: return ValueKind::Null;
    }
}

// Bool is left out although it converts to 0 or 1, and so operator== does not compare it with
// numbers by value.
bool Value::isNumber() const
{
    switch (kind()) {
    case ValueKind::Int:
    case ValueKind::Int64:
    case ValueKind::Double:
    case ValueKind::Currency:
        return true;
    default:
        return false;
    }
}

// A text as a number: the users' notation first, then the SQL notation.
static double textToDouble(const QString& s)
{
    // The order decides ambiguous texts. With "." for thousands and "," for decimals, "1.234" is
    // read as 1234 by the first parser; "1.5" fails there, as a group needs three digits, and the
    // second reads 1.5.
    double d = 0;
    if (parseUserNumber(s, d))
        return d;
    const QString t = s.trimmed();
    if (!t.isEmpty() && parseSqlNumber(t.toUtf8(), d))
        return d;
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid number").arg(s).toStdString());
}

// Null, dates and blobs are false. A text that is neither a known word, nor empty, nor a number
// throws, from textToDouble.
bool Value::toBool() const
{
    switch (kind()) {
    case ValueKind::Bool: return std::get<bool>(v_);
    case ValueKind::Int: return std::get<int>(v_) != 0;
    case ValueKind::Int64: return std::get<qint64>(v_) != 0;
    case ValueKind::Double: return std::get<double>(v_) != 0.0;
    case ValueKind::Currency: return std::get<Currency>(v_).scaled != 0;
    case ValueKind::Text: {
        const QString t = std::get<QString>(v_).trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S")
            || t == QLatin1String("Y") || t == QLatin1String("SIM") || t == QLatin1String("YES"))
            return true;
        if (t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
            || t == QLatin1String("NAO") || t == QString::fromUtf8("NÃO") || t == QLatin1String("NO"))
            return false;
        return textToDouble(t) != 0.0;
    }
    default: return false;
    }
}

// Fractions round to the nearest whole number, halves away from zero. Null, dates and blobs give
// 0; a text that is no number throws.
qint64 Value::toInt64() const
{
    switch (kind()) {
    case ValueKind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case ValueKind::Int: return std::get<int>(v_);
    case ValueKind::Int64: return std::get<qint64>(v_);
    case ValueKind::Double: return std::llround(std::get<double>(v_));
    case ValueKind::Currency: {
        const qint64 s = std::get<Currency>(v_).scaled;
        // Integer arithmetic keeps the result exact. The negative branch mirrors the other because
        // division cuts towards zero: 15000 gives 20000 / 10000 = 2, and -15000 gives -2.
        return s >= 0 ? (s + 5000) / 10000 : -((-s + 5000) / 10000);
    }
    case ValueKind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        bool ok = false;
        // A plain integer is read directly, since a double would lose digits above 2^53. Only
        // other forms, such as "12,5", go through textToDouble and get rounded.
        const qint64 i = t.toLongLong(&ok);
        return ok ? i : std::llround(textToDouble(t));
    }
    default: return 0;
    }
}

int Value::toInt() const { return int(toInt64()); }

double Value::toDouble() const
{
    switch (kind()) {
    case ValueKind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case ValueKind::Int: return std::get<int>(v_);
    case ValueKind::Int64: return double(std::get<qint64>(v_));
    case ValueKind::Double: return std::get<double>(v_);
    case ValueKind::Currency: return double(std::get<Currency>(v_).scaled) / 10000.0;
    case ValueKind::Text: return textToDouble(std::get<QString>(v_));
    default: return 0;
    }
}

qint64 Value::toCurrencyScaled() const
{
    switch (kind()) {
    case ValueKind::Currency: return std::get<Currency>(v_).scaled;
    case ValueKind::Int: return qint64(std::get<int>(v_)) * 10000;
    case ValueKind::Int64: return std::get<qint64>(v_) * 10000;
    case ValueKind::Null: return 0;
    default: return std::llround(toDouble() * 10000.0);
    }
}

// A text that cannot be read gives an invalid date-time, not an exception as with numbers, so
// callers have to check isValid().
QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case ValueKind::DateTime: return std::get<QDateTime>(v_);
    case ValueKind::Text: {
        const QString& s = std::get<QString>(v_);
        QDateTime dt;
        // The two forms cannot be confused: the user's has slashes between its parts, the server's
        // has dashes at fixed places.
        if (parseUserDate(s, dt))
            return dt;
        const QByteArray u = s.trimmed().toUtf8();
        if (parseSqlTimestamp(u.constData(), u.size(), dt))
            return dt;
        return {};
    }
    default: return {};
    }
}

// Text becomes its UTF-8 bytes. Numbers, booleans and dates become the bytes of their server
// notation, whatever the user's settings.
QByteArray Value::toBlob() const
{
    switch (kind()) {
    case ValueKind::Blob: return std::get<Blob>(v_).bytes;
    case ValueKind::Null: return {};
    case ValueKind::Text: return std::get<QString>(v_).toUtf8();
    default: return toSqlText().toUtf8();
    }
}

// Shortest text that reads back as the same double, in the C notation.
static QString shortestDouble(double d)
{
    // NaN and the infinities are written by hand because to_chars would spell them "nan" and
    // "inf".
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    // Without a format or precision, to_chars picks the fewest digits that still read back
    // exactly. It adds no terminating zero, so the length comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The sign is kept apart from the digits because the whole part can be zero: -5 gives "0" and
// "0005", and only neg makes it -0.0005.
static QString scaledText(qint64 scaled, QChar dec, bool trim)
{
    const bool neg = scaled < 0;
    // Adding 1 before the negation avoids an overflow for the smallest qint64, whose positive
    // counterpart does not fit the type.
    const quint64 a = neg ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    QString s = QString::number(a / 10000);
    // Padded to four digits, as the zeros in front carry weight: 10050 leaves 50, written "0050",
    // and the amount is 1.005 and not 1.5.
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    if (trim) {
        // A whole amount loses all four zeros, and the separator is then left out as well: 20000
        // prints as "2".
        while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    }
    if (!frac.isEmpty())
        s += dec + frac;
    return neg ? QLatin1Char('-') + s : s;
}

// "dd/MM/yyyy" and "hh:mm:ss", the usual settings, written digit by digit (grids show dates by
// the hundred); empty for other settings or years, which the general formatting writes.
static QString usualDateText(const QDate& d, const QTime& t, bool withTime, const FormatSettings& fs)
{
    // The year must have exactly four digits, because it is written as two pairs.
    if (fs.shortDateFormat != QLatin1String("dd/MM/yyyy") || d.year() < 1000 || d.year() > 9999 ||
        (withTime && fs.longTimeFormat != QLatin1String("hh:mm:ss")))
        return {};
    // The characters start uninitialised, so the writes below must fill exactly this length: 10
    // for the date, and 9 more for the space and the time.
    QString s(withTime ? 19 : 10, Qt::Uninitialized);
    QChar* p = s.data();
    const auto two = [&p](int v) {
        *p++ = QLatin1Char(char('0' + v / 10));
        *p++ = QLatin1Char(char('0' + v % 10));
    };
    two(d.day());
    *p++ = QLatin1Char('/');
    two(d.month());
    *p++ = QLatin1Char('/');
    // 2024 is written as 20 and then 24.
    two(d.year() / 100);
    two(d.year() % 100);
    if (withTime) {
        *p++ = QLatin1Char(' ');
        two(t.hour());
        *p++ = QLatin1Char(':');
        two(t.minute());
        *p++ = QLatin1Char(':');
        two(t.second());
    }
    return s;
}

// Text for people: separators and date patterns come from formatSettings(), and doubles are
// rounded to fifteen digits. toSqlText is the one to use where the value must read back unchanged.
QString Value::toString() const
{
    const FormatSettings& fs = formatSettings();
    switch (kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Int: return QString::number(std::get<int>(v_));
    case ValueKind::Int64: return QString::number(std::get<qint64>(v_));
    case ValueKind::Double: {
        const double d = std::get<double>(v_);
        if (!std::isfinite(d))
            return shortestDouble(d);
        // Whole numbers of up to fifteen digits (keys, codes, counts read as numeric) print
        // as their digits, as below, without the general conversion.
        if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d)))
            return QString::number(qint64(d));
        // Fifteen significant digits, as users see amounts typed with few decimals.
        QString s = QString::number(d, 'g', 15);
        // QString::number writes a point whatever the settings, so it is swapped afterwards.
        if (fs.decimalSeparator != QLatin1Char('.'))
            s.replace(QLatin1Char('.'), fs.decimalSeparator);
        return s;
    }
    case ValueKind::Currency: return scaledText(std::get<Currency>(v_).scaled, fs.decimalSeparator, true);
    case ValueKind::DateTime: {
        const QDateTime& dt = std::get<QDateTime>(v_);
        if (!dt.isValid())
            return {};
        const QTime t = dt.time();
        // A time of exactly midnight counts as no time, and only the date is shown.
        const bool withTime = t.hour() || t.minute() || t.second() || t.msec();
        // An empty result means the fast path does not apply, not that the date is empty.
        if (QString s = usualDateText(dt.date(), t, withTime, fs); !s.isEmpty())
            return s;
        QString s = dt.date().toString(fs.shortDateFormat);
        if (withTime)
            s += QLatin1Char(' ') + t.toString(fs.longTimeFormat);
        return s;
    }
    case ValueKind::Text: return std::get<QString>(v_);
    case ValueKind::Blob: return QString::fromUtf8(std::get<Blob>(v_).bytes);
    }
    return {};
}

// Text in the server's notation, independent of formatSettings(): a decimal point, and currency
// with its four decimals, so 12500 gives "1.2500". Texts come back as they are, with no quotes
// added. Null and an invalid date both give an empty string, so callers must tell null apart by
// kind().
QString Value::toSqlText() const
{
    switch (kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Bool: return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    case ValueKind::Int: return QString::number(std::get<int>(v_));
    case ValueKind::Int64: return QString::number(std::get<qint64>(v_));
    case ValueKind::Double: return shortestDouble(std::get<double>(v_));
    case ValueKind::Currency: return scaledText(std::get<Currency>(v_).scaled, QLatin1Char('.'), false);
    case ValueKind::DateTime: {
        const QDateTime& dt = std::get<QDateTime>(v_);
        if (!dt.isValid())
            return {};
        // The time is written even at midnight, unlike in toString, and milliseconds only when
        // there are some. No offset is written, just the clock time the value shows.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case ValueKind::Text: return std::get<QString>(v_);
    case ValueKind::Blob: return QString::fromUtf8(std::get<Blob>(v_).bytes);
    }
    return {};
}

// Numbers of different kinds compare by value, in the most exact form both share: integers as
// qint64, currency with integers or currency in ten-thousandths, and a double on either side as
// doubles. Int 2 equals Currency 20000 this way.
bool Value::operator==(const Value& o) const
{
    if (isNumber() && o.isNumber()) {
        const ValueKind a = kind(), b = o.kind();
        const bool ia = a == ValueKind::Int || a == ValueKind::Int64;
        const bool ib = b == ValueKind::Int || b == ValueKind::Int64;
        if (ia && ib)
            return toInt64() == o.toInt64();
        if ((ia || a == ValueKind::Currency) && (ib || b == ValueKind::Currency))
            return toCurrencyScaled() == o.toCurrencyScaled();
        return toDouble() == o.toDouble();
    }
    // For the rest the kinds must match as well: Bool true does not equal Int 1, and Null does not
    // equal an Int of 0.
    return v_ == o.v_;
}

// Rewrites the text in C notation into c while checking it, then lets from_chars do the
// conversion. The whole trimmed text has to fit, and out is left alone on failure, which lets
// textToDouble try another notation.
bool parseUserNumber(const QString& text, double& out)
{
    const FormatSettings& fs = formatSettings();
    const QString t = text.trimmed();
    QByteArray c;
    c.reserve(t.size());
    int i = 0;
    const int n = int(t.size());
    // A plus is dropped and not copied, since from_chars does not accept one.
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-'))
            c += '-';
        ++i;
    }
    int intDigits = 0, groupDigits = -1;   // digits since the last thousands separator (-1: none seen)
    for (; i < n; ++i) {
        const QChar ch = t[i];
        // isDigit also accepts the digits of other scripts, which would not survive the cast to
        // char.
        if (ch.isDigit() && ch.unicode() < 128) {
            c += char(ch.unicode());
            ++intDigits;
            if (groupDigits >= 0)
                ++groupDigits;
        } else if (ch == fs.thousandSeparator && intDigits > 0 && (groupDigits < 0 || groupDigits == 3)
                   && ch != fs.decimalSeparator) {
            // Starts a new group. In "1.234.567", with "." for thousands, the count is 3 at the
            // second separator, so that one is accepted. The group before the first separator may
            // have any length.
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group is checked here, as no separator follows it: "1.23" ends with a count of 2
    // and is refused.
    if (groupDigits >= 0 && groupDigits != 3)
        return false;
    int fracDigits = 0;
    if (i < n && t[i] == fs.decimalSeparator) {
        c += '.';
        for (++i; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            c += char(t[i].unicode());
            ++fracDigits;
        }
    }
    // An exponent needs a digit before it, so a lone "e5" is left unread and refused below.
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')) && intDigits + fracDigits > 0) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            c += char(t[i++].unicode());
        int expDigits = 0;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i, ++expDigits)
            c += char(t[i].unicode());
        // "1e" and "1e-" are refused.
        if (!expDigits)
            return false;
    }
    // Anything left over, or no digit at all, as in an empty text or a lone sign, is refused.
    if (i != n || intDigits + fracDigits == 0)
        return false;
    double d = 0;
    auto r = std::from_chars(c.constData(), c.constData() + c.size(), d);
    // This also refuses numbers outside the range of a double, such as 1e999.
    if (r.ec != std::errc() || r.ptr != c.constData() + c.size())
        return false;
    out = d;
    return true;
}

// Reads at most maxDigits ASCII digits from i and moves i past them, even when there are too few
// and it fails. A digit beyond the limit stays for the caller, which then finds it where a
// separator or the end should be.
static bool readInt(const QString& t, int& i, int minDigits, int maxDigits, int& out)
{
    int v = 0, d = 0;
    while (i < t.size() && d < maxDigits && t[i].isDigit() && t[i].unicode() < 128) {
        v = v * 10 + (t[i].unicode() - '0');
        ++i;
        ++d;
    }
    if (d < minDigits)
        return false;
    out = v;
    return true;
}

// Reads day/month/year with an optional h:mm or h:mm:ss after blanks; without a time it is
// midnight. The order is fixed and does not follow shortDateFormat. out is set only when the whole
// text fits.
bool parseUserDate(const QString& text, QDateTime& out)
{
    const QString t = text.trimmed();
    int i = 0, day = 0, month = 0, year = 0;
    const int n = int(t.size());
    if (!readInt(t, i, 1, 2, day) || i >= n || t[i] != QLatin1Char('/'))
        return false;
    ++i;
    if (!readInt(t, i, 1, 2, month) || i >= n || t[i] != QLatin1Char('/'))
        return false;
    ++i;
    const int ys = i;
    // Years have two or four digits; three are refused.
    if (!readInt(t, i, 2, 4, year) || i - ys == 3)
        return false;
    // 49 becomes 2049 and 50 becomes 1950.
    if (i - ys == 2)
        year += year < 50 ? 2000 : 1900;
    // Leaves month lengths and leap years to QDate, which makes 31/02 invalid.
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    int h = 0, m = 0, s = 0;
    if (i < n) {
        if (t[i] != QLatin1Char(' '))
            return false;
        while (i < n && t[i] == QLatin1Char(' '))
            ++i;
        // Minutes are required once an hour is given.
        if (!readInt(t, i, 1, 2, h) || i >= n || t[i] != QLatin1Char(':'))
            return false;
        ++i;
        if (!readInt(t, i, 2, 2, m))
            return false;
        if (i < n && t[i] == QLatin1Char(':')) {
            ++i;
            if (!readInt(t, i, 2, 2, s))
                return false;
        }
        if (i != n)
            return false;
    }
    const QTime time(h, m, s);
    if (!time.isValid())
        return false;
    out = QDateTime(date, time);
    return true;
}

// ---- the server's text forms ---------------------------------------------

bool parseSqlNumber(const QByteArray& text, double& out)
{
    const char* b = text.constData();
    const char* e = b + text.size();
    // from_chars refuses a leading plus, so it is stepped over.
    if (b != e && *b == '+')
        ++b;
    // Also reads the NaN and Infinity that shortestDouble writes. Trailing characters give false
    // after out has been written, so out counts only when the result is true.
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

static inline bool digits(const char* p, int n, int& out)
{
    int v = 0;
    for (int k = 0; k < n; ++k) {
        // The subtraction is unsigned, so characters below '0' wrap to large numbers and one
        // comparison rejects both sides.
        const unsigned c = unsigned(p[k]) - '0';
        if (c > 9)
            return false;
        v = v * 10 + int(c);
    }
    out = v;
    return true;
}

bool parseSqlTimestamp(const char* s, qsizetype len, QDateTime& out)
{
    // yyyy-mm-dd[ hh:mm:ss[.ffffff]][+hh[:mm]]  (ISO output of the server; a 'T' is accepted)
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    // The length is tested first because the fixed positions up to 9 are read without further
    // checks.
    if (len < 10 || s[4] != '-' || s[7] != '-' || !digits(s, 4, y) || !digits(s + 5, 2, mo) || !digits(s + 8, 2, d))
        return false;
    qsizetype i = 10;
    if (i < len && (s[i] == ' ' || s[i] == 'T')) {
        if (len < i + 9 || s[i + 3] != ':' || s[i + 6] != ':' || !digits(s + i + 1, 2, h)
            || !digits(s + i + 4, 2, mi) || !digits(s + i + 7, 2, se))
            return false;
        i += 9;
        if (i < len && s[i] == '.') {
            ++i;
            // Each digit is worth a tenth of the one before: ".5" gives 500 and ".123456" gives
            // 100 + 20 + 3. From the fourth digit on scale is 0, so the rest is read but cut off,
            // not rounded.
            int scale = 100;
            while (i < len && unsigned(s[i] - '0') <= 9) {
                ms += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
        }
    }
    // A time zone offset is dropped: the server already shows the session's local time.
    if (i < len && s[i] != '+' && s[i] != '-')
        return false;
    if (h > 23 || mi > 59 || se > 59)
        return false;
    // Rows read in order mostly share the date of the row before.
    static thread_local int lastDate = -1;
    // Belongs with lastDate: the two are set together, so this day number is valid for exactly
    // that date.
    static thread_local qint64 lastJulianDay = 0;
    // 2024-03-15 becomes 20240315. The parts are not negative, so the initial -1 matches no date.
    const int date = (y * 100 + mo) * 100 + d;
    if (date != lastDate) {
        static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        // A bad date returns before lastDate is set, so it is never remembered as good. The month
        // is tested before it is used as an index.
        if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] + (mo == 2 && leap))
            return false;
        // Julian day of the Gregorian date (the calendar's own arithmetic, without a QDate).
        const int a = (14 - mo) / 12, yy = y + 4800 - a, mm = mo + 12 * a - 3;
        // Months are counted from March, which puts the leap day at the end of the year. For
        // 1970-01-01, a is 1, yy 6769 and mm 10, and the sum is 2440588, the kEpochJulianDay used
        // below.
        lastJulianDay = d + (153 * mm + 2) / 5 + 365 * qint64(yy) + yy / 4 - yy / 100 + yy / 400 - 32045;
        lastDate = date;
    }
    out = localDateTime(lastJulianDay, ((h * 60 + mi) * 60 + se) * 1000 + ms);
    return true;
}

// One map per thread, so no lock is needed.
static thread_local std::unordered_map<qint64, int> offsets;   // local date * 24 + hour -> offset

// The starting value stands for "none yet", as no real day and hour reach it.
static thread_local qint64 lastKey = std::numeric_limits<qint64>::min();   // the last hour looked up
static thread_local int lastOffset = 0;

// Both parts have to go: with lastKey kept, the next value of that hour would still get the old
// offset. lastOffset can stay, since it is not used until a lookup has set it again.
void clearLocalOffsetCache()
{
    offsets.clear();
    lastKey = std::numeric_limits<qint64>::min();
}

// The local clock's offset from UTC, kept per local date and hour: building a local
// QDateTime asks the C library for the zone on every value, far too slow for grids that
// read many rows. The value is a fixed-offset date-time of the same instant.
QDateTime localDateTime(qint64 julianDay, int msecsOfDay)
{
    constexpr qint64 kEpochJulianDay = 2440588, kMsecsPerDay = 86400000;
    const int hour = msecsOfDay / 3600000;
    // 24 keys per day, so every hour of every day has its own.
    const qint64 key = julianDay * 24 + hour;
    // The clock time counted as if it were UTC; the offset is taken off at the end.
    const qint64 wallMsecs = (julianDay - kEpochJulianDay) * kMsecsPerDay + msecsOfDay;
    // Rows read in order mostly share the hour of the row before.
    if (key != lastKey) {
        auto it = offsets.find(key);
        if (it == offsets.end()) {
            // Emptied as a whole once it passes 100000 hours, which bounds the memory.
            if (offsets.size() > 100000)
                offsets.clear();
            // Cached only where the hour before and the hour after have the same offset:
            // hours where the clock changes are always left to the library.
            const QDate date = QDate::fromJulianDay(julianDay);
            const QTime time = QTime::fromMSecsSinceStartOfDay(msecsOfDay);
            const QDateTime probe(date, QTime(hour, 0));
            const QDateTime before = probe.addSecs(-3600), after = probe.addSecs(3600);
            // The hour test catches an hour that the clock skips, where the library moves the
            // time. This way out returns an ordinary local date-time and leaves lastKey alone, so
            // later values of that hour come here again.
            if (!probe.isValid() || probe.time().hour() != hour || before.offsetFromUtc() != probe.offsetFromUtc()
                || after.offsetFromUtc() != probe.offsetFromUtc())
                return QDateTime(date, time);
            it = offsets.emplace(key, probe.offsetFromUtc()).first;
        }
        // Set only after an offset was found, and together with lastOffset, which must match it.
        lastKey = key;
        lastOffset = it->second;
    }
    // The same value as QDateTime(date, time, Qt::OffsetFromUTC, offset), built from its instant
    // (an offset of zero is UTC).
    if (lastOffset == 0)
        return QDateTime::fromMSecsSinceEpoch(wallMsecs, Qt::UTC);
    // With an offset of -10800 seconds, 09:00 on the clock becomes the instant 12:00 UTC, shown
    // again as 09:00.
    return QDateTime::fromMSecsSinceEpoch(wallMsecs - qint64(lastOffset) * 1000, Qt::OffsetFromUTC, lastOffset);
}

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    return localDateTime(date.toJulianDay(), time.msecsSinceStartOfDay());
}

} // namespace korva::db

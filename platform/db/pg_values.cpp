/*
 * Converts the text-format cells of PostgreSQL results into the program's values and turns failed
 * results into exceptions. A column's type OID picks the conversion; types without a case of their
 * own, and numbers or dates their parsers refuse, come out as text. Plain decimals and plain ASCII
 * take short paths, because nothing is cached here and a cell is converted again at each call.
 */
#include "platform/db/pg_values.h"
#include "platform/db/error.h"
#include "platform/db/value_text.h"
#include <charconv>
#include <cstring>

namespace korva::db::pg {

DataType dataTypeOf(unsigned oid)
{
    switch (oid) {
    case Bool: return DataType::Boolean;
    case Int2:
    case Int4: return DataType::Integer;
    case Int8:
    case Oid: return DataType::LargeInt;
    case Float4:
    case Float8:
    case Numeric: return DataType::Float;
    case Date: return DataType::Date;
    case Timestamp:
    case TimestampTz: return DataType::DateTime;
    case Bytea: return DataType::Blob;
    default: return DataType::String;
    }
}

int textSize(unsigned oid, int typmod)
{
    // The modifier is the declared length plus 4, so varchar(20) arrives as 24 and gives 20.
    // Without a declared length it is -1 and gives 0, meaning no limit.
    return (oid == Varchar || oid == Bpchar) && typmod > 4 ? typmod - 4 : 0;
}

// "-123.45": up to 15 significant digits is exact as mantissa / 10^k (both exact doubles,
// one correctly rounded division), which is what from_chars would give, only faster.
static bool fastDecimal(const char* s, int len, double& out)
{
    static const double pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    int i = 0;
    const bool neg = len > 0 && s[0] == '-';
    if (neg)
        ++i;
    quint64 m = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < len; ++i) {
        const unsigned d = unsigned(s[i]) - '0';
        if (d <= 9) {
            // Leading zeros do not count as digits: "0.05" ends with m = 5, digits = 1 and
            // decimals = 2, and gives 5 / 100.
            if (m || d)
                ++digits;
            m = m * 10 + d;
            if (point)
                ++decimals;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // On a long input m may have wrapped, but digits is past 15 by then, so the wrong mantissa is
    // dropped here. An empty text, "-" and "." are refused as well.
    if (digits > 15 || decimals > 22 || len == int(neg) || (point && len == int(neg) + 1))
        return false;
    const double v = double(m) / pow10[decimals];
    out = neg ? -v : v;
    return true;
}

// Text of a value: mostly plain ASCII, which is widened directly rather than decoded.
static QString textOf(const char* s, int len)
{
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        // A set high bit in one of the eight bytes means the text is not ASCII, and the whole of
        // it is decoded from the start. The mask is the same for each byte, so byte order does not
        // matter.
        if (w & 0x8080808080808080ull)
            return QString::fromUtf8(s, len);
    }
    for (; i < len; ++i)
        if (static_cast<unsigned char>(s[i]) & 0x80)
            return QString::fromUtf8(s, len);
    return QString::fromLatin1(s, len);
}

Value cellValue(const PGresult* res, int row, int column, unsigned oid)
{
    const char* s = PQgetvalue(res, row, column);
    if (!*s && PQgetisnull(res, row, column))   // a null reads as ""
        return {};
    // Text-format values end in a zero byte and hold none (bytea comes escaped).
    const int len = int(std::strlen(s));
    switch (oid) {
    case Bool: return Value(s[0] == 't');
    case Int2:
    case Int4: {
        int v = 0;
        std::from_chars(s, s + len, v);
        return Value(v);
    }
    case Int8:
    case Oid: {
        qint64 v = 0;
        std::from_chars(s, s + len, v);
        return Value(v);
    }
    case Float4:
    case Float8:
    case Numeric: {
        double v = 0;
        if (fastDecimal(s, len, v))
            return Value(v);
        // Numbers with more than 15 digits or an exponent get here. The parse counts only when it
        // reaches the last byte; what parseSqlNumber() refuses too is kept as text instead of
        // becoming 0.
        auto r = std::from_chars(s, s + len, v);
        if (r.ec != std::errc() || r.ptr != s + len) {
            if (!parseSqlNumber(QByteArray::fromRawData(s, len), v))
                return Value(QString::fromUtf8(s, len));
        }
        return Value(v);
    }
    case Date:
    case Timestamp:
    case TimestampTz: {
        QDateTime dt;
        if (parseSqlTimestamp(s, len, dt))
            return Value(dt);
        return Value(QString::fromUtf8(s, len));   // infinity, BC dates
    }
    case Bytea: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &n);
        if (!raw)
            return {};
        // The bytes are copied before the buffer of libpq is freed.
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return Value(bytes);
    }
    default: return Value(textOf(s, len));
    }
}

static QString trimmedMessage(const char* m)
{
    return QString::fromUtf8(m ? m : "").trimmed();
}

void throwResultError(const PGresult* res, PGconn* conn)
{
    // These pointers belong to res, which is not cleared here. As this function leaves by
    // throwing, the caller must hold res in something that clears it on the way out.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const char* detail = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL) : nullptr;
    QString message = trimmedMessage(primary);
    if (message.isEmpty() && res)
        message = trimmedMessage(PQresultErrorMessage(res));
    if (message.isEmpty() && conn)
        message = trimmedMessage(PQerrorMessage(conn));
    if (message.isEmpty())
        message = QStringLiteral("Database error");
    QString sqlState = QString::fromLatin1(state ? state : "");
    // An error without a state of its own on a broken connection gets 08006, the standard code for
    // a connection failure.
    if (sqlState.isEmpty() && conn && PQstatus(conn) != CONNECTION_OK)
        sqlState = QStringLiteral("08006");
    throw DbError(message, sqlState, QString::fromUtf8(detail ? detail : ""));
}

} // namespace korva::db::pg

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

Value cellValue(const PGresult* res, int row, int column, unsigned oid)
{
    if (PQgetisnull(res, row, column))
        return {};
    const char* s = PQgetvalue(res, row, column);
    const int len = PQgetlength(res, row, column);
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
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return Value(bytes);
    }
    default: return Value(QString::fromUtf8(s, len));
    }
}

static QString trimmedMessage(const char* m)
{
    return QString::fromUtf8(m ? m : "").trimmed();
}

void throwResultError(const PGresult* res, PGconn* conn)
{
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
    if (sqlState.isEmpty() && conn && PQstatus(conn) != CONNECTION_OK)
        sqlState = QStringLiteral("08006");
    throw DbError(message, sqlState, QString::fromUtf8(detail ? detail : ""));
}

} // namespace korva::db::pg

#pragma once
// Internal: values to and from libpq (type OIDs, text forms of results).
#include "platform/db/query.h"
#include "platform/db/value.h"
#include <libpq-fe.h>

namespace korva::db::pg {

enum Oid_ : unsigned {
    Unknown = 0, Bool = 16, Bytea = 17, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26,
    Float4 = 700, Float8 = 701, Bpchar = 1042, Varchar = 1043, Date = 1082, Timestamp = 1114,
    TimestampTz = 1184, Numeric = 1700
};

DataType dataTypeOf(unsigned oid);
// The characters a varchar(n) or char(n) column holds (its type modifier); 0 for any other.
int textSize(unsigned oid, int typmod);
// The value of one cell of a text-format result, by the column's type.
Value cellValue(const PGresult* res, int row, int column, unsigned oid);
// The error of a failed result as a DbError.
[[noreturn]] void throwResultError(const PGresult* res, PGconn* conn);

} // namespace korva::db::pg

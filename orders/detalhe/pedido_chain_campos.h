#pragma once
// Reading the order row inside the header's save chain: a column's value, whether it is
// empty or changed since the edit began, its text, the record's state.
#include "platform/db/query.h"
#include <QString>

namespace korva::orders::detalhe::campos {

inline db::Value val(const db::Query& row, const char* name) { return row.fieldByName(QString::fromLatin1(name)).value(); }
inline bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// A null and a value differ; two nulls are equal.
inline bool mudou(const db::Query& row, const char* name)
{
    const db::Field& f = row.fieldByName(QString::fromLatin1(name));
    const db::Value a = f.oldValue(), b = f.value();
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    return a.toString() != b.toString();
}
inline QString texto(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }
inline double numero(const db::Value& v) { return v.isNull() ? 0 : v.toDouble(); }
inline bool inserindo(const db::Query& row) { return row.state() == db::DataSetState::Insert; }
inline bool editando(const db::Query& row) { return row.state() == db::DataSetState::Edit; }
// Writes a column the row may lack (a display column of the list's query).
inline void define(db::Query& row, const char* name, const db::Value& v)
{
    if (db::Field* f = row.findField(QString::fromLatin1(name)))
        f->setValue(v);
}

} // namespace korva::orders::detalhe::campos

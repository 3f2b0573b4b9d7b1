#pragma once
#include "platform/db/value.h"
#include <QString>

namespace korva::payments {

// A key given as text (an API registration, an order) as the number it names; null when the
// text is not an integer, so that it finds no row.
inline db::Value chaveNumero(const QString& texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? db::Value(v) : db::Value();
}

} // namespace korva::payments

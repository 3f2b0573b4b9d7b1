#pragma once
// Helpers of the approvals' statements.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>

namespace korva::approvals::sql {

// A statement's text as the lines a query holds.
inline QStringList lines(const QString& text) { return text.split(QLatin1Char('\n')); }

// A key inlined into a search text: always a plain number, never text of the user's.
inline QString numero(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble(), 'f', 0);
}

} // namespace korva::approvals::sql

#pragma once
// The benchmarks' connections enable the application role as the library does: with the
// role's password (KORVA_ROLE_PASSWORD, as scripts/bench exports it).
#include "platform/db/database.h"
#include <QtGlobal>

namespace korva::bench {

inline void enableAppRole(db::Database& d)
{
    d.exec(QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', :S)"),
           {{QStringLiteral("S"), db::Value(qEnvironmentVariable("KORVA_ROLE_PASSWORD"))}});
}

} // namespace korva::bench

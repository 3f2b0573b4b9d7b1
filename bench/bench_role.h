#pragma once
// The benchmarks' connections enable the application role as the library does: with the
// role's password (KORVA_ROLE_PASSWORD, as scripts/bench exports it).
#include "bench/harness/pairs.h"
#include "platform/db/database.h"
#include <QtGlobal>

namespace korva::bench {

inline void enableAppRole(db::Database& d)
{
    d.exec(QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', :S)"),
           {{QStringLiteral("S"), db::Value(qEnvironmentVariable("KORVA_ROLE_PASSWORD"))}});
}

// Opens db on the volume database as the application's user KORVA_APP in company 1: every
// session (a fresh one too) enables the role and sets the company as the library does.
inline void openAsApp(db::Database& db)
{
    db.afterConnect = [](db::Database& d) {
        enableAppRole(d);
        d.exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(1)"));
    };
    db.setParams({QStringLiteral("USER NAME=KORVA_APP")});
    db.open(conninfo());
}

} // namespace korva::bench

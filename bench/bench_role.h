#pragma once
// The benchmarks' connections enable the application role as the library does: with the
// role's password (KORVA_ROLE_PASSWORD, as scripts/bench exports it).
#include "bench/harness/pairs.h"
#include "platform/db/database.h"
#include <QtGlobal>
#include <cstdio>
#include <exception>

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

// Company 1's way of typing orders (FILTRO_DIGITACAO_PEDIDO: "E" by sales team, as the volume
// data sets it, or "R" by sales region) set for one program's run and put back as it was when
// the object goes: every program shares the volume database.
class ModoDigitacao {
public:
    ModoDigitacao(db::Database& db, const QString& modo) : db_(db)
    {
        antes_ = db_.scalar(QStringLiteral("SELECT FILTRO_DIGITACAO_PEDIDO FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"));
        poe(db::Value(modo));
    }
    ~ModoDigitacao()
    {
        try {
            poe(antes_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "company 1's order typing mode not put back: %s\n", e.what());
        }
    }
    ModoDigitacao(const ModoDigitacao&) = delete;
    ModoDigitacao& operator=(const ModoDigitacao&) = delete;

private:
    void poe(const db::Value& modo)
    {
        db_.exec(QStringLiteral("UPDATE KORVA_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = :M WHERE CODIGO_EMPRESA = 1"),
                 {{QStringLiteral("M"), modo}});
    }
    db::Database& db_;
    db::Value antes_;
};

} // namespace korva::bench

/*
 * Builds the world a library test runs in and takes it down in reverse: a temporary database, a
 * host connection with its role enabled, scripted dialogs, then the started library. The SQL
 * helpers for the host all go through runHost on that one connection, so they see the same session
 * that sync() hands to the library.
 */
#include "tests/support/library_test.h"
#include "library/library.h"
#include <libpq-fe.h>
#include <stdexcept>

namespace korva::test {

static QString runHost(PGconn* conn, const QString& sql, const QStringList& values = {})
{
    // Owns the UTF-8 buffers that ptrs points into, so it must live until PQexecParams returns.
    std::vector<QByteArray> bytes;
    std::vector<const char*> ptrs;
    for (const QString& v : values)
        bytes.push_back(v.toUtf8());
    for (auto& b : bytes)
        ptrs.push_back(b.constData());
    PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
    auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("host SQL failed: " + msg);
    }
    // No row and a NULL both come back as an empty string, so callers cannot tell them apart.
    QString v = (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

void LibraryTest::SetUp()
{
    tdb = std::make_unique<TempDatabase>();
    hostConn = PQconnectdb(tdb->appConninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(hostConn), CONNECTION_OK) << PQerrorMessage(hostConn);
    runHost(hostConn, QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', $1)"), {cluster().rolePassword});
    dialogs = std::make_unique<ui::ScopedScriptedDialogs>();
    library::startLibrary();
}

void LibraryTest::TearDown()
{
    // The library goes first, while the dialogs, the connection and the database still exist.
    // googletest also runs TearDown after a failed SetUp, so hostConn may still be null below.
    library::libExit();
    dialogs.reset();
    if (hostConn)
        PQfinish(hostConn);
    hostConn = nullptr;
    tdb.reset();
}

void LibraryTest::writeSessionRows(const QList<QStringList>& rows)
{
    // A row {"X", "abc", "1"} is stored under the name "*BDE*X". Fields missing from a short row
    // are sent as empty strings, not as NULL.
    for (const QStringList& r : rows)
        runHost(hostConn, QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ($1, $2, $3)"),
                {QStringLiteral("*BDE*") + r.value(0), r.value(1), r.value(2)});
}

void LibraryTest::sync() { library::dbSync(hostConn); }

void LibraryTest::hostExec(const QString& sql) { runHost(hostConn, sql); }

QString LibraryTest::hostScalar(const QString& sql) { return runHost(hostConn, sql); }

} // namespace korva::test

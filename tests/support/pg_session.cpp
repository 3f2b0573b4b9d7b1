/*
 * Wraps one libpq connection whose last result is copied into members, so nothing from libpq has
 * to be freed by the test. run() does the work and replaces the stored value, error, SQLSTATE and
 * column on each call; value() turns a failure into an exception. app() connects and then enables
 * the role before handing the session out.
 */
#include "tests/support/pg_session.h"
#include "tests/support/temp_database.h"
#include <stdexcept>
#include <vector>

namespace korva::test {

PgSession::PgSession(const QString& conninfo)
{
    conn_ = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn_);
        // The destructor does not run when a constructor throws, so the connection is released
        // here, after its message has been copied.
        PQfinish(conn_);
        conn_ = nullptr;
        throw std::runtime_error("connection failed: " + msg);
    }
}

PgSession::~PgSession()
{
    // Null in a session that has been moved from; the new owner closes the connection.
    if (conn_)
        PQfinish(conn_);
}

PgSession PgSession::app(const TempDatabase& db)
{
    PgSession s(db.appConninfo());
    if (!enableAppRole(s))
        throw std::runtime_error("enabling the application role failed: " + s.error().toStdString());
    return s;
}

bool PgSession::run(const QString& sql, const QStringList& params)
{
    // Keeps the UTF-8 buffers alive for the pointers in values. Parameters are never NULL: an
    // empty string is sent as an empty string.
    std::vector<QByteArray> bytes;
    std::vector<const char*> values;
    for (const QString& p : params)
        bytes.push_back(p.toUtf8());
    for (const QByteArray& b : bytes)
        values.push_back(b.constData());
    PGresult* r = PQexecParams(conn_, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    const auto st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    first_ = (ok && st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    error_ = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
    // Errors raised by libpq itself, such as a lost connection, may carry no SQLSTATE, so the
    // field can be null even on failure.
    const char* state = ok ? nullptr : PQresultErrorField(r, PG_DIAG_SQLSTATE);
    sqlState_ = state ? QString::fromLatin1(state) : QString();
    // Cleared on each run, so a failure or a statement without rows leaves it empty. NULLs appear
    // as empty strings, which keeps one entry per row.
    column_.clear();
    if (ok && st == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            column_ << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return ok;
}

QString PgSession::value(const QString& sql, const QStringList& params)
{
    if (!run(sql, params))
        throw std::runtime_error("SQL failed: " + error_.toStdString() + "\n" + sql.toStdString());
    return first_;
}

bool enableAppRole(PgSession& s)
{
    return s.run(QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', $1)"), {cluster().rolePassword});
}

} // namespace korva::test

#pragma once
// A raw libpq session for tests that need a second (or third) connection of their own:
// concurrent writers, sessions that try to reach another's rows, role checks.
#include <QString>
#include <QStringList>
#include <libpq-fe.h>

namespace korva::test {

class TempDatabase;

class PgSession {
public:
    // Connects with a connection string; throws when the connection fails.
    explicit PgSession(const QString& conninfo);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    // Connects as the application login with the application role enabled.
    static PgSession app(const TempDatabase& db);

    // Runs SQL; true when it succeeded. The first column of the first row ("" for none) and the
    // error text are kept for value() and error().
    bool run(const QString& sql, const QStringList& params = {});
    // Runs SQL and throws (std::runtime_error) on failure; returns the first value.
    QString value(const QString& sql, const QStringList& params = {});
    const QString& error() const { return error_; }
    // SQLSTATE of the last failure ("" after a success).
    const QString& sqlState() const { return sqlState_; }
    // Every value of the first column of the last result.
    const QStringList& column() const { return column_; }
    PGconn* conn() const { return conn_; }

    PgSession(PgSession&& other) noexcept
        : conn_(other.conn_), first_(other.first_), error_(other.error_), sqlState_(other.sqlState_),
          column_(other.column_)
    {
        other.conn_ = nullptr;
    }

private:
    PGconn* conn_ = nullptr;
    QString first_;
    QString error_;
    QString sqlState_;
    QStringList column_;
};

// Enables the application role on a connection of a member login, as the library does.
bool enableAppRole(PgSession& s);

} // namespace korva::test

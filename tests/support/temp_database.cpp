/*
 * Gives each test a database of its own, cloned from a template and dropped when the object dies.
 * The settings come from the environment through cluster(), conninfo() turns them into connection
 * strings, and adminRun opens a short-lived superuser connection for each statement. Creating and
 * dropping go through the "postgres" database, because a database cannot be dropped from a
 * connection to itself.
 */
#include "tests/support/temp_database.h"
#include <QCoreApplication>
#include <QUuid>
#include <libpq-fe.h>
#include <stdexcept>

namespace korva::test {

static QString env(const char* name, const char* fallback = nullptr)
{
    QByteArray v = qgetenv(name);
    // A variable set to an empty string counts as missing: the fallback is used, or the call
    // throws.
    if (v.isEmpty()) {
        if (fallback)
            return QString::fromUtf8(fallback);
        throw std::runtime_error(std::string("test environment variable missing (run scripts/test): ") + name);
    }
    return QString::fromUtf8(v);
}

const Cluster& cluster()
{
    // Read once, at the first call, so later changes to the environment have no effect. If a
    // variable is missing the exception leaves it uninitialised, and the next call tries again.
    static Cluster c{env("KORVA_PGHOST", "127.0.0.1"), env("KORVA_PGPORT"), env("KORVA_ADMIN_PASSWORD"),
                     env("KORVA_APP_PASSWORD"), env("KORVA_ROLE_PASSWORD"), env("KORVA_TEST_TEMPLATE", "korva_template")};
    return c;
}

static QString quoteConn(const QString& v)
{
    QString s = v;
    // Backslashes must be doubled first, or those added before the quotes would be doubled as
    // well. The value a'b\c becomes 'a\'b\\c'.
    s.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString conninfo(const QString& dbname, const QString& user, const QString& password)
{
    const Cluster& c = cluster();
    // A single arg() call fills all places in one pass, so a password containing "%1" stays as it
    // is; chained calls would replace it.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 connect_timeout=10")
        .arg(c.host, c.port, quoteConn(dbname), quoteConn(user), quoteConn(password));
}

static void adminRun(const QString& db, const QString& sql, QString* firstValue = nullptr)
{
    PGconn* conn = PQconnectdb(conninfo(db, QStringLiteral("postgres"), cluster().adminPassword).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("admin connection failed: " + msg);
    }
    // PQexec accepts several statements separated by semicolons and returns the last result, so a
    // value asked for comes from the last one. CREATE DATABASE and DROP DATABASE have to be sent
    // alone, as they cannot run in a transaction block.
    PGresult* r = PQexec(conn, sql.toUtf8().constData());
    auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
        throw std::runtime_error("admin SQL failed: " + msg + "\n" + sql.toStdString());
    }
    if (firstValue)
        *firstValue = (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                          ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    PQfinish(conn);
}

TempDatabase::TempDatabase()
{
    // The process id and 12 hex digits keep parallel test runs apart, as in t_4321_0f3a9c1b2d4e.
    // Lower-case letters, digits and underscores need no quoting in the SQL below.
    name_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid())
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    // PostgreSQL refuses to copy a template while other sessions are connected to it, so no test
    // should keep a connection to the template open.
    adminRun(QStringLiteral("postgres"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name_, cluster().templateDb));
}

TempDatabase::~TempDatabase()
{
    // An exception leaving a destructor would end the whole test process, so a failed drop is
    // ignored and the database stays behind.
    try {
        // FORCE ends sessions that are still connected, which would otherwise make the drop fail.
        adminRun(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (...) {
    }
}

QString TempDatabase::appConninfo() const
{
    return conninfo(name_, QStringLiteral("korva_app"), cluster().appPassword);
}

QString TempDatabase::adminConninfo() const
{
    return conninfo(name_, QStringLiteral("postgres"), cluster().adminPassword);
}

void TempDatabase::admin(const QString& sql) const { adminRun(name_, sql); }

QString TempDatabase::adminScalar(const QString& sql) const
{
    QString v;
    adminRun(name_, sql, &v);
    return v;
}

} // namespace korva::test

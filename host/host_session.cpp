/*
 * Owns the libpq connection from login to closing and prepares it for the library. connect() has
 * to succeed before handOver(), which runs its statements on the same connection. Both return
 * false on failure and leave the reason in error.
 */
#include "host/host_session.h"
#include <QStringList>
#include <vector>
#include <libpq-fe.h>

HostSession::~HostSession() { disconnect(); }

bool HostSession::connect(const QString& conninfo)
{
    // A server that accepts the connection and never answers must not hold the start
    // for minutes: a time limit applies unless the connection string or PGCONNECT_TIMEOUT
    // sets one (the connection string's own settings come after ours and win).
    const QByteArray info = conninfo.toUtf8();
    const QByteArray timeout = QByteArray::number(kDefaultConnectTimeout);
    std::vector<const char*> keys, values;
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back(timeout.constData());
    }
    // The whole connection string travels as dbname, and the last argument of PQconnectdbParams,
    // 1, has it expanded in place. With "host=db connect_timeout=3" the 3 therefore replaces our
    // 10. Both arrays must end with a null pointer.
    keys.push_back("dbname");
    values.push_back(info.constData());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn = PQconnectdbParams(keys.data(), values.data(), 1);
    connectTimeout = 0;
    // Reads back the limit really in force, whether it came from the default, the string or the
    // environment, so that connectFailure() can name it.
    if (PQconninfoOption* options = conn ? PQconninfo(conn) : nullptr) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "connect_timeout") == 0 && o->val)
                connectTimeout = QByteArray(o->val).trimmed().toInt();
        PQconninfoFree(options);
    }
    // PQstatus reports a null connection as bad, so running out of memory ends here too. The error
    // text belongs to the connection and is copied before PQfinish.
    if (PQstatus(conn) != CONNECTION_OK) {
        error = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        PQfinish(conn);
        conn = nullptr;
        return false;
    }
    return true;
}

QString HostSession::connectFailure() const
{
    QString text = QStringLiteral("Não foi possível conectar ao banco de dados");
    if (connectTimeout > 0)
        text += QStringLiteral(" (tempo limite de conexão: %1 s)").arg(connectTimeout);
    return text + QStringLiteral(": ") + error;
}

// Runs one statement with text parameters, accepting it with or without returned rows. The error
// is written only on failure and holds just the server's primary message.
static bool run(PGconn* conn, const char* sql, const QStringList& values, QString& error)
{
    std::vector<QByteArray> bytes;
    std::vector<const char*> ptrs;
    for (const QString& v : values)
        bytes.push_back(v.toUtf8());
    for (auto& b : bytes)
        ptrs.push_back(b.constData());
    PGresult* r = PQexecParams(conn, sql, int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
    auto st = PQresultStatus(r);
    bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok)
        error = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(r);
    return ok;
}

// The role is enabled before the rows are written, and the first failing statement ends the work.
// The server value has the form host:port/database, such as db:5432/korva.
bool HostSession::handOver(int language, int company)
{
    const QString rolePassword = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (!run(conn, "SELECT korva.habilita_papel('KORVA_USER', $1)", {rolePassword}, error))
        return false;
    const QString server = QStringLiteral("%1:%2/%3").arg(QString::fromUtf8(PQhost(conn)), QString::fromUtf8(PQport(conn)),
                                                           QString::fromUtf8(PQdb(conn)));
    const QStringList rows[] = {
        {QStringLiteral("*BDE*SERVER NAME"), server, QStringLiteral("1")},
        {QStringLiteral("*BDE*USER NAME"), QString::fromUtf8(PQuser(conn)).toUpper(), QStringLiteral("2")},
        {QStringLiteral("*BDE*LANGUAGE"), QString::number(language), QStringLiteral("3")},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), QString::number(company), QStringLiteral("4")},
    };
    for (const QStringList& row : rows)
        if (!run(conn, "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ($1, $2, $3)", row, error))
            return false;
    return true;
}

// Clearing the pointer makes a second call harmless, such as the destructor's after an explicit
// disconnect.
void HostSession::disconnect()
{
    if (conn)
        PQfinish(conn);
    conn = nullptr;
}

#include "host/host_session.h"
#include <QStringList>
#include <libpq-fe.h>

HostSession::~HostSession() { disconnect(); }

bool HostSession::connect(const QString& conninfo)
{
    conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        conn = nullptr;
        return false;
    }
    return true;
}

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

bool HostSession::handOver(int language, int company)
{
    const QString rolePassword = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (!run(conn, "SELECT korva.confere_senha_papel('KORVA_USER', $1)", {rolePassword}, error) ||
        !run(conn, "SET ROLE korva_user", {}, error))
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

void HostSession::disconnect()
{
    if (conn)
        PQfinish(conn);
    conn = nullptr;
}

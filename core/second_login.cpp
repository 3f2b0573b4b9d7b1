/*
 * Opens further PostgreSQL connections that borrow the settings of a live main connection. The
 * live libpq handle is the source of those settings: secondConnectionInfo reads them back without
 * the login, and the two openers append the credentials they need, typed ones in openSecondLogin
 * and the main connection's own in abreSessaoPropria. Both hook in the after-connect steps before
 * they call open(). They differ on failure: openSecondLogin turns every exception into false,
 * while abreSessaoPropria lets it reach the caller.
 */
#include "core/second_login.h"
#include "core/data_module.h"
#include "platform/db/database.h"
#include "platform/app_error.h"
#include "platform/db/error.h"
#include <libpq-fe.h>

namespace korva::core {

// Backslashes are doubled before quotes are escaped; in the other order the backslash put before a
// quote would itself be doubled and the quote would end the value early. For example a'b\c becomes
// 'a\'b\\c'. An empty value becomes '' so that the keyword still has a value.
QString conninfoValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString secondConnectionInfo(const db::Database& main)
{
    PGconn* conn = main.handle();
    if (!conn)
        throw db::DbError(QStringLiteral("Banco de dados principal não conectado"), QStringLiteral("08003"));
    // libpq allocates this array, ends it with an entry whose keyword is null, and returns null
    // only when memory runs out. It has to be released with PQconninfoFree, after the values have
    // been copied into parts.
    PQconninfoOption* options = PQconninfo(conn);
    if (!options)
        throw db::DbError(QStringLiteral("Out of memory while reading the connection settings"), QStringLiteral("08001"));
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QByteArray key(o->keyword);
        // Whose login it is comes from the dialog; the time limit is our own.
        if (!o->val || key == "user" || key == "password" || key == "passfile" || key == "connect_timeout")
            continue;
        parts << QString::fromUtf8(key) + QLatin1Char('=') + conninfoValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return parts.join(QLatin1Char(' '));
}

bool openSecondLogin(db::Database& login, db::Database& main, const QString& user, const QString& password)
{
    try {
        // Closing first means that the early return below also leaves login closed.
        login.close();
        // Without a typed password the server could let the login in by a password file
        // or a trusted address: that proves nothing about the person at the keyboard.
        if (password.isEmpty() || user.trimmed().isEmpty())
            return false;
        // The edits go to a copy, so main keeps its own user name.
        QStringList params = main.params();
        bool found = false;
        for (QString& line : params)
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("USER NAME"), Qt::CaseInsensitive) == 0) {
                line = QStringLiteral("USER NAME=") + user;
                found = true;
            }
        if (!found)
            params << QStringLiteral("USER NAME=") + user;
        const QString conninfo = secondConnectionInfo(main);
        login.setParams(params);
        // The password test comes before the after-connect steps, so a session that was let in
        // without the password never runs them; the exception ends in the outer catch as false.
        login.afterConnect = [](db::Database& d) {
            if (!PQconnectionUsedPassword(d.handle()))
                throw db::DbError(QStringLiteral("O servidor aceitou o login sem a senha"), QStringLiteral("28P01"));
            afterConnectSteps(d);
        };
        // Database logins are lower case; the user name is shown in upper case.
        login.open(conninfo + QStringLiteral(" user=") + conninfoValue(user.toLower()) + QStringLiteral(" password=") +
                   conninfoValue(password) + QStringLiteral(" passfile=/dev/null connect_timeout=10"));
        return login.connected();
    } catch (...) {
        // Closing may throw as well, and the caller is promised a plain false.
        try {
            login.close();
        } catch (...) {
        }
        return false;
    }
}

} // namespace korva::core

namespace korva::core {

// The caller owns the open session. If anything throws on the way, the unique_ptr frees the
// unfinished one.
std::unique_ptr<db::Database> abreSessaoPropria(const QString& alias, const QStringList& extraParams)
{
    db::Database* main = db::Database::find(QStringLiteral("Data_Base"));
    if (!main || !main->connected())
        throw AppError(QStringLiteral("Banco de dados principal não conectado."));
    auto sessao = std::make_unique<db::Database>(alias);
    sessao->setObjectName(alias);
    sessao->setParams(main->params() + extraParams);
    sessao->afterConnect = [](db::Database& d) { afterConnectSteps(d); };
    QString conninfo = secondConnectionInfo(*main);
    if (const char* user = PQuser(main->handle()))
        conninfo += QStringLiteral(" user=") + conninfoValue(QString::fromUtf8(user));
    // An empty password is left out instead of being written as an empty value.
    if (const char* pass = PQpass(main->handle()); pass && *pass)
        conninfo += QStringLiteral(" password=") + conninfoValue(QString::fromUtf8(pass));
    sessao->open(conninfo);
    return sessao;
}

} // namespace korva::core

#pragma once
// A second database connection with typed credentials: the way a person proves who
// they are again before a sensitive operation goes on.
#include <QString>
#include <QStringList>
#include <memory>

namespace korva::db { class Database; }

namespace korva::core {

// Opens `login` to the server and database of `main`, with main's parameter list
// ("USER NAME" replaced by the typed user) and the library's after-connect steps.
// True when the database accepted the login by the typed password and the steps ran;
// an empty password, a login the server let in without the password, or any failure
// leaves the connection closed and the result false. The password is only handed to
// the server: it is neither kept nor shown nor logged (nor looked up in a password file).
bool openSecondLogin(db::Database& login, db::Database& main, const QString& user, const QString& password);

// Connection string for a second connection with the settings of main's connection
// (server, database, TLS, options ...) but neither its user nor its password.
QString secondConnectionInfo(const db::Database& main);

// Quotes a value for a libpq connection string.
QString conninfoValue(const QString& value);

} // namespace korva::core

namespace korva::core {

// A session of its own beside the main connection "Data_Base" (same login, settings and
// after-connect steps; `extraParams` added to its parameter list), for work that commits by
// itself without touching the main connection's pending transaction. Closed when freed.
std::unique_ptr<db::Database> abreSessaoPropria(const QString& alias, const QStringList& extraParams = {});

} // namespace korva::core

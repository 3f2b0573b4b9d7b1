#pragma once
// A second database connection with typed credentials: the way a person proves who
// they are again before a sensitive operation goes on.
#include <QString>

namespace korva::db { class Database; }

namespace korva::core {

// Opens `login` to the server and database of `main`, with main's parameter list
// ("USER NAME" replaced by the typed user) and the library's after-connect steps.
// True when the database accepted the login and the steps ran; on any failure the
// connection is closed and the result is false. The password is only handed to the
// server: it is neither kept nor shown nor logged.
bool openSecondLogin(db::Database& login, db::Database& main, const QString& user, const QString& password);

// Quotes a value for a libpq connection string.
QString conninfoValue(const QString& value);

} // namespace korva::core

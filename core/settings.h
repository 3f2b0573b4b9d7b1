#pragma once
#include <QString>

namespace korva::core {

// A setting of the installation: the environment variable NAME, else the first line of
// the file named by NAME_FILE, else of ~/.config/korva/<file> or /etc/korva/<file>.
// Empty when none is set. Values are never logged.
QString installationSetting(const char* name, const QString& file);

// The installation's password of the application role (KORVA_ROLE_PASSWORD, file
// "role-password").
QString rolePassword();

// The installation lets a mail login go to its SMTP server on a plain connection (a local
// relay): KORVA_SMTP_PLAIN_LOGIN, file "smtp-plain-login", set to 1.
bool smtpPlainLoginAllowed();

// The traceability library to load (KORVA_TRACEABILITY_LIBRARY, file
// "traceability-library"); empty when not set.
QString traceabilityLibrary();

// The libpq connection string of the database a unit's link names (KORVA_DBLINK_<NAME>,
// file "dblink-<name>"); empty when the link is not set up or its name is not a plain
// name (letters, digits, "_", "." and "-").
QString databaseLink(const QString& name);

} // namespace korva::core

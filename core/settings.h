#pragma once
#include <QString>

namespace korva::core {

// The installation's password of the application role. Read from the environment
// (KORVA_ROLE_PASSWORD), else from the file named by KORVA_ROLE_PASSWORD_FILE, else
// from ~/.config/korva/role-password or /etc/korva/role-password. Never logged.
QString rolePassword();

} // namespace korva::core

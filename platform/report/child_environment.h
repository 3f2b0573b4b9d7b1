#pragma once
// The environment of programs this process starts (the print spooler, the desktop's file
// opener): the process's own, without its secrets (database and role passwords, password
// files, tokens, keys), which those programs have no use for.
#include <QProcessEnvironment>
#include <QStringList>

namespace korva::report {

inline bool isSecretVariable(const QString& name)
{
    const QString n = name.toUpper();
    for (const char* part : {"PASSWORD", "PASSWD", "PASSPHRASE", "SECRET", "TOKEN", "CREDENTIAL"})
        if (n.contains(QLatin1String(part)))
            return true;
    return n == QLatin1String("PGPASSFILE") || n == QLatin1String("PGSSLKEY");
}

inline QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList names = env.keys();
    for (const QString& name : names)
        if (isSecretVariable(name))
            env.remove(name);
    return env;
}

} // namespace korva::report

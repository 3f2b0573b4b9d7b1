/*
 * Looks up installation settings, first in the environment and then in small text files. The named
 * getters pass their variable and file names to installationSetting, which reads afresh on every
 * call, so a changed file takes effect without a restart.
 */
#include "core/settings.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace korva::core {

static QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

QString installationSetting(const char* name, const QString& file)
{
    QByteArray env = qgetenv(name);
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    // Once NAME_FILE is set it decides: if that file is missing or its first line is blank, the
    // result is empty and the standard paths are not tried.
    QByteArray named = qgetenv((QByteArray(name) + "_FILE").constData());
    if (!named.isEmpty())
        return readFirstLine(QString::fromLocal8Bit(named));
    for (const QString& p : {QDir::homePath() + QStringLiteral("/.config/korva/") + file,
                             QStringLiteral("/etc/korva/") + file}) {
        QString v = readFirstLine(p);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

QString rolePassword() { return installationSetting("KORVA_ROLE_PASSWORD", QStringLiteral("role-password")); }

bool smtpPlainLoginAllowed()
{
    return installationSetting("KORVA_SMTP_PLAIN_LOGIN", QStringLiteral("smtp-plain-login")).trimmed() == QLatin1String("1");
}

QString traceabilityLibrary()
{
    return installationSetting("KORVA_TRACEABILITY_LIBRARY", QStringLiteral("traceability-library"));
}

QString databaseLink(const QString& name)
{
    // The name becomes part of a file name, so slashes are refused. "Filial-2.sul" gives
    // KORVA_DBLINK_FILIAL_2_SUL and dblink-filial-2.sul.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,60}$"));
    const QString n = name.trimmed();
    if (!plain.match(n).hasMatch() || n.startsWith(QLatin1Char('.')))
        return {};
    QString env = n.toUpper();
    env.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return installationSetting(("KORVA_DBLINK_" + env.toLatin1()).constData(), QStringLiteral("dblink-") + n.toLower());
}

} // namespace korva::core

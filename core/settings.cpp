#include "core/settings.h"
#include <QDir>
#include <QFile>

namespace korva::core {

static QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

QString rolePassword()
{
    QByteArray env = qgetenv("KORVA_ROLE_PASSWORD");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    QByteArray file = qgetenv("KORVA_ROLE_PASSWORD_FILE");
    if (!file.isEmpty())
        return readFirstLine(QString::fromLocal8Bit(file));
    for (const QString& p : {QDir::homePath() + QStringLiteral("/.config/korva/role-password"),
                             QStringLiteral("/etc/korva/role-password")}) {
        QString v = readFirstLine(p);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

} // namespace korva::core

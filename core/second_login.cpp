#include "core/second_login.h"
#include "core/data_module.h"
#include "platform/db/database.h"

namespace korva::core {

QString conninfoValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool openSecondLogin(db::Database& login, db::Database& main, const QString& user, const QString& password)
{
    try {
        login.close();
        QStringList params = main.params();
        bool found = false;
        for (QString& line : params)
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("USER NAME"), Qt::CaseInsensitive) == 0) {
                line = QStringLiteral("USER NAME=") + user;
                found = true;
            }
        if (!found)
            params << QStringLiteral("USER NAME=") + user;
        login.setParams(params);
        login.afterConnect = [](db::Database& d) { afterConnectSteps(d); };
        // Database logins are lower case; the user name is shown in upper case.
        login.open(main.connectionInfo() + QStringLiteral(" user=") + conninfoValue(user.toLower()) +
                   QStringLiteral(" password=") + conninfoValue(password) + QStringLiteral(" connect_timeout=10"));
        return login.connected();
    } catch (...) {
        try {
            login.close();
        } catch (...) {
        }
        return false;
    }
}

} // namespace korva::core

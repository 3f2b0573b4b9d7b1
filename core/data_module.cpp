#include "core/data_module.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>

namespace korva::core {

TDataModule_Library* DataModule_Library = nullptr;

void GridLocalizer::loadFromFile(const QString& path)
{
    // The languages are the file's sections, in the order the file lists them.
    languages.clear();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                languages << line.mid(1, line.size() - 2);
        }
    }
    fileName = path;
    if (languages.isEmpty()) {
        languageIndex = -1;
    } else {
        languageIndex = qBound(0, 1, int(languages.size()) - 1);
    }
    active = true;
}

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new db::Database(QStringLiteral("Data_Base"), this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Detaches only: a handle adopted from the host stays open.
    Database1->close();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString ini = QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
    if (QFileInfo::exists(ini))
        cxLocalizer.loadFromFile(ini);
}

void TDataModule_Library::Database1AfterConnect(db::Database& database) { afterConnectSteps(database); }

void afterConnectSteps(db::Database& database)
{
    db::Query q(database);
    // The role is enabled by the database only for a login that shows the installation's
    // role password (a wrong setting fails the connect); SET ROLE alone is refused.
    q.setSql({QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', :senha)")});
    q.paramByName(QStringLiteral("senha")).setAsString(rolePassword());
    q.execSql();
    q.setSql({QStringLiteral("SELECT KORVA.SET_NLS_PARAMETERS()")});
    q.execSql();

    double empresa = 1;
    const QString text = database.paramValue(QStringLiteral("DEFAULT COMPANY"));
    double parsed;
    if (!text.isEmpty() && db::parseUserNumber(text, parsed))
        empresa = parsed;
    q.setSql({QStringLiteral("SELECT KORVA.PKG_KORVA_SET_EMPRESA(:empresa)")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

} // namespace korva::core

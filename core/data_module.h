#pragma once
#include "platform/db/database.h"
#include <QObject>
#include <QStringList>

namespace korva::core {

// Languages of the user interface.
enum Language { Portuguese = 1, Spanish = 2, English = 3 };

// Translation dispatcher: the active language of the library's screens.
struct LanguageDispatcher {
    QStringList languages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    int activeLanguage = Portuguese;
};

// Translations of the grid's own texts, loaded from "traducaodevexpress.ini" in the
// executable's folder when it exists.
struct GridLocalizer {
    QStringList languages;
    int languageIndex = -1;
    bool active = false;
    QString fileName;
    void loadFromFile(const QString& path);
};

// The library's data module: the one database all queries use ("Data_Base").
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    db::Database* Database1;
    LanguageDispatcher siLangDispatcher_Main;
    GridLocalizer cxLocalizer;

    void DataModuleCreate();
    // After every attachment: enable the application role, set the language
    // settings and the session's current company.
    void Database1AfterConnect(db::Database& database);
};

extern TDataModule_Library* DataModule_Library;

// Runs the after-connect steps on any connection (second logins use them too).
void afterConnectSteps(db::Database& database);

} // namespace korva::core

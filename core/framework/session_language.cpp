/*
 * Keeps the session's language and the Qt translator that goes with it in two function-local
 * statics, and picks texts by that language.
 */
#include "core/framework/session_language.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korva::framework {

namespace {

int& languageRef()
{
    static int language = 0;
    return language;
}

// The translator this library installed, if any.
QTranslator*& installedRef()
{
    static QTranslator* installed = nullptr;
    return installed;
}

} // namespace

int sessionLanguage()
{
    return languageRef();
}

bool setSessionLanguage(int language)
{
    languageRef() = language >= 0 && language < 3 ? language : 0;
    QTranslator*& installed = installedRef();
    // The old translator goes before the new one is loaded, so a failed load leaves Qt with its
    // built-in English.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Without an application object nothing is installed, so after a call that early Qt's own
    // texts need another one later.
    if (languageRef() == 2 || !QCoreApplication::instance())
        return true;   // Qt speaks English by itself
    const QString file = languageRef() == 1 ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR");
    auto* translator = new QTranslator;
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

QString sessionText(const char* portuguese, const char* spanish, const char* english)
{
    const char* texts[3] = {portuguese, spanish, english};
    // The index stays inside the array because setSessionLanguage stores just 0, 1 or 2.
    return QString::fromUtf8(texts[sessionLanguage()]);
}

} // namespace korva::framework

/*
 * Sends one XML text through a shared library that is loaded at call time. EnvioXMLSafeTraceDLL
 * resolves the path, loads the file, looks up the entry point and calls it; once loading has
 * succeeded, Handle unloads the library on return and on a thrown error alike. Failures go through
 * falha, which never returns, so the code after a check can rely on it.
 */
#include "manifests/monitoring/traceability_library.h"
#include "core/settings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

namespace korva::manifests::monitoring {

namespace {

using EnvioXML = const char* (*)(const char*, const char*, const char*, const char*);

struct Handle {
    void* h;
    ~Handle() { dlclose(h); }
};

[[noreturn]] void falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

QString pastaDoExecutavel()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot give its directory, so the process's own link is
    // followed instead.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

} // namespace

QString caminhoBibliotecaSafeTrace()
{
    const QString setting = core::traceabilityLibrary();
    if (!setting.isEmpty())
        return setting;
    return QDir(pastaDoExecutavel()).absoluteFilePath(QStringLiteral("libsafetrace.so"));
}

std::optional<QString> EnvioXMLSafeTraceDLL(const QString& url, const QString& xml, const QString& login,
                                            const QString& senha)
{
    const QString caminho = caminhoBibliotecaSafeTrace();
    // Only an absolute path is loaded: a bare name would be looked up in the loader's search path.
    if (!QFileInfo(caminho).isAbsolute() || !QFileInfo(caminho).isFile())
        falha(QStringLiteral("DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique."));
    // RTLD_NOW makes unresolved symbols fail here rather than during the call; RTLD_LOCAL keeps
    // the library's symbols out of later lookups by others.
    void* h = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        falha(QString::fromLocal8Bit(dlerror()));
    Handle handle{h};
    // Clears any older error, so the text read after dlsym belongs to that lookup.
    dlerror();
    auto envio = reinterpret_cast<EnvioXML>(dlsym(h, "envioXML"));
    if (!envio)
        falha(QStringLiteral("Falha na comunicação com o WebService Safe Trace ") + QString::fromLocal8Bit(dlerror()));
    const QByteArray u = url.toUtf8(), x = xml.toUtf8(), l = login.toUtf8(), s = senha.toUtf8();
    const char* resposta = nullptr;
    try {
        resposta = envio(u.constData(), x.constData(), l.constData(), s.constData());
    } catch (const std::exception& e) {
        falha(QStringLiteral("Falha na comunicação com o WebService Safe Trace ") + QString::fromUtf8(e.what()));
    }
    if (!resposta)
        return std::nullopt;
    return QString::fromUtf8(resposta);   // copied before the library goes away
}

} // namespace korva::manifests::monitoring

#pragma once
#include <QString>
#include <optional>

namespace korva::manifests::monitoring {

// The traceability library's file: the installation's setting, else libsafetrace.so
// beside the running executable. Always an absolute path.
QString caminhoBibliotecaSafeTrace();

// Hands one order's XML to the traceability library (its entry point envioXML, loaded for
// this call alone and unloaded whatever happens). Texts travel in UTF-8. Returns the
// library's answer, copied before unloading; nullopt when it answered nothing at all.
// A missing file, a failed load or a missing entry point is raised as an error.
std::optional<QString> EnvioXMLSafeTraceDLL(const QString& url, const QString& xml, const QString& login,
                                            const QString& senha);

} // namespace korva::manifests::monitoring

/*
 * Opens the shared library and looks up its entry points, all of which must be present for load()
 * to succeed.
 */
#include "host/library_loader.h"
#include <dlfcn.h>

LibraryLoader::~LibraryLoader() { unload(); }

bool LibraryLoader::load(const QString& path)
{
    // RTLD_NOW resolves the library's undefined functions now, so a missing one fails here and not
    // at a later call.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = QString::fromLocal8Bit(dlerror());
        return false;
    }
    auto resolve = [this](const char* name) -> void* {
        void* p = dlsym(handle_, name);
        // Keeps the first missing name; later ones don't overwrite it.
        if (!p && error_.isEmpty())
            error_ = QStringLiteral("Entry point %1 not found in the library").arg(QLatin1String(name));
        return p;
    };
    DBSync = reinterpret_cast<DBSyncFn>(resolve("DBSync"));
    executa_romaneio = reinterpret_cast<ExecutaRomaneioFn>(resolve("executa_romaneio"));
    show_order_entry = reinterpret_cast<ExecutaRomaneioFn>(resolve("show_order_entry"));
    ex_impressao_frete_ctrc_moratel = reinterpret_cast<PrintFn>(resolve("ex_impressao_frete_ctrc_moratel"));
    ex_Impressao_Frete_CTRC_Colmenta = reinterpret_cast<PrintFn>(resolve("ex_Impressao_Frete_CTRC_Colmenta"));
    LibExit = reinterpret_cast<LibExitFn>(resolve("LibExit"));
    if (!error_.isEmpty()) {
        unload();
        return false;
    }
    return true;
}

// The entry points are cleared because they refer to code that may no longer be mapped. The error
// text stays, since load() calls this before its caller reads it.
void LibraryLoader::unload()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    DBSync = nullptr;
    executa_romaneio = nullptr;
    show_order_entry = nullptr;
    ex_impressao_frete_ctrc_moratel = ex_Impressao_Frete_CTRC_Colmenta = nullptr;
    LibExit = nullptr;
}

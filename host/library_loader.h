#pragma once
#include <QString>

// The library as the host sees it: a shared object with its C entry points.
class LibraryLoader {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using ExecutaRomaneioFn = void (*)(void*, bool);
    using PrintFn = void (*)(void*);
    using LibExitFn = void (*)();

    ~LibraryLoader();
    // Loads the library and resolves every entry point; false with error() set on failure.
    bool load(const QString& path);
    void unload();
    const QString& error() const { return error_; }

    DBSyncFn DBSync = nullptr;
    ExecutaRomaneioFn executa_romaneio = nullptr;
    ExecutaRomaneioFn show_order_entry = nullptr;
    PrintFn ex_impressao_frete_ctrc_moratel = nullptr;
    PrintFn ex_Impressao_Frete_CTRC_Colmenta = nullptr;
    LibExitFn LibExit = nullptr;

private:
    void* handle_ = nullptr;
    QString error_;
};

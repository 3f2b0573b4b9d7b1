#pragma once
#include <QMainWindow>
#include <functional>

class LibraryLoader;
class QMenu;
class TF_Fretes_CTRC;
typedef struct pg_conn PGconn;

// The host's main window: its menu reaches the library's entry points.
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    HostMainWindow(LibraryLoader& lib, QWidget* parent = nullptr);
    QMenu* manifestsMenu = nullptr;
    QMenu* freightMenu = nullptr;

    void openManifests(bool modal);

    // The host's freight-bill screen (created on first use over conn) and its prints.
    PGconn* conn = nullptr;
    TF_Fretes_CTRC* freightBills();
    void printFreightBills(bool moratel);

private:
    LibraryLoader& lib_;
    TF_Fretes_CTRC* freightBills_ = nullptr;
};

// Runs a call into the library, reporting a failure in a message box.
bool callLibrary(QWidget* parent, const std::function<void()>& fn);

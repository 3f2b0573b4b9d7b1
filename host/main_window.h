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
    QMenu* ordersMenu = nullptr;
    QMenu* freightMenu = nullptr;

    void openManifests(bool modal);
    // bulletin: a return bulletin to invoice again (0: the ordinary order entry).
    void openOrderEntry(bool modal, long long bulletin = 0);

    // The host's freight-bill screen (created on first use over conn) and its prints.
    PGconn* conn = nullptr;
    TF_Fretes_CTRC* freightBills();
    void printFreightBills(bool moratel);

private:
    LibraryLoader& lib_;
    TF_Fretes_CTRC* freightBills_ = nullptr;
};

// Runs a call into the library, reporting a failure in the host's error box.
bool callLibrary(QWidget* parent, const std::function<void()>& fn);

// The host's own error box (the library's dialog service is not the host's to use).
// A test installs its own; null restores the standard box. Returns the previous one.
using HostErrorBox = std::function<void(QWidget* parent, const QString& text)>;
void showHostError(QWidget* parent, const QString& text);
HostErrorBox setHostErrorBox(HostErrorBox box);

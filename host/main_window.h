#pragma once
#include <QMainWindow>
#include <functional>

class LibraryLoader;
class QMenu;

// The host's main window: its menu reaches the library's entry points.
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    HostMainWindow(LibraryLoader& lib, QWidget* parent = nullptr);
    QMenu* manifestsMenu = nullptr;
    QMenu* freightMenu = nullptr;

    void openManifests(bool modal);

private:
    LibraryLoader& lib_;
};

// Runs a call into the library, reporting a failure in a message box.
bool callLibrary(QWidget* parent, const std::function<void()>& fn);

#include "host/main_window.h"
#include "host/library_loader.h"
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <functional>

bool callLibrary(QWidget* parent, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        QMessageBox::critical(parent, QStringLiteral("Korva"), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(parent, QStringLiteral("Korva"), QStringLiteral("Falha desconhecida na biblioteca."));
    }
    return false;
}

HostMainWindow::HostMainWindow(LibraryLoader& lib, QWidget* parent) : QMainWindow(parent), lib_(lib)
{
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("Korva ERP"));
    resize(800, 500);
    auto* label = new QLabel(QStringLiteral("Korva ERP — Logística"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);

    manifestsMenu = menuBar()->addMenu(QStringLiteral("&Romaneios"));
    manifestsMenu->setObjectName(QStringLiteral("MenuRomaneios"));
    QAction* modal = manifestsMenu->addAction(QStringLiteral("Romaneios (&modal)"));
    modal->setObjectName(QStringLiteral("RomaneiosModal"));
    connect(modal, &QAction::triggered, this, [this] { openManifests(true); });
    QAction* modeless = manifestsMenu->addAction(QStringLiteral("Romaneios (&não modal)"));
    modeless->setObjectName(QStringLiteral("RomaneiosNaoModal"));
    connect(modeless, &QAction::triggered, this, [this] { openManifests(false); });
    freightMenu = menuBar()->addMenu(QStringLiteral("&Fretes"));
    freightMenu->setObjectName(QStringLiteral("MenuFretes"));
    QAction* quit = menuBar()->addAction(QStringLiteral("Sai&r"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void HostMainWindow::openManifests(bool modal)
{
    callLibrary(this, [&] { lib_.executa_romaneio(nullptr, modal); });
}

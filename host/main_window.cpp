/*
 * Menu choices become calls on the LibraryLoader, and callLibrary stands between the two so that
 * an exception thrown by the library ends as a message and a false result instead of reaching Qt's
 * event loop. Messages go through one replaceable error box shared by showHostError and
 * setHostErrorBox. The freight-bill screen is the host's own: freightBills builds it on demand
 * once conn has been set, and printFreightBills hands that same object to the library. Until conn
 * is set, the freight menu's actions do nothing.
 */
#include "host/main_window.h"
#include "host/freight_bill_form.h"
#include "host/library_loader.h"
#include "platform/ui/window_placement.h"
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <functional>
#include <memory>

namespace {
// Hands out a reference to the single slot, so setHostErrorBox can replace what showHostError will
// call. An empty function in it means the standard message box.
HostErrorBox& errorBox()
{
    static HostErrorBox box;
    return box;
}
} // namespace

void showHostError(QWidget* parent, const QString& text)
{
    if (errorBox())
        errorBox()(parent, text);
    else
        QMessageBox::critical(parent, QStringLiteral("Korva"), text);
}

HostErrorBox setHostErrorBox(HostErrorBox box)
{
    // A moved-from std::function has an unspecified content, so the slot must be assigned right
    // after. Passing the returned value back in later restores the earlier box.
    HostErrorBox previous = std::move(errorBox());
    errorBox() = std::move(box);
    return previous;
}

// True means fn ran to its end. A failure has already been shown to the user when false comes
// back, so callers need not report it again.
bool callLibrary(QWidget* parent, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        showHostError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        showHostError(parent, QStringLiteral("Falha desconhecida na biblioteca."));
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
    ordersMenu = menuBar()->addMenu(QStringLiteral("&Pedidos"));
    ordersMenu->setObjectName(QStringLiteral("MenuPedidos"));
    QAction* orderEntry = ordersMenu->addAction(QStringLiteral("Digitação Pedido Venda"));
    orderEntry->setObjectName(QStringLiteral("DigitacaoPedidoVenda"));
    connect(orderEntry, &QAction::triggered, this, [this] { openOrderEntry(true); });
    freightMenu = menuBar()->addMenu(QStringLiteral("&Fretes"));
    freightMenu->setObjectName(QStringLiteral("MenuFretes"));
    QAction* bills = freightMenu->addAction(QStringLiteral("&Conhecimentos de transporte"));
    bills->setObjectName(QStringLiteral("ConhecimentosTransporte"));
    connect(bills, &QAction::triggered, this, [this] {
        // Null means there is no connection yet, which is silent, or that creation failed, which
        // callLibrary has already reported.
        if (TF_Fretes_CTRC* f = freightBills()) {
            f->show();
            f->raise();
        }
    });
    QAction* moratel = freightMenu->addAction(QStringLiteral("Imprimir CTRC (&Moratel)"));
    moratel->setObjectName(QStringLiteral("ImprimeCTRCMoratel"));
    connect(moratel, &QAction::triggered, this, [this] { printFreightBills(true); });
    QAction* colmenta = freightMenu->addAction(QStringLiteral("Imprimir CTRC (C&olmenta)"));
    colmenta->setObjectName(QStringLiteral("ImprimeCTRCColmenta"));
    connect(colmenta, &QAction::triggered, this, [this] { printFreightBills(false); });
    QAction* quit = menuBar()->addAction(QStringLiteral("&Sair"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // Every other window opens below this menu.
    korva::ui::setHostMenuBar(menuBar());
}

void HostMainWindow::openManifests(bool modal)
{
    callLibrary(this, [&] { lib_.executa_romaneio(nullptr, modal); });
}

void HostMainWindow::openOrderEntry(bool modal, long long bulletin)
{
    // The pointer leads to this function's own parameter and is good just for the duration of the
    // call; the exported show_order_entry copies the number out at once. Bulletin 57 is sent as a
    // pointer to 57, while 0 or a negative number is sent as null and opens the ordinary order
    // entry.
    callLibrary(this, [&] { lib_.show_order_entry(bulletin > 0 ? &bulletin : nullptr, modal); });
}

TF_Fretes_CTRC* HostMainWindow::freightBills()
{
    if (!freightBills_ && conn) {
        callLibrary(this, [&] {
            // The unique_ptr holds the form until localiza has succeeded. If that throws, the form
            // is deleted and freightBills_ stays null, so the next call tries again from the
            // start.
            auto form = std::make_unique<TF_Fretes_CTRC>(conn, this);
            form->localiza();
            freightBills_ = form.release();
        });
    }
    return freightBills_;
}

// The form is converted to QObject* before it becomes void*, because a void* keeps no type and a
// base class may lie at another address than the whole object. The receiver must cast it back to
// exactly QObject*.
void HostMainWindow::printFreightBills(bool moratel)
{
    TF_Fretes_CTRC* form = freightBills();
    if (!form)
        return;
    // The library receives the form object itself and reads its parts by name.
    void* formObject = static_cast<QObject*>(form);
    callLibrary(this, [&] {
        if (moratel)
            lib_.ex_impressao_frete_ctrc_moratel(formObject);
        else
            lib_.ex_Impressao_Frete_CTRC_Colmenta(formObject);
    });
}

/*
 * Holds the library's life cycle: startLibrary builds the shared objects and wires the subsystems,
 * dbSync puts the host's connection under them, the two screen functions open forms, and libExit
 * takes everything down. libraryApp doubles as the mark that the library is started, so start and
 * exit can be called repeatedly. Both screens go through openScreen, which frees a modal form
 * itself, while modeless ones are remembered in appForms until libExit. The data module must exist
 * before a session is adopted, which is why dbSync starts the library first.
 */
#include "library/library.h"
#include "core/U_Erro.h"
#include "core/framework/session_language.h"
#include "core/framework/C_FiltroGlobal.h"
#include "core/framework/C_PesquisaGlobal.h"
#include "core/framework/C_PesquisaGlobal2.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/C_PesquisaGlobal5Report.h"
#include "core/framework/U_Listagem.h"
#include "core/data_module.h"
#include "core/shared_routines.h"
#include "library/loading_dialogs_wiring.h"
#include "library/payments_wiring.h"
#include "library/reinvoice_wiring.h"
#include "library/approvals_wiring.h"
#include "library/order_entry_wiring.h"
#include "manifests/U_Romaneio.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include <QTimer>
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QPointer>
#include <libpq-fe.h>

namespace korva::library {

using namespace korva::core;

std::function<QDateTime()> localClock;

namespace {

// Owner of everything the library creates for its whole life (its "application object").
QObject* libraryApp = nullptr;
// Top-level forms that belong to the library's application object (modeless manifests).
QList<QPointer<QWidget>> appForms;

// The reference is cleared before the delete, so code that runs during destruction finds null and
// not a dying object. A null reference is harmless.
template <class T> void freeRef(T*& ref)
{
    T* obj = ref;
    ref = nullptr;
    delete obj;
}

// Same order as freeRef, but the form is released through its own free().
template <class T> void freeForm(T*& ref)
{
    T* obj = ref;
    ref = nullptr;
    if (obj)
        obj->free();
}

} // namespace

void startLibrary()
{
    if (libraryApp)
        return;
    libraryApp = new QObject;
    libraryApp->setObjectName(QStringLiteral("LibraryApplication"));
    framework::F_PesquisaGlobal = ui::Form::create<framework::TF_PesquisaGlobal>();
    framework::F_PesquisaGlobal2 = ui::Form::create<framework::TF_PesquisaGlobal2>();
    framework::F_PesquisaGlobal5 = ui::Form::create<framework::TF_PesquisaGlobal5>();
    framework::F_PesquisaGlobal5Report = ui::Form::create<framework::TF_PesquisaGlobal5Report>();
    F_Erro = new TF_Erro;
    DataModule_Library = new TDataModule_Library(libraryApp);
    db::formatSettings().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    framework::registerFilterDialogs();
    framework::registerListings();
    wireOrderEntryServices();
    wireLoadingDialogs();
    wirePayments();
    wireApprovals();
    wireReinvoice();
}

void dbSync(void* hostConnection)
{
    startLibrary();
    ui::setExceptionHandler([](QObject* sender, const std::exception& e) { F_Erro->Translate(sender, e); });
    db::Database* d = DataModule_Library->Database1;
    // On a repeated call the datasets still belong to the previous session, so they are closed
    // before the connection is replaced.
    d->closeDatasets();
    d->close();
    d->adopt(static_cast<PGconn*>(hostConnection));
    // Reading the session parameters needs a working connection, yet they are set while it is
    // closed. Hence the same host connection is adopted twice, once for the reading and once with
    // the parameters in place. Empty lines are dropped: "A=1", a blank line and "B=2" give two
    // parameters.
    const QString text = LeParametrosSessao();
    d->close();
    d->setParams(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    d->adopt(static_cast<PGconn*>(hostConnection));

    bool ok = false;
    // A missing, non-numeric or out-of-range LANGUAGE falls back to 1. The dispatcher counts from
    // 1 and setSessionLanguage from 0, so " 3 " gives 3 and 2, while "7" gives 1 and 0.
    int language = d->paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main.activeLanguage = ok && language >= 1 && language <= 3 ? language : 1;
    // The record forms' own texts follow the dispatcher (0 Portuguese, 1 Spanish, 2 English).
    framework::setSessionLanguage(DataModule_Library->siLangDispatcher_Main.activeLanguage - 1);
}

namespace {

// Modal: the clock check, the form shown and freed; modeless: the form shown.
void openScreen(ui::Form* form, bool modal, const std::function<void()>& clearGlobal)
{
    // Read before the branch, so a failure to get the server's time also stops a modeless opening,
    // although the comparison is made for modal ones alone.
    const QDateTime server = RetornaDataServidor();
    const QDateTime local = localClock ? localClock() : QDateTime::currentDateTime();
    if (modal) {
        static const qint64 threeHours = 3 * 3600;
        // The limits themselves are accepted: with the server at 12:00, a local clock from 09:00
        // to 15:00 opens the form, while 08:59 or 15:01 brings the warning in its place. Either
        // way the form is then freed.
        if (server.addSecs(-threeHours) > local || server.addSecs(threeHours) < local)
            ui::message(QStringLiteral("Data/hora do servidor é muito diferente do computador local."), QString(),
                        ui::MsgKind::Warning, {ui::Ok});
        else
            ui::showModal(form);
        // The global must let go of the form before it is freed, or it would be left dangling.
        clearGlobal();
        form->free();
    } else {
        form->show();
    }
}

} // namespace

// The global is cleared just when it still points to this form, since another manifest list may
// have been opened and taken it over meanwhile.
void AbreRomaneio(manifests::TF_Romaneio* form, bool modal)
{
    openScreen(form, modal, [form] {
        if (manifests::F_Romaneio == form)
            manifests::F_Romaneio = nullptr;
    });
}

void showOrderEntry(bool modal, long long bulletin)
{
    startLibrary();
    auto* form = ui::Form::create<orders::TF_DigitacaoPedido>();
    orders::F_DigitacaoPedido = form;
    // The list's showing makes it the order-entry screen ("CA"); the bulletin mode is set right after.
    if (bulletin > 0)
        QTimer::singleShot(0, form, [form, bulletin] {
            // The timer is bound to the form, so this does not run if the form is destroyed first.
            form->origem = QStringLiteral("BO");
            form->idBoletimOcorrenciaDev = db::Value(qint64(bulletin));
        });
    // Must come before the opening, so that libExit can still delete the form if showing it
    // throws. The entry is a QPointer and turns null by itself when the form is destroyed earlier.
    if (!modal)
        appForms << form;
    auto clear = [form] {
        if (orders::F_DigitacaoPedido == form)
            orders::F_DigitacaoPedido = nullptr;
    };
    try {
        openScreen(form, modal, clear);
    } catch (...) {
        // Freeing is the last step of openScreen, so after an exception a modal form is still
        // alive and is freed here. A modeless one stays in appForms for libExit.
        if (modal) {
            clear();
            form->free();
        }
        throw;
    }
}

void executaRomaneio(bool modal)
{
    startLibrary();
    auto* form = ui::Form::create<manifests::TF_Romaneio>();
    manifests::F_Romaneio = form;
    if (!modal)
        appForms << form;
    try {
        AbreRomaneio(form, modal);
    } catch (...) {
        if (modal) {
            if (manifests::F_Romaneio == form)
                manifests::F_Romaneio = nullptr;
            form->free();
        }
        throw;
    }
}

void libExit()
{
    if (!libraryApp)
        return;
    // The handler uses F_Erro, so it is removed before that object is deleted.
    ui::setExceptionHandler({});
    freeForm(framework::F_PesquisaGlobal);
    freeForm(framework::F_PesquisaGlobal2);
    freeForm(framework::F_PesquisaGlobal5);
    freeRef(F_Erro);
    freeRef(DataModule_Library);
    // The application object goes last, with what it still owns, so that the
    // library can be unloaded.
    for (auto& f : appForms)
        delete f.data();
    // Entries whose form was already gone gave null above, and deleting null does nothing.
    appForms.clear();
    freeForm(framework::F_PesquisaGlobal5Report);
    manifests::F_Romaneio = nullptr;
    unwireOrderEntryServices();
    unwireLoadingDialogs();
    unwirePayments();
    unwireApprovals();
    unwireReinvoice();
    delete libraryApp;
    // With the mark back to null, a later startLibrary builds everything anew and a second libExit
    // returns at once.
    libraryApp = nullptr;
}

} // namespace korva::library

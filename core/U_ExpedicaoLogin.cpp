/*
 * Asks for a user name and password and tries them by opening Database_Login through
 * openSecondLogin. fieldEvent turns focus changes and Escape into the field handlers, so leaving a
 * filled password field already presses OK. The verdict is left in Conectou, which the caller
 * reads after the modal showing together with the text in Usuario. FormClose closes the second
 * connection, so it does not outlast the dialog.
 */
#include "core/U_ExpedicaoLogin.h"
#include "core/U_Login_Confirmacao.h"
#include "core/second_login.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace korva::core {

TF_ExpedicaoLogin* F_ExpedicaoLogin = nullptr;

TF_ExpedicaoLogin::TF_ExpedicaoLogin(QWidget* parent) : framework::TFilter(parent)
{
    setObjectName(QStringLiteral("F_ExpedicaoLogin"));
    setWindowTitle(QStringLiteral("Login"));

    const LoginFields f = buildLoginFields(this, body(), QStringLiteral("&Usuário"), QStringLiteral("&Senha"));
    Label1 = f.Label1;
    Label2 = f.Label2;
    Label3 = f.Label3;
    Usuario = f.Usuario;
    Senha = f.Senha;

    Database_Login = std::make_unique<db::Database>(QStringLiteral("Database_Login"));
    watchFields(this, {Usuario, Senha}, [this](QObject* obj, QEvent* e) { return fieldEvent(obj, e); });
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin()
{
    // Cleared only while it still points here; another instance may have taken its place.
    if (F_ExpedicaoLogin == this)
        F_ExpedicaoLogin = nullptr;
}

bool TF_ExpedicaoLogin::fieldEvent(QObject* obj, QEvent* e)
{
    if (obj == Usuario || obj == Senha) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            ui::guarded(this, [this] { FormKeyDown(Qt::Key_Escape); });
            // The key is consumed, so the dialog's own Escape handling does not follow the Cancel
            // click.
            return true;
        }
        if (e->type() == QEvent::FocusOut) {
            // Leaving a field inside the dialog; not a message box taking the focus.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                if (obj == Usuario)
                    ui::guarded(this, [this] { UsuarioExit(); });
                else
                    ui::guarded(this, [this] { SenhaExit(); });
            }
        }
    }
    return false;
}

void TF_ExpedicaoLogin::FormShow()
{
    // The session's user is filled in, leaving only the password to type. Conectou is reset so
    // that a success from an earlier showing cannot count for this one.
    Usuario->setText(RetornaUsuario());
    Senha->setFocus();
    Conectou = false;
}

void TF_ExpedicaoLogin::FormClose(ui::CloseAction& /*action*/)
{
    Database_Login->close();
}

void TF_ExpedicaoLogin::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        B_Cancela->click();
}

void TF_ExpedicaoLogin::UsuarioExit()
{
    Usuario->setText(Usuario->text().toUpper());
}

void TF_ExpedicaoLogin::SenhaExit()
{
    // An empty password is not tried, so the user can move back to the name without an error
    // message.
    if (!Senha->text().isEmpty())
        B_OK->click();
}

void TF_ExpedicaoLogin::B_OKClick()
{
    bool ok = false;
    try {
        db::Database* main = db::Database::find(QStringLiteral("Data_Base"));
        // A missing Data_Base and an exception both count as a refused login and get the same
        // message.
        ok = main && openSecondLogin(*Database_Login, *main, Usuario->text(), Senha->text());
    } catch (...) {
        ok = false;
    }
    if (ok) {
        Conectou = true;
        // Taken from RetornaUsuario, not from the field; a caller who needs the typed name reads
        // Usuario.
        Current_User = RetornaUsuario();
        Codigo_User = RetornaCodigoUsuario();
        close();
        return;
    }
    Conectou = false;
    ui::message(QStringLiteral("Senha e usuário não combinam !"), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    Current_User.clear();
    retryPassword(Senha);
}

} // namespace korva::core

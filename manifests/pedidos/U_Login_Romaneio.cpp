/*
 * Confirms the current user's password by opening a second database connection with it.
 * FormActivate fills in the user name, B_OKClick tries the login, and Connected together with the
 * modal result carries the outcome to the caller. A failed try leaves the dialog open for another.
 * Code that uses Database_Login has to keep the dialog alive meanwhile.
 */
#include "manifests/pedidos/U_Login_Romaneio.h"
#include "core/U_Login_Confirmacao.h"
#include "core/second_login.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva::manifests {

TF_Login_Romaneio* F_Login_Romaneio = nullptr;

TF_Login_Romaneio::TF_Login_Romaneio(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Login_Romaneio"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    keyPreview = true;
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Digite o nome e a Senha do Usuário"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    l->addWidget(Label1);
    auto* campos = new QFormLayout;
    EDT_Usuario = new QLineEdit(this);
    EDT_Usuario->setObjectName(QStringLiteral("EDT_Usuario"));
    // The name cannot be edited: the password is checked for the user that FormActivate puts here.
    EDT_Usuario->setEnabled(false);
    EDT_Senha = new QLineEdit(this);
    EDT_Senha->setObjectName(QStringLiteral("EDT_Senha"));
    EDT_Senha->setEchoMode(QLineEdit::Password);
    EDT_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    core::keepCase(EDT_Senha, false);
    campos->addRow(QStringLiteral("Usuário"), EDT_Usuario);
    campos->addRow(QStringLiteral("Senha"), EDT_Senha);
    l->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    B_OK = new QPushButton(QStringLiteral("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    // Auto-default buttons can take Enter by themselves in a Qt dialog; with that off, Enter is
    // left to FormKeyPress.
    B_OK->setAutoDefault(false);
    B_Cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Cancela->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(B_OK);
    botoes->addWidget(B_Cancela);
    l->addLayout(botoes);

    Q_ServerName = new db::Query(this);
    Q_ServerName->setObjectName(QStringLiteral("Q_ServerName"));
    Q_ServerName->setSql({QStringLiteral("SELECT 'X' DUMMY")});
    Database_Login = std::make_unique<db::Database>(QStringLiteral("Database_Login"));
    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
}

TF_Login_Romaneio::~TF_Login_Romaneio()
{
    // The second connection lives as long as the dialog.
    Database_Login->close();
    // The global is cleared only when it points here, so destroying one dialog does not lose the
    // pointer to another.
    if (F_Login_Romaneio == this)
        F_Login_Romaneio = nullptr;
}

void TF_Login_Romaneio::FormCreate()
{
    Connected = false;
}

void TF_Login_Romaneio::FormActivate()
{
    EDT_Usuario->setText(core::RetornaUsuario());
    if (EDT_Senha->isEnabled() && EDT_Senha->isVisible())
        EDT_Senha->setFocus();
}

void TF_Login_Romaneio::FormKeyPress(QChar& key)
{
    // Enter and Esc act as the two buttons; the key is cleared before the click, since the click
    // can end the dialog.
    if (key == QLatin1Char('\r')) {
        key = QChar();
        B_OK->click();
    } else if (key == QChar(27)) {
        key = QChar();
        B_Cancela->click();
    }
}

void TF_Login_Romaneio::B_OKClick()
{
    bool ok = false;
    try {
        Q_ServerName->close();
        Q_ServerName->open();
        // A retry after a wrong password starts from a closed connection. The trivial select
        // opened just before uses the query's own connection, and an exception from it ends as a
        // failed login too.
        Database_Login->close();
        ok = core::openSecondLogin(*Database_Login, Q_ServerName->database(), EDT_Usuario->text(), EDT_Senha->text());
    } catch (...) {
        ok = false;   // the reason is not shown: the user is told the pair does not match
    }
    // Follows the latest try, so an exception and a refused login both leave it false.
    Connected = ok;
    if (ok) {
        setModalResult(ui::mrOk);
        return;
    }
    ui::error(QStringLiteral("Usuário e senha não combinam!"));
    EDT_Senha->setFocus();
}

void TF_Login_Romaneio::B_CancelaClick()
{
    setModalResult(ui::mrCancel);
}

} // namespace korva::manifests

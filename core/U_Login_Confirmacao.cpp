#include "core/U_Login_Confirmacao.h"
#include "core/overdue_customer.h"
#include "core/second_login.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace korva::core {

TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

void keepCase(QLineEdit* edit, bool upper)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString& text) {
        const QString t = upper ? text.toUpper() : text.toLower();
        if (t != text) {
            const int pos = edit->cursorPosition();
            edit->setText(t);
            edit->setCursorPosition(pos);
        }
    });
}

LoginFields buildLoginFields(QWidget* form, QVBoxLayout* layout, const QString& userCaption,
                             const QString& passwordCaption)
{
    LoginFields f;
    f.Label1 = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), form);
    f.Label1->setObjectName(QStringLiteral("Label1"));
    f.Usuario = new QLineEdit(form);
    f.Usuario->setObjectName(QStringLiteral("Usuario"));
    keepCase(f.Usuario, true);
    f.Senha = new QLineEdit(form);
    f.Senha->setObjectName(QStringLiteral("Senha"));
    f.Senha->setEchoMode(QLineEdit::Password);
    f.Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    keepCase(f.Senha, false);
    f.Label2 = new QLabel(userCaption, form);
    f.Label2->setObjectName(QStringLiteral("Label2"));
    f.Label2->setBuddy(f.Usuario);
    f.Label3 = new QLabel(passwordCaption, form);
    f.Label3->setObjectName(QStringLiteral("Label3"));
    f.Label3->setBuddy(f.Senha);
    auto* fields = new QFormLayout;
    fields->addRow(f.Label1);
    fields->addRow(f.Label2, f.Usuario);
    fields->addRow(f.Label3, f.Senha);
    layout->addLayout(fields);
    QWidget::setTabOrder(f.Usuario, f.Senha);
    return f;
}

void retryPassword(QLineEdit* senha)
{
    senha->clear();
    // The message box had the activation; without a window manager nothing gives it back.
    senha->window()->activateWindow();
    senha->setFocus(Qt::OtherFocusReason);
}

namespace {
class FieldWatcher : public QObject {
public:
    FieldWatcher(QObject* owner, std::function<bool(QObject*, QEvent*)> fn) : QObject(owner), fn_(std::move(fn)) {}
    bool eventFilter(QObject* obj, QEvent* e) override { return fn_(obj, e); }

private:
    std::function<bool(QObject*, QEvent*)> fn_;
};
} // namespace

void watchFields(QObject* owner, std::initializer_list<QWidget*> fields, std::function<bool(QObject*, QEvent*)> fn)
{
    auto* watcher = new FieldWatcher(owner, std::move(fn));
    for (QWidget* w : fields)
        w->installEventFilter(watcher);
}

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget* parent) : framework::TFilter(parent)
{
    setObjectName(QStringLiteral("F_Login_Confirmacao"));
    setWindowTitle(QStringLiteral("Login"));

    const LoginFields f = buildLoginFields(this, body(), QStringLiteral("Usuário"), QStringLiteral("Senha"));
    Label1 = f.Label1;
    Label2 = f.Label2;
    Label3 = f.Label3;
    Usuario = f.Usuario;
    Senha = f.Senha;

    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setSql({QStringLiteral("SELECT /*PRG #4760*/ 'X' DUMMY")});
    Database_Login = std::make_unique<db::Database>(QStringLiteral("Database_Login"));

    watchFields(this, {Usuario, Senha}, [this](QObject* obj, QEvent* e) { return fieldEvent(obj, e); });
}

TF_Login_Confirmacao::~TF_Login_Confirmacao()
{
    if (F_Login_Confirmacao == this)
        F_Login_Confirmacao = nullptr;
}

bool TF_Login_Confirmacao::fieldEvent(QObject* obj, QEvent* e)
{
    if (obj == Usuario || obj == Senha) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            bool handled = false;
            ui::guarded(this, [&] {
                if (obj == Usuario)
                    UsuarioKeyDown(key);
                else
                    SenhaKeyDown(key);
            });
            handled = key == Qt::Key_Escape || (obj == Senha && (key == Qt::Key_Return || key == Qt::Key_Enter));
            return handled;
        }
        if (e->type() == QEvent::FocusOut && obj == Usuario)
            ui::guarded(this, [this] { UsuarioExit(); });
    }
    return false;
}

void TF_Login_Confirmacao::FormShow()
{
    Query1->open();
}

void TF_Login_Confirmacao::FormActivate()
{
    Usuario->setText(RetornaUsuario());
}

void TF_Login_Confirmacao::FormClose(ui::CloseAction& /*action*/)
{
    Database_Login->close();
}

void TF_Login_Confirmacao::FormKeyPress(QChar& /*key*/)
{
    // Enter does not move between the fields of this dialog.
}

void TF_Login_Confirmacao::UsuarioExit()
{
    Usuario->setText(Usuario->text().toUpper());
}

void TF_Login_Confirmacao::UsuarioKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        B_Cancela->click();
}

void TF_Login_Confirmacao::SenhaKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_OK->click();
    else if (key == Qt::Key_Escape)
        B_Cancela->click();
}

void TF_Login_Confirmacao::B_OKClick()
{
    bool ok = false;
    try {
        Query1->open();
        ok = openSecondLogin(*Database_Login, Query1->database(), Usuario->text(), Senha->text());
    } catch (...) {
        ok = false;
    }
    if (ok) {
        current_user = Usuario->text();
        conectou = true;
        close();
        return;
    }
    conectou = false;
    ui::message(QStringLiteral("Senha e usuário não combinam !"), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    retryPassword(Senha);
}

void TF_Login_Confirmacao::B_CancelaClick()
{
    conectou = false;
    close();
}

bool TF_Login_Confirmacao::permiteClienteDevRomaneio()
{
    TF_Login_Confirmacao* dialog = F_Login_Confirmacao ? F_Login_Confirmacao : this;
    db::Query q;
    q.setSql({QStringLiteral("SELECT PERMITE_CLIENTE_DEV_ROMANEIO"),
              QStringLiteral("  FROM KORVA_RH.FUNCIONARIO"),
              QStringLiteral(" WHERE USERNAME = :USUARIO")});
    q.paramByName(QStringLiteral("USUARIO")).setAsString(confirmedLoginName(dialog->Usuario->text()));
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("PERMITE_CLIENTE_DEV_ROMANEIO")).asInteger() == 1;
}

} // namespace korva::core

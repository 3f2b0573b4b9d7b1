#include "core/U_ExpedicaoLogin.h"
#include "core/U_Login_Confirmacao.h"
#include "core/second_login.h"
#include "platform/db/database.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace korva;
using core::TF_ExpedicaoLogin;
using core::TF_Login_Confirmacao;

namespace {

// Types text into a widget as key presses.
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A login role of its own per test (roles belong to the whole cluster).
class Login : public korva::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        role = "conf_" + tdb->name().right(12).toLower();
        admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_user TO %1; "
                      "CREATE ROLE %1_sem LOGIN PASSWORD 'senha123';").arg(role));
        database->setParams({"SERVER NAME=teste", "DEFAULT COMPANY=12", "USER NAME=KORVA_APP"});
    }
    void TearDown() override
    {
        try {
            admin(QString("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %1_sem").arg(role));
        } catch (...) {
        }
        DbTest::TearDown();
    }
    // Backends of the role still connected (waits a moment for closed ones to go away).
    int sessionsOf(const QString& r)
    {
        QElapsedTimer t;
        t.start();
        int n = 0;
        do {
            n = adminScalar(QString("select count(*) from pg_stat_activity where usename = '%1'").arg(r)).toInt();
            if (n == 0)
                break;
            QThread::msleep(50);
        } while (t.elapsed() < 3000);
        return n;
    }
    QString role;
};

} // namespace

TEST_F(Login, SecondLoginRunsTheAfterConnectStepsAndRefusesWrongCredentials)
{
    db::Database second(QStringLiteral("Segunda"));
    EXPECT_FALSE(core::openSecondLogin(second, *database, role.toUpper(), "errada"));
    EXPECT_FALSE(second.connected());
    EXPECT_FALSE(core::openSecondLogin(second, *database, role + "_SEM", "senha123")) << "no application role";
    EXPECT_FALSE(second.connected());
    EXPECT_EQ(sessionsOf(role + "_sem"), 0);

    ASSERT_TRUE(core::openSecondLogin(second, *database, role.toUpper(), "senha123"));
    EXPECT_EQ(second.scalar("select current_user").toString(), "korva_user");
    EXPECT_EQ(second.scalar("select korva.usuario()").toString(), role.toUpper());
    EXPECT_EQ(second.scalar("select korva.pkg_korva_get_empresa()").toInt(), 12);
    EXPECT_TRUE(second.params().contains("USER NAME=" + role.toUpper()));
    EXPECT_FALSE(second.params().join('\n').contains("senha123"));
    second.close();
    EXPECT_EQ(sessionsOf(role), 0);

    // Typed text cannot add connection settings.
    EXPECT_EQ(core::conninfoValue("a' host=x\\"), "'a\\' host=x\\\\'");
    EXPECT_FALSE(core::openSecondLogin(second, *database, role + "' password='senha123", "x"));
}

TEST_F(Login, WrongPasswordKeepsTheDialogOpenRightOneConfirms)
{
    admin(QString("INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_cliente_dev_romaneio) "
                  "VALUES (1, '%1', 1)").arg(role.toUpper()));
    ui::FormPtr<TF_Login_Confirmacao> f(ui::Form::create<TF_Login_Confirmacao>());
    core::F_Login_Confirmacao = f.get();
    EXPECT_EQ(f->windowTitle(), "Login");
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(f->Usuario->text(), "KORVA_APP") << "the session's user to start with";
        f->Usuario->clear();
        typeText(f->Usuario, role);
        EXPECT_EQ(f->Usuario->text(), role.toUpper());
        typeText(f->Senha, "errada");
        pressKey(f->Senha, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->conectou);
        EXPECT_EQ(f->focusWidget(), f->Senha);
        EXPECT_EQ(dialogs->texts(), QStringList{"Senha e usuário não combinam !"});
        EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Error);

        f->Senha->clear();
        typeText(f->Senha, "SENHA123");   // kept in lower case
        EXPECT_EQ(f->Senha->text(), "senha123");
        f->B_OK->click();
        EXPECT_FALSE(f->isVisible());
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_TRUE(f->conectou);
    EXPECT_EQ(f->current_user, role.toUpper());
    EXPECT_TRUE(f->permiteClienteDevRomaneio());
    EXPECT_EQ(sessionsOf(role), 0) << "the second connection is closed with the dialog";
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // A user without an employee row has no permission.
    f->Usuario->setText("NINGUEM");
    EXPECT_FALSE(f->permiteClienteDevRomaneio());
    core::F_Login_Confirmacao = nullptr;
}

TEST_F(Login, CancelAndEscapeEndWithoutConfirmation)
{
    ui::FormPtr<TF_Login_Confirmacao> f(ui::Form::create<TF_Login_Confirmacao>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        typeText(f->Senha, "senha123");
        pressKey(f->Usuario, Qt::Key_Escape);
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_FALSE(f->conectou);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Login, DispatchReleaseLoginConfirmsWhenThePasswordFieldIsLeft)
{
    ui::FormPtr<TF_ExpedicaoLogin> f(ui::Form::create<TF_ExpedicaoLogin>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(f->Usuario->text(), "KORVA_APP");
        EXPECT_FALSE(f->Conectou);
        f->Usuario->setText(role.toLower());
        f->UsuarioExit();
        EXPECT_EQ(f->Usuario->text(), role.toUpper());
        f->SenhaExit();   // leaving an empty password field does nothing
        EXPECT_TRUE(dialogs->shown.empty());
        typeText(f->Senha, "errada");
        f->SenhaExit();
        EXPECT_EQ(dialogs->texts(), QStringList{"Senha e usuário não combinam !"});
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Current_User.isEmpty());
        f->Senha->clear();
        typeText(f->Senha, "senha123");
        f->SenhaExit();
        EXPECT_FALSE(f->isVisible());
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_TRUE(f->Conectou);
    EXPECT_EQ(f->Current_User, "KORVA_APP") << "the session's own user";
    EXPECT_NE(f->Codigo_User, 0);
    EXPECT_EQ(sessionsOf(role), 0);
}

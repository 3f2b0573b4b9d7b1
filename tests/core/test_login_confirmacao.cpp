/*
 * Checks how a second user is confirmed by opening a second database connection beside the main
 * one, first by direct calls and then through two login dialogs. The new connection takes over the
 * main one's settings and parameters but logs in with the typed name and password, and it counts
 * as confirmed when the server accepts them and the role is an application role. The dialogs are
 * driven by handlers that run while the form is modal, sending keys and clicks as a user would.
 * Most tests end by checking that no session of the test role is left on the server.
 */
#include "tests/support/find_control.h"
#include "core/U_ExpedicaoLogin.h"
#include "core/U_Login_Confirmacao.h"
#include "core/second_login.h"
#include "platform/db/database.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "core/data_module.h"
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using korva::test::control;

using namespace korva;
using core::TF_ExpedicaoLogin;
using core::TF_Login_Confirmacao;

namespace {

// Types text into a widget as key presses.
void typeText(QWidget* w, const QString& text)
{
    // The events carry the character but no key code, so case conversion has to work from the
    // text. Sending is synchronous: the field has already changed when the call returns.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The counterpart for keys without text, such as Return, Tab and Escape.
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
        // Lower case, because PostgreSQL folds unquoted role names and the session count compares
        // with the stored name.
        role = "conf_" + tdb->name().right(12).toLower();
        // The first role is a member of korva_login, the "_sem" one is not, so its correct
        // password must still be refused. NOINHERIT means that membership alone gives no rights
        // until the session switches role.
        admin(QString("CREATE ROLE %1 LOGIN PASSWORD 'senha123' NOINHERIT; GRANT korva_login TO %1; "
                      "CREATE ROLE %1_sem LOGIN PASSWORD 'senha123';").arg(role));
        // The company 12 has to reach the second connection, and KORVA_APP is the name the dialogs
        // start with.
        database->setParams({"SERVER NAME=teste", "DEFAULT COMPANY=12", "USER NAME=KORVA_APP"});
    }
    void TearDown() override
    {
        // An error while dropping the roles is swallowed so that the base class still gets to
        // clean up.
        try {
            admin(QString("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %1_sem").arg(role));
        } catch (...) {
        }
        DbTest::TearDown();
    }
    // Backends of the role still connected (waits a moment for closed ones to go away).
    int sessionsOf(const QString& r)
    {
        // A server process can stay listed briefly after its client has closed. The count is
        // repeated every 50 ms until it is zero or three seconds have passed; then the last count
        // is returned.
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
    // The server accepts this password, so a session did exist for a moment. It has to be closed
    // again, which the count below confirms.
    EXPECT_FALSE(core::openSecondLogin(second, *database, role + "_SEM", "senha123")) << "no application role";
    EXPECT_FALSE(second.connected());
    EXPECT_EQ(sessionsOf(role + "_sem"), 0);

    ASSERT_TRUE(core::openSecondLogin(second, *database, role.toUpper(), "senha123"));
    // After logging in, the session works as korva_user, while the application still sees the
    // login's name in upper case.
    EXPECT_EQ(second.scalar("select current_user").toString(), "korva_user");
    EXPECT_EQ(second.scalar("select korva.usuario()").toString(), role.toUpper());
    EXPECT_EQ(second.scalar("select korva.pkg_korva_get_empresa()").toInt(), 12);
    // The parameters are copied from the main connection with the user name replaced, and the
    // password must not end up among them.
    EXPECT_TRUE(second.params().contains("USER NAME=" + role.toUpper()));
    EXPECT_FALSE(second.params().join('\n').contains("senha123"));
    second.close();
    EXPECT_EQ(sessionsOf(role), 0);

    // Typed text cannot add connection settings: a password that carries the right one
    // as a setting of its own is just a wrong password.
    EXPECT_EQ(core::conninfoValue("a' host=x\\"), "'a\\' host=x\\\\'");
    // Escaped, this stays one value, with the inner quotes preceded by backslashes. The next
    // attempt has no quotes but blanks, which the surrounding quotes hold together.
    EXPECT_FALSE(core::openSecondLogin(second, *database, role.toUpper(), "errada' password='senha123"));
    EXPECT_FALSE(core::openSecondLogin(second, *database, role.toUpper(), "errada password=senha123"));
    EXPECT_FALSE(second.connected());
}

TEST_F(Login, AnEmptyPasswordNeverConfirmsEvenWithAPasswordFileAtHand)
{
    QTemporaryDir dir;
    const QString passFile = dir.filePath("pgpass");
    {
        // The inner block closes the file, so its content is written before libpq looks for it.
        QFile f(passFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Host, port and database are wildcards, so the entry would fit the second connection if
        // libpq were left to look up a password.
        f.write(("*:*:*:" + role + ":senha123\n").toUtf8());
        // On Unix, libpq ignores a password file that others can read. With wider permissions the
        // test would pass without proving anything.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray before = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    db::Database second(QStringLiteral("Segunda"));
    const bool emptyConfirms = core::openSecondLogin(second, *database, role.toUpper(), "");
    // An unset variable and an empty one differ, hence the null check. The restoring comes before
    // the expectations and the dialog part.
    if (before.isNull())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", before);
    EXPECT_FALSE(emptyConfirms);
    EXPECT_FALSE(second.connected());
    EXPECT_EQ(sessionsOf(role), 0);

    ui::FormPtr<TF_ExpedicaoLogin> f(ui::Form::create<TF_ExpedicaoLogin>());
    f->Usuario->setText(role.toUpper());
    control<QAbstractButton>(f, "B_OK")->click();
    EXPECT_FALSE(f->Conectou);
    EXPECT_EQ(dialogs->texts(), QStringList{"Senha e usuário não combinam !"}) << "refused as a wrong password is";
}

TEST_F(Login, TheSecondConnectionKeepsTheMainConnectionsSettingsButNotItsCredentials)
{
    db::Database main(QStringLiteral("Principal"));
    main.setParams(database->params());
    main.afterConnect = [](db::Database& d) { core::afterConnectSteps(d); };
    // The two extra settings serve as markers: they are not part of the usual connection, so
    // finding them on the second one shows that they were carried over.
    main.open(tdb->appConninfo() + " options='-c korva.marca=principal' application_name='tela principal'");
    const QString info = core::secondConnectionInfo(main);
    EXPECT_TRUE(info.contains("korva.marca=principal")) << info.toStdString();
    EXPECT_FALSE(info.contains("password")) << "neither the password";
    // The pattern wants a blank or the start before "user", so that a longer setting name ending
    // in it does not count.
    EXPECT_FALSE(info.contains(QRegularExpression("(^| )user="))) << "nor the user";

    db::Database second(QStringLiteral("Segunda"));
    ASSERT_TRUE(core::openSecondLogin(second, main, role.toUpper(), "senha123"));
    // With true as second argument a missing setting gives null instead of an error, so the
    // comparison fails cleanly.
    EXPECT_EQ(second.scalar("select current_setting('korva.marca', true)").toString(), "principal");
    EXPECT_EQ(second.scalar("select current_setting('application_name')").toString(), "tela principal");
    // session_user stays the role that logged in even after the session switches role, so this
    // shows whose credentials were used.
    EXPECT_EQ(second.scalar("select session_user").toString(), role);
    second.close();
}

TEST_F(Login, WrongPasswordKeepsTheDialogOpenRightOneConfirms)
{
    // The employee's user name is stored in upper case, as the dialog holds it. Without this row
    // the permission asked for further down would be false.
    admin(QString("INSERT INTO korva_rh.funcionario (codigo_funcionario, username, permite_cliente_dev_romaneio) "
                  "VALUES (1, '%1', 1)").arg(role.toUpper()));
    ui::FormPtr<TF_Login_Confirmacao> f(ui::Form::create<TF_Login_Confirmacao>());
    // Points to a form owned by this test, so it is set back to null before the form is freed.
    core::F_Login_Confirmacao = f.get();
    EXPECT_EQ(f->windowTitle(), "Login");
    // The handler is merely stored here; it runs in place of the user when showModal is called
    // below.
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(f->Usuario->text(), "KORVA_APP") << "the session's user to start with";
        f->Usuario->clear();
        typeText(f->Usuario, role);
        EXPECT_EQ(f->Usuario->text(), role.toUpper());
        typeText(f->Senha, "errada");
        // Return in the password field confirms just as the OK button does.
        pressKey(f->Senha, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->conectou);
        EXPECT_EQ(f->focusWidget(), f->Senha);
        EXPECT_EQ(dialogs->texts(), QStringList{"Senha e usuário não combinam !"});
        EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Error);
        EXPECT_EQ(f->Senha->text(), QString()) << "the wrong password is cleared for the next try";

        typeText(f->Senha, "SENHA123");   // kept in lower case
        EXPECT_EQ(f->Senha->text(), "senha123");
        control<QAbstractButton>(f, "B_OK")->click();
        EXPECT_FALSE(f->isVisible());
        // The form has already closed itself by now, so the handler adds no result of its own.
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_TRUE(f->conectou);
    EXPECT_EQ(f->current_user, role.toUpper());
    EXPECT_TRUE(f->permiteClienteDevRomaneio());
    EXPECT_EQ(sessionsOf(role), 0) << "the second connection is closed with the dialog";
    // The one message is from the wrong password; the successful try shows none.
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // A user without an employee row has no permission.
    f->Usuario->setText("NINGUEM");
    // The answer follows the name now in the box, although another user was confirmed before.
    EXPECT_FALSE(f->permiteClienteDevRomaneio());
    core::F_Login_Confirmacao = nullptr;
}

TEST_F(Login, TheApplicationsLoginConfirmsWithItsPasswordTypedIntoTheBox)
{
    // The scripts generate the login passwords; the box keeps what is typed in lower case.
    ui::FormPtr<TF_Login_Confirmacao> f(ui::Form::create<TF_Login_Confirmacao>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        EXPECT_EQ(f->Usuario->text(), "KORVA_APP");
        typeText(f->Senha, korva::test::cluster().appPassword);
        f->B_OK->click();
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_TRUE(f->conectou) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(f->current_user, "KORVA_APP");
}

TEST_F(Login, CancelAndEscapeEndWithoutConfirmation)
{
    ui::FormPtr<TF_Login_Confirmacao> f(ui::Form::create<TF_Login_Confirmacao>());
    dialogs->modalHandlers.push_back([&](QDialog*) {
        typeText(f->Senha, "senha123");
        // The correct password is already typed, yet Escape must end the dialog without trying it.
        // It is sent to the user field, so it has to work from there too.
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
        // Focus moves are part of what is tested, and they need an active window, so the
        // activation is processed and checked first.
        QApplication::setActiveWindow(f.get());
        QApplication::processEvents();
        EXPECT_TRUE(f->isActiveWindow());
        EXPECT_EQ(f->Usuario->text(), "KORVA_APP");
        EXPECT_EQ(f->focusWidget(), f->Senha) << "the password field has the focus to start with";
        EXPECT_FALSE(f->Conectou);
        f->Usuario->setFocus(Qt::MouseFocusReason);
        // Setting the text directly bypasses the key handling, so the field holds lower case until
        // Tab leaves it.
        f->Usuario->setText(role.toLower());
        pressKey(f->Usuario, Qt::Key_Tab);
        EXPECT_EQ(f->focusWidget(), f->Senha);
        EXPECT_EQ(f->Usuario->text(), role.toUpper()) << "upper case on leaving the field";
        pressKey(f->Senha, Qt::Key_Tab);   // leaving an empty password field does nothing
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_TRUE(f->isVisible());

        f->Senha->setFocus(Qt::MouseFocusReason);
        typeText(f->Senha, "errada");
        // Leaving the filled field is the confirmation itself; no button is pressed. After a
        // refusal the field is emptied and takes the focus back.
        pressKey(f->Senha, Qt::Key_Tab);
        EXPECT_EQ(dialogs->texts(), QStringList{"Senha e usuário não combinam !"});
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Current_User.isEmpty());
        EXPECT_EQ(f->focusWidget(), f->Senha) << "back in the password field";
        EXPECT_EQ(f->Senha->text(), QString());

        // The focus going to another window (a message box) is not leaving the field.
        f->Senha->clear();
        typeText(f->Senha, "senha123");
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        // The right password is in the box, so if this counted as leaving the field, the dialog
        // would confirm and close here instead of at the Tab below.
        QApplication::sendEvent(f->Senha, &away);
        EXPECT_TRUE(f->isVisible());
        pressKey(f->Senha, Qt::Key_Tab);
        EXPECT_FALSE(f->isVisible());
        return ui::mrNone;
    });
    f->showModal();
    EXPECT_TRUE(f->Conectou);
    // The test role confirmed, yet the name reported is the main session's. The other dialog
    // reports the name that was typed.
    EXPECT_EQ(f->Current_User, "KORVA_APP") << "the session's own user";
    EXPECT_NE(f->Codigo_User, 0);
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(sessionsOf(role), 0);
}

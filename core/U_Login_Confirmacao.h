#pragma once
// Confirmation of a user name and password by a second database login.
#include "core/framework/C_Filter.h"
#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QLineEdit;

namespace korva::db { class Database; class Query; }

namespace korva::core {

class TF_Login_Confirmacao : public framework::TFilter {
    Q_OBJECT
public:
    explicit TF_Login_Confirmacao(QWidget* parent = nullptr);
    ~TF_Login_Confirmacao() override;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(ui::CloseAction& action) override;
    void FormKeyPress(QChar& key) override;
    void B_OKClick() override;
    void B_CancelaClick() override;
    void UsuarioExit();
    void UsuarioKeyDown(int key);
    void SenhaKeyDown(int key);

    // True when the user typed in F_Login_Confirmacao may add clients with overdue
    // titles to a manifest.
    bool permiteClienteDevRomaneio();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Usuario;
    QLineEdit* Senha;
    db::Query* Query1;
    std::unique_ptr<db::Database> Database_Login;

    bool conectou = false;
    QString current_user;

private:
    bool fieldEvent(QObject* obj, QEvent* e);
};

extern TF_Login_Confirmacao* F_Login_Confirmacao;

// Keeps a line edit's letters in upper or lower case as they are typed.
void keepCase(QLineEdit* edit, bool upper);

// The user and password fields of the login dialogs: the prompt, "Usuario" (upper case)
// and "Senha" (lower case, shown as "*"), with their labels, added to the layout.
struct LoginFields {
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Usuario, *Senha;
};
LoginFields buildLoginFields(QWidget* form, QVBoxLayout* layout, const QString& userCaption,
                             const QString& passwordCaption);

// Sends the events of the fields to fn (true: the event is consumed), through a filter
// object of their own: a form's own eventFilter also serves as the application-wide
// filter of its key preview and would see every field event twice.
void watchFields(QObject* owner, std::initializer_list<QWidget*> fields, std::function<bool(QObject*, QEvent*)> fn);
// After a refused login: the password box is emptied and gets the focus for the next try.
void retryPassword(QLineEdit* senha);

} // namespace korva::core

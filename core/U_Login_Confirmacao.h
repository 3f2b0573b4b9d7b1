#pragma once
// Confirmation of a user name and password by a second database login.
#include "core/framework/C_Filter.h"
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

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

extern TF_Login_Confirmacao* F_Login_Confirmacao;

// Keeps a line edit's letters in upper or lower case as they are typed.
void keepCase(QLineEdit* edit, bool upper);

} // namespace korva::core

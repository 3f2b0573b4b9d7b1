#pragma once
// Confirmation by a second database login before orders that could not be checked
// against the taxpayer registry are released.
#include "core/framework/C_Filter.h"
#include <memory>

class QLabel;
class QLineEdit;

namespace korva::db { class Database; }

namespace korva::core {

class TF_ExpedicaoLogin : public framework::TFilter {
    Q_OBJECT
public:
    explicit TF_ExpedicaoLogin(QWidget* parent = nullptr);
    ~TF_ExpedicaoLogin() override;

    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void B_OKClick() override;
    void FormKeyDown(int key);
    void UsuarioExit();
    void SenhaExit();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Usuario;
    QLineEdit* Senha;
    std::unique_ptr<db::Database> Database_Login;

    bool Conectou = false;
    QString Current_User;
    int Codigo_User = 0;

private:
    bool fieldEvent(QObject* obj, QEvent* e);
};

extern TF_ExpedicaoLogin* F_ExpedicaoLogin;

} // namespace korva::core

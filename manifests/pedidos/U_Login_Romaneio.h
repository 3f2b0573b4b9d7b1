#pragma once
// The user's password typed again before orders are removed from a manifest: a second
// database connection for the same user.
#include "platform/ui/form.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korva::db { class Database; class Query; }

namespace korva::manifests {

class TF_Login_Romaneio : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Login_Romaneio(QWidget* parent = nullptr);
    ~TF_Login_Romaneio() override;

    void FormCreate() override;
    void FormActivate() override;
    void FormKeyPress(QChar& key) override;
    void B_OKClick();
    void B_CancelaClick();

    QLabel* Label1;
    QLineEdit* EDT_Usuario;
    QLineEdit* EDT_Senha;
    QPushButton* B_OK;
    QPushButton* B_Cancela;
    db::Query* Q_ServerName;
    std::unique_ptr<db::Database> Database_Login;

    bool Connected = false;
};

extern TF_Login_Romaneio* F_Login_Romaneio;

} // namespace korva::manifests

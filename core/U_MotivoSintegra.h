#pragma once
// "Motivo para Liberação do Pedido": the free-text reason a user gives for enabling an order
// that the state-registry check blocked. The caller reads ok and Memo1 afterwards.
#include "core/framework/C_Form5.h"

class QPlainTextEdit;
class QToolButton;

namespace korva::core {

class TF_MotivoSintegra : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_MotivoSintegra(QWidget* parent = nullptr);

    void FormShow() override;
    void B_SairClick() override;   // "&Ok"
    void SpeedButton1Click();      // "&Cancelar"
    void FormClose(ui::CloseAction& action) override;

    // True when the dialog was closed with "&Ok" and a reason.
    bool ok = false;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
};

extern TF_MotivoSintegra* F_MotivoSintegra;

} // namespace korva::core

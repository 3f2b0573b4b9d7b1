#pragma once
// Asks for the protocol number of a trip recorded as sent by hand.
#include "core/framework/C_Form5.h"
#include <QLineEdit>
#include <QToolButton>

namespace korva::manifests::monitoring {

class TF_RomaneioDetalheMonitoramento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RomaneioDetalheMonitoramento(QWidget* parent = nullptr);

    void FormShow() override;
    void B_ConfirmarClick();
    void B_SairClick() override;

    int numeroProtocolo = 0;

private:
    QLineEdit* edtProtocolo;
    QToolButton* B_Confirmar;
};

} // namespace korva::manifests::monitoring

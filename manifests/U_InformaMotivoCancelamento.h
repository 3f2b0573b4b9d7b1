#pragma once
// Asks for the motive of a manifest's cancellation and confirms it.
#include "core/framework/C_Form5.h"
#include "platform/db/query.h"
#include <QComboBox>
#include <QPushButton>

namespace korva::manifests {

class TF_InformaMotivoCancelamento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_InformaMotivoCancelamento(QWidget* parent = nullptr);

    void FormShow() override;
    // Esc: the exit command, hidden and disabled here, still closes the dialog with Cancel.
    void Sair1Click() override;
    void B_OKClick();
    void B_CancelaClick();
    // Shows the dialog modally: the chosen motive's id after OK, else 0.
    qint64 MotivoCancelamento();
    // The motive chosen in the box (null when none).
    db::Value motivoSelecionado() const;

    db::Query* Q_Motivo;
    QComboBox* DBLKMotivo;
    QPushButton* B_OK;
    QPushButton* B_Cancela;
};

extern TF_InformaMotivoCancelamento* F_InformaMotivoCancelamento;

} // namespace korva::manifests

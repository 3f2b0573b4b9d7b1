#pragma once
// Asks for the motive of removing orders from a manifest; on a routed manifest it asks
// whether every order goes together.
#include "core/framework/C_Form5.h"
#include "platform/db/query.h"
#include <QComboBox>
#include <QPushButton>

namespace korva::manifests {

class TF_InformarMotivoRemocaoPedido : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_InformarMotivoRemocaoPedido(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void B_OKClick();
    void B_CancelaClick();
    // Shows the dialog modally: the chosen motive's id after OK, else 0.
    qint64 MotivoRemocao();

    // The manifest of the current order row (set by the caller before showing).
    qint64 romaneio = 0;
    bool FRoteirizado = false;

    db::Query* Q_MotivoRemocaoPedido;
    QComboBox* DBLKMotivo;
    QPushButton* B_OK;
    QPushButton* B_Cancela;

private:
    db::Value motivoSelecionado() const;
};

extern TF_InformarMotivoRemocaoPedido* F_InformarMotivoRemocaoPedido;

} // namespace korva::manifests

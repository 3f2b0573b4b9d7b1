#pragma once
// "Selecione o Romaneio": the manifest picker of the add-order dialogs. It offers the
// company's manifests that are neither cancelled, sealed nor released for dispatch, dated
// within the last 90 days, of the sales teams (or regions) of their creators, and hands the
// chosen number back to the dialog that opened it.
#include "core/framework/C_Form5.h"
#include <QString>

class QToolButton;

namespace korva::framework { class TNumEdit; }

namespace korva::manifests::adiciona_pedido {

class TF_DigitacaoPedidoSelecionaRomaneio : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // `filtro`: the opening dialog's vFiltro_digitacao_pedido; `empresa`: the order list's company.
    TF_DigitacaoPedidoSelecionaRomaneio(QWidget* parent, const QString& filtro, qint64 empresa);

    void FormClose(ui::CloseAction& action) override;
    void B_SairClick() override;     // "&Ok"
    void SpeedButton1Click();        // search
    void SpeedButton3Click();        // "&Cancel"

    QString vFiltroDigitacaoPedido;
    bool cancela = true;
    qint64 romaneio = 0;             // the manifest chosen (when not cancelled)

    framework::TNumEdit* NumEdit1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;

private:
    qint64 empresa_;
    bool confirmado_ = false;
};

} // namespace korva::manifests::adiciona_pedido

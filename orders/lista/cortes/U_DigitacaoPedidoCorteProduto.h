#pragma once
// "Cortar Produto do Pedido": takes part of the quantity of the order detail's current item out
// of the order, with a justification, and records the cut for the cuts list.
#include "core/framework/C_Form5.h"
#include "platform/db/value.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace korva::framework { class TNumEdit; }

namespace korva::orders {

class TF_DigitacaoPedidoDetalhe;

class TF_DigitacaoPedidoCorteProduto : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoCorteProduto(TF_DigitacaoPedidoDetalhe* detalhe);

    void FormShow() override;
    void btnCortarProdutoClick();
    // A key released anywhere in the form.
    void FormKeyUp(int tecla);

    QToolButton* btnCortarProduto;
    framework::TNumEdit* nedtQtdeCortar;
    QPlainTextEdit* mmJustificativa;
    QLabel *lblProduto, *lblQuantidade, *lblValorUnitario, *lblQuantidadeOriginal, *lblQuantidadeCortada;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    db::Value item(const char* campo) const;
    TF_DigitacaoPedidoDetalhe* detalhe_;
};

extern TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto;

} // namespace korva::orders

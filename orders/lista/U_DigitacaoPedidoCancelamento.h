#pragma once
// "Motivo Cancelamento Pedido": the reason of the cancellation; confirming undoes the order's
// card payment at the acquirer first and then cancels the order in the database.
#include "core/framework/C_Form5.h"
#include "orders/lista/cancelamento_rules.h"

class QToolButton;

namespace korva::db { class Query; }
namespace korva::ui { class DBLookupCombo; }

namespace korva::orders {

class TF_DigitacaoPedidoCancelamento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoCancelamento(QWidget* parent = nullptr);
    ~TF_DigitacaoPedidoCancelamento() override;

    void FormShow() override;
    void btnConfirmarClick();
    bool CancelaPagamentoCartao(const QString& pedidoTexto);

    double pedido = 0;
    // The card client's operations (each on a client of its own).
    rules::OperacoesCartao operacoesCartao;

    db::Query* Q_Motivo;
    db::Query* Q_Pedido;
    ui::DBLookupCombo* cmbMotivo;
    QToolButton* btnConfirmar;
};

extern TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento;


} // namespace korva::orders

/*
 * Declares a form that shows one order at a time: the caller stores the order number, then shows
 * the form, and FormShow queries with that number.
 */
#pragma once
// "Histórico Transação Pagamento": the card transaction history of one order, read-only.
#include "core/framework/C_Form5.h"

namespace korva::db { class Query; }
namespace korva::ui { class DataGrid; class DataSource; }

namespace korva::payments {

class TF_HistoricoTransacaoPagamento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_HistoricoTransacaoPagamento(QWidget* parent = nullptr);

    void SetSequencialPedido(double ASequencialPedido);
    void FormShow() override;
    void Q_HistoricoTransacaoPagamentoAfterOpen();

    db::Query* Q_HistoricoTransacaoPagamento;
    ui::DataSource* DS_HistoricoTransacaoPagamento;
    ui::DataGrid* cxGridTransacao;

private:
    // Read by FormShow at each showing; it stays 0 until SetSequencialPedido is called.
    double VSequencialPedido = 0;
};

extern TF_HistoricoTransacaoPagamento* F_HistoricoTransacaoPagamento;

} // namespace korva::payments

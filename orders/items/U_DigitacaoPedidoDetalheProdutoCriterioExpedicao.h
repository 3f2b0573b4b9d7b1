#pragma once
// "Detalhes Critério Expedição": one shipping criterion of an order item (a production or
// validity date range, or a lot, and its quantity), on the item entry's criteria query. Its save
// stores the criterion at once; "&Novo" saves it and starts another, with the same checks.
#include "core/framework/C_DetailGrid5.h"
#include <functional>

namespace korva::ui {
class DBEdit;
class DataSource;
} // namespace korva::ui

namespace korva::orders {

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // `ds`: the criteria of the item; `criterioData`: a date kind is checked on the item entry.
    TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(QWidget* owner, ui::DataSource* ds, std::function<bool()> criterioData);
    ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() override;

    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

    QWidget *pnlData, *pnlNumeroLote;
    ui::DBEdit *edtDataInicial, *edtDataFinal, *edtNumeroLote, *edtQuantidade;

private:
    // The checks of a save: dates when they show, else the lot number.
    void validaGravacao();
    std::function<bool()> criterioData_;
};

extern TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao;

} // namespace korva::orders

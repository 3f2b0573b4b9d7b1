#pragma once
// "Consulta Saldo Estoque": the stock allocated for sale on the order list's start date to
// the region or sales team searched, what is sold of it and what is left, per product.
#include "core/framework/C_Form5.h"
#include "orders/lista/relatorio/consulta_saldo_rules.h"
#include "platform/db/query.h"
#include <QDate>

class QToolButton;

namespace korva::ui { class DataGrid; }

namespace korva::orders {

class TF_DigitacaoPedidoConsultaSaldo : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoConsultaSaldo(QWidget* parent = nullptr);
    ~TF_DigitacaoPedidoConsultaSaldo() override;

    // What the order list tells the form before showing it.
    struct Contexto {
        qint64 codigoEmpresa = 0;
        QDate data;             // the list's Data
        QString regiaoVenda;    // the list's RegVenda
        QString equipeVenda;    // the list's EqpVenda
    };
    Contexto contexto;

    void FormShow() override;
    void SpeedButton1Click();

    QString vFiltro_digitacao_pedido;
    relatorio::ModoSaldo modo() const { return relatorio::modoSaldo(vFiltro_digitacao_pedido); }

    ui::DataGrid* DBGrid1;
    QToolButton* SpeedButton1;
    db::Query* Q_ConsultaEstoqueR;
    db::Query* Q_ConsultaEstoqueE;
};

extern TF_DigitacaoPedidoConsultaSaldo* F_DigitacaoPedidoConsultaSaldo;

} // namespace korva::orders

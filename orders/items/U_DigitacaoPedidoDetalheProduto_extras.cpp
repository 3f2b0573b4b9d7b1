// The item entry's shipping criteria (group " FIFO / FEFO ") and indirect export (tab
// "Exportação"): where they sit on the form and what each showing and activation does with them.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/criterio_expedicao_painel.h"
#include "orders/items/exportacao_aba.h"
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

void TF_DigitacaoPedidoDetalheProduto::buildCriteriosExportacao()
{
    auto* l = new QVBoxLayout(gbFifoFefo);
    criterios = new ShippingCriteriaPanel(*this, gbFifoFefo);
    l->addWidget(criterios);
    exportacao = new IndirectExportTab(*this, *detalhe_);
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraCriterioExpedicao()
{
    criterios->AtualizaCriteriosExpedicao();
    // criteria are set only until the item ships
    const db::Value expedido = campoItem("EXPEDIDO");
    if (!expedido.isNull() && expedido.toInt() > 0)
        for (QToolButton* b : {criterios->B_Adiciona, criterios->B_Altera, criterios->B_Exclui})
            b->setEnabled(false);
    criterios->ConfiguraCriterioExpedicao();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraAbaExportacao()
{
    exportacao->leConfiguracao();
    exportacao->ConfiguraAbaExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::FormActivate()
{
    TF_DetailGrid5::FormActivate();
    if (MainTable)
        exportacao->ConfiguraAbaExportacao();
}

void TF_DigitacaoPedidoDetalheProduto::PageControl1Change()
{
    exportacao->PageControl1Change();
}

void TF_DigitacaoPedidoDetalheProduto::validaQuantidadeExpIndireta()
{
    exportacao->validaQuantidadeExpIndireta();
}

} // namespace korva::orders

// The order detail's operations: the transfer-order lock, the negotiated-quantity panel, the
// price table's currency index and the tab changes.
#include "core/control_enabling.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

using detalhe::setGrey;

// Leaves the answer in v_gerado_automatico_ordem_transferencia, which BloqueiaPedidoTransferencia
// only reads, so this has to run first for the order being shown. The first column of the first
// row decides: 0 leaves the order open, 1 or more marks it.
void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia(const db::Value& sequencialPedido)
{
    db::Query q;
    q.setSql(detalhe::sql::ordemTransferencia());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.open();
    v_gerado_automatico_ordem_transferencia = q.field(0).asInteger() > 0;
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia()
{
    if (!v_gerado_automatico_ordem_transferencia)
        return;
    // The whole form is disabled first and the two exit controls are enabled again afterwards; in
    // the opposite order the user could not leave the screen.
    core::HabilitaControles(this, false);
    B_Sair->setEnabled(true);
    Sair1->setEnabled(true);
    ui::message(detalhe::mensagemOrdemTransferencia(), QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Ok});
}

void TF_DigitacaoPedidoDetalhe::AtualizaQuantidadeNegociada()
{
    db::Query& mt = *MainTable;
    // quantidadeNegociada takes the whole decision from these values, and the lines below only
    // apply it. The mix flag comes from the list form, where aplicaTabela sets it, so this has to
    // run again after the price table changes.
    const auto q = detalhe::quantidadeNegociada(mt.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM")).value(),
                                                lista().vExibirQtdeNegociadaMixProduto,
                                                mt.fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).asFloat(),
                                                mt.fieldByName(QStringLiteral("FECHADO")).asInteger(), !Q_Item_Pedido->isEmpty());
    pnQtdeNegociada->setVisible(q.painelVisivel);
    // Set even while the panel is hidden, because padroesDoCliente counts this flag among the
    // conditions for a complete header.
    QuantidadePrevista_OK = q.quantidadePrevistaOk;
    if (q.painelVisivel) {
        btnCalcular->setEnabled(q.calcularHabilitado);
        if (auto* e = findChild<ui::DBEdit*>(QStringLiteral("DBQuantidadePrevista"))) {
            e->setDataReadOnly(!q.quantidadeEditavel);
            setGrey(e, !q.quantidadeEditavel);
        }
    }
    B_FecharPedido->setText(q.legendaFechar);
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar()
{
    // With any other country code CodigoIndiceTabelaPreco keeps its current value; it is not reset
    // to 0.
    if (qint64(v_codigo_pais_empresa) != 5860)
        return;
    db::Query q;
    q.setSql(detalhe::sql::indiceTabelaPreco());
    q.paramByName(QStringLiteral("NUMERO_TABELA")).setValue(MainTable->fieldByName(QStringLiteral("NUMERO_TABELA")).value());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(lista().empresaAtual()));
    q.open();
    // A price table that returns no row gives index 0.
    CodigoIndiceTabelaPreco = q.isEmpty() ? 0 : q.field(0).asFloat();
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change()
{
    if (!mostrando_)
        PageControl1->setFocus();   // a page the user chose
    // The two note fields can be edited only while the order has no billing date. With no
    // MainTable yet they count as editable.
    const bool semFaturamento = !MainTable || MainTable->fieldByName(QStringLiteral("DATA_FATURAMENTO")).isNull();
    memoObsPedido->setEnabled(semFaturamento);
    memoObsCorpo->setEnabled(semFaturamento);
    if (PageControl1->currentWidget() == tabDistribuicaoRede)
        MontaColunasDistribuicao();
    if (PageControl1->currentWidget() == tabComissao) {
        Q_ItemComissao->close();
        // An order without items sends a null key, so the query does not keep the key of the order
        // shown before.
        Q_ItemComissao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            .setValue(Q_Item_Pedido->isEmpty() ? db::Value()
                                               : Q_Item_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
        Q_ItemComissao->open();
    }
}

} // namespace korva::orders

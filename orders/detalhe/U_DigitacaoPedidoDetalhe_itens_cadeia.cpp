// The order detail's item check chain: what it reads of the detail, the order list and the item
// entry, how a refusal is shown, and the order's total that a passed post changes.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/detalhe/item_pedido_chain_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/shared_routines.h"
#include "platform/abort.h"

namespace korva::orders {

namespace {

// Runs the check chain before an item is posted and, if it passes, updates the order's total.
// contextoItem gathers what the chain needs from the detail, the list and the item entry: plain
// values are read when the context is built, while the callbacks run when the chain calls them. A
// refusal is shown, focus is moved if possible, and the post is aborted with the total untouched.
// The remembered totals let the same item be posted several times without adding its value twice;
// esqueceTotalDoItem clears them. Parameter columns are read through coluna, which gives an empty
// value when there is no row or field.
db::Value coluna(db::Query* q, const char* campo)
{
    if (!q || !q->active() || q->isEmpty())
        return {};
    db::Field* f = q->findField(QString::fromLatin1(campo));
    return f ? f->value() : db::Value();
}

} // namespace

detalhe::ItemChainContext TF_DigitacaoPedidoDetalhe::contextoItem()
{
    TF_DigitacaoPedido& l = lista();
    detalhe::ItemChainContext c;
    c.pedido = MainTable;
    c.formulario = itemEntry;
    c.origem = l.origem;
    c.modoMix = l.vExibirQtdeNegociadaMixProduto;
    c.expedicaoManualSimplificada = l.ProcessoSimplificadoExpedicaoManual;
    c.itemPedidoAbaixoTabela = coluna(l.Q_Parametros, "ITEM_PEDIDO_ABAIXO_TABELA").toInt();
    c.empresaLista = coluna(l.Q_Empresa, "CODIGO_EMPRESA");
    c.representanteLista = campoPedido("CODIGO_REPRESENTANTE");
    c.representanteDetalhe = campoPedido("CODIGO_REPRESENTANTE");
    c.limiteItensPedido = limite_itens_pedido;
    c.codigoPaisEmpresa = v_codigo_pais_empresa;
    c.totalItensNota = v_total_itens_nota;
    c.exigeInfPedidoCompraXML = vExigeInfPedidoCompraXML;
    c.exigeInfQtdeAuxiliar = vExigeInfQtdeAuxiliar;
    c.sequencialLinha = sequencial_linha;
    c.calculoFaturamento = core::LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString();
    c.valorUnitarioTabelaPreco = core::LeConfiguracao(QStringLiteral("valor_unitario_tabela_preco")).toString();
    c.utilizaPedidoPlataforma = core::LeConfiguracao(QStringLiteral("utiliza_pedido_plataforma")).toString();
    // Passed by address, so the chain works on the detail's own flag and not on a copy.
    // atualizaCreditoAposItem sets it back to false after the post.
    c.executouAtualizacaoLimite = &vExecutouAtualizacaoLimiteCredCliente;
    c.quantidadeItensPedido = [this](const db::Value& pedido) { return QuantidadeItensPedido(pedido.toDouble()); };
    c.validaTabelaPreco = [this] { return ValidaTabelaPreco(); };
    c.consultaPrecoTabela = [this](const detalhe::sql::ConsultaPreco& p) {
        // Null keys are sent to the price lookup as 0.
        auto d = [](const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); };
        ConsultaPrecoTabela(d(p.tabela), d(p.produto), d(p.empresa), d(p.cliente), d(p.condicaoPagamento), d(p.linha),
                            d(p.regiaoVenda), d(p.representante), d(p.especieCobranca), d(p.secaoComercial), p.peso,
                            p.quantidade, d(p.item), d(p.campanhaFifo), p.data);
        // The price is taken from Q_PPL_TABELA_PRECO, so this must come after the lookup above.
        return detalhe::sql::precoTabelaDe(*Q_PPL_TABELA_PRECO);
    };
    c.reabrePercentualAgente = [this] {
        Q_PercentualAgente->close();
        Q_PercentualAgente->paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(campoPedido("CODIGO_REPRESENTANTE"));
        Q_PercentualAgente->open();
    };
    c.reabreCliente = [this] {
        // The credit query is closed before the client is reopened; the chain gets back the
        // client's order limit type.
        Q_Credito_Cliente->close();
        abreCliente();
        return coluna(Q_Cliente, "TIPO_LIMITE_PEDIDO").toString();
    };
    c.ultrapassouLimiteCredito = [this](double d) { return UltrapassouLimiteCredito(d, true); };
    c.ultrapassouLimitePedido = [this](double d) { return UltrapassouLimitePedido(d); };
    c.ultrapassouLimiteDia = [this](double d) { return UltrapassouLimiteDia(d); };
    c.avisa = [](const ui::Message& m) { ui::message(m.text, m.caption, m.kind, m.buttons); };
    return c;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost()
{
    // The order's total and the item's before this item's first try: a post that is refused,
    // or tried again after a failed save, changes the order's total once, by the item's change.
    db::Query& i = *Q_Item_Pedido;
    const db::Value item = i.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value();
    db::Field& total = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
    db::Field& totalItem = i.fieldByName(QStringLiteral("VALOR_TOTAL"));
    // The totals are remembered on the first try for an item, or when a different item is posted.
    // A retry of the same item keeps the first figures.
    if (!totalAntesDoItem_ || !(itemDoTotal_ == item)) {
        totalAntesDoItem_ = total.asFloat();
        itemDoTotal_ = item;
        // A new row has added nothing to the order yet, so it counts from 0; an edited row counts
        // from the value it had before the edit.
        totalItemAntes_ = i.state() == db::DataSetState::Insert ? 0 : totalItem.oldValue().toDouble();
    }
    try {
        detalhe::runItemChain(i, contextoItem());
    } catch (const detalhe::PedidoRecusado& e) {
        // The result tells mostraRecusa whether focus was placed. With no visible item entry there
        // is no control to go to, so it is false.
        detalhe::mostraRecusa(e.recusa, [this](const QString& nome) {
            if (!itemEntry || !itemEntry->visivel())
                return false;
            if (nome == detalhe::focoVolta()) {
                itemEntry->focaEditAposMensagem();
                return true;
            }
            return itemEntry->focaControle(nome);
        });
        abortAction();
    }
    // With an order of 500.00 and an item going from 100.00 to 120.00, the change is 20.00 and the
    // order becomes 520.00. If the save fails and the item is retried at 130.00, the change is
    // 30.00 from the same 500.00, giving 530.00 and not 550.00.
    const double delta = detalhe::arredonda2(totalItem.asFloat() - totalItemAntes_);
    total.setValue(db::Value(detalhe::arredonda2(*totalAntesDoItem_ + delta)));
}

void TF_DigitacaoPedidoDetalhe::esqueceTotalDoItem()
{
    // Emptying the optional is enough to make the next post take new figures, whatever item it is
    // for.
    totalAntesDoItem_.reset();
    itemDoTotal_ = db::Value();
}

} // namespace korva::orders

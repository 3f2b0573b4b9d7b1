// What follows an item's post or delete on the order detail (the row written at once, the
// order's weight, total and credit, the stock notice, the distribution rows) and the item
// actions offered on each move in the items query.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/item_pedido_chain.h"
#include "orders/detalhe/item_pedido_rules.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_grid.h"
#include <QToolButton>

namespace korva::orders {

namespace {

// Carries an item's post, delete or move through to the rest of the order. After a post the row is
// written at once, then weight and credit are refreshed, a stock shortage may be announced and the
// distribution rows are ensured. A delete works in two halves: before it, the order's total is
// lowered and saved and the dependent rows are removed; after it, the total is summed again from
// the remaining rows. Each move gathers the order's state, lets acoesItem decide, and applies the
// answer to the buttons and the grid. configuraEfeitosItens connects these handlers and is called
// from configuraItens.
int inteiroDe(db::Query* q, const char* campo)
{
    if (!q || !q->active() || q->isEmpty())
        return 0;
    db::Field* f = q->findField(QString::fromLatin1(campo));
    return f ? f->asInteger() : 0;
}

} // namespace

void TF_DigitacaoPedidoDetalhe::configuraEfeitosItens()
{
    Q_Item_Pedido->afterPost = [this](db::Query&) { Q_Item_PedidoAfterPost(); };
    Q_Item_Pedido->beforeDelete = [this](db::Query&) { Q_Item_PedidoBeforeDelete(); };
    Q_Item_Pedido->afterDelete = [this](db::Query&) { Q_Item_PedidoAfterDelete(); };
    Q_Item_Pedido->afterScroll = [this](db::Query&) { Q_Item_PedidoAfterScroll(); };
}

// Writes the pending change of the items now (inside the save's transaction) and forgets it,
// so that the save that follows does not write it twice.
void TF_DigitacaoPedidoDetalhe::gravaItensPendentes()
{
    if (!Q_Item_Pedido->updatesPending())
        return;
    Q_Item_Pedido->applyUpdates();
    // Clearing the pending changes comes second: if applyUpdates throws, they are still there for
    // another try.
    Q_Item_Pedido->commitUpdates();
}

void TF_DigitacaoPedidoDetalhe::atualizaCreditoAposItem()
{
    // The flag is cleared before AtualizaSituacaoCredito here and after a delete as well, since
    // the item's change makes the earlier limit update out of date.
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    AtualizaSituacaoCredito();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost()
{
    // The row is written before Q_Peso is reopened, so the weight query can count it.
    gravaItensPendentes();
    Q_Peso->close();
    Q_Peso->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(campoPedido("SEQUENCIAL_PEDIDO"));
    Q_Peso->open();
    atualizaCreditoAposItem();
    db::Query& i = *Q_Item_Pedido;
    // The stock notice needs the parameter at 1, shipping mode "L" and an item entry to ask for
    // the stock.
    if (inteiroDe(lista().Q_Parametros, "CORTE_AUTOMATICO_PEDIDO") == 1 &&
        i.fieldByName(QStringLiteral("MODO_EMBARQUE")).asString() == QLatin1String("L") && itemEntry) {
        const auto estoque = itemEntry->estoqueVenda();
        const QString tipo = i.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).asString();
        const bool unidades = tipo == QLatin1String("U") || tipo == QLatin1String("UN");
        // Missing stock data is passed as an empty optional, which keeps "not known" apart from an
        // available quantity of 0. The message only informs: the item has already been written by
        // this point.
        if (detalhe::faltaEstoque(unidades, estoque ? std::optional<double>(estoque->disponivelCaixa) : std::nullopt,
                                  estoque ? std::optional<double>(estoque->disponivelPeso) : std::nullopt, modifica_item,
                                  itemEntry->quantidade(), i.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()))
            ui::message(detalhe::mensagemFaltaEstoque(), QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Ok});
    }
    if (campoPedido("DISTRIBUICAO_REDE").toInt() == 1)
        detalhe::sql::garanteDistribuicaoItem(i.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value(),
                                              campoPedido("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete()
{
    db::Query& i = *Q_Item_Pedido;
    db::Field& total = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
    // An order of 520.00 losing an item of 120.00 goes to 400.00 here, while the item's row can
    // still be read.
    total.setValue(db::Value(detalhe::arredonda2(total.asFloat() - i.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat())));
    if (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert) {
        // The qualified name runs the save of TF_DetailGrid5 itself, past any override in this
        // class. The order then returns to edit state.
        TF_DetailGrid5::Grava();
        MainTable->edit();
    }
    // The dependent rows go before the item does, using the key of the row that is still current.
    detalhe::sql::excluiDependentesItem(i.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value());
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete()
{
    gravaItensPendentes();
    // The order's total is the sum of the items it still has (a cancelled item counts nothing).
    db::Query& i = *Q_Item_Pedido;
    const int total = i.fieldByName(QStringLiteral("VALOR_TOTAL")).index();
    const int rotulo = i.fieldByName(QStringLiteral("ROTULO")).index();
    double soma = 0;
    // Rows of 100.00, 50.00 marked CANCELADO and 30.00 give 130.00.
    for (int r = 0; r < i.recordCount(); ++r)
        if (i.valueAt(r, rotulo).toString() != QLatin1String("CANCELADO"))
            soma += i.valueAt(r, total).toDouble();
    db::Field& totalPedido = MainTable->fieldByName(QStringLiteral("VALOR_TOTAL"));
    // Usually the total was already lowered before the delete, so it is written again only when
    // the sum differs.
    if (totalPedido.asFloat() != detalhe::arredonda2(soma))
        totalPedido.setValue(db::Value(detalhe::arredonda2(soma)));
    // Without this, an item edited earlier could bring the deleted value back: with 500.00
    // remembered for item A, deleting a 100.00 item B leaves 400.00, but editing A again would
    // still count from 500.00.
    esqueceTotalDoItem();
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCredito();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll()
{
    // A move can happen with no order table or list form; the state below is read from both.
    if (!MainTable || !F_DigitacaoPedido)
        return;
    detalhe::EstadoAcoesItem e;
    e.fechado = campoPedido("FECHADO").toInt();
    e.derivado = !campoPedido("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    e.calculoFaturamento = calculoFaturamento_;
    e.formaFaturamento = formaFaturamento_;
    e.origem = lista().origem;
    e.condicaoPedido = registro("CONDICAO_PEDIDO").toString();
    e.situacaoPed = registro("SITUACAO_PED").toString();
    e.pedidoRefaturado = registro("PEDIDO_REFATURADO").toInt();
    e.temLacre = !registro("NUMERO_LACRE").isNull();
    e.modoEmbarque = registro("MODO_EMBARQUE").toInt();
    // Reads as 0 when the items query has no rows.
    e.lotes = inteiroDe(Q_Item_Pedido, "EXPEDIDO");
    e.modoMix = lista().vExibirQtdeNegociadaMixProduto;
    e.temItens = !Q_Item_Pedido->isEmpty();
    aplicaAcoesItem(detalhe::acoesItem(e));
}

void TF_DigitacaoPedidoDetalhe::aplicaAcoesItem(const detalhe::AcoesItem& a)
{
    QToolButton* cortes[] = {findChild<QToolButton*>(QStringLiteral("btnListaCortesProdutos")),
                             findChild<QToolButton*>(QStringLiteral("btnCortarProdutoPedido"))};
    // An empty optional leaves the button as it is, and a button that was not found is skipped.
    auto acao = [this](QToolButton* b, const std::optional<bool>& v) {
        if (b && v)
            habilitaAcaoItem(b, *v);
    };
    // The panel's answer goes first because the single answers below may override it. With the
    // panel false and adiciona true, the insert button ends up enabled and the other four stay
    // disabled unless they have an answer of their own.
    for (QToolButton* b : {btnIncluiItem, btnAlteraItem, btnExcluiItem, cortes[0], cortes[1]})
        acao(b, a.painel);
    // the bulletin's two actions follow the item panel as a whole
    if (a.painel)
        for (QToolButton* b : {B_AdicionaItens, b_Composicao})
            if (b)
                b->setEnabled(*a.painel);
    acao(btnIncluiItem, a.adiciona);
    acao(btnAlteraItem, a.altera);
    acao(btnExcluiItem, a.exclui);
    for (QToolButton* b : cortes)
        acao(b, a.cortes);
    if (a.grade)
        cxGridItens->setEnabled(*a.grade);
    if (a.calcular)
        btnCalcular->setEnabled(*a.calcular);
}

} // namespace korva::orders

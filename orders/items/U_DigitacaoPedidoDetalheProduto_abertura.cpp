// The item entry's opening: what each showing reads, computes, shows and locks.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/control_enabling.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/item_entrada_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_controls.h"
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {

// Reads a column without demanding that it be there: a closed or empty query and a missing column
// all give a null value, so callers can ask for a parameter or a switch without testing the query
// first.
db::Value campo(db::Query* q, const char* nome)
{
    if (!q || !q->active() || q->isEmpty())
        return {};
    db::Field* f = q->findField(QString::fromLatin1(nome));
    return f ? f->value() : db::Value();
}

// Null counts as 0, so a flag that was never filled in reads as off in the "== 1" tests below.
int inteiro(const db::Value& v) { return v.isNull() ? 0 : v.toInt(); }

void mostraAba(QTabWidget* abas, QWidget* aba, bool visivel)
{
    abas->setTabVisible(abas->indexOf(aba), visivel);
}

} // namespace

// Gathers afresh, at each call, what the item rules need from the list, the detail and the
// configuration. The simple values are copies: a rule that changes sequencialLinha changes only
// the context, which is why Codigo_ProdutoExit writes it back to the detail.
items::ContextoItem TF_DigitacaoPedidoDetalheProduto::contexto() const
{
    TF_DigitacaoPedido& l = lista();
    items::ContextoItem c;
    c.pedido = detalhe_->MainTable;
    c.empresaLista = campo(l.Q_Empresa, "CODIGO_EMPRESA");
    c.origem = l.origem;
    c.processoSimplificado = l.ProcessoSimplificadoExpedicaoManual;
    c.qtdeNegociadaPorItem = l.vQtdeNegociadaPorItem;
    c.mix = l.vExibirQtdeNegociadaMixProduto;
    c.utilizaEstoqueReservado = inteiro(campo(l.Q_Parametros, "UTILIZA_ESTOQUE_RESERVADO"));
    c.tabelaPrecoDescentralizada = inteiro(campo(l.Q_Parametros, "TABELA_PRECO_DESCENTRALIZADA"));
    c.exigeInfPedidoCompraXML = detalhe_->vExigeInfPedidoCompraXML;
    c.exigeInfQtdeAuxiliar = detalhe_->vExigeInfQtdeAuxiliar;
    c.moeda = {abertura("CODIGO_PAIS_EMPRESA").toString(), abertura("MOEDA_ESTRANGEIRA1"), CodigoIndiceTabelaPreco};
    c.sequencialLinha = detalhe_->sequencial_linha;
    c.consultaPreco = consultaPreco;
    return c;
}

// The campaign panel starts hidden because FormShow only ever shows it; B_NovoClick is what hides
// it again.
void TF_DigitacaoPedidoDetalheProduto::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    keyPreview = true;
    PnlItemPedidoCampanhaFIFO->setVisible(false);
}

// Runs the query again for the company and order now in the detail's main table. It is closed
// before the parameters change so that the open reads with the new ones, and FormShow calls it
// before it looks at any switch.
void TF_DigitacaoPedidoDetalheProduto::abreConfiguracao()
{
    Q_Abertura->close();
    Q_Abertura->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(detalhe_->MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    Q_Abertura->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
    Q_Abertura->open();
}

// Wraps the detail's own price table search in an outer select, so that its conditions stay in one
// place, and narrows it to the order's unit variation. A new item is then given a table from the
// list, while a stored one keeps its own with the combo locked.
void TF_DigitacaoPedidoDetalheProduto::mostraTabelaPreco()
{
    db::Query& pedido = *detalhe_->MainTable;
    const detalhe::sql::Pesquisa p = detalhe_->alimentaSqlTabelaPreco(QStringLiteral("P"));
    QString texto = QStringLiteral("SELECT TMP.* FROM (") + p.sql +
                    QStringLiteral(") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA");
    const db::Value variacao = pedido.fieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).value();
    // Only variation 1 also filters by the negotiated quantity type; a null variation counts as 0
    // here and leaves the condition out.
    if (inteiro(variacao) == 1)
        texto += QStringLiteral(" AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA");
    Q_TabelaPreco->close();
    Q_TabelaPreco->setSqlText(texto);
    // The inner search's parameters are carried over by name once the new text is set; a name that
    // the final text does not have is skipped.
    for (int i = 0; i < p.params.count(); ++i)
        if (db::Param* v = Q_TabelaPreco->params().find(p.params.at(i).name()))
            v->setValue(p.params.at(i).value());
    Q_TabelaPreco->paramByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).setValue(variacao);
    // This parameter exists only when the condition above was added, hence the tolerant find
    // instead of paramByName.
    if (db::Param* t = Q_TabelaPreco->params().find(QStringLiteral("TIPO_QTDE_NEGOCIADA")))
        t->setValue(pedido.fieldByName(QStringLiteral("TIPO_QTDE_NEGOCIADA")).value());
    Q_TabelaPreco->open();
    cmbTabelaPreco->setList(Q_TabelaPreco, QStringLiteral("SEQUENCIAL_TABELA_PRECO"), QStringLiteral("DESCRICAO"));
    if (inserindo()) {
        cmbTabelaPreco->setEnabled(true);
        const db::Value tabelaPedido = pedido.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value();
        // The order's table is preferred, else the first row is taken: with 7 and 9 listed and 12
        // on the order, the item gets 7. An empty list stores null.
        if (!Q_TabelaPreco->locate(QStringLiteral("SEQUENCIAL_TABELA_PRECO"), {tabelaPedido}))
            Q_TabelaPreco->first();
        item().fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))
            .setValue(Q_TabelaPreco->isEmpty() ? db::Value() : Q_TabelaPreco->fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value());
    } else {
        cmbTabelaPreco->setEnabled(false);
        // The query is placed on the item's own table because FormShow reads
        // vSequencialTabelaPreco from the current row.
        Q_TabelaPreco->locate(QStringLiteral("SEQUENCIAL_TABELA_PRECO"), {campoItem("SEQUENCIAL_TABELA_PRECO")});
    }
    cmbTabelaPreco->refresh();
}

// The order of steps matters. The configuration comes before the switches, the price table before
// the price permission, and the general locks before the particular ones, since several controls
// are set more than once and the last setting stands.
void TF_DigitacaoPedidoDetalheProduto::FormShow()
{
    db::Query& it = item();
    db::Query& pedido = *detalhe_->MainTable;
    const bool novo = inserindo();
    TF_DetailGrid5::FormShow();
    // configuration, the company's switches and the price tables of the item
    abreConfiguracao();
    vMultiTabelaAppPedido = inteiro(abertura("MULTI_TABELA_APP_PEDIDO")) == 1;
    pnlTabelaPreco->setVisible(vMultiTabelaAppPedido);
    if (vMultiTabelaAppPedido)
        mostraTabelaPreco();
    // With the switch on, the list's current row wins; with it off, or with no row, the order's
    // table is used. With 7 in the list and 12 on the order, that gives 7 or 12.
    const db::Value tabelaLista = campo(Q_TabelaPreco, "SEQUENCIAL_TABELA_PRECO");
    vSequencialTabelaPreco = vMultiTabelaAppPedido && !tabelaLista.isNull()
                                 ? tabelaLista
                                 : pedido.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).value();
    Codigo_Almoxarifado = abertura("ALMOXARIFADO_PADRAO").isNull() ? 0.0 : abertura("ALMOXARIFADO_PADRAO").toDouble();
    Old_produto = campoItem("CODIGO_PRODUTO").toString().trimmed();
    Q_Funcionario->close();
    Q_Funcionario->open();
    const db::Value produto = campoItem("SEQUENCIAL_PRODUTO");
    detalhe_->old_sequencial_produto = produto.isNull() ? 0.0 : produto.toDouble();
    sequencial_produto = detalhe_->old_sequencial_produto;
    if (!novo)
        abreDisponibilidade();
    PageControl1->setCurrentWidget(TabSheet1);
    // Asks about the table settled just above, so it cannot move before vSequencialTabelaPreco is
    // set.
    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    foca(Codigo_Produto);
    if (!novo) {
        // Stored items may carry the long codes. They are turned into "U" and "P" before the
        // weight, the locks and the unit are worked out, because the tests below compare with "U"
        // alone: "UN" left as it is would be taken for kilos.
        const QString tipo = campoItem("TIPO_UNIDADE_MEDIDA").toString().trimmed();
        if (tipo == QLatin1String("UN"))
            it.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).setAsString(QStringLiteral("U"));
        else if (tipo == QLatin1String("KG"))
            it.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).setAsString(QStringLiteral("P"));
    }
    AtualizaPesoMedio();
    // These locks are a starting point: lines further down set some of the same controls again,
    // the product code for instance, which ends up enabled only for a new item.
    aplicaTravas();
    if (!novo)
        Quantidade = campoItem("QUANTIDADE").isNull() ? 0.0 : campoItem("QUANTIDADE").toDouble();
    abreComissao();
    // Without an employee row campo gives null, so both the panel and the criterion tab stay
    // hidden.
    pnlDesativarValidacaoOrdemVenda->setVisible(inteiro(campo(Q_Funcionario, "PERMITE_DESATIVAR_VALIDACAO")) == 1);
    mostraAba(PageControl1, TabSheet2, inteiro(campo(Q_Funcionario, "VISUALIZA_CRITERIO_EXPEDICAO")) == 1);
    AtualizaDadosReserva();
    situacao_alteracao = 0;
    vVisualizaCriterioFat = inteiro(abertura("HABILITA_CRITERIO_FATURAMENTO"));
    mostraAba(PageControl1, TabSheet3, vVisualizaCriterioFat == 1);
    lb_descricao_preco->clear();
    descricaoPreco.clear();
    // A new item starts in units. For a stored one, whatever is not "U" counts as kilos, a blank
    // type included.
    vUnidadeMedida = !novo && campoItem("TIPO_UNIDADE_MEDIDA").toString().trimmed() != QLatin1String("U")
                         ? QStringLiteral("KG")
                         : QStringLiteral("UN");
    escolheCaixaEstoque();
    if (!novo)
        it.fieldByName(QStringLiteral("QUANTIDADE")).displayFormat = QStringLiteral("###,###,##0.000");
    destinoAbate->setVisible(campoItem("TIPO_CLASSIFICACAO").toString().trimmed() == QLatin1String("CCO"));
    const bool processo = lista().ProcessoSimplificadoExpedicaoManual;
    // Provisional: HabilitaFormaExpedicao sets this group again near the end and decides its final
    // state.
    AdrockDBRadioGroup2->setEnabled(novo && !processo);
    dbRgTipoUnidadeMedida->setEnabled(novo);
    Codigo_Produto->setEnabled(novo);
    B_Produto->setEnabled(novo);
    // Once something of the item has been dispatched the box is locked; a null EXPEDIDO counts as
    // nothing dispatched.
    DBCheckBox1->setEnabled(inteiro(campoItem("EXPEDIDO")) <= 0);
    habilitaOrdemVendaDestino(true);
    // B_GravaClick returns at once while this is true, so every showing has to clear it or the
    // item could not be saved.
    Gravou = false;
    pnlProdutoCliente->setVisible(detalhe_->vExigeInfPedidoCompraXML == 1);
    // Needs both the company's demand and shipping mode "B"; AdrockDBRadioGroup2Click keeps the
    // panel in step when the mode changes later.
    pnlItemPedidoQtdeAuxiliar->setVisible(detalhe_->vExigeInfQtdeAuxiliar == 1 &&
                                          campoItem("MODO_EMBARQUE").toString() == QLatin1String("B"));
    HabilitaEdicaoItem();
    ConfiguraCriterioExpedicao();
    ConfiguraAbaExportacao();
    // an item without a campaign may take one (a campaign item shown before locked the search)
    edtI_CamanhaFIFO->setEnabled(true);
    B_Campanha->setEnabled(true);
    // A campaign item keeps its campaign and unit price fixed. On a closed order its quantity is
    // locked too. This follows the general locks so that it overrides them.
    if (inteiro(campoItem("ID_CAMPANHA_FIFO")) > 0) {
        edtI_CamanhaFIFO->setEnabled(false);
        B_Campanha->setEnabled(false);
        DBEdit3->setEnabled(false);
        if (inteiro(pedido.fieldByName(QStringLiteral("FECHADO")).value()) == 1)
            DBEdit2->setEnabled(false);
        PnlItemPedidoCampanhaFIFO->setVisible(true);
    }
    HabilitaFormaExpedicao();
    if (processo)
        AdrockDBRadioGroup2->setEnabled(false);
    // The product code took the focus earlier but is disabled for a stored item, so the quantity
    // gets it instead.
    if (!novo)
        foca(DBEdit2);
}

// Collects the order's and item's conditions, lets items::travasDoPedido decide, and only applies
// the answer. A change of rule belongs there, a change of control here.
void TF_DigitacaoPedidoDetalheProduto::aplicaTravas()
{
    db::Query& pedido = *detalhe_->MainTable;
    // An order counts as reinvoiced by its own flag or simply because the list was opened with
    // origin "BO".
    const bool refaturado = inteiro(abertura("REFATURADO")) == 1 || lista().origem == QLatin1String("BO");
    const items::Travas t = items::travasDoPedido(
        inteiro(pedido.fieldByName(QStringLiteral("FECHADO")).value()) == 1,
        !pedido.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM")).value().isNull(), refaturado,
        campoItem("TIPO_UNIDADE_MEDIDA").toString(), inteiro(campoItem("TRAVA_QTDE_ITEM_REFATURADO")) == 1,
        lista().ProcessoSimplificadoExpedicaoManual);
    Codigo_Produto->setEnabled(t.produto);
    dbRgTipoUnidadeMedida->setEnabled(t.tipoMedida);
    AdrockDBRadioGroup2->setEnabled(t.formaExpedicao);
    B_Produto->setEnabled(t.botaoProduto);
    DBEdit2->setEnabled(t.quantidade);
    // The optional locks have three outcomes: true enables, false disables, and no value leaves
    // the control as it was. Testing only the inner value would lose the third.
    if (t.unitario)
        DBEdit3->setEnabled(*t.unitario);
    if (t.quantidadeExpedida && edtQtdeExpedido->isVisible())
        edtQtdeExpedido->setEnabled(*t.quantidadeExpedida);
    if (t.exportacao)
        Panel5expindireta->setEnabled(*t.exportacao);
    pnlRefaturamento->setVisible(t.refaturamentoVisivel);
}

// Under origin "BO" an order not yet invoiced allows saving but no further item. In the other
// cases the tabs and the toolbar follow pedidoAlteravel as a whole.
void TF_DigitacaoPedidoDetalheProduto::HabilitaEdicaoItem()
{
    // If the column is absent the situation is empty, which counts as not "Faturado".
    const QString situacao = detalhe_->MainTable->findField(QStringLiteral("SITUACAO_PED"))
                                 ? detalhe_->MainTable->fieldByName(QStringLiteral("SITUACAO_PED")).asString()
                                 : QString();
    if (lista().origem == QLatin1String("BO") && situacao != QLatin1String("Faturado")) {
        B_Novo->setEnabled(false);
        B_Grava->setEnabled(true);
    } else {
        const bool altera = pedidoAlteravel();
        // The cast gives the braced list a single element type, without which the loop would not
        // compile.
        for (QWidget* c : {TabSheet2, TabSheet3, tabObs, static_cast<QWidget*>(ToolBar1)})
            core::HabilitaControles(c, altera);
        habilitaOrdemVendaDestino(altera);
    }
    // Comes after both branches so that leaving the form is possible even when the toolbar was
    // disabled.
    B_Sair->setEnabled(true);
    if (detalhe_->pnlNotaDevolucao && detalhe_->pnlNotaDevolucao->isVisible())
        AdrockDBRadioGroup2->setEnabled(false);
}

// The simplified process locks the group outright. Otherwise the company's block, the user's right
// and the order's own setting decide together; the order's value is passed unconverted, so the
// rule can tell null from 0.
void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao()
{
    if (lista().ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->setEnabled(false);
        return;
    }
    AdrockDBRadioGroup2->setEnabled(items::permiteAlterarFormaExpedicao(
        inteiro(abertura("BLOQUEIA_FORMA_EXPEDICAO")), inteiro(abertura("USUARIO_FORMA_EXPEDICAO")) == 1,
        detalhe_->MainTable->fieldByName(QStringLiteral("BLOQUEIA_FORMA_EXPEDICAO")).value()));
}

// The item rules receive the form itself and can leave new texts in these members, but the labels
// do not follow by themselves. That is why the methods that run such a rule call this afterwards.
void TF_DigitacaoPedidoDetalheProduto::mostraMedias()
{
    lbDescMedia->setText(descMedia);
    lbMedia->setText(textoMedia);
    lb_descricao_preco->setText(descricaoPreco);
}

} // namespace korva::orders

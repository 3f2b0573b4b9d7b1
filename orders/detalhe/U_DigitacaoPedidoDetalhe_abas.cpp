// The order detail's tabs (products, discounts, delivery, freight, export, remittance, chain
// distribution, commission) and the observation memos at the bottom.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace korva::orders {

using detalhe::descricao;
using detalhe::edit;
using detalhe::searchButton;

namespace {

// Creates one page and returns it so the caller can install a layout and fields. The object name
// is read as Latin-1 and the caption as UTF-8, because captions carry accents such as "Comissão";
// an "&" in a caption marks its shortcut letter.
QWidget* addTab(QTabWidget* pages, const char* name, const char* caption)
{
    // Built without a parent because adding the page to the tab widget reparents it, and from then
    // on the tab widget owns it.
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    pages->addTab(w, QString::fromUtf8(caption));
    return w;
}

// The label starts with no text and is tied to no data source. The caller places it in a layout.
QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds the pages once; the order of the addTab calls, including those inside the buildTab
// methods, is the order on screen. The opening steps then show or hide pages through indexOf on
// the page pointer, so moving a page here does not break them.
void TF_DigitacaoPedidoDetalhe::buildTabs()
{
    ui::DataSource* ds = lista().DS_MainTable;
    // Must come before any buildTab method, since each of them adds its page to PageControl1.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tab_Produto is assigned only when the call returns, so code running inside buildTabProduto
    // has to use its local page pointer instead.
    Tab_Produto = buildTabProduto(ds);

    // mostraRegistro shows this page for an order in edit state or opened read-only, and hides it
    // while a new order is being inserted.
    TabSheet1 = addTab(PageControl1, "TabSheet1", "&Descontos");
    auto* ld = new QFormLayout(TabSheet1);
    ld->addRow(QStringLiteral("Desconto Promocional"), edit(TabSheet1, "DBDescPromocional", ds, "DESCONTO_PROMOCIONAL", 100));
    ld->addRow(QStringLiteral("Desconto Especial"), edit(TabSheet1, "DBDescEspecial", ds, "DESCONTO_ESPECIAL", 100));
    // Caption and column differ here: the financial discount is stored in DESCONTO_DUPLICATA.
    ld->addRow(QStringLiteral("Desconto Financeiro"), edit(TabSheet1, "DBDescFinanceiro", ds, "DESCONTO_DUPLICATA", 100));
    ld->addRow(new QLabel(QStringLiteral("* Desconto referênte ao Suframa"), TabSheet1));

    buildTabEntrega(ds);

    TabFretes = addTab(PageControl1, "TabFretes", "&Fretes");
    buildFretes(TabFretes);

    // mostraConfiguracao shows this page when the client's UF is "EX" and hides it otherwise, for
    // example for "SP". It skips that test while the order is in insert state.
    Tab_Exp = addTab(PageControl1, "Tab_Exp", "E&xportação");
    auto* lx = new QFormLayout(Tab_Exp);
    lx->addRow(QStringLiteral("Porto Origem"),
               detalhe::linhaCodigo(Tab_Exp, ds, "DBEdit14", "SEQUENCIAL_PORTO", DBEdit14, "b_porto", b_porto, "DESCRICAO_PORTO"));

    buildTabRemessa(ds);

    // mostraExibicao decides on each opening whether this page is visible, together with opening
    // or closing the distribution query.
    tabDistribuicaoRede = addTab(PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
    tabComissao = addTab(PageControl1, "tabComissao", "Comissão");
    auto* lc = new QVBoxLayout(tabComissao);
    grdComissao = new ui::DataGrid(tabComissao);
    grdComissao->setObjectName(QStringLiteral("grdComissao"));
    grdComissao->setQuery(Q_ItemComissao);
    grdComissao->setReadOnly(true);
    struct C { const char* f; const char* c; };
    {
        // The inner braces exist to end the batch at a chosen point: the columns and the footer
        // flag are set while it lives, and the footer is switched on after it is gone.
        ui::DataGrid::ColumnBatch lote(*grdComissao);
        for (const C& c : {C{"DATA_CRIACAO", "Data Criação"}, C{"DATA", "Data Liberação"}, C{"NOME", "Espécie"},
                           C{"OPERACAO", "Operação"}, C{"DOCUMENTO", "Documento"}, C{"TITULO_LIBERACAO", "Título Liberação"},
                           C{"VALOR_BASE", "Valor Base"}, C{"ALIQUOTA_COMISSAO", "Aliquota (%)"},
                           C{"VALOR_COMISSAO", "Valor Comissão"}})
            grdComissao->addColumn(QString::fromLatin1(c.f), QString::fromUtf8(c.c), 100);
        // Columns count from 0 in the order of the list above, so 8 is the ninth entry,
        // VALOR_COMISSAO. Inserting or removing a column before it moves the total to another
        // field unless this index changes too.
        grdComissao->column(8).footerSum = true;
    }   // the batch's end lays the columns out
    grdComissao->setFooterVisible(true);
    lc->addWidget(grdComissao);
    // Stretch 1 gives the tabs the spare room in the body, while the memo strip added by
    // buildObservacoes keeps its fixed height.
    body()->addWidget(PageControl1, 1);
}

// Lays the page out as a date row, the negotiated quantity box and a last row with the item grid
// beside its buttons. Only that last row has a stretch, so the grid takes the extra height.
QWidget* TF_DigitacaoPedidoDetalhe::buildTabProduto(ui::DataSource* ds)
{
    QWidget* tab = addTab(PageControl1, "Tab_Produto", "&Produtos");
    auto* lp = new QVBoxLayout(tab);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Previsão de Embarque"), tab));
    DBDataEmbarque = edit(tab, "DBDataEmbarque", ds, "DATA_EMBARQUE", 110);
    topo->addWidget(DBDataEmbarque);
    // Its click (the chain-store distribution) comes with that screen: until then it only shows.
    cbDistribuicaoRede = new QCheckBox(QStringLiteral("Distribuição Rede"), tab);
    cbDistribuicaoRede->setObjectName(QStringLiteral("cbDistribuicaoRede"));
    // Disabling blocks the user's click but not setChecked, which mostraExibicao uses to mirror
    // the order's state.
    cbDistribuicaoRede->setEnabled(false);
    topo->addWidget(cbDistribuicaoRede);
    topo->addStretch();
    lp->addLayout(topo);
    pnQtdeNegociada = new QGroupBox(QStringLiteral("Quantidade Negociada Por Pedido (Mix de Produtos)"), tab);
    pnQtdeNegociada->setObjectName(QStringLiteral("pnQtdeNegociada"));
    auto* lq = new QHBoxLayout(pnQtdeNegociada);
    lq->addWidget(edit(pnQtdeNegociada, "DBQuantidadePrevista", ds, "QUANTIDADE_PREVISTA", 100));
    lq->addWidget(new QLabel(QStringLiteral("Restante"), pnQtdeNegociada));
    lq->addWidget(descricao(pnQtdeNegociada, ds, "RESTANTE_MIX_PRODUTO"));
    btnCalcular = new QToolButton(pnQtdeNegociada);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    btnCalcular->setText(QStringLiteral("&Calcular"));
    lq->addWidget(btnCalcular);
    lp->addWidget(pnQtdeNegociada);
    auto* li = new QHBoxLayout;
    cxGridItens = new ui::DataGrid(tab);
    cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
    cxGridItens->setDataSource(DSQ_Item_Pedido);
    // mostraExibicao later finds NUMERO_TABELA and DESCRICAO_TABELA by field name, so the columns
    // may be reordered, but renaming those fields would stop them from being hidden.
    montaGradeItens();
    li->addWidget(cxGridItens, 1);
    auto* side = new QVBoxLayout;
    // Each call appends to the side column, so the calls below run in top-to-bottom order. The
    // captures are by reference, so the lambda must not outlive this method.
    auto itemButton = [&](const char* name, const char* caption) {
        auto* b = new QToolButton(tab);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(caption));
        side->addWidget(b);
        return b;
    };
    btnIncluiItem = itemButton("btnIncluiItem", "Inclui Itens Pedido");
    btnAlteraItem = itemButton("btnAlteraItem", "Altera Itens Pedido");
    btnExcluiItem = itemButton("btnExcluiItem", "Exclui Itens Pedido");
    btnLiberarPrecoVenda = itemButton("btnLiberarPrecoVenda", "Liberar Preço de Venda");
    // Receives the column before the stretch is added, so whatever it appends sits under the four
    // buttons above.
    criaAcoesItem(tab, side);
    side->addStretch();
    li->addLayout(side);
    lp->addLayout(li, 1);
    return tab;
}

void TF_DigitacaoPedidoDetalhe::buildTabEntrega(ui::DataSource* ds)
{
    Tab_LocalEntrega = addTab(PageControl1, "Tab_LocalEntrega", "&Entrega");
    auto* lv = new QVBoxLayout(Tab_LocalEntrega);
    auto* lle = new QFormLayout;
    // The caption and the field share one panel so that a single call hides the whole row.
    // mostraConfiguracao shows it only when vGerarRomaneioPedido is 0.
    pnlOrdem = new QWidget(Tab_LocalEntrega);
    pnlOrdem->setObjectName(QStringLiteral("pnlOrdem"));
    auto* lo = new QHBoxLayout(pnlOrdem);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(new QLabel(QStringLiteral("Ordem"), pnlOrdem));
    lo->addWidget(edit(pnlOrdem, "DBOrdem", ds, "ORDEM_CARREGAMENTO", 80));
    lle->addRow(pnlOrdem);
    DBEdit12 = edit(Tab_LocalEntrega, "DBEdit12", ds, "PEDIDO_CLIENTE", 160);
    DBEdit12->setMaxLength(15);
    lle->addRow(QStringLiteral("Pedido Cliente"), DBEdit12);
    // The client's branch is kept in the column OBS_CONT, which its name does not suggest.
    lle->addRow(QStringLiteral("Filial Cliente"), edit(Tab_LocalEntrega, "DBFilialCliente", ds, "OBS_CONT"));
    // mostraConfiguracao hides this panel at every opening; for an order in edit state,
    // verificaNumeracaoReservada runs afterwards.
    pnlNumeroReservado = new QWidget(Tab_LocalEntrega);
    pnlNumeroReservado->setObjectName(QStringLiteral("pnlNumeroReservado"));
    auto* ln = new QHBoxLayout(pnlNumeroReservado);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->addWidget(new QLabel(QStringLiteral("Número Nota  Fiscal"), pnlNumeroReservado));
    ln->addWidget(edit(pnlNumeroReservado, "DBNumeroNota", ds, "NUMERO_RESERVADO_NOTA", 120));
    ln->addWidget(new QLabel(QStringLiteral("Série"), pnlNumeroReservado));
    ln->addWidget(edit(pnlNumeroReservado, "DBSerieNota", ds, "SERIE_RESERVADO_NOTA", 60));
    ln->addStretch();
    lle->addRow(pnlNumeroReservado);
    lv->addLayout(lle);
    // Needs Tab_LocalEntrega already assigned, because the inner tab widget takes it as parent.
    buildPaginasEntrega(lv);
}

// The inner pages of the delivery tab: the client's address and delivery place, and the
// order's re-delivery history.
void TF_DigitacaoPedidoDetalhe::buildPaginasEntrega(QVBoxLayout* lv)
{
    pcEntrega = new QTabWidget(Tab_LocalEntrega);
    pcEntrega->setObjectName(QStringLiteral("pcEntrega"));
    tabLocal = addTab(pcEntrega, "tabLocal", "Local");
    auto* ll = new QGridLayout(tabLocal);
    // These are plain labels, not bound controls: they do not follow the row, so code has to set
    // their text whenever the client changes.
    lbEnderecoCliente = label(tabLocal, "lbEnderecoCliente");
    lbBairroCliente = label(tabLocal, "lbBairroCliente");
    lbCidadeCliente = label(tabLocal, "lbCidadeCliente");
    lbCepCliente = label(tabLocal, "lbCepCliente");
    lbUfCliente = label(tabLocal, "lbUfCliente");
    ll->addWidget(lbEnderecoCliente, 0, 0, 1, 4);
    ll->addWidget(lbBairroCliente, 1, 0);
    ll->addWidget(lbCidadeCliente, 1, 1);
    ll->addWidget(lbCepCliente, 1, 2);
    ll->addWidget(lbUfCliente, 1, 3);
    // The two boxes share no button group, so Qt itself lets both be ticked or both be clear.
    check_enderecoprincipal = new QCheckBox(QStringLiteral("Endereço Principal"), tabLocal);
    check_enderecoprincipal->setObjectName(QStringLiteral("check_enderecoprincipal"));
    check_outro = new QCheckBox(QStringLiteral("Outro"), tabLocal);
    check_outro->setObjectName(QStringLiteral("check_outro"));
    ll->addWidget(check_enderecoprincipal, 2, 0);
    ll->addWidget(check_outro, 2, 1);
    DBLookupComboBox2 = new ui::DBLookupCombo(tabLocal);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    // The same column name appears on two sides: here it is the order's field holding the chosen
    // place, and in setList it is the key of the Q_LocalEntrega rows, whose address is what the
    // user reads.
    DBLookupComboBox2->bind(lista().DS_MainTable, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    DBLookupComboBox2->setList(Q_LocalEntrega, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                               QStringLiteral("ENDERECO_LOCAL_ENTREGA"));
    ll->addWidget(DBLookupComboBox2, 3, 0, 1, 3);
    B_Local_Entrega = searchButton(tabLocal, "B_Local_Entrega");
    ll->addWidget(B_Local_Entrega, 3, 3);
    lb_bairro_local_entrega = label(tabLocal, "lb_bairro_local_entrega");
    lb_cidade_local_entrega = label(tabLocal, "lb_cidade_local_entrega");
    lb_cep_local_entrega = label(tabLocal, "lb_cep_local_entrega");
    lb_uf_local_entrega = label(tabLocal, "lb_uf_local_entrega");
    ll->addWidget(lb_bairro_local_entrega, 4, 0);
    ll->addWidget(lb_cidade_local_entrega, 4, 1);
    ll->addWidget(lb_cep_local_entrega, 4, 2);
    ll->addWidget(lb_uf_local_entrega, 4, 3);
    // Row 5 is empty and absorbs the spare height, keeping rows 0 to 4 together at the top.
    ll->setRowStretch(5, 1);

    tabHistoricoReentrega = addTab(pcEntrega, "tabHistoricoReentrega", "Histórico Reentrega");
    auto* lh = new QVBoxLayout(tabHistoricoReentrega);
    grdHistoricoReentrega = new ui::DataGrid(tabHistoricoReentrega);
    grdHistoricoReentrega->setObjectName(QStringLiteral("grdHistoricoReentrega"));
    // Only attaches the query; mostraHistoricoReentrega reopens it for an order whose REENTREGA is
    // 1, and hides the page when no rows come back.
    grdHistoricoReentrega->setQuery(Q_HistoricoReentrega);
    grdHistoricoReentrega->setReadOnly(true);
    struct C { const char* f; const char* c; int w; };
    {
        ui::DataGrid::ColumnBatch lote(*grdHistoricoReentrega);
        for (const C& c : {C{"SEQUENCIAL_ROMANEIO_REENTREGA", "Romaneio", 80},
                           C{"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência", 100}, C{"MOTIVO", "Motivo", 200},
                           C{"OBSERVACAO", "Observação", 240}, C{"USUARIO", "Usuário", 100}, C{"DATA", "Data", 120}})
            grdHistoricoReentrega->addColumn(QString::fromLatin1(c.f), QString::fromUtf8(c.c), c.w);
    }   // the batch's end lays the columns out
    lh->addWidget(grdHistoricoReentrega);
    lv->addWidget(pcEntrega, 1);
}

// Uses two sources: the client code belongs to the order row in ds, while the memo belongs to the
// observations row.
void TF_DigitacaoPedidoDetalhe::buildTabRemessa(ui::DataSource* ds)
{
    tabRemessaContaOrdem = addTab(PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    auto* lr = new QFormLayout(tabRemessaContaOrdem);
    lr->addRow(QStringLiteral("Cliente Nota Remessa"),
               detalhe::linhaCodigo(tabRemessaContaOrdem, ds, "DBEdit15", "CODIGO_CLIENTE_REMESSA", DBEdit15, "SpeedButton4",
                                    SpeedButton4, "RAZAO_CLIENTE_REMESSA"));
    tabRemessaContaOrdemPanelSituacaoSEFAZ = new QGroupBox(QStringLiteral("Situação SEFAZ"), tabRemessaContaOrdem);
    tabRemessaContaOrdemPanelSituacaoSEFAZ->setObjectName(QStringLiteral("tabRemessaContaOrdemPanelSituacaoSEFAZ"));
    (new QHBoxLayout(tabRemessaContaOrdemPanelSituacaoSEFAZ))
        ->addWidget(new QLabel(QStringLiteral("NEGATIVADO - INATIVO NA SEFAZ"), tabRemessaContaOrdemPanelSituacaoSEFAZ));
    // The warning text is fixed, so visibility alone carries the message, and it starts hidden.
    tabRemessaContaOrdemPanelSituacaoSEFAZ->hide();
    lr->addRow(tabRemessaContaOrdemPanelSituacaoSEFAZ);
    memoObsNotaRemessa = new ui::DBMemo(tabRemessaContaOrdem);
    memoObsNotaRemessa->setObjectName(QStringLiteral("memoObsNotaRemessa"));
    // Shares its row with the bottom memos. mostraConfiguracao reopens Q_Observacoes at each
    // opening and puts it in edit state unless the order is read-only.
    memoObsNotaRemessa->bind(lista().DS_Observacoes, QStringLiteral("OBSERVACAO_NOTA_REMESSA"));
    lr->addRow(QStringLiteral("Observação Dados Adic. Nota Remessa"), memoObsNotaRemessa);
}

// Call it after buildTabs, since the body receives its widgets in call order and the memos belong
// below the tabs.
void TF_DigitacaoPedidoDetalhe::buildObservacoes()
{
    ui::DataSource* ds = lista().DS_Observacoes;
    pnObervacao = new QWidget(this);
    pnObervacao->setObjectName(QStringLiteral("pnObervacao"));
    auto* l = new QHBoxLayout(pnObervacao);
    l->setContentsMargins(0, 0, 0, 0);
    // Returns the group box and hands the memo back through the reference m, so one call fills two
    // members. Hiding the box later hides its caption and memo together.
    auto memo = [&](const char* box, const char* caption, const char* name, const char* field, ui::DBMemo*& m) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), pnObervacao);
        g->setObjectName(QString::fromLatin1(box));
        m = new ui::DBMemo(g);
        m->setObjectName(QString::fromLatin1(name));
        m->bind(ds, QString::fromLatin1(field));
        (new QVBoxLayout(g))->addWidget(m);
        l->addWidget(g);
        return g;
    };
    gbObsPedido = memo("gbObsPedido", " Observações do Pedido ", "memoObsPedido", "OBSERVACAO_PEDIDO", memoObsPedido);
    // The captions do not predict the columns: the dispatch memo uses plain OBSERVACAO, and the
    // invoicing memo below uses OBSERVACAO_NOTA.
    gbObsExpedicao = memo("gbObsExpedicao", " Observações de Expedição ", "memoObsExpedicao", "OBSERVACAO", memoObsExpedicao);
    // ajustaObservacoes shows this box only when PED_EXIBIR_OBS_CORPO is 1. A closed or empty
    // parameter query, or a missing field, reads as 0 and hides it; the invoicing box follows its
    // own parameter the same way.
    gbObsCorpo = memo("gbObsCorpo", " Observações do Corpo da Nota  ", "memoObsCorpo", "OBSERVACAO_CORPO_NOTA", memoObsCorpo);
    gbObsFaturamento = memo("gbObsFaturamento", " Observações Faturamento", "memoObsFaturamento", "OBSERVACAO_NOTA",
                            memoObsFaturamento);
    // Only the height is fixed here. The width follows the form, and ajustaObservacoes reads it to
    // give the four boxes one common width.
    pnObervacao->setFixedHeight(120);
    body()->addWidget(pnObervacao);
}

} // namespace korva::orders

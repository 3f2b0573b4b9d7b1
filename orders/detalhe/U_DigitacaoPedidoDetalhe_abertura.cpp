// The order detail's opening: the steps that run at every showing (and again after "&Novo"),
// grouped by what they set up. Those of the header field handlers, the items, the credit
// situation and the closing are added with their own screens.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "orders/detalhe/trava_entradas.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

using detalhe::setGrey;

namespace {

int parametro(db::Query* p, const char* name)
{
    if (!p->active() || p->isEmpty())
        return 0;
    db::Field* f = p->findField(QString::fromLatin1(name));
    return f ? f->asInteger() : 0;
}

} // namespace

db::Value TF_DigitacaoPedidoDetalhe::registro(const char* field) const
{
    db::Field* f = MainTable ? MainTable->findField(QString::fromLatin1(field)) : nullptr;
    return f ? f->value() : db::Value();
}

db::Value TF_DigitacaoPedidoDetalhe::abertura(const char* field) const
{
    db::Field* f = Q_Abertura->active() ? Q_Abertura->findField(QString::fromLatin1(field)) : nullptr;
    return f ? f->value() : db::Value();
}

void TF_DigitacaoPedidoDetalhe::showSteps()
{
    travaEntradas().libera();   // what an earlier showing locked is set again by this one
    // Settings, parameters, flags and client of this opening, read once.
    Q_Abertura->close();
    Q_Abertura->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(registro("CODIGO_EMPRESA"));
    Q_Abertura->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(registro("CODIGO_CLIENTE"));
    Q_Abertura->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    Q_Abertura->paramByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).setValue(registro("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    Q_Abertura->open();
    calculoFaturamento_ = abertura("CALCULO_FATURAMENTO").toString();
    formaFaturamento_ = abertura("FORMA_FATURAMENTO").toString();
    v_codigo_pais_empresa = abertura("CODIGO_PAIS_EMPRESA").toDouble();
    mostraConfiguracao();
    mostraRegistro();
    mostraEstado();
    mostraEntregaFrete();                                  // 23, 40, 43
    mostraExibicao();
    mostraSituacaoCliente();
    mostraEstadoPedido();                                  // 40
    ajustaAlturaPaineis();                                 // 40
}

// Steps 2, 39, 41 and 42: what the settings and the row show or lock.
void TF_DigitacaoPedidoDetalhe::mostraExibicao()
{
    detalhe::ContextoExibicao c;
    c.multiTabelaAppPedido = abertura("MULTI_TABELA_APP_PEDIDO").toInt();
    c.distribuicaoRede = registro("DISTRIBUICAO_REDE").toInt();
    c.ativarControleAnaliCredito = abertura("ATIVAR_CONTROLE_ANALI_CREDITO").toInt();
    c.solicitarCredito = abertura("SOLICITAR_CREDITO").toInt();
    c.buscaEspecieCobrancaVenda = parametro(lista().Q_Parametros, "BUSCA_ESPECIE_COBRANCA_VENDA");
    const detalhe::Exibicao e = detalhe::exibicao(c);
    // 2. The items' price tables: both columns at their own widths, or none and the grid fitted.
    for (int i = 0; i < cxGridItens->columnCount(); ++i) {
        const QString f = cxGridItens->column(i).fieldName;
        if (f == QLatin1String("NUMERO_TABELA") || f == QLatin1String("DESCRICAO_TABELA"))
            cxGridItens->setColumnHidden(i, !e.colunasTabelaPreco);
    }
    cxGridItens->horizontalHeader()->setSectionResizeMode(e.ajustaColunas ? QHeaderView::Stretch : QHeaderView::Interactive);
    // 39. The chain-store distribution.
    cbDistribuicaoRede->setChecked(e.distribuicaoRede);
    PageControl1->setTabVisible(PageControl1->indexOf(tabDistribuicaoRede), e.distribuicaoRede);
    if (e.distribuicaoRede)
        abreDistribuicao();
    else
        Q_ItemDistribuicaoRede->close();
    // 41. The credit request: shown by the company's switch, its hint by the user's permission.
    // The request itself comes with the credit screens: until then the button stays disabled.
    B_SolicitaCredito->setVisible(e.creditoVisivel);
    B_SolicitaCredito->setToolTip(e.creditoDica);
    B_SolicitaCredito->setEnabled(false);
    // 42. The charge kind is chosen by the system.
    DBEdit11->setEnabled(e.especieCobrancaHabilitada);
    B_EspeciePagamento->setEnabled(e.especieCobrancaHabilitada);
    setGrey(DBEdit11, !e.especieCobrancaHabilitada);
}

// Steps 4 to 17: memos, switches of the installation and the company, readiness flags.
void TF_DigitacaoPedidoDetalhe::mostraConfiguracao()
{
    TF_DigitacaoPedido& l = lista();
    const bool inserindo = MainTable->state() == db::DataSetState::Insert;
    // 4. The memos of the order (a blank row for a new order), in edit state.
    l.Q_Observacoes->close();
    l.Q_Observacoes->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
    l.Q_Observacoes->open();
    if (!somenteLeitura() && l.Q_Observacoes->state() != db::DataSetState::Edit)
        l.Q_Observacoes->edit();
    ValidaIndiceDolar();                                   // 5
    vExigeInfPedidoCompraXML = 0;                          // 6
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    // 7. Product-mix display switches.
    const QString tipoQtde = registro("TIPO_QTDE_NEGOCIADA").toString();
    const bool variacao = registro("VARIACAO_UNIDADE_VENDIDA").toInt() == 1;
    l.vExibirQtdeNegociadaMixProduto = tipoQtde == QStringLiteral("P") && variacao;
    l.vQtdeNegociadaPorItem = tipoQtde == QStringLiteral("I") && variacao;
    // 8. The client's state, read by the record's client key.
    if (!inserindo) {
        vUf_Cliente = abertura("UF").toString();
        vExigeInfPedidoCompraXML = abertura("EXIGE_INF_PEDIDO_COMPRA_XML").toInt();
        PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), vUf_Cliente == QStringLiteral("EX"));
    }
    configuraAbasCategoria();                              // 9
    mostraAcoesItem();                                     // 11
    ajustaObservacoes();                                   // 12
    // 13. Company parameters of the record's company.
    vFiltroCategoriaVenda = abertura("FILTRO_CATEGORIA_PEDIDO").toInt();
    vFiltro_digitacao_pedido = abertura("FILTRO_DIGITACAO_PEDIDO").toString();
    vCota_Estoque_Segmentar = abertura("COTA_ESTOQUE_SEGMENTAR").toString();
    Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == QStringLiteral("E"));
    FirstTabField = Panel_EquipeVenda->isVisibleTo(this) ? static_cast<QWidget*>(dbEquipeVenda) : DBEdit1;
    if (FirstTabField->isEnabled())
        FirstTabField->setFocus();   // also on the first opening, after the base put it on its first field
    // 14.
    limite_itens_pedido = abertura("LIMITE_ITENS_PEDIDO").toInt();
    vUtilizaReplicacaoDados = abertura("UTILIZA_REPLICACAO_DADOS");
    vUtilizaLimiteCreditoRpl = l.Q_Parametros->active() && !l.Q_Parametros->isEmpty()
                                   ? l.Q_Parametros->fieldByName(QStringLiteral("UTILIZA_LIMITE_CREDITO_RPL")).value()
                                   : db::Value();
    vcodClienteAntigo = registro("CODIGO_ENTIDADE_CLIENTE").toDouble();
    pnlNumeroReservado->hide();
    pnlOrdem->setVisible(l.vGerarRomaneioPedido == 0);     // 15
    // 16. Readiness flags of a new order.
    modifica_item = inseriu = Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
        EspeciePagamento_OK = Secao_OK = false;
    NotaDevolucao_Ok = QuantidadePrevista_OK = true;
    DataEntrega_OK = parametro(l.Q_Parametros, "LAYOUT_EXPORTACAO_DADOS") != 3;
    // 17. The category may change until the order is invoiced.
    const bool categoriaLivre =
        registro("SITUACAO").toString() != QStringLiteral("F") && registro("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    DBEdit3->setEnabled(categoriaLivre);
    B_Categoria->setEnabled(categoriaLivre);
    setGrey(DBEdit3, !categoriaLivre);
    Panel_Secao->hide();
}

// Steps 18 to 32: what the order's own row decides.
void TF_DigitacaoPedidoDetalhe::mostraRegistro()
{
    TF_DigitacaoPedido& l = lista();
    const bool inserindo = MainTable->state() == db::DataSetState::Insert;
    const bool editando = MainTable->state() == db::DataSetState::Edit;
    // 18. The discounts and remittance tabs only for an existing order.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), editando || somenteLeitura());
    if (!editando && !somenteLeitura())   // an existing order keeps what its category decided (step 9)
        PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), false);
    if (editando) {
        vExigeInfQtdeAuxiliar = registro("INFORMAR_QTDE_AUX_MOV_ESTOQUE").toInt();
        verificaNumeracaoReservada();
    }
    mostraLocalEntrega();                                  // 19
    // 21. Items and weight of the order (written through the modify statement the company uses).
    instalaModificacaoItem();
    for (db::Query* q : {Q_Item_Pedido, Q_Peso}) {
        q->close();
        q->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
        q->open();
    }
    sair = false;
    // 22. The client's own charge kinds allowed by the order's payment condition.
    if (editando)
        especie_pagamento_cliente = abertura("ESPECIE_PAGAMENTO_CLIENTE").toInt() == 1 ? 1 : 0;
    btnHabilitaPedido->setEnabled(registro("SITUACAO_SINTEGRA").toString() == QStringLiteral("N"));   // 24
    // 25. Freight controls for users who may see them.
    pnFrete->setVisible(parametro(l.Q_Parametros, "UTILIZA_FRETE_PEDIDO") == 1 &&
                        abertura("VISUALIZA_FRETE_PEDIDO").toInt() == 1);
    vPERMITE_LIBERAR_PRECO_VENDA = abertura("PERMITE_LIBERAR_PRECO_VENDA").toInt() == 1;   // 35
    itemButtons();                                         // 26
    if (!somenteLeitura())
        representanteNaAbertura();                         // 27
    // 28. Client and agent are fixed once the order exists.
    const bool fixos = !inserindo;
    for (ui::DBEdit* e : {DBEdit4, DBEdit1}) {
        e->setEnabled(!fixos);
        setGrey(e, fixos);
    }
    B_Cliente->setEnabled(!fixos);
    // a representative user of a company typing by team keeps its own representative ('S', 'G' excepted)
    b_representante->setEnabled(!fixos && !representanteTravado());
    if (!fixos && representanteTravado())
        setGrey(DBEdit1, true);
    PageControl1->setTabVisible(PageControl1->indexOf(TabFretes), true);
    habilitaAcaoItem(btnAlteraItem, true);                 // 29
    v_total_itens_nota = abertura("TOTAL_ITENS_NOTA").toDouble();   // 31
    // 32. Return note, of an order being changed or consulted.
    const bool devolucao = !inserindo && !registro("NOTA_DEVOLUCAO").isNull();
    pnlNotaDevolucao->setVisible(devolucao);
    NotaDevolucao_Ok = !devolucao;
}

// Steps 33 to 47: the view-only opening, the transfer-order lock and the pages shown first.
void TF_DigitacaoPedidoDetalhe::mostraEstado()
{
    // 33. View-only opening.
    if (lista().somenteVisualizacao()) {
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        Novo1->setEnabled(false);
        Grava1->setEnabled(false);
        Adiciona1->setEnabled(false);
        Exclui1->setEnabled(false);
        btnIncluiItem->setEnabled(false);
        btnExcluiItem->setEnabled(false);
    }
    v_gerado_automatico_ordem_transferencia = abertura("ORDEM_TRANSFERENCIA").toInt() > 0;   // 34
    BloqueiaPedidoTransferencia();
    AtualizaQuantidadeNegociada();
    // 38. The minimum prices: computed when the items opened (step 21).
    txtSituacaoPedido->setText(registro("SITUACAO_PED").toString());
    // 44. The delivery tab first, the items tab ends active.
    PageControl1->setCurrentWidget(Tab_LocalEntrega);
    PageControl1->setCurrentWidget(Tab_Produto);
    vValidarCotaEstoqueComercial = registro("UTILIZA_COTA_ESTOQUE").toInt() == 1;   // 46
    mostraHistoricoReentrega();                            // 47
}

// Step 47: the page "Local" first; the re-delivery history only for a re-delivery order that has one.
void TF_DigitacaoPedidoDetalhe::mostraHistoricoReentrega()
{
    pcEntrega->setCurrentWidget(tabLocal);
    bool visivel = false;
    if (registro("REENTREGA").toInt() == 1) {
        Q_HistoricoReentrega->close();
        Q_HistoricoReentrega->open();
        visivel = !Q_HistoricoReentrega->isEmpty();
    }
    pcEntrega->setTabVisible(pcEntrega->indexOf(tabHistoricoReentrega), visivel);
    grdHistoricoReentrega->setEnabled(visivel);
}

bool TF_DigitacaoPedidoDetalhe::somenteLeitura() const
{
    return (MainTable && MainTable->state() == db::DataSetState::Browse) || readOnlyOpening();
}

void TF_DigitacaoPedidoDetalhe::ajustaObservacoes()
{
    const int corpo = parametro(lista().Q_Parametros, "PED_EXIBIR_OBS_CORPO") == 1 ? 1 : 0;
    const int fat = parametro(lista().Q_Parametros, "PED_EXIBIR_OBS_FATURAMENTO") == 1 ? 1 : 0;
    gbObsCorpo->setVisible(corpo == 1);
    gbObsFaturamento->setVisible(fat == 1);
    const int w = detalhe::larguraObservacao(pnObervacao->width(), corpo, fat);
    for (QGroupBox* g : {gbObsPedido, gbObsExpedicao, gbObsCorpo, gbObsFaturamento})
        g->setFixedWidth(w);
}

void TF_DigitacaoPedidoDetalhe::itemButtons()
{
    detalhe::SituacaoItens s;
    s.calculoFaturamento = calculoFaturamento_;
    s.formaFaturamento = formaFaturamento_;
    s.origem = lista().origem;
    s.situacaoPed = registro("SITUACAO_PED").toString();
    s.condicaoPedido = registro("CONDICAO_PEDIDO").toString();
    s.numeroLacre = registro("NUMERO_LACRE");
    s.modoEmbarque = registro("MODO_EMBARQUE").toInt();
    s.pedidoRefaturado = registro("PEDIDO_REFATURADO").toInt();
    const detalhe::BotoesItens b = detalhe::botoesItens(s);
    if (!b.muda)
        return;
    habilitaAcaoItem(btnIncluiItem, b.aberto);
    habilitaAcaoItem(btnAlteraItem, b.aberto);
    const bool expedido = !Q_Item_Pedido->isEmpty() && Q_Item_Pedido->fieldByName(QStringLiteral("EXPEDIDO")).asInteger() > 0;
    habilitaAcaoItem(btnExcluiItem, b.aberto && !expedido);
}

// The item buttons follow the order's state; the cut buttons only where the company cuts
// (they are hidden elsewhere).
void TF_DigitacaoPedidoDetalhe::habilitaAcaoItem(QToolButton* botao, bool habilitado)
{
    const bool corte = botao == btnListaCortesProdutos || botao == btnCortarProdutoPedido;
    const bool escondido = botao->testAttribute(Qt::WA_WState_ExplicitShowHide) && botao->testAttribute(Qt::WA_WState_Hidden);
    botao->setEnabled(habilitado && !(corte && escondido));
}

} // namespace korva::orders

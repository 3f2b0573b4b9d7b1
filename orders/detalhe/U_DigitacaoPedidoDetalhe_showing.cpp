// The order detail's life: the opening sequence, the save and close commands with their
// checks, the transfer-order lock, the negotiated-quantity panel and the tab changes.
#include "core/control_enabling.h"
#include "core/shared_routines.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

namespace {

// The memo post of a save: inside the save's transaction, after the order's own updates.
void GravaObservacoesPedido(int kind)
{
    // Set as OnCommit by FormShow. It acts only for kind 0, and does nothing when the list form
    // that owns the memos is gone.
    if (kind != 0 || !F_DigitacaoPedido)
        return;
    db::Query* obs = F_DigitacaoPedido->Q_Observacoes;
    // Posting is valid only with a row in edit or insert; memos opened for viewing stay in browse
    // and are skipped.
    if (obs->state() == db::DataSetState::Edit || obs->state() == db::DataSetState::Insert)
        obs->post();
}

int parametro(db::Query* p, const char* name)
{
    // A closed or empty parameter query and an unknown column all give 0, so callers cannot tell a
    // missing parameter from one set to 0 and treat both as switched off.
    if (!p->active() || p->isEmpty())
        return 0;
    db::Field* f = p->findField(QString::fromLatin1(name));
    return f ? f->asInteger() : 0;
}

void setGrey(QWidget* w, bool grey)
{
    QPalette pal = w->palette();
    // Changes only the background. Enabling or locking the control is up to the caller, which has
    // to keep the two in step.
    pal.setColor(QPalette::Base, grey ? w->palette().color(QPalette::Button) : QColor(Qt::white));
    w->setPalette(pal);
}

} // namespace

void TF_DigitacaoPedidoDetalhe::FormShow()
{
    // The base goes first: showSteps uses MainTable without a test, so the record has to be there
    // by then.
    TF_DetailGrid5::FormShow();
    OnCommit = GravaObservacoesPedido;
    showSteps();
}

// The opening steps that belong to this screen; those of the header field handlers, the
// items, the credit situation and the closing are added with their own screens.
void TF_DigitacaoPedidoDetalhe::showSteps()
{
    TF_DigitacaoPedido& l = lista();
    db::Query& mt = *MainTable;
    // Reads a field of the order, null when the query has no such column, so the steps below need
    // no test of their own.
    auto v = [&mt](const char* f) {
        db::Field* fd = mt.findField(QString::fromLatin1(f));
        return fd ? fd->value() : db::Value();
    };
    // The state is taken once here, and the later steps that depend on a new or an existing order
    // use these two values.
    const bool inserindo = mt.state() == db::DataSetState::Insert;
    const bool editando = mt.state() == db::DataSetState::Edit;
    // Settings, parameters, flags and client of this opening, read once.
    db::Query ab;
    ab.setSql(detalhe::sql::abertura());
    ab.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(v("CODIGO_EMPRESA"));
    ab.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(v("CODIGO_CLIENTE"));
    ab.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(v("SEQUENCIAL_PEDIDO"));
    ab.open();
    // Unlike v, this does not test for a missing column, so each name asked for here has to be in
    // the opening query.
    auto a = [&ab](const char* f) { return ab.fieldByName(QString::fromLatin1(f)).value(); };
    // These three members have to be set early: itemButtons reads the two billing settings and
    // ValidaIndiceDolar the country.
    calculoFaturamento_ = a("CALCULO_FATURAMENTO").toString();
    formaFaturamento_ = a("FORMA_FATURAMENTO").toString();
    v_codigo_pais_empresa = a("CODIGO_PAIS_EMPRESA").toDouble();
    // 4. The memos of the order (a blank row for a new order), in edit state.
    l.Q_Observacoes->close();
    l.Q_Observacoes->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(v("SEQUENCIAL_PEDIDO"));
    l.Q_Observacoes->open();
    // The memos are put in edit only when the order itself is not view-only.
    // GravaObservacoesPedido later posts them with the order.
    if (!somenteLeitura() && l.Q_Observacoes->state() != db::DataSetState::Edit)
        l.Q_Observacoes->edit();
    ValidaIndiceDolar();                                   // 5
    vExigeInfPedidoCompraXML = 0;                          // 6
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    // 7. Product-mix display switches.
    l.vExibirQtdeNegociadaMixProduto =
        v("TIPO_QTDE_NEGOCIADA").toString() == QStringLiteral("P") && v("VARIACAO_UNIDADE_VENDIDA").toInt() == 1;
    l.vQtdeNegociadaPorItem =
        v("TIPO_QTDE_NEGOCIADA").toString() == QStringLiteral("I") && v("VARIACAO_UNIDADE_VENDIDA").toInt() == 1;
    // 8. The client's state, read by the record's client key.
    if (!inserindo) {
        // Skipped for a new order: the purchase order requirement then stays at the 0 set above,
        // and the state keeps the value it had.
        vUf_Cliente = a("UF").toString();
        vExigeInfPedidoCompraXML = a("EXIGE_INF_PEDIDO_COMPRA_XML").toInt();
        PageControl1->setTabVisible(PageControl1->indexOf(Tab_Exp), vUf_Cliente == QStringLiteral("EX"));
    }
    ajustaObservacoes();                                   // 12
    // 13. Company parameters of the record's company.
    vFiltroCategoriaVenda = a("FILTRO_CATEGORIA_PEDIDO").toInt();
    vFiltro_digitacao_pedido = a("FILTRO_DIGITACAO_PEDIDO").toString();
    vCota_Estoque_Segmentar = a("COTA_ESTOQUE_SEGMENTAR").toString();
    Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == QStringLiteral("E"));
    // isVisible would be false for as long as the form itself is not on screen. isVisibleTo asks
    // whether the panel will show along with the form, which is what decides where the focus can
    // start.
    FirstTabField = Panel_EquipeVenda->isVisibleTo(this) ? static_cast<QWidget*>(dbEquipeVenda) : DBEdit1;
    // 14.
    limite_itens_pedido = a("LIMITE_ITENS_PEDIDO").toInt();
    // Kept as a db::Value, so a null can still be told from a 0.
    vUtilizaReplicacaoDados = a("UTILIZA_REPLICACAO_DADOS");
    vUtilizaLimiteCreditoRpl = l.Q_Parametros->active() && !l.Q_Parametros->isEmpty()
                                   ? l.Q_Parametros->fieldByName(QStringLiteral("UTILIZA_LIMITE_CREDITO_RPL")).value()
                                   : db::Value();
    vcodClienteAntigo = v("CODIGO_ENTIDADE_CLIENTE").toDouble();
    pnlOrdem->setVisible(l.vGerarRomaneioPedido == 0);     // 15
    // 16. Readiness flags of a new order.
    modifica_item = inseriu = Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK =
        EspeciePagamento_OK = Secao_OK = false;
    // These two start as accepted, because they matter only for some orders; the return note step
    // and AtualizaQuantidadeNegociada below set them again for the order at hand.
    NotaDevolucao_Ok = QuantidadePrevista_OK = true;
    // The delivery date starts as not accepted only under layout 3. A missing parameter reads as 0
    // and so leaves it accepted.
    DataEntrega_OK = parametro(l.Q_Parametros, "LAYOUT_EXPORTACAO_DADOS") != 3;
    // 17. The category may change until the order is invoiced.
    const bool categoriaLivre = v("SITUACAO").toString() != QStringLiteral("F") && v("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    DBEdit3->setEnabled(categoriaLivre);
    B_Categoria->setEnabled(categoriaLivre);
    setGrey(DBEdit3, !categoriaLivre);
    Panel_Secao->hide();
    // 18. The discounts and remittance tabs only for an existing order.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), editando || somenteLeitura());
    PageControl1->setTabVisible(PageControl1->indexOf(tabRemessaContaOrdem), editando || somenteLeitura());
    // 21. Items and weight of the order.
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(v("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->open();
    Q_Peso->close();
    Q_Peso->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(v("SEQUENCIAL_PEDIDO"));
    Q_Peso->open();
    sair = false;
    // 23. The delivery date box.
    CheckBox1->setChecked(!v("DATA_ENTREGA").isNull());
    AdrockDBDateTimeEdit1->setEnabled(CheckBox1->isChecked());
    btnHabilitaPedido->setEnabled(v("SITUACAO_SINTEGRA").toString() == QStringLiteral("N"));   // 24
    // 25. Freight controls for users who may see them.
    pnFrete->setVisible(parametro(l.Q_Parametros, "UTILIZA_FRETE_PEDIDO") == 1 && a("VISUALIZA_FRETE_PEDIDO").toInt() == 1);
    vPERMITE_LIBERAR_PRECO_VENDA = a("PERMITE_LIBERAR_PRECO_VENDA").toInt() == 1;   // 35
    itemButtons();                                         // 26
    // 28. Client and agent are fixed once the order exists.
    const bool fixos = !inserindo;
    // Locking and grey background are set together for the code fields, and the search buttons
    // below follow. B_NovoClick unlocks the same controls for the next order.
    for (ui::DBEdit* e : {DBEdit4, DBEdit1}) {
        e->setEnabled(!fixos);
        setGrey(e, fixos);
    }
    B_Cliente->setEnabled(!fixos);
    b_representante->setEnabled(!fixos);
    PageControl1->setTabVisible(PageControl1->indexOf(TabFretes), true);
    btnAlteraItem->setEnabled(true);                       // 29
    v_total_itens_nota = a("TOTAL_ITENS_NOTA").toDouble();   // 31
    // 32. Return note.
    const bool devolucao = editando && !v("NOTA_DEVOLUCAO").isNull();
    pnlNotaDevolucao->setVisible(devolucao);
    // Replaces the accepted state set above: an existing order with a return note starts as not
    // accepted. A new order never counts here, since the test needs the edit state.
    NotaDevolucao_Ok = !devolucao;
    // 33. View-only opening.
    if (l.somenteVisualizacao()) {
        B_Sair->setEnabled(true);
        Sair1->setEnabled(true);
        Novo1->setEnabled(false);
        Grava1->setEnabled(false);
        Adiciona1->setEnabled(false);
        Exclui1->setEnabled(false);
        btnIncluiItem->setEnabled(false);
        btnExcluiItem->setEnabled(false);
    }
    // The flag comes from the opening query, which saves the separate query of
    // VerificaOrdemTransferencia. It has to be set before the lock below reads it.
    v_gerado_automatico_ordem_transferencia = a("ORDEM_TRANSFERENCIA").toInt() > 0;   // 34
    BloqueiaPedidoTransferencia();
    AtualizaQuantidadeNegociada();
    txtSituacaoPedido->setText(v("SITUACAO_PED").toString());
    // 44. The delivery tab first, the items tab ends active.
    PageControl1->setCurrentWidget(Tab_LocalEntrega);
    PageControl1->setCurrentWidget(Tab_Produto);
    vValidarCotaEstoqueComercial = v("UTILIZA_COTA_ESTOQUE").toInt() == 1;   // 46
}

bool TF_DigitacaoPedidoDetalhe::somenteLeitura() const
{
    // View-only is not a setting but the browse state of the record. Without a table the answer is
    // false, so callers that go on to use the table have to test it themselves.
    return MainTable && MainTable->state() == db::DataSetState::Browse;
}

void TF_DigitacaoPedidoDetalhe::ajustaObservacoes()
{
    // Brought to 1 or 0 because the width calculation takes the two numbers as they are; any value
    // other than 1 counts as hidden.
    const int corpo = parametro(lista().Q_Parametros, "PED_EXIBIR_OBS_CORPO") == 1 ? 1 : 0;
    const int fat = parametro(lista().Q_Parametros, "PED_EXIBIR_OBS_FATURAMENTO") == 1 ? 1 : 0;
    gbObsCorpo->setVisible(corpo == 1);
    gbObsFaturamento->setVisible(fat == 1);
    // The width depends on how the panel is shared between the boxes in use, so the two switches
    // have to be known first. All four boxes get it, hidden ones too.
    const int w = detalhe::larguraObservacao(pnObervacao->width(), corpo, fat);
    for (QGroupBox* g : {gbObsPedido, gbObsExpedicao, gbObsCorpo, gbObsFaturamento})
        g->setFixedWidth(w);
}

void TF_DigitacaoPedidoDetalhe::itemButtons()
{
    TF_DigitacaoPedido& l = lista();
    db::Query& mt = *MainTable;
    auto v = [&mt](const char* f) {
        db::Field* fd = mt.findField(QString::fromLatin1(f));
        return fd ? fd->value() : db::Value();
    };
    detalhe::SituacaoItens s;
    s.calculoFaturamento = calculoFaturamento_;
    s.formaFaturamento = formaFaturamento_;
    s.origem = l.origem;
    s.situacaoPed = v("SITUACAO_PED").toString();
    s.condicaoPedido = v("CONDICAO_PEDIDO").toString();
    s.numeroLacre = v("NUMERO_LACRE");
    s.modoEmbarque = v("MODO_EMBARQUE").toInt();
    s.pedidoRefaturado = v("PEDIDO_REFATURADO").toInt();
    const detalhe::BotoesItens b = detalhe::botoesItens(s);
    // When the rule has no say for this order, the buttons keep the state they had; they are not
    // enabled by default.
    if (!b.muda)
        return;
    btnIncluiItem->setEnabled(b.aberto);
    btnAlteraItem->setEnabled(b.aberto);
    // The empty test guards the field access. Only the current item is looked at, not the whole
    // order.
    const bool expedido = !Q_Item_Pedido->isEmpty() && Q_Item_Pedido->fieldByName(QStringLiteral("EXPEDIDO")).asInteger() > 0;
    // Shipping blocks the removal alone: with an open order and EXPEDIDO at 1, items can still be
    // added and altered, but this one cannot be deleted.
    btnExcluiItem->setEnabled(b.aberto && !expedido);
}

void TF_DigitacaoPedidoDetalhe::FormActivate()
{
    TF_DetailGrid5::FormActivate();
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente()
{
    // Moves the focus on when the user is still in the field, so that its exit handling runs
    // before the value is read below.
    if (auto* f = focusWidget(); f == DBPedidoCliente)
        selectNextControl();
    const QString pedidoCliente =
        MainTable ? MainTable->fieldByName(QStringLiteral("PEDIDO_CLIENTE")).asString() : QString();
    const auto recusa = detalhe::validaPedidoCliente(vExigeInfPedidoCompraXML, !Q_Item_Pedido->isEmpty(), pedidoCliente);
    if (!recusa) {
        // Passing the check lets the form close only when the number was really required and there
        // are items. In the other accepted cases the two flags stay as the caller left them.
        if (vExigeInfPedidoCompraXML == 1 && !Q_Item_Pedido->isEmpty()) {
            sair = true;
            permiteFechar = true;
        }
        return;
    }
    ui::message(*recusa, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
    // Cleared before the abort, because the caller's own reset of GravandoPedido comes after its
    // call to this method and may not be reached. With permiteFechar false the form also stays
    // open.
    GravandoPedido = sair = permiteFechar = false;
    abortAction();
}

void TF_DigitacaoPedidoDetalhe::B_NovoClick()
{
    // showSteps locked these for an existing order; a new one needs its client and agent typed in.
    DBEdit4->setEnabled(true);
    DBEdit1->setEnabled(true);
    B_Cliente->setEnabled(true);
    b_representante->setEnabled(true);
    GravandoPedido = true;
    // The order being left is checked first, so a refusal stops the change before the base starts
    // a new record.
    ValidaPedidoCliente();
    lista().altera = false;
    (vFiltro_digitacao_pedido != QStringLiteral("R") ? static_cast<QWidget*>(dbEquipeVenda) : DBEdit1)->setFocus();
    // Holds only while the base handler runs: false if the order being left has items, true if it
    // has none. It is put back to true right after, so code in the base call sees a different
    // value from later code.
    realiza_consulta = Q_Item_Pedido->isEmpty();
    AtualizaQuantidadeNegociada();
    TF_DetailGrid5::B_NovoClick();
    realiza_consulta = true;
    GravandoPedido = false;
    // Set after the base call, so during that call the list still holds its earlier value.
    lista().novo = true;
    lista().altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::B_GravaClick()
{
    GravandoPedido = true;
    // The check comes before the base saves, so a refused order number never gets as far as the
    // database. GravandoPedido is true around both.
    ValidaPedidoCliente();
    TF_DetailGrid5::B_GravaClick();
    GravandoPedido = false;
}

void TF_DigitacaoPedidoDetalhe::B_SairClick()
{
    GravandoPedido = false;
    // Set before the base handler, so that the closing it starts already sees the user is leaving.
    sair = true;
    TF_DetailGrid5::B_SairClick();
}

bool TF_DigitacaoPedidoDetalhe::FormCloseQuery()
{
    sair = true;
    GravandoPedido = true;
    // Without a record, or with one that is only viewed, there is nothing to validate and closing
    // is allowed.
    if (!MainTable || somenteLeitura())
        return true;
    // A closed order skips the check of the client's order number; only the flag left by earlier
    // actions decides.
    if (MainTable->fieldByName(QStringLiteral("FECHADO")).asInteger() == 1)
        return permiteFechar;
    ValidaPedidoCliente();
    // Read after the check, which may have changed it in either direction.
    return permiteFechar;
}

void TF_DigitacaoPedidoDetalhe::FormClose(ui::CloseAction& action)
{
    // The query is asked here directly, so a refusal cancels the closing before the base has done
    // any of its own work.
    if (!FormCloseQuery()) {
        action = ui::CloseAction::None;
        return;
    }
    // With exibeMensagem off the base closing is left out altogether, and the action stays as it
    // was passed in.
    if (exibeMensagem)
        TF_DetailGrid5::FormClose(action);
    // The base may also have refused the closing; the form then stays open and its controls must
    // not be touched.
    if (action == ui::CloseAction::None)
        return;
    if (lista().origem == QStringLiteral("CA")) {
        sair = true;
        // For origin CA the client and agent controls are unlocked again on the way out, undoing
        // the lock that showSteps puts on existing orders.
        for (QWidget* w : std::initializer_list<QWidget*>{DBEdit4, DBEdit1, B_Cliente, b_representante})
            w->setEnabled(true);
    }
}

void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia(const db::Value& sequencialPedido)
{
    db::Query q;
    q.setSql(detalhe::sql::ordemTransferencia());
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.open();
    // Reads the first column by position, so the query has to return its count or key there. It
    // sets the same flag that showSteps takes from the opening query.
    v_gerado_automatico_ordem_transferencia = q.field(0).asInteger() > 0;
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia()
{
    if (!v_gerado_automatico_ordem_transferencia)
        return;
    // Disables the whole form first and then gives back the two ways out; in the reverse order the
    // user could not leave.
    core::HabilitaControles(this, false);
    B_Sair->setEnabled(true);
    Sair1->setEnabled(true);
    ui::message(detalhe::mensagemOrdemTransferencia(), QStringLiteral("Informação"), ui::MsgKind::Information, {ui::Ok});
}

void TF_DigitacaoPedidoDetalhe::AtualizaQuantidadeNegociada()
{
    db::Query& mt = *MainTable;
    const auto q = detalhe::quantidadeNegociada(mt.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM")).value(),
                                                lista().vExibirQtdeNegociadaMixProduto,
                                                mt.fieldByName(QStringLiteral("QUANTIDADE_PREVISTA")).asFloat(),
                                                mt.fieldByName(QStringLiteral("FECHADO")).asInteger(), !Q_Item_Pedido->isEmpty());
    pnQtdeNegociada->setVisible(q.painelVisivel);
    // Set whether or not the panel is shown, because edtQuantidadePrevistaExit and the readiness
    // of the order depend on it even when the user sees no quantity.
    QuantidadePrevista_OK = q.quantidadePrevistaOk;
    if (q.painelVisivel) {
        // The button's state is more than looks: btnCalcularClick checks it before repricing. With
        // the panel hidden, the button and the edit keep their earlier state.
        btnCalcular->setEnabled(q.calcularHabilitado);
        if (auto* e = findChild<ui::DBEdit*>(QStringLiteral("DBQuantidadePrevista"))) {
            // The edit is made read-only, not disabled, and turned grey to show it.
            e->setDataReadOnly(!q.quantidadeEditavel);
            setGrey(e, !q.quantidadeEditavel);
        }
    }
    B_FecharPedido->setText(q.legendaFechar);
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar()
{
    // The country is held as a double and cut to a whole number for the comparison. For other
    // countries the method leaves CodigoIndiceTabelaPreco untouched.
    if (qint64(v_codigo_pais_empresa) != 5860)
        return;
    db::Query q;
    q.setSql({QStringLiteral("SELECT I.CODIGO_INDICE FROM KORVA_VEN.TABELA_PRECO T"),
              QStringLiteral("  JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"),
              QStringLiteral(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    // An order without a price table gives a null here, which equals nothing in SQL, so no row
    // comes back.
    q.paramByName(QStringLiteral("NUMERO_TABELA")).setValue(MainTable->fieldByName(QStringLiteral("NUMERO_TABELA")).value());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(lista().empresaAtual()));
    q.open();
    // The inner join also drops a table whose index does not exist. No row means 0, so an index
    // from an earlier opening is not carried over.
    CodigoIndiceTabelaPreco = q.isEmpty() ? 0 : q.field(0).asFloat();
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change()
{
    // The memos can be changed until the order has an invoice date; without a table they are left
    // enabled.
    const bool semFaturamento = !MainTable || MainTable->fieldByName(QStringLiteral("DATA_FATURAMENTO")).isNull();
    memoObsPedido->setEnabled(semFaturamento);
    memoObsCorpo->setEnabled(semFaturamento);
    if (PageControl1->currentWidget() == tabComissao) {
        // The commissions are read only when their tab is opened, and again each time, so they
        // follow changes made to the items meanwhile. With no items the key is null.
        Q_ItemComissao->close();
        Q_ItemComissao->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            .setValue(Q_Item_Pedido->isEmpty() ? db::Value()
                                               : Q_Item_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
        Q_ItemComissao->open();
    }
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click()
{
    // Only the edit's state follows the box; clearing the box does not clear the date here.
    AdrockDBDateTimeEdit1->setEnabled(CheckBox1->isChecked());
}

} // namespace korva::orders

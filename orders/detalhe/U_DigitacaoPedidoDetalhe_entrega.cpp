// The order detail's delivery and freight: the "Data Entrega" box and date edit, the two
// delivery place boxes with the place list, its search and labels, the re-delivery history's
// key, and the freight modality with the charge of freight to the client.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/pedido_entrega_rules.h"
#include "orders/detalhe/pedido_entrega_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/framework/pesquisa_campo.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace korva::orders {

using detalhe::setGrey;

// Builds the freight tab with its controls bound to the list form's DS_MainTable, so what is typed
// here goes into the order being edited. The modality query only gets its SQL here;
// buscaModalidadeFretePadrao fills in its parameters, opens it and hands it to the combo, because
// the choices depend on the order's client and company.
void TF_DigitacaoPedidoDetalhe::buildFretes(QWidget* tab)
{
    ui::DataSource* ds = lista().DS_MainTable;
    Q_ModalidadePadrao = new db::Query(this);
    Q_ModalidadePadrao->setObjectName(QStringLiteral("Q_ModalidadePadrao"));
    Q_ModalidadePadrao->setSql(detalhe::sql::modalidadesFrete());
    DS_ModalidadePadrao = new ui::DataSource(this, Q_ModalidadePadrao);
    DS_ModalidadePadrao->setObjectName(QStringLiteral("DS_ModalidadePadrao"));
    auto* lf = new QFormLayout(tab);
    pnFrete = new QWidget(tab);
    pnFrete->setObjectName(QStringLiteral("pnFrete"));
    auto* lfv = new QHBoxLayout(pnFrete);
    lfv->setContentsMargins(0, 0, 0, 0);
    lfv->addWidget(new QLabel(QStringLiteral("Valor do Frete "), pnFrete));
    edtValorFrete = detalhe::edit(pnFrete, "edtValorFrete", ds, "VALOR_FRETE", 100);
    lfv->addWidget(edtValorFrete);
    chkCobrarFrete = new ui::DBCheckBox(QStringLiteral("Cobrar Frete do Cliente"), pnFrete);
    chkCobrarFrete->setObjectName(QStringLiteral("chkCobrarFrete"));
    chkCobrarFrete->bind(ds, QStringLiteral("COBRAR_FRETE_VENDA"));
    lfv->addWidget(chkCobrarFrete);
    lfv->addStretch();
    lf->addRow(pnFrete);
    dblkModalidadeFrete = new ui::DBLookupCombo(tab);
    dblkModalidadeFrete->setObjectName(QStringLiteral("dblkModalidadeFrete"));
    dblkModalidadeFrete->bind(ds, QStringLiteral("CODIGO_MODALIDADE_FRETE"));
    dblkModalidadeFrete->setMinimumWidth(320);
    lf->addRow(QStringLiteral("Modalidade Frete"), dblkModalidadeFrete);
}

// Connects the delivery and freight controls to their handlers. The controls and
// Q_HistoricoReentrega must exist before this runs, since their pointers are used at once.
void TF_DigitacaoPedidoDetalhe::ligaEntrega()
{
    ui::onClick(CheckBox1, [this] { CheckBox1Click(); });
    AdrockDBDateTimeEdit1->onEnter = [this](QWidget*) {
        executaRegra([this] { AdrockDBDateTimeEdit1Enter(); });
    };
    // The derived-date step runs first and only when text was typed during this visit. The exit
    // step then refreshes the credit view from the record, so it must come after a possible save.
    AdrockDBDateTimeEdit1->onExit = [this](QWidget*) {
        executaRegra([this] {
            if (mudandoData_)
                AdrockDBDateTimeEdit1PropertiesChange();
            AdrockDBDateTimeEdit1Exit();
        });
    };
    // the date reaches the record when the edit is left: a change typed since it was entered
    connect(AdrockDBDateTimeEdit1, &QLineEdit::textEdited, this, [this] { mudandoData_ = true; });
    ui::onClick(check_enderecoprincipal, [this] { check_enderecoprincipalClick(); });
    ui::onClick(check_outro, [this] { check_outroClick(); });
    // QComboBox emits activated only for a choice made by the user, so a list reload or a
    // selection set from code does not run the handler.
    connect(DBLookupComboBox2, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { DBLookupComboBox2CloseUp(); }); });
    DBLookupComboBox2->onExit = [this](QWidget*) { executaRegra([this] { DBLookupComboBox2Exit(); }); };
    ui::onClick(B_Local_Entrega, [this] { executaRegra([this] { B_Local_EntregaClick(); }); });
    connect(dblkModalidadeFrete, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { dblkModalidadeFreteCloseUp(); }); });
    ui::onClick(chkCobrarFrete, [this] { cxDBCheckBox1PropertiesChange(); });
    // The key is supplied at each opening, so callers can simply close and open the history and
    // get the current order's rows.
    Q_HistoricoReentrega->beforeOpen = [this](db::Query&) { Q_HistoricoReentregaBeforeOpen(); };
}

// Steps 23, 40 and 43 of the opening: the date box, the freight modality and its charge, and
// the client's order number of a re-invoiced order.
void TF_DigitacaoPedidoDetalhe::mostraEntregaFrete()
{
    // The box's click handler would refresh the credit view too; the opening refreshes it once
    // (mostraSituacaoCliente, after this, on the same delivery date), so only the date edit is
    // set here.
    const bool marcada = !registro("DATA_ENTREGA").isNull();
    // The box mirrors the record: a null DATA_ENTREGA unticks it and a filled one ticks it. It has
    // to be right before HabilitaDataEntrega, which takes the box's state as its input.
    if (CheckBox1->isChecked() != marcada)
        CheckBox1->setChecked(marcada);
    HabilitaDataEntrega();
    // The combo needs its list before it is refreshed. The close-up step is repeated here because
    // the default search returns early for an order that is not being inserted, and the charge box
    // and freight value would then keep the state of the previous order.
    buscaModalidadeFretePadrao();
    dblkModalidadeFrete->refresh();
    dblkModalidadeFreteCloseUp();
    // Both the read-only mark and the disabled state are lifted, as either one alone would still
    // keep the user from typing.
    if (pedidoOrigemSemNotaAutorizada()) {
        DBEdit12->setDataReadOnly(false);
        DBEdit12->setEnabled(true);
    }
}

// --- delivery date ---------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega()
{
    // One result drives both the enabled state and the grey look, so they cannot disagree. The
    // edit is refreshed last, after the rule has worked on the table.
    const bool habilitada = detalhe::habilitaDataEntrega(*MainTable, CheckBox1->isChecked());
    AdrockDBDateTimeEdit1->setEnabled(habilitada);
    setGrey(AdrockDBDateTimeEdit1, !habilitada);
    AdrockDBDateTimeEdit1->refresh();
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click()
{
    HabilitaDataEntrega();
    AtualizaSituacaoCredito();   // the due dates depend on the delivery date
}

// Entering starts a new visit: the typed mark is cleared so an earlier change is not counted
// again. With the box unticked the edit is disabled at once and the rule is applied to the record
// with false; its result is not needed because the edit is already off.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter()
{
    mudandoData_ = false;
    if (CheckBox1->isChecked())
        return;
    AdrockDBDateTimeEdit1->setEnabled(false);
    detalhe::habilitaDataEntrega(*MainTable, false);
    AdrockDBDateTimeEdit1->refresh();
}

// Clears the typed mark, then renews what hangs on the date. DataEntrega_OK is read from the
// record, not from the edit's text, and is up to date before regraPrimeiroItem runs.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit()
{
    mudandoData_ = false;
    AtualizaSituacaoCredito();
    DataEntrega_OK = !campoPedido("DATA_ENTREGA").isNull();
    regraPrimeiroItem();
}

// The rule decides from the table, the close button and the record's changed state whether a save
// is needed; on false nothing is stored. After a save the table is put back in edit only if it
// fell to Browse, so a table still in Edit or Insert keeps its state.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange()
{
    if (!detalhe::gravaDataPedidoDerivado(*MainTable, B_FecharPedido->isEnabled(), registroAlterado()))
        return;
    Grava();
    if (MainTable->state() == db::DataSetState::Browse)
        MainTable->edit();
}

// --- delivery place --------------------------------------------------------------------------

// Step 19 of the opening, and the client's delivery places once the client is set: the main
// address when the order has no place, else "Outro" with the list of the client's places.
void TF_DigitacaoPedidoDetalhe::mostraLocalEntrega()
{
    // This call comes first because it reopens Q_LocalEntrega, from which the client address
    // labels below are read.
    mostraLocal(!registro("SEQUENCIAL_LOCAL_ENTREGA").isNull());
    // A query without rows gives empty text, so the labels are blanked instead of keeping the
    // address of the client shown before.
    auto texto = [this](const char* f) {
        return Q_LocalEntrega->isEmpty() ? QString() : Q_LocalEntrega->fieldByName(QString::fromLatin1(f)).asString();
    };
    lbEnderecoCliente->setText(texto("ENDERECO_CLIENTE"));
    lbBairroCliente->setText(texto("BAIRRO_CLIENTE"));
    lbCidadeCliente->setText(texto("CIDADE_CLIENTE"));
    lbCepCliente->setText(texto("CEP_CLIENTE"));
    lbUfCliente->setText(texto("UF_CLIENTE"));
}

// Single point through which the two boxes, the place list and the search button get their state,
// all from one answer of escolheLocal, so they stay consistent. It ends by reopening the places
// with the LOCAL_ENTREGA value the same answer carries.
void TF_DigitacaoPedidoDetalhe::mostraLocal(bool outro)
{
    const detalhe::CaixasLocal c = detalhe::escolheLocal(*MainTable, outro, somenteLeitura());
    for (QCheckBox* b : {check_enderecoprincipal, check_outro}) {
        // Setting a box from code must not set off its own handler, which would call mostraLocal
        // again. The blocker lasts for one pass of the loop, so each box is silent only while it
        // is being set.
        const QSignalBlocker bloqueio(b);
        const bool principal = b == check_enderecoprincipal;
        b->setChecked(principal ? c.principal : c.outro);
        b->setEnabled(principal ? c.principalHabilitada : c.outroHabilitada);
    }
    DBLookupComboBox2->setEnabled(c.listaHabilitada);
    B_Local_Entrega->setEnabled(c.buscaHabilitada);
    reabreLocalEntrega(db::Value(0), c.localEntrega);
}

// Reopens the client's places with new parameters; a null place is sent as 0. The combo reloads
// after the opening because its entries come from this query. The labels use the record's own
// place and not the parameter, since mostraLocal passes 0 even when the order has a place.
void TF_DigitacaoPedidoDetalhe::reabreLocalEntrega(const db::Value& local, int localEntrega)
{
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(registro("CODIGO_CLIENTE"));
    Q_LocalEntrega->paramByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).setValue(local.isNull() ? db::Value(0) : local);
    Q_LocalEntrega->paramByName(QStringLiteral("LOCAL_ENTREGA")).setAsInteger(localEntrega);
    Q_LocalEntrega->open();
    DBLookupComboBox2->reloadList();
    mostraRotulosLocal(registro("SEQUENCIAL_LOCAL_ENTREGA"));
}

// All four labels are written on each call, so no part of the previous place's address can remain
// beside the new one.
void TF_DigitacaoPedidoDetalhe::mostraRotulosLocal(const db::Value& chave)
{
    const detalhe::RotulosLocal r = detalhe::rotulosLocal(*Q_LocalEntrega, chave);
    lb_bairro_local_entrega->setText(r.bairro);
    lb_cidade_local_entrega->setText(r.cidade);
    lb_cep_local_entrega->setText(r.cep);
    lb_uf_local_entrega->setText(r.uf);
}

// The boxes act as a pair: unticking the main address gives mostraLocal(true), which asks for
// "Outro", and ticking it gives mostraLocal(false).
void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick() { mostraLocal(!check_enderecoprincipal->isChecked()); }

// The mirror case: unticking "Outro" passes false and asks for the main address again.
void TF_DigitacaoPedidoDetalhe::check_outroClick() { mostraLocal(check_outro->isChecked()); }

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2CloseUp() { mostraRotulosLocal(campoPedido("SEQUENCIAL_LOCAL_ENTREGA")); }

// Repeats the lookup on leaving, which covers a place that reached the record without a pick from
// the list; the search button uses it for the same purpose.
void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit() { mostraRotulosLocal(campoPedido("SEQUENCIAL_LOCAL_ENTREGA")); }

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick()
{
    // The client is checked first because the search below is limited to the order's
    // CODIGO_CLIENTE.
    detalhe::confereClienteLocal(*MainTable);
    DBLookupComboBox2->setFocus();
    const detalhe::sql::Pesquisa p = detalhe::sql::pesquisaLocaisEntrega(campoPedido("CODIGO_CLIENTE"));
    // After a choice the place is read back from the record and the list is reopened around it.
    // For example, place 12 reopens the query with 12 and LOCAL_ENTREGA 1, while a null place
    // gives 0 and 0. The combo is refreshed only after that, when its list can show the chosen
    // place.
    escolhe(framework::pesquisa5(this, p.sql, 1, 1, 3, p.params), "SEQUENCIAL_LOCAL_ENTREGA", [this] {
        const db::Value local = campoPedido("SEQUENCIAL_LOCAL_ENTREGA");
        reabreLocalEntrega(local, local.isNull() ? 0 : 1);
        DBLookupComboBox2->refresh();
        DBLookupComboBox2Exit();
    });
}

void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen()
{
    Q_HistoricoReentrega->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(registro("SEQUENCIAL_PEDIDO"));
}

// --- freight -------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::buscaModalidadeFretePadrao()
{
    // Closed and reopened each time, because a change of client or company changes the modalities
    // offered.
    Q_ModalidadePadrao->close();
    Q_ModalidadePadrao->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(campoPedido("CODIGO_CLIENTE"));
    Q_ModalidadePadrao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campoPedido("CODIGO_EMPRESA"));
    Q_ModalidadePadrao->open();
    // The list is set in every state, so a saved order can show its modality; the default below
    // applies only to an order being inserted. Going on in Edit would overwrite the modality
    // already stored.
    dblkModalidadeFrete->setList(Q_ModalidadePadrao, QStringLiteral("CODIGO_MODALIDADE_FRETE"), QStringLiteral("DESC_MODALIDADE"));
    if (Q_ModalidadePadrao->isEmpty() || MainTable->state() != db::DataSetState::Insert)
        return;
    // The first row is taken as the default, so the row order of the query's SQL decides which
    // modality a new order gets.
    Q_ModalidadePadrao->first();
    defineCampo("CODIGO_MODALIDADE_FRETE", Q_ModalidadePadrao->fieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE")).value());
    dblkModalidadeFrete->refresh();
    // Run before the test below, since the modality's rule may enable or disable the charge box
    // that the test looks at.
    dblkModalidadeFreteCloseUp();
    // The default charge is skipped only when the box is both disabled and read-only.
    // COBRAR_FRETE_VENDA is stored as 1 or 0: a 1 in the default row gives 1 and any other number
    // gives 0.
    if (chkCobrarFrete->isEnabled() || !chkCobrarFrete->dataReadOnly()) {
        const bool cobrar = Q_ModalidadePadrao->fieldByName(QStringLiteral("COBRAR_FRETE_VENDA")).asInteger() == 1;
        defineCampo("COBRAR_FRETE_VENDA", db::Value(cobrar ? 1 : 0));
        chkCobrarFrete->refresh();
        cxDBCheckBox1PropertiesChange();
    }
}

// Applies the chosen modality to the charge box, then passes on to the freight value, which
// depends on that charge. An empty answer from the rule leaves the box's enabled state as it was.
void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp()
{
    const std::optional<bool> habilitada = detalhe::modalidadeFreteEscolhida(*MainTable);
    chkCobrarFrete->refresh();
    if (habilitada)
        chkCobrarFrete->setEnabled(*habilitada);
    cxDBCheckBox1PropertiesChange();
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange()
{
    const std::optional<bool> editavel = detalhe::cobrancaFreteAlterada(*MainTable);
    // Refreshed before the early return, so the value shown follows the record even when the rule
    // gives no answer about editing.
    edtValorFrete->refresh();
    if (!editavel)
        return;
    // The edit is made read-only rather than disabled. An answer of false gives read-only true and
    // grey true; an answer of true lifts both.
    edtValorFrete->setDataReadOnly(!*editavel);
    setGrey(edtValorFrete, !*editavel);
}

} // namespace korva::orders

// The order detail's client situation: the "Situação do Cliente " box with the credit view
// of the live or replicated source, its refresh (the replicated history refreshed on a
// session of its own), the three credit checks, the payment-condition lock and the
// discount view of the "&Descontos" tab.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/detalhe/pedido_credito_rules.h"
#include "orders/detalhe/pedido_credito_sql.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/second_login.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>
#include <QToolButton>

namespace korva::orders {

using detalhe::descricao;

namespace {
// Title shared by the two questions of btnAtualizaLimiteCreditoClick.
const QString kAtencao = QStringLiteral(".:: Atenção ::.");

// Changes only the Text role on a copy of the widget's palette, so its other colours stay. That
// role paints the text of entry widgets; a QLabel uses WindowText and would not change.
void cor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}
} // namespace

// Creates the credit queries and the box that shows them, and returns the box for buildHeader to
// place. No query is opened here: the figures stay blank until AtualizaSituacaoCredito runs.
QGroupBox* TF_DigitacaoPedidoDetalhe::buildSituacaoCliente()
{
    // Gets no SQL here, because AtualizaSituacaoCredito picks the live or the replicated text at
    // each refresh.
    Q_Credito_Cliente = new db::Query(this);
    Q_Credito_Cliente->setObjectName(QStringLiteral("Q_Credito_Cliente"));
    // Formats, colours and button visibility hang on the opening itself, so they follow the data
    // whichever method caused the refresh.
    Q_Credito_Cliente->afterOpen = [this](db::Query&) { Q_Credito_ClienteAfterOpen(); };
    DsQ_Credito_Cliente = new ui::DataSource(this, Q_Credito_Cliente);
    Q_Pedidos_Dia = new db::Query(this);
    Q_Pedidos_Dia->setObjectName(QStringLiteral("Q_Pedidos_Dia"));
    Q_Pedidos_Dia->setSql(detalhe::sql::pedidosDia());
    Q_LogoAnaliseCredito = new db::Query(this);
    Q_LogoAnaliseCredito->setSql(detalhe::sql::logoAnaliseCredito());
    // The pause handed to atualizaHistoricoCredito, kept as a replaceable function. This default
    // blocks the calling thread for one second per call.
    esperaAtualizacaoCredito = [] { QThread::sleep(1); };

    gbSituacaoCliente = new QGroupBox(QStringLiteral("Situação do Cliente "), this);
    gbSituacaoCliente->setObjectName(QStringLiteral("gbSituacaoCliente"));
    auto* lg = new QVBoxLayout(gbSituacaoCliente);
    pnlSituacao = new QWidget(gbSituacaoCliente);
    pnlSituacao->setObjectName(QStringLiteral("pnlSituacao"));
    auto* gs = new QGridLayout(pnlSituacao);
    gs->setContentsMargins(0, 0, 0, 0);
    ui::DataSource* ds = DsQ_Credito_Cliente;
    // Makes a credit figure as a child of pnlSituacao. Two of them, dbVencimentos and
    // dbObsAtualizacaoLimiteCredito, are then added to layouts of other widgets, and Qt gives them
    // the new parent at that point.
    auto campo = [&](const char* nome, const char* coluna) {
        ui::DBEdit* e = descricao(pnlSituacao, ds, coluna);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    gs->addWidget(campo("dbDescricaoSituacao", "DESCRICAO_SITUACAO"), 0, 0, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("Cliente"), pnlSituacao), 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Rede"), pnlSituacao), 1, 2);
    struct Linha { const char* rotulo; const char* c; const char* r; const char* coluna; const char* colunaRede; };
    // Client and network read the same column in five of the six lines; only the order limit has a
    // network column of its own. That works because ExibeLimiteCreditoRede shows one side or the
    // other.
    const Linha linhas[] = {{"Limite Crédito", "dbLimiteCreditoC", "dbLimiteCreditoR", "VALOR_CREDITO_TOTAL", "VALOR_CREDITO_TOTAL"},
                            {"Tolerância", "dbTolLimiteCreditoC", "dbTolLimiteCreditoR", "VALOR_TOLERANCIA_CTG", "VALOR_TOLERANCIA_CTG"},
                            {"Débito", "dbDebitoC", "dbDebitoR", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_FINANCEIRO"},
                            {"Saldo", "dbSaldoC", "dbSaldoR", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO"},
                            {"Limite p/ Pedido", "dbLimitePedidoC", "dbLimitePedidoR", "VALOR_LIMITE_PEDIDO", "VALOR_LIMITE_PEDIDO_REDE"},
                            {"Ped. Pendentes", "dbPedPendenteC", "dbPedPendenteR", "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DEBITO_PED_EXIBICAO"}};
    // Rows 0 and 1 are taken by the situation text and the two column titles.
    int r = 2;
    for (const Linha& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.rotulo), pnlSituacao);
        // The QByteArray makes this a comparison of the text; two plain char pointers would
        // compare addresses.
        if (QByteArray(l.c) == "dbLimitePedidoC") {
            Label20 = rotulo;
            Label20->setObjectName(QStringLiteral("Label20"));
        }
        gs->addWidget(rotulo, r, 0);
        ui::DBEdit* cliente = campo(l.c, l.coluna);
        ui::DBEdit* rede = campo(l.r, l.colunaRede);
        gs->addWidget(cliente, r, 1);
        gs->addWidget(rede, r, 2);
        // With dbDebitoC left out, figurasCliente_ ends with five figures and figurasRede_ with
        // six. When the network side is shown, the debit line therefore has both values.
        if (QByteArray(l.c) != "dbDebitoC")   // the client's debit stays as it is
            figurasCliente_.push_back(cliente);
        figurasRede_.push_back(rede);
        // The two balances are remembered so that Q_Credito_ClienteAfterOpen can colour them.
        if (QByteArray(l.c) == "dbSaldoC") {
            saldoCliente_ = cliente;
            saldoRede_ = rede;
        }
        ++r;
    }
    lg->addWidget(pnlSituacao);

    pnlVencimentos = new QWidget(gbSituacaoCliente);
    pnlVencimentos->setObjectName(QStringLiteral("pnlVencimentos"));
    auto* lv = new QFormLayout(pnlVencimentos);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addRow(QStringLiteral("Vencimentos"), campo("dbVencimentos", "VENCIMENTOS"));
    // The minimum instalment comes from the order's record, not from the credit view, so it does
    // not depend on the credit query being open.
    lv->addRow(QStringLiteral("Mínimo Parcela"), descricao(pnlVencimentos, lista().DS_MainTable, "DESCR_VALOR_MIN_PARCELA"));
    B_SolicitaCredito = new QToolButton(pnlVencimentos);
    B_SolicitaCredito->setObjectName(QStringLiteral("B_SolicitaCredito"));
    B_SolicitaCredito->setText(QStringLiteral("Solicitar &Crédito"));
    lv->addRow(B_SolicitaCredito);
    lg->addWidget(pnlVencimentos);

    pnlSituacaoPagamento = new QWidget(gbSituacaoCliente);
    pnlSituacaoPagamento->setObjectName(QStringLiteral("pnlSituacaoPagamento"));
    auto* lp = new QFormLayout(pnlSituacaoPagamento);
    lp->setContentsMargins(0, 0, 0, 0);
    auto* lsp = new QHBoxLayout;
    lsp->addWidget(descricao(pnlSituacaoPagamento, lista().DS_MainTable, "DESCRICAO_CARTAO_SITUACAO"));
    btnSituacaoPagamento = new QToolButton(pnlSituacaoPagamento);
    btnSituacaoPagamento->setObjectName(QStringLiteral("btnSituacaoPagamento"));
    btnSituacaoPagamento->setText(QStringLiteral("..."));
    btnSituacaoPagamento->setToolTip(QStringLiteral("Consultar Histórico das Transações de Pagamento"));
    lsp->addWidget(btnSituacaoPagamento);
    lp->addRow(QStringLiteral("Situação Pagamento"), lsp);
    // Stays hidden until mostraSituacaoCliente finds the billing type CT on the order.
    pnlSituacaoPagamento->hide();
    lg->addWidget(pnlSituacaoPagamento);

    auto* la = new QHBoxLayout;
    dbObsAtualizacaoLimiteCredito = campo("dbObsAtualizacaoLimiteCredito", "OBSERVACAO_ATUALIZACAO");
    la->addWidget(dbObsAtualizacaoLimiteCredito);
    btnAtualizaLimiteCredito = new QToolButton(gbSituacaoCliente);
    btnAtualizaLimiteCredito->setObjectName(QStringLiteral("btnAtualizaLimiteCredito"));
    btnAtualizaLimiteCredito->setText(QStringLiteral("↻"));
    btnAtualizaLimiteCredito->setToolTip(QStringLiteral("Atualizar Situação do Cliente"));
    la->addWidget(btnAtualizaLimiteCredito);
    pnlLogoAnaliseCredito = new QLabel(gbSituacaoCliente);
    pnlLogoAnaliseCredito->setObjectName(QStringLiteral("pnlLogoAnaliseCredito"));
    pnlLogoAnaliseCredito->hide();
    la->addWidget(pnlLogoAnaliseCredito);
    lg->addLayout(la);
    // Note and refresh button start hidden, as they belong to the replicated source;
    // Q_Credito_ClienteAfterOpen shows them when that source is in use.
    dbObsAtualizacaoLimiteCredito->hide();
    btnAtualizaLimiteCredito->hide();
    ui::onClick(btnAtualizaLimiteCredito, [this] { btnAtualizaLimiteCreditoClick(); });
    return gbSituacaoCliente;
}

// Fills the client's situation for the current order. The order of calls matters:
// AtualizaSituacaoCredito opens Q_Cliente, which ExibeLimiteCreditoRede reads, and the layout is
// computed last, when it is settled which panels show.
void TF_DigitacaoPedidoDetalhe::mostraSituacaoCliente()
{
    // Cleared so that the replicated history may be refreshed once more for this order.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCredito();
    ExibeLimiteCreditoRede();
    // Skipped for a read-only detail, because Visualiza_Descontos can put the order into edit
    // state and write discounts to it.
    if (!somenteLeitura())
        Visualiza_Descontos();
    // A failure while reading the setting or the category only hides the registry box; the rest of
    // the situation still appears.
    try {
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO").toDouble()));
    } catch (const std::exception&) {
        gbConsultaSefaz->hide();
    }
    pnlSituacaoPagamento->setVisible(campoPedido("TIPO_ESPECIE_COBRANCA").toString().trimmed() == QLatin1String("CT"));
    // AtualizaSituacaoCredito has already adjusted the layout once, but the payment panel may have
    // been shown or hidden since.
    AjustaLayoutSituacaoCliente();
}

void TF_DigitacaoPedidoDetalhe::AjustaLayoutSituacaoCliente()
{
    // Asks isHidden and not isVisible: a child of a form not yet on the screen is never visible,
    // while isHidden tells whether the widget itself was hidden. The heights are thus right before
    // the first show too.
    const detalhe::LayoutSituacaoCliente l = detalhe::layoutSituacaoCliente(
        !B_SolicitaCredito->isHidden(), B_SolicitaCredito->sizeHint().height(), !pnlSituacaoPagamento->isHidden(),
        pnlSituacaoPagamento->sizeHint().height(), !pnlVencimentos->isHidden());
    pnlVencimentos->setMinimumHeight(l.pnlVencimentos);
    pnlSituacao->setMinimumHeight(l.pnlSituacao);
    gbSituacaoCliente->setMinimumHeight(l.gbSituacaoCliente);
}

// Gives a null value when there is no MainTable, so callers can read the order's fields without
// testing the pointer first.
db::Value TF_DigitacaoPedidoDetalhe::campoPedido(const char* nome) const
{
    return MainTable ? MainTable->fieldByName(QString::fromLatin1(nome)).value() : db::Value();
}

// Reopens Q_Cliente for the order's client and company and tells whether a row was found. The
// query stays open afterwards, since the network limit and the day's limit read it.
bool TF_DigitacaoPedidoDetalhe::abreCliente()
{
    Q_Cliente->close();
    Q_Cliente->paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campoPedido("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campoPedido("CODIGO_EMPRESA"));
    Q_Cliente->open();
    return !Q_Cliente->isEmpty();
}

// Reads the client and then the credit view again. With the replicated source the history is
// brought up to date first, at most once until vExecutouAtualizacaoLimiteCredCliente is cleared.
// When the client is not found it returns early and the credit view stays closed.
void TF_DigitacaoPedidoDetalhe::AtualizaSituacaoCredito()
{
    AjustaLayoutSituacaoCliente();
    // the box shows the reopened view once, not emptied first
    Q_Credito_Cliente->disableControls();
    // The guard balances disableControls on each way out, including the early return and an
    // exception; without it the box would stay frozen.
    const auto mostra = qScopeGuard([this] { Q_Credito_Cliente->enableControls(); });
    Q_Credito_Cliente->close();
    if (!abreCliente())
        return;
    const db::Value codigoCliente = Q_Cliente->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value();
    // Only the value 1 selects the replicated source; a null setting counts as the live one.
    const bool replicado = !vUtilizaLimiteCreditoRpl.isNull() && vUtilizaLimiteCreditoRpl.toInt() == 1;
    if (replicado) {
        Q_Credito_Cliente->setSql(detalhe::sql::creditoClienteRpl());
        // Needs a client on the order, and is passed over when the history was already refreshed.
        // The checks that call this method again therefore do not repeat the slow part.
        if (!vExecutouAtualizacaoLimiteCredCliente && !campoPedido("CODIGO_ENTIDADE_CLIENTE").toString().trimmed().isEmpty()) {
            // on a session of its own: its commits never touch the order's pending save
            std::unique_ptr<db::Database> sessao;
            const db::Value empresa = campoPedido("CODIGO_EMPRESA");
            detalhe::atualizaHistoricoCredito(
                [&] {
                    // The session opens on the first call and serves the later ones, so repeated
                    // attempts share one connection. It is released at the end of this block,
                    // before the credit view opens.
                    if (!sessao)
                        sessao = core::abreSessaoPropria(QStringLiteral("HistoricoCredito"));
                    return detalhe::sql::atualizaHistCreditoCliente(*sessao, codigoCliente, empresa);
                },
                esperaAtualizacaoCredito);
            // Set only after the refresh returns: if it throws, the flag stays false and the next
            // call tries again.
            vExecutouAtualizacaoLimiteCredCliente = true;
        }
    } else {
        Q_Credito_Cliente->setSql(detalhe::sql::creditoCliente());
    }
    // The parameters belong to the SQL chosen above, so they are filled after setSql and before
    // open.
    Q_Credito_Cliente->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigoCliente);
    Q_Credito_Cliente->paramByName(QStringLiteral("DATA_ENTREGA")).setValue(campoPedido("DATA_ENTREGA"));
    Q_Credito_Cliente->paramByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).setValue(campoPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    Q_Credito_Cliente->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campoPedido("CODIGO_EMPRESA"));
    Q_Credito_Cliente->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // The order's number is a parameter of the replicated text only, hence the same test as above.
    if (replicado)
        Q_Credito_Cliente->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsFloat(campoPedido("SEQUENCIAL_PEDIDO").toDouble());
    // Opening runs Q_Credito_ClienteAfterOpen, which formats and colours the figures while the
    // controls are still disabled.
    Q_Credito_Cliente->open();
}

// Dresses the box for the row just read: number formats, colours, and then either the credit
// analysis logo or the usual note and buttons.
void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen()
{
    // Uses findField, so a column that the current source does not return is passed over without
    // an error.
    for (const char* c : {"VALOR_LIMITE_PEDIDO_REDE", "VALOR_LIMITE_PEDIDO", "VALOR_DEBITO_TOTAL", "VALOR_CREDITO_TOTAL",
                          "VALOR_DISPONIVEL", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DEBITO_FINANCEIRO", "VALOR_TOLERANCIA_CTG",
                          "VALOR_DEBITO_PEDIDOS_PENDENTES", "VALOR_DEBITO_PED_EXIBICAO"})
        if (db::Field* f = Q_Credito_Cliente->findField(QString::fromLatin1(c)))
            f->displayFormat = QStringLiteral("#,###,###,##0.00");
    // The formats are set even for an empty view, but colours and visibility need a row and stay
    // as they were.
    if (Q_Credito_Cliente->isEmpty())
        return;
    auto f = [this](const char* c) { return Q_Credito_Cliente->fieldByName(QString::fromLatin1(c)).value(); };
    // The refresh note turns red when the update situation is 0, and is black otherwise.
    cor(dbObsAtualizacaoLimiteCredito, f("SITUACAO_ATUALIZACAO").toInt() == 0 ? QColor(Qt::red) : QColor(Qt::black));
    // A balance of exactly 0 is already red; 0.01 is dark blue. The test reads VALOR_DISPONIVEL,
    // while the edits show VALOR_DISPONIVEL_EXIBICAO, and client and network get the same colour.
    const QColor saldo = f("VALOR_DISPONIVEL").toDouble() <= 0 ? QColor(Qt::red) : QColor(Qt::darkBlue);
    for (QWidget* w : {saldoCliente_, saldoRede_})
        cor(w, saldo);
    // With analysis form 2 the logo takes the place of the note, the refresh button and the credit
    // request button. The return at the end keeps the code below from showing them again.
    if (f("FORMA_ANALISE_CREDITO").toInt() == 2) {
        pnlLogoAnaliseCredito->show();
        dbObsAtualizacaoLimiteCredito->hide();
        btnAtualizaLimiteCredito->hide();
        B_SolicitaCredito->hide();
        Q_LogoAnaliseCredito->close();
        Q_LogoAnaliseCredito->paramByName(QStringLiteral("FORMA_ANALISE_CREDITO")).setValue(f("FORMA_ANALISE_CREDITO"));
        Q_LogoAnaliseCredito->open();
        // Starts as a null pixmap, so a missing row or unreadable bytes clear the label and no
        // logo of an earlier client remains.
        QPixmap logo;
        if (!Q_LogoAnaliseCredito->isEmpty())
            logo.loadFromData(Q_LogoAnaliseCredito->field(0).asBytes());
        pnlLogoAnaliseCredito->setPixmap(logo);
        return;
    }
    // Undoes the logo branch, which an earlier client may have left on the screen.
    pnlLogoAnaliseCredito->hide();
    Q_LogoAnaliseCredito->close();
    // Brings back the note and the button that the logo branch hides, for the replicated source
    // only.
    if (!vUtilizaLimiteCreditoRpl.isNull() && vUtilizaLimiteCreditoRpl.toInt() == 1) {
        dbObsAtualizacaoLimiteCredito->show();
        btnAtualizaLimiteCredito->show();
    }
    const detalhe::sql::BotaoSolicitaCredito b = detalhe::sql::validaBotaoSolicitaCredito();
    // Only the visibility of the answer is applied here. It decides again after each opening,
    // because the logo branch may have hidden the button.
    B_SolicitaCredito->setVisible(b.visivel);
}

// Switches the figures between the network and the client. It reads the row left open by
// abreCliente, so that has to run first; with no client row the client's side is shown.
void TF_DigitacaoPedidoDetalhe::ExibeLimiteCreditoRede()
{
    const bool rede = !Q_Cliente->isEmpty() &&
                      detalhe::exibeLimiteRede(Q_Cliente->fieldByName(QStringLiteral("CGC_MATRIZ")).value(),
                                               Q_Cliente->fieldByName(QStringLiteral("IGNORAR_LIMITE_CREDITO_MATRIZ")).value());
    for (QWidget* w : figurasRede_)
        w->setVisible(rede);
    for (QWidget* w : figurasCliente_)
        w->setVisible(!rede);
}

// Refreshes the situation at the user's request. Two questions may come up: whether to synchronise
// at all, and whether to repeat a refresh already done for this order.
void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick()
{
    if (ui::message(QStringLiteral("Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?"),
                    kAtencao, ui::MsgKind::Warning, {ui::Yes, ui::No}) != ui::Yes)
        return;
    if (campoPedido("CODIGO_CLIENTE").toString().trimmed().isEmpty()) {
        ui::message(QStringLiteral("É necessário informar o cliente para poder atualizar a Situação !!"),
                    QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok});
        // When the client edit does not take the focus, its panel is tried instead.
        if (!focaControle(QStringLiteral("DBEdit4")))
            focaControle(QStringLiteral("Panel_AgenteCliente"));
        return;
    }
    // Yes clears the flag, so the history is refreshed again. No leaves it set, and the call below
    // then only reopens the view with the data already there.
    if (vExecutouAtualizacaoLimiteCredCliente &&
        ui::message(QStringLiteral("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os "
                                   "dados novamente?"),
                    kAtencao, ui::MsgKind::Confirmation, {ui::Yes, ui::No}) == ui::Yes)
        vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCredito();
}

// Copies the figures the limit rules need out of the open view, so the rules work on plain values
// and not on the query.
detalhe::CreditoView TF_DigitacaoPedidoDetalhe::creditoView() const
{
    auto f = [this](const char* c) { return Q_Credito_Cliente->fieldByName(QString::fromLatin1(c)).value(); };
    // An empty view gives a default CreditoView, and the fields are not read.
    if (Q_Credito_Cliente->isEmpty())
        return {};
    // The braces fill CreditoView by position, so the values must keep the order of its members.
    return {f("VALOR_DISPONIVEL").toDouble(), f("VALOR_LIMITE_PEDIDO").toDouble(), f("VALOR_LIMITE_PEDIDO_REDE").toDouble(),
            f("BLOQUEIO_LIMITE_CLIENTE").toInt()};
}

// Tells whether the order with valorPendente exceeds the client's credit. With atualizaItem it
// also records the available value on the current item, so the call is not a pure check.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem)
{
    const QString tipo = campoPedido("TIPO_ESPECIE_COBRANCA").toString();
    // Billing type CT is never held by this limit, so it leaves before any query is run or the
    // item is touched.
    if (tipo.trimmed() == QLatin1String("CT"))
        return false;
    const bool replicado = !vUtilizaLimiteCreditoRpl.isNull() && vUtilizaLimiteCreditoRpl.toInt() == 1;
    // The live source is read again at each check. The replicated one is reused while open: closed
    // and replicated refreshes, open and live refreshes, open and replicated does not.
    if (!Q_Credito_Cliente->active() || !replicado)
        AtualizaSituacaoCredito();
    const detalhe::CreditoView v = creditoView();
    if (atualizaItem && Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty()) {
        // Only a dataset at rest is put into edit state; an item already being inserted or edited
        // keeps its state. The value is not posted here.
        if (Q_Item_Pedido->state() == db::DataSetState::Browse)
            Q_Item_Pedido->edit();
        if (db::Field* l = Q_Item_Pedido->findField(QStringLiteral("LIMITE_CREDITO_CLIENTE")))
            l->setAsFloat(v.valorDisponivel);
    }
    abreCategoria();
    // An order whose category is not found counts as having blocking 0.
    const int bloqueio = Q_Categoria->isEmpty() ? 0 : Q_Categoria->fieldByName(QStringLiteral("BLOQUEIO_POR_LIMITE")).asInteger();
    return detalhe::ultrapassouLimiteCredito(tipo, bloqueio, v, valorPendente);
}

// Checks the order's limit from the order total and the pending value. Unlike
// UltrapassouLimiteCredito it reuses an open view for either source, and refreshes only when the
// view is closed.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente)
{
    const QString tipo = campoPedido("TIPO_ESPECIE_COBRANCA").toString();
    if (tipo.trimmed() == QLatin1String("CT"))
        return false;
    if (!Q_Credito_Cliente->active())
        AtualizaSituacaoCredito();
    return detalhe::ultrapassouLimitePedido(tipo, creditoView(), campoPedido("VALOR_TOTAL").toDouble(), valorPendente);
}

// Checks the limit of the day, and has no exemption for type CT. The refresh comes first because
// it also opens Q_Cliente, which gives the client code for the query on the day's orders.
bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente)
{
    if (!Q_Credito_Cliente->active())
        AtualizaSituacaoCredito();
    const detalhe::CreditoView v = creditoView();
    Q_Pedidos_Dia->close();
    Q_Pedidos_Dia->paramByName(QStringLiteral("P_CODIGO_CLIENTE")).setValue(Q_Cliente->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    Q_Pedidos_Dia->paramByName(QStringLiteral("P_SEQUENCIAL_PEDIDO")).setValue(campoPedido("SEQUENCIAL_PEDIDO"));
    // Only the date is passed: an order issued at 14:30 is looked up by its day, without the time.
    Q_Pedidos_Dia->paramByName(QStringLiteral("P_DATA_EMISSAO")).setValue(db::Value(campoPedido("DATA_EMISSAO").toDateTime().date()));
    Q_Pedidos_Dia->paramByName(QStringLiteral("LIMITE_REDE")).setAsFloat(v.valorLimitePedidoRede);
    Q_Pedidos_Dia->open();
    // The first column of the query is the day's figure, and the current order's total goes in
    // separately, as that order's number was given to the query as a parameter.
    return detalhe::ultrapassouLimiteDia(v, Q_Pedidos_Dia->field(0).asFloat(), campoPedido("VALOR_TOTAL").toDouble(), valorPendente);
}

double TF_DigitacaoPedidoDetalhe::QuantidadeItensPedido(double seqPedido)
{
    return detalhe::sql::quantidadeItensPedido(db::Value(seqPedido));
}

// Locks or frees the payment condition according to the number of items on the order, so it has to
// run again when items are added or removed.
void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento()
{
    const bool livre = detalhe::condicaoPagamentoLiberada(QuantidadeItensPedido(campoPedido("SEQUENCIAL_PEDIDO").toDouble()));
    // travaCampo takes the lock and not the permission, hence the negation. The search button goes
    // along with the edit, so both are locked or freed together.
    travaCampo(DBEdit6, findChild<QToolButton*>(QStringLiteral("B_CondicaoPagamento")), !livre);
}

// Works out the discounts for the order's keys, keeps their upper limits and applies the result to
// the discounts tab. It may change the order's record, so mostraSituacaoCliente leaves it out for
// a read-only detail.
void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos()
{
    const detalhe::sql::ChavesDesconto k{campoPedido("CODIGO_EMPRESA"), campoPedido("CODIGO_REPRESENTANTE"),
                                         campoPedido("CODIGO_CLIENTE"), campoPedido("ID_ESPECIE_COBRANCA"),
                                         campoPedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO")};
    // Situation F is passed on to the rule, which receives it together with the issue date without
    // its time.
    const bool faturado = campoPedido("SITUACAO").toString().trimmed() == QLatin1String("F");
    const detalhe::Descontos d = detalhe::visualizaDescontos(detalhe::sql::linhaDesconto(k),
                                                             campoPedido("DATA_EMISSAO").toDateTime().date(), faturado);
    // The limits are stored before the tab is tested, so they are current even when the tab is
    // hidden and the method returns.
    promocional_ate = d.promocionalAte;
    especial_ate = d.especialAte;
    financeiro_ate = d.financeiroAte;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), d.abaVisivel);
    if (!d.abaVisivel)
        return;
    // Null when the tab has another kind of layout; the rows are then left as they are and the
    // rest still applies.
    auto* form = qobject_cast<QFormLayout*>(TabSheet1->layout());
    // Applies one discount to its edit and its column. Visibility is always given, while editavel
    // and valor may be absent, and an absent one leaves the edit's state or the order's value
    // untouched.
    auto aplica = [&](const char* nome, const char* coluna, const detalhe::CampoDesconto& c) {
        auto* e = findChild<ui::DBEdit*>(QString::fromLatin1(nome));
        if (form)
            form->setRowVisible(e, c.visivel);
        if (c.editavel)
            e->setDataReadOnly(!*c.editavel);
        if (c.valor) {
            // The order enters edit state only when there is a value to write, and an edit already
            // in progress goes on. The value stays unposted.
            if (MainTable->state() == db::DataSetState::Browse)
                MainTable->edit();
            MainTable->fieldByName(QString::fromLatin1(coluna)).setAsFloat(*c.valor);
        }
    };
    aplica("DBDescPromocional", "DESCONTO_PROMOCIONAL", d.promocional);
    aplica("DBDescFinanceiro", "DESCONTO_DUPLICATA", d.financeiro);
    aplica("DBDescEspecial", "DESCONTO_ESPECIAL", d.especial);
    // The notes are recognised by the start of their text, so a new caption that does not begin
    // with "* Desconto" would no longer be shown or hidden here.
    for (QLabel* l : TabSheet1->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("* Desconto")))
            l->setVisible(d.notaSuframa);
}

bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco()
{
    // A setting that cannot be read counts as no price table, so the caller gets false and not an
    // exception.
    try {
        return detalhe::usaTabelaPreco(core::LeConfiguracao(QStringLiteral("UTILIZA_TABELA_PRECO")));
    } catch (const std::exception&) {
        return false;
    }
}

// Only passes on to the shared rule, so the form and the rules cut values in the same way.
double TF_DigitacaoPedidoDetalhe::Truncar(double Valor) { return detalhe::Truncar(Valor); }

} // namespace korva::orders

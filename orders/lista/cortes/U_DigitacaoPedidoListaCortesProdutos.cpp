/*
 * Lists the product cuts, pending and discarded, and lets the user recover or discard the marked
 * pending ones. Both queries take their parameters from the order detail's current order and the
 * filter buttons each time they open. Marks live in the FLAG column of the pending query's cached
 * updates; linhas() turns the rows into plain structs, from which the cortes functions pick the
 * items. The picked items are then passed to the database by preencheChave, which must run before
 * descarta or recupera, as neither receives a list. Recovering also passes the client's credit
 * checks in the detail and closes the form.
 */
#include "orders/lista/cortes/U_DigitacaoPedidoListaCortesProdutos.h"
#include "core/control_enabling.h"
#include "core/framework/form_parts.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/cortes/cortes_banco.h"
#include "orders/lista/cortes/cortes_sql.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <set>

namespace korva::orders {

TF_DigitacaoPedidoListaCortesProdutos* F_DigitacaoPedidoListaCortesProdutos = nullptr;

namespace {

QToolButton* botaoSelecao(QWidget* pai, QVBoxLayout* l, const char* nome, const char* texto)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    l->addWidget(b);
    return b;
}

// Field names are converted as Latin-1, while the captions carry accents and go through UTF-8.
struct Coluna {
    const char* campo;
    const char* legenda;
    int largura;
};

// Columns are added in the order given, and the bands set later count on those positions.
void colunas(ui::DataGrid* g, std::initializer_list<Coluna> cs)
{
    for (const Coluna& c : cs)
        g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
}

// The column must already be in the grid, so this runs after colunas.
void soma(ui::DataGrid* g, const char* campo, const char* formato)
{
    ui::GridColumn& c = g->column(g->columnIndex(QString::fromLatin1(campo)));
    c.footerSum = true;
    c.footerFormat = QString::fromLatin1(formato);
}

// A field missing from the query is passed over. The afterOpen handlers call this, so the masks
// are set again on each opening.
void formato(db::Query& q, const char* campo, const char* mascara)
{
    if (db::Field* f = q.findField(QString::fromLatin1(campo)))
        f->displayFormat = QString::fromLatin1(mascara);
}

} // namespace

// The order of construction matters: the queries exist before montaGrades binds the grids to them,
// and the selection buttons are created in montaGrades, so their clicks are connected after it.
TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(TF_DigitacaoPedidoDetalhe* detalhe)
    : TF_Single_Form5(detalhe), detalhe_(detalhe)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoListaCortesProdutos"));
    setWindowTitle(QStringLiteral("Lista de Cortes de Produtos"));
    resize(1280, 600);
    Q_Pendentes = new db::Query(this);
    Q_Pendentes->setObjectName(QStringLiteral("Q_Pendentes"));
    Q_Pendentes->setSql(cortes::sql::pendentes());
    Q_Pendentes->planning = db::Planning::PerRun;   // a client's or every client's cuts
    // The selection stays in the list: its updates are never applied.
    Q_Pendentes->setCachedUpdates(true);
    // Because the parameters are set in beforeOpen, any close and open picks up the current order
    // and filter without further preparation.
    Q_Pendentes->beforeOpen = [this](db::Query&) { Q_PendentesBeforeOpen(); };
    Q_Pendentes->afterOpen = [this](db::Query&) { Q_PendentesAfterOpen(); };
    Q_Descartados = new db::Query(this);
    Q_Descartados->setObjectName(QStringLiteral("Q_Descartados"));
    Q_Descartados->setSql(cortes::sql::descartados());
    Q_Descartados->planning = db::Planning::PerRun;
    Q_Descartados->readOnly = true;
    Q_Descartados->beforeOpen = [this](db::Query&) { Q_DescartadosBeforeOpen(); };
    Q_Descartados->afterOpen = [this](db::Query&) { Q_DescartadosAfterOpen(); };

    btnRecuperar = framework::addToolButton(ToolBar1, QStringLiteral("btnRecuperar"), QStringLiteral("&Recuperar"),
                                            QStringLiteral("Recuperar Produto"));
    btnDescartar = framework::addToolButton(ToolBar1, QStringLiteral("btnDescartar"), QStringLiteral("&Descartar"),
                                            QStringLiteral("Descartar Produto"));
    ui::onTrigger(framework::addMenuItem(this, PopupMenu3, QStringLiteral("Recuperar1"), QStringLiteral("Recuperar ")),
                  [this] { btnRecuperarClick(); });
    ui::onTrigger(framework::addMenuItem(this, PopupMenu3, QStringLiteral("Descartar1"), QStringLiteral("Descartar")),
                  [this] { btnDescartarClick(); });

    rdgTipoFiltro = new QGroupBox(this);
    rdgTipoFiltro->setObjectName(QStringLiteral("rdgTipoFiltro"));
    auto* lf = new QHBoxLayout(rdgTipoFiltro);
    rbTodos_ = new QRadioButton(QStringLiteral("Todos"), rdgTipoFiltro);
    rbTodos_->setObjectName(QStringLiteral("rdgTipoFiltroTodos"));
    rbMeuPedido_ = new QRadioButton(QStringLiteral("Meu Pedido"), rdgTipoFiltro);
    rbMeuPedido_->setObjectName(QStringLiteral("rdgTipoFiltroMeuPedido"));
    rbTodos_->setChecked(true);
    lf->addWidget(rbTodos_);
    lf->addWidget(rbMeuPedido_);
    lf->addStretch(1);
    body()->addWidget(rdgTipoFiltro);
    // clicked is used rather than toggled, which would fire for both buttons on one change and
    // load the lists twice. It also stays silent for setChecked above, so nothing opens before the
    // form is shown.
    for (QRadioButton* r : {rbTodos_, rbMeuPedido_})
        connect(r, &QRadioButton::clicked, this, [this] { ui::guarded(this, [this] { rdgTipoFiltroClick(); }); });

    pcCortes = new QTabWidget(this);
    pcCortes->setObjectName(QStringLiteral("pcCortes"));
    tsPendentes = new QWidget(pcCortes);
    tsPendentes->setObjectName(QStringLiteral("tsPendentes"));
    tsDescartados = new QWidget(pcCortes);
    tsDescartados->setObjectName(QStringLiteral("tsDescartados"));
    pcCortes->addTab(tsPendentes, QStringLiteral("Pendentes"));
    pcCortes->addTab(tsDescartados, QStringLiteral("Descartados"));
    body()->addWidget(pcCortes, 1);
    montaGrades();

    ui::onClick(btnRecuperar, [this] { btnRecuperarClick(); });
    ui::onClick(btnDescartar, [this] { btnDescartarClick(); });
    ui::onClick(btnSelecionarTodos, [this] { btnSelecionarTodosClick(); });
    ui::onClick(btnDesmarcarTodos, [this] { btnDesmarcarTodosClick(); });
    ui::onClick(btnInverterSelecao, [this] { btnInverterSelecaoClick(); });
}

// Builds both grids and the selection panel. Changing the columns here means checking the band
// ranges too, since those are given by position.
void TF_DigitacaoPedidoListaCortesProdutos::montaGrades()
{
    auto* lp = new QHBoxLayout(tsPendentes);
    cxGridPendentes = new ui::DataGrid(tsPendentes);
    cxGridPendentes->setObjectName(QStringLiteral("cxGridPendentes"));
    cxGridPendentes->setQuery(Q_Pendentes);
    ui::GridColumn& flag = cxGridPendentes->addColumn(QStringLiteral("FLAG"), QStringLiteral("..."), 28);
    flag.checkBox = true;
    flag.readOnly = false;
    // Posts the mark as soon as the box changes, so it does not wait for the user to leave the
    // row.
    flag.postOnEdit = true;
    colunas(cxGridPendentes, {{"CODIGO_PRODUTO", "Código", 60}, {"DESCRICAO_PRODUTO", "Descrição", 230}, {"NUMERO_PEDIDO", "Pedido", 70},
                              {"QTDE_CORTE", "Qtde", 60}, {"PESO_CORTE", "KG", 80}, {"CODIGO_UNIDADE_MEDIDO", "Unid.", 40},
                              {"VALOR_UNITARIO", "Vlr. Unit.", 80}, {"VALOR_TOTAL_ITEM", "Vlr. Total Item", 90},
                              {"DISPONIVEL_CAIXA", "Qtde", 60}, {"DISPONIVEL_PESO", "KG", 80}, {"DATA_CORTE", "Data Corte", 120},
                              {"USUARIO_CORTE", "Usuário Corte", 100}, {"SEQUENCIAL_ITEM_PEDIDO", "", 0},
                              {"JUSTIFICATIVA_CORTE", "Justificativa Corte", 250}});
    // The hidden item key still takes a position, 13, and so counts in the last band.
    cxGridPendentes->column(cxGridPendentes->columnIndex(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))).visible = false;
    soma(cxGridPendentes, "QTDE_CORTE", "#,##0");
    soma(cxGridPendentes, "PESO_CORTE", "#,##0.000");
    soma(cxGridPendentes, "DISPONIVEL_CAIXA", "#,##0");
    soma(cxGridPendentes, "DISPONIVEL_PESO", "#,##0.000");
    // Each band gives a title, its first column and a column count. Here 4+2+3+2+4 covers the 15
    // columns: FLAG to NUMERO_PEDIDO are 0 to 3, the cut's quantity and weight 4 and 5, the stock
    // pair 9 and 10.
    cxGridPendentes->setBands({{QString(), 0, 4}, {QStringLiteral("Corte"), 4, 2}, {QString(), 6, 3},
                               {QStringLiteral("Estoque Diponível"), 9, 2}, {QString(), 11, 4}});
    cxGridPendentes->setFooterVisible(true);
    cxGridPendentes->setFilterRowVisible(true);
    // Visibility and footers were written straight into the column objects, so the grid is told
    // once they are all set.
    cxGridPendentes->columnsChanged();
    lp->addWidget(cxGridPendentes, 1);
    pnlSelecao = new QWidget(tsPendentes);
    pnlSelecao->setObjectName(QStringLiteral("pnlSelecao"));
    auto* ls = new QVBoxLayout(pnlSelecao);
    btnSelecionarTodos = botaoSelecao(pnlSelecao, ls, "btnSelecionarTodos", "Selecionar Todos");
    btnDesmarcarTodos = botaoSelecao(pnlSelecao, ls, "btnDesmarcarTodos", "Desmarcar Todos");
    btnInverterSelecao = botaoSelecao(pnlSelecao, ls, "btnInverterSelecao", "Inverter Seleção");
    ls->addStretch(1);
    lp->addWidget(pnlSelecao);

    auto* ld = new QVBoxLayout(tsDescartados);
    cxGridDescartados = new ui::DataGrid(tsDescartados);
    cxGridDescartados->setObjectName(QStringLiteral("cxGridDescartados"));
    cxGridDescartados->setQuery(Q_Descartados);
    cxGridDescartados->setReadOnly(true);
    colunas(cxGridDescartados, {{"CODIGO_PRODUTO", "Código", 60}, {"DESCRICAO_PRODUTO", "Descrição", 230}, {"NUMERO_PEDIDO", "Pedido", 70},
                                {"QTDE_CORTE", "Qtde", 60}, {"PESO_CORTE", "KG", 80}, {"CODIGO_UNIDADE_MEDIDO", "Unid.", 40},
                                {"VALOR_UNITARIO", "Vlr. Unit.", 80}, {"DATA_DESCARTE", "Data Descarte", 120},
                                {"USUARIO_DESCARTE", "Usuário Descarte", 100}});
    soma(cxGridDescartados, "QTDE_CORTE", "#,##0");
    soma(cxGridDescartados, "PESO_CORTE", "#,##0.000");
    // Without the FLAG column the positions start one lower than in the other grid: 3+2+4 covers
    // the 9 columns.
    cxGridDescartados->setBands({{QString(), 0, 3}, {QStringLiteral("Corte"), 3, 2}, {QString(), 5, 4}});
    cxGridDescartados->setFooterVisible(true);
    cxGridDescartados->columnsChanged();
    ld->addWidget(cxGridDescartados, 1);
}

void TF_DigitacaoPedidoListaCortesProdutos::FormShow()
{
    TF_Single_Form5::FormShow();
    // the commands first, then "&Sair"
    for (QWidget* w : {static_cast<QWidget*>(btnRecuperar), static_cast<QWidget*>(btnDescartar), static_cast<QWidget*>(B_Sair)}) {
        ToolBar1->layout()->removeWidget(w);
        framework::addToolBarWidget(ToolBar1, w);
    }
    // Each showing starts on the pending tab with both lists read afresh, which drops marks left
    // from an earlier one.
    pcCortes->setCurrentIndex(0);
    reabreListas();
}

int TF_DigitacaoPedidoListaCortesProdutos::tipoFiltro() const { return rbMeuPedido_->isChecked() ? 1 : 0; }

// Reads the detail's current row at the moment of the call, so the lists and the recovery follow
// the order shown there.
db::Value TF_DigitacaoPedidoListaCortesProdutos::campoPedido(const char* nome) const
{
    return detalhe_->MainTable->fieldByName(QString::fromLatin1(nome)).value();
}

// Only fills the parameters; it is called from the beforeOpen handlers, when the opening is
// already under way.
void TF_DigitacaoPedidoListaCortesProdutos::abreLista(db::Query& q)
{
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(campoPedido("CODIGO_CLIENTE"));
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(campoPedido("SEQUENCIAL_PEDIDO"));
    q.paramByName(QStringLiteral("LISTA_PEDIDOS")).setAsInteger(tipoFiltro());
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesBeforeOpen() { abreLista(*Q_Pendentes); }
void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosBeforeOpen() { abreLista(*Q_Descartados); }

// With no pending cut the two commands and the selection panel are disabled. The menu items obey
// this as well, because their handlers test the buttons' state.
void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen()
{
    const bool linhas = !Q_Pendentes->isEmpty();
    btnRecuperar->setEnabled(linhas);
    btnDescartar->setEnabled(linhas);
    core::HabilitaControles(pnlSelecao, linhas);
    formato(*Q_Pendentes, "VALOR_UNITARIO", "###,##0.0000");
    formato(*Q_Pendentes, "VALOR_TOTAL_ITEM", "###,##0.00");
    formato(*Q_Pendentes, "PESO_CORTE", "###,##0.000");
    formato(*Q_Pendentes, "DISPONIVEL_PESO", "###,##0.000");
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosAfterOpen()
{
    formato(*Q_Descartados, "VALOR_UNITARIO", "###,##0.0000");
    formato(*Q_Descartados, "PESO_CORTE", "###,##0.000");
}

// The cached marks are discarded before closing, so changing the filter, which comes through here,
// clears the selection. beforeOpen then binds the parameters anew.
void TF_DigitacaoPedidoListaCortesProdutos::reabreListas()
{
    for (db::Query* q : {Q_Pendentes, Q_Descartados}) {
        q->cancelUpdates();
        q->close();
        q->open();
    }
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick() { reabreListas(); }

// Applies novo to the flag of each row the grid shows; rows hidden by the grid's filter keep their
// mark. novo gets the present flag and returns the new one, and as a plain function pointer it
// takes only lambdas without captures.
void TF_DigitacaoPedidoListaCortesProdutos::marca(int (*novo)(int))
{
    if (!Q_Pendentes->active())
        return;
    // Settles a row still being edited, so that the flags read below include the latest change.
    Q_Pendentes->checkBrowseMode();
    // Groups are expanded before shownRecords is called, so that rows inside collapsed groups are
    // reached too.
    cxGridPendentes->setAllExpanded(true);
    const int atual = Q_Pendentes->recNo();
    const int flag = Q_Pendentes->fieldByName(QStringLiteral("FLAG")).index();
    Q_Pendentes->disableControls();
    // Runs on an exception as well. The row is restored before the controls come back, so the grid
    // does not visibly jump; a position of 0 means there was no current row to return to.
    const auto fim = qScopeGuard([&] {
        if (atual > 0)
            Q_Pendentes->setRecNo(atual);
        Q_Pendentes->enableControls();
    });
    for (int registro : cxGridPendentes->shownRecords()) {
        const int antes = Q_Pendentes->valueAt(registro, flag).toInt();
        const int depois = novo(antes);
        // Rows that already have the wanted flag are skipped, which saves a move and a post for
        // each.
        if (depois == antes)
            continue;
        // shownRecords counts from 0 and setRecNo from 1: shown record 0 is row 1.
        Q_Pendentes->setRecNo(registro + 1);
        Q_Pendentes->fieldByName(QStringLiteral("FLAG")).setAsInteger(depois);
        Q_Pendentes->post();
    }
}

void TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick() { marca([](int) { return 1; }); }
void TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick() { marca([](int) { return 0; }); }
// Any flag other than 1 counts as unmarked and becomes 1.
void TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick() { marca([](int v) { return v == 1 ? 0 : 1; }); }

// Copies all rows of the pending query, not just those the grid shows: a row marked and later
// hidden by the filter row is still part of the selection. Reading by index leaves the current row
// where it is.
std::vector<cortes::LinhaPendente> TF_DigitacaoPedidoListaCortesProdutos::linhas() const
{
    db::Query& q = *Q_Pendentes;
    q.checkBrowseMode();
    // Field positions are looked up once, before the loop, instead of by name for each row.
    auto col = [&q](const char* c) { return q.fieldByName(QString::fromLatin1(c)).index(); };
    const int item = col("SEQUENCIAL_ITEM_PEDIDO"), flag = col("FLAG"), qtde = col("QTDE_CORTE"),
              caixa = col("DISPONIVEL_CAIXA"), peso = col("DISPONIVEL_PESO"), valor = col("VALOR_TOTAL_ITEM"),
              produto = col("CODIGO_PRODUTO"), pedido = col("NUMERO_PEDIDO");
    std::vector<cortes::LinhaPendente> r;
    for (int i = 0; i < q.recordCount(); ++i) {
        cortes::LinhaPendente l;
        l.item = q.valueAt(i, item).toInt64();
        l.selecionado = q.valueAt(i, flag).toInt() == 1;
        // A null cut quantity is not converted; qtdeCorte then keeps the state in which the struct
        // starts.
        const db::Value v = q.valueAt(i, qtde);
        if (!v.isNull())
            l.qtdeCorte = v.toDouble();
        l.disponivelCaixa = q.valueAt(i, caixa).toDouble();
        l.disponivelPeso = q.valueAt(i, peso).toDouble();
        l.valorTotalItem = q.valueAt(i, valor).toDouble();
        l.codigoProduto = q.valueAt(i, produto).toString();
        l.numeroPedido = q.valueAt(i, pedido).toString();
        r.push_back(l);
    }
    return r;
}

void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick()
{
    if (!btnDescartar->isEnabled())
        return;
    Q_Pendentes->disableControls();
    // Brings the controls back on every way out, including the early returns and an exception.
    const auto fim = qScopeGuard([this] { Q_Pendentes->enableControls(); });
    db::Database& d = Q_Pendentes->database();
    const std::vector<qint64> itens = cortes::selecionados(linhas());
    // Runs even for an empty selection, before the test below. descarta gets nothing but the
    // database, so the items it works on are the ones placed here.
    cortes::preencheChave(d, itens);
    if (itens.empty()) {
        const cortes::Recusa r = cortes::nadaParaDescartar();
        ui::message(r.texto, r.titulo, r.tipo, {ui::Ok});
        return;
    }
    // Any answer other than Yes, including closing the question, leaves the cuts as they are.
    if (ui::message(cortes::perguntaDescarte(), QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                    {ui::Yes, ui::No}) != ui::Yes)
        return;
    cortes::descarta(d);
    // Both lists are read again, since a discarded cut leaves one and belongs in the other.
    reabreListas();
}

// Order of work: collect the marked rows, pass their keys, check the credit, recover, report items
// without average weight, close. The credit check comes before the test for an empty selection, so
// a credit refusal is the message seen first.
void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick()
{
    if (!btnRecuperar->isEnabled())
        return;
    Q_Pendentes->disableControls();
    const auto fim = qScopeGuard([this] { Q_Pendentes->enableControls(); });
    db::Database& d = Q_Pendentes->database();
    const cortes::SelecaoResgate s = cortes::selecionaResgate(linhas());
    cortes::preencheChave(d, s.itens);
    // the client's credit for what comes back
    db::Query& cliente = *detalhe_->Q_Cliente;
    // The client is read again so that the limit kind is the one stored now, not the one loaded
    // with the order. A client not found gives an empty limit kind.
    cliente.close();
    cliente.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campoPedido("CODIGO_ENTIDADE_CLIENTE"));
    cliente.open();
    const QString tipoLimite = cliente.isEmpty() ? QString() : cliente.fieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO")).asString();
    // The three checks are passed as callables, so recusaCredito decides from the limit kind which
    // to run while the detail keeps the calculations.
    cortes::ChecagemCredito c;
    c.ultrapassouLimiteCredito = [this](double v) { return detalhe_->UltrapassouLimiteCredito(v, true); };
    c.ultrapassouLimitePedido = [this](double v) { return detalhe_->UltrapassouLimitePedido(v); };
    c.ultrapassouLimiteDia = [this](double v) { return detalhe_->UltrapassouLimiteDia(v); };
    // A refusal aborts before recupera is reached, so nothing has been recovered at that point.
    if (const auto r = cortes::recusaCredito(s.valorPendente, tipoLimite, c)) {
        ui::message(r->texto, r->titulo, r->tipo, {ui::Ok});
        abortAction();
    }
    if (!s.algumSelecionado) {
        const cortes::Recusa r = cortes::nadaParaRecuperar();
        ui::message(r.texto, r.titulo, r.tipo, {ui::Ok});
        return;
    }
    const cortes::PlanoResgate plano = cortes::recupera(d, campoPedido("SEQUENCIAL_PEDIDO"));
    // Items without average weight come from two sources, the rows on screen and the cuts read
    // during the recovery. The set names each item once: 10 and 11 from the first with 11 and 12
    // from the second give three descriptions, in the order 10, 11, 12.
    std::set<qint64> vistos;
    std::vector<QString> semPeso;
    for (const cortes::LinhaPendente& l : s.semPesoMedio)
        if (vistos.insert(l.item).second)
            semPeso.push_back(cortes::descreveCorte(l.codigoProduto, l.numeroPedido));
    for (const cortes::CorteLido& l : plano.semPesoMedio)
        if (vistos.insert(l.item).second)
            semPeso.push_back(cortes::descreveCorte(l.codigoProduto, l.numeroPedido));
    if (!semPeso.empty())
        ui::information(cortes::mensagemSemPesoMedio(semPeso));
    // The marks are dropped before the query is read again, so recovered items do not stay
    // selected.
    Q_Pendentes->cancelUpdates();
    Q_Pendentes->close();
    Q_Pendentes->open();
    close();
}

} // namespace korva::orders

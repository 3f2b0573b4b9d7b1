/*
 * Runs the planning page, where waiting orders of the delivery sectors on the left are put into
 * planned manifests on the right. The filters feed AbreSetoresEntrega, the current sector feeds
 * AbrePedidosDisponiveis, and the base date feeds AbreRomaneiosPlanejados, whose current row feeds
 * AbrePedidosRomaneioPlanejado. The transfer buttons act on the rows marked in SELECIONADO and
 * then reload lists. Sector and order loads end in cxPageControl1Change, which refreshes the
 * sub-tab and the transfer buttons. The shared flag Selecionando keeps the sector cursor from
 * loading orders while the sectors are reopened or marked.
 */
#include "manifests/planejamento/U_Romaneio_Planejamento.h"
#include "core/shared_routines.h"
#include "manifests/planejamento/planejamento_sql.h"
#include "platform/app_error.h"
#include "platform/db/error.h"
#include "platform/db/key_pages.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/idle_pages.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::manifests {

using namespace planejamento;

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

QToolButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

db::Query* query(QObject* parent, const char* name, const QStringList& sql)
{
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(sql);
    return q;
}

// With selecao, a narrow check box column for SELECIONADO comes first and is made editable, which
// is what lets the user mark rows; q must then have that field, as the walks over the marks look
// it up by name. Captions are read as UTF-8 because of their accents.
ui::DataGrid* grid(QWidget* parent, const char* name, db::Query* q,
                   std::initializer_list<std::tuple<const char*, const char*, int>> columns, bool selecao)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setQuery(q);
    ui::DataGrid::ColumnBatch batch(*g);
    if (selecao) {
        auto& c = g->addColumn(QStringLiteral("SELECIONADO"), QStringLiteral(" "), 24);
        c.checkBox = true;
        c.readOnly = false;
    }
    for (auto [f, caption, w] : columns)
        g->addColumn(QString::fromLatin1(f), QString::fromUtf8(caption), w);
    return g;
}

// Called after each open, once the fields of the result can be found. A name the result does not
// have is skipped, so a missing field loses its mask and nothing else.
void format(db::Query& q, std::initializer_list<const char*> fields, const char* mask)
{
    for (const char* f : fields)
        if (db::Field* fl = q.findField(QString::fromLatin1(f)))
            fl->displayFormat = QString::fromLatin1(mask);
}

} // namespace

// empresa is kept as a function and asked at each load, so a change of company takes effect at the
// next one. The order of the steps matters: queries come before the grids built on them, filters
// before buildRight, which reads the customer radio, and wire last, as it connects what the others
// made. No list is loaded here; PageControl1Change does that.
TF_Romaneio_Planejamento::TF_Romaneio_Planejamento(QWidget* parent, std::function<qint64()> empresa)
    : QWidget(parent), empresa_(std::move(empresa))
{
    setObjectName(QStringLiteral("TabPlanejamento"));
    Q_SetorEntrega = query(this, "Q_SetorEntrega", setoresEntregaSql());
    Q_PedidoDisponivel = query(this, "Q_PedidoDisponivel", pedidosDisponiveisPaginaSql());
    PaginasPedidoDisponivel = new ui::IdlePages(Q_PedidoDisponivel, this);
    Q_RomaneioPlanejado = query(this, "Q_RomaneioPlanejado", romaneiosPlanejadosSql());
    Q_PedidoRomaneioPlanejado = query(this, "Q_PedidoRomaneioPlanejado", pedidosRomaneioPlanejadoSql());
    // The lists are prepared once. A sector holds a handful of orders or thousands, and the
    // delivery dates filter or not, but the company's waiting orders are read from their own
    // index whatever the values: the server's one plan for any values reads the sectors' items
    // by the order's key (a plan for the values of a run may scan every item instead), and the
    // keys of a sector's waiting orders from that index, as fast as a plan for the sector.
    // The selection marks live in the cached rows only.
    Q_SetorEntrega->setCachedUpdates(true);
    Q_PedidoDisponivel->setCachedUpdates(true);
    Q_PedidoRomaneioPlanejado->setCachedUpdates(true);
    // The query is given the address of this object, so it is a member and not a local of the
    // constructor. Unlike the three lists above, this one is not put in cached mode here.
    UPD_RomaneioPlanejado = updRomaneioPlanejado();
    Q_RomaneioPlanejado->setUpdateObject(&UPD_RomaneioPlanejado);

    auto* page = new QVBoxLayout(this);
    buildFilters(page);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(buildLeft());
    auto* middle = new QWidget(split);
    auto* ml = new QVBoxLayout(middle);
    ml->addStretch();
    btnAdicionarRomaneio = button(middle, QStringLiteral("btnAdicionarRomaneio"), QStringLiteral("+"));
    btnAdicionarRomaneio->setToolTip(QStringLiteral("Gerar romaneio para os setores selecionados"));
    btnAdicionarPedidosRomaneio = button(middle, QStringLiteral("btnAdicionarPedidosRomaneio"), QStringLiteral(">"));
    btnAdicionarPedidosRomaneio->setToolTip(QStringLiteral("Adicionar os pedidos selecionados ao romaneio"));
    btnRemoverPedidosRomaneio = button(middle, QStringLiteral("btnRemoverPedidosRomaneio"), QStringLiteral("<"));
    btnRemoverPedidosRomaneio->setToolTip(QStringLiteral("Remover os pedidos selecionados do romaneio"));
    for (QToolButton* b : {btnAdicionarRomaneio, btnAdicionarPedidosRomaneio, btnRemoverPedidosRomaneio}) {
        b->setMinimumSize(32, 32);
        ml->addWidget(b);
    }
    ml->addStretch();
    split->addWidget(middle);
    split->addWidget(buildRight());
    split->setStretchFactor(0, 5);
    split->setStretchFactor(2, 5);
    page->addWidget(split, 1);
    wire();
}

void TF_Romaneio_Planejamento::buildFilters(QVBoxLayout* page)
{
    auto* filters = new QHBoxLayout;
    auto* gBase = new QGroupBox(QStringLiteral("Data Base"), this);
    auto* lb = new QHBoxLayout(gBase);
    edtplanDataBase = dateEdit(gBase, "edtplanDataBase");
    lb->addWidget(edtplanDataBase);
    filters->addWidget(gBase);

    auto* gEntrega = new QGroupBox(this);
    auto* le = new QHBoxLayout(gEntrega);
    ckbplanDataEntrega = new QCheckBox(QStringLiteral("Data Entrega"), gEntrega);
    ckbplanDataEntrega->setObjectName(QStringLiteral("ckbplanDataEntrega"));
    edtplanDataEntregaInicial = dateEdit(gEntrega, "edtplanDataEntregaInicial");
    edtplanDataEntregaFinal = dateEdit(gEntrega, "edtplanDataEntregaFinal");
    edtplanDataEntregaInicial->setEnabled(false);
    edtplanDataEntregaFinal->setEnabled(false);
    le->addWidget(ckbplanDataEntrega);
    le->addWidget(edtplanDataEntregaInicial);
    le->addWidget(new QLabel(QStringLiteral("a"), gEntrega));
    le->addWidget(edtplanDataEntregaFinal);
    filters->addWidget(gEntrega);

    // Makes a group of two radio buttons and hands them back through the references a and b. The
    // common group box makes the two exclude each other without touching the other pair. The first
    // starts checked, so the page opens on the sectors with orders and on the trade name.
    auto radios = [this](const char* name, const QString& caption, QRadioButton*& a, const char* an, const QString& ac,
                         QRadioButton*& b, const char* bn, const QString& bc) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(QString::fromLatin1(name));
        auto* l = new QHBoxLayout(g);
        a = new QRadioButton(ac, g);
        a->setObjectName(QString::fromLatin1(an));
        a->setChecked(true);
        b = new QRadioButton(bc, g);
        b->setObjectName(QString::fromLatin1(bn));
        l->addWidget(a);
        l->addWidget(b);
        return g;
    };
    filters->addWidget(radios("rgdplanFiltroSetorEntrega", QStringLiteral("Setor Entrega"), rbSetorComPedidos,
                              "rbSetorComPedidos", QStringLiteral("Com Pedidos"), rbSetorTodos, "rbSetorTodos",
                              QStringLiteral("Todos")));
    filters->addWidget(radios("rgdFiltroIdentificarClientes", QStringLiteral("Identificar clientes por"),
                              rbClienteFantasia, "rbClienteFantasia", QStringLiteral("Nome Fantasia"), rbClienteRazao,
                              "rbClienteRazao", QStringLiteral("Razão Social")));
    filters->addStretch();
    page->addLayout(filters);
}

// Adds the three marking buttons of one list. Their names are built from the prefix, and
// AbreSetoresEntrega finds those of the sectors again by name: "Setor" with "SelecionarTodos"
// gives btnSetorSelecionarTodos. A name changed here must be changed there too, or the button
// stops following the empty list.
void TF_Romaneio_Planejamento::buildSelection(QWidget* parent, QVBoxLayout* l, const char* prefix, db::Query* q)
{
    auto* row = new QHBoxLayout;
    const std::pair<const char*, const char*> modos[] = {
        {"SelecionarTodos", "Selecionar Todos"}, {"DesmarcarTodos", "Desmarcar Todos"}, {"InverterSelecao", "Inverter Seleção"}};
    int i = 0;
    for (auto [n, caption] : modos) {
        auto* b = button(parent, QStringLiteral("btn%1%2").arg(QString::fromLatin1(prefix), QString::fromLatin1(n)),
                         QString::fromUtf8(caption));
        // The position in modos becomes the ModoSelecao value, 0 to 2, so the captions and the
        // enumerators must keep the same order. The handler takes a copy, as i has moved on by the
        // time of a click.
        const auto modo = ModoSelecao(i++);
        ui::onClick(b, [this, q, modo] { MarcaSelecao(*q, modo); });
        row->addWidget(b);
    }
    row->addStretch();
    l->addLayout(row);
}

QWidget* TF_Romaneio_Planejamento::buildLeft()
{
    auto* left = new QWidget(this);
    auto* l = new QVBoxLayout(left);
    cxGridPlanSetorEntrega = grid(left, "cxGridPlanSetorEntrega", Q_SetorEntrega,
                                  {{"CODIGO_SETOR_ENTREGA", "Código", 60}, {"DESCRICAO_SETOR", "Setor Entrega", 180},
                                   {"QTDE_PEDIDO", "Pedidos", 60}, {"TOTAL_ENTREGAS", "Entregas", 60},
                                   {"PESO_BRUTO", "Peso Bruto", 90}},
                                  true);
    l->addWidget(cxGridPlanSetorEntrega, 2);
    buildSelection(left, l, "Setor", Q_SetorEntrega);
    auto* g = new QGroupBox(QStringLiteral("Pedidos"), left);
    auto* gl = new QVBoxLayout(g);
    cxGridPlanPedido = grid(g, "cxGridPlanPedido", Q_PedidoDisponivel,
                            {{"NUMERO_PEDIDO", "Pedido", 60}, {"DATA_EMISSAO", "Emissão", 80},
                             {"DATA_ENTREGA", "Entrega", 80}, {"VALOR_TOTAL", "Valor", 80},
                             {"CODIGO_CLIENTE", "Código", 60}, {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 180},
                             {"FANTASIA", "Nome Fantasia", 150}, {"LOCAL_ENTREGA", "Local de Entrega", 200},
                             {"SETOR_ENTREGA", "Setor Entrega", 120}, {"CODIGO_MODALIDADE_FRETE", "Frete", 40},
                             {"CEP", "CEP", 70}, {"CIDADE", "Cidade", 120}, {"BAIRRO", "Bairro", 100},
                             {"DESCRICAO_COMPOSICAO", "Composição", 80}, {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
                             {"DATA_EMBARQUE", "Embarque", 80}, {"HORARIO_ENTREGA", "Horário de Entrega", 100},
                             {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 150}},
                            true);
    gl->addWidget(cxGridPlanPedido, 1);
    buildSelection(g, gl, "Pedido", Q_PedidoDisponivel);
    l->addWidget(g, 3);
    return left;
}

QWidget* TF_Romaneio_Planejamento::buildRight()
{
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxTabRomaneios = new QWidget;
    cxTabRomaneios->setObjectName(QStringLiteral("cxTabRomaneios"));
    cxTabPedidos = new QWidget;
    cxTabPedidos->setObjectName(QStringLiteral("cxTabPedidos"));
    cxPageControl1->addTab(cxTabRomaneios, QStringLiteral("Romaneios"));
    cxPageControl1->addTab(cxTabPedidos, QStringLiteral("Pedidos"));
    // Index 1 is cxTabPedidos, the second tab added. AbreRomaneiosPlanejados shows or hides it by
    // the same number, and the double click on a manifest tests it, so a tab put in front would
    // break both.
    cxPageControl1->setTabVisible(1, false);

    auto* rl = new QVBoxLayout(cxTabRomaneios);
    cxGridPlanRomaneio = grid(cxTabRomaneios, "cxGridPlanRomaneio", Q_RomaneioPlanejado,
                              {{"SEQUENCIAL_ROMANEIO", "Romaneio", 70}, {"DATA", "Data", 80},
                               {"OBSERVACOES", "Observações", 200}, {"CAPACIDADE_CARGA", "Capacidade (Kg)", 90},
                               {"PESO_BRUTO", "Peso Bruto", 90}, {"CAPACIDADE_DISPONIVEL", "Disponível", 90},
                               {"QUANTIDADE_TOTAL", "Pedidos", 60}, {"QUANTIDADE_ENTREGAS", "Entregas", 60}},
                              false);
    cxGridPlanRomaneio->setReadOnly(true);
    // The memo takes the grid's own data source, so it shows and edits the remark of the manifest
    // the grid stands on.
    DS_RomaneioPlanejado = cxGridPlanRomaneio->dataSource();
    rl->addWidget(cxGridPlanRomaneio, 1);
    // The remarks are the list's one editable column.
    memoObservacoes = new ui::DBMemo(cxTabRomaneios);
    memoObservacoes->setObjectName(QStringLiteral("memoObservacoes"));
    memoObservacoes->setMaximumHeight(60);
    memoObservacoes->bind(DS_RomaneioPlanejado, QStringLiteral("OBSERVACOES"));
    rl->addWidget(new QLabel(QStringLiteral("Observações"), cxTabRomaneios));
    rl->addWidget(memoObservacoes);

    // Applies the customer choice to the left grid, which buildLeft has made by now; the grid of
    // the sub-tab does not exist yet and is skipped.
    rgdFiltroIdentificarClientesClick();
    return cxPageControl1;
}

// The orders of a planned manifest: built the first time the sub-tab shows (it stays hidden
// while there is no planned manifest), with the customer columns as chosen by then.
void TF_Romaneio_Planejamento::buildPedidos()
{
    // The grid pointer doubles as the built flag. cxPageControl1Change calls this whenever it runs
    // with the sub-tab current, and a second pass would make the controls again.
    if (cxGridPlanPedidoRomaneio)
        return;
    auto* pl = new QVBoxLayout(cxTabPedidos);
    auto* head = new QHBoxLayout;
    SpeedButton4 = button(cxTabPedidos, QStringLiteral("SpeedButton4"), QStringLiteral("<<"));
    SpeedButton4->setToolTip(QStringLiteral("Romaneio anterior"));
    SpeedButton3 = button(cxTabPedidos, QStringLiteral("SpeedButton3"), QStringLiteral(">>"));
    SpeedButton3->setToolTip(QStringLiteral("Próximo romaneio"));
    lblRomaneio = new QLabel(cxTabPedidos);
    lblRomaneio->setObjectName(QStringLiteral("lblRomaneio"));
    lblObservacoes = new QLabel(cxTabPedidos);
    lblObservacoes->setObjectName(QStringLiteral("lblObservacoes"));
    head->addWidget(SpeedButton4);
    head->addWidget(lblRomaneio);
    head->addWidget(lblObservacoes, 1);
    head->addWidget(SpeedButton3);
    pl->addLayout(head);
    cxGridPlanPedidoRomaneio = grid(cxTabPedidos, "cxGridPlanPedidoRomaneio", Q_PedidoRomaneioPlanejado,
                                    {{"ORDEM_CARREGAMENTO", "Ord.", 40}, {"NUMERO_PEDIDO", "Pedido", 60},
                                     {"DATA_EMISSAO", "Emissão", 80}, {"VALOR_TOTAL", "Valor", 80},
                                     {"CODIGO_CLIENTE", "Código", 60}, {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 180},
                                     {"FANTASIA", "Nome Fantasia", 150}, {"CEP_CLIENTE", "CEP", 70},
                                     {"LOCAL_ENTREGA", "Local de Entrega", 200},
                                     {"CODIGO_MODALIDADE_FRETE", "Frete", 40}, {"CIDADE", "Cidade", 120},
                                     {"BAIRRO", "Bairro", 100}, {"PESO_TOTAL_PEDIDO", "Peso Pedido", 80},
                                     {"HORARIO_ENTREGA", "Horário de Entrega", 100},
                                     {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 150}},
                                    true);
    pl->addWidget(cxGridPlanPedidoRomaneio, 1);
    auto* ordem = new QHBoxLayout;
    btnAdiantaOrdemPedido = button(cxTabPedidos, QStringLiteral("btnAdiantaOrdemPedido"), QStringLiteral("Adiantar"));
    btnAtrasaOrdemPedido = button(cxTabPedidos, QStringLiteral("btnAtrasaOrdemPedido"), QStringLiteral("Atrasar"));
    ordem->addWidget(btnAdiantaOrdemPedido);
    ordem->addWidget(btnAtrasaOrdemPedido);
    ordem->addStretch();
    pl->addLayout(ordem);
    buildSelection(cxTabPedidos, pl, "PedidoRomaneio", Q_PedidoRomaneioPlanejado);
    // Connected here and not in wire, which runs before these buttons exist.
    ui::onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    ui::onClick(SpeedButton4, [this] { SpeedButton4Click(); });
    ui::onClick(btnAdiantaOrdemPedido, [this] { btnAdiantaOrdemPedidoClick(); });
    ui::onClick(btnAtrasaOrdemPedido, [this] { btnAtrasaOrdemPedidoClick(); });
    rgdFiltroIdentificarClientesClick();
}

// The date editors report on editingFinished, which comes with Enter or loss of focus, so the
// lists are not read for half-typed dates. The first delivery date has no handler: bindEntrega
// picks up its value at the next load.
void TF_Romaneio_Planejamento::wire()
{
    connect(edtplanDataBase, &QDateEdit::editingFinished, this,
            [this] { ui::guarded(this, [this] { edtplanDataBaseExit(); }); });
    ui::onClick(ckbplanDataEntrega, [this] { ckbplanDataEntregaClick(); });
    connect(edtplanDataEntregaFinal, &QDateEdit::editingFinished, this,
            [this] { ui::guarded(this, [this] { edtplanDataEntregaFinalExit(); }); });
    ui::onClick(rbSetorComPedidos, [this] { rgdplanFiltroSetorEntregaPropertiesChange(); });
    ui::onClick(rbSetorTodos, [this] { rgdplanFiltroSetorEntregaPropertiesChange(); });
    ui::onClick(rbClienteFantasia, [this] { rgdFiltroIdentificarClientesClick(); });
    ui::onClick(rbClienteRazao, [this] { rgdFiltroIdentificarClientesClick(); });
    // A click on the row that is already current does not move the cursor, so the orders are
    // reloaded from the click as well as from afterScroll.
    connect(cxGridPlanSetorEntrega, &QAbstractItemView::clicked, this,
            [this](const QModelIndex&) { ui::guarded(this, [this] { AbrePedidosDisponiveis(); }); });
    // Loads the orders of the sector the cursor lands on. Marking 40 sectors steps through all of
    // them, and without the flag that would mean a load of orders at each step.
    Q_SetorEntrega->afterScroll = [this](db::Query&) {
        if (!Selecionando)
            AbrePedidosDisponiveis();
    };
    connect(cxPageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(this, [this] { cxPageControl1Change(); }); });
    connect(cxGridPlanRomaneio, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { ui::guarded(this, [this] { cxGridPlanRomaneioDBTVCellDblClick(); }); });
    ui::onClick(btnAdicionarRomaneio, [this] { btnAdicionarRomaneioClick(); });
    ui::onClick(btnAdicionarPedidosRomaneio, [this] { btnAdicionarPedidosRomaneioClick(); });
    ui::onClick(btnRemoverPedidosRomaneio, [this] { btnRemoverPedidosRomaneioClick(); });
    // A changed remark is written when the memo is left.
    memoObservacoes->onExit = [this](QWidget*) { Q_RomaneioPlanejado->checkBrowseMode(); };
}

// --- loading ----------------------------------------------------------------------------

void TF_Romaneio_Planejamento::bindEntrega(db::Query& q)
{
    // Ticked with 01/03 to 05/03 gives the flag 1 and those two dates; unticked gives 0 and two
    // nulls, whatever the disabled editors still hold. The sectors, the order keys and the orders
    // all get their company and dates here, so the three agree on which orders count.
    const bool porData = ckbplanDataEntrega->isChecked();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(empresa_());
    q.paramByName(QStringLiteral("DATA_ENTREGA")).setAsInteger(porData ? 1 : 0);
    q.paramByName(QStringLiteral("DATA_ENTREGA_INICIAL"))
        .setValue(porData ? db::Value(edtplanDataEntregaInicial->date()) : db::Value());
    q.paramByName(QStringLiteral("DATA_ENTREGA_FINAL"))
        .setValue(porData ? db::Value(edtplanDataEntregaFinal->date()) : db::Value());
}

void TF_Romaneio_Planejamento::AbreSetoresEntrega()
{
    // Opening the list can move its cursor, and the flag keeps afterScroll from loading orders in
    // the middle of it. The guard clears the flag on an exception too; left set, it would stop the
    // orders from following the cursor. It writes false and not the earlier value, so this must
    // not be called from inside the walk of MarcaSelecao.
    Selecionando = true;
    auto done = qScopeGuard([this] { Selecionando = false; });
    Q_SetorEntrega->close();
    bindEntrega(*Q_SetorEntrega);
    Q_SetorEntrega->paramByName(QStringLiteral("EXIBIR_TODOS")).setAsInteger(rbSetorTodos->isChecked() ? 1 : 0);
    Q_SetorEntrega->open();
    format(*Q_SetorEntrega, {"QTDE_PEDIDO", "TOTAL_ENTREGAS"}, "##,##0");
    format(*Q_SetorEntrega, {"PESO_BRUTO"}, "##,##0.0");
    // An empty sector list leaves nothing to mark. A button not found by its name is passed over.
    for (const char* n : {"btnSetorSelecionarTodos", "btnSetorDesmarcarTodos", "btnSetorInverterSelecao"})
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(n)))
            b->setEnabled(!Q_SetorEntrega->isEmpty());
    cxPageControl1Change();
}

// The keys of the sector's waiting orders, then the list driven by a page of them.
void TF_Romaneio_Planejamento::AbrePedidosDisponiveis()
{
    Q_PedidoDisponivel->close();
    // A closed or empty sector list gives sector 0, so the load still runs and replaces what the
    // grid showed before.
    const qint64 setor = Q_SetorEntrega->active() && !Q_SetorEntrega->isEmpty()
                             ? Q_SetorEntrega->fieldByName(QStringLiteral("ID_SETOR_ENTREGA")).asLargeInt()
                             : 0;
    db::Query chaves(Q_PedidoDisponivel->database());
    chaves.setSql(pedidosDisponiveisChavesSql());
    // Keys and list must be read under the same company, dates and sector; keys found under one
    // filter would otherwise drive a list that filters by another.
    for (db::Query* q : {&chaves, Q_PedidoDisponivel}) {
        bindEntrega(*q);
        q->paramByName(QStringLiteral("ID_SETOR_ENTREGA")).setAsLargeInt(setor);
    }
    chaves.open();
    // The source has to be in place before the list is opened. The key query is local to this
    // method, so its keys are read out here, before it goes away. Pages are cut from that fixed
    // list, tamanhoPagina keys at a time, so an order that becomes free meanwhile shows up at the
    // next load.
    Q_PedidoDisponivel->paging.source =
        std::make_shared<db::KeyListPages>(QStringLiteral("CHAVES"), db::readKeys(chaves), tamanhoPagina);
    Q_PedidoDisponivel->open();
    // Pages that the minimum order value thinned are followed until the first screen is full.
    ui::fillFirstScreen(*Q_PedidoDisponivel, tamanhoPagina);
    PaginasPedidoDisponivel->start();
    format(*Q_PedidoDisponivel, {"VALOR_TOTAL"}, "##,##0.00");
    format(*Q_PedidoDisponivel, {"PESO_TOTAL_PEDIDO"}, "##,##0.0");
    cxPageControl1Change();
}

void TF_Romaneio_Planejamento::AbreRomaneiosPlanejados()
{
    // A remark still being edited is posted first, so that it is not lost with the close. On the
    // first load the query is not open and there is nothing to post.
    if (Q_RomaneioPlanejado->active())
        Q_RomaneioPlanejado->checkBrowseMode();
    Q_RomaneioPlanejado->close();
    Q_RomaneioPlanejado->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(empresa_());
    Q_RomaneioPlanejado->paramByName(QStringLiteral("DATA_BASE")).setAsDate(edtplanDataBase->date());
    Q_RomaneioPlanejado->open();
    format(*Q_RomaneioPlanejado, {"PESO_BRUTO", "PESO_LIQUIDO", "CAPACIDADE_CARGA", "CAPACIDADE_DISPONIVEL"}, "##,##0.0");
    format(*Q_RomaneioPlanejado,
           {"QUANTIDADE_TOTAL", "QUANTIDADE_ENTREGAS", "CAPACIDADE_M3", "VOLUME_M3", "CAPACIDADE_DISPONIVEL_M3"}, "##,##0");
    format(*Q_RomaneioPlanejado, {"VALOR_TOTAL"}, "##,##0.00");
    // The locks are set again after each open and leave out OBSERVACOES, so the remark stays
    // editable through the memo. The fields are used without the null check that format makes, so
    // these names must stay in the SELECT.
    for (const char* f : {"SEQUENCIAL_ROMANEIO", "DATA", "DATA_SAIDA", "DESCRICAO", "PESO_BRUTO", "PESO_LIQUIDO",
                          "QUANTIDADE_TOTAL", "QUANTIDADE_ENTREGAS", "VALOR_TOTAL", "CAPACIDADE_CARGA",
                          "CAPACIDADE_DISPONIVEL", "CAPACIDADE_M3", "VOLUME_M3", "CAPACIDADE_DISPONIVEL_M3",
                          "ORDEM_CARREGAMENTO"})
        Q_RomaneioPlanejado->fieldByName(QString::fromLatin1(f)).readOnly = true;
    // An empty list hides the orders sub-tab, and a user who was on it is taken back to the
    // manifests, as there is no manifest left whose orders could be shown.
    cxPageControl1->setTabVisible(1, !Q_RomaneioPlanejado->isEmpty());
    if (Q_RomaneioPlanejado->isEmpty() && cxPageControl1->currentWidget() == cxTabPedidos)
        cxPageControl1->setCurrentWidget(cxTabRomaneios);
}

// Loads the orders of the manifest the planned list stands on. With no planned manifest the
// parameter is null and the query is still reopened, so the rows of an earlier manifest do not
// stay. The header is written last from the same manifest row, which keeps number, remark and
// orders in step.
void TF_Romaneio_Planejamento::AbrePedidosRomaneioPlanejado()
{
    Q_PedidoRomaneioPlanejado->close();
    Q_PedidoRomaneioPlanejado->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(empresa_());
    Q_PedidoRomaneioPlanejado->paramByName(QStringLiteral("ROMANEIO"))
        .setValue(Q_RomaneioPlanejado->isEmpty() ? db::Value()
                                                 : Q_RomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).value());
    Q_PedidoRomaneioPlanejado->open();
    format(*Q_PedidoRomaneioPlanejado, {"VALOR_TOTAL"}, "##,##0.00");
    format(*Q_PedidoRomaneioPlanejado, {"PESO_TOTAL_PEDIDO"}, "##,##0.0");
    showPlanejadoHeader();
}

void TF_Romaneio_Planejamento::showPlanejadoHeader()
{
    // The labels are made by buildPedidos, so there is nothing to fill until the sub-tab has been
    // shown once.
    if (!lblRomaneio)
        return;
    const bool vazio = !Q_RomaneioPlanejado->active() || Q_RomaneioPlanejado->isEmpty();
    lblRomaneio->setText(vazio ? QString()
                               : QStringLiteral("Romaneio: ")
                                     + Q_RomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString());
    lblObservacoes->setText(vazio ? QString() : Q_RomaneioPlanejado->fieldByName(QStringLiteral("OBSERVACOES")).asString());
}

// Brings the right side and the three transfer buttons in line with the current sub-tab and with
// which lists are empty. It answers a tab change and is also called directly after loads and steps
// between manifests, where the tab stays the same. The sub-tab is built before its orders are
// loaded, so that showPlanejadoHeader finds its labels.
void TF_Romaneio_Planejamento::cxPageControl1Change()
{
    const SubAba aba = cxPageControl1->currentWidget() == cxTabPedidos ? SubAba::Pedidos : SubAba::Romaneios;
    if (aba == SubAba::Pedidos)
        buildPedidos();
    auto vazia = [](db::Query* q) { return !q->active() || q->isEmpty(); };
    // The rules are asked twice. Whether the manifest's orders must be reloaded is needed first,
    // but whether that list is empty is known only after the reload. The first call therefore
    // passes true for it, and just recarregaPedidosRomaneio is read from its answer; the buttons
    // are set from the second.
    const BotoesPlanejamento b0 =
        botoesPlanejamento(aba, vazia(Q_SetorEntrega), vazia(Q_PedidoDisponivel), Q_RomaneioPlanejado->active(), true);
    if (b0.recarregaPedidosRomaneio)
        AbrePedidosRomaneioPlanejado();
    const BotoesPlanejamento b = botoesPlanejamento(aba, vazia(Q_SetorEntrega), vazia(Q_PedidoDisponivel),
                                                    Q_RomaneioPlanejado->active(), vazia(Q_PedidoRomaneioPlanejado));
    btnAdicionarRomaneio->setEnabled(b.adicionarRomaneio);
    btnAdicionarPedidosRomaneio->setEnabled(b.adicionarPedidos);
    btnRemoverPedidosRomaneio->setEnabled(b.removerPedidos);
}

// --- events -----------------------------------------------------------------------------

void TF_Romaneio_Planejamento::PageControl1Change()
{
    // The base date starts as the server's date, not the workstation's. edtplanDataBaseExit sets
    // the same flag, so a date entered by the user is not replaced when the page is shown again.
    if (!dataBaseDefinida_) {
        edtplanDataBase->setDate(core::RetornaDataServidor().date());
        dataBaseDefinida_ = true;
    }
    // An open sector list means the page was loaded before; coming back then keeps the marks and
    // positions instead of reading the lists again.
    if (!Q_SetorEntrega->active()) {
        AbreSetoresEntrega();
        AbrePedidosDisponiveis();
        AbreRomaneiosPlanejados();
    }
    cxPageControl1->setCurrentWidget(cxTabRomaneios);
}

void TF_Romaneio_Planejamento::B_LocalizaClick()
{
    // The waiting orders come last because their load ends in cxPageControl1Change: with the
    // sub-tab showing, it then works from the manifest list just reopened and not from the old
    // one.
    AbreSetoresEntrega();
    AbreRomaneiosPlanejados();
    AbrePedidosDisponiveis();
}

void TF_Romaneio_Planejamento::edtplanDataBaseExit()
{
    // editingFinished also comes when the editor is left without a change, so the three lists are
    // reloaded either way.
    dataBaseDefinida_ = true;
    AbreSetoresEntrega();
    AbreRomaneiosPlanejados();
    AbrePedidosDisponiveis();
}

void TF_Romaneio_Planejamento::ckbplanDataEntregaClick()
{
    const bool on = ckbplanDataEntrega->isChecked();
    edtplanDataEntregaInicial->setEnabled(on);
    edtplanDataEntregaFinal->setEnabled(on);
    // Ticking starts the range at a single day: with 10/03 as base date it runs from 10/03 to
    // 10/03, and a range entered earlier is overwritten. setDate does not raise editingFinished,
    // so the lists are read once, below.
    if (on) {
        edtplanDataEntregaInicial->setDate(edtplanDataBase->date());
        edtplanDataEntregaFinal->setDate(edtplanDataBase->date());
    }
    AbreSetoresEntrega();
    AbrePedidosDisponiveis();
}

void TF_Romaneio_Planejamento::edtplanDataEntregaFinalExit()
{
    AbreSetoresEntrega();
    AbrePedidosDisponiveis();
}

void TF_Romaneio_Planejamento::rgdplanFiltroSetorEntregaPropertiesChange()
{
    AbreSetoresEntrega();
}

// Shows the customer name columns that colunasCliente picks for the chosen radio, in whichever of
// the two grids exist. Both grids must keep the two columns, as the index found is used without a
// check. Setting visible comes first, and columnsChanged then tells the grid about it.
void TF_Romaneio_Planejamento::rgdFiltroIdentificarClientesClick()
{
    const ColunasCliente c = colunasCliente(rbClienteRazao->isChecked());
    for (ui::DataGrid* g : {cxGridPlanPedido, cxGridPlanPedidoRomaneio}) {
        if (!g)
            continue;
        g->column(g->columnIndex(QStringLiteral("FANTASIA"))).visible = c.fantasia;
        g->column(g->columnIndex(QStringLiteral("RAZAO_SOCIAL_CLIENTE"))).visible = c.razaoSocial;
        g->columnsChanged();
    }
}

void TF_Romaneio_Planejamento::cxGridPlanRomaneioDBTVCellDblClick()
{
    // Changing the tab raises currentChanged, and cxPageControl1Change then sees to building and
    // loading the sub-tab, so nothing is loaded here.
    if (cxPageControl1->isTabVisible(1))
        cxPageControl1->setCurrentWidget(cxTabPedidos);
}

void TF_Romaneio_Planejamento::SpeedButton3Click()
{
    // A remark being edited is posted before the cursor leaves its row. The tab does not change,
    // so no currentChanged comes and cxPageControl1Change is called directly to follow the new
    // manifest.
    Q_RomaneioPlanejado->checkBrowseMode();
    Q_RomaneioPlanejado->next();
    cxPageControl1Change();
}

void TF_Romaneio_Planejamento::SpeedButton4Click()
{
    // Posting comes before the move here too, so the remark is written to the manifest it was
    // typed for.
    Q_RomaneioPlanejado->checkBrowseMode();
    Q_RomaneioPlanejado->prior();
    cxPageControl1Change();
}

void TF_Romaneio_Planejamento::btnAdicionarRomaneioClick()
{
    if (!btnAdicionarRomaneio->isEnabled() || !ui::confirm(confirmaGeracao))
        return;
    Delivery d{empresa_(), edtplanDataBase->date()};
    // The planned list is reloaded whatever happens.
    auto reload = qScopeGuard([this] { AbreRomaneiosPlanejados(); });
    // The walk moves the sector cursor as a user would: the waiting orders follow it, so that
    // they are the current sector's afterwards.
    Q_SetorEntrega->disableControls();
    // Guards run in reverse order of declaration: the controls are enabled first and the planned
    // list is reloaded after that, also when a sector fails.
    auto enable = qScopeGuard([this] { Q_SetorEntrega->enableControls(); });
    for (Q_SetorEntrega->first(); !Q_SetorEntrega->eof(); Q_SetorEntrega->next()) {
        if (Q_SetorEntrega->fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1)
            continue;
        GeraRomaneioSetor(d,
                          observacoesSetor(Q_SetorEntrega->fieldByName(QStringLiteral("CODIGO_SETOR_ENTREGA")).asString(),
                                           Q_SetorEntrega->fieldByName(QStringLiteral("DESCRICAO_SETOR")).asString()),
                          Q_SetorEntrega->fieldByName(QStringLiteral("ID_SETOR_ENTREGA")).asLargeInt());
        // The mark is cleared once the sector has been processed. An error is not caught in this
        // walk and ends it: if sectors 1, 2 and 3 are marked and 2 fails, 1 is already clear while
        // 2 and 3 stay marked, so a second run does not take 1 again.
        Q_SetorEntrega->edit();
        Q_SetorEntrega->fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(0);
        Q_SetorEntrega->post();
    }
}

void TF_Romaneio_Planejamento::btnAdicionarPedidosRomaneioClick()
{
    if (!btnAdicionarPedidosRomaneio->isEnabled())
        return;
    if (!Q_RomaneioPlanejado->active() || Q_RomaneioPlanejado->isEmpty()) {
        ui::error(semRomaneioSelecionado);
        return;
    }
    // The target is read before the walk, so the marked orders all go to the manifest that was
    // current at the click.
    const qint64 romaneio = Q_RomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt();
    // The reload waits until the method is left, since reopening the list inside the loop would
    // take the rows away from under the walk. It sits in ui::guarded because an exception must not
    // leave the guard's destructor. The marks live in the rows, so they are gone afterwards, those
    // of refused orders included.
    auto reload = qScopeGuard([this] {
        ui::guarded(this, [this] {
            AbreSetoresEntrega();
            AbrePedidosDisponiveis();
            AbreRomaneiosPlanejados();
        });
    });
    // Each order takes the manifest's next position when it is linked; one that was taken
    // meanwhile is reported and the walk goes on.
    for (Q_PedidoDisponivel->first(); !Q_PedidoDisponivel->eof(); Q_PedidoDisponivel->next()) {
        if (Q_PedidoDisponivel->fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1)
            continue;
        try {
            VinculaPedidoRomaneio(romaneio, Q_PedidoDisponivel->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt());
        } catch (const db::DbError& e) {
            ui::error(messageOf(e));
        }
    }
}

void TF_Romaneio_Planejamento::btnRemoverPedidosRomaneioClick()
{
    if (!btnRemoverPedidosRomaneio->isEnabled())
        return;
    // The manifest's own orders are not reopened by name here: the first two loads end in
    // cxPageControl1Change, which sees to them while the sub-tab is current.
    auto reload = qScopeGuard([this] {
        ui::guarded(this, [this] {
            AbreSetoresEntrega();
            AbrePedidosDisponiveis();
            AbreRomaneiosPlanejados();
        });
    });
    for (Q_PedidoRomaneioPlanejado->first(); !Q_PedidoRomaneioPlanejado->eof(); Q_PedidoRomaneioPlanejado->next()) {
        if (Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1)
            continue;
        // A refused order is reported and the walk goes on, so one failure does not hold back the
        // other marked orders.
        try {
            DesvinculaPedidoRomaneio(Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt());
        } catch (const db::DbError& e) {
            ui::error(messageOf(e));
        }
    }
}

void TF_Romaneio_Planejamento::btnAdiantaOrdemPedidoClick()
{
    // Works on the order under the cursor, not on the marked ones. Manifest and order are read
    // from that same row, so the two keys belong together.
    if (Q_PedidoRomaneioPlanejado->active() && !Q_PedidoRomaneioPlanejado->isEmpty()) {
        AdiantaOrdemCarregamento(Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt(),
                                 Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt());
        AtualizaPedidosRomaneioPlanejado();
    }
}

void TF_Romaneio_Planejamento::btnAtrasaOrdemPedidoClick()
{
    if (Q_PedidoRomaneioPlanejado->active() && !Q_PedidoRomaneioPlanejado->isEmpty()) {
        RetardaOrdemCarregamento(Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt(),
                                 Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt());
        AtualizaPedidosRomaneioPlanejado();
    }
}

void TF_Romaneio_Planejamento::AtualizaPedidosRomaneioPlanejado()
{
    // The key is saved before the list is closed, and the cursor is put back by that key because
    // the order's place in the list may have changed. Repeated clicks thus go on acting on the
    // same order. The reopening drops any marks.
    const db::Value pedido = Q_PedidoRomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value();
    AbrePedidosRomaneioPlanejado();
    Q_PedidoRomaneioPlanejado->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {pedido});
}

void TF_Romaneio_Planejamento::MarcaSelecao(db::Query& q, ModoSelecao modo)
{
    if (!q.active() || q.isEmpty())
        return;
    const int atual = q.recNo();
    Selecionando = true;
    q.disableControls();
    // The row is restored first, while the flag is still set: clearing it earlier would let the
    // jump back to the sector reload its orders. The guard does this on an error too, so the
    // controls do not stay disabled.
    auto done = qScopeGuard([this, &q, atual] {
        q.setRecNo(atual);
        q.enableControls();
        Selecionando = false;
    });
    for (q.first(); !q.eof(); q.next()) {
        db::Field& f = q.fieldByName(QStringLiteral("SELECIONADO"));
        const int novo = marcaSelecao(f.asInteger(), modo);
        // Rows that already have the wanted mark are left alone: with marks 1, 0, 1 and a wanted
        // mark of 1, just the second row is edited and posted.
        if (novo != f.asInteger()) {
            q.edit();
            f.setAsInteger(novo);
            q.post();
        }
    }
}

// Gives the caller the number and date of the manifest the planned list stands on, or nullopt when
// the list is closed or empty, as there is then no row to read. Any time of day in DATA is
// dropped.
std::optional<TF_Romaneio_Planejamento::Planejado> TF_Romaneio_Planejamento::romaneioPlanejado() const
{
    if (!Q_RomaneioPlanejado->active() || Q_RomaneioPlanejado->isEmpty())
        return std::nullopt;
    return Planejado{Q_RomaneioPlanejado->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt(),
                     Q_RomaneioPlanejado->fieldByName(QStringLiteral("DATA")).value().toDateTime().date()};
}

} // namespace korva::manifests

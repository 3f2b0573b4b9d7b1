/*
 * Builds a two-list order dialog, feeds its queries, and handles opening, filtering, sorting and
 * closing. The constructor creates the queries and widgets and connects them, while FormCreate
 * picks the SQL text for region or team and opens the order list. From there a list change follows
 * one path: a text is set on Q_Pedidos, AtribuiParametrosPedidos fills its parameters, and
 * abrePedidos runs it and refreshes the add buttons. textoAtual_ records which text is in use and
 * FSQLRomaneio keeps the unfiltered one for going back. The policy object supplies the texts,
 * columns and captions, so it must be in place before anything is built.
 */
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Core.h"
#include "core/framework/form_parts.h"
#include "core/framework/title_sort.h"
#include "core/framework/wait_cursor.h"
#include "manifests/adiciona_pedido/adiciona_pedido_sql.h"
#include "manifests/adiciona_pedido/pagina_pedidos_sql.h"
#include "platform/ui/window_placement.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace korva::manifests::adiciona_pedido {

namespace {

// The button belongs to its parent widget, which deletes it; callers keep a plain pointer. Its
// minimum width is the larger of 36 and the size hint, so a hint of 20 gives 36 and a hint of 90
// gives 90.
QToolButton* botao(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Never narrower than its caption.
    b->setMinimumWidth(std::max(36, b->sizeHint().width()));
    return b;
}

QLabel* rotulo(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// An empty date edit shows nothing (its minimum date stands for "no date").
void limpaData(QDateEdit* e)
{
    // Qt shows the special text while the date equals the minimum, and an empty string would
    // switch that feature off, hence the single space. The field's date() still returns the
    // minimum date here, which is a valid QDate.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(e->minimumDate());
}

} // namespace

// The policy must not be null, and is read through politica_ because the parameter is empty after
// the move. The order of the body matters: the grids bind to data sources that need the queries,
// and wire() connects widgets that buildForm() creates. No list is opened here; that waits for
// FormCreate.
TF_AdicionaPedidoCore::TF_AdicionaPedidoCore(std::unique_ptr<AdicionaPedidoPolitica> politica, ContextoLista contexto,
                                             QWidget* parent)
    : TF_Single_Form5(parent), politica_(std::move(politica)), contexto_(std::move(contexto))
{
    setObjectName(politica_->nomeFormulario());
    setWindowTitle(politica_->titulo());
    // FormCreate compares this public copy, not contexto_.filtro, when it decides between region
    // and team, so a value assigned before FormCreate takes effect.
    vFiltro_digitacao_pedido = contexto_.filtro;
    Q_Pedidos = new db::Query(this);
    Q_Pedidos->setObjectName(QStringLiteral("Q_Pedidos"));
    // A company-month holds a few orders or thousands, by one team or region or by all: the
    // list is planned for the values of each run (the plan the server would settle on for
    // every value reads a large month a third slower, and the first page of a month long past
    // walks every later key). The text is prepared once all the same, so that the server does
    // not parse it again at every page; the plan is made anew for each run's values.
    Q_Pedidos->planning = db::Planning::Reused;
    // Its joins are written in the order a page runs best (the orders by key, then each registry
    // by its key): searching other orders cost the planner more than the page's run, and chose
    // slower ones.
    Q_Pedidos->plannerSettings = {{QStringLiteral("join_collapse_limit"), QStringLiteral("1")},
                                  {QStringLiteral("from_collapse_limit"), QStringLiteral("1")},
                                  {QStringLiteral("plan_cache_mode"), QStringLiteral("force_custom_plan")}};
    // Read a page at a time by order key as the grid scrolls: the list shows at once however
    // many orders wait; sorted by a title, a page at a time by position. ">>" reads none of it
    // (the server takes the list whole), nor does selecting all (Ctrl+A: ">" then takes the list
    // on the server too).
    Q_Pedidos->paging.keyField = QStringLiteral("SEQUENCIAL_PEDIDO");
    // These parameter names have to match the ones written in the policy's SQL texts. Reading by
    // key, a page whose last order has key 512 is followed by the page of orders after 512.
    Q_Pedidos->paging.afterParam = QStringLiteral("APOS_PEDIDO");
    Q_Pedidos->paging.limitParam = QStringLiteral("LIMITE_PAGINA");
    Q_Pedidos->paging.firstKey = db::Value(0);
    // With 200 orders a page, a list of 450 is read as 200, 200 and 50.
    Q_Pedidos->paging.pageSize = kPedidosPorPagina;
    // Used when the list is sorted by a title, where the last key no longer tells where the next
    // page starts. The third page then skips 400 rows.
    Q_Pedidos->paging.offsetParam = QStringLiteral("DESLOCAMENTO");
    Q_Pedido_Romaneio = new db::Query(this);
    Q_Pedido_Romaneio->setObjectName(QStringLiteral("Q_Pedido_Romaneio"));
    // The panel's text is set once and the query stays closed. Its open state doubles as the sign
    // that a manifest is shown, see painelAberto().
    Q_Pedido_Romaneio->setSql(politica_->sqlPedidoRomaneio());
    DS_Pedidos = new ui::DataSource(this, Q_Pedidos);
    DS_Pedido_Romaneio = new ui::DataSource(this, Q_Pedido_Romaneio);
    buildForm();
    wire();
}

TF_AdicionaPedidoCore::~TF_AdicionaPedidoCore() = default;

// --- building -------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::buildForm()
{
    b_Enviar = framework::addToolButton(ToolBar1, politica_->nomeBotaoEnviar(), QStringLiteral("&Enviar Expedição"),
                                        QStringLiteral("Enviar Expedição"));
    b_Romaneio = framework::addToolButton(ToolBar1, QStringLiteral("b_Romaneio"), QStringLiteral("Romaneio"),
                                          QStringLiteral("Romaneio"));
    // There is nothing to release yet; liga() enables this button once orders have been added and
    // a manifest is in work.
    b_Enviar->setEnabled(false);
    b_Romaneio->setEnabled(false);
    QVBoxLayout* main = framework::mainLayout(this);
    main->addWidget(buildTopo());
    main->addWidget(buildListas(), 1);
    auto* rodape = new QWidget(this);
    rodape->setObjectName(QStringLiteral("PanelRodape"));
    auto* r = new QHBoxLayout(rodape);
    r->addWidget(rotulo(rodape, QStringLiteral("Label2"), QStringLiteral("Quantidade Pedidos")));
    Label4 = rotulo(rodape, QStringLiteral("Label4"), QStringLiteral("0"));
    r->addWidget(Label4);
    r->addSpacing(24);
    r->addWidget(rotulo(rodape, QStringLiteral("Label3"), QStringLiteral("Peso")));
    Label5 = rotulo(rodape, QStringLiteral("Label5"), QStringLiteral("0.000"));
    r->addWidget(Label5);
    r->addStretch(1);
    main->addWidget(rodape);
    // Called after all the panels exist, so the policy can place its controls in the filter row,
    // and before wire() connects the handlers.
    politica_->montaControles(*this);
    ui::openMaximised(this);
    setSizeGripEnabled(true);
}

QWidget* TF_AdicionaPedidoCore::buildTopo()
{
    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("PanelTopo"));
    auto* row = new QHBoxLayout(topo);
    row->setContentsMargins(4, 2, 4, 2);
    auto* filtros = new QWidget(topo);
    painelFiltros_ = new QHBoxLayout(filtros);
    painelFiltros_->setContentsMargins(0, 0, 0, 0);
    CHK_FiltroData = new QCheckBox(QStringLiteral("Data Entrega"), filtros);
    CHK_FiltroData->setObjectName(QStringLiteral("CHK_FiltroData"));
    EDT_DataInicial = framework::addDateEdit(filtros, QStringLiteral("EDT_DataInicial"));
    EDT_DataFinal = framework::addDateEdit(filtros, QStringLiteral("EDT_DataFinal"));
    limpaData(EDT_DataInicial);
    limpaData(EDT_DataFinal);
    B_Filtrar = botao(filtros, QStringLiteral("B_Filtrar"), QStringLiteral("Filtrar"));
    painelFiltros_->addWidget(CHK_FiltroData);
    painelFiltros_->addWidget(EDT_DataInicial);
    // Without a caption the label is not created at all, so LabelA exists in some dialogs and not
    // in others.
    if (!politica_->rotuloEntreDatas().isEmpty())
        painelFiltros_->addWidget(rotulo(filtros, QStringLiteral("LabelA"), politica_->rotuloEntreDatas()));
    painelFiltros_->addWidget(EDT_DataFinal);
    painelFiltros_->addWidget(B_Filtrar);
    rdgNomeSocialRazaoSocial = new QGroupBox(QStringLiteral("Identificar clientes por"), filtros);
    rdgNomeSocialRazaoSocial->setObjectName(QStringLiteral("rdgNomeSocialRazaoSocial"));
    auto* rl = new QHBoxLayout(rdgNomeSocialRazaoSocial);
    rbNomeFantasia = new QRadioButton(QStringLiteral("Nome Fantasia"), rdgNomeSocialRazaoSocial);
    rbNomeFantasia->setObjectName(QStringLiteral("rbNomeFantasia"));
    rbRazaoSocial = new QRadioButton(QStringLiteral("Razão Social"), rdgNomeSocialRazaoSocial);
    rbRazaoSocial->setObjectName(QStringLiteral("rbRazaoSocial"));
    // No handler runs for this default, because wire() comes later. The grids therefore start with
    // whatever field the policy's columns name, and that should agree with the button checked
    // here.
    rbNomeFantasia->setChecked(true);
    rl->addWidget(rbNomeFantasia);
    rl->addWidget(rbRazaoSocial);
    painelFiltros_->addWidget(rdgNomeSocialRazaoSocial);
    // Controls appended to this row afterwards land behind the stretch, at its right end.
    painelFiltros_->addStretch(1);
    row->addWidget(filtros, 1);
    // "Observações" stands above the manifest's group box and fills its width.
    auto* obs = new QWidget(topo);
    auto* ol = new QHBoxLayout(obs);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(rotulo(obs, QStringLiteral("Label1"), QStringLiteral("Observações")));
    Edit1 = new QLineEdit(obs);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ol->addWidget(Edit1, 1);
    row->addWidget(obs, 1);
    return topo;
}

QWidget* TF_AdicionaPedidoCore::buildListas()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(4, 0, 4, 0);
    // The same text is the refusal that b_AdicionaClick shows when no row is selected.
    const QString dica = semSelecao;
    GroupBoxPedidos = new QGroupBox(QStringLiteral("Pedidos"), area);
    GroupBoxPedidos->setObjectName(QStringLiteral("GroupBoxPedidos"));
    DBGrid1 = new ui::DataGrid(GroupBoxPedidos);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Pedidos);
    DBGrid1->setMultiSelect(true);
    DBGrid1->setToolTip(dica);
    buildColunas(DBGrid1, politica_->colunasPedidos());
    (new QVBoxLayout(GroupBoxPedidos))->addWidget(DBGrid1);

    auto* meio = new QWidget(area);
    meio->setObjectName(QStringLiteral("PanelBotoes"));
    auto* ml = new QVBoxLayout(meio);
    ml->addStretch(1);
    b_Adiciona_Todos = botao(meio, QStringLiteral("b_Adiciona_Todos"), QStringLiteral(">>"));
    b_Adiciona = botao(meio, QStringLiteral("b_Adiciona"), QStringLiteral(">"));
    b_Remove_Todos = botao(meio, QStringLiteral("b_Remove_Todos"), QStringLiteral("<<"));
    b_Remove = botao(meio, QStringLiteral("b_Remove"), QStringLiteral("<"));
    for (QToolButton* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove})
        ml->addWidget(b);
    ml->addStretch(1);
    // The remove buttons take their opening state from the policy, while the add buttons follow
    // whether the order list has rows.
    b_Remove->setEnabled(politica_->removerHabilitadoAoAbrir());
    b_Remove_Todos->setEnabled(politica_->removerHabilitadoAoAbrir());

    GroupBoxRomaneio = new QGroupBox(QStringLiteral("Romaneio"), area);
    GroupBoxRomaneio->setObjectName(QStringLiteral("GroupBoxRomaneio"));
    DBGrid2 = new ui::DataGrid(GroupBoxRomaneio);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(DS_Pedido_Romaneio);
    DBGrid2->setMultiSelect(true);
    buildColunas(DBGrid2, politica_->colunasRomaneio());
    (new QVBoxLayout(GroupBoxRomaneio))->addWidget(DBGrid2);

    auto* direita = new QWidget(area);
    direita->setObjectName(QStringLiteral("PanelOrdem"));
    auto* dl = new QVBoxLayout(direita);
    dl->addStretch(1);
    b_Sobe = botao(direita, QStringLiteral("b_Sobe"), QStringLiteral("▲"));
    b_Sobe->setToolTip(QStringLiteral("Sobe"));
    b_Desce = botao(direita, QStringLiteral("b_Desce"), QStringLiteral("▼"));
    b_Desce->setToolTip(QStringLiteral("Desce"));
    dl->addWidget(b_Sobe);
    dl->addWidget(b_Desce);
    dl->addStretch(1);

    // The order group takes half the width left by the button panels, the manifest's the rest.
    row->addWidget(GroupBoxPedidos, 1);
    row->addWidget(meio);
    row->addWidget(GroupBoxRomaneio, 1);
    row->addWidget(direita);
    return area;
}

// Columns appear in the order of the vector. The customer's name has to be the sixth entry,
// because rdgNomeSocialRazaoSocialClick rewrites the column at index 5.
void TF_AdicionaPedidoCore::buildColunas(ui::DataGrid* grid, const std::vector<Coluna>& colunas)
{
    for (const Coluna& c : colunas) {
        ui::GridColumn& g = grid->addColumn(c.campo, c.titulo, c.largura);
        g.displayFormat = c.formato;
    }
}

void TF_AdicionaPedidoCore::wire()
{
    ui::onClick(b_Adiciona, [this] { b_AdicionaClick(); });
    ui::onClick(b_Adiciona_Todos, [this] { b_Adiciona_TodosClick(); });
    ui::onClick(b_Remove, [this] { b_RemoveClick(); });
    ui::onClick(b_Remove_Todos, [this] { b_Remove_TodosClick(); });
    ui::onClick(b_Sobe, [this] { b_SobeClick(); });
    ui::onClick(b_Desce, [this] { b_DesceClick(); });
    ui::onClick(b_Romaneio, [this] { b_RomaneioClick(); });
    ui::onClick(b_Enviar, [this] { b_EnviarClick(); });
    ui::onClick(CHK_FiltroData, [this] { CHK_FiltroDataClick(); });
    ui::onClick(B_Filtrar, [this] { B_FiltrarClick(); });
    ui::onClick(rbNomeFantasia, [this] { rdgNomeSocialRazaoSocialClick(); });
    ui::onClick(rbRazaoSocial, [this] { rdgNomeSocialRazaoSocialClick(); });
    // A double click runs the same handler as ">", so it adds the whole selection and not just the
    // row under the mouse.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        ui::guarded(this, [this] { b_AdicionaClick(); });
    });
    connect(DBGrid1, &ui::DataGrid::titleClicked, this, [this](int c) { ui::guarded(this, [this, c] { ordenaPedidos(c); }); });
    // The policy is asked once, here; where it says no, a click on a panel title is simply not
    // connected.
    if (politica_->painelOrdenaPorTitulo())
        connect(DBGrid2, &ui::DataGrid::titleClicked, this, [this](int c) {
            ui::guarded(this, [this, c] {
                framework::sort::sortByColumn(DBGrid2, c, framework::sort::WhereMarker::WhenNoOrderByMarker);
            });
        });
    Q_Pedido_Romaneio->afterScroll = [this](db::Query&) { aposMoverPainel(); };
    wireSelecaoInteira();
}

// The order list sorted by a column's title: by that column, then by the order's key, still
// read a page at a time.
void TF_AdicionaPedidoCore::ordenaPedidos(int coluna)
{
    // A column without a field behind it cannot be sorted on the server, so the click is ignored.
    const db::Field* f = DBGrid1->columnField(coluna);
    if (!f)
        return;
    // The result is used by position: the entry at index 1 is handed to lineSortSql as the
    // ordering, and those from index 2 on go after the end of the text. The list must hold at
    // least two entries.
    const QStringList ordem = ordemPorColunaSql(framework::sort::quoteIdentifier(framework::sort::serverColumnName(*f)));
    QStringList s =
        framework::sort::lineSortSql(Q_Pedidos->sql(), ordem.at(1), framework::sort::WhereMarker::WhenNoOrderByMarker);
    s << ordem.mid(2);
    // The sorted text replaces the one in Q_Pedidos but not FSQLRomaneio. The sort thus survives a
    // plain reopening, such as the one after an add, and is dropped when the filter sets a text
    // again.
    framework::sort::reopenWithSql(*Q_Pedidos, s);
    habilitaAdicionar();
}

// Refusals of the rules are shown as their message; the action ends there.
void TF_AdicionaPedidoCore::run(const std::function<void()>& acao)
{
    // Just AcaoRecusada is handled here. An Abort or a database error raised by the action passes
    // through to the caller.
    try {
        acao();
    } catch (const AcaoRecusada& r) {
        ui::message(r.recusa.texto, r.recusa.tipo == ui::MsgKind::Information ? QStringLiteral("Informação")
                                    : r.recusa.tipo == ui::MsgKind::Warning   ? QStringLiteral("Atenção")
                                                                              : QStringLiteral("Erro"),
                    r.recusa.tipo, {ui::Ok});
        // Aborting instead of returning lets a caller tell a refused action from one that ran to
        // its end.
        abortAction();
    }
}

// --- opening ----------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::FormCreate()
{
    TF_Single_Form5::FormCreate();
    existe_romaneio = false;
    // Only exactly "R" means region; any other value, the empty one included, is treated as team.
    FIsRegiao = vFiltro_digitacao_pedido == QLatin1String("R");
    FIsEquipe = !FIsRegiao;
    textoAtual_ = FIsRegiao ? TextoPedidos::Regiao : TextoPedidos::Equipe;
    // Kept aside as the unfiltered text, which B_FiltrarClick puts back when the date filter is
    // off.
    FSQLRomaneio = politica_->sqlPedidos(textoAtual_, contexto_);
    Q_Pedidos->setSql(FSQLRomaneio);
    AtribuiParametrosPedidos();
    HabilitaBotaoRomaneio();
    const bool filtro = CHK_FiltroData->isChecked();
    EDT_DataInicial->setEnabled(filtro);
    EDT_DataFinal->setEnabled(filtro);
    B_Filtrar->setEnabled(filtro);
    // Runs last, when the list is already open and the controls have their opening state, so the
    // policy can read or override both.
    politica_->aoAbrir(*this);
}

void TF_AdicionaPedidoCore::FormShow()
{
    TF_Single_Form5::FormShow();
    AjustaLayout();
}

// The dialog fills the screen below the host's menu (also where no window manager maximizes it); the layouts keep
// the two group boxes at half the width each with the button panels between and after them.
void TF_AdicionaPedidoCore::AjustaLayout()
{
    // An empty area means no usable screen rectangle was found, and the dialog then keeps its
    // present geometry.
    const QRect area = ui::windowArea(this);
    if (!area.isEmpty())
        setGeometry(area);
}

// A manifest with no orders left still counts as open, which is why callers test isEmpty()
// separately.
bool TF_AdicionaPedidoCore::painelAberto() const { return Q_Pedido_Romaneio->active(); }

void TF_AdicionaPedidoCore::AtribuiParametrosPedidos()
{
    db::Query& q = *Q_Pedidos;
    q.close();
    db::Params& p = q.params();
    // A parameter missing from the current text is skipped, so one routine serves the team,
    // region, base and filtered texts. The price is that a misspelt name goes unnoticed here.
    auto set = [&p](const char* nome, const db::Value& v) {
        if (db::Param* x = p.find(QString::fromLatin1(nome)))
            x->setValue(v);
    };
    // Both ends are sent as the midnight that begins their day: 1 to 31 March becomes 1 March
    // 00:00 and 31 March 00:00. Whether orders later on the last day are included depends on how
    // the SQL compares.
    const auto [inicio, fim] = politica_->periodo(contexto_);
    set("CODIGO_EMPRESA", db::Value(contexto_.empresa));
    set("DATA", db::Value(QDateTime(inicio, QTime(0, 0))));
    set("DATA_FINAL", db::Value(QDateTime(fim, QTime(0, 0))));
    if (FIsRegiao) {
        bool ok = false;
        // Surrounding blanks are accepted, so " 12 " gives 12, while "" or "12a" raises the error
        // below. The query is already closed by then, so the list stays closed.
        const qint64 regiao = contexto_.regiao.trimmed().toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(contexto_.regiao).toStdString());
        set("SEQUENCIAL_REGIAO_VENDA", db::Value(regiao));
    } else {
        set("CODIGO_EQUIPE_VENDA", db::Value(contexto_.equipe.trimmed()));
    }
    set("DATA_INICIAL_FILTRO", dataInicialFiltro_.isValid() ? db::Value(QDateTime(dataInicialFiltro_, QTime(0, 0))) : db::Value());
    set("DATA_FINAL_FILTRO", dataFinalFiltro_.isValid() ? db::Value(QDateTime(dataFinalFiltro_, QTime(0, 0))) : db::Value());
    // The policy comes after the common values, so it can replace them, and before the opening, so
    // its own values count in this run.
    politica_->parametrosPedidos(*this, q);
    abrePedidos();
}

void TF_AdicionaPedidoCore::abrePedidos()
{
    // Reopening ends a selection of the whole list; otherwise the next ">" would add every order
    // of the new list.
    listaInteira_ = false;
    Q_Pedidos->close();
    Q_Pedidos->open();
    habilitaAdicionar();
}

void TF_AdicionaPedidoCore::abrePedidosBase()
{
    // The text is asked of the policy again, so a change in what the policy returns takes effect
    // here. The date filter's text and any title sort are dropped.
    textoAtual_ = FIsRegiao ? TextoPedidos::Regiao : TextoPedidos::Equipe;
    FSQLRomaneio = politica_->sqlPedidos(textoAtual_, contexto_);
    Q_Pedidos->setSql(FSQLRomaneio);
    AtribuiParametrosPedidos();
}

void TF_AdicionaPedidoCore::habilitaAdicionar()
{
    // A closed list counts as having no rows, so both add buttons go off together.
    const bool linhas = Q_Pedidos->active() && !Q_Pedidos->isEmpty();
    b_Adiciona->setEnabled(linhas);
    b_Adiciona_Todos->setEnabled(linhas);
}

// --- delivery-date filter, names ---------------------------------------------------------------

void TF_AdicionaPedidoCore::CHK_FiltroDataClick()
{
    // Ticking only proposes today for both dates; the list changes when Filtrar is pressed.
    // Ticking and unticking without filtering leaves textoAtual_ on a base text, so nothing is
    // reopened.
    const bool on = CHK_FiltroData->isChecked();
    if (on) {
        EDT_DataInicial->setDate(QDate::currentDate());
        EDT_DataFinal->setDate(QDate::currentDate());
    } else {
        limpaData(EDT_DataInicial);
        limpaData(EDT_DataFinal);
    }
    EDT_DataInicial->setEnabled(on);
    EDT_DataFinal->setEnabled(on);
    B_Filtrar->setEnabled(on);
    // Unticking brings the base list back at once (the filter button is disabled then).
    if (!on && textoAtual_ != TextoPedidos::Equipe && textoAtual_ != TextoPedidos::Regiao)
        B_FiltrarClick();
}

void TF_AdicionaPedidoCore::B_FiltrarClick()
{
    Q_Pedidos->disableControls();
    // The guard turns the grid updates back on even when AtribuiParametrosPedidos throws, for
    // instance on an invalid region; otherwise the grid would stay frozen.
    auto enable = qScopeGuard([this] { Q_Pedidos->enableControls(); });
    if (CHK_FiltroData->isChecked()) {
        textoAtual_ = FIsRegiao ? TextoPedidos::RegiaoFiltroData : TextoPedidos::EquipeFiltroData;
        Q_Pedidos->setSql(politica_->sqlPedidos(textoAtual_, contexto_));
        // The dates are copied when the button is pressed. A date edited later has no effect on
        // reopenings, such as the one after an add, until Filtrar is pressed again.
        dataInicialFiltro_ = EDT_DataInicial->date();
        dataFinalFiltro_ = EDT_DataFinal->date();
    } else {
        textoAtual_ = FIsRegiao ? TextoPedidos::Regiao : TextoPedidos::Equipe;
        Q_Pedidos->setSql(FSQLRomaneio);
    }
    AtribuiParametrosPedidos();
}

void TF_AdicionaPedidoCore::rdgNomeSocialRazaoSocialClick()
{
    const bool razao = rbRazaoSocial->isChecked();
    for (ui::DataGrid* g : {DBGrid1, DBGrid2}) {
        // The name column is found by position, so a grid with fewer than six columns is left as
        // it is.
        if (g->columnCount() < 6)
            continue;
        ui::GridColumn& c = g->column(5);
        // Only the field that the column reads is switched and no query is run again, so both
        // names must already be in the results of both lists.
        c.fieldName = razao ? QStringLiteral("RAZAO_SOCIAL_CLIENTE") : QStringLiteral("FANTASIA");
        c.caption = razao ? QStringLiteral("Razão Social") : QStringLiteral("Nome Fantasia");
        g->columnsChanged();
    }
}

// --- closing ----------------------------------------------------------------------------------

void TF_AdicionaPedidoCore::FormClose(ui::CloseAction& action)
{
    // With no manifest shown, or one without orders, nothing is pending and the normal closing
    // applies.
    if (!painelAberto() || Q_Pedido_Romaneio->isEmpty()) {
        TF_Single_Form5::FormClose(action);
        return;
    }
    // Set before anything can fail, so the early return below and any exception leave the dialog
    // open.
    action = ui::CloseAction::None;
    if (!politica_->perguntaAoFechar())
        return;
    // Yes releases the manifest; any other answer takes all its orders off. Neither handler is
    // assumed to succeed, hence the checks that follow.
    const ui::Button r = ui::message(politica_->mensagens().perguntaFechar, QStringLiteral("Confirmação"),
                                     ui::MsgKind::Confirmation, {ui::Yes, ui::No});
    bool feito = false;
    try {
        if (r == ui::Yes)
            b_EnviarClick();
        else
            b_Remove_TodosClick();
        feito = true;
    } catch (const Abort&) {
    }
    // The dialog hides only if the chosen handler finished and no orders remain in the panel. An
    // aborted release keeps it open, and so does a removal that ends normally but leaves two
    // orders behind.
    if (feito && (!painelAberto() || Q_Pedido_Romaneio->isEmpty()))
        action = ui::CloseAction::Hide;
}

} // namespace korva::manifests::adiciona_pedido

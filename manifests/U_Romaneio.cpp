/*
 * Runs the list of a company's manifests: a filtered query feeds a read-only grid, and the query's
 * events drive the buttons, the defaults of new records and the checks before a post. FormShow
 * fills the company box, sets the filters and binds them, and only then lets the base class open
 * the list. New and edit go to a detail form that works on this same query through RomaneioLista,
 * so a post made there passes through the handlers here. Edit and cancel first move the list to
 * the manifest selected on the planning tab when that tab is showing.
 */
#include "manifests/U_Romaneio.h"
#include "manifests/pedidos/pedidos_romaneio_rules.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/NumEdit.h"
#include "core/shared_routines.h"
#include "manifests/U_InformaMotivoCancelamento.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/planejamento/U_Romaneio_Planejamento.h"
#include "manifests/planejamento/planejamento_rules.h"
#include "manifests/romaneio_cancel.h"
#include "manifests/romaneio_colunas.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "manifests/romaneio_record.h"
#include "manifests/romaneio_registry.h"
#include "manifests/romaneio_rules.h"
#include "manifests/romaneio_sql.h"
#include "platform/ui/window_placement.h"
#include "platform/abort.h"
#include "platform/app_error.h"
#include "platform/db/error.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva::manifests {

TF_Romaneio* F_Romaneio = nullptr;

namespace {

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

// The build order matters: the query and its data source exist before buildGrid binds to them,
// TabRomaneios exists before the filters and grid are parented to it, and wireHandlers comes last
// because it dereferences the controls.
TF_Romaneio::TF_Romaneio(QWidget* parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Romaneio"));
    setWindowTitle(QStringLiteral("Romaneios"));
    ui::openMaximised(this);
    resize(1100, 650);

    B_Exclui->setText(QStringLiteral("&Cancelar"));
    B_Exclui->setToolTip(QStringLiteral("Cancela o Romaneio"));
    B_Print->setEnabled(true);
    B_Localiza = framework::addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                          QStringLiteral("Localiza um registro"));
    B_Legenda = framework::addToolButton(ToolBar1, QStringLiteral("B_Legenda"), QStringLiteral("&Legenda"), QString());
    // The exit button stays last.
    ToolBar1->layout()->removeWidget(B_Sair);
    // Taken out of the layout above and added again, which moves it behind the two buttons just
    // created.
    framework::addToolBarWidget(ToolBar1, B_Sair);

    Q_Romaneio = new db::Query(this);
    Q_Romaneio->setObjectName(QStringLiteral("Q_Romaneio"));
    setupRomaneioQuery(*Q_Romaneio, Upd_Romaneio);
    DS_Romaneio = new ui::DataSource(this, Q_Romaneio);
    DS_Romaneio->setObjectName(QStringLiteral("DS_Romaneio"));
    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(empresasSql());

    // Company box above the pages.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    combo_empresas = new QComboBox(this);
    combo_empresas->setObjectName(QStringLiteral("combo_empresas"));
    combo_empresas->setMinimumWidth(360);
    top->addWidget(combo_empresas);
    top->addStretch();
    body()->addLayout(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(PageControl1, 1);
    TabRomaneios = new QWidget;
    TabRomaneios->setObjectName(QStringLiteral("TabRomaneios"));
    PageControl1->addTab(TabRomaneios, QStringLiteral("Romaneios"));
    auto* page = new QVBoxLayout(TabRomaneios);
    buildFilters(page);
    buildGrid(page);
    // The tab receives a function instead of a value, so it gets the company selected at the
    // moment of each call and follows later changes of the box.
    TabPlanejamento = new TF_Romaneio_Planejamento(PageControl1, [this] { return codigoEmpresa().toInt64(); });
    PageControl1->addTab(TabPlanejamento, QStringLiteral("Planejamento do Dia"));
    // QTabWidget emits currentChanged when its first page is added; connecting after both pages
    // are in keeps PageControl1Change from running during construction.
    wireHandlers();
}

// Filters: period, number, status.
void TF_Romaneio::buildFilters(QVBoxLayout* pageLayout)
{
    QWidget* page = TabRomaneios;
    auto* filters = new QHBoxLayout;
    auto* gPeriodo = new QGroupBox(QStringLiteral("Periodo"), page);
    auto* lp = new QHBoxLayout(gPeriodo);
    DataInicial = dateEdit(gPeriodo, QStringLiteral("DataInicial"));
    DataFinal = dateEdit(gPeriodo, QStringLiteral("DataFinal"));
    lp->addWidget(DataInicial);
    lp->addWidget(new QLabel(QStringLiteral("a"), gPeriodo));
    lp->addWidget(DataFinal);
    filters->addWidget(gPeriodo);

    auto* gNumero = new QGroupBox(QStringLiteral("Romaneio"), page);
    auto* ln = new QHBoxLayout(gNumero);
    NumEdit1 = new framework::TNumEdit(gNumero);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // Manifest numbers are whole numbers: no decimals and no thousands separator, so 12345 is not
    // shown as 12.345.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(false);
    NumEdit1->setValue(0);
    b_Romaneio = new QToolButton(gNumero);
    b_Romaneio->setObjectName(QStringLiteral("b_Romaneio"));
    b_Romaneio->setText(QStringLiteral("..."));
    ln->addWidget(NumEdit1);
    ln->addWidget(b_Romaneio);
    filters->addWidget(gNumero);

    auto* gSituacao = new QGroupBox(QStringLiteral("Situação"), page);
    auto* ls = new QHBoxLayout(gSituacao);
    RB_Ativos = new QRadioButton(QStringLiteral("Ativos"), gSituacao);
    RB_Ativos->setObjectName(QStringLiteral("RB_Ativos"));
    // The two radio buttons exclude each other because they share the group box as parent. That is
    // why bindFilter needs to read just RB_Cancelados.
    RB_Ativos->setChecked(true);
    RB_Cancelados = new QRadioButton(QStringLiteral("Cancelados"), gSituacao);
    RB_Cancelados->setObjectName(QStringLiteral("RB_Cancelados"));
    ls->addWidget(RB_Ativos);
    ls->addWidget(RB_Cancelados);
    filters->addWidget(gSituacao);
    filters->addStretch();
    pageLayout->addLayout(filters);
}

void TF_Romaneio::buildGrid(QVBoxLayout* pageLayout)
{
    grdRomaneio = new ui::DataGrid(TabRomaneios);
    grdRomaneio->setObjectName(QStringLiteral("grdRomaneio"));
    grdRomaneio->setDataSource(DS_Romaneio);
    grdRomaneio->setReadOnly(true);
    grdRomaneio->addColumn(QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Número"), 70);
    grdRomaneio->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 140);
    grdRomaneio->addColumn(QStringLiteral("DATA_SAIDA"), QStringLiteral("Saída"), 80);
    grdRomaneio->addColumn(QStringLiteral("SEQUENCIAL_ROMANEIO_MESTRE"), QStringLiteral("Mestre"), 60);
    {
        auto& c = grdRomaneio->addColumn(QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"), QStringLiteral("Transbordo"), 70);
        c.checkBox = true;
        c.readOnly = true;
    }
    grdRomaneio->addColumn(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("Transportadora"), 90);
    grdRomaneio->addColumn(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), QStringLiteral("Razão Social"), 200);
    grdRomaneio->addColumn(QStringLiteral("PLACA_VEICULO"), QStringLiteral("Placa Veículo"), 80);
    grdRomaneio->addColumn(QStringLiteral("SITUACAO_INTEGRACAO"), QStringLiteral("Ravex"), 80);
    grdRomaneio->addColumn(QStringLiteral("SITUACAO_SAFETRACE"), QStringLiteral("Safe Trace"), 70);
    grdRomaneio->addColumn(QStringLiteral("MOTORISTA_NOME"), QStringLiteral("Motorista"), 160);
    grdRomaneio->addColumn(QStringLiteral("FRETE"), QStringLiteral("Frete"), 40);
    grdRomaneio->addColumn(QStringLiteral("DATA_REMESSA"), QStringLiteral("Remessa"), 80);
    grdRomaneio->addColumn(QStringLiteral("EMBARCACAO"), QStringLiteral("Embarcação"), 100);
    grdRomaneio->addColumn(QStringLiteral("OBS_CARGA"), QStringLiteral("Observação"), 200);
    // This column and LIBERADO are hidden but must stay: rowStyle finds them by column index and
    // reads their values from the grid's model to work out the state of a row.
    grdRomaneio->addColumn(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).visible = false;
    grdRomaneio->addColumn(QStringLiteral("LIBERADO")).visible = false;
    grdRomaneio->columnsChanged();
    alargaColunasCortadas(grdRomaneio);
    // Each row's text in the colour of its state; selected rows white on navy, cancelled ones red.
    grdRomaneio->rowStyle = [this](int row, ui::RowStyle& style) {
        const int nota = grdRomaneio->columnIndex(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
        const int lib = grdRomaneio->columnIndex(QStringLiteral("LIBERADO"));
        // SITUACAO is not one of the grid's columns, so it is read from the query by field index,
        // for the row being painted and not for the current record. Without the field, an empty
        // value goes into the state.
        db::Field* sit = Q_Romaneio->findField(QStringLiteral("SITUACAO"));
        const db::Value situacao = sit ? Q_Romaneio->valueAt(row, sit->index()) : db::Value();
        const RomaneioState s = romaneioState(grdRomaneio->queryModel()->value(row, nota),
                                              grdRomaneio->queryModel()->value(row, lib), situacao);
        style.foreground = romaneioStateColor(s);
        // recNo counts from 1 and grid rows from 0, so record 5 is row 4. A cancelled manifest
        // keeps the foreground set just above even when it is the current row.
        if (row == Q_Romaneio->recNo() - 1) {
            style.background = romaneioSelectionColor();
            if (s != RomaneioState::Cancelado)
                style.foreground = QColor(Qt::white);
        }
    };
    // Qt's own selection highlight gets the same colour that rowStyle gives the current row, so
    // the two do not clash.
    QPalette pal = grdRomaneio->palette();
    pal.setColor(QPalette::Highlight, romaneioSelectionColor());
    grdRomaneio->setPalette(pal);
    pageLayout->addWidget(grdRomaneio, 1);
}

void TF_Romaneio::wireHandlers()
{
    ui::onClick(B_Localiza, [this] { B_LocalizaClick(); });
    ui::onClick(B_Legenda, [this] { B_LegendaClick(); });
    ui::onClick(b_Romaneio, [this] { b_RomaneioClick(); });
    // Changing the status searches at once, whereas a change of period or number waits for the
    // Localiza button.
    ui::onClick(RB_Ativos, [this] { B_LocalizaClick(); });
    ui::onClick(RB_Cancelados, [this] { B_LocalizaClick(); });
    // The activated signal comes from a choice by the user and not from code, so filling the box
    // in FormShow or setting it in selectEmpresa does not run the handler.
    connect(combo_empresas, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { combo_empresasCloseUp(); }); });
    // Unlike the company box, this signal also fires when code changes the page;
    // PageControl1Change therefore checks which page is showing.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(this, [this] { PageControl1Change(); }); });
    // Goes through the button instead of calling the handler directly: a click on a disabled
    // button does nothing, so a double click obeys the same enabling.
    connect(grdRomaneio, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { B_Altera->click(); });
    // F3 in the number edit runs the number search.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), NumEdit1, nullptr, nullptr, Qt::WidgetShortcut);
    // The widget context limits the shortcut to the moments when NumEdit1 itself has the focus.
    connect(f3, &QShortcut::activated, this, [this] {
        if (b_Romaneio->isEnabled())
            b_Romaneio->click();
    });

    // The detail form edits this same query, so these events also fire for inserts and posts that
    // start there.
    Q_Romaneio->afterScroll = [this](db::Query&) { Q_RomaneioAfterScroll(); };
    Q_Romaneio->afterOpen = [this](db::Query&) { Q_RomaneioAfterOpen(); };
    Q_Romaneio->afterInsert = [this](db::Query&) { Q_RomaneioAfterInsert(); };
    Q_Romaneio->beforePost = [this](db::Query&) { Q_RomaneioBeforePost(); };
    Q_Romaneio->beforeDelete = [this](db::Query&) { Q_RomaneioBeforeDelete(); };
}

// The global is cleared only when it points to this instance; another list registered in the
// meantime keeps its pointer.
TF_Romaneio::~TF_Romaneio()
{
    if (F_Romaneio == this)
        F_Romaneio = nullptr;
}

void TF_Romaneio::FormCreate()
{
    // The base class goes first, then receives the query and the grid it is to work on. The detail
    // form is created once here and reused for each opening, so the new and edit handlers can rely
    // on it.
    TF_EntryGrid2::FormCreate();
    MainTable = Q_Romaneio;
    Grid = grdRomaneio;
    detalhe_ = ui::Form::create<TF_Romaneio_Detalhe>(this, this);
    // This is the default check. It overwrites a factory given earlier, so setRegistryCheck has to
    // be called after this method to have effect.
    registryCheckFactory_ = makeRomaneioRegistryCheck;
}

void TF_Romaneio::FormDestroy()
{
    TF_EntryGrid2::FormDestroy();
    // The pointer is cleared after the release because Q_RomaneioBeforePost tests it before asking
    // the detail form for its data.
    if (detalhe_) {
        detalhe_->free();
        detalhe_ = nullptr;
    }
}

// Only stores the request. FormShow applies it, so it must be called before the form is shown; the
// origin then stays Preset for later showings as well.
void TF_Romaneio::setPreset(const RomaneioPreset& preset)
{
    origemAcesso_ = OrigemAcesso::Preset;
    preset_ = preset;
}

db::Value TF_Romaneio::codigoEmpresa() const
{
    // With nothing selected in the box, currentData is an invalid variant and the result is a null
    // value instead of company 0.
    const QVariant v = combo_empresas->currentData();
    return v.isValid() ? db::Value(v.toLongLong()) : db::Value();
}

EmpresaRomaneio TF_Romaneio::empresaSelecionada() const
{
    // Q_Empresa is left open after FormShow fills the box because the company's settings are read
    // from it here.
    return empresaDaLinha(*Q_Empresa, codigoEmpresa());
}

void TF_Romaneio::selectEmpresa(const db::Value& codigo)
{
    // findData gives -1 for a code that is not in the box, which deselects it; codigoEmpresa then
    // returns null.
    combo_empresas->setCurrentIndex(combo_empresas->findData(codigo.toInt64()));
    // The query's cursor is moved along with the box, since the loop that fills the box leaves it
    // past the last company.
    if (Q_Empresa->active())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), {db::Value(codigo.toInt64())});
}

void TF_Romaneio::applyCompanyColumns()
{
    // The caption of the integration column and the visibility of both integration columns depend
    // on the company, so this runs after the box is filled and again on each choice in it.
    const ColunasEmpresa c = colunasDaEmpresa(empresaSelecionada());
    auto& ravex = grdRomaneio->column(grdRomaneio->columnIndex(QStringLiteral("SITUACAO_INTEGRACAO")));
    auto& safe = grdRomaneio->column(grdRomaneio->columnIndex(QStringLiteral("SITUACAO_SAFETRACE")));
    ravex.caption = c.tituloIntegracao;
    ravex.visible = c.integracaoVisivel;
    safe.visible = c.safeTraceVisivel;
    // The captions may have just become longer, so the widths are adjusted again.
    alargaColunasCortadas(grdRomaneio);
}

void TF_Romaneio::bindFilter()
{
    // Only sets parameters; rows already loaded stay as they are until the query is reopened. The
    // edit holds a double, which the cast turns into the whole manifest number.
    bindRomaneioFilter(*Q_Romaneio, codigoEmpresa(), DataInicial->date(), DataFinal->date(), qint64(NumEdit1->value()),
                       situacaoFiltro(RB_Cancelados->isChecked()));
}

void TF_Romaneio::reopenList()
{
    // Every search from this form comes through here, so the filters on screen and the parameters
    // of the query match at the moment of opening.
    bindFilter();
    Q_Romaneio->close();
    Q_Romaneio->open();
}

void TF_Romaneio::FormShow()
{
    // The list's parameters are bound before the framework opens it.
    Q_Empresa->close();
    // Companies are read again on each showing, and the box is cleared first so that a second
    // showing does not list them twice.
    Q_Empresa->open();
    combo_empresas->clear();
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        combo_empresas->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
    // A preset narrows the filter to one day and one manifest: a preset for 10/03, number 57,
    // gives the period 10/03 to 10/03 and 57 in the number edit. Otherwise the period is the
    // current day at both ends.
    if (origemAcesso_ == OrigemAcesso::Preset) {
        selectEmpresa(db::Value(preset_.empresa));
        DataInicial->setDate(preset_.data);
        DataFinal->setDate(preset_.data);
        NumEdit1->setValue(double(preset_.numero));
    } else {
        selectEmpresa(core::RetornaEmpresa());
        const QDate hoje = core::RetornaDataServidor().date();
        DataInicial->setDate(hoje);
        DataFinal->setDate(hoje);
    }
    bindFilter();
    // A list still open from an earlier showing is closed, so the base class opens it with the
    // parameters just bound.
    Q_Romaneio->close();
    TF_EntryGrid2::FormShow();
    // Needs the company selected above, because the columns are taken from its settings.
    applyCompanyColumns();
    PageControl1->setCurrentWidget(TabRomaneios);
}

void TF_Romaneio::combo_empresasCloseUp()
{
    // Choosing a company changes the columns but does not search. Until the next Localiza the rows
    // still belong to the company searched before, so code acting on a row must take the company
    // from the row.
    applyCompanyColumns();
}

void TF_Romaneio::B_LocalizaClick()
{
    // Also run by the status buttons and after a cancellation. The planning page is refreshed only
    // when it is in front; otherwise PageControl1Change calls it when the user turns to it.
    reopenList();
    if (planejamentoVisivel())
        TabPlanejamento->B_LocalizaClick();
}

bool TF_Romaneio::planejamentoVisivel() const
{
    return PageControl1->currentWidget() == TabPlanejamento;
}

void TF_Romaneio::PageControl1Change()
{
    if (planejamentoVisivel())
        TabPlanejamento->PageControl1Change();
}

// With the planning tab showing, the list is brought to the planned manifest selected there.
void TF_Romaneio::LocalizaRomaneioPlanejado()
{
    // On the list page the current row already is the user's choice and nothing is moved.
    if (!planejamentoVisivel())
        return;
    // With no planned manifest selected the action is aborted, so the edit or cancel that called
    // this does not go on with whatever row the list happens to be on.
    const auto planejado = TabPlanejamento->romaneioPlanejado();
    if (!planejado) {
        ui::error(planejamento::selecioneRomaneioOperacao);
        abortAction();
    }
    // The period that comes back is written into the date edits before the search, so the screen
    // shows the filter that was really used.
    const planejamento::Periodo p =
        planejamento::alargaPeriodo({DataInicial->date(), DataFinal->date()}, planejado->data);
    DataInicial->setDate(p.inicial);
    DataFinal->setDate(p.final_);
    reopenList();
    // The company, number and status filters still apply, so the manifest can be absent although
    // its day is covered, for example with another number typed. The abort keeps the caller from
    // acting on a different row.
    if (!Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(planejado->numero)})) {
        ui::error(planejamento::romaneioNaoLocalizado);
        abortAction();
    }
}

void TF_Romaneio::b_RomaneioClick()
{
    NumEdit1->setFocus();
    // The search window is limited to the chosen company and period. The pick only fills the
    // number edit and does not start a search; closing the window without a pick leaves the
    // earlier number in place.
    const QString sql = pesquisaRomaneioSql(codigoEmpresa().toInt64(), DataInicial->date(), DataFinal->date());
    const db::Value escolhido = framework::pesquisaGlobal5(this, sql, 1, 1, 1, framework::pgWordSearch);
    if (!escolhido.isNull())
        NumEdit1->setValue(double(escolhido.toInt64()));
}

void TF_Romaneio::Q_RomaneioAfterOpen()
{
    // findField gives null for an absent column, so a result without VALOR_FRETE is accepted.
    if (db::Field* f = Q_Romaneio->findField(QStringLiteral("VALOR_FRETE")))
        f->displayFormat = QStringLiteral("##,##0.00");
    // Called directly so that the buttons also match a result that opens empty.
    Q_RomaneioAfterScroll();
}

void TF_Romaneio::Q_RomaneioAfterScroll()
{
    // An empty list has no row to read, so empty strings are passed in place of the invoice and
    // the status. The menu item follows the cancel button, so both ways to cancel are open or
    // closed together.
    const bool vazia = Q_Romaneio->isEmpty();
    const ListaBotoes b = botoesDaLista(
        vazia, vazia ? QString() : Q_Romaneio->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asString(),
        vazia ? QString() : Q_Romaneio->fieldByName(QStringLiteral("SITUACAO")).asString());
    B_Altera->setText(b.alteraCaption);
    B_Exclui->setEnabled(b.cancelarEnabled);
    Exclui1->setEnabled(b.cancelarEnabled);
}

void TF_Romaneio::Q_RomaneioAfterInsert()
{
    // Three cases: without an opening under way there is no value; with parameters it is their
    // default freight as a number, for instance "1" becomes 1; without parameters it is 0.
    std::optional<qint64> modalidade;
    if (abrindo_)
        modalidade = abrindo_->ajustes.temParametros ? abrindo_->ajustes.fretePadrao.toLongLong() : 0;
    applyNewRomaneioDefaults(*Q_Romaneio, codigoEmpresa(), modalidade);
    // Release markers of the manifest handled before must not be carried into the new one.
    liberado_ = {};
}

void TF_Romaneio::Q_RomaneioBeforePost()
{
    // Gathers what the save checks need from the list and from the detail form, then runs them. A
    // refusal arrives as an exception, is shown to the user and ends in an abort, so the post does
    // not go on. Other exceptions pass through to the caller.
    RomaneioSaveContext ctx;
    ctx.liberacao = liberado_;
    ctx.integracaoMultiCte = empresaSelecionada().integracaoMultiCte;
    ctx.registryCheck = registryCheckFactory_;
    // Only an explicit Yes counts as agreement; another answer is a no.
    ctx.ask = [](const ui::Message& m) { return ui::dialogs().show(m) == ui::Yes; };
    if (detalhe_)
        detalhe_->fillSaveContext(ctx);
    try {
        runRomaneioSaveChain(*Q_Romaneio, ctx);
    } catch (const RomaneioRefused& r) {
        ui::message(r.refusal.text, r.refusal.caption, r.refusal.icon, r.refusal.buttons);
        // The focus function is filled in by the detail form, so it is empty when there is no such
        // form. The message comes first, then the focus moves to the control to correct.
        if (!r.refusal.focus.isEmpty() && ctx.focus)
            ctx.focus(r.refusal.focus);
        abortAction();
    }
}

void TF_Romaneio::Q_RomaneioBeforeDelete()
{
    // B_ExcluiClick cancels manifests without deleting the row, so this check is for deletes made
    // on the query itself.
    VerificaExclusaoRomaneio(Q_Romaneio->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt());
}

void TF_Romaneio::B_NovoClick()
{
    // Set before the detail opens because it can ask for the kind of opening through abertura().
    // abrindo_ exists for Q_RomaneioAfterInsert, which fires during abrirNovo, and the scope guard
    // empties it even if the opening is aborted.
    abertura_ = Abertura::Novo;
    abrindo_ = leAbertura();
    const auto fim = qScopeGuard([this] { abrindo_.reset(); });
    detalhe_->abrirNovo(*abrindo_);
}

void TF_Romaneio::B_AlteraClick()
{
    TF_EntryGrid2::B_AlteraClick();
    // May change the current row, so everything below reads the row after it. An empty list ends
    // the edit quietly, without a message.
    LocalizaRomaneioPlanejado();
    if (Q_Romaneio->isEmpty())
        return;
    abertura_ = Abertura::Altera;
    auto f = [this](const char* name) { return Q_Romaneio->fieldByName(QString::fromLatin1(name)).asLargeInt(); };
    const AberturaDetalhe lido = leAbertura();
    // The right to change orders and the right to change the header are decided separately from
    // the same row. The orders go first because abrirExistente finishes by starting the edit.
    detalhe_->liberaPedidos(pedidos::pedidosLiberados(lido.ajustes.formaFaturamento, f("POSSUI_PEDIDO_SEM_FATURAR"),
                                                      f("SEQUENCIAL_NOTA_SAIDA")));
    detalhe_->abrirExistente(lido, cabecalhoLiberado(lido.ajustes.formaFaturamento,
                                               f("POSSUI_PEDIDO_SEM_FATURAR"), f("SEQUENCIAL_NOTA_SAIDA"),
                                               f("ALTERA_TRANSBORDO")));
}

// The settings of the detail's showing and the rights the list read when it was shown.
AberturaDetalhe TF_Romaneio::leAbertura()
{
    // Read again for each opening, so a change of company or of the settings takes effect without
    // reopening the list.
    return {leAjustesDetalhe(codigoEmpresa()), {NO_Insert, NO_Update, NO_Delete}};
}

// Declared noreturn: callers count on abortAction leaving the method, so nothing after a call to
// this one runs.
void TF_Romaneio::refuseLinked(qint64 numero)
{
    ui::error(QStringLiteral("Operação não permitida! O Romaneio ") + QString::number(numero)
              + QStringLiteral(" possui Pedidos vinculados a ele!\rPor favor, utilize a opção de Remover Pedidos do "
                               "Romaneio e repita a operação!"));
    abortAction();
}

void TF_Romaneio::B_ExcluiClick()
{
    // Cancels without calling the base class: the row is not deleted, the motive is recorded by
    // GravaCancelamentoRomaneio. The order is row, right, motive, linked orders, write; each
    // refusal aborts before the next step.
    LocalizaRomaneioPlanejado();
    if (Q_Romaneio->isEmpty()) {
        ui::error(QStringLiteral("Selecione um registro para Cancelar!"));
        abortAction();
    }
    // The right is checked for the manifest's own company (the company box may have
    // changed since the list was searched).
    if (!PermiteCancelarRomaneio(Q_Romaneio->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt())) {
        ui::error(QStringLiteral("Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as Permissões nos "
                                 "Parametros Comerciais!"));
        abortAction();
    }
    // Copied before the dialog opens, so the steps below do not depend on where the list's cursor
    // stands.
    const qint64 numero = Q_Romaneio->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt();
    F_InformaMotivoCancelamento = ui::Form::create<TF_InformaMotivoCancelamento>(this);
    // The dialog goes and the list is reloaded whatever the outcome.
    auto release = qScopeGuard([this] {
        if (F_InformaMotivoCancelamento) {
            F_InformaMotivoCancelamento->free();
            F_InformaMotivoCancelamento = nullptr;
        }
        // The scope guard also runs while an abort is leaving the method. An exception escaping
        // from it at that point would end the program, so the reload goes through ui::guarded.
        ui::guarded(this, [this] { B_LocalizaClick(); });
    });
    const qint64 motivo = F_InformaMotivoCancelamento->MotivoCancelamento();
    if (F_InformaMotivoCancelamento->result() != ui::mrOk)
        abortAction();
    // Checked after the dialog, since orders may have been linked while the user was choosing a
    // motive.
    if (VerificaPedidosVinculados(numero))
        refuseLinked(numero);
    // OK with no motive chosen gives 0: nothing is written and the list is just reloaded.
    if (motivo != 0) {
        bool cancelled = false;
        try {
            cancelled = GravaCancelamentoRomaneio(motivo, numero);
        } catch (const db::DbError& e) {
            ui::error(QStringLiteral("Houve um problema ao cancelar o Romaneio! Erro: ") + messageOf(e));
            abortAction();
        }
        // A false result means the write itself refused, for example because an order was linked
        // after the check above, and it gets the same message.
        if (!cancelled)
            refuseLinked(numero);
    }
}

void TF_Romaneio::B_PrintClick()
{
    // The base class works on Grid, so it is pointed back at the list's grid before printing.
    Grid = grdRomaneio;
    TF_EntryGrid2::B_PrintClick();
}

void TF_Romaneio::B_LegendaClick()
{
    // The smart pointer releases the legend once the modal showing ends.
    ui::FormPtr<TF_Romaneio_Legenda> legenda(ui::Form::create<TF_Romaneio_Legenda>(this));
    legenda->showModal();
}

TF_Romaneio_Legenda::TF_Romaneio_Legenda(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Legenda"));
    setWindowTitle(QStringLiteral("Legenda"));
    auto* grid = new QGridLayout(this);
    int r = 0;
    // Colours and captions come from the same state functions the list uses, so the legend follows
    // a change of colour by itself. A new state, however, has to be added to this list by hand.
    for (RomaneioState s : {RomaneioState::EmMontagem, RomaneioState::Liberado, RomaneioState::Faturado,
                            RomaneioState::Cancelado}) {
        auto* square = new QLabel(this);
        square->setFixedSize(16, 16);
        // QColor::name gives the #rrggbb form, which a style sheet accepts.
        square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(romaneioStateColor(s).name()));
        auto* caption = new QLabel(romaneioStateCaption(s), this);
        grid->addWidget(square, r, 0);
        grid->addWidget(caption, r, 1);
        ++r;
    }
}

} // namespace korva::manifests

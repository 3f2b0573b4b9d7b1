/*
 * Edits one manifest without holding a record of its own: it reads and writes the current row of
 * the list through lista_, so its changes raise the list's query events. The list opens it with
 * abrirNovo or abrirExistente, which store the settings and rights, enable the areas and start the
 * insert or edit last. Leaving a code box writes the dependent columns into the row, and a change
 * of vehicle, carrier or transport type reloads the weight totals. Before a post, the list calls
 * fillSaveContext for what only the screen knows.
 */
#include "manifests/U_Romaneio_Detalhe.h"
#include "core/control_enabling.h"
#include "core/framework/C_Form5.h"
#include "core/shared_routines.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "manifests/romaneio_peso.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimeEdit>

namespace korva::manifests {

namespace {

// Brazilian format with two decimals, whatever the machine's locale: 1234.5 becomes 1.234,50.
QString peso(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// A dialog at least as wide as its title with the title bar's buttons beside it.
void larguraDoTitulo(QWidget* w)
{
    // Measures the title already set on the dialog, so it must be called after setWindowTitle. A
    // title 200 pixels wide gives a minimum width of 340.
    w->setMinimumWidth(w->fontMetrics().horizontalAdvance(w->windowTitle()) + 140);
}

// Shows the motive of a cancellation.
class TF_VisualizaMotivoCancelamentoPedido : public framework::TF_Single_Form5 {
public:
    explicit TF_VisualizaMotivoCancelamentoPedido(QWidget* parent) : TF_Single_Form5(parent)
    {
        setObjectName(QStringLiteral("F_VisualizaMotivoCancelamentoPedido"));
        setWindowTitle(QStringLiteral("Motivo de Cancelamento do Pedido"));
        MM_Motivo = new QPlainTextEdit(this);
        MM_Motivo->setObjectName(QStringLiteral("MM_Motivo"));
        // Read-only but not greyed: the motive is there to be read.
        MM_Motivo->setReadOnly(true);
        body()->setContentsMargins(9, 9, 9, 9);
        body()->addWidget(MM_Motivo);
        // The dialog has nothing to save, so the exit button of the base class serves as its OK.
        B_Sair->setText(QStringLiteral("&OK"));
        larguraDoTitulo(this);
    }
    void ShowMotivo(const QString& AMotivo)
    {
        MM_Motivo->clear();
        // Set as plain text, so characters such as < in a motive are shown as typed and not taken
        // as markup.
        MM_Motivo->setPlainText(AMotivo);
        showModal();
    }
    QPlainTextEdit* MM_Motivo;
};

void setBase(QWidget* w, const QColor& c)
{
    // Starts from the control's own palette so its other colours survive. The three groups are all
    // set, because otherwise the colour would change when the control is disabled or the window
    // loses the focus.
    QPalette pal = w->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(grupo, QPalette::Base, c);
    w->setPalette(pal);
}

} // namespace

// The list's data source must already exist when this runs. The list ensures it by creating this
// form in its FormCreate, after its own constructor has finished. The lookup queries get their SQL
// before the pages are built, and the handlers are connected once the controls are there.
TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(QWidget* parent, RomaneioLista* lista)
    : TF_DetailGrid2(parent), lista_(lista), ds_(lista->romaneioSource())
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes Romaneio"));
    resize(980, 640);
    buildHeader();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(PageControl1, 1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("G&eral"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Carga"));
    Q_UF = new db::Query(this);
    Q_UF->setObjectName(QStringLiteral("Q_UF"));
    Q_UF->setSql(ufSql());
    Q_ModalidadePadrao = new db::Query(this);
    Q_ModalidadePadrao->setObjectName(QStringLiteral("Q_ModalidadePadrao"));
    Q_ModalidadePadrao->setSql(modalidadeFreteSql());
    Q_TipoOperacaoTransportadora = new db::Query(this);
    Q_TipoOperacaoTransportadora->setObjectName(QStringLiteral("Q_TipoOperacaoTransportadora"));
    Q_TipoOperacaoTransportadora->setSql(tipoOperacaoTranspSql());
    buildGeral();
    buildCarga();
    buildIntegracoes();
    buildTransbordo();
    wireHandlers();
    wireLookups();
    wirePesquisas();
}

// A transshipment master is saved only with its delivery sector: the box is offered once
// the form has a field for the sector.
bool TF_Romaneio_Detalhe::transbordoOferecido() const
{
    // The controls are all there once the form is created: looked for once.
    if (!campoSetor_) {
        // The negative answer is stored before the search, so a form without the field is not
        // searched again either. A first call made before the controls exist would therefore fix
        // the answer at false.
        campoSetor_ = false;
        // The data-bound interface is separate from QWidget, hence the dynamic_cast; it gives null
        // for controls that are not bound to a column, and those are skipped.
        for (QWidget* w : findChildren<QWidget*>())
            // The sector is typed by its code; its exit stores the id.
            if (auto* c = dynamic_cast<ui::DataControl*>(w);
                c && (c->fieldName() == QLatin1String("ID_SETOR_ENTREGA") || c->fieldName() == QLatin1String("CODIGO_SETOR_ENTREGA")))
                campoSetor_ = true;
    }
    return *campoSetor_;
}

void TF_Romaneio_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    criaMontagem();
    criaTransbordo();
    // Kind 1 is reported as a deletion and any other kind as a save. The hook is optional and is
    // tested at each commit, so it may be set after the form is created.
    OnCommit = [this](int kind) {
        if (commitHook_)
            commitHook_(kind == 1 ? CommitKind::Exclui : CommitKind::Grava);
    };
}

void TF_Romaneio_Detalhe::wireHandlers()
{
    // Both check boxes share one handler, which brings the export fields up to date and also
    // passes the release tick to the list.
    connect(DBCheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { DBCheckBox1Click(); }); });
    connect(DBCheckBox2, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { DBCheckBox1Click(); }); });
    connect(LBLMotivo, &QLabel::linkActivated, this,
            [this](const QString&) { ui::guarded(this, [this] { LBLMotivoClick(); }); });
    // An inactive carrier aborts inside DBEdit2Exit, in which case exibeIntegracoes is not
    // reached.
    DBEdit2->onExit = [this](QWidget*) {
        DBEdit2Exit();
        exibeIntegracoes();
    };
    // The departure and remittance dates keep no time of day (the times have edits of their own).
    auto soDia = [this](const char* column) {
        // The returned handler keeps only the pointer to the column name, so it must be given
        // string literals. 10/03 14:35 becomes 10/03 00:00; a date already at midnight is not
        // written again, which leaves the row unchanged.
        return [this, column](QWidget*) {
            const QDateTime v = fld(column).asDateTime();
            if (editing() && v.isValid() && v.time() != QTime(0, 0))
                fld(column).setAsDateTime(v.date().startOfDay());
        };
    };
    DBDateEdit2->onExit = soDia("DATA_SAIDA");
    DBDateEdit3->onExit = soDia("DATA_REMESSA");
    connect(DBDateEdit1Calendario, &QToolButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // The picker closes on a picked day; Esc or a click elsewhere picks nothing.
            auto* popup = new QCalendarWidget(this);
            // The popup deletes itself on closing, so each click on the button builds a new one.
            // It starts on the manifest's date, or on today if there is none.
            popup->setObjectName(QStringLiteral("DBDateEdit1Calendario_Popup"));
            popup->setWindowFlags(Qt::Popup);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            const QDateTime atual = fld("DATA").asDateTime();
            popup->setSelectedDate(atual.isValid() ? atual.date() : QDate::currentDate());
            connect(popup, &QCalendarWidget::clicked, this, [this, popup](const QDate& dia) {
                // Closing only schedules the deletion, so the popup and this handler remain valid
                // for the call that follows.
                popup->close();
                ui::guarded(this, [&] { DBDateEdit1PropertiesCloseUp(dia); });
            });
            // A popup is a window of its own and is placed in screen coordinates, here at the
            // lower left corner of the date edit.
            popup->move(DBDateEdit1->mapToGlobal(QPoint(0, DBDateEdit1->height())));
            popup->show();
        });
    });
    // The transport type is a parameter of the weight query, so the totals have to be read again.
    radio_transporte->onClick = [this] { reopenPeso(); };
    cxDBRGLocalExpedicao->onClick = [this] { ui::guarded(this, [this] { cxDBRGLocalExpedicaoClick(); }); };
    // timeChanged also fires when readTime fills the edits from the row; writeTime tells the two
    // apart by loadingTimes_.
    connect(Edt_HoraSaida, &QTimeEdit::timeChanged, this, [this] { writeTime(Edt_HoraSaida, "HORARIO_SAIDA"); });
    connect(Edt_HoraSaidaSimples, &QTimeEdit::timeChanged, this,
            [this] { writeTime(Edt_HoraSaidaSimples, "HORARIO_SAIDA_REMESSA"); });
    // The header labels are not bound to columns, so they are refreshed by hand when the record
    // changes.
    connect(ds_, &ui::DataSource::recordChanged, this, [this](db::Field*) { refreshHeader(); });
}

// Codes with a name beside them: leaving the code shows its name.
void TF_Romaneio_Detalhe::wireLookups()
{
    // Builds an exit handler for one code and name pair. The SQL is captured by value because the
    // handler outlives this method. Outside an edit or insert nothing is written, and an emptied
    // code empties the name too.
    auto lookupName = [this](const char* code, const char* name, QString sql) {
        return [this, code, name, sql](QWidget*) {
            if (!editing())
                return;
            const db::Value v = fld(code).value();
            fld(name).setValue(v.isNull() ? db::Value() : nomeDoCodigo(sql, v.toInt64()));
        };
    };
    // The vehicle gets a second step, as its load capacity enters the weight totals. The name is
    // written only while editing, but the totals are reloaded in either case.
    DBEdit4->onExit = [this, f = lookupName("CODIGO_VEICULO", "VEICULO_DESCRICAO", veiculoDescricaoSql())](QWidget* w) {
        f(w);
        reopenPeso();
    };
    DBEdit5->onExit = lookupName("CODIGO_MOTORISTA", "MOTORISTA_NOME", funcionarioNomeSql());
    DBEdit6->onExit = lookupName("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", funcionarioNomeSql());
    DBE_Entregador2->onExit = lookupName("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", funcionarioNomeSql());
    DBEdit7->onExit = lookupName("SEQUENCIAL_REGIAO_VENDA", "NOME_REGIAO", regiaoVendaNomeSql());
}

// Asked of the list at each use, so the form always works on the list's current row and has no
// copy to keep in step.
db::Query& TF_Romaneio_Detalhe::row() const { return lista_->romaneio(); }
db::Field& TF_Romaneio_Detalhe::fld(const char* name) const { return row().fieldByName(QString::fromLatin1(name)); }

bool TF_Romaneio_Detalhe::editing() const
{
    // An insert counts as editing, so the exit handlers fill names and clear dependent columns on
    // a new manifest as well.
    const auto s = row().state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

void TF_Romaneio_Detalhe::abrirNovo(const AberturaDetalhe& lido)
{
    ajustesLidos_ = lido.ajustes;
    useRights(lido.direitos);
    // The form is reused, so each area is enabled explicitly: an earlier abrirExistente may have
    // left them disabled. The transshipment box still depends on transbordoOferecido.
    habilitaMontagem(true);
    Panel1->setEnabled(true);
    chk_Transbordo->setEnabled(transbordoOferecido());
    TabSheet1->setEnabled(true);
    // Comes last, so the insert starts with settings, rights and enabled areas in place.
    NovoRegistro(row());
}

void TF_Romaneio_Detalhe::abrirExistente(const AberturaDetalhe& lido, std::optional<bool> cabecalhoLiberado)
{
    ajustesLidos_ = lido.ajustes;
    useRights(lido.direitos);
    // Three cases: true opens the header, false closes it, and no value leaves the header areas as
    // they were. Even with an open header, the transshipment box stays closed unless
    // transbordoOferecido agrees.
    if (cabecalhoLiberado) {
        Panel1->setEnabled(*cabecalhoLiberado);
        TabSheet1->setEnabled(*cabecalhoLiberado);
        chk_Transbordo->setEnabled(*cabecalhoLiberado && transbordoOferecido());
    }
    // These two receive the optional itself, so they can tell a closed header from an undecided
    // one.
    habilitaMontagem(cabecalhoLiberado);
    habilitaTransbordo(cabecalhoLiberado);
    AlteraRegistro(row());
}

void TF_Romaneio_Detalhe::refreshHeader()
{
    // A closed query has no fields to read, so the labels keep their text.
    if (!row().active())
        return;
    DBText3->setText(fld("SEQUENCIAL_ROMANEIO").asString());
    LBL_Situacao->setText(fld("DESC_SITUACAO_ROMANEIO").asString());
    LBL_Usuario->setText(fld("USUARIO_CANCELAMENTO").asString());
    LBL_Data->setText(fld("DATA_CANCELAMENTO").asString());
}

void TF_Romaneio_Detalhe::readTime(QTimeEdit* e, const char* column, const char* dateColumn)
{
    // The flag is raised while the edit is being filled and is restored on every way out. Without
    // it, showing a manifest would write to it: the time borrowed from the date column would be
    // stored as a time of its own.
    const QScopedValueRollback loading(loadingTimes_, true);
    QDateTime v = fld(column).asDateTime();
    // Without a time of its own, the time the date was stored with (a manifest made from an
    // order leaves at the order's issue date and time).
    if (!v.isValid())
        v = fld(dateColumn).asDateTime();
    // With neither column filled the edit shows 00:00, which is also how an empty time looks.
    e->setTime(v.isValid() ? v.time() : QTime(0, 0));
}

void TF_Romaneio_Detalhe::writeTime(QTimeEdit* e, const char* column)
{
    // Changes made by readTime and changes outside an edit or insert do not reach the row.
    if (loadingTimes_ || !editing())
        return;
    // The column is a date-time, so the time is stored with one fixed day: 08:30 becomes
    // 1899-12-30 08:30. readTime takes back only the time part, so the day never shows.
    ui::guarded(this, [&] {
        // Midnight is stored as an empty time.
        if (e->time() == QTime(0, 0))
            fld(column).clear();
        else
            fld(column).setAsDateTime(QDateTime(QDate(1899, 12, 30), e->time()));
    });
}

void TF_Romaneio_Detalhe::clearLoad()
{
    // Removes the load data of the manifest shown before. The labels are filled by hand, so
    // closing the queries does not empty them.
    Q_Pedido->close();
    Q_Peso->close();
    Panel5->setVisible(false);
    for (QLabel* l : {LBL_Bruto, LBL_Capacidade, LBL_Disponivel, LBL_Volume, LBL_CapacidadeM3, LBL_DisponivelM3,
                      LBL_PesoBruto, LBL_PesoBalancao})
        l->clear();
}

// Loads the totals for the vehicle, transport type and carrier now in the row, changes not yet
// saved included. Call it again whenever one of the three changes.
void TF_Romaneio_Detalhe::reopenPeso()
{
    // An empty column goes to the query as null and not as a number, so it cannot be mistaken for
    // a code.
    auto key = [this](const char* name) {
        return fld(name).isNull() ? db::Value() : db::Value(fld(name).asLargeInt());
    };
    Q_Peso->close();
    Q_Peso->paramByName(QStringLiteral("CODIGO_VEICULO")).setValue(key("CODIGO_VEICULO"));
    Q_Peso->paramByName(QStringLiteral("TIPO_TRANSPORTE")).setAsString(fld("TIPO_TRANSPORTE").asString());
    Q_Peso->paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setValue(key("SEQUENCIAL_TRANSPORTADORA"));
    Q_Peso->open();
    auto v = [this](const char* n) { return Q_Peso->fieldByName(QString::fromLatin1(n)).asFloat(); };
    LBL_Bruto->setText(peso(v("PESO_BRUTO")));
    LBL_Capacidade->setText(peso(v("CAPACIDADE_CARGA")));
    LBL_Disponivel->setText(peso(v("CAPACIDADE_DISPONIVEL")));
    LBL_Volume->setText(peso(v("VOLUME_M3")));
    LBL_CapacidadeM3->setText(peso(v("CAPACIDADE_M3")));
    LBL_DisponivelM3->setText(peso(v("CAPACIDADE_DISPONIVEL_M3")));
    // The gross weight appears in two labels; both are set here so they show the same figure.
    LBL_PesoBruto->setText(peso(v("PESO_BRUTO")));
}

// Compares the load's gross weight with a weighing found by plate and company. It uses the result
// of reopenPeso, so that should run first; with Q_Peso closed the gross weight counts as 0.
void TF_Romaneio_Detalhe::comparePesagem()
{
    Q_Pesagem->close();
    const QDateTime saida = fld("DATA_SAIDA").asDateTime();
    Q_Pesagem->paramByName(QStringLiteral("PLACA")).setAsString(fld("PLACA_VEICULO").asString());
    Q_Pesagem->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(fld("CODIGO_EMPRESA").asLargeInt());
    // The search covers the day up to the departure: for 10/03 00:00 it runs from 09/03 00:00 to
    // 10/03 00:00. Without a departure date both limits are null.
    Q_Pesagem->paramByName(QStringLiteral("DATA_INICIAL")).setValue(saida.isValid() ? db::Value(saida.addDays(-1)) : db::Value());
    Q_Pesagem->paramByName(QStringLiteral("DATA_FINAL")).setValue(saida.isValid() ? db::Value(saida) : db::Value());
    Q_Pesagem->open();
    if (Q_Pesagem->isEmpty()) {
        // With no weighing there is nothing to compare, so the panel is hidden along with any
        // figure from an earlier comparison.
        Panel5->setVisible(false);
        return;
    }
    const double liquido = Q_Pesagem->fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat();
    const double bruto = Q_Peso->active() ? Q_Peso->fieldByName(QStringLiteral("PESO_BRUTO")).asFloat() : 0.0;
    // Navy when pesagemConfere accepts the two weights, red when it does not.
    LBL_PesoBalancao->setText(peso(liquido));
    LBL_PesoBalancao->setStyleSheet(pesagemConfere(bruto, liquido) ? QStringLiteral("color: navy;")
                                                                     : QStringLiteral("color: red;"));
    Panel5->setVisible(true);
}

void TF_Romaneio_Detalhe::applyFreteLetra()
{
    fld("FRETE").setAsString(freteLetra(ajustes_));
}

void TF_Romaneio_Detalhe::showPedidoCTe(bool on)
{
    LabelPedidoCTe->setVisible(on);
    edtPedidoCTe->setVisible(on);
    // The search button has no member and is found by its object name, so renaming it would leave
    // it on screen beside a hidden edit. The visibility set here is also read by fillSaveContext.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnPesquisaPedidoCTe")))
        b->setVisible(on);
}

void TF_Romaneio_Detalhe::DBEdit2Exit()
{
    saiTransportadora(true);
}

// The carrier's exit step; the showing reads the totals itself, once, after it.
void TF_Romaneio_Detalhe::saiTransportadora(bool reabrePeso)
{
    const db::Value v = fld("SEQUENCIAL_TRANSPORTADORA").value();
    // Writing only real differences means that passing through the box, or showing a manifest,
    // does not change the row when the carrier's data are the same.
    auto setIfChanged = [this](const char* name, const db::Value& value) {
        if (fld(name).value() != value)
            fld(name).setValue(value);
    };
    // An empty box skips the lookup and goes on with default details.
    const TransportadoraDetalhe t = v.isNull() ? TransportadoraDetalhe{} : leTransportadora(v.toInt64());
    setIfChanged("RAZAO_SOCIAL_TRANSPORTADORA", t.razaoSocial);
    showPedidoCTe(t.geraConhecimento);
    // The order linked to the old carrier is removed. Monitoring is set to 0 only when a code was
    // typed that does not exist; an emptied box leaves it as it was.
    if (!t.found) {
        setIfChanged("ID_CTE_PEDIDO", db::Value());
        if (!v.isNull())
            setIfChanged("UTILIZA_SISTEMA_MONITORAMENTO", db::Value(0));
        if (reabrePeso)
            reopenPeso();
        return;
    }
    setIfChanged("UTILIZA_SISTEMA_MONITORAMENTO", t.utilizaMonitoramento);
    // A carrier without an entity is treated like an inactive one. The name and the monitoring
    // flag are already in the row at this point; the abort skips the plate and the totals.
    if (t.entidade.isNull() || core::EntidadeAtiva(t.entidade.toDouble()) != 1) {
        ui::error(QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
                                 "Cadastro de Entidades! "));
        abortAction();
    }
    // A plate already in the row is kept. The state goes in only together with the plate, so the
    // two cannot come from different vehicles.
    if (fld("PLACA_VEICULO").isNull()) {
        setIfChanged("PLACA_VEICULO", t.placa);
        setIfChanged("UF_PLACA", t.ufPlaca);
    }
    if (reabrePeso)
        reopenPeso();
}

// Dispatch place: the warehouse is asked for outside "Local"; "Local" clears it.
void TF_Romaneio_Detalhe::cxDBRGLocalExpedicaoClick()
{
    const LocalExpedicao l = localExpedicao(fld("LOCAL_EXPEDICAO").asString());
    // The warehouse id and name are cleared together, so no name stays behind without its id.
    // While a manifest is only viewed, the controls are adjusted and the row is left alone.
    if (l.limpaArmazem && editing()) {
        for (const char* name : {"ID_ARMAZEM_EXPORTACAO", "NOME_ARMAZEM"})
            if (!fld(name).isNull())
                fld(name).clear();
    }
    DBELocalExpedicao->setEnabled(l.armazemHabilitado);
    setBase(DBELocalExpedicao, fundo(l.fundo));
    atualizaBotoesArquivo();
    mostraColunaExpedir();   // the orders' own dispatch place, for "Ambos"
}

void TF_Romaneio_Detalhe::DBDateEdit1PropertiesCloseUp(const QDate& dia)
{
    // A read-only date (invoiced manifest, view mode) is not changed through the picker either.
    if (!dia.isValid() || !editing() || DBDateEdit1->dataReadOnly())
        return;
    // The picker gives only a day, so the current time is added: picking 12/03 at 14:20 stores
    // 12/03 14:20.
    fld("DATA").setAsDateTime(QDateTime(dia, QTime::currentTime()));
}

QColor TF_Romaneio_Detalhe::fundo(Fundo f) const
{
    // Menu leaves the switch and takes the read-only colour, which also serves a value the switch
    // does not list.
    switch (f) {
    case Fundo::Branco:
        return QColor(Qt::white);
    case Fundo::Botao:
        return palette().color(QPalette::Button);
    case Fundo::Menu:
        break;
    }
    return core::corSomenteLeitura();
}

void TF_Romaneio_Detalhe::DBCheckBox1Click()
{
    // Works from the state of the first box even when the second was clicked, so the export fields
    // are simply set to the same state again.
    const CamposExportacao c = camposExportacao(DBCheckBox1->isChecked());
    DBDateEdit3->setEnabled(c.habilitados);
    DBEditEmbarcacao->setEnabled(c.habilitados);
    Edt_HoraSaidaSimples->setEnabled(c.habilitados);
    // The remittance time looks like the remittance date beside it.
    setBase(DBEditEmbarcacao, fundo(c.embarcacao));
    // Copied group by group from the date edit, after its enabled state was set above, so the time
    // follows whatever colours the date has at that point.
    QPalette hora = Edt_HoraSaidaSimples->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        hora.setColor(grupo, QPalette::Base, DBDateEdit3->palette().color(grupo, QPalette::Base));
    Edt_HoraSaidaSimples->setPalette(hora);
    // The list keeps the tick in its release markers and hands them to the save checks when the
    // manifest is posted.
    lista_->setReleaseNow(releaseTicked());
}

bool TF_Romaneio_Detalhe::releaseTicked() const
{
    // Read from the bound column: the box may still be repainting its new state.
    db::Field* f = row().active() ? row().findField(DBCheckBox2->fieldName()) : nullptr;
    // Only a stored 1 counts as ticked; a closed query or a missing column gives false.
    return f && f->asLargeInt() == 1;
}

void TF_Romaneio_Detalhe::B_NovoClick()
{
    TF_DetailGrid2::B_NovoClick();
    // Comes after the base class's step because it writes into the current row, which must be the
    // new one.
    applyFreteLetra();
}

void TF_Romaneio_Detalhe::FormKeyPress(QChar& key)
{
    // The orders grid is not a plain data grid: Enter leaves it like any other control.
    const auto inside = [this](QWidget* grid) {
        // The focus is often on an editor inside the grid, so the search climbs through the
        // parents up to the form.
        for (QWidget* w = activeControl(); w && w != this; w = w->parentWidget())
            if (w == grid)
                return true;
        return false;
    };
    if (key == QLatin1Char('\r') && inside(grdCarga)) {
        // An empty key marks the Enter as used. This happens before the base class is called, so
        // it does not handle the same key a second time.
        key = QChar();
        selectNextControl();
        return;
    }
    TF_DetailGrid2::FormKeyPress(key);
    // The base class may have used the key and changed it; only an Enter that is still there is
    // handled below.
    if (key != QLatin1Char('\r'))
        return;
    // Enter also leaves the two memos; a plain data grid keeps it for its columns.
    for (QWidget* w = activeControl(); w && w != this; w = w->parentWidget())
        if (qobject_cast<ui::DataGrid*>(w))
            return;
    // Emptied so that a memo does not also insert a line break while the focus moves on.
    key = QChar();
    selectNextControl();
}

void TF_Romaneio_Detalhe::LBLMotivoClick()
{
    // The dialog is created for one reading and released when the method ends.
    ui::FormPtr<TF_VisualizaMotivoCancelamentoPedido> f(ui::Form::create<TF_VisualizaMotivoCancelamentoPedido>(this));
    f->ShowMotivo(QStringLiteral("Motivo: ") + fld("MOTIVO_CANCELAMENTO").asString());
}

void TF_Romaneio_Detalhe::fillSaveContext(RomaneioSaveContext& ctx)
{
    ctx.releaseCaption = DBCheckBox2->text();
    // isHidden tells whether the edit itself was hidden by showPedidoCTe. isVisible would also be
    // false while its page is not in front.
    ctx.pedidoCteVisible = !edtPedidoCTe->isHidden();
    // The text as it stands in the box, which may differ from what the column holds.
    ctx.transportadoraEditText = DBEdit2->text();
    // The function refers to this form, so it may be used only while the form exists; the list
    // uses it within a single post.
    ctx.focus = [this](const QString& name) {
        QWidget* w = findChild<QWidget*>(name);
        // A name that matches no control, or a control that is disabled, hidden or takes no focus,
        // leaves the focus where it is.
        if (w && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace korva::manifests

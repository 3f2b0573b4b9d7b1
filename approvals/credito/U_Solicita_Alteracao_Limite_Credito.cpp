// The credit-limit request list's widgets and handlers.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/credito/limite_credito_rules.h"
#include "approvals/credito/limite_credito_sql.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/NumEdit.h"
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>

namespace korva::approvals {

// The constructor does not set this pointer. The destructor resets it only when it points at the
// object being destroyed, so another instance, such as an unshown one made to open a request, can
// go without clearing it.
TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito = nullptr;

// Prepares the statements and hooks first, then builds the widgets on the MainTable and
// DS_MainTable of the base form. No rows are read here: FormCreate sets the dates and FormShow
// opens the list.
TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(QWidget* parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito"));
    setWindowTitle(QStringLiteral("Solicitação de Limite de Crédito"));
    resize(1100, 600);
    MainTable->setSql(sql::solicitacoes());
    // A month holds hundreds of thousands of requests: the first page shows at once, the rest
    // follows as the grid scrolls.
    MainTable->paging = db::Paging{.limitParam = QStringLiteral("LIMITE_PAGINA"), .pageSize = 200, .offsetParam = QStringLiteral("LIDAS")};
    UPD_MainTable = sql::updSolicitacoes();
    // MainTableAfterInsert is not an override, unlike MainTableAfterOpen, so it has to be hooked
    // up here. Without the hook a new row would start with no key, date, user or status.
    MainTable->afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    Q_ValidaUsuario = new db::Query(this);
    Q_ValidaUsuario->setObjectName(QStringLiteral("Q_ValidaUsuario"));
    Q_ValidaUsuario->setSql(sql::validaUsuario());
    buildScreen();
}

TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito()
{
    // The hook captures this, while MainTable belongs to the base part, which is torn down after
    // this body has run. Clearing it keeps a late insert from calling into a partly destroyed
    // form.
    MainTable->afterInsert = nullptr;
    if (F_Solicita_Alteracao_Limite_Credito == this)
        F_Solicita_Alteracao_Limite_Credito = nullptr;
}

void TF_Solicita_Alteracao_Limite_Credito::buildScreen()
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Período"), this));
    edtDataInicial = framework::addDateEdit(this, QStringLiteral("edtDataInicial"));
    edtDataFinal = framework::addDateEdit(this, QStringLiteral("edtDataFinal"));
    top->addWidget(edtDataInicial);
    top->addWidget(new QLabel(QStringLiteral("a"), this));
    top->addWidget(edtDataFinal);
    top->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    edtCliente = new framework::TNumEdit(this);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setDecimals(0);
    edtCliente->setMaximumWidth(100);
    top->addWidget(edtCliente);
    B_ClienteSolicitaLimite = new QToolButton(this);
    B_ClienteSolicitaLimite->setObjectName(QStringLiteral("B_ClienteSolicitaLimite"));
    B_ClienteSolicitaLimite->setText(QStringLiteral("..."));
    top->addWidget(B_ClienteSolicitaLimite);
    lblCliente = new QLabel(QStringLiteral("< Todos >"), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    top->addWidget(lblCliente, 1);
    body()->addLayout(top);

    gridManutencaoCredito = new ui::DataGrid(this);
    gridManutencaoCredito->setObjectName(QStringLiteral("gridManutencaoCredito"));
    gridManutencaoCredito->setDataSource(DS_MainTable);
    gridManutencaoCredito->setReadOnly(true);
    struct C { const char* campo; const char* titulo; int largura; };
    // The order of the entries matters, because the bands below count column positions. Titles
    // carry accents and go through fromUtf8; field names are plain ASCII.
    for (const C& c : {C{"ID_LIMITE_SOLICITACAO", "ID", 60}, C{"ORIGEM_SOLICITACAO", "Origem", 110},
                       C{"CODIGO_CLIENTE", "Código Cliente", 90}, C{"RAZAO_SOCIAL", "Razão Social", 220},
                       C{"DATA", "Data", 120}, C{"USUARIO", "Usuário", 90}, C{"MOTIVO", "Motivo", 200},
                       C{"VALOR_SOLICITADO", "Valor", 100}, C{"VALOR_APROVADO", "Valor", 100},
                       C{"DATA_APROVACAO", "Data", 120}, C{"USUARIO_APROVACAO", "Usuário", 90},
                       C{"INFO_SITUACAO", "Situação", 100}})
        gridManutencaoCredito->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // A band is its title, first column and number of columns: 0 to 7 run from the ID to the
    // requested value, 8 to 11 from the approved value to the status. The bands tell the repeated
    // titles Valor, Data and Usuário apart, so adding or moving a column means adjusting these
    // numbers.
    gridManutencaoCredito->setBands({{QStringLiteral("Solicitação"), 0, 8}, {QStringLiteral("Aprovação"), 8, 4}});
    gridManutencaoCredito->columnsChanged();
    // The status is read for the row being styled through valueAt(row, col), since the field
    // itself gives the value of the dataset's current record.
    gridManutencaoCredito->rowStyle = [this](int row, ui::RowStyle& style) {
        const int col = MainTable->fieldByName(QStringLiteral("INFO_SITUACAO")).index();
        const CoresLinha cores = coresSolicitacao(MainTable->valueAt(row, col).toString(),
                                                  gridManutencaoCredito->isRecordSelected(row));
        style.foreground = cores.texto;
        style.background = cores.fundo;
    };
    body()->addWidget(gridManutencaoCredito, 1);

    Localiza1 = framework::addMenuItem(this, PopupMenu1, QStringLiteral("Localiza1"), QStringLiteral("&Localiza"),
                                       QKeySequence(Qt::Key_F9));
    ui::onTrigger(Localiza1, [this] { Localiza1Click(); });
    ui::onClick(B_ClienteSolicitaLimite, [this] { B_ClienteSolicitaLimiteClick(); });
    // F3 works only while the client field has the focus. It clicks the button instead of calling
    // the handler, so both ways run the same code and a disabled button blocks the key too.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), edtCliente, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f3, &QShortcut::activated, this, [this] { B_ClienteSolicitaLimite->click(); });
    edtCliente->OnExit = [this](framework::TNumEdit*) { ui::guarded(this, [this] { edtClienteExit(); }); };
    connect(gridManutencaoCredito, &QTableView::doubleClicked, this,
            [this](const QModelIndex&) { ui::guarded(this, [this] { gridManutencaoCreditoDBBandedTableView1CellDblClick(); }); });
}

// Creates the request form that the new, change and delete buttons use without checking the
// pointer, so it must exist before any of them can be clicked. Both dates start as today, which
// makes the first showing list the current day.
void TF_Solicita_Alteracao_Limite_Credito::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    F_Solicita_Alteracao_Limite_Credito_Detalhe = ui::Form::create<TF_Solicita_Alteracao_Limite_Credito_Detalhe>(*this);
    edtDataInicial->setDate(QDate::currentDate());
    edtDataFinal->setDate(QDate::currentDate());
}

void TF_Solicita_Alteracao_Limite_Credito::FormDestroy()
{
    TF_EntryGrid5::FormDestroy();
    // The request form is this list's companion: it goes with it.
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe) {
        // The request form keeps a reference to this list and edits its MainTable, so it has to go
        // before the list does. Clearing the pointer here does not depend on when free() deletes
        // the object.
        F_Solicita_Alteracao_Limite_Credito_Detalhe->free();
        F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
    }
}

// Closes the dataset, hands it the filter and opens it again, since new parameter values take
// effect on open. Client code 0 stands for all clients, both here and in edtClienteExit.
void TF_Solicita_Alteracao_Limite_Credito::abreSolicitacoes()
{
    const Periodo p = periodoSolicitacoes(edtDataInicial->date(), edtDataFinal->date());
    // The grid is told once, when the new rows are in (not on the close and again on the open).
    MainTable->disableControls();
    // The guard enables the controls again when the function ends, also if close() or open()
    // throws; otherwise the grid would stay cut off from its data.
    const auto mostra = qScopeGuard([this] { MainTable->enableControls(); });
    MainTable->close();
    // Every client's requests are read by date whatever the period: their plan is kept. One
    // client's are planned for each run's values (by the client, or by date for a short period).
    MainTable->planning = edtCliente->value() == 0 ? db::Planning::Reused : db::Planning::PerRun;
    MainTable->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(db::Value(edtCliente->value()));
    MainTable->paramByName(QStringLiteral("DATA_INICIO")).setValue(db::Value(p.inicio));
    MainTable->paramByName(QStringLiteral("DATA_FIM")).setValue(db::Value(p.fimExclusivo));
    MainTable->open();
}

// The gate's result is not needed here: on refusal it has already shown the message and queued the
// closing of the form.
void TF_Solicita_Alteracao_Limite_Credito::FormShow()
{
    TF_EntryGrid5::FormShow();
    abreSolicitacoes();
    ValidaPermissaoSolicitacao();
}

// Reads the company's switch and the user's right afresh on each call, then leaves the decision to
// validaPermissaoSolicitacao. DadosCliente of the request form calls it too, before it opens a
// request.
bool TF_Solicita_Alteracao_Limite_Credito::ValidaPermissaoSolicitacao()
{
    Q_ValidaUsuario->close();
    Q_ValidaUsuario->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(core::RetornaEmpresa());
    Q_ValidaUsuario->paramByName(QStringLiteral("USUARIO")).setValue(db::Value(core::RetornaUsuario()));
    Q_ValidaUsuario->open();
    PermissaoSolicitacao p;
    p.temLinha = !Q_ValidaUsuario->isEmpty();
    // Fields are read only when a row exists. Without one the values keep their defaults and
    // temLinha alone leads to the refusal.
    if (p.temLinha) {
        p.ativarControle = Q_ValidaUsuario->fieldByName(QStringLiteral("ATIVAR_CONTROLE_ANALI_CREDITO")).value();
        p.solicitarCredito = Q_ValidaUsuario->fieldByName(QStringLiteral("SOLICITAR_CREDITO")).value();
    }
    const std::optional<QString> recusa = validaPermissaoSolicitacao(p);
    if (!recusa)
        return true;
    ui::error(*recusa);
    // The close is queued because this can run inside FormShow: the form finishes showing before
    // it is told to close.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return false;
}

void TF_Solicita_Alteracao_Limite_Credito::FormClose(ui::CloseAction& action)
{
    TF_EntryGrid5::FormClose(action);
    // The rows are dropped with the form; the next FormShow reads them again with the filter as it
    // stands.
    MainTable->close();
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    abreSolicitacoes();
    // F9 reaches this handler without the client field losing the focus, so its exit code may not
    // have run. This call brings the client's name in line with the code typed.
    edtClienteExit();
}

void TF_Solicita_Alteracao_Limite_Credito::Localiza1Click() { B_LocalizaClick(); }

// The request form inserts straight into this list's MainTable. Once it returns, the list is read
// again with the current filter; changing and deleting do not trigger that reload.
void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick()
{
    F_Solicita_Alteracao_Limite_Credito_Detalhe->NovoRegistro(*MainTable);
    B_Localiza->click();
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_Solicita_Alteracao_Limite_Credito_Detalhe->AlteraRegistro(*MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_Solicita_Alteracao_Limite_Credito_Detalhe->ExcluiRegistro(*MainTable, true);
}

void TF_Solicita_Alteracao_Limite_Credito::gridManutencaoCreditoDBBandedTableView1CellDblClick()
{
    // Going through the button keeps a double click equal to pressing it, and does nothing while
    // the button is disabled.
    B_Altera->click();
}

// Fills the defaults of a new request right after insert(), before anything else is written to the
// row. A caller may replace them afterwards, as DadosCliente does with ORIGEM.
void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert()
{
    db::Query& q = *MainTable;
    q.fieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO"))
        .setValue(db::Value(qint64(core::ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_LIMITE_SOLICITACAO")))));
    q.fieldByName(QStringLiteral("DATA")).setValue(db::Value(core::RetornaDataServidor()));
    q.fieldByName(QStringLiteral("USUARIO")).setValue(db::Value(core::RetornaUsuario()));
    q.fieldByName(QStringLiteral("SITUACAO")).setValue(db::Value(QStringLiteral("P")));
    // SITUACAO holds the code and INFO_SITUACAO the text shown; both are set so that they agree.
    // The row colours and the request form compare the text with exactly "Pendente".
    q.fieldByName(QStringLiteral("INFO_SITUACAO")).setValue(db::Value(QStringLiteral("Pendente")));
    q.fieldByName(QStringLiteral("ORIGEM")).setValue(db::Value(QStringLiteral("MA")));
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterOpen(db::Query& q)
{
    TF_EntryGrid5::MainTableAfterOpen(q);
    q.fieldByName(QStringLiteral("VALOR_SOLICITADO")).displayFormat = QStringLiteral("###,###,##0.00");
    q.fieldByName(QStringLiteral("VALOR_APROVADO")).displayFormat = QStringLiteral("###,###,##0.00");
}

// Shows the name that belongs to the client code. It is called directly as well as on leaving the
// field, because setting the value from code or pressing F9 does not move the focus.
void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit()
{
    const double codigo = edtCliente->value();
    if (codigo == 0) {
        lblCliente->setText(QStringLiteral("< Todos >"));
        return;
    }
    auto cliente = dados::primeiraLinha(sql::clienteFiltro(), {{QStringLiteral("CODIGO_CLIENTE"), db::Value(codigo)}});
    if (cliente) {
        lblCliente->setText((*cliente)[QStringLiteral("RAZAO_SOCIAL")].value().toString());
        return;
    }
    // An unknown code is not kept: the field is emptied and takes the focus back, so the user can
    // type another one.
    ui::warning(QStringLiteral("Cliente não Cadastrado no Sistema!"));
    edtCliente->clear();
    edtCliente->setFocus(Qt::OtherFocusReason);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick()
{
    // A null result means no client was chosen, and the filter stays as it was. A chosen one
    // changes the field and the name only; the list is reread when the user locates.
    const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaClientes(), 1, 2, 3, framework::pgWordSearch);
    if (v.isNull())
        return;
    edtCliente->setValue(v.toDouble());
    edtClienteExit();
}

void TF_Solicita_Alteracao_Limite_Credito::B_PrintClick()
{
    // The grid has to be assigned before the base handler runs, as that handler does the printing.
    cxGridBandTV = gridManutencaoCredito;
    TF_EntryGrid5::B_PrintClick();
}

} // namespace korva::approvals

// The credit-limit request form's widgets, showing, client data and save.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/credito/limite_credito_rules.h"
#include "approvals/credito/limite_credito_sql.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include "platform/ui/value_format.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace korva::approvals {

// Set by the list's FormCreate and cleared by its FormDestroy. The destructor also clears it, but
// only when it points at the object being destroyed.
TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

namespace {

// One line per figure: caption, field for the client column, field for the chain column. The last
// line shows a chain value with a field name of its own. The names are keys of the label maps, so
// a name repeated within a column would leave the earlier label without text, and each must be a
// field that Q_Situacao_Cliente returns.
const char* const kFiguras[][3] = {
    {"Limite Crédito", "VALOR_CREDITO_TOTAL", "VALOR_CREDITO_TOTAL"},
    {"Tolerância Categ.", "VALOR_TOLERANCIA_CTG", "VALOR_TOLERANCIA_CTG"},
    {"Débito", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_FINANCEIRO"},
    {"Pedidos Pendentes", "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DEBITO_PED_EXIBICAO"},
    {"Saldo", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO"},
    {"Limite p/ Pedido", "VALOR_LIMITE_PEDIDO", "VALOR_LIMITE_PEDIDO_REDE"},
};

} // namespace

// The form has no parent and keeps only a reference to the list, so the list must outlive it. The
// afterOpen hook is set before the labels it fills exist; that works because the query is first
// opened in FormShow, after buildScreen has run.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(
    TF_Solicita_Alteracao_Limite_Credito& lista)
    : TF_DetailGrid5(nullptr), lista_(lista)
{
    setObjectName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes Solicitação de Limite de Crédito"));
    Q_Situacao_Cliente = new db::Query(this);
    Q_Situacao_Cliente->setObjectName(QStringLiteral("Q_Situacao_Cliente"));
    Q_Situacao_Cliente->setSql(sql::situacaoCliente());
    Q_Situacao_Cliente->afterOpen = [this](db::Query&) { Q_Situacao_ClienteAfterOpen(); };
    buildScreen();
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe()
{
    // The query is a child of this form and is deleted after this body, when the label maps are
    // already gone. Without the hook it can no longer reach them.
    Q_Situacao_Cliente->afterOpen = nullptr;
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == this)
        F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
}

// The form has no dataset of its own: it works on the current record of the list's MainTable.
// Moving, closing or reopening that dataset changes what the form shows and saves.
db::Query& TF_Solicita_Alteracao_Limite_Credito_Detalhe::row() const { return *lista_.MainTable; }

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::buildScreen()
{
    ui::DataSource* ds = lista_.DS_MainTable;
    // Creates an edit bound to the list's data source, so typing goes into the shared row.
    // Read-only edits also refuse the focus, which lets the Tab key pass from one editable field
    // to the next.
    auto edit = [&](QWidget* parent, const char* name, const char* field, bool somenteLeitura) {
        auto* e = new ui::DBEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(ds, QString::fromLatin1(field));
        if (somenteLeitura) {
            e->setDataReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    DBE_Codigo = edit(this, "DBE_Codigo", "CODIGO_CLIENTE", false);
    DBE_Codigo->setMaximumWidth(100);
    g->addWidget(DBE_Codigo, 0, 1);
    B_ProcuraCliente = new QToolButton(this);
    B_ProcuraCliente->setObjectName(QStringLiteral("B_ProcuraCliente"));
    B_ProcuraCliente->setText(QStringLiteral("..."));
    g->addWidget(B_ProcuraCliente, 0, 2);
    LBL_CNPJ = new QLabel(QStringLiteral("CNPJ "), this);
    LBL_CNPJ->setObjectName(QStringLiteral("LBL_CNPJ"));
    g->addWidget(LBL_CNPJ, 1, 0);
    // The document, name and trade name are not typed: DBE_CodigoExit copies them into the row
    // from the client's record.
    DBT_CNPJ = edit(this, "DBT_CNPJ", "CGC", true);
    g->addWidget(DBT_CNPJ, 1, 1, 1, 2);
    LBL_RazaoSocial = new QLabel(QStringLiteral("Razão Social "), this);
    LBL_RazaoSocial->setObjectName(QStringLiteral("LBL_RazaoSocial"));
    g->addWidget(LBL_RazaoSocial, 2, 0);
    DBT_RazaoSocial = edit(this, "DBT_RazaoSocial", "RAZAO_SOCIAL", true);
    g->addWidget(DBT_RazaoSocial, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nome Fantasia"), this), 3, 0);
    DBT_NomeFantasia = edit(this, "DBT_NomeFantasia", "NOME_FANTAZIA", true);
    g->addWidget(DBT_NomeFantasia, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Limite Solicitado"), this), 4, 0);
    DBE_LimiteSolicitado = edit(this, "DBE_LimiteSolicitado", "VALOR_SOLICITADO", false);
    DBE_LimiteSolicitado->setMaximumWidth(140);
    g->addWidget(DBE_LimiteSolicitado, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Motivo"), this), 5, 0);
    DBM_Motivo = new ui::DBMemo(this);
    DBM_Motivo->setObjectName(QStringLiteral("DBM_Motivo"));
    DBM_Motivo->bind(ds, QStringLiteral("MOTIVO"));
    DBM_Motivo->setMaximumHeight(70);
    g->addWidget(DBM_Motivo, 5, 1, 1, 3);
    body()->addLayout(g);

    gbEstaSolicitacao = new QGroupBox(QStringLiteral("Esta Solicitação"), this);
    gbEstaSolicitacao->setObjectName(QStringLiteral("gbEstaSolicitacao"));
    auto* e = new QGridLayout(gbEstaSolicitacao);
    e->addWidget(new QLabel(QStringLiteral("Situação"), gbEstaSolicitacao), 0, 0);
    DBT_Situacao = edit(gbEstaSolicitacao, "DBT_Situacao", "INFO_SITUACAO", true);
    e->addWidget(DBT_Situacao, 0, 1);
    e->addWidget(new QLabel(QStringLiteral("Solicitado Por"), gbEstaSolicitacao), 1, 0);
    DBT_Usuario = edit(gbEstaSolicitacao, "DBT_Usuario", "USUARIO", true);
    e->addWidget(DBT_Usuario, 1, 1);
    DBT_DataSituacao = edit(gbEstaSolicitacao, "DBT_DataSituacao", "DATA_SITUACAO", true);
    e->addWidget(DBT_DataSituacao, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Aprovado Por"), gbEstaSolicitacao), 2, 0);
    DBT_UsuarioAprovacao = edit(gbEstaSolicitacao, "DBT_UsuarioAprovacao", "USUARIO_APROVACAO", true);
    e->addWidget(DBT_UsuarioAprovacao, 2, 1);
    e->addWidget(new QLabel(QStringLiteral("Origem"), gbEstaSolicitacao), 3, 0);
    DBT_Origem = edit(gbEstaSolicitacao, "DBT_Origem", "ORIGEM_SOLICITACAO", true);
    e->addWidget(DBT_Origem, 3, 1);
    body()->addWidget(gbEstaSolicitacao);

    gbSituacaoCliente = new QGroupBox(QStringLiteral("Situação do Cliente"), this);
    gbSituacaoCliente->setObjectName(QStringLiteral("gbSituacaoCliente"));
    // Lets the box take the focus. FormShow puts it there for an existing request, where the
    // client code is disabled.
    gbSituacaoCliente->setFocusPolicy(Qt::StrongFocus);
    auto* s = new QGridLayout(gbSituacaoCliente);
    s->addWidget(new QLabel(QStringLiteral("Cliente"), gbSituacaoCliente), 0, 1);
    lblTituloRede = new QLabel(QStringLiteral("Rede"), gbSituacaoCliente);
    lblTituloRede->setObjectName(QStringLiteral("lblTituloRede"));
    s->addWidget(lblTituloRede, 0, 2);
    // Row 0 holds the column titles, so the figures start at 1. After the six lines of kFiguras r
    // is 7, the row of the status description.
    int r = 1;
    for (const auto& f : kFiguras) {
        s->addWidget(new QLabel(QString::fromUtf8(f[0]), gbSituacaoCliente), r, 0);
        auto valor = [&](const char* prefixo, int coluna) {
            auto* l = new QLabel(gbSituacaoCliente);
            // Object names in both columns use the client's field name, while the maps use each
            // column's own. The chain label of the last figure is named
            // lblRede_VALOR_LIMITE_PEDIDO but is found under VALOR_LIMITE_PEDIDO_REDE.
            l->setObjectName(QString::fromLatin1(prefixo) + QString::fromLatin1(f[1]));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            s->addWidget(l, r, coluna);
            return l;
        };
        valoresCliente[QString::fromLatin1(f[1])] = valor("lblCliente_", 1);
        valoresRede[QString::fromLatin1(f[2])] = valor("lblRede_", 2);
        ++r;
    }
    lblDescricaoSituacao = new QLabel(gbSituacaoCliente);
    lblDescricaoSituacao->setObjectName(QStringLiteral("lblDescricaoSituacao"));
    s->addWidget(lblDescricaoSituacao, r, 0, 1, 3);
    body()->addWidget(gbSituacaoCliente);

    DBE_Codigo->onExit = [this](QWidget*) { DBE_CodigoExit(); };
    ui::onClick(B_ProcuraCliente, [this] { B_ProcuraClienteClick(); });
    FirstTabField = DBE_Codigo;
}

// Adapts the form to the row's state, then reads the client's situation. A row in Insert keeps
// everything enabled; one in Edit loses what may no longer change. The locks set here last until
// FormClose lifts them.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    Q_Situacao_Cliente->close();
    db::Query& q = row();
    ConfiguraTipoPessoa(q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString());
    if (q.state() == db::DataSetState::Edit) {
        gbSituacaoCliente->setFocus(Qt::OtherFocusReason);
        // The client of an existing request is fixed, and no new request can be started from here.
        DBE_Codigo->setEnabled(false);
        B_ProcuraCliente->setEnabled(false);
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        // An approved request (SITUACAO "A") can only be looked at: amount, reason and saving are
        // locked as well.
        if (q.fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("A")) {
            DBE_LimiteSolicitado->setEnabled(false);
            DBM_Motivo->setEnabled(false);
            B_Grava->setEnabled(false);
        }
    }
    Q_Situacao_Cliente->paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    // A null category is passed on purpose: a credit request belongs to a client and not to an
    // order category.
    Q_Situacao_Cliente->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(db::Value());
    // Opening fires Q_Situacao_ClienteAfterOpen, which fills the figures. ExibeDadosRede below
    // reads the same record, so it has to come after this line.
    Q_Situacao_Cliente->open();
    const bool pendente = q.fieldByName(QStringLiteral("INFO_SITUACAO")).asString() == QLatin1String("Pendente");
    DBT_Situacao->setStyleSheet(pendente ? QStringLiteral("color: red") : QStringLiteral("color: navy"));
    ExibeDadosRede();
    if (DBE_Codigo->isEnabled())
        DBE_Codigo->setFocus(Qt::OtherFocusReason);
    if (q.state() == db::DataSetState::Browse)
        DBE_CodigoExit();
    ConfiguraMascaraValorSolicitado();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Q_Situacao_ClienteAfterOpen()
{
    // Without a row the labels are emptied instead of showing 0.00, so a client with no situation
    // is not mistaken for one whose figures are zero. This also removes the figures of the request
    // shown before.
    const bool linha = !Q_Situacao_Cliente->isEmpty();
    auto texto = [this, linha](const QString& campo) {
        return linha ? ui::formatNumber(Q_Situacao_Cliente->fieldByName(campo).asFloat(), 2, true) : QString();
    };
    for (auto& [campo, label] : valoresCliente)
        label->setText(texto(campo));
    for (auto& [campo, label] : valoresRede)
        label->setText(texto(campo));
    lblDescricaoSituacao->setText(linha ? Q_Situacao_Cliente->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString()
                                        : QString());
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ExibeDadosRede()
{
    // A client belongs to a chain when CGC_MATRIZ holds more than blanks. Otherwise the whole
    // chain column is hidden, title included; the labels keep their text and are only made
    // invisible.
    const bool rede = !Q_Situacao_Cliente->isEmpty()
                      && !Q_Situacao_Cliente->fieldByName(QStringLiteral("CGC_MATRIZ")).asString().trimmed().isEmpty();
    lblTituloRede->setVisible(rede);
    for (auto& [campo, label] : valoresRede)
        label->setVisible(rede);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraMascaraValorSolicitado()
{
    // The format belongs to the field of the shared dataset, so the list's grid uses it too. The
    // edit is already bound, and refresh() makes it show its value in that format.
    row().fieldByName(QStringLiteral("VALOR_SOLICITADO")).displayFormat = QStringLiteral("###,###,##0.00");
    DBE_LimiteSolicitado->refresh();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraTipoPessoa(const QString& tipoPessoa)
{
    // A kind other than "F" or "J", such as the empty one of a new request with no client yet,
    // leaves the labels as they are.
    if (const auto r = rotulosDocumento(tipoPessoa))
        AplicaRotulosDocumento(r->documento, r->nome, r->mascara);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::AplicaRotulosDocumento(const QString& documento, const QString& nome,
                                                                          const QString& mascara)
{
    LBL_CNPJ->setText(documento);
    LBL_RazaoSocial->setText(nome);
    mascaraDocumento = mascara;
}

// Looks up the client by the code in the row, not by the text of the edit, and copies its data
// into the row. Code that sets CODIGO_CLIENTE must therefore do so first and then call this, as
// the search button and DadosCliente do.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit()
{
    db::Query& q = row();
    auto cliente = dados::primeiraLinha(sql::dadosCliente(),
                                        {{QStringLiteral("CODIGO_CLIENTE"), q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value()}});
    // Fields can be written only in Edit or Insert, so a row that is just being browsed is put
    // into Edit first.
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    // When no client is found each field gets a null value, so the data of the previous client
    // does not stay beside a new code.
    auto de = [&cliente](const char* campo) { return cliente ? (*cliente)[QString::fromLatin1(campo)].value() : db::Value(); };
    for (const char* campo : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA"})
        q.fieldByName(QString::fromLatin1(campo)).setValue(de(campo));
    ConfiguraTipoPessoa(de("TIPO_PESSOA").toString());
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick()
{
    if (DBE_Codigo->isEnabled())
        DBE_Codigo->setFocus(Qt::OtherFocusReason);
    const db::Value v = framework::pesquisaGlobal5(this, sql::pesquisaClientes(), 1, 2, 3, framework::pgWordSearch);
    if (v.isNull())
        return;
    // Writing the field from code does not fire the edit's exit handler, so the client's data is
    // fetched by an explicit call. If the search returns null, the row is left untouched.
    row().fieldByName(QStringLiteral("CODIGO_CLIENTE")).setValue(v);
    DBE_CodigoExit();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_GravaClick()
{
    TF_DetailGrid5::B_GravaClick();
    db::Query& q = row();
    // Runs only if the base handler left the row in Insert. The order is fixed: the row is posted
    // to the dataset, its change applied to the database, and then the pending update is
    // committed.
    if (q.state() == db::DataSetState::Insert) {
        q.post();
        q.applyUpdates();
        q.commitUpdates();
    }
}

// Undoes the locks of FormShow and DadosCliente. The form object is reused between requests, so a
// control that either of them disables must also be listed here, or it stays disabled for the next
// request.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::habilitaEdicao(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBE_Codigo, B_ProcuraCliente, B_Novo, DBE_LimiteSolicitado, DBM_Motivo,
                                                      B_Grava})
        w->setEnabled(on);
    Novo1->setEnabled(on);
    B_ProcuraCliente->setVisible(true);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(ui::CloseAction& action)
{
    TF_DetailGrid5::FormClose(action);
    // With None the form stays open, and its locks must stay too: an approved request would
    // otherwise become editable after a cancelled close.
    if (action != ui::CloseAction::None)
        habilitaEdicao(true);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente, const QString& AOrigem)
{
    TF_Solicita_Alteracao_Limite_Credito& l = lista_;
    // The same gate as the request list: without the right no request is opened.
    if (!l.ValidaPermissaoSolicitacao())
        return;
    // The function passed to openRecord prepares the row. It captures the client code and origin
    // by value and does not depend on the caller's variables.
    openRecord(*l.MainTable, true, [this, &l, ACodigoCliente, AOrigem] {
        db::Query& q = *l.MainTable;
        // The list may never have been shown, in which case its dataset was not opened by
        // FormShow; insert() needs it open.
        q.close();
        q.open();
        // Inserting runs MainTableAfterInsert, which sets ORIGEM to "MA". The origin passed in
        // must be written after this line, or the default would replace it.
        q.insert();
        q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).setValue(db::Value(ACodigoCliente));
        q.fieldByName(QStringLiteral("ORIGEM")).setValue(db::Value(AOrigem));
        DBE_CodigoExit();
        // The request is meant for the given client alone, so choosing another or starting a
        // further request is locked until the form closes.
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        DBE_Codigo->setEnabled(false);
        B_ProcuraCliente->setEnabled(false);
    });
}

} // namespace korva::approvals

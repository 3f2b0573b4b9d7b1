// The price release list's widgets and handlers: the company box, the grid, the spreadsheet
// button, the defaults of a new release and the checks of every save.
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "approvals/liberacao/U_LiberacaoPrecoProduto.h"
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "approvals/liberacao/liberacao_preco_rules.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "core/framework/title_sort.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace korva::approvals {

TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;

namespace {

db::Value campo(db::Query& q, const QString& nome) { return q.fieldByName(nome).value(); }
void poe(db::Query& q, const QString& nome, const db::Value& v) { q.fieldByName(nome).setValue(v); }

// The release's own columns that the list shows under display names.
const QString kPrecoAnterior = QStringLiteral("Preço Anterior");
// These display fields are separate from the stored PRECO_LIBERADO, PRECO_ANTERIOR and
// DATA_VENCIMENTO, which MainTableBeforePost fills from them.
const QString kPrecoLiberado = QStringLiteral("Preço Liberado");
const QString kData = QStringLiteral("Data");
const QString kUsuario = QStringLiteral("Usuário Liberação");
// Rows fetched per page: the first read brings up to 200 releases, the next starts after those
// 200.
constexpr int kLiberacoesPorPagina = 200;

} // namespace

// Prepares the datasets and widgets but opens no query. FormCreate opens the companies and their
// parameters, and FormShow starts the first search of releases.
TF_LiberacaoPreco::TF_LiberacaoPreco(QWidget* parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_LiberacaoPreco"));
    setWindowTitle(QStringLiteral("Liberação de Preço"));
    resize(900, 560);

    MainTable->setSql(sql::liberacoes());
    // A company keeps hundreds of thousands of releases: the grid shows the first page at once
    // and reads the rest as it scrolls (in the list's order, or a title sort's).
    MainTable->paging = db::Paging{.limitParam = QStringLiteral("LIMITE_PAGINA"), .pageSize = kLiberacoesPorPagina,
                                   .offsetParam = QStringLiteral("LIDAS")};
    UPD_MainTable = sql::updLiberacoes();
    // Both hooks capture this, so the destructor has to take them off again. They fire for changes
    // made by the detail form too, since it edits this same dataset.
    MainTable->afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](db::Query&) { MainTableBeforePost(); };

    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(sql::empresas());
    Q_Parametros = new db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(sql::parametros());
    Q_PermissaoUsuario = new db::Query(this);
    Q_PermissaoUsuario->setObjectName(QStringLiteral("Q_PermissaoUsuario"));
    Q_PermissaoUsuario->setSql(sql::permissaoUsuario());
    buildScreen();
}

TF_LiberacaoPreco::~TF_LiberacaoPreco()
{
    // MainTable belongs to the base class and outlives this part of the object, so a late insert
    // or post must not call into members already destroyed.
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    // Other instances of the list can exist beside the one the global names, so only the instance
    // it points at may clear it.
    if (F_LiberacaoPreco == this)
        F_LiberacaoPreco = nullptr;
}

void TF_LiberacaoPreco::buildScreen()
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(320);
    top->addWidget(DBLookupComboBox1);
    top->addStretch();
    body()->addLayout(top);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(kData, QStringLiteral("Data"), 80);
    DBGrid1->addColumn(QStringLiteral("Cliente"), QStringLiteral("Cliente"), 200);
    DBGrid1->addColumn(QStringLiteral("Produto"), QStringLiteral("Produto"), 200);
    DBGrid1->addColumn(kPrecoAnterior, QStringLiteral("Anterior"), 90);
    DBGrid1->addColumn(kPrecoLiberado, QStringLiteral("Liberado"), 90);
    DBGrid1->addColumn(QStringLiteral("Representante"), QStringLiteral("Representante"), 200);
    DBGrid1->columnsChanged();
    body()->addWidget(DBGrid1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(Panel2);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Planilha de Liberação"));
    QFont f = SpeedButton1->font();
    f.setBold(true);
    SpeedButton1->setFont(f);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy"));
    bottom->addWidget(SpeedButton1);
    bottom->addStretch();
    body()->addWidget(Panel2);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // setEmpresa can move the box without starting another search.
    connect(DBLookupComboBox1, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { DBLookupComboBox1CloseUp(); }); });
    connect(DBGrid1, &ui::DataGrid::titleClicked, this,
            [this](int c) { ui::guarded(this, [this, c] { DBGrid1TitleClick(c); }); });
    // Passing the grid as the sender makes a double-click take the change branch of B_NovoClick.
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex&) { ui::guarded(this, [this] { B_NovoClick(DBGrid1); }); });
    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
}

// The detail form is built first, then the companies are loaded, and the parameters last because
// they need a selected company.
void TF_LiberacaoPreco::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    // The detail form binds its controls to this list's data source as it is built, so MainTable
    // and DS_MainTable must already exist.
    F_LiberacaoPrecoDetalhe = ui::Form::create<TF_LiberacaoPrecoDetalhe>(*this);
    Q_Empresa->open();
    DBLookupComboBox1->clear();
    // Each item carries its company code as a 64-bit integer; setEmpresa searches by that value
    // and empresaAtual reads it back, so the type has to stay the same in all three places.
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        DBLookupComboBox1->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                   Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
    // The loop leaves the query at its end. Going back to the first row matches it with item 0 of
    // the box; with no companies the index is -1.
    Q_Empresa->first();
    DBLookupComboBox1->setCurrentIndex(Q_Empresa->isEmpty() ? -1 : 0);
    loadParametros();
}

// The company is set before the search is clicked, because the search takes its parameter from the
// box. This replaces the first company that FormCreate had selected.
void TF_LiberacaoPreco::FormShow()
{
    TF_EntryGrid5::FormShow();
    setEmpresa(core::RetornaEmpresa());
    B_Localiza->click();
}

// Clearing the pointer after the release matters because MainTableBeforePost tests it before
// moving the focus.
void TF_LiberacaoPreco::FormDestroy()
{
    TF_EntryGrid5::FormDestroy();
    if (F_LiberacaoPrecoDetalhe) {
        F_LiberacaoPrecoDetalhe->free();
        F_LiberacaoPrecoDetalhe = nullptr;
    }
}

// A code that is not in the box leaves it with no selection and Q_Empresa on its earlier row. The
// parameters are then loaded for a null company.
void TF_LiberacaoPreco::setEmpresa(const db::Value& codigoEmpresa)
{
    const int i = DBLookupComboBox1->findData(codigoEmpresa.toInt64());
    DBLookupComboBox1->setCurrentIndex(i);
    if (i >= 0)
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), {codigoEmpresa});
    // The parameters follow every change of company, so the table lookups never read
    // another company's setting.
    loadParametros();
}

// The answer comes from the box's item data, not from Q_Empresa, so it is right even before the
// query has been moved. With nothing selected it is a null value, which passes on as the parameter
// of the searches.
db::Value TF_LiberacaoPreco::empresaAtual() const
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return {};
    return db::Value(DBLookupComboBox1->currentData().toLongLong());
}

// Closing first makes the open run again with the new company instead of keeping the earlier row.
void TF_LiberacaoPreco::loadParametros()
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresaAtual());
    Q_Parametros->open();
}

// False also when the parameters are closed or the company has no parameter row, so callers need
// no check of their own.
bool TF_LiberacaoPreco::tabelaDescentralizada() const
{
    return Q_Parametros->active() && !Q_Parametros->isEmpty()
           && Q_Parametros->fieldByName(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA")).asInteger() == 1;
}

// The company is bound between close and open so that the new read uses the box's present choice.
void TF_LiberacaoPreco::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    MainTable->close();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresaAtual());
    MainTable->open();
}

// The box already shows the new company here. Passing it back through setEmpresa brings Q_Empresa
// and the parameters into line before the releases are read.
void TF_LiberacaoPreco::DBLookupComboBox1CloseUp()
{
    setEmpresa(empresaAtual());
    B_LocalizaClick();
}

// The detail form receives MainTable itself, so its inserts and posts run MainTableAfterInsert and
// MainTableBeforePost. A sender that matches no branch does nothing, and the delete branch also
// requires its button to be enabled.
void TF_LiberacaoPreco::B_NovoClick(QObject* Sender)
{
    if (Sender == B_Novo)
        F_LiberacaoPrecoDetalhe->NovoRegistro(*MainTable);
    else if (Sender == B_Altera || Sender == DBGrid1)
        F_LiberacaoPrecoDetalhe->AlteraRegistro(*MainTable);
    else if (Sender == B_Exclui && B_Exclui->isEnabled())
        F_LiberacaoPrecoDetalhe->ExcluiRegistro(*MainTable, true);
}

// Fills a new row before the user sees it. The defaults come first and the copy of the last
// release after them, so a copied column would win over a default.
void TF_LiberacaoPreco::MainTableAfterInsert()
{
    db::Query& q = *MainTable;
    poe(q, QStringLiteral("ID_LIBERACAO_PRECO"), db::Value(qint64(core::ProximoValorSequencia("KORVA_VEN.SQ_LIBERACAO_PRECO"))));
    poe(q, QStringLiteral("CODIGO_EMPRESA"), empresaAtual());
    // The day comes from the server, not the workstation, and its time is set to midnight.
    poe(q, kData, db::Value(QDateTime(core::RetornaDataServidor().date(), QTime(0, 0))));
    // The flags start at 0 instead of null, so their check boxes open unticked.
    for (const char* f : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
        poe(q, QString::fromLatin1(f), db::Value(0));
    poe(q, kUsuario, db::Value(core::RetornaUsuario()));
    if (core::LeConfiguracao(QStringLiteral("calculo_faturamento")).toString() == QLatin1String("METODO_C"))
        copiaUltimaLiberacao();
}

// Installations invoicing by method C start a new release from the company's newest one.
void TF_LiberacaoPreco::copiaUltimaLiberacao()
{
    auto ultima = dados::primeiraLinha(sql::ultimaLiberacao(), {{QStringLiteral("CODIGO_EMPRESA"), empresaAtual()}});
    // A company without an earlier release keeps just the defaults.
    if (!ultima)
        return;
    // Representative, client, price table and payment condition are carried over. The product and
    // the prices are not in the list and must be entered for each release.
    for (const char* f : {"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                          "CODIGO_ENTIDADE_REPRESENTANTE", "Representante", "CODIGO_ENTIDADE_CLIENTE", "Cliente",
                          "Número Tabela", "Tabela Preço", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"}) {
        // The row found is keyed by upper-case names, so "Número Tabela" is looked up as "NÚMERO
        // TABELA". The names hold accents, hence the conversion from UTF-8.
        const QString nome = QString::fromUtf8(f);
        poe(*MainTable, nome, (*ultima)[nome.toUpper()].value());
    }
}

// Collects the row into a plain structure, lets preGravacaoLiberacao judge it, then writes the
// outcome back into the row about to be posted. The rules receive values and a set of services,
// not the dataset.
void TF_LiberacaoPreco::MainTableBeforePost()
{
    db::Query& q = *MainTable;
    LiberacaoEmGravacao row;
    row.entidadeCliente = campo(q, QStringLiteral("CODIGO_ENTIDADE_CLIENTE"));
    row.entidadeRepresentante = campo(q, QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"));
    row.codigoCliente = campo(q, QStringLiteral("CODIGO_CLIENTE"));
    row.sequencialProduto = campo(q, QStringLiteral("SEQUENCIAL_PRODUTO"));
    row.precoAnterior = campo(q, kPrecoAnterior);
    row.precoLiberado = campo(q, kPrecoLiberado);
    row.numeroTabela = campo(q, QStringLiteral("Número Tabela"));
    row.codigoEmpresa = campo(q, QStringLiteral("CODIGO_EMPRESA"));
    row.sequencialTabela = campo(q, QStringLiteral("SEQUENCIAL_TABELA_PRECO"));
    row.sequencialCondicao = campo(q, QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    row.pesoMinimo = campo(q, QStringLiteral("PESO_MINIMO_LIBERACAO"));
    row.variacaoUnidadeVendida = campo(q, QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).toInt();
    // Compares the current value with the one the field held before this edit, so typing a value
    // and restoring it does not count as a change.
    auto mudou = [&q](const char* f) {
        const db::Field& c = q.fieldByName(QString::fromLatin1(f));
        return !(c.value() == c.oldValue());
    };
    // The reference price depends on the product and the price table. Changing just the released
    // price from 10.00 to 9.50 on an existing release therefore does not ask for a new reference.
    row.recalculaReferencia =
        q.state() == db::DataSetState::Insert || mudou("SEQUENCIAL_PRODUTO") || mudou("SEQUENCIAL_TABELA_PRECO");

    ResultadoGravacao r;
    try {
        r = preGravacaoLiberacao(row, dados::servicosGravacao(tabelaDescentralizada()));
    } catch (const LiberacaoRecusada& e) {
        // A refusal shows its message, moves the focus to the control it names, if it names one,
        // and ends the post. None of the writes below happen, so the row stays as the user left
        // it.
        mostraRecusa(e.recusa);
        if (F_LiberacaoPrecoDetalhe && !e.recusa.foco.isEmpty())
            F_LiberacaoPrecoDetalhe->focaControle(e.recusa.foco);
        abortAction();
    }
    poe(q, QStringLiteral("LIBERADO_PRECO_FORA_ALCADA"), db::Value(r.foraAlcada));
    if (r.registraUsuario)
        poe(q, kUsuario, db::Value(core::RetornaUsuario()));
    // An empty referencia leaves the earlier prices alone. When it is filled, it goes to the
    // display field first, so this step has to stay ahead of the copy to PRECO_ANTERIOR at the
    // end.
    if (r.referencia) {
        poe(q, kPrecoAnterior, db::Value(r.referencia->preco));
        poe(q, QStringLiteral("PRECO_CUSTO_ANTERIOR"), db::Value(r.referencia->precoCusto));
    }
    // Key, code and description are cleared together so that the form cannot show a condition the
    // row no longer has.
    if (r.limpaCondicao) {
        for (const char* f : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento"})
            q.fieldByName(QString::fromUtf8(f)).clear();
    }
    // The stored names the update object writes.
    poe(q, QStringLiteral("PRECO_ANTERIOR"), campo(q, kPrecoAnterior));
    poe(q, QStringLiteral("PRECO_LIBERADO"), campo(q, kPrecoLiberado));
    // The date shown as "Data" is stored as DATA_VENCIMENTO. Without this copy an edited date
    // would stay in the display field alone.
    poe(q, QStringLiteral("DATA_VENCIMENTO"), campo(q, kData));
}

// The formats are set again after every open. Prices show four decimals, so 12.5 reads 12.5000,
// and the commission shows two, so 12.5 reads 12.50.
void TF_LiberacaoPreco::MainTableAfterOpen(db::Query& q)
{
    TF_EntryGrid5::MainTableAfterOpen(q);
    for (const QString& f : {kPrecoAnterior, kPrecoLiberado, QStringLiteral("PRECO_CUSTO_ANTERIOR"),
                             QStringLiteral("PRECO_CUSTO_LIBERADO")})
        q.fieldByName(f).displayFormat = QStringLiteral("##,###,##0.0000");
    q.fieldByName(QStringLiteral("COMISSAO")).displayFormat = QStringLiteral("##,###,##0.00");
}

// Opens the spreadsheet form modally with the insert, update and delete limits of this list, then
// rereads the releases to show what was saved there.
void TF_LiberacaoPreco::SpeedButton1Click()
{
    F_LiberacaoPrecoProduto = ui::Form::create<TF_LiberacaoPrecoProduto>(this);
    F_LiberacaoPrecoProduto->usaDireitos({noInsert(), noUpdate(), noDelete()});
    // Frees the form and nulls the member when the method ends, also when showModal leaves by an
    // exception. It holds a reference to the member, so the member itself is reset and not a copy.
    struct Libera {
        TF_LiberacaoPrecoProduto*& f;
        ~Libera()
        {
            f->free();
            f = nullptr;
        }
    } libera{F_LiberacaoPrecoProduto};
    F_LiberacaoPrecoProduto->showModal();
    MainTable->close();
    MainTable->open();
}

// Grid has to be set before the base handler runs.
void TF_LiberacaoPreco::B_PrintClick()
{
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick();
}

void TF_LiberacaoPreco::DBGrid1TitleClick(int column)
{
    // The base's title sort over every release of the company, still read a page at a time:
    // the key after the clicked column keeps one order from page to page.
    db::Field* f = DBGrid1->columnField(column);
    // A column without a field behind it cannot be sorted, and the list stays as it is.
    if (!f)
        return;
    namespace sort = framework::sort;
    // The name is quoted because column names here can hold spaces and accents, as "Preço
    // Anterior" does.
    const QString ordem = QStringLiteral("ORDER BY ") + sort::quoteIdentifier(sort::serverColumnName(*f)) +
                          QStringLiteral(", ID_LIBERACAO_PRECO");
    QStringList texto = sort::lineSortSql(MainTable->sql(), ordem, sort::WhereMarker::WhenNoWhereMarker);
    // The page clause goes in last because LIMIT and OFFSET must follow ORDER BY.
    texto << sql::paginaLiberacoes();
    sort::reopenWithSql(*MainTable, texto);
}

} // namespace korva::approvals

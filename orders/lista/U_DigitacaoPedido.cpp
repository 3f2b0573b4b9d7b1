// The order list's widgets: filters above, the banded order grid with its footer, the items
// of the focused order below, and the wiring of their events to the list's handlers.
#include "orders/lista/U_DigitacaoPedido.h"
#include "core/U_SEFAZ.h"
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "core/user_preferences.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/digitacao_pedido_sql.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva::orders {

// Builds the order list form and connects its widgets and queries to the form's handlers. The
// constructor sets up the queries, then the filters, then the grid, and wires them last, because
// the wiring uses the pointers made by the earlier steps. FormCreate fills the company combo and
// loads the parameters and permissions that decide which buttons are available; FormShow resets
// the dates and reads settings and preferences. The company chosen in ComboEmpresa is shared
// state, read through empresaAtual whenever a query needs its code. The situation check boxes also
// supply colours to the grid, so filters and rows are tied by position.
TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;

namespace {

// The parent owns the combo. Adding items to an empty combo makes the first one current, while an
// empty list leaves the current index at -1, as with ComboEmpresa until FormCreate fills it.
QComboBox* combo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

// Enter or Tab in the search text runs the search (the key still moves the focus).
class SearchKeys : public QObject {
public:
    SearchKeys(QObject* parent, std::function<void()> fn, std::function<void()> enter)
        : QObject(parent), fn_(std::move(fn)), enter_(std::move(enter))
    {
    }
    // The filter sees a key before the line edit does, so the search runs before the edit reacts
    // to Enter or Tab. Returning false lets the event go on; returning true would swallow typing
    // and focus changes alike.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab)
                ui::guarded(o, fn_);
        } else if (e->type() == QEvent::FocusIn) {
            ui::guarded(o, enter_);
        }
        return false;
    }

private:
    // The callables are stored by value. The lambdas passed by wireHandlers capture the form, so
    // this object must not outlive it; making the form its parent ensures that.
    std::function<void()> fn_, enter_;
};

} // namespace

TF_DigitacaoPedido::TF_DigitacaoPedido(QWidget* parent) : TF_EntryGrid5(parent)
{
    // FormShow passes this object name to CarregaPreferenciasUsuario along with the situation
    // group, so changing it also changes the name under which the user's preferences are asked
    // for.
    setObjectName(QStringLiteral("F_DigitacaoPedido"));
    setWindowTitle(QStringLiteral("Digitação Pedido Venda"));
    resize(1200, 720);
    // The list, its filters and the items below need the whole screen.
    ui::openMaximised(this);

    MainTable->setSql(sql::listaPedidos());
    // A search reads its orders by their keys, a page at a time (the keys' own statement is
    // planned per search): the list's statement is prepared once.
    MainTable->planning = db::Planning::Reused;
    // The totals of the whole list, on every row once its last page is read (null until then).
    for (const char* f : {"VALOR_TOTAL_GERAL", "TOTAL_PESO"})
        MainTable->addCalculatedField(QString::fromLatin1(f), db::DataType::Float);
    MainTable->addCalculatedField(QStringLiteral("TOTAL_PEDIDO"), db::DataType::LargeInt);
    // Every row gets the same three values, taken from totais_ and not from the row itself. A
    // reader of any record therefore finds the totals of the whole list there.
    MainTable->onCalcFields = [this](db::Query& q) {
        q.fieldByName(QStringLiteral("VALOR_TOTAL_GERAL")).setValue(totais_.valor);
        q.fieldByName(QStringLiteral("TOTAL_PESO")).setValue(totais_.peso);
        q.fieldByName(QStringLiteral("TOTAL_PEDIDO")).setValue(totais_.pedidos);
    };
    // Rows can arrive as a further page or through a change of the whole data set, and the end of
    // the list may be reached either way, so both signals lead to the same check.
    connect(MainTable, &db::Query::rowsAppended, this, [this] { ui::guarded(this, [this] { verificaFim(); }); });
    connect(MainTable, &db::Query::dataChanged, this, [this] { ui::guarded(this, [this] { verificaFim(); }); });
    UPD_MainTable = sql::updPedido();
    MainTable->afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    // vSelecao separates a tick of the "Imprime" box from a real edit. Starting an edit clears it,
    // and a change of SELECIONA sets it again in the recordChanged handler. Ticking a box thus
    // goes false, then true, and the flag is true by the time beforePost runs.
    MainTable->beforeEdit = [this](db::Query&) { vSelecao = false; };
    MainTable->beforePost = [this](db::Query& q) { MainTableBeforePost(q); };
    MainTable->afterCancel = [this](db::Query&) { MainTableAfterCancel(); };
    MainTable->beforeDelete = [this](db::Query&) { MainTableBeforeDelete(); };

    Q_ItemPedido = new db::Query(this);
    Q_ItemPedido->setObjectName(QStringLiteral("Q_ItemPedido"));
    Q_ItemPedido->setSql(sql::itensPedido());
    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(sql::empresas());
    DsQ_Empresa = new ui::DataSource(this, Q_Empresa);
    DsQ_Empresa->setObjectName(QStringLiteral("DsQ_Empresa"));
    Q_Parametros = new db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(sql::parametros());
    Q_VerificaPermissao = new db::Query(this);
    Q_VerificaPermissao->setObjectName(QStringLiteral("Q_VerificaPermissao"));
    Q_VerificaPermissao->setSql(sql::verificaPermissao());
    Q_Funcionario = new db::Query(this);
    Q_Funcionario->setObjectName(QStringLiteral("Q_Funcionario"));
    Q_Funcionario->setSql(sql::funcionario());
    Q_Observacoes = new db::Query(this);
    Q_Observacoes->setObjectName(QStringLiteral("Q_Observacoes"));
    Q_Observacoes->setSql(sql::observacoes());
    // Changes to the memos are held in the query's cache and written through UPD_Observacoes. The
    // query receives the address of that member, so the object must stay in place while the query
    // may use it.
    Q_Observacoes->setCachedUpdates(true);
    UPD_Observacoes = sql::updObservacoes();
    Q_Observacoes->setUpdateObject(&UPD_Observacoes);
    // Each post of the memos is applied at once (inside the save's transaction).
    Q_Observacoes->afterPost = [](db::Query& q) {
        q.applyUpdates();
        q.commitUpdates();
    };
    DS_Observacoes = new ui::DataSource(this, Q_Observacoes);
    DS_Observacoes->setObjectName(QStringLiteral("DS_Observacoes"));

    // The form offers cancelling in place of deleting: both delete controls are hidden and
    // B_Cancela is added below. The beforeDelete hook stays set, so it does not depend on these
    // controls being visible.
    B_Exclui->hide();
    Exclui1->setVisible(false);
    B_Cancela = framework::addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                         QStringLiteral("Cancelar Pedido"));
    B_MoverPedido = framework::addToolButton(ToolBar1, QStringLiteral("B_MoverPedido"), QStringLiteral("&Mover"),
                                             QStringLiteral("Mover o pedido para outra Empresa"));
    B_Carregamento = framework::addToolButton(ToolBar1, QStringLiteral("B_Carregamento"),
                                              QStringLiteral("&Gerar Romaneio"), QStringLiteral("Gerar Romaneio"));
    btnExportaExcel = framework::addToolButton(ToolBar1, QStringLiteral("btnExportaExcel"), QStringLiteral("Excel"),
                                               QStringLiteral("Exporta a lista para planilha"));
    // B_Sair is already in the tool bar. Taking it out of the layout does not destroy it, and
    // adding it again puts it after the four new buttons.
    ToolBar1->layout()->removeWidget(B_Sair);
    framework::addToolBarWidget(ToolBar1, B_Sair);

    // The order matters. buildFilters adds its layout to the body before buildGrid adds the grid,
    // which puts the filters on top. wireHandlers connects widgets created by both, so running it
    // earlier would use pointers that are not set yet.
    buildFilters();
    buildGrid();
    wireHandlers();
    wireRelatorios();
}

// These hooks capture this form, while MainTable comes from the base class and can still be in use
// after this destructor has finished. Clearing them stops a late event from calling into a part of
// the object already destroyed.
TF_DigitacaoPedido::~TF_DigitacaoPedido()
{
    MainTable->afterInsert = nullptr;
    MainTable->beforeEdit = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->afterCancel = nullptr;
    MainTable->beforeDelete = nullptr;
    // The global pointer is cleared only if it refers to this form, so destroying one instance
    // does not wipe the pointer to another.
    if (F_DigitacaoPedido == this)
        F_DigitacaoPedido = nullptr;
}

// The filters sit in a six-column grid: row 0 holds company, team and region, row 1 the period,
// row 2 the search, row 3 the situations, and row 4 the price-release box and the selection
// buttons. A new widget needs a free cell or a further row.
void TF_DigitacaoPedido::buildFilters()
{
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    ComboEmpresa = combo(this, QStringLiteral("ComboEmpresa"), {});
    ComboEmpresa->setMinimumWidth(320);
    top->addWidget(ComboEmpresa, 0, 1, 1, 3);
    auto* eqp = new QGroupBox(QStringLiteral("Equipe de Venda"), this);
    eqp->setObjectName(QStringLiteral("pnEquipeVendaTopo"));
    lblEqpVenda = new QLabel(QStringLiteral("-"), eqp);
    lblEqpVenda->setObjectName(QStringLiteral("lblEqpVenda"));
    (new QHBoxLayout(eqp))->addWidget(lblEqpVenda);
    top->addWidget(eqp, 0, 4);
    auto* reg = new QGroupBox(QStringLiteral("Região de Venda"), this);
    reg->setObjectName(QStringLiteral("pnRegiaoVendaTopo"));
    lblRegVenda = new QLabel(QStringLiteral("-"), reg);
    lblRegVenda->setObjectName(QStringLiteral("lblRegVenda"));
    (new QHBoxLayout(reg))->addWidget(lblRegVenda);
    top->addWidget(reg, 0, 5);

    auto* lbPeriodo = new QLabel(QStringLiteral("Período"), this);
    lbPeriodo->setObjectName(QStringLiteral("lbPeriodo"));
    top->addWidget(lbPeriodo, 1, 0);
    ComboPeriodo = combo(this, QStringLiteral("ComboPeriodo"),
                         {QStringLiteral("Hoje"), QStringLiteral("Ontem"), QStringLiteral("Esta Semana"),
                          QStringLiteral("Semana Passada"), QStringLiteral("Este Mês"), QStringLiteral("Mês Passado"),
                          QStringLiteral("Periodo Personalizado")});
    top->addWidget(ComboPeriodo, 1, 1);
    ComboTipoData = combo(this, QStringLiteral("ComboTipoData"), {QStringLiteral("Emitidos"), QStringLiteral("Faturados")});
    top->addWidget(ComboTipoData, 1, 2);
    pnData = new QWidget(this);
    pnData->setObjectName(QStringLiteral("pnData"));
    auto* ld = new QHBoxLayout(pnData);
    ld->setContentsMargins(0, 0, 0, 0);
    Data = framework::addDateEdit(pnData, QStringLiteral("Data"));
    DataFinal = framework::addDateEdit(pnData, QStringLiteral("DataFinal"));
    ld->addWidget(Data);
    ld->addWidget(new QLabel(QStringLiteral("a"), pnData));
    ld->addWidget(DataFinal);
    // The two dates start out of sight but are never blank once the form is created, since
    // FormCreate and FormShow both set them to the server's date.
    pnData->hide();
    top->addWidget(pnData, 1, 3);

    ComboCampo = combo(this, QStringLiteral("ComboCampo"),
                       {QStringLiteral("Número Pedido"), QStringLiteral("Categoria"), QStringLiteral("Romaneio"),
                        QStringLiteral("Cliente"), QStringLiteral("CNPJ/CPF Cliente"), QStringLiteral("Equipe de Venda"),
                        QStringLiteral("Região de Venda")});
    top->addWidget(ComboCampo, 2, 0);
    ComboOperador = combo(this, QStringLiteral("ComboOperador"),
                          {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<>")});
    // Without this line the combo would start on its first entry, "Iniciado". ComboCampo stays on
    // its own first entry, so a fresh form searches for an order number equal to the typed text.
    ComboOperador->setCurrentText(QStringLiteral("="));
    top->addWidget(ComboOperador, 2, 1);
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    top->addWidget(Word_Search, 2, 2);
    buildSearchPanels(top);

    gbSituacoes = new QGroupBox(QStringLiteral("Situações"), this);
    gbSituacoes->setObjectName(QStringLiteral("gbSituacoes"));
    auto* ls = new QHBoxLayout(gbSituacoes);
    // This box and the eight below are children of gbSituacoes because FormShow hands that group
    // to CarregaPreferenciasUsuario. A situation box placed elsewhere would not be inside the
    // group passed there.
    cbSituacoes = new QCheckBox(QStringLiteral("Todas Situações"), gbSituacoes);
    cbSituacoes->setObjectName(QStringLiteral("cbSituacoes"));
    ls->addWidget(cbSituacoes);
    static const char* nomes[] = {"cbIncompletos", "cbPendentes", "cbExpedidos", "cbEmExpedicao",
                                  "cbAprovados",   "cbCancelados", "cbFaturados", "cbReprovados"};
    static const char* legendas[] = {" Incompletos", " Pendentes", " Expedidos", " Em Expedição",
                                     " Aprovados",   " Cancelados", " Faturados", " Reprovados"};
    static const QColor cores[] = {Qt::red,          QColor(30, 144, 255), Qt::darkGreen,  QColor(60, 179, 113),
                                   Qt::blue,         QColor(140, 0, 140),  Qt::gray,       QColor(255, 111, 40)};
    // The three arrays are read in parallel, and the index i goes further than this loop:
    // situacaoClick receives it, and the grid's row style matches it to rules::palavrasSituacao.
    // Reordering the boxes means reordering the arrays and that word list together.
    for (int i = 0; i < 8; ++i) {
        auto* cb = new QCheckBox(QString::fromUtf8(legendas[i]), gbSituacoes);
        cb->setObjectName(QString::fromLatin1(nomes[i]));
        QPalette p = cb->palette();
        // The colour is kept in the box's own palette, and rowStyle reads it back from there.
        // Changing a colour here therefore recolours the matching orders too, except at index 3,
        // which has a separate row colour.
        p.setColor(QPalette::WindowText, cores[i]);
        cb->setPalette(p);
        cbSituacao[size_t(i)] = cb;
        ls->addWidget(cb);
    }
    top->addWidget(gbSituacoes, 3, 0, 1, 5);
    cxButton1 = new QToolButton(this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setText(QStringLiteral("Salvar filtros"));
    top->addWidget(cxButton1, 3, 5);

    pnLiberacao = new QWidget(this);
    pnLiberacao->setObjectName(QStringLiteral("pnLiberacao"));
    auto* ll = new QHBoxLayout(pnLiberacao);
    ll->setContentsMargins(0, 0, 0, 0);
    // The ampersand in the caption is not shown: it makes the following "b" the keyboard shortcut,
    // Alt+B.
    cb_somente_aguardando_liberacao =
        new QCheckBox(QStringLiteral("Somente Pedidos aguardando li&beração de preço"), pnLiberacao);
    cb_somente_aguardando_liberacao->setObjectName(QStringLiteral("cb_somente_aguardando_liberacao"));
    ll->addWidget(cb_somente_aguardando_liberacao);
    top->addWidget(pnLiberacao, 4, 0, 1, 3);

    auto* sel = new QHBoxLayout;
    // Each call appends its button to the row, so the order of the calls below is the order on
    // screen. The buttons belong to the form, and the layout passes to the grid layout at
    // addLayout.
    auto button = [this, sel](const char* name, const char* caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        sel->addWidget(b);
        return b;
    };
    b_SelecionarTodos = button("b_SelecionarTodos", "Selecionar Todos");
    b_DesmarcarTodos = button("b_DesmarcarTodos", "Desmarcar Todos");
    b_InverterSelecao = button("b_InverterSelecao", "Inverter Seleção");
    b_Expandir = button("b_Expandir", "Expandir");
    b_Expandir->setToolTip(QStringLiteral("Mostra os itens de todos os pedidos"));
    b_Retrair = button("b_Retrair", "Retrair");
    b_Retrair->setToolTip(QStringLiteral("Esconde os itens de todos os pedidos"));
    sel->addStretch();
    top->addLayout(sel, 4, 3, 1, 3);
    body()->addLayout(top);
}

// One panel per searchable code (client, sales team, region): its search button and the name
// of the typed code; each shows only for its search field.
void TF_DigitacaoPedido::buildSearchPanels(QGridLayout* top)
{
    // The button and label parameters are references to pointers, so one call fills two members
    // while returning the panel for a third. Passing them by value would leave btnPesquisaCliente,
    // lbCliente and the others unset.
    auto painel = [this](const char* nome, const char* botao, const char* dica, const char* rotulo, QToolButton*& b,
                         QLabel*& l) {
        auto* p = new QWidget(this);
        p->setObjectName(QString::fromLatin1(nome));
        auto* lp = new QHBoxLayout(p);
        lp->setContentsMargins(0, 0, 0, 0);
        b = new QToolButton(p);
        b->setObjectName(QString::fromLatin1(botao));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromUtf8(dica));
        l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(rotulo));
        l->setMinimumWidth(200);
        lp->addWidget(b);
        lp->addWidget(l, 1);
        // A hidden widget takes no room in its layout, so the three panels can share one stretch
        // of row 2 and the visible one moves to its left edge.
        p->hide();
        return p;
    };
    pnPesquisaCliente = painel("pnPesquisaCliente", "btnPesquisaCliente", "Pesquisa cliente", "lbCliente",
                               btnPesquisaCliente, lbCliente);
    pnPesquisaEquipeVenda = painel("pnPesquisaEquipeVenda", "btnPesqEquipeVendas", "Pesquisa equipe de venda",
                                   "lbEquipeVenda", btnPesqEquipeVendas, lbEquipeVenda);
    pnPesquisaRegiaoVenda = painel("pnPesquisaRegiaoVenda", "btnPesqRegiaoVenda", "Pesquisa região de venda",
                                   "lbRegiaoVenda", btnPesqRegiaoVenda, lbRegiaoVenda);
    auto* names = new QHBoxLayout;
    names->addWidget(pnPesquisaCliente);
    names->addWidget(pnPesquisaEquipeVenda);
    names->addWidget(pnPesquisaRegiaoVenda);
    names->addStretch();
    top->addLayout(names, 2, 3, 1, 3);
}

void TF_DigitacaoPedido::buildGrid()
{
    view_Pedido = new ui::DataGrid(this);
    view_Pedido->setObjectName(QStringLiteral("view_Pedido"));
    view_Pedido->setDataSource(DS_MainTable);
    // One row of the column table. An empty format sets no display format, and sum asks for a
    // footer total shown in the column's own format.
    struct Col { const char* field; const char* caption; int width; const char* format; bool sum; };
    // The order here is relied on below: column(0), column(1), column(8) and column(10) are picked
    // by position, and setBands counts from the same positions. Inserting a column in the middle
    // means shifting those numbers as well.
    static const Col cols[] = {
        {"CODIGO_EMPRESA", "Emp.", 35, "", false}, {"NUMERO_PEDIDO", "Nº Pedido", 70, "", false},
        {"SITUACAO_PED", "Situação", 90, "", false},
        {"SEQUENCIAL_ROMANEIO", "Romaneio", 65, "", false}, {"DESCRICAO_CATEGORIA_GRID", "Categoria", 120, "", false},
        {"CODIGO_CLIENTE", "Cliente", 60, "", false}, {"NOME_CLIENTE", "Nome", 200, "", false},
        {"DATA_ENTREGA", "Data Entrega", 80, "dd/mm/yyyy", false}, {"PESO", "Peso Total", 80, "#,##0.000", true},
        {"VALOR_TOTAL_GRID", "Valor Total", 90, "#,##0.00", true}, {"TOTAL_DESCONTOS", "Desconto", 70, "#,##0.00", true},
        {"CODIGO_ENTIDADE_REPRESENTANTE", "Agente Vendas", 70, "", false},
        {"NOME_FANTASIA_REPRESENTANTE", "Nome", 140, "", false}, {"DESCRICAO_TABELA_PRECO", "Tabela de Preço", 120, "", false},
        {"DESCRICAO_CONDICAO_PAGAMENTO", "Condição Pagamento", 120, "", false},
        {"DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", 110, "", false},
        {"REGIAO_VENDA", "Região de Venda", 110, "", false}, {"CGC_CLIENTE", "CNPJ/CPF", 110, "", false},
        {"TIPO_PESSOA", "Tipo Pessoa", 70, "", false}, {"CLIENTE_CEP", "CEP", 70, "", false},
        {"CLIENTE_CIDADE", "Cidade", 110, "", false}, {"CLIENTE_UF", "UF", 30, "", false},
        {"DATA_FATURAMENTO", "Data", 80, "dd/mm/yyyy", false}, {"NR_NF", "Nota Fiscal", 70, "", false},
        {"ESPECIE", "Espécie", 50, "", false}, {"SERIE", "Série", 40, "", false}, {"SITUACAO_NF", "Situação", 80, "", false},
        {"MODELO_NF", "Modelo", 45, "", false},
        {"DATA_CRIACAO_TRATADA", "Data", 110, "dd/mm/yyyy hh:nn", false}, {"USUARIO_DIGITACAO", "Usuário", 90, "", false},
        {"DATA_ALTERACAO", "Data", 110, "dd/mm/yyyy hh:nn", false}, {"USUARIO_ALTERACAO", "Usuário", 90, "", false},
        {"DATA_CANCELAMENTO", "Data", 80, "dd/mm/yyyy", false}, {"USUARIO_CANCELAMENTO", "Usuário", 90, "", false},
    };
    {
        // The titles and widths are measured once, for the whole list of columns.
        ui::DataGrid::ColumnBatch lote(*view_Pedido);
        for (const Col& c : cols) {
            // Field names are plain ASCII, but captions hold accented letters such as "Situação",
            // so they are decoded as UTF-8. Reading them as Latin-1 would show garbled text.
            auto& gc = view_Pedido->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
            gc.displayFormat = QString::fromLatin1(c.format);
            if (c.sum) {
                gc.footerSum = true;
                gc.footerFormat = gc.displayFormat;
            }
        }
        // Footers count each order once (the second row of an order with two invoices adds nothing).
        view_Pedido->column(8).footerField = QStringLiteral("PESO_GRID");
        // Columns 8 and 10 show PESO and TOTAL_DESCONTOS in the rows but add up a different field
        // in the footer. Column 9 needs no such override, because it already shows
        // VALOR_TOTAL_GRID and sums that.
        view_Pedido->column(10).footerField = QStringLiteral("DESCONTOS_GRID");
        // Adding up company codes has no meaning. The sum is switched on only to get a footer
        // cell, and the callback ignores the number and returns a fixed label for the count beside
        // it.
        view_Pedido->column(0).footerSum = true;
        view_Pedido->column(0).footerTextOf = [](double) { return QStringLiteral("Quantidade->"); };
        view_Pedido->column(1).footerSum = true;
        view_Pedido->column(1).footerField = QStringLiteral("QTD_PEDIDOS");
        // The count arrives as a double. Converting it to an integer first keeps large counts
        // readable: 1000000 prints as "1000000 Pedidos", where the default double format would
        // give "1e+06". A count of zero leaves the cell blank.
        view_Pedido->column(1).footerTextOf = [](double n) {
            return n == 0 ? QString() : QString::number(qint64(n)) + QStringLiteral(" Pedidos");
        };
        {
            // This column is added after the table, so it has position 34, which the last band
            // relies on. It is explicitly made editable, because ticking it changes SELECIONA in
            // the record.
            auto& imp = view_Pedido->addColumn(QStringLiteral("SELECIONA"), QStringLiteral("Imprime"), 55);
            imp.checkBox = true;
            imp.readOnly = false;
        }
    }   // the batch's end lays the columns out
    // Each band gives a caption, its first column and its number of columns. The bands must follow
    // on without gaps: "Pedido" starts at 3 with 8 columns and ends at 10, so the next starts at
    // 11. The last one covers column 34 alone, which makes 35 in all.
    view_Pedido->setBands({{QString(), 0, 3}, {QStringLiteral("Pedido"), 3, 8}, {QStringLiteral("Condições Comerciais"), 11, 5},
                           {QStringLiteral("Cliente"), 16, 6}, {QStringLiteral("Faturamento"), 22, 6},
                           {QStringLiteral("Criação"), 28, 2}, {QStringLiteral("Alteração"), 30, 2},
                           {QStringLiteral("Cancelamento"), 32, 2}, {QString(), 34, 1}});
    // The footers of a list whose last pages are still being read say so.
    view_Pedido->footerPendingText = QStringLiteral("Calculando...");
    view_Pedido->setFooterVisible(true);
    view_Pedido->setFilterRowVisible(true);
    view_Pedido->setMultiSelect(true);
    // A second name for the same grid, not a second widget: a change made through either pointer
    // shows in both.
    cxGridBandTV = view_Pedido;
    {
        // The focused and selected rows: white on navy.
        QPalette pal = view_Pedido->palette();
        pal.setColor(QPalette::Highlight, QColor(10, 36, 106));
        pal.setColor(QPalette::HighlightedText, Qt::white);
        view_Pedido->setPalette(pal);
    }
    // Each order in the colour of its status word; odd rows (as shown) on light grey; selected
    // rows white on navy. Items are drawn plainly.
    view_Pedido->rowStyle = [this](int row, ui::RowStyle& style) {
        // The word is read from the row being drawn, not from the focused record. If the field is
        // missing, the word stays empty instead of a null pointer being followed.
        db::Field* f = MainTable->findField(QStringLiteral("SITUACAO_PED"));
        const QString palavra = f ? MainTable->valueAt(row, f->index()).toString() : QString();
        // The position of the matching word selects the check box whose colour is used, so the
        // word list may not be longer than cbSituacao. Index 3 is the exception: it takes a
        // brighter green than its box, " Em Expedição".
        for (size_t i = 0; i < rules::palavrasSituacao.size(); ++i)
            if (rules::palavrasSituacao[i] == palavra)
                style.foreground = i == 3 ? QColor(0, 255, 128) : cbSituacao[i]->palette().color(QPalette::WindowText);
        if (view_Pedido->shownPosition(row) % 2 == 1)
            style.background = QColor(244, 244, 244);
        if (view_Pedido->isRecordSelected(row)) {
            style.foreground = Qt::white;
            style.background = QColor(10, 36, 106);
        }
    };

    // The items hang below their order by equal SEQUENCIAL_PEDIDO on both sides. Q_ItemPedido must
    // already exist here, which is why the constructor creates the queries before it calls
    // buildGrid.
    ui::GridDetailLevel itens;
    itens.query = Q_ItemPedido;
    itens.masterField = QStringLiteral("SEQUENCIAL_PEDIDO");
    itens.detailField = QStringLiteral("SEQUENCIAL_PEDIDO");
    struct ColItem { const char* field; const char* caption; int width; const char* format; bool sum; };
    static const ColItem colsItem[] = {
        {"CODIGO_PRODUTO", "Produto", 70, "", false}, {"NOME", "Descrição", 220, "", false},
        {"QUANTIDADE", "Quantidade", 80, "#,##0.000", true}, {"PESO_LIQUIDO", "Peso", 80, "#,##0.000", true},
        {"TIPO_UNIDADE", "Und.", 45, "", false}, {"VALOR_UNITARIO", "Unitário", 80, "#,##0.0000", false},
        {"VALOR_TOTAL", "Total", 90, "#,##0.00", true}, {"QUANTIDADE_ORIGINAL", "Qtde Original", 90, "#,##0.000", true},
    };
    for (const ColItem& c : colsItem) {
        ui::GridColumn col;
        col.fieldName = QString::fromLatin1(c.field);
        col.caption = QString::fromUtf8(c.caption);
        col.width = c.width;
        col.displayFormat = QString::fromLatin1(c.format);
        col.footerSum = c.sum;
        col.footerFormat = col.displayFormat;
        itens.columns.push_back(col);
    }
    // The level is moved into the grid, so itens must be complete by now; columns pushed after
    // this line would not reach the grid.
    view_Pedido->setDetailLevel(std::move(itens));
    body()->addWidget(view_Pedido, 1);
}

void TF_DigitacaoPedido::wireHandlers()
{
    // The handler tests the enabled state itself, so a disabled button does nothing however the
    // click arrives. For B_Cancela this upholds the CANCELAR_PEDIDO permission applied in
    // FormCreate.
    ui::onClick(B_Cancela, [this] {
        if (B_Cancela->isEnabled())
            B_CancelaClick();
    });
    ui::onClick(B_MoverPedido, [this] {
        if (B_MoverPedido->isEnabled())
            B_MoverPedidoClick();
    });
    ui::onClick(B_Carregamento, [this] {
        if (B_Carregamento->isEnabled())
            B_CarregamentoClick();
    });
    ui::onClick(btnExportaExcel, [this] { btnExportaExcelClick(); });
    ui::onClick(b_SelecionarTodos, [this] { DefineSelecaoTodos(1); });
    ui::onClick(b_DesmarcarTodos, [this] { DefineSelecaoTodos(0); });
    ui::onClick(b_InverterSelecao, [this] { InverteSelecao(); });
    ui::onClick(cxButton1, [this] { cxButton1Click(); });
    ui::onClick(b_Expandir, [this] { b_ExpandirClick(); });
    ui::onClick(b_Retrair, [this] { b_RetrairClick(); });
    ui::onClick(btnPesquisaCliente, [this] { btnPesquisaClienteClick(); });
    ui::onClick(btnPesqEquipeVendas, [this] { btnPesqEquipeVendasClick(); });
    ui::onClick(btnPesqRegiaoVenda, [this] { btnPesqRegiaoVendaClick(); });
    ui::onClick(cb_somente_aguardando_liberacao, [this] { B_LocalizaClick(); });
    ui::onClick(cbSituacoes, [this] { cbSituacoesClick(); });
    // The index is captured by value. A reference would point to a loop variable that no longer
    // exists when the box is clicked.
    for (int i = 0; i < 8; ++i)
        ui::onClick(cbSituacao[size_t(i)], [this, i] { situacaoClick(i); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex.
    // FormCreate can therefore select a company without starting this handler, and has to call
    // reloadCompany itself.
    connect(ComboEmpresa, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { ComboEmpresaCloseUp(); }); });
    connect(ComboPeriodo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { ComboPeriodoCloseUp(); }); });
    connect(ComboCampo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { ComboCampoCloseUp(); }); });
    // textEdited reports typing but not setText, so text set by code does not reach
    // Word_SearchChange.
    connect(Word_Search, &QLineEdit::textEdited, this, [this] { ui::guarded(this, [this] { Word_SearchChange(); }); });
    // editingFinished comes on Enter as well as on loss of focus. Pressing Enter thus runs
    // Word_SearchKeyDown first, through the event filter, and then Word_SearchExit.
    connect(Word_Search, &QLineEdit::editingFinished, this, [this] { ui::guarded(this, [this] { Word_SearchExit(); }); });
    Word_Search->installEventFilter(
        new SearchKeys(this, [this] { Word_SearchKeyDown(); }, [this] { Word_SearchEnter(); }));
    // A double-click on an order (not on its items) opens it.
    connect(view_Pedido, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (view_Pedido->rowKind(i.row()) == ui::GridRowKind::Record)
            ui::guarded(this, [this] { view_PedidoCellDblClick(); });
    });
    connect(MainTable, &db::Query::scrolled, this, [this] { view_PedidoFocusedRecordChanged(); });
    connect(view_Pedido, &ui::DataGrid::titleClicked, this,
            [this](int c) { ui::guarded(this, [this, c] { clicaTitulo(c); }); });
    // The "Imprime" box of a row: the post that follows only toggles the print selection.
    connect(MainTable, &db::Query::recordChanged, this, [this](db::Field* f) {
        // The signal may carry no field, so the pointer is tested before its name is read. Changes
        // to other fields leave vSelecao as it is.
        if (f && f->fieldName() == QStringLiteral("SELECIONA"))
            vSelecao = true;
    });
    // Both connections are made in the constructor, before FormCreate opens the query, so the
    // first opening already sets the caption and the dispatch flag.
    Q_Empresa->afterOpen = [this](db::Query&) { Q_EmpresaAfterOpen(); };
    connect(Q_Empresa, &db::Query::scrolled, this, [this] { Q_EmpresaAfterScroll(); });
}

// The client-name column is captioned by the name kind of the company the list opens on.
void TF_DigitacaoPedido::Q_EmpresaAfterOpen()
{
    // The column is looked up by field name, so this keeps working if the column order changes. An
    // absent column or an empty company list leaves the designed caption "Nome".
    const int c = view_Pedido->columnIndex(QStringLiteral("NOME_CLIENTE"));
    if (c >= 0 && !Q_Empresa->isEmpty()) {
        view_Pedido->column(c).caption = Q_Empresa->fieldByName(QStringLiteral("DESC_NOME_CLIENTE")).asString();
        view_Pedido->columnsChanged();
    }
    // Called directly so that the flag is also set when the query opens empty, in which case it
    // becomes false.
    Q_EmpresaAfterScroll();
}

void TF_DigitacaoPedido::Q_EmpresaAfterScroll()
{
    ProcessoSimplificadoExpedicaoManual =
        !Q_Empresa->isEmpty() && Q_Empresa->fieldByName(QStringLiteral("EXPEDICAO_MANUAL_SIMPLIFICADA")).asInteger() != 0;
}

void TF_DigitacaoPedido::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    // Keeps the item statement as it stands now; FormShow takes it again each time the form is
    // shown.
    SqlItemPedido = Q_ItemPedido->sql();
    Q_Empresa->open();
    // The company code travels as the item's data, and empresaAtual reads it back from there. The
    // loop leaves the query past its last row, so the locate further down has to bring it to the
    // chosen company.
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        ComboEmpresa->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                              Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
    // findData gives -1 when the user's company is not in the list, and the next lines then fall
    // back to the first entry. With no companies at all nothing is selected, and empresaAtual
    // returns 0.
    ComboEmpresa->setCurrentIndex(ComboEmpresa->findData(core::RetornaEmpresa().toInt64()));
    if (ComboEmpresa->currentIndex() < 0 && ComboEmpresa->count() > 0)
        ComboEmpresa->setCurrentIndex(0);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), {db::Value(empresaAtual())});
    MainTableOriginal = MainTable->sql();
    F_SEFAZ = new core::TF_SEFAZ(this);
    validarGravacaoPedido = true;
    // Today is taken from the server, so a workstation with a wrong clock still starts on the
    // right day.
    const QDate hoje = core::RetornaDataServidor().date();
    Data->setDate(hoje);
    DataFinal->setDate(hoje);
    reloadCompany();
    // This has to come after reloadCompany, which opens the permission query. Before that, flag
    // returns false and the button would be disabled for everyone.
    B_Cancela->setEnabled(flag("CANCELAR_PEDIDO"));
    vGerarRomaneioPedido = core::LeConfiguracao(QStringLiteral("gerar_romaneio_pedido")).toInt();
    B_Carregamento->setVisible(vGerarRomaneioPedido != 0);
}

// With no current entry the data is an invalid variant, which converts to 0, so callers get 0 and
// not an error.
qint64 TF_DigitacaoPedido::empresaAtual() const
{
    return ComboEmpresa->currentData().toLongLong();
}

// Reads again what depends on the company: the query is closed, given the new code and reopened,
// so that no row of the previous company remains. A company without a parameter row gets an empty
// filter text.
void TF_DigitacaoPedido::reloadCompany()
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(empresaAtual()));
    Q_Parametros->open();
    vFiltro_digitacao_pedido =
        Q_Parametros->isEmpty() ? QString() : Q_Parametros->fieldByName(QStringLiteral("FILTRO_DIGITACAO_PEDIDO")).asString();
    BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario()
{
    Q_VerificaPermissao->close();
    // The user's row by equal name: a LIKE pattern would let "_" or "%" in a name match others.
    Q_VerificaPermissao->paramByName(QStringLiteral("USUARIO")).setAsString(core::RetornaUsuario());
    Q_VerificaPermissao->open();
}

// Refuses unless the permission is clearly given: a closed query, a user without a row, or a value
// other than 1, such as 0 or 2, all give false. The name must be a field of the permission query.
bool TF_DigitacaoPedido::flag(const char* name) const
{
    if (!Q_VerificaPermissao->active() || Q_VerificaPermissao->isEmpty())
        return false;
    return Q_VerificaPermissao->fieldByName(QString::fromLatin1(name)).asInteger() == 1;
}

void TF_DigitacaoPedido::FormShow()
{
    SqlItemPedido = Q_ItemPedido->sql();
    origem = QStringLiteral("CA");
    const QDate hoje = core::RetornaDataServidor().date();
    // The dates go back to today at each showing, so a form that is hidden and shown again does
    // not keep the earlier period.
    Data->setDate(hoje);
    DataFinal->setDate(hoje);
    TF_EntryGrid5::FormShow();
    Log.clear();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(empresaAtual()));
    v_controla_numeracao_pedido = core::LeConfiguracao(QStringLiteral("controla_numeracao_pedido")).toInt();
    vCalculoFaturamento = core::LeConfiguracao(QStringLiteral("calculo_faturamento")).toString();
    Q_Funcionario->close();
    Q_Funcionario->paramByName(QStringLiteral("USUARIO")).setAsString(core::RetornaUsuario());
    Q_Funcionario->open();
    // The box is unticked before its panel may be hidden. Otherwise a tick from an earlier showing
    // could remain set where the user cannot see or clear it.
    cb_somente_aguardando_liberacao->setChecked(false);
    // The panel shows only for a user with an employee row whose PERMITE_LIBERAR_PRECO_VENDA is 1.
    // The empty test comes first, so no field is read from a missing row.
    pnLiberacao->setVisible(!Q_Funcionario->isEmpty() &&
                            Q_Funcionario->fieldByName(QStringLiteral("PERMITE_LIBERAR_PRECO_VENDA")).asInteger() == 1);
    ChamadaTelaDetalhe = false;
    // Preferences are a convenience, so a failure to load them must not stop the form from
    // opening. This comes last, and an exception here skips none of the other settings.
    try {
        core::CarregaPreferenciasUsuario(objectName(), gbSituacoes);
    } catch (const std::exception&) {
        // The boxes stay as designed.
    }
}

void TF_DigitacaoPedido::FormDestroy()
{
    TF_EntryGrid5::FormDestroy();
    delete F_SEFAZ;
    // Deleting a null pointer does nothing, so resetting it makes a second call harmless and
    // leaves no pointer to a destroyed object.
    F_SEFAZ = nullptr;
}

} // namespace korva::orders

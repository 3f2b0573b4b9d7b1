// The release spreadsheet's widgets, wiring and showing.
#include "approvals/liberacao/U_LiberacaoPrecoProduto.h"
#include "approvals/liberacao/liberacao_planilha_sql.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "core/framework/NumEdit.h"
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

namespace korva::approvals {

namespace {

// Runs a handler when the focus leaves a widget.
class AoSair : public QObject {
public:
    // The filter is a child of the widget it watches, so Qt deletes the two together. That is why
    // wire() can create it with a bare new and keep no pointer.
    AoSair(QWidget* w, QObject* ctx, std::function<void()> fn) : QObject(w), ctx_(ctx), fn_(std::move(fn))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt also sends FocusOut when the window loses activation or a popup opens, so the handler
        // can run without the user having moved to another field and must bear being repeated.
        if (e->type() == QEvent::FocusOut)
            ui::guarded(ctx_, fn_);
        // Returning false lets the widget handle the event itself; true would swallow it and upset
        // its own focus handling.
        return false;
    }

private:
    QObject* ctx_;
    std::function<void()> fn_;
};

// Tells of keys released in a widget.
class AoSoltarTecla : public QObject {
public:
    // Owned by the watched widget, in the same way as AoSair.
    AoSoltarTecla(QWidget* w, QObject* ctx, std::function<void(int)> fn) : QObject(w), ctx_(ctx), fn_(std::move(fn))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            // The cast is valid because a KeyRelease event is a QKeyEvent. The key code is copied
            // out so that the handler does not depend on the event.
            const int key = static_cast<QKeyEvent*>(e)->key();
            ui::guarded(ctx_, [this, key] { fn_(key); });
        }
        return false;
    }

private:
    QObject* ctx_;
    std::function<void(int)> fn_;
};

// The object name is what findChild and focus-by-name lookups go by. Without a hint, the caption
// doubles as the tooltip, as for b_execute.
QToolButton* botao(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    return b;
}

// Starts without text; the label is filled in later, for example with the name that belongs to a
// typed code.
QLabel* rotulo(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds the form in dependency order: queries and their callbacks, the data source, the widgets,
// then the wiring. No query is opened here; FormShow loads the companies and makes the first call
// to b_executeClick.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_LiberacaoPrecoProduto"));
    setWindowTitle(QStringLiteral("Planilha de Liberação"));
    resize(1000, 640);
    QEmpresa = new db::Query(this);
    QEmpresa->setObjectName(QStringLiteral("QEmpresa"));
    QEmpresa->setSql(sql::empresasPlanilha());
    Q_Parametros = new db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(sql::parametros());
    Q_Produtos = new db::Query(this);
    Q_Produtos->setObjectName(QStringLiteral("Q_Produtos"));
    Q_Produtos->setSql(sql::produtosPlanilha());
    // Grid posts write nothing by themselves: the save block does.
    Q_Produtos->setCachedUpdates(true);
    Q_Produtos->setUpdateObject(&UPD_Produtos);
    Q_Produtos->afterOpen = [this](db::Query&) { Q_ProdutosAfterOpen(); };
    Q_Produtos->afterScroll = [this](db::Query&) { Q_ProdutosAfterScroll(); };
    Q_Produtos->afterInsert = [this](db::Query&) { Q_ProdutosAfterInsert(); };
    Q_Produtos->beforePost = [this](db::Query&) { Q_ProdutosBeforePost(); };
    Q_Produtos->afterPost = [](db::Query& q) { q.commitUpdates(); };
    // Must exist before buildGrid, which hands it to the grid.
    DataSource1 = new ui::DataSource(this, Q_Produtos);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    buildHeader();
    buildGrid();
    wire();
}

// Q_Produtos is a child of the form and is deleted by the QObject base after this body has run.
// Its callbacks capture the form, so they are dropped first; otherwise a late dataset event would
// call methods of an object already partly destroyed.
TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto()
{
    Q_Produtos->afterOpen = nullptr;
    Q_Produtos->afterScroll = nullptr;
    Q_Produtos->afterInsert = nullptr;
    Q_Produtos->beforePost = nullptr;
    Q_Produtos->afterPost = nullptr;
}

// Lays the filters out in a grid with caption, field, search button and resolved name in columns 0
// to 3; the Execute button sits in column 4 beside the dates.
void TF_LiberacaoPrecoProduto::buildHeader()
{
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    dblEmpresa = new QComboBox(this);
    dblEmpresa->setObjectName(QStringLiteral("dblEmpresa"));
    dblEmpresa->setMinimumWidth(300);
    g->addWidget(dblEmpresa, 0, 1, 1, 3);
    // Client and representative codes are whole numbers, hence no decimals.
    auto numero = [this](const char* name) {
        auto* n = new framework::TNumEdit(this);
        n->setObjectName(QString::fromLatin1(name));
        n->setDecimals(0);
        n->setMaximumWidth(100);
        return n;
    };
    // NumEdit3 and NumEdit4 are made here as plain line edits despite their names, so table and
    // condition codes may hold any text.
    auto texto = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(100);
        return e;
    };
    // Row 0 holds the company. The four calls to linha fill rows 1 to 4 and leave r at 5 for the
    // check box, whose r++ puts the dates on row 6. The lambda captures r by reference, so the
    // order of the calls is the order on screen.
    int r = 1;
    auto linha = [&](const QString& legenda, QWidget* edit, QToolButton* busca, QLabel* nome) {
        g->addWidget(new QLabel(legenda, this), r, 0);
        g->addWidget(edit, r, 1);
        g->addWidget(busca, r, 2);
        g->addWidget(nome, r, 3);
        ++r;
    };
    NumEdit2 = numero("NumEdit2");
    SpeedButton8 = botao(this, "SpeedButton8", QStringLiteral("..."), QStringLiteral("Pesquisa Clientes"));
    Label5 = rotulo(this, "Label5");
    linha(QStringLiteral("Cliente"), NumEdit2, SpeedButton8, Label5);
    NumEdit1 = numero("NumEdit1");
    SpeedButton2 = botao(this, "SpeedButton2", QStringLiteral("..."), QStringLiteral("Pesquisa Representantes"));
    Label2 = rotulo(this, "Label2");
    linha(QStringLiteral("Representante"), NumEdit1, SpeedButton2, Label2);
    NumEdit3 = texto("NumEdit3");
    SpeedButton3 = botao(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Pesquisa Tabela de Preços"));
    Label6 = rotulo(this, "Label6");
    linha(QStringLiteral("Tabela de Preço"), NumEdit3, SpeedButton3, Label6);
    NumEdit4 = texto("NumEdit4");
    SpeedButton4 = botao(this, "SpeedButton4", QStringLiteral("..."), QStringLiteral("Pesquisa Condições de Pagamento"));
    Label9 = rotulo(this, "Label9");
    linha(QStringLiteral("Condição"), NumEdit4, SpeedButton4, Label9);
    CheckBox1 = new QCheckBox(QStringLiteral("Rede"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(CheckBox1, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), r, 0);
    AdrockDateTimeEdit1 = framework::addDateEdit(this, QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = framework::addDateEdit(this, QStringLiteral("AdrockDateTimeEdit2"));
    g->addWidget(AdrockDateTimeEdit1, r, 1);
    // Spans columns 2 and 3 and is left-aligned, so the wide name column does not stretch it.
    g->addWidget(AdrockDateTimeEdit2, r, 2, 1, 2, Qt::AlignLeft);
    b_execute = botao(this, "b_execute", QStringLiteral("Execute"));
    g->addWidget(b_execute, r, 4);
    body()->addLayout(g);
}

// Creates the product grid with its buttons. Columns must be added and configured before
// columnsChanged is called, and the grid must exist before wire() connects to its selection model.
void TF_LiberacaoPrecoProduto::buildGrid()
{
    gbProdutos = new QGroupBox(QStringLiteral(" Produtos "), this);
    gbProdutos->setObjectName(QStringLiteral("gbProdutos"));
    auto* l = new QGridLayout(gbProdutos);
    DTVProduto = new ui::DataGrid(gbProdutos);
    DTVProduto->setObjectName(QStringLiteral("DTVProduto"));
    DTVProduto->setDataSource(DataSource1);
    // Returns the new column by reference so that a display format or check box can be set in the
    // same statement. Code, minimum weight, released price, the two check boxes and the commission
    // are editable; description and table price are read-only.
    auto coluna = [this](const char* f, const QString& caption, int width, bool editavel) -> ui::GridColumn& {
        ui::GridColumn& c = DTVProduto->addColumn(QString::fromLatin1(f), caption, width);
        c.readOnly = !editavel;
        // With this off for the columns, an edited row may still be unposted when the user leaves,
        // which is why B_SairClick calls postaPendente.
        c.postOnEdit = false;
        return c;
    };
    coluna("CODIGO_PRODUTO", QStringLiteral("Código"), 80, true);
    coluna("DESCRICAO", QStringLiteral("Descrição"), 260, false);
    coluna("PESO_MINIMO_LIBERACAO", QStringLiteral("Peso Mínimo"), 90, true).displayFormat = QStringLiteral("###,##0.000");
    coluna("PRECO_ANTERIOR", QStringLiteral("Preço Tabela"), 90, false);
    coluna("PRECO_LIBERADO", QStringLiteral("Preço Liberado"), 90, true);
    coluna("VENDA_LIBERADA", QStringLiteral("Forçar Venda Liberada"), 90, true).checkBox = true;
    coluna("ALTERA_COMISSAO", QString(), 30, true).checkBox = true;
    coluna("COMISSAO", QStringLiteral("Comissão"), 80, true);
    // Called after the last column has its settings, so the grid is told of the finished set.
    DTVProduto->columnsChanged();
    l->addWidget(DTVProduto, 0, 0, 4, 1);
    NovoRegistro = botao(gbProdutos, "NovoRegistro", QStringLiteral("Clique aqui para incluir um novo registro"));
    l->addWidget(NovoRegistro, 4, 0);
    B_Adiciona = botao(gbProdutos, "B_Adiciona", QStringLiteral("&Incluir"));
    B_Exclui = botao(gbProdutos, "B_Exclui", QStringLiteral("&Excluir"));
    // Starts disabled, as no row has been loaded yet.
    B_Exclui->setEnabled(false);
    b_produtos = botao(gbProdutos, "b_produtos", QStringLiteral("&Produtos Padrão"), QStringLiteral("Produtos Padrão"));
    l->addWidget(B_Adiciona, 0, 1);
    l->addWidget(B_Exclui, 1, 1);
    l->addWidget(b_produtos, 2, 1);
    // The stretch factor of 1 gives the grid the spare height of the form; Panel1 below it gets
    // none.
    body()->addWidget(gbProdutos, 1);
    Panel1 = rotulo(this, "Panel1");
    body()->addWidget(Panel1);
}

// Connects widgets to handlers once they all exist. Signals connected by hand go through
// ui::guarded where they call a handler directly; those that merely click a button rely on that
// button's own onClick connection.
void TF_LiberacaoPrecoProduto::wire()
{
    new AoSair(NumEdit2, this, [this] { NumEdit2Exit(); });
    new AoSair(NumEdit1, this, [this] { NumEdit1Exit(); });
    new AoSair(NumEdit3, this, [this] { NumEdit3Exit(); });
    new AoSair(NumEdit4, this, [this] { NumEdit4Exit(); });
    // Only the second date reloads on exit; a change to the first takes effect at the next call to
    // b_executeClick.
    new AoSair(AdrockDateTimeEdit2, this, [this] { AdrockDateTimeEdit2Exit(); });
    auto f3 = [this](QWidget* e, QToolButton* b) {
        // WidgetShortcut limits F3 to the field that has the focus. With a wider context the four
        // shortcuts would be ambiguous, and Qt would activate none of them normally.
        auto* s = new QShortcut(QKeySequence(Qt::Key_F3), e, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    f3(NumEdit2, SpeedButton8);
    f3(NumEdit1, SpeedButton2);
    f3(NumEdit3, SpeedButton3);
    f3(NumEdit4, SpeedButton4);
    ui::onClick(SpeedButton8, [this] { SpeedButton8Click(); });
    ui::onClick(SpeedButton2, [this] { SpeedButton2Click(); });
    ui::onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    ui::onClick(SpeedButton4, [this] { SpeedButton4Click(); });
    ui::onClick(b_execute, [this] { b_executeClick(); });
    ui::onClick(B_Adiciona, [this] { B_AdicionaClick(); });
    ui::onClick(NovoRegistro, [this] { B_AdicionaClick(); });
    ui::onClick(B_Exclui, [this] { B_ExcluiClick(); });
    ui::onClick(b_produtos, [this] { b_produtosClick(); });
    ui::onClick(CheckBox1, [this] { CheckBox1Click(); });
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so filling
    // the list in FormShow does not trigger a reload.
    connect(dblEmpresa, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ui::guarded(this, [this] { dblEmpresaClick(); }); });
    connect(DTVProduto, &QTableView::doubleClicked, this, [this](const QModelIndex&) { SpeedButton8->click(); });
    // A Qt view gets a new selection model when its model is replaced, so this connection holds
    // for the model in place now. Keep it after buildGrid has attached the data source.
    connect(DTVProduto->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ui::guarded(this, [this] { DTVProdutoFocusedItemChanged(); }); });
    auto* menu = PopupMenu3;
    framework::addMenuItem(this, menu, QStringLiteral("Execute1"), QStringLiteral("Execute"), QKeySequence(Qt::Key_F9));
    // The action is found by the object name given to addMenuItem, so the two strings must match;
    // with a mismatch findChild returns null and the menu entry does nothing. The action clicks
    // the button, so menu, shortcut and button share one path.
    connect(findChild<QAction*>(QStringLiteral("Execute1")), &QAction::triggered, this, [this] { b_execute->click(); });
    framework::addMenuItem(this, menu, QStringLiteral("Incluir1"), QStringLiteral("&Incluir"),
                           QKeySequence(Qt::CTRL | Qt::Key_Insert));
    connect(findChild<QAction*>(QStringLiteral("Incluir1")), &QAction::triggered, this, [this] { B_Adiciona->click(); });
    framework::addMenuItem(this, menu, QStringLiteral("Excluir1"), QStringLiteral("&Excluir"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(findChild<QAction*>(QStringLiteral("Excluir1")), &QAction::triggered, this, [this] {
        // Keeps Ctrl+Delete without effect while the button is disabled.
        if (B_Exclui->isEnabled())
            B_Exclui->click();
    });
    framework::addMenuItem(this, menu, QStringLiteral("ProdutosPadrao1"), QStringLiteral("&Produtos Padrão"));
    connect(findChild<QAction*>(QStringLiteral("ProdutosPadrao1")), &QAction::triggered, this, [this] { b_produtos->click(); });
    new AoSoltarTecla(DTVProduto, this, [this](int key) { FormKeyUp(key); });
}

// Gives 0 when no company is selected, so callers need not deal with the combo's index of -1.
qint64 TF_LiberacaoPrecoProduto::empresaCaixa() const
{
    return dblEmpresa->currentIndex() < 0 ? 0 : dblEmpresa->currentData().toLongLong();
}

void TF_LiberacaoPrecoProduto::FormShow()
{
    TF_Single_Form5::FormShow();
    // Read first because it selects the company in the combo further down.
    v_codigo_empresa = core::RetornaEmpresa().toDouble();
    // Both dates start at the server's day, not the workstation's, and are set before the first
    // load.
    const QDate hoje = core::RetornaDataServidor().date();
    AdrockDateTimeEdit1->setDate(hoje);
    AdrockDateTimeEdit2->setDate(hoje);
    // Closing first makes each showing read the companies afresh; clearing the combo then prevents
    // duplicates when the form is shown again.
    QEmpresa->close();
    QEmpresa->open();
    dblEmpresa->clear();
    for (QEmpresa->first(); !QEmpresa->eof(); QEmpresa->next())
        dblEmpresa->addItem(QEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                            QEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
    // The code is cast to qint64, the type stored with the items. If the company is not in the
    // list, findData returns -1, nothing is selected and empresaCaixa gives 0.
    dblEmpresa->setCurrentIndex(dblEmpresa->findData(qint64(v_codigo_empresa)));
    // Called explicitly because selecting the company in code emits no activated signal; it must
    // follow the dates and the selection.
    b_executeClick();
    dblEmpresa->setFocus(Qt::OtherFocusReason);
    // Cleared last so that no text set during the load remains on the panel.
    Panel1->clear();
}

void TF_LiberacaoPrecoProduto::dblEmpresaClick() { b_executeClick(); }
void TF_LiberacaoPrecoProduto::AdrockDateTimeEdit2Exit() { b_executeClick(); }

// The pending row is dealt with before the base class handles the exit. If postaPendente throws,
// the base call is not reached and the form stays open.
void TF_LiberacaoPrecoProduto::B_SairClick()
{
    postaPendente();
    TF_Single_Form5::B_SairClick();
}

} // namespace korva::approvals

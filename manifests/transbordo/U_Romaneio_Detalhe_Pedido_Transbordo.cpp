/*
 * Builds the window where orders or invoices are put on a transshipment child, and connects its
 * controls to their handlers. The queries come first because each grid is given its query on
 * creation; the order tabs, the shared load area and the invoice tab follow. liga() runs last,
 * since it reaches for controls from all of these and finds some of them by object name. The grids
 * share small helpers and column tables, so a column is changed in its table and not in the grid
 * code.
 */
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "core/framework/C_EntryGrid2.h"
#include "core/framework/form_parts.h"
#include "manifests/carga/carga_menus.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/montagem/montagem_sql.h"
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "platform/ui/group_box.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva::manifests {

// Null until a window is assigned to it; the constructor does not do so.
TF_Romaneio_Detalhe_Pedido_Transbordo* F_Romaneio_Detalhe_Pedido_Transbordo = nullptr;

using transbordo::Grade;

namespace {

// The parent owns the query, so it goes away with the window and needs no delete.
db::Query* query(QObject* parent, const char* name)
{
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

// One grid column: field name, title and width. A width of 0 keeps the column in the grid but
// hides it.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};

// The columns of the available and assembled lists (the assembled one adds its manifest first).
const std::vector<Coluna> kColunasLista = {
    {"NUMERO_PEDIDO", "Pedido", 70}, {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110}, {"DATA_CHEGADA", "Chegada", 110},
    {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80}, {"CIDADE", "Cidade", 120}, {"NOME_FANTAZIA", "Fantasia", 120},
    {"RAZAO_SOCIAL", "Cliente", 180}, {"VALOR_TOTAL", "Total", 90}, {"TOTAL_VOLUME", "Total Volumes", 80},
    {"CODIGO_REPRESENTANTE", "Agente", 60}, {"PESO_BRUTO", "P. Bruto", 80}, {"CGC", "CNPJ", 120},
    {"CODIGO_CLIENTE", "Cod. Cliente", 70}, {"ENDERECO", "Endereço", 160}, {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70},
    {"ORDEM", "Cód. Ordem", 70}, {"SETOR_VENDA", "Setor Venda", 100}, {"REPRESENTANTE", "Gerente/Supervisor", 140},
};

// The load names its sector field SETOR_ENTREGA where the lists use DESCRICAO_SETOR_ENTREGA, so
// the two tables can't be merged as they stand. VALOR_TOTAL_FATURAR must stay in this one, as
// gradePedidos() looks it up to colour it.
const std::vector<Coluna> kColunasCarga = {
    {"NUMERO_PEDIDO", "Pedido", 70}, {"SETOR_ENTREGA", "Setor Entrega", 110}, {"DATA_CHEGADA", "Chegada", 110},
    {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80}, {"NOME_FANTAZIA", "Fantasia", 120}, {"RAZAO_SOCIAL", "Cliente", 180},
    {"VALOR_TOTAL", "Total", 90}, {"VALOR_TOTAL_FATURAR", "Faturado", 90}, {"CODIGO_REPRESENTANTE", "Agente", 60},
    {"PESO_BRUTO", "P. Bruto", 80}, {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70}, {"ORDEM", "Cód. Ordem", 70},
    {"CIDADE", "Cidade", 120}, {"SETOR_VENDA", "Setor Venda", 100}, {"REPRESENTANTE", "Gerente/Supervisor", 140},
};

// These rows carry totals and no order number, and their grid is built without the row colours of
// the order lists.
const std::vector<Coluna> kColunasSetor = {
    {"NOME_SETOR", "Setor Entrega", 160}, {"ORDEM", "Ordem", 50}, {"CODIGO_CIDADE", "Cidade", 60},
    {"NOME_CIDADE", "Nome", 160}, {"TOTAL_ENTREGAS", "Entregas", 70}, {"QUANTIDADE", "Quantidade", 80},
    {"VALOR_TOTAL", "Valor Total", 100}, {"PESO", "Peso (Kg)", 100},
};

// Three columns are titled "Código": customer, delivery sector and kind of collection, told apart
// only by field name. The two columns of width 0, CODIGO_CIDADE and SEQUENCIAL_NOTA_SAIDA, are
// hidden.
const std::vector<Coluna> kColunasNotas = {
    {"SEQUENCIAL_PEDIDO", "Pedido", 70}, {"DOCUMENTO", "Documento", 80}, {"ESPECIE", "Espécie", 60},
    {"DATA_EMISSAO", "Emissão", 80}, {"VALOR_TOTAL", "Valor", 90}, {"CODIGO_CLIENTE", "Código", 60},
    {"RAZAO_SOCIAL", "Razão Social", 180}, {"NOME_FANTAZIA", "Nome Fantasia", 140}, {"ID_SETOR_ENTREGA", "Código", 60},
    {"SETOR_ENTREGA", "Setor de Entrega", 120}, {"CODIGO_CIDADE", "", 0}, {"CEP_LOCAL_ENTREGA", "CEP", 80},
    {"ENDERECO_LOCAL_ENTREGA", "Endereço", 180}, {"BAIRRO_LOCAL_ENTREGA", "Bairro", 110},
    {"CIDADE_LOCAL_ENTREGA", "Cidade", 60}, {"UF_LOCAL_ENTREGA", "UF", 30}, {"ID_ESPECIE_COBRANCA", "Código", 60},
    {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 140}, {"SEQUENCIAL_NOTA_SAIDA", "", 0},
};

// Titles are read as UTF-8 because they hold accents. columnsChanged() is left to the caller, so
// that more columns or settings can be added before the grid is told once.
void colunas(ui::DataGrid* g, const std::vector<Coluna>& cs)
{
    for (const Coluna& c : cs)
        g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura).visible = c.largura > 0;
}

// Plain read-only grid of whole rows; a title click sorts its query by that column.
ui::DataGrid* grade(QWidget* parent, const char* name, db::Query* q, bool multi)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setQuery(q);
    g->setReadOnly(true);
    g->setMultiSelect(multi);
    g->setMinimumHeight(110);
    // The grid is also the context of the connection, so the handler can't run after the grid it
    // captured is gone.
    QObject::connect(g, &ui::DataGrid::titleClicked, g, [g](int c) {
        ui::guarded(g, [&] { framework::OrdenaPorColuna(g, c); });
    });
    return g;
}

} // namespace

TF_Romaneio_Detalhe_Pedido_Transbordo::TF_Romaneio_Detalhe_Pedido_Transbordo(QWidget* parent) : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Transbordo"));
    setWindowTitle(QStringLiteral("Pedidos"));
    resize(1027, 601);
    B_Itens = framework::addToolButton(ToolBar1, QStringLiteral("B_Itens"), QStringLiteral("&Itens Pedido"), {});
    B_Itens->setEnabled(false);
    b_ordem = framework::addToolButton(ToolBar1, QStringLiteral("b_ordem"), QStringLiteral("&Ordem Carregamento"), {});

    Listas = new carga::CargaListas(this);
    Listas->cargaPorPedido = true;
    for (db::Query* q : {Listas->Q_Pedido_Disponivel, Listas->Q_Pedido_Setor, Listas->Q_Carga})
        q->setCachedUpdates(true);
    Q_NotasFiscaisAutorizadas = query(this, "Q_NotasFiscaisAutorizadas");
    Q_NovoRomaneio = query(this, "Q_NovoRomaneio");
    // Both sides of the move share one statement, but each has a query of its own and so keeps its
    // own rows and ticks.
    for (db::Query* q : {Q_NotasFiscaisAutorizadas, Q_NovoRomaneio}) {
        q->setSql(transbordo::notasFiscaisSql());
        q->setCachedUpdates(true);   // the ticks stay on the client
    }
    Q_VerificaRoteirizacao = query(this, "Q_VerificaRoteirizacao");
    Q_VerificaRoteirizacao->setSql(montagem::verificaRoteirizacaoSql());
    // The two holiday queries get no statement here, so one must be set before they are opened.
    Q_Feriado = query(this, "Q_Feriado");
    Q_Feriado_Carga = query(this, "Q_Feriado_Carga");

    QVBoxLayout* l = body();
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* p6 = new QHBoxLayout(Panel6);
    p6->addWidget(new QLabel(QStringLiteral("Romaneio"), Panel6));
    p6->addStretch();
    dbtRomaneio = new QLabel(Panel6);
    dbtRomaneio->setObjectName(QStringLiteral("dbtRomaneio"));
    dbtRomaneio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p6->addWidget(dbtRomaneio);
    l->addWidget(Panel6);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Stretch 3 here against 2 for the load box: of 500 pixels to share, the tabs get about 300
    // and the load 200. The panels added without a stretch keep to their own height.
    l->addWidget(PageControl1, 3);
    // The order of these calls matters: the first adds tabs 0 and 1, the second adds tab 2, and
    // liga() needs the controls of both.
    constroiPedidos(l);
    constroiNotas();
    liga();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::constroiPedidos(QVBoxLayout* l)
{
    // Pages are created without a parent because addTab() makes the tab control their owner.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Avulso"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Setor Entrega"));

    auto* avulso = new QVBoxLayout(TabSheet1);
    GroupBox1 = new carga::FiltroPainel(TabSheet1, Listas);
    avulso->addWidget(GroupBox1);
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    avulso->addWidget(PageControl2, 1);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl2->addTab(TabSheet3, QStringLiteral("Pedidos Disponíveis"));
    PageControl2->addTab(TabSheet4, QStringLiteral("Pedidos Montados"));
    // This grid and DBGrid4 sit on the same query, so they share rows, current row and sorting.
    // Only their columns and colours differ, which means the query has to hold the rows of
    // whichever inner tab is in view.
    DBGrid1 = gradePedidos(TabSheet3, "DBGrid1", Listas->Q_Pedido_Disponivel, Grade::Disponiveis);
    (new QVBoxLayout(TabSheet3))->addWidget(DBGrid1);
    DBGrid4 = gradePedidos(TabSheet4, "DBGrid4", Listas->Q_Pedido_Disponivel, Grade::Montados);
    (new QVBoxLayout(TabSheet4))->addWidget(DBGrid4);

    DBGrid3 = grade(TabSheet2, "DBGrid3", Listas->Q_Pedido_Setor, true);
    colunas(DBGrid3, kColunasSetor);
    DBGrid3->columnsChanged();
    (new QVBoxLayout(TabSheet2))->addWidget(DBGrid3);

    // The buttons, the load and the totals are placed below the tab control and not inside a page,
    // so that both order tabs work on the same load.
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* p4 = new QHBoxLayout(Panel4);
    b_adiciona = carga::botaoTexto(Panel4, "b_adiciona", QStringLiteral("&Adiciona"));
    b_remove = carga::botaoTexto(Panel4, "b_remove", QStringLiteral("&Remove"));
    p4->addWidget(b_adiciona);
    p4->addWidget(b_remove);
    p4->addStretch();
    l->addWidget(Panel4);
    GroupBox3 = new QGroupBox(QStringLiteral("Carga"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    DBGrid2 = gradePedidos(GroupBox3, "DBGrid2", Listas->Q_Carga, Grade::Carga);
    (new QVBoxLayout(GroupBox3))->addWidget(DBGrid2);
    l->addWidget(GroupBox3, 2);
    Totais = new carga::TotaisPainel(this);
    l->addWidget(Totais);
}

ui::DataGrid* TF_Romaneio_Detalhe_Pedido_Transbordo::gradePedidos(QWidget* parent, const char* name, db::Query* q,
                                                                  Grade tipo)
{
    ui::DataGrid* g = grade(parent, name, q, true);
    // Added before the common columns so that it comes first. Assembled orders can belong to
    // different manifests, which the plain list has no need to show.
    if (tipo == Grade::Montados)
        g->addColumn(QStringLiteral("ROMANEIO"), QStringLiteral("Romaneio"), 70);
    colunas(g, tipo == Grade::Carga ? kColunasCarga : kColunasLista);
    // Done after colunas(), as the column must exist to be found by name. The other order lists
    // have no such column, hence the test on the type.
    if (tipo == Grade::Carga)
        g->column(g->columnIndex(QStringLiteral("VALOR_TOTAL_FATURAR"))).background = QColor(255, 255, 225);
    g->columnsChanged();
    // Runs for a given row without moving the query, since values are read by row number. A field
    // that the query lacks gives an empty value instead of an error, which lets one function serve
    // all three lists.
    g->rowStyle = [q, tipo](int row, ui::RowStyle& s) {
        auto v = [q, row](const char* f) {
            db::Field* fl = q->findField(QString::fromLatin1(f));
            return fl ? q->valueAt(row, fl->index()) : db::Value();
        };
        // The present time is read at every call, so a row can change colour as time passes,
        // without the query being opened again.
        s.foreground = transbordo::corLinha(tipo, v("FERIADO_CIDADE").toInt(), v("PREFERENCIA_FATURAMENTO").toDateTime(),
                                            QDateTime::currentDateTime(), v("FATURAMENTO_ANTECIPADO").toInt());
    };
    // Selected rows, and the focused one while the grid has the focus: white on the selection colour.
    QPalette pal = g->palette();
    // The inactive entries matter when another window has the focus: many styles would then grey
    // the selection, and it would be hard to see which rows an action will take.
    pal.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    g->setPalette(pal);
    return g;
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::constroiNotas()
{
    ts_NotasFiscaisAutorizadas = new QWidget;
    ts_NotasFiscaisAutorizadas->setObjectName(QStringLiteral("ts_NotasFiscaisAutorizadas"));
    PageControl1->addTab(ts_NotasFiscaisAutorizadas, QStringLiteral("Notas Fiscais Autorizadas"));
    auto* v = new QVBoxLayout(ts_NotasFiscaisAutorizadas);
    auto* topo = new QHBoxLayout;
    B_AdicionaNovoRomaneio = carga::botaoTexto(ts_NotasFiscaisAutorizadas, "B_AdicionaNovoRomaneio", QStringLiteral("&Adiciona"));
    B_RemoveNovoRomaneio = carga::botaoTexto(ts_NotasFiscaisAutorizadas, "B_RemoveNovoRomaneio", QStringLiteral("&Remove"));
    topo->addWidget(B_AdicionaNovoRomaneio);
    topo->addWidget(B_RemoveNovoRomaneio);
    topo->addStretch();
    v->addLayout(topo);
    Splitter1 = new QSplitter(Qt::Vertical, ts_NotasFiscaisAutorizadas);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    v->addWidget(Splitter1, 1);
    // Builds one box with its grid and three tick buttons, and fills the members passed by
    // reference. Button names are prefix plus suffix, such as "b_SelecionarTodos" +
    // "NovoRomaneio"; liga() puts together the same names to find them, so both places must agree.
    auto grupo = [this](QGroupBox*& gb, const char* name, ui::DataGrid*& g, const char* gridName, db::Query* q,
                        const char* sufixo) {
        gb = new ui::GroupBox(Splitter1);
        gb->setObjectName(QString::fromLatin1(name));
        auto* gl = new QVBoxLayout(gb);
        g = gradeNotas(gb, gridName, q);
        gl->addWidget(g, 1);
        auto* ticks = new QHBoxLayout;
        for (auto [prefixo, dica] : {std::pair{"b_SelecionarTodos", "Selecionar Todos"},
                                     std::pair{"b_DesmarcarTodos", "Desmarcar Todos"},
                                     std::pair{"b_InverterSelecao", "Inverter Seleção"}}) {
            // The joined name is a temporary that ends with this statement, so its pointer is good
            // for this call only.
            auto* b = carga::botaoTexto(gb, (QByteArray(prefixo) + sufixo).constData(), QString::fromUtf8(dica), QString::fromUtf8(dica));
            ticks->addWidget(b);
        }
        ticks->addStretch();
        gl->addLayout(ticks);
        Splitter1->addWidget(gb);
    };
    // The order of the two calls is the order on screen: authorised invoices above, the new
    // manifest below.
    grupo(gb_NotasFiscaisAutorizadas, "gb_NotasFiscaisAutorizadas", grd_NotasFiscaisAutorizadas,
          "grd_NotasFiscaisAutorizadas", Q_NotasFiscaisAutorizadas, "NotasFiscaisAutorizadas");
    grupo(gb_NovoRomaneio, "gb_NovoRomaneio", grd_NovoRomaneio, "grd_NovoRomaneio", Q_NovoRomaneio, "NovoRomaneio");
}

// Does not use grade(), which makes the whole grid read-only, because the tick column has to
// accept clicks.
ui::DataGrid* TF_Romaneio_Detalhe_Pedido_Transbordo::gradeNotas(QWidget* parent, const char* name, db::Query* q)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setQuery(q);
    // The tick is the text "1" or "0", not a number. postOnEdit posts each click at once, so a
    // count or a move need not wait for the user to leave the row. All settings are made before
    // colunas() adds further columns, so the reference need not outlast that.
    ui::GridColumn& tick = g->addColumn(QStringLiteral("SELECIONA"), QStringLiteral(" "), 30);
    tick.checkBox = true;
    tick.checkedValue = db::Value(QStringLiteral("1"));
    tick.uncheckedValue = db::Value(QStringLiteral("0"));
    tick.readOnly = false;
    tick.postOnEdit = true;
    colunas(g, kColunasNotas);
    ui::GridColumn& emissao = g->column(g->columnIndex(QStringLiteral("DATA_EMISSAO")));
    emissao.displayFormat = QStringLiteral("dd/mm/yyyy");
    emissao.alignment = Qt::AlignCenter;
    g->columnsChanged();
    return g;
}

// Pop-up menus, buttons, tabs and display formats.
void TF_Romaneio_Detalhe_Pedido_Transbordo::liga()
{
    // The function is called when the grid is needed, so it follows the inner tab open at that
    // time: DBGrid4 for assembled orders, otherwise DBGrid1.
    Menus = carga::criaMenusCarga(this, {DBGrid1, DBGrid4}, DBGrid2, DBGrid3, b_adiciona, b_remove,
                                                      [this] { return abaMontados() ? DBGrid4 : DBGrid1; });
    ui::onClick(b_adiciona, [this] { b_adicionaClick(); });
    ui::onClick(b_remove, [this] { b_removeClick(); });
    ui::onClick(B_Itens, [this] { B_ItensClick(); });
    ui::onClick(b_ordem, [this] { b_ordemClick(); });
    ui::onClick(Totais->b_Feriados, [this] { b_FeriadosClick(); });
    GroupBox1->filtrar = [this] { b_executaClick(); };
    // A double click on the load does the same as the items button. The test is needed because
    // calling the handler directly would bypass a disabled button.
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        ui::guarded(this, [this] {
            if (B_Itens->isEnabled())
                B_ItensClick();
        });
    });
    // Connected only now that all tabs exist. Adding the first tab already changes the current
    // index from -1 to 0, which would otherwise run the tab handlers on a half-built window.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guarded(this, [this] { PageControl1Change(); }); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { ui::guarded(this, [this] { PageControl2Change(); }); });
    ui::onClick(B_AdicionaNovoRomaneio, [this] { B_AdicionaNovoRomaneioClick(); });
    ui::onClick(B_RemoveNovoRomaneio, [this] { B_RemoveNovoRomaneioClick(); });
    // Wires the three tick buttons of each box to the query of that box. A name that does not
    // match gives a null button here, not a build error.
    for (auto [sufixo, q] : {std::pair{"NotasFiscaisAutorizadas", Q_NotasFiscaisAutorizadas}, std::pair{"NovoRomaneio", Q_NovoRomaneio}}) {
        auto b = [this, sufixo](const char* prefixo) {
            return findChild<QToolButton*>(QString::fromLatin1(prefixo) + QString::fromLatin1(sufixo));
        };
        // The query pointer is copied into each handler, as the loop variable is long gone when
        // the button is clicked.
        ui::onClick(b("b_SelecionarTodos"), [this, q] { marca(q, 1); });
        ui::onClick(b("b_DesmarcarTodos"), [this, q] { marca(q, 0); });
        ui::onClick(b("b_InverterSelecao"), [this, q] { inverte(q); });
    }
    // Display formats of the lists, then the buttons.
    carga::formataListas(Listas, [this] { HabilitaBotoes(); });
    for (db::Query* q : {Q_NotasFiscaisAutorizadas, Q_NovoRomaneio})
        q->afterOpen = [](db::Query& n) {
            if (db::Field* x = n.findField(QStringLiteral("VALOR_TOTAL")))
                x->displayFormat = QStringLiteral(",0.00");
        };
}

} // namespace korva::manifests

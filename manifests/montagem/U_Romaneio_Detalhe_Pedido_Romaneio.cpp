/*
 * Builds the form that moves orders into and out of a load: order lists and sector totals in tabs,
 * the load below them and the totals at the foot. The constructor creates the shared lists first,
 * binds the grids to them and ends with wire(), which needs the grids, buttons and panels to
 * exist. Q_Pedido_Disponivel feeds both the available and the assembled grid, so a change in that
 * list concerns both. orderGrid supplies the columns and colours of the order grids, and clicks
 * and tab changes go through ui::onClick or ui::guarded to the handlers.
 */
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "core/framework/form_parts.h"
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "manifests/carga/carga_menus.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_regras.h"
#include "manifests/montagem/montagem_sql.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <set>

namespace korva::manifests {

// Null until set from outside the constructor, which does not assign it, so code that uses it has
// to expect null.
TF_Romaneio_Detalhe_Pedido_Romaneio* F_Romaneio_Detalhe_Pedido_Romaneio = nullptr;

using namespace montagem;

namespace {

} // namespace

TF_Romaneio_Detalhe_Pedido_Romaneio::TF_Romaneio_Detalhe_Pedido_Romaneio(QWidget* parent) : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Romaneio"));
    setWindowTitle(QStringLiteral("Pedidos"));
    // Added to the flags already set; passing the hint alone would drop the others.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1040, 643);
    B_Itens = framework::addToolButton(ToolBar1, QStringLiteral("B_Itens"), QStringLiteral("&Itens Pedido"), {});
    // Disabled until an order can be shown. The double-click handler in wire() tests this same
    // state, so the button also governs that route.
    B_Itens->setEnabled(false);
    b_ordem = framework::addToolButton(ToolBar1, QStringLiteral("b_ordem"), QStringLiteral("&Ordem Carregamento"), {});

    // Created before the filter panel and the grids, which are handed these queries below.
    Listas = new carga::CargaListas(this);
    // Cached updates hold edits to these three lists in memory until they are applied, so orders
    // can be moved about without writing each step to the database.
    Listas->Q_Pedido_Disponivel->setCachedUpdates(true);
    Listas->Q_Pedido_Setor->setCachedUpdates(true);
    Listas->Q_Reentregas->setCachedUpdates(true);
    Q_VerificaRoteirizacao = new db::Query(this);
    Q_VerificaRoteirizacao->setObjectName(QStringLiteral("Q_VerificaRoteirizacao"));
    Q_VerificaRoteirizacao->setSql(verificaRoteirizacaoSql());
    // Unlike Q_VerificaRoteirizacao, this query and Q_Feriado_Carga get no SQL here; it has to be
    // set before either is opened.
    Q_Feriado = new db::Query(this);
    Q_Feriado->setObjectName(QStringLiteral("Q_Feriado"));
    Q_Feriado_Carga = new db::Query(this);
    Q_Feriado_Carga->setObjectName(QStringLiteral("Q_Feriado_Carga"));

    QVBoxLayout* l = body();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Avulso"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Setor Entrega"));
    // Stretch 3 against the 2 of GroupBox3 shares out the spare height: of 500 spare pixels the
    // tabs get about 300 and the load 200, minimum sizes permitting.
    l->addWidget(PageControl1, 3);

    auto* avulso = new QVBoxLayout(TabSheet1);
    GroupBox1 = new carga::FiltroPainel(this, Listas);
    avulso->addWidget(GroupBox1);
    GroupBox1->filtrar = [this] { b_executaClick(); };
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    avulso->addWidget(PageControl2, 1);
    // Builds one page with its grid and two memos. page and grid are references to the form's own
    // pointers, so the call itself fills TabSheet3, cxGrid_Disponiveis and their like; they must
    // not be used before it.
    auto tab = [this](QWidget*& page, const char* name, const QString& caption, ui::DataGrid*& grid, const char* gridName,
                      db::Query* q, bool multi) {
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        // Adding the first page makes it current and emits currentChanged. That signal is
        // connected only in wire(), so PageControl2Change does not run on a half-built form.
        PageControl2->addTab(page, caption);
        auto* v = new QVBoxLayout(page);
        grid = orderGrid(page, gridName, q, false);
        grid->setMultiSelect(multi);
        grid->setMinimumHeight(110);
        v->addWidget(grid, 1);
        auto* memos = new QHBoxLayout;
        for (const char* f : {"OBSERVACAO", "OBSERVACAO_NOTA"}) {
            auto* m = new QPlainTextEdit(page);
            m->setObjectName(QString::fromLatin1(gridName) + QLatin1Char('_') + QString::fromLatin1(f));
            m->setReadOnly(true);
            m->setMaximumHeight(40);
            m->setPlaceholderText(QString::fromLatin1(f) == QLatin1String("OBSERVACAO") ? QStringLiteral("Observação Expedição")
                                                                                          : QStringLiteral("Observação Faturamento"));
            memos->addWidget(m);
            // Captures by value because it outlives the loop. f can be kept as a bare pointer
            // since it points to a string literal.
            auto mostra = [q, m, f] {
                // A closed or empty list, or one without this field, yields an empty memo, so the
                // note of an earlier order does not stay on screen.
                db::Field* fl = q->active() && !q->isEmpty() ? q->findField(QString::fromLatin1(f)) : nullptr;
                m->setPlainText(fl ? fl->asString() : QString());
            };
            // Three signals are needed: moving to another row, opening or closing the list, and a
            // change of data under an unmoved cursor can each alter the text. With m as context
            // the connections end when the memo is destroyed.
            connect(q, &db::Query::scrolled, m, mostra);
            connect(q, &db::Query::stateChanged, m, mostra);
            connect(q, &db::Query::dataChanged, m, mostra);
        }
        v->addLayout(memos);
    };
    tab(TabSheet3, "TabSheet3", QStringLiteral("Pedidos Disponíveis"), cxGrid_Disponiveis, "cxGrid_Disponiveis",
        Listas->Q_Pedido_Disponivel, true);
    tab(TbS_Reentregas, "TbS_Reentregas", QStringLiteral("Reentregas"), cxGrid_Reentregas, "cxGrid_Reentregas",
        Listas->Q_Reentregas, false);
    tab(TabSheet4, "TabSheet4", QStringLiteral("Pedidos Montados"), cxGrid_PedidosMontados, "cxGrid_PedidosMontados",
        Listas->Q_Pedido_Disponivel, true);
    // The assembled orders are grouped by their manifest (a hidden column heading each group,
    // while the working list holds them: the groups stand for the whole list, which the
    // available lists read by pages leave for later); then the available grid's columns with
    // "Reentrega" after "Pedido" and without "Bairro".
    cxGrid_PedidosMontados->clearColumns();
    cxGrid_PedidosMontados->addColumn(QStringLiteral("ROMANEIO"), QStringLiteral("Romaneio"), 70).visible = false;
    for (int i = 0; i < cxGrid_Disponiveis->columnCount(); ++i) {
        // Refers into the other grid's columns, so adding columns to the assembled grid does not
        // invalidate it.
        const ui::GridColumn& c = cxGrid_Disponiveis->column(i);
        // The available grid has 20 columns: one is skipped here, while the hidden "ROMANEIO" and
        // "DESCRICAO_REENTREGA" are added, which gives 21.
        if (c.fieldName == QLatin1String("BAIRRO"))
            continue;
        cxGrid_PedidosMontados->addColumn(c.fieldName, c.caption, c.width).visible = c.visible;
        if (c.fieldName == QLatin1String("NUMERO_PEDIDO"))
            cxGrid_PedidosMontados->addColumn(QStringLiteral("DESCRICAO_REENTREGA"), QStringLiteral("Reentrega"), 60);
    }
    cxGrid_PedidosMontados->columnsChanged();

    auto* setor = new QVBoxLayout(TabSheet2);
    auto* gb = new QGroupBox(QStringLiteral("Pedidos Disponíveis"), TabSheet2);
    setor->addWidget(gb);
    auto* gbl = new QVBoxLayout(gb);
    cxGrid_PedidosDisponiveis = new ui::DataGrid(gb);
    cxGrid_PedidosDisponiveis->setObjectName(QStringLiteral("cxGrid_PedidosDisponiveis"));
    cxGrid_PedidosDisponiveis->setQuery(Listas->Q_Pedido_Setor);
    cxGrid_PedidosDisponiveis->setReadOnly(true);
    cxGrid_PedidosDisponiveis->setMultiSelect(true);
    // This list holds sector and city totals, not orders, so it has its own columns and does not
    // go through orderGrid; the row colouring set there does not apply.
    for (auto [f, c, w] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"NOME_SETOR", "Setor Entrega", 160}, {"ORDEM", "Ordem", 50}, {"CODIGO_CIDADE", "Cidade", 60},
             {"NOME_CIDADE", "Nome", 160}, {"TOTAL_ENTREGAS", "Entregas", 70}, {"QUANTIDADE", "Quantidade", 80},
             {"VALOR_TOTAL", "Valor Total", 100}, {"PESO", "Peso (Kg)", 100}})
        cxGrid_PedidosDisponiveis->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), w);
    cxGrid_PedidosDisponiveis->columnsChanged();
    gbl->addWidget(cxGrid_PedidosDisponiveis);

    auto* Panel4 = new QHBoxLayout;
    b_adiciona = carga::botaoTexto(this, "b_adiciona", QStringLiteral("&Adiciona"));
    b_remove = carga::botaoTexto(this, "b_remove", QStringLiteral("&Remove"));
    Panel4->addWidget(b_adiciona);
    Panel4->addWidget(b_remove);
    Panel4->addStretch();
    l->addLayout(Panel4);
    auto* GroupBox3 = new QGroupBox(QStringLiteral("Carga"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* g3 = new QVBoxLayout(GroupBox3);
    // The last argument selects the load's columns and is also passed on to the row colouring.
    cxGrid_Carga = orderGrid(GroupBox3, "cxGrid_Carga", Listas->Q_Carga, true);
    cxGrid_Carga->setMultiSelect(true);
    cxGrid_Carga->setMinimumHeight(110);
    g3->addWidget(cxGrid_Carga);
    l->addWidget(GroupBox3, 2);
    Totais = new carga::TotaisPainel(this);
    l->addWidget(Totais);

    // Kept last: it reads the pointers set above, and a signal connected sooner could reach a
    // handler before its widgets exist.
    wire();
}

// Pop-up menus of the grids, buttons, tabs and the lists' display formats.
void TF_Romaneio_Detalhe_Pedido_Romaneio::wire()
{
    Menus = carga::criaMenusCarga(
        this, {cxGrid_Disponiveis, cxGrid_Reentregas}, cxGrid_Carga, cxGrid_PedidosDisponiveis, b_adiciona, b_remove,
        [this]() -> ui::DataGrid* {
            // Evaluated at each call, so the answer follows the tab in front. On "Reentregas" it
            // is nullptr, not one of the two grids.
            if (PageControl2->currentWidget() == TabSheet3)
                return cxGrid_Disponiveis;
            return PageControl2->currentWidget() == TabSheet4 ? cxGrid_PedidosMontados : nullptr;
        });
    ui::onClick(b_adiciona, [this] { b_adicionaClick(); });
    ui::onClick(b_remove, [this] { b_removeClick(); });
    ui::onClick(B_Itens, [this] { B_ItensClick(); });
    ui::onClick(b_ordem, [this] { b_ordemClick(); });
    ui::onClick(Totais->b_Feriados, [this] { b_FeriadosClick(); });
    // The assembled grid is left out, so a double click there does not open the items.
    for (ui::DataGrid* g : {cxGrid_Disponiveis, cxGrid_Reentregas, cxGrid_Carga})
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g] {
            // g is passed on so that the items come from the grid that was clicked; the button
            // calls B_ItensClick without one.
            ui::guarded(this, [&] {
                if (B_Itens->isEnabled())
                    B_ItensClick(g);
            });
        });
    // Connected after the pages were added, so the handler answers later tab changes and not the
    // building of the form.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guarded(this, [this] { PageControl1Change(); }); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { ui::guarded(this, [this] { PageControl2Change(); }); });
    // Display formats of the lists, then the buttons.
    carga::formataListas(Listas, [this] { HabilitaBotoes(); });
}

// Creates a read-only grid over q and returns it; parent owns it, and the caller still has to
// place it in a layout. carga chooses between the load's columns and those of the other order
// lists.
ui::DataGrid* TF_Romaneio_Detalhe_Pedido_Romaneio::orderGrid(QWidget* parent, const char* name, db::Query* q, bool carga)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setQuery(q);
    g->setReadOnly(true);
    struct Col { const char* field; const char* caption; int width; };
    std::vector<Col> cols;
    // The two sets differ in field names as well as in order: the sector is SETOR_ENTREGA in the
    // load but DESCRICAO_SETOR_ENTREGA in the other lists. A column has to name the field of its
    // own query.
    if (carga)
        cols = {{"ORDEM_CARREGAMENTO", "Ordem", 70}, {"NUMERO_PEDIDO", "Pedido", 70}, {"DESCRICAO_REENTREGA", "Reentrega", 60},
                {"SETOR_ENTREGA", "Setor Entrega", 110}, {"DATA_CHEGADA", "Chegada", 110},
                {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80}, {"NOME_FANTAZIA", "Fantasia", 120},
                {"RAZAO_SOCIAL", "Cliente", 180}, {"VALOR_TOTAL", "Total", 90}, {"VALOR_TOTAL_FATURAR", "Faturado", 90},
                {"CODIGO_REPRESENTANTE", "Agente", 60}, {"PESO_BRUTO", "P. Bruto", 80},
                {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70}, {"ORDEM", "Cód. Ordem", 70}, {"CIDADE", "Cidade", 120},
                {"BAIRRO", "Bairro", 100}, {"SETOR_VENDA", "Setor Venda", 100}, {"REPRESENTANTE", "Gerente/Supervisor", 140},
                {"HORARIO_RECEBIMENTO", "Horário Recebimento", 110}};
    else
        cols = {{"NUMERO_PEDIDO", "Pedido", 70}, {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110},
                {"DATA_CHEGADA", "Chegada", 110}, {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80}, {"CIDADE", "Cidade", 120},
                {"NOME_FANTAZIA", "Fantasia", 120}, {"RAZAO_SOCIAL", "Cliente", 180}, {"VALOR_TOTAL", "Total", 90},
                {"TOTAL_VOLUME", "Total Volumes", 80}, {"CODIGO_REPRESENTANTE", "Agente", 60},
                {"PESO_BRUTO", "P. Bruto", 80}, {"CGC", "CNPJ", 120}, {"CODIGO_CLIENTE", "Cod. Cliente", 70},
                {"BAIRRO", "Bairro", 100}, {"ENDERECO", "Endereço", 160}, {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70},
                {"ORDEM", "Cód. Ordem", 70}, {"SETOR_VENDA", "Setor Venda", 100},
                {"REPRESENTANTE", "Gerente/Supervisor", 140}, {"HORARIO_RECEBIMENTO", "Horário Recebimento", 110}};
    for (const Col& c : cols)
        g->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
    g->columnsChanged();
    // Captures q and carga by value, since the function is kept by the grid and runs long after
    // orderGrid has returned.
    g->rowStyle = [q, carga](int row, ui::RowStyle& s) {
        // Fetches a value of the painted row by field name. A query without the field gives a
        // default db::Value, so one rule serves lists whose fields differ.
        auto v = [q, row](const char* f) {
            db::Field* fl = q->findField(QString::fromLatin1(f));
            return fl ? q->valueAt(row, fl->index()) : db::Value();
        };
        // Read again for each row drawn, so a form left open past midnight colours by the new date
        // at its next repaint.
        const QDate hoje = QDate::currentDate();
        s.foreground = corLinha(v("FERIADO_CIDADE").toInt(), v("PREFERENCIA_FATURAMENTO").toDateTime().date(), hoje,
                                v("FATURAMENTO_ANTECIPADO").toInt(), carga);
        // recNo() counts from 1 and row from 0: record 5 is row 4. The test comes after corLinha
        // so that the focus colours replace the row's own.
        if (row == q->recNo() - 1) {
            s.foreground = corLinhaFocadaTexto();
            s.background = corLinhaFocadaFundo();
        }
    };
    // Rows picked in the multi-selection take the same colours as the focused one.
    QPalette pal = g->palette();
    // Both groups are set so that picked rows keep their colours when the window loses focus; the
    // Disabled group keeps its defaults.
    for (QPalette::ColorGroup grp : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grp, QPalette::Highlight, corLinhaFocadaFundo());
        pal.setColor(grp, QPalette::HighlightedText, corLinhaFocadaTexto());
    }
    g->setPalette(pal);
    return g;
}

// Hands the panel whatever ctx_.pesoQuery is at that moment. Nothing is recalculated here, so it
// has to be called again once the load's figures have changed.
void TF_Romaneio_Detalhe_Pedido_Romaneio::showTotals()
{
    Totais->mostra(ctx_.pesoQuery);
}

} // namespace korva::manifests

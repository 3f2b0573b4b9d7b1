// The orders of the manifest detail's load: their dispatch place and removal ticks, the
// consultation of one order, removal with password and motive, and moving an order in the
// loading order.
#include "manifests/U_Romaneio_Detalhe.h"
#include "manifests/order_entry_services.h"
#include "manifests/pedidos/U_InformarMotivoRemocaoPedido.h"
#include "manifests/pedidos/U_Login_Romaneio.h"
#include "manifests/pedidos/pedidos_romaneio_rules.h"
#include "manifests/pedidos/pedidos_romaneio_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/guard.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>

namespace korva::manifests {

namespace {

// Builds and runs the orders grid of a manifest: its buttons, the rules of Q_Pedido, and the
// ticking, consulting, removing and reordering of orders. buildPedidos wires the clicks and ends
// in configuraPedidos, which has to run before Q_Pedido is opened because the SQL and the hooks
// are set there. Consulting, removing and moving first describe the situation in a
// pedidos::EstadoCarga and let pedidos::recusaAcao say whether to go on. A move, and a removal
// that gets as far as the motive dialog, end in atualizarPedidos, which reads the load again. The
// steps meet in the current row of Q_Pedido and its MARCAR field.
QToolButton* botao(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// A selected row in white on navy; re-deliveries in red.
const QColor kSelecionado(10, 36, 106);

} // namespace

void TF_Romaneio_Detalhe::buildPedidos(QBoxLayout* botoes, QBoxLayout* carga)
{
    B_DetalhesCarga = botao(TabSheet2, "B_DetalhesCarga", QStringLiteral("Detalhes"), QStringLiteral("Detalhes do Pedido"));
    B_RemoverPedido = botao(TabSheet2, "B_RemoverPedido", QStringLiteral("Remover"),
                            QStringLiteral("Remover Pedido do Romaneio"));
    B_AdiantarOrdemCarregamento = botao(TabSheet2, "B_AdiantarOrdemCarregamento", QStringLiteral("▲"),
                                        QStringLiteral("Adianta Ordem de Carregamento do Pedido"));
    B_RetardarOrdemCarregamento = botao(TabSheet2, "B_RetardarOrdemCarregamento", QStringLiteral("▼"),
                                        QStringLiteral("Retarda Ordem de Carregamento do Pedido"));
    for (QToolButton* b : {B_DetalhesCarga, B_RemoverPedido, B_AdiantarOrdemCarregamento, B_RetardarOrdemCarregamento})
        botoes->addWidget(b);
    // The stretch takes up the free space, so the legend sits at the far end, away from the
    // buttons.
    botoes->addStretch();
    Legenda = new QGroupBox(QStringLiteral("Legenda"), TabSheet2);
    Legenda->setObjectName(QStringLiteral("Legenda"));
    auto* leg = new QHBoxLayout(Legenda);
    leg->setContentsMargins(6, 2, 6, 2);
    auto* quadrado = new QLabel(Legenda);
    quadrado->setFixedSize(12, 12);
    quadrado->setStyleSheet(QStringLiteral("background: red;"));
    leg->addWidget(quadrado);
    leg->addWidget(new QLabel(QStringLiteral("Romaneio removido para Reentrega"), Legenda));
    botoes->addWidget(Legenda);

    auto* ticks = new QHBoxLayout;
    b_SelecionarTodos = botao(TabSheet2, "b_SelecionarTodos", QStringLiteral("Marcar Todos"), QStringLiteral("Marcar Todos"));
    b_DesmarcarTodos = botao(TabSheet2, "b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"),
                             QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botao(TabSheet2, "b_InverterSelecao", QStringLiteral("Inverter Seleção"),
                              QStringLiteral("Inverter Seleção"));
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        ticks->addWidget(b);
    ticks->addStretch();
    carga->addLayout(ticks);

    ui::onClick(B_DetalhesCarga, [this] { B_DetalhesCargaClick(); });
    ui::onClick(B_RemoverPedido, [this] { B_RemoverPedidoClick(); });
    ui::onClick(B_AdiantarOrdemCarregamento, [this] { B_AdiantarOrdemCarregamentoClick(); });
    ui::onClick(B_RetardarOrdemCarregamento, [this] { B_RetardarOrdemCarregamentoClick(); });
    ui::onClick(b_SelecionarTodos, [this] { b_SelecionarTodosClick(); });
    ui::onClick(b_DesmarcarTodos, [this] { b_DesmarcarTodosClick(); });
    ui::onClick(b_InverterSelecao, [this] { b_InverterSelecaoClick(); });
    // Comes after the widgets, but relies on grdCarga already having its MARCAR and
    // LOCAL_EXPEDICAO columns, which are looked up by field name.
    configuraPedidos();
}

void TF_Romaneio_Detalhe::configuraPedidos()
{
    Q_Pedido->setSql(pedidos::pedidosSql());
    // With cached updates a post stays in the query until applyUpdates sends it, which the
    // afterPost hook below does row by row.
    Q_Pedido->setCachedUpdates(true);
    // Kept in a member because the query is given a bare pointer: the object has to live as long
    // as Q_Pedido may apply updates.
    uptPedido_ = std::make_unique<db::UpdateSql>(pedidos::uptPedido());
    Q_Pedido->setUpdateObject(uptPedido_.get());
    // The installation's switch as this opening of the detail read it.
    Q_Pedido->beforeOpen = [this](db::Query& q) {
        // Bound in the hook, so each opening takes the value ajustes_ holds at that moment.
        // ajustes_ must therefore be filled before Q_Pedido opens, and a changed setting reaches
        // the grid at the next reopening.
        q.paramByName(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO")).setValue(db::Value(ajustes_.ordemCarregamentoRomaneio));
    };
    Q_Pedido->afterOpen = [](db::Query& q) {
        q.fieldByName(QStringLiteral("VALOR_PEDIDO")).displayFormat = QStringLiteral("#,###,###,##0.00");
    };
    // Every posted row writes its order's dispatch place at once, also when only the tick changed.
    Q_Pedido->afterPost = [](db::Query& q) {
        // The order matters: the cached row is written first, and only then is the cache told that
        // it is done. Ticking ten rows with marcaPedidos posts ten times and so runs this pair ten
        // times.
        q.applyUpdates();
        q.commitUpdates();
    };
    auto& marcar = grdCarga->column(grdCarga->columnIndex(QStringLiteral("MARCAR")));
    marcar.checkBox = true;
    marcar.readOnly = false;
    auto& expedir = grdCarga->column(grdCarga->columnIndex(QStringLiteral("LOCAL_EXPEDICAO")));
    expedir.readOnly = false;
    // The field holds L or A; the list gives the user the words for them.
    expedir.pickList = {{db::Value(QStringLiteral("L")), QStringLiteral("Local")},
                        {db::Value(QStringLiteral("A")), QStringLiteral("Armazem")}};
    grdCarga->columnsChanged();
    grdCarga->rowStyle = [this](int row, ui::RowStyle& s) {
        // recNo counts from 1 and grid rows from 0, so record 4 is row 3. Returning here lets the
        // selection win: a re-delivery under the cursor is white on navy and turns red once the
        // cursor leaves it.
        if (Q_Pedido->active() && row == Q_Pedido->recNo() - 1) {
            s.foreground = Qt::white;
            s.background = kSelecionado;
            return;
        }
        // The style is asked for rows other than the current one, so the value is read by row and
        // column index instead of through the field, which would give the current record's. A
        // count of 1 or more paints the row red, 0 leaves it black.
        const int col = Q_Pedido->fieldByName(QStringLiteral("REENTREGA_PEDIDO")).index();
        s.foreground = Q_Pedido->valueAt(row, col).toInt64() >= 1 ? QColor(Qt::red) : QColor(Qt::black);
    };
}

// "Expedir" is shown only while the manifest is dispatched from both places.
void TF_Romaneio_Detalhe::mostraColunaExpedir()
{
    const bool ambos = row().active() && fld("LOCAL_EXPEDICAO").asString() == QLatin1String("M");
    const int i = grdCarga->columnIndex(QStringLiteral("LOCAL_EXPEDICAO"));
    if (grdCarga->column(i).visible == ambos)
        return;
    grdCarga->column(i).visible = ambos;
    grdCarga->columnsChanged();
}

// Keeps a decision for the next habilitaPedidos. An empty value means nothing was decided, and the
// orders then count as released.
void TF_Romaneio_Detalhe::liberaPedidos(std::optional<bool> liberados)
{
    pedidosLiberados_ = liberados;
}

void TF_Romaneio_Detalhe::habilitaPedidos()
{
    // As the list decided before an existing manifest opened; a cancelled one closes them all.
    const bool on = pedidosLiberados_.value_or(true) && !romaneioCancelado();
    // The decision serves one call. After liberaPedidos(false) the next habilitaPedidos locks the
    // orders; a further call with no new decision falls back to true, so only a cancelled manifest
    // would still lock them.
    pedidosLiberados_.reset();
    for (QToolButton* b : {B_RemoverPedido, B_DetalhesCarga, B_AdiantarOrdemCarregamento, B_RetardarOrdemCarregamento})
        b->setEnabled(on);
    // The grid is told only when the column comes or goes (the rows' reading measured it).
    ui::GridColumn& marcar = grdCarga->column(grdCarga->columnIndex(QStringLiteral("MARCAR")));
    if (marcar.visible != on) {
        marcar.visible = on;
        grdCarga->columnsChanged();
    }
    mostraColunaExpedir();
}

bool TF_Romaneio_Detalhe::romaneioCancelado() const
{
    // The row is tested before the field is read, so a closed or empty row counts as not
    // cancelled.
    return row().active() && !row().isEmpty() && fld("SITUACAO").asString() == QLatin1String("C");
}

// Taken from the order's row and not from the header, because the load also lists orders of
// transshipment children, whose manifest is a different one. Needs Q_Pedido open on a row.
qint64 TF_Romaneio_Detalhe::romaneioDoPedido() const
{
    return Q_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asLargeInt();
}

void TF_Romaneio_Detalhe::atualizarPedidos()
{
    // The list of manifests is refilled before the query reopens, so that a child just added is
    // part of the load, and the weights come last, once the orders are current. Reopening does not
    // keep the current row; a caller that needs it has to locate it again, as moverOrdem does.
    fillInList();
    Q_Pedido->close();
    Q_Pedido->open();
    reopenPeso();
}

// --------------------------------------------------------------- ticks

// Every row's tick set from its present one, the current row kept.
void TF_Romaneio_Detalhe::marcaPedidos(const std::function<int(int)>& valor)
{
    if (!Q_Pedido->active() || Q_Pedido->isEmpty())
        return;
    const int atual = Q_Pedido->recNo();
    Q_Pedido->disableControls();
    // Runs on an exception as well, so a failed post does not leave the grid cut off from the
    // query or the cursor on another row.
    auto volta = qScopeGuard([&] {
        Q_Pedido->enableControls();
        Q_Pedido->setRecNo(atual);
    });
    for (Q_Pedido->first(); !Q_Pedido->eof(); Q_Pedido->next()) {
        db::Field& m = Q_Pedido->fieldByName(QStringLiteral("MARCAR"));
        // Each row is edited and posted by itself, and the post sends it to the database through
        // afterPost. If one row fails, those before it have already been sent.
        Q_Pedido->edit();
        m.setAsInteger(valor(m.asInteger()));
        Q_Pedido->post();
    }
}

void TF_Romaneio_Detalhe::marcarTodosPedidos(int valor) { marcaPedidos([valor](int) { return valor; }); }
// Whatever is not 1 counts as unticked: 1 becomes 0, and 0 becomes 1.
void TF_Romaneio_Detalhe::inverterSelecaoPedidos() { marcaPedidos([](int v) { return v == 1 ? 0 : 1; }); }
void TF_Romaneio_Detalhe::b_SelecionarTodosClick() { marcarTodosPedidos(1); }
void TF_Romaneio_Detalhe::b_DesmarcarTodosClick() { marcarTodosPedidos(0); }
void TF_Romaneio_Detalhe::b_InverterSelecaoClick() { inverterSelecaoPedidos(); }

// --------------------------------------------------------------- consultation

void TF_Romaneio_Detalhe::B_DetalhesCargaClick()
{
    pedidos::EstadoCarga estado;
    estado.semPedidos = !Q_Pedido->active() || Q_Pedido->isEmpty();
    estado.cancelado = romaneioCancelado();
    // An empty result means the action may go on. The code after recusa counts on it not
    // returning, here and in the other clicks.
    if (const auto r = pedidos::recusaAcao(pedidos::Acao::Detalhes, estado))
        recusa(*r);
    const OrderEntryServices& oe = orderEntry();
    // The consultation is an optional service: where none is registered, the click ends without a
    // message.
    if (!oe.consultOrder)
        return;
    // Found by the company, number and issue day, so an order of a transshipment child opens too.
    OrderConsultation c;
    c.order = Q_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
    c.company = lista_->empresaSelecionada().codigo;
    const db::Field& regiao = Q_Pedido->fieldByName(QStringLiteral("SQ_REGIAO_VENDA_PEDIDO"));
    // An order without a sales region is looked up with region 0.
    c.salesRegion = regiao.isNull() ? 0 : regiao.asLargeInt();
    c.issueDate = Q_Pedido->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime();
    if (!oe.consultOrder(c))
        recusa(pedidos::recusaPedidoNaoEncontrado());
}

// --------------------------------------------------------------- removal

void TF_Romaneio_Detalhe::B_RemoverPedidoClick()
{
    pedidos::EstadoCarga estado;
    estado.semPedidos = !Q_Pedido->active() || Q_Pedido->isEmpty();
    estado.cancelado = romaneioCancelado();
    // The right is checked for the manifest's own company.
    estado.permiteRemover = [this] { return pedidos::permiteRemoverPedido(fld("CODIGO_EMPRESA").asLargeInt()); };
    // The right is handed over as a function, so it is looked up only if recusaAcao calls it.
    if (const auto r = pedidos::recusaAcao(pedidos::Acao::Remover, estado))
        recusa(*r);
    // Any answer but Yes ends the click before a login is asked for.
    if (ui::message(QStringLiteral("Deseja remover o(s) Pedido do Romaneio selecionado?"), QStringLiteral("Confirmação"),
                    ui::MsgKind::Confirmation, {ui::Yes, ui::No})
        != ui::Yes)
        return;

    F_Login_Romaneio = ui::Form::create<TF_Login_Romaneio>(this);
    // Frees the login form on every way out and clears the shared pointer, so that nothing finds a
    // freed form through it.
    auto liberaLogin = qScopeGuard([] {
        if (F_Login_Romaneio) {
            F_Login_Romaneio->free();
            F_Login_Romaneio = nullptr;
        }
    });
    F_Login_Romaneio->showModal();
    // Without a successful login there is no motive dialog and no reload, as nothing has changed.
    if (!F_Login_Romaneio->Connected)
        return;

    F_InformarMotivoRemocaoPedido = ui::Form::create<TF_InformarMotivoRemocaoPedido>(this);
    // The dialog goes and the orders are reloaded on every path from here.
    auto liberaMotivo = qScopeGuard([this] {
        if (F_InformarMotivoRemocaoPedido) {
            F_InformarMotivoRemocaoPedido->free();
            F_InformarMotivoRemocaoPedido = nullptr;
        }
        // An exception must not escape from a guard's destructor, least of all while abortAction
        // is already unwinding, hence the ui::guarded around the reload.
        ui::guarded(this, [this] { atualizarPedidos(); });
    });
    // The dialog needs the manifest before MotivoRemocao runs it. The motive returned counts only
    // when the dialog closed with mrOk.
    F_InformarMotivoRemocaoPedido->romaneio = romaneioDoPedido();
    const qint64 motivo = F_InformarMotivoRemocaoPedido->MotivoRemocao();
    if (F_InformarMotivoRemocaoPedido->modalResult() != ui::mrOk)
        abortAction();
    // When the dialog reports FRoteirizado, the ticks are ignored and the whole manifest's orders
    // go together.
    if (F_InformarMotivoRemocaoPedido->FRoteirizado)
        removerTodosPedidos(motivo);
    else
        removerPedidosMarcados(motivo);
}

// Each ticked order is removed by itself; a refused one stops the walk and keeps the
// removals before it.
void TF_Romaneio_Detalhe::removerPedidosMarcados(qint64 motivo)
{
    struct Marcado {
        qint64 pedido, romaneio, reentrega;
        db::Value boletim;
    };
    // The ticked rows are copied first, so the removals do not depend on the query's cursor. Each
    // copy carries its own manifest, since ticked orders may belong to different children.
    std::vector<Marcado> marcados;
    auto f = [this](const char* n) -> db::Field& { return Q_Pedido->fieldByName(QString::fromLatin1(n)); };
    for (Q_Pedido->first(); !Q_Pedido->eof(); Q_Pedido->next())
        if (f("MARCAR").asInteger() == 1)
            marcados.push_back({f("SEQUENCIAL_PEDIDO").asLargeInt(), f("SEQUENCIAL_ROMANEIO").asLargeInt(),
                                f("REENTREGA").asLargeInt(), f("ID_BOLETIM_OCORRENCIA_DEV").value()});
    // Tested before the first removal, so an empty selection changes nothing; the caller's guard
    // still reloads the orders.
    if (marcados.empty()) {
        ui::warning(QStringLiteral("Não existe nenhum Pedido Selecionado, verifique!"));
        abortAction();
    }
    // With three ticked orders and the second refused for dispatched items, the first stays
    // removed and the third is not tried.
    for (const Marcado& m : marcados)
        if (pedidos::removePedido(m.pedido, m.romaneio, m.reentrega, m.boletim, motivo) == pedidos::Remocao::ItensExpedidos)
            recusa(pedidos::recusaItensExpedidos());
}

// Every order of the current row's manifest, together.
void TF_Romaneio_Detalhe::removerTodosPedidos(qint64 motivo)
{
    // A negative result is the refusal; zero or more passes. The current row still names the
    // manifest here because no walk has moved it.
    if (pedidos::removeTodos(romaneioDoPedido(), motivo) < 0)
        recusa(pedidos::recusaItensExpedidos());
}

// --------------------------------------------------------------- loading order

void TF_Romaneio_Detalhe::moverOrdem(bool adianta)
{
    pedidos::EstadoCarga estado;
    estado.semPedidos = !Q_Pedido->active() || Q_Pedido->isEmpty();
    estado.cancelado = romaneioCancelado();
    estado.semRoteirizacao = [this] { return pedidos::romaneioSemRoteirizacao(romaneioDoPedido()); };
    if (const auto r = pedidos::recusaAcao(pedidos::Acao::Mover, estado))
        recusa(*r);
    // The order's key is kept because the reload loses the current row. Locating it afterwards
    // leaves the same order selected, so pressing the button again moves it one more time.
    const qint64 pedido = Q_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt();
    pedidos::moveOrdem(adianta ? pedidos::Movimento::Adianta : pedidos::Movimento::Retarda, romaneioDoPedido(), pedido);
    atualizarPedidos();
    Q_Pedido->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(pedido)});
}

void TF_Romaneio_Detalhe::B_AdiantarOrdemCarregamentoClick() { moverOrdem(true); }
void TF_Romaneio_Detalhe::B_RetardarOrdemCarregamentoClick() { moverOrdem(false); }

} // namespace korva::manifests

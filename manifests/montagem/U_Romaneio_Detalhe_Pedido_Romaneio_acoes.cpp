// Load assembly: showing, filtering, adding and removing.
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_regras.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <set>

namespace korva::manifests {

using namespace montagem;

namespace {

// A column the query does not have gives an empty value instead of an error.
db::Value fieldAt(db::Query* q, int row, const char* f)
{
    db::Field* x = q->findField(QString::fromLatin1(f));
    return x ? q->valueAt(row, x->index()) : db::Value();
}

} // namespace

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormCreate()
{
    TF_Single_Form::FormCreate();
    permitiAdicionarPedido = true;
    // FormShow does not choose the working list itself: the first showing runs with AvailableFirst
    // from here, later ones with Available, which FormClose sets.
    Listas->setLista(carga::WorkingList::AvailableFirst);
    feriados_ = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>(this);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormDestroy()
{
    TF_Single_Form::FormDestroy();
    // The holiday window is a QPointer, which turns null if the window has already been destroyed,
    // so it is not freed twice.
    if (feriados_)
        feriados_->free();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormClose(ui::CloseAction& action)
{
    TF_Single_Form::FormClose(action);
    Listas->setLista(carga::WorkingList::Available);
    // Grouping is otherwise changed only in PageControl2Change. The next FormShow resets the tabs
    // with their signals blocked, so a grouping left here would survive into it.
    cxGrid_PedidosMontados->setGroupField(QString());
}

bool TF_Romaneio_Detalhe_Pedido_Romaneio::abaReentregas() const
{
    return PageControl1->currentWidget() == TabSheet1 && PageControl2->currentWidget() == TbS_Reentregas;
}

bool TF_Romaneio_Detalhe_Pedido_Romaneio::abaMontados() const
{
    // Looks at the inner tabs only, so it also holds while TabSheet2 is in front. b_adicionaClick
    // therefore tests for TabSheet2 before it uses this to pick a grid or an origin.
    return PageControl2->currentWidget() == TabSheet4;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormShow()
{
    TF_Single_Form::FormShow();
    // The context is copied once per showing, and the other methods work on this copy. Without a
    // callback an empty context is used, whose functions are unset; that is why they are tested
    // before each call.
    ctx_ = contexto ? contexto() : MontagemContexto{};
    Listas->setRomaneio(ctx_.romaneio);
    // Closing the query discards the routing answer of the previous showing. PermiteAlterarCarga
    // runs it only when it is closed, so without this it would go on judging the earlier manifest.
    Q_VerificaRoteirizacao->close();
    // Blocked until the method ends, so that resetting the tabs does not set off their change
    // handling before the filter panel is prepared. The lists are opened explicitly below instead.
    const QSignalBlocker b1(PageControl1), b2(PageControl2);
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl2->setCurrentWidget(TabSheet3);
    // Has to come before b_executaClick, which reads the preference from this panel.
    GroupBox1->prepara();
    b_executaClick();
    Listas->abreCarga();
    PageControl2->setCurrentWidget(TabSheet3);
    GroupBox1->leModoEReconstroi();
    placeHorario();
    const int colOrdem = cxGrid_Carga->columnIndex(QStringLiteral("ORDEM_CARREGAMENTO"));
    cxGrid_Carga->column(colOrdem).caption =
        ctx_.romaneio.ordemCarregamento == 1 ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
    cxGrid_Carga->column(colOrdem).width = ctx_.romaneio.ordemCarregamento == 1 ? 100 : 70;
    cxGrid_Carga->columnsChanged();
    showTotals();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::placeHorario()
{
    for (ui::DataGrid* g : {cxGrid_Disponiveis, cxGrid_Reentregas, cxGrid_PedidosMontados, cxGrid_Carga}) {
        const int h = g->columnIndex(QStringLiteral("HORARIO_RECEBIMENTO"));
        // The time column goes beside the delivery sector when a receiving time is mandatory,
        // otherwise beside the representative. The load grid names its sector column differently
        // from the other three.
        const int alvo = g->columnIndex(ctx_.obrigaHorarioRecebimento == 1
                                            ? QString(g == cxGrid_Carga ? "SETOR_ENTREGA" : "DESCRICAO_SETOR_ENTREGA")
                                            : QStringLiteral("REPRESENTANTE"));
        if (h < 0 || alvo < 0)
            continue;
        QHeaderView* hv = g->horizontalHeader();
        // Puts the time column directly after its target. With the time at position 7 and the
        // target at 3, it moves to 4. With the time at 2 and the target at 5, it moves to 5,
        // because taking it out shifts the target to 4. Once in place, a repeated call moves
        // nothing.
        hv->moveSection(hv->visualIndex(h), hv->visualIndex(alvo) + (hv->visualIndex(alvo) < hv->visualIndex(h) ? 1 : 0));
    }
}

// Besides answering, each call refreshes the window title with the manifest number and routing
// description. The query stays open as a cache, so repeated calls within a showing do not run it
// again.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::PermiteAlterarCarga()
{
    if (!Q_VerificaRoteirizacao->active()) {
        Q_VerificaRoteirizacao->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(qint64(ctx_.romaneio.romaneio));
        Q_VerificaRoteirizacao->open();
    }
    auto f = [this](const char* n) { return Q_VerificaRoteirizacao->fieldByName(QString::fromLatin1(n)); };
    setWindowTitle(tituloMontagem(ctx_.numeroRomaneio, f("DESCRICAO_ROTEIRIZACAO").asString()));
    // Refused only when the manifest has a routing and that routing does not permit changes: 1 and
    // 0 refuses, while 0 and 0 or 1 and 1 allows.
    return f("POSSUI_ROTEIRIZACAO").asInteger() != 1 || f("PERMITE_ALTERAR").asInteger() == 1;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::ValidaAlteracaoCarga()
{
    if (PermiteAlterarCarga())
        return;
    ui::message(avisoRoteirizado(Q_VerificaRoteirizacao->fieldByName(QStringLiteral("ROTEIRIZADOR")).asString()),
                QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
    // Callers go on without testing a result, so they depend on this call ending the whole click
    // action.
    abortAction();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::HabilitaBotoes()
{
    const bool setor = PageControl1->currentWidget() == TabSheet2;
    // The available and assembled tabs share Q_Pedido_Disponivel, whose content follows the
    // working list; only the re-deliveries have a query of their own.
    db::Query* lista = abaReentregas() ? Listas->Q_Reentregas : Listas->Q_Pedido_Disponivel;
    const Botoes b = habilitaBotoes(PermiteAlterarCarga(), setor, lista->active() && !lista->isEmpty(),
                                    Listas->Q_Pedido_Setor->active() && !Listas->Q_Pedido_Setor->isEmpty(),
                                    permitiAdicionarPedido, Listas->Q_Carga->active() && !Listas->Q_Carga->isEmpty());
    b_adiciona->setEnabled(b.adiciona);
    Menus.Adiciona1->setEnabled(b.adiciona);
    b_remove->setEnabled(b.remove);
    Menus.Remove1->setEnabled(b.remove);
    B_Itens->setEnabled(b.itens);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox1Click() { GroupBox1->CheckBox1Click(); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox2Click() { GroupBox1->CheckBox2Click(); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::Criterio1Click() { GroupBox1->Criterio1Click(); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::Criterio2Click() { GroupBox1->Criterio2Click(); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::LookupValor1CloseUp() { GroupBox1->LookupValor1CloseUp(); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::LookupValor2CloseUp() { GroupBox1->LookupValor2CloseUp(); }

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_executaClick()
{
    // Re-deliveries do not use the panel's preference or the working list, so this branch leaves
    // both untouched.
    if (abaReentregas()) {
        cxGrid_Reentregas->setFocus();
        Listas->abreReentregas();
        return;
    }
    (abaMontados() ? cxGrid_PedidosMontados : cxGrid_Disponiveis)->setFocus();
    // Copied over just before opening, so that the list is read with the panel's current choice.
    // b_removeClick does the same before its own reload.
    Listas->preferencia = GroupBox1->preferencia();
    Listas->abreLista();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl1Change()
{
    if (PageControl1->currentWidget() == TabSheet2)
        Listas->abreSetores();
    HabilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl2Change()
{
    // The re-deliveries tab matches neither branch, so the working list keeps its last setting,
    // and so does the grouping derived from it below.
    if (PageControl2->currentWidget() == TabSheet3)
        Listas->setLista(carga::WorkingList::Available);
    else if (PageControl2->currentWidget() == TabSheet4)
        Listas->setLista(carga::WorkingList::Assembled);
    cxGrid_PedidosMontados->setGroupField(Listas->lista() == carga::WorkingList::Assembled ? QStringLiteral("ROMANEIO")
                                                                                           : QString());
    b_executaClick();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick()
{
    // Comes before the selection is even looked at: on a locked manifest the user gets the routing
    // warning, not the one about an empty selection.
    ValidaAlteracaoCarga();
    const bool setor = PageControl1->currentWidget() == TabSheet2;
    const ModoAdicao modo = setor ? ModoAdicao::Setores : abaReentregas() ? ModoAdicao::Reentregas : ModoAdicao::Avulso;
    ui::DataGrid* g = setor ? cxGrid_PedidosDisponiveis
                      : modo == ModoAdicao::Reentregas ? cxGrid_Reentregas
                      : abaMontados()                   ? cxGrid_PedidosMontados
                                                         : cxGrid_Disponiveis;
    const QList<int> sel = g->selectionModel() ? g->selectionModel()->selectedRows().size() ? g->selectedRows() : QList<int>()
                                               : QList<int>();
    if (sel.isEmpty() || g->query()->isEmpty()) {
        ui::message(mensagemSemSelecao(modo, abaMontados()), QStringLiteral(".:: ATENÇÃO ::."), ui::MsgKind::Warning, {ui::Ok});
        g->setFocus();
        abortAction();
    }
    // The overdue dialogs belong to this window and may open in the middle of the adding, once per
    // customer decision that needs an answer.
    MontagemCarga m(g->query()->database(), ctx_.romaneio.romaneio, ctx_.romaneio.empresa, core::overdueCheckDialogs(this));
    const ListaOrigem origem = setor                             ? ListaOrigem::Setores
                               : modo == ModoAdicao::Reentregas ? ListaOrigem::Reentregas
                               : abaMontados()                   ? ListaOrigem::Montados
                                                                 : ListaOrigem::Disponiveis;
    // Linked rows are taken out of the source query inside this call, so only the load is reopened
    // afterwards. The selection is cleared because its row numbers no longer match the shortened
    // list.
    const AdicaoLista a = adicionaDaLista(m, *g->query(), sel, origem);
    g->clearSelection();
    Listas->abreCarga();
    // Filled only from a linked row, so the load's cursor moves to the last order added and is
    // left alone when nothing was linked.
    if (a.ultimo)
        Listas->Q_Carga->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(qint64(a.ultimo))});
    if (ctx_.reabrePeso)
        ctx_.reabrePeso();
    showTotals();
    HabilitaBotoes();
    // Both messages can appear after one click, since some rows may be refused for routing and
    // others because they changed meanwhile. They come last, when the grids and totals already
    // show the result.
    if (!a.roteirizado.isEmpty())
        ui::message(a.roteirizado, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
    if (!a.aviso.isEmpty())
        ui::message(a.aviso, QStringLiteral(".:: ATENÇÃO ::."), ui::MsgKind::Warning, {ui::Ok});
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_removeClick()
{
    ValidaAlteracaoCarga();
    db::Query* q = Listas->Q_Carga;
    const QList<int> sel = cxGrid_Carga->selectionModel()->selectedRows().isEmpty() ? QList<int>() : cxGrid_Carga->selectedRows();
    if (sel.isEmpty() || q->isEmpty()) {
        ui::message(mensagemRemoverSemSelecao(), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    std::vector<LinhaPedido> linhas;
    for (int r : sel) {
        // The listed manifest is not asked for, as removal does not use it.
        LinhaPedido l = linhaDaLista(*q, r, false);
        // A row whose "Reentrega" is not "Não" undoes the re-delivery under its bulletin (also
        // without one); any other row is unlinked.
        l.reentrega = fieldAt(q, r, "DESCRICAO_REENTREGA").toString() != QStringLiteral("Não");
        // MontagemCarga::remove treats any line with a bulletin as a re-delivery, whatever its
        // flag says. The bulletin must therefore be emptied here, or a plain order that carries
        // one would not be simply unlinked.
        if (!l.reentrega)
            l.boletim = db::Value();
        linhas.push_back(l);
    }
    MontagemCarga m(q->database(), ctx_.romaneio.romaneio, ctx_.romaneio.empresa, core::overdueCheckDialogs(this));
    // Orders already dispatched need a confirmation. Any answer but Yes leaves before the database
    // is touched and keeps the selection.
    const auto expedidos = m.pedidosExpedidos(linhas);
    if (!expedidos.empty()
        && ui::message(avisoExpedidos(expedidos), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning,
                       {ui::Yes, ui::No}) != ui::Yes)
        return;
    const auto removidos = m.remove(linhas);
    cxGrid_Carga->clearSelection();
    // The working list is read again (also while "Reentregas" shows), then the re-deliveries
    // when their tab is active, each with its cursor on the last order removed.
    const db::Value ultimo = removidos.empty() ? db::Value() : db::Value(qint64(removidos.back()));
    Listas->preferencia = GroupBox1->preferencia();
    Listas->abreLista();
    if (!ultimo.isNull())
        Listas->Q_Pedido_Disponivel->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {ultimo});
    Listas->abreSetores();
    if (ctx_.reabrePeso)
        ctx_.reabrePeso();
    if (abaReentregas()) {
        Listas->abreReentregas();
        if (!ultimo.isNull())
            Listas->Q_Reentregas->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {ultimo});
    }
    Listas->abreCarga();
    showTotals();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_FeriadosClick()
{
    // Both queries are filled before the window opens, and the first follows the tab in front:
    // re-deliveries or the working list.
    Listas->abreFeriados(*Q_Feriado, abaReentregas());
    Listas->abreFeriadosCarga(*Q_Feriado_Carga);
    feriados_->mostra(Q_Feriado, Q_Feriado_Carga);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::B_ItensClick(ui::DataGrid* sender)
{
    // Without a sender the load is meant. The order is the one under the query's cursor, not the
    // grid's selection, so several selected rows still open one window.
    db::Query* q = sender ? sender->query() : Listas->Q_Carga;
    if (!q->active() || q->isEmpty())
        return;
    ui::FormPtr<TF_Romaneio_Detalhe_Itens_Pedido> f(ui::Form::create<TF_Romaneio_Detalhe_Itens_Pedido>(this));
    f->abre(q->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat());
    f->showModal();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_ordemClick()
{
    if (ctx_.ordemCarregamento)
        ctx_.ordemCarregamento();
}

} // namespace korva::manifests

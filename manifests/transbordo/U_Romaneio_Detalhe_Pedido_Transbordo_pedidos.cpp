// Transshipment selection: showing, and the order mode (the child's load assembled from orders).
#include "core/overdue_customer.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "manifests/montagem/montagem_carga.h"
#include "manifests/montagem/montagem_regras.h"
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "manifests/transbordo/selecao_transbordo_sql.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QSignalBlocker>

namespace korva::manifests {

using namespace montagem;


void TF_Romaneio_Detalhe_Pedido_Transbordo::FormCreate()
{
    TF_Single_Form::FormCreate();
    // The starting list is set before the form is first shown; PageControl2Change replaces it with
    // Assembled or Available when the user changes page.
    Listas->setLista(carga::WorkingList::AvailableFirst);
    feriados_ = ui::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>(this);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::FormDestroy()
{
    TF_Single_Form::FormDestroy();
    if (feriados_)
        feriados_->free();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::FormShow()
{
    TF_Single_Form::FormShow();
    // contexto has to be filled before the form is shown: the child goes to Listas first because
    // mostraPedidos, further down, opens lists that depend on it.
    Listas->setRomaneio(contexto.filho);
    apresentacao_ = transbordo::apresentacao(transbordo::modoSelecao(contexto.alteraTransbordo));
    // The blockers last to the end of the method, so neither the tabs shown or hidden here nor the
    // pages chosen in mostraNotas and mostraPedidos send currentChanged. Without them a list could
    // be opened halfway through the preparation.
    const QSignalBlocker b1(PageControl1), b2(PageControl2);
    for (QWidget* w : {static_cast<QWidget*>(GroupBox3), static_cast<QWidget*>(Totais), Panel4, Panel6})
        w->setVisible(apresentacao_.carga);
    // The tabs of the mode, the bar laid out again only when one comes or goes.
    for (auto [aba, visivel] : {std::pair{TabSheet1, apresentacao_.avulso}, std::pair{TabSheet2, apresentacao_.avulso},
                                std::pair{ts_NotasFiscaisAutorizadas, apresentacao_.notas}}) {
        const int i = PageControl1->indexOf(aba);
        if (PageControl1->isTabVisible(i) != visivel)
            PageControl1->setTabVisible(i, visivel);
    }
    setWindowTitle(apresentacao_.titulo);
    if (apresentacao_.notas)
        mostraNotas();
    else
        mostraPedidos();
}

// Changing a window's flags hides it: they are set before it is shown.
void TF_Romaneio_Detalhe_Pedido_Transbordo::preparaJanela()
{
    // The presentation is worked out again from contexto, because apresentacao_ is only set in
    // FormShow and this has to run earlier. The maximize bit is cleared as well as set, since the
    // same window may serve one mode after the other.
    const bool maximizar = transbordo::apresentacao(transbordo::modoSelecao(contexto.alteraTransbordo)).maximizar;
    const Qt::WindowFlags base = windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    const Qt::WindowFlags flags = maximizar ? base | Qt::WindowMaximizeButtonHint : base & ~Qt::WindowMaximizeButtonHint;
    if (flags != windowFlags() && !isVisible())
        setWindowFlags(flags);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::mostraPedidos()
{
    // The pages are chosen first because b_executaClick picks the grid to focus from them; with
    // TabSheet3 in front that is DBGrid1.
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl2->setCurrentWidget(TabSheet3);
    dbtRomaneio->setText(QString::number(qint64(contexto.filho.romaneio)));
    // GroupBox1 is prepared before b_executaClick, which reads the preference from it and opens
    // the list with it.
    GroupBox1->prepara();
    b_executaClick();
    Listas->abreCarga();
    PageControl2->setCurrentWidget(TabSheet3);
    GroupBox1->leModoEReconstroi();
    mostraTotais();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::mostraTotais()
{
    // Only shows what the caller's weight query holds now. After a change to the load,
    // contexto.reabrePeso has to run first or the old totals stay on screen.
    Totais->mostra(contexto.pesoQuery);
}

bool TF_Romaneio_Detalhe_Pedido_Transbordo::abaMontados() const
{
    return PageControl2->currentWidget() == TabSheet4;
}

ui::DataGrid* TF_Romaneio_Detalhe_Pedido_Transbordo::gradeAtiva() const
{
    // TabSheet2 decides before PageControl2 is looked at, so the sector grid is the active one
    // whichever page the inner control has in front.
    if (PageControl1->currentWidget() == TabSheet2)
        return DBGrid3;
    return abaMontados() ? DBGrid4 : DBGrid1;
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::HabilitaBotoes()
{
    // A closed query counts as having no rows, so the buttons can be worked out before the lists
    // are opened.
    auto temLinhas = [](db::Query* q) { return q->active() && !q->isEmpty(); };
    const auto b = transbordo::habilitaBotoes(PageControl1->currentWidget() == TabSheet2, temLinhas(Listas->Q_Pedido_Disponivel),
                                              temLinhas(Listas->Q_Pedido_Setor), temLinhas(Listas->Q_Carga));
    b_adiciona->setEnabled(b.adiciona);
    Menus.Adiciona1->setEnabled(b.adiciona);
    b_remove->setEnabled(b.remove);
    Menus.Remove1->setEnabled(b.remove);
    B_Itens->setEnabled(b.itens);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::b_executaClick()
{
    (abaMontados() ? DBGrid4 : DBGrid1)->setFocus();
    // The preference has to reach Listas before abreLista, which would otherwise read the list
    // with the previous one.
    Listas->preferencia = GroupBox1->preferencia();
    Listas->abreLista();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::PageControl1Change()
{
    // The sector list is read on each entry to its tab; the buttons are worked out on every
    // change, because the tab in front is one of their conditions.
    if (PageControl1->currentWidget() == TabSheet2)
        Listas->abreSetores();
    HabilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::PageControl2Change()
{
    // The list kind is changed before b_executaClick, which opens whatever list is set at that
    // moment.
    Listas->setLista(abaMontados() ? carga::WorkingList::Assembled : carga::WorkingList::Available);
    b_executaClick();
}

// The selected rows of the active list (the focused one when none is) go onto the child.
void TF_Romaneio_Detalhe_Pedido_Transbordo::b_adicionaClick()
{
    const bool setor = PageControl1->currentWidget() == TabSheet2;
    ui::DataGrid* g = gradeAtiva();
    db::Query* q = g->query();
    if (!q->active() || q->isEmpty())
        return;
    MontagemCarga m(q->database(), contexto.filho.romaneio, contexto.filho.empresa, core::overdueCheckDialogs(this));
    // The origin is chosen in the same order as in gradeAtiva: sectors first, then assembled, then
    // available. The two must agree, since q is the query of the grid chosen there.
    const AdicaoLista a = adicionaDaLista(m, *q, g->selectedRows(),
                                          setor         ? ListaOrigem::Setores
                                          : abaMontados() ? ListaOrigem::Montados
                                                          : ListaOrigem::Disponiveis);
    g->clearSelection();
    Listas->abreCarga();
    // The cursor goes to the last order added, once the load has been read again and can contain
    // it. A zero in ultimo means there is none to look for.
    if (a.ultimo)
        Listas->Q_Carga->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(qint64(a.ultimo))});
    // The weights are read again before mostraTotais, which only displays the query. The callback
    // is optional.
    if (contexto.reabrePeso)
        contexto.reabrePeso();
    mostraTotais();
    HabilitaBotoes();
    // The messages wait until the lists, totals and buttons are up to date, so the user reads them
    // over the new state. Both can appear, one after the other.
    if (!a.roteirizado.isEmpty())
        ui::message(a.roteirizado, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
    if (!a.aviso.isEmpty())
        ui::message(a.aviso, QStringLiteral(".:: ATENÇÃO ::."), ui::MsgKind::Warning, {ui::Ok});
}

// The selected rows of the load leave the child; a focused row alone does not count.
void TF_Romaneio_Detalhe_Pedido_Transbordo::b_removeClick()
{
    db::Query* q = Listas->Q_Carga;
    // The grid's selectedRows falls back to the focused row, so the selection model is asked
    // first; with nothing really selected, sel stays empty and the warning below appears.
    const QList<int> sel = DBGrid2->selectionModel()->selectedRows().isEmpty() ? QList<int>() : DBGrid2->selectedRows();
    if (sel.isEmpty() || !q->active() || q->isEmpty()) {
        ui::message(mensagemRemoverSemSelecao(), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    const qint64 filho = qint64(contexto.filho.romaneio);
    QString roteirizador;
    if (!permiteAlterar(filho, &roteirizador)) {
        ui::message(avisoRoteirizado(roteirizador), QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        abortAction();
    }
    // Two lists in the same order: the full rows for the shipped-order check, and the order
    // numbers alone for the removal.
    std::vector<LinhaPedido> linhas;
    std::vector<double> pedidos;
    for (int r : sel) {
        linhas.push_back(linhaDaLista(*q, r, false));
        pedidos.push_back(linhas.back().pedido);
    }
    MontagemCarga m(q->database(), contexto.filho.romaneio, contexto.filho.empresa, core::overdueCheckDialogs(this));
    // The question is asked only when some of the selected orders have been shipped, and anything
    // but Yes leaves the load as it was. The answer covers the whole selection: with one shipped
    // order among five, No keeps all five.
    const auto expedidos = m.pedidosExpedidos(linhas);
    if (!expedidos.empty()
        && ui::message(avisoExpedidos(expedidos), QStringLiteral(".:: Advertência ::."), ui::MsgKind::Warning,
                       {ui::Yes, ui::No}) != ui::Yes)
        return;
    transbordo::removePedidos(q->database(), filho, pedidos);
    DBGrid2->clearSelection();
    Listas->abreCarga();
    // Besides the load, the working list and the sector list are read again, because an order
    // taken off the child may belong in either of them.
    b_executaClick();
    Listas->abreSetores();
    if (contexto.reabrePeso)
        contexto.reabrePeso();
    mostraTotais();
    HabilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::b_FeriadosClick()
{
    // Both holiday queries are opened before the window made in FormCreate receives them.
    Listas->abreFeriados(*Q_Feriado, false);
    Listas->abreFeriadosCarga(*Q_Feriado_Carga);
    feriados_->mostra(Q_Feriado, Q_Feriado_Carga);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_ItensClick()
{
    // The order shown is the focused row of the load, whatever is selected in the other grids.
    db::Query* q = Listas->Q_Carga;
    if (!q->active() || q->isEmpty())
        return;
    ui::FormPtr<TF_Romaneio_Detalhe_Itens_Pedido> f(ui::Form::create<TF_Romaneio_Detalhe_Itens_Pedido>(this));
    f->abre(q->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat());
    f->showModal();
}

// The loading positions of the child shown here.
void TF_Romaneio_Detalhe_Pedido_Transbordo::b_ordemClick()
{
    OrdemCarregamentoContexto o;
    o.numeroRomaneio = qint64(contexto.filho.romaneio);
    o.ordemCarregamentoRomaneio = contexto.ordemCarregamentoRomaneio;
    o.obrigaHorarioRecebimento = contexto.obrigaHorarioRecebimento;
    o.empresa = qint64(contexto.empresaCombo);
    // The child's number is copied into the callback, so it does not depend on o. It shares
    // Q_VerificaRoteirizacao with permiteAlterar, hence the close and open on each call, and it
    // answers only whether the manifest is routed, not whether the user may change it.
    o.roteirizado = [this, filho = o.numeroRomaneio] {
        Q_VerificaRoteirizacao->close();
        Q_VerificaRoteirizacao->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(filho));
        Q_VerificaRoteirizacao->open();
        return !Q_VerificaRoteirizacao->isEmpty()
            && Q_VerificaRoteirizacao->fieldByName(QStringLiteral("POSSUI_ROTEIRIZACAO")).asInteger() == 1;
    };
    abreOrdemCarregamento(this, o);
}

// The user may change the load of the manifest: it is not routed, or the user may change a
// routed load. `roteirizador` receives the routing system's name.
bool TF_Romaneio_Detalhe_Pedido_Transbordo::permiteAlterar(qint64 romaneio, QString* roteirizador)
{
    Q_VerificaRoteirizacao->close();
    Q_VerificaRoteirizacao->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(romaneio));
    Q_VerificaRoteirizacao->open();
    // No row means nothing forbids the change. roteirizador is then left as the caller had it.
    if (Q_VerificaRoteirizacao->isEmpty())
        return true;
    auto f = [this](const char* n) { return Q_VerificaRoteirizacao->fieldByName(QString::fromLatin1(n)); };
    if (roteirizador)
        *roteirizador = f("ROTEIRIZADOR").asString();
    // Refused only when the manifest is routed and the permission is not 1: routed 1 with
    // permission 0 gives false, 1 with 1 gives true, and 0 gives true with any permission. The
    // name above is filled in even when the answer is true.
    return f("POSSUI_ROTEIRIZACAO").asInteger() != 1 || f("PERMITE_ALTERAR").asInteger() == 1;
}

} // namespace korva::manifests

// The order list's "&Cancela" and "&Mover": guards and questions, the dialogs, and the list
// reopened afterwards.
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/U_DigitacaoPedidoCancelamento.h"
#include "orders/lista/U_DigitacaoPedidoMover.h"
#include "orders/lista/cancelamento_rules.h"
#include "orders/lista/cancelamento_sql.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace korva::orders {

namespace {

// Leaves the decisions on cancelling and moving to rule functions and supplies what they need from
// the screen. The two cancel methods fill a context with callbacks that ask, query and open the
// dialog, and the rules choose which to call. The move works on a text instead: an empty refusal
// lets its dialog open. ReabrePedidos reloads the list after a change. The query helper here opens
// a statement for one order on the caller's query and returns that same query, so a field can be
// read in the same expression.
db::Query& consulta(db::Query& q, const QStringList& sql, qint64 pedido)
{
    q.setSql(sql);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(db::Value(pedido));
    q.open();
    return q;
}

// The cancellation dialog, without owner, into its global and freed afterwards.
void abreCancelamento(qint64 pedido)
{
    // The global is set before the dialog is shown, so code that runs while it is open can reach
    // it. The order number must also be in place by then, since showModal returns only after the
    // dialog closes.
    ui::FormPtr<TF_DigitacaoPedidoCancelamento> dialogo(ui::Form::create<TF_DigitacaoPedidoCancelamento>());
    F_DigitacaoPedidoCancelamento = dialogo.get();
    dialogo->pedido = double(pedido);
    dialogo->showModal();
}

} // namespace

void TF_DigitacaoPedido::B_CancelaClick()
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    rules::CancelaContexto c;
    c.pergunta = [](const QString& t) { return ui::confirm(t); };
    c.aviso = [](const QString& t) { ui::warning(t); };
    // An empty text means no report was found. The value is taken out before the local query is
    // destroyed.
    c.boletim = [](qint64 pedido) {
        db::Query q;
        consulta(q, sql::verificaBoletimOcorrencia(), pedido);
        return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).asString();
    };
    c.notasAtivas = [](qint64 pedido) {
        db::Query q;
        return consulta(q, sql::notaSaida(), pedido).fieldByName(QStringLiteral("QUANTIDADE")).asInteger();
    };
    // Read once and captured by value, so the check keeps the clicked row's company even if the
    // list's cursor moves.
    const qint64 empresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt();
    c.roteirizador = [this, empresa](qint64 pedido) { return verificaPedidoTemRoteirizador(empresa, pedido).idRoteirizador; };
    c.abreDialogo = abreCancelamento;
    c.reabre = [this] { ReabrePedidos(); };
    rules::B_CancelaClick(MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asLargeInt(),
                          MainTable->fieldByName(QStringLiteral("CONDICAO_PEDIDO")).asString(), c);
}

// The order comes from the caller but the company from the list's current row, so the list must
// stand on a row of the order's company. No reopening callback is given here, so refreshing the
// list is left to the caller.
void TF_DigitacaoPedido::Cancela_Pedido(double pedido)
{
    rules::CancelaContexto c;
    c.pergunta = [](const QString& t) { return ui::confirm(t); };
    const qint64 empresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt();
    c.roteirizador = [this, empresa](qint64 p) { return verificaPedidoTemRoteirizador(empresa, p).idRoteirizador; };
    c.abreDialogo = abreCancelamento;
    rules::Cancela_Pedido(qint64(pedido), c);
}

// A closed list stays closed. The buttons are set after the reopen so that they follow the new
// rows.
void TF_DigitacaoPedido::ReabrePedidos()
{
    if (!MainTable->active())
        return;
    MainTable->reopen();
    applyButtonStates();
}

void TF_DigitacaoPedido::B_MoverPedidoClick()
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // The returned text is both the verdict and the message shown to the user.
    const QString recusa = rules::recusaMover(MainTable->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asFloat(),
                                              MainTable->fieldByName(QStringLiteral("CONDICAO_PEDIDO")).asString(),
                                              MainTable->fieldByName(QStringLiteral("FECHADO")).asInteger());
    if (!recusa.isEmpty()) {
        ui::warning(recusa);
        return;
    }
    ui::FormPtr<TF_DigitacaoPedidoMover> dialogo(ui::Form::create<TF_DigitacaoPedidoMover>(this));
    dialogo->showModal();
    // The moved order is cancelled here now: the list shows it so, and it cannot be moved twice.
    if (dialogo->movido)
        ReabrePedidos();
}

} // namespace korva::orders

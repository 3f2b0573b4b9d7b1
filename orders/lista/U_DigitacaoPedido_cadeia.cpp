// The order header's save chain bound as the list's MainTable before-post: every post of an
// order, from the list or from the open detail, runs it; a refusal shows its message, gives
// the detail's control the focus and ends the post silently.
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/pedido_chain.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QWidget>

namespace korva::orders {

namespace {

// Focuses the detail's control when it can take the focus; true when it did.
bool focaDetalhe(const QString& nome)
{
    TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe;
    QWidget* w = d ? d->findChild<QWidget*>(nome) : nullptr;
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus();
    return true;
}

} // namespace

void TF_DigitacaoPedido::MainTableBeforePost(db::Query& q)
{
    detalhe::PedidoChainContext ctx;
    ctx.vSelecao = vSelecao;
    ctx.validarGravacaoPedido = validarGravacaoPedido;
    ctx.filtroDigitacao = vFiltro_digitacao_pedido;
    auto parametro = [this](const char* nome) {
        return Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger()
                                                                  : 0;
    };
    ctx.validarDuplicidadePedido = parametro("VALIDAR_DUPLICIDADE_PEDIDO");
    ctx.visualizarPedidos = Q_VerificaPermissao->active() && !Q_VerificaPermissao->isEmpty()
                                ? Q_VerificaPermissao->fieldByName(QStringLiteral("VISUALIZAR_PEDIDOS")).asInteger()
                                : 0;
    ctx.empresaLista = empresaAtual();
    ctx.caption = windowTitle();
    if (TF_DigitacaoPedidoDetalhe* d = F_DigitacaoPedidoDetalhe)
        ctx.numeroReservadoVisivel = d->numeroReservadoVisivel();
    ctx.anotaAgente = [this](double agente) { codigo_agente = agente; };
    ctx.ask = [](const ui::Message& m) { return ui::dialogs().show(m) == ui::Yes; };
    try {
        detalhe::runPedidoChain(q, ctx);
    } catch (const detalhe::PedidoRecusado& r) {
        detalhe::mostraRecusa(r.recusa, focaDetalhe);
        abortAction();
    }
}

} // namespace korva::orders

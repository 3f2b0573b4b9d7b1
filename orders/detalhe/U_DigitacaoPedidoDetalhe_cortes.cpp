// The order detail's cut actions: the cuts list of the order's client and the cut of the
// current item (refused for an item in dispatch). Each form is owned by the detail while it
// shows; afterwards the items, the order's weight and the client's credit are read again.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/cortes/U_DigitacaoPedidoCorteProduto.h"
#include "orders/lista/cortes/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

namespace {

// Shows `T` modally, owned by the detail, through its global; then reads the items and the
// credit again, also when the form failed.
template <class T>
void mostraCorte(TF_DigitacaoPedidoDetalhe* d, T*& global, const std::function<void()>& depois)
{
    const auto fim = qScopeGuard([&] {
        global = nullptr;
        try {
            depois();
        } catch (const std::exception& e) {
            ui::message(QString::fromUtf8(e.what()), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        }
    });
    ui::FormPtr<T> f(ui::Form::create<T>(d));
    global = f.get();
    f->showModal();
}

} // namespace

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick()
{
    if (!btnListaCortesProdutos->isEnabled())
        return;
    mostraCorte(this, F_DigitacaoPedidoListaCortesProdutos, [this] {
        reabreItens();
        AtualizaSituacaoCredito();
    });
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick()
{
    if (!btnCortarProdutoPedido->isEnabled() || Q_Item_Pedido->isEmpty())
        return;
    if (!VerificaItemEmExpedicao(Q_Item_Pedido->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value()))
        abortAction();
    mostraCorte(this, F_DigitacaoPedidoCorteProduto, [this] {
        reabreItens();
        AtualizaSituacaoCredito();
    });
}

} // namespace korva::orders

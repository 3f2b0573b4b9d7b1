/*
 * Drives the order list as a user would, so that a measurement runs on a detail form opened the
 * normal way. The search opens the detail as a modal form, and a scripted handler runs the
 * callback there and then cancels it. The global F_DigitacaoPedido points to this list meanwhile,
 * so calls must not overlap.
 */
#include "bench/abre_pedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/dialogs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <stdexcept>
#include <string>

namespace korva::bench {

QStringList abrePedidoNoDetalhe(qint64 pedido, const std::function<void(orders::TF_DigitacaoPedidoDetalhe&)>& mede)
{
    ui::ScopedScriptedDialogs dialogs;
    ui::FormPtr<orders::TF_DigitacaoPedido> lista(ui::Form::create<orders::TF_DigitacaoPedido>());
    orders::F_DigitacaoPedido = lista.get();
    // Runs on return and on throw. It clears the global before the list is destroyed, so the
    // pointer never outlives the form.
    const auto fim = qScopeGuard([&] {
        orders::F_DigitacaoPedido = nullptr;
        lista.reset();
    });
    lista->origem = QStringLiteral("CA");
    lista->ComboCampo->setCurrentIndex(0);
    lista->ComboOperador->setCurrentText(QStringLiteral("="));
    lista->Word_Search->setText(QString::number(pedido));
    bool aberto = false;
    std::string erro;
    dialogs.modalHandlers.push_back([&](QDialog* f) {
        auto* d = qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(f);
        if (!d)
            return int(ui::mrCancel);
        // Set before the callback runs, so a failure inside it is not reported as an order that
        // did not open.
        aberto = true;
        try {
            mede(*d);
        } catch (const std::exception& e) {
            // The error is kept as text and thrown again only after the search returns, so it does
            // not unwind through the modal call.
            erro = e.what();
            if (!dialogs.shown.empty())
                erro += " (" + dialogs.texts().join(QStringLiteral(" | ")).toStdString() + ")";
        }
        return int(ui::mrCancel);
    });
    lista->Word_SearchKeyDown();
    if (!erro.empty())
        throw std::runtime_error(erro);
    if (!aberto)
        throw std::runtime_error("order " + std::to_string(pedido) + " did not open in the detail ("
                                 + dialogs.texts().join(QStringLiteral(" | ")).toStdString() + ")");
    return dialogs.texts();
}

} // namespace korva::bench

#pragma once
// Opens the listed current order for a change: `f` runs on the detail while it shows, then the
// detail is left without saving. Fails the test when the detail did not open.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/dialogs.h"
#include <gtest/gtest.h>
#include <functional>

namespace korva::test {

inline void alteraPedidoListado(orders::TF_DigitacaoPedido& list, ui::ScriptedDialogs& dialogs,
                                const std::function<void(orders::TF_DigitacaoPedidoDetalhe&)>& f)
{
    bool aberto = false;
    dialogs.modalHandlers.push_back([&](QDialog* d) {
        aberto = true;
        f(*qobject_cast<orders::TF_DigitacaoPedidoDetalhe*>(d));
        dialogs.answers.push_back(ui::No);   // leaving: no save
        return int(ui::mrCancel);
    });
    list.B_AlteraClick();
    EXPECT_TRUE(aberto) << dialogs.texts().join("|").toStdString();
}

} // namespace korva::test

#pragma once
// The demo data set loaded, with the order entry's services and the loading dialogs wired as
// the library wires them at start-up; `list` holds an order list opened by the test.
#include "library/loading_dialogs_wiring.h"
#include "library/order_entry_wiring.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/form.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_db.h"

namespace korva::test {

class DemoOrderFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const QString& script : demoScripts())
            admin(script);
        library::wireOrderEntryServices();
        library::wireLoadingDialogs();
    }
    void TearDown() override
    {
        orders::F_DigitacaoPedidoDetalhe = nullptr;
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
        library::unwireLoadingDialogs();
        library::unwireOrderEntryServices();
        DbTest::TearDown();
    }
    ui::FormPtr<orders::TF_DigitacaoPedido> list;
};

} // namespace korva::test

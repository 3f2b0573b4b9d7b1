#pragma once
// The demo data set loaded, with the order entry's services and the loading dialogs wired as
// the library wires them at start-up; `list` holds an order list opened by the test.
#include "library/loading_dialogs_wiring.h"
#include "library/order_entry_wiring.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/ui/form.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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
    // The company's order list opened, every situation ticked, today's orders searched.
    void abreListaDeHoje(int company, bool mostrar)
    {
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(%1)").arg(company));
        list.reset(ui::Form::create<orders::TF_DigitacaoPedido>());
        orders::F_DigitacaoPedido = list.get();
        list->origem = "CA";
        if (mostrar)
            list->show();
        for (QCheckBox* box : list->cbSituacao)
            box->setChecked(true);
        list->ComboPeriodo->setCurrentIndex(6);
        const QDate hoje = QDate::fromString(adminScalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
        list->Data->setDate(hoje);
        list->DataFinal->setDate(hoje);
        list->B_LocalizaClick();
    }
    ui::FormPtr<orders::TF_DigitacaoPedido> list;
};

} // namespace korva::test

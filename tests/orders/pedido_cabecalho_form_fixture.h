#pragma once
// The order detail shown from the order list (offscreen) for the header's form tests: order 101
// opened for a change, or a new order, with `fn` run on the shown detail; `digita` types into a
// header edit and leaves it as a user would (its enter and exit handlers run).
#include "tests/orders/order_fixture.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <functional>

namespace korva::test {

class HeaderFormFixture : public OrderFixture {
protected:
    using Detalhe = orders::TF_DigitacaoPedidoDetalhe;
    static Detalhe* detail(QDialog* d) { return qobject_cast<Detalhe*>(d); }

    void altera(const std::function<void(Detalhe*)>& fn, int numero = 101) { abre(fn, numero, false); }
    void novo(const std::function<void(Detalhe*)>& fn) { abre(fn, 101, true); }

    static void digita(ui::DBEdit* e, const QString& text)
    {
        e->setFocus();
        if (e->onEnter)
            e->onEnter(e);
        e->setText(text);
        emit e->textEdited(text);
        e->updateRecord();
        ui::guarded(e, [e] { e->onExit(e); });
    }

private:
    void abre(const std::function<void(Detalhe*)>& fn, int numero, bool inserir)
    {
        // The header is typed on an open order (a closed one opens with its inputs locked).
        if (!inserir)
            admin(QString("UPDATE korva_ven.pedido SET fechado = 0 WHERE numero_pedido = %1").arg(numero));
        openList();
        search();
        ASSERT_TRUE(locate(numero));
        bool rodou = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            fn(detail(d));
            rodou = true;
            return int(ui::mrNone);
        });
        inserir ? list->B_NovoClick() : list->B_AlteraClick();
        EXPECT_TRUE(rodou) << dialogs->texts().join("|").toStdString();
    }
};

} // namespace korva::test

#pragma once
// Order 101 open in the detail and there the item entry, opened as the detail's item actions open
// it; helpers to type into its edits and read what was stored.
#include "tests/orders/order_fixture.h"
#include "tests/framework/ui_keys.h"
#include "tests/support/statement_counter.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_controls.h"

namespace korva::test {

using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoDetalheProduto;

class ItemEntryForm : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Order 101 open on table 91, whose product P1 (1.5 kg, line 1 of agent 1) costs at least 2;
        // the table's type gives new items its price.
        admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;"
              "SELECT setval('korva_ven.sq_item_pedido', 1000)");
        produtoVendidoPelaTabela();
    }

    // Opens order 101 in the detail and there the item entry as the item actions do: a new item
    // (novo) or the detail's current item; `f` runs while the entry shows.
    void abreItem(bool novo, const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& f, int item = 1)
    {
        openList();
        search();
        ASSERT_TRUE(locate(101));
        bool aberto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto& detalhe = *qobject_cast<TF_DigitacaoPedidoDetalhe*>(d);
            ui::FormPtr<TF_DigitacaoPedidoDetalheProduto> entrada(ui::Form::create<TF_DigitacaoPedidoDetalheProduto>(&detalhe));
            orders::F_DigitacaoPedidoDetalheProduto = entrada.get();
            dialogs->modalHandlers.push_back([&](QDialog* e) {
                aberto = true;
                test::activate(e);
                f(*qobject_cast<TF_DigitacaoPedidoDetalheProduto*>(e));
                return e->isVisible() ? int(ui::mrCancel) : e->result();
            });
            if (novo) {
                entrada->NovoRegistro(*detalhe.Q_Item_Pedido);
            } else {
                EXPECT_TRUE(detalhe.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(item)}));
                entrada->AlteraRegistro(*detalhe.Q_Item_Pedido);
            }
            dialogs->answers.push_back(ui::No);   // leaving the detail: no save
            return int(ui::mrCancel);
        });
        list->B_AlteraClick();
        EXPECT_TRUE(aberto) << dialogs->texts().join("|").toStdString();
    }
    template <typename T = QWidget>
    static T* c(TF_DigitacaoPedidoDetalheProduto& f, const char* nome) { return test::control<T>(&f, nome); }
    // Types into an edit and leaves it for `proximo` (its exit runs as the focus leaves).
    static void digita(TF_DigitacaoPedidoDetalheProduto& f, const char* edit, const QString& texto, const char* proximo)
    {
        auto* e = c<ui::DBEdit>(f, edit);
        test::focus(e);
        e->selectAll();
        test::typeText(e, texto);
        test::focus(c(f, proximo));
    }
    QString item(const char* coluna, int chave = 1)
    {
        return adminScalar(QString("SELECT %1 FROM korva_ven.item_pedido WHERE sequencial_item_pedido = %2").arg(coluna).arg(chave));
    }
    // How many statements holding `trecho` were sent.
    static int enviados(const test::StatementCounter& sql, const char* trecho)
    {
        int n = 0;
        for (const QString& s : sql.statements())
            if (s.contains(QString::fromLatin1(trecho)))
                n += sql.count(s);
        return n;
    }
    QString itens() { return adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"); }
};

} // namespace korva::test

// The cuts forms opened from the order detail (offscreen): the cuts list with its filter, the
// selection buttons acting on the rows the grid shows, a credit refusal that keeps the list usable,
// the discard and the recovery; the cut form with its checks and Enter.
#include "tests/orders/cortes_fixture.h"
#include "tests/framework/ui_keys.h"
#include "core/framework/NumEdit.h"
#include "orders/lista/cortes/U_DigitacaoPedidoCorteProduto.h"
#include "orders/lista/cortes/U_DigitacaoPedidoListaCortesProdutos.h"
#include "platform/ui/data_grid.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoCorteProduto;
using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoListaCortesProdutos;

namespace {

// Clicks through the cuts list and the cut form as opened from the order detail, then checks the
// messages shown, the datasets and the stored rows. Each test opens the detail of order 110,
// queues a handler for the next modal form and only then clicks the button that opens it; the
// handler's body runs inside that click. Code after the click therefore sees the detail as it is
// once the form has closed. Database helpers come from the shared fixture, and dialog answers and
// messages go through its dialog recorder.
class CortesForm : public test::CortesFixture {
protected:
    void SetUp() override
    {
        CortesFixture::SetUp();
        // Set before any form is opened, so that the detail already finds automatic cutting
        // switched on.
        admin("UPDATE korva_ven.parametros SET corte_automatico_pedido = 1");
        estoque(2, 12, 120);
        estoque(3, 12, 150);
        // Four cuts of one client: 11 and 13 of product 2 have nothing left on their items, 12 has
        // 6 of 10, and 16 sits in another order, 101.
        corte(11, 110, 2, "P", 25, "10", 20);
        corte(13, 110, 2, "P", 20, "10", 20);
        corte(12, 110, 3, "U", 4, "12.5", 5, 6, 10);
        corte(16, 101, 3, "U", 2, "12.5", 5, 2, 4);
    }
    // The detail is activated before f runs, so that focus and clicks act on an active window.
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& f)
    {
        abreDetalhe(110, [&](TF_DigitacaoPedidoDetalhe& d) {
            test::activate(&d);
            f(d);
        });
    }
    // The next cut form shown: `f` runs on it (it is closed afterwards when still open).
    template <class T>
    void naProxima(const std::function<void(T&)>& f)
    {
        // f is copied into the handler because it runs later, after this function has returned.
        // What f itself captures by reference must still be alive then.
        dialogs->modalHandlers.push_back([this, f](QDialog* w) {
            // Tests compare this count after the click. If the form never opened, the checks
            // inside f would not run at all, and only the count would reveal it.
            ++abertos;
            auto* form = qobject_cast<T*>(w);
            EXPECT_NE(form, nullptr);
            // Both exits return int, as a lambda with several returns needs one type. A form of
            // another class ends here, already marked as a failure.
            if (!form)
                return int(ui::mrCancel);
            test::activate(form);
            f(*form);
            // A form that closed itself, after a successful cut or recovery, is left alone; one
            // still open is closed so that the click can return.
            if (form->isVisible())
                form->close();
            return int(ui::mrCancel);
        });
    }
    // Goes through the dataset by row number, not through the grid, so a mark on a row hidden by a
    // filter is found as well. The result is in dataset order.
    static QString marcados(TF_DigitacaoPedidoListaCortesProdutos& f)
    {
        QStringList r;
        db::Query& q = *f.Q_Pendentes;
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.valueAt(i, q.fieldByName("FLAG").index()).toInt() == 1)
                r << q.valueAt(i, q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").index()).toString();
        return r.join(",");
    }
    int abertos = 0;
};

TEST_F(CortesForm, TheListSelectsTheRowsShownRefusesCreditAndTakesTheCutsBack)
{
    // The limit is below the worth of the cuts taken back later, so that the first attempt is
    // refused.
    admin("UPDATE korva_fin.cliente SET limite_pedido = 100 WHERE codigo_cliente = 7");
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        naProxima<TF_DigitacaoPedidoListaCortesProdutos>([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
            EXPECT_EQ(orders::F_DigitacaoPedidoListaCortesProdutos, &f);
            EXPECT_EQ(f.windowTitle(), "Lista de Cortes de Produtos");
            EXPECT_EQ(f.pcCortes->currentWidget(), f.tsPendentes);
            EXPECT_EQ(f.Q_Pendentes->recordCount(), 4) << "every order of the client";
            test::control<QRadioButton>(&f, "rdgTipoFiltroMeuPedido")->click();
            EXPECT_EQ(f.Q_Pendentes->recordCount(), 3) << "this order only";
            test::control<QRadioButton>(&f, "rdgTipoFiltroTodos")->click();
            EXPECT_EQ(f.Q_Pendentes->recordCount(), 4);
            EXPECT_TRUE(f.btnRecuperar->isEnabled());
            // the grid filtered to product 20: the selection buttons touch only its rows
            f.cxGridPendentes->setFilterText(f.cxGridPendentes->columnIndex("CODIGO_PRODUTO"), "20");
            ASSERT_EQ(f.cxGridPendentes->shownRecords().size(), 2u);
            f.btnSelecionarTodos->click();
            // Items 12 and 16 are of product 3 and hidden at this moment; they must stay unmarked.
            EXPECT_EQ(marcados(f), "13,11");
            f.cxGridPendentes->clearFilter();
            // With the filter gone the inversion covers the four rows, and inverting once more
            // restores the earlier selection.
            f.btnInverterSelecao->click();
            EXPECT_EQ(marcados(f), "16,12");
            f.btnInverterSelecao->click();
            // 900 of kilos back into an order limited to 100: refused, nothing written, the list stays
            f.btnRecuperar->click();
            ASSERT_NE(dialogs->last(), nullptr);
            EXPECT_EQ(dialogs->last()->text, "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
            EXPECT_EQ(dialogs->last()->caption, QString::fromUtf8(".:: Advertência ::."));
            EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Warning);
            EXPECT_TRUE(f.isVisible());
            // Still null, not 0: the refused recovery has written nothing.
            EXPECT_EQ(resgatada(11), "null");
            EXPECT_EQ(marcados(f), "13,11") << "the selection is kept";
            // With zero the same 900 passes, so zero stands for no limit. The form stays open, and
            // the second click uses the selection it kept.
            admin("UPDATE korva_fin.cliente SET limite_pedido = 0 WHERE codigo_cliente = 7");
            f.btnRecuperar->click();
            EXPECT_FALSE(f.isVisible()) << dialogs->texts().join("|").toStdString();
        });
        // Execution gets here before the block above has run; that block is only queued until the
        // click.
        ASSERT_TRUE(d.btnListaCortesProdutos->isEnabled());
        d.btnListaCortesProdutos->click();
        EXPECT_EQ(abertos, 1);
        // The global pointer is set while the form is open and must be null again once it is gone.
        EXPECT_EQ(orders::F_DigitacaoPedidoListaCortesProdutos, nullptr);
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(11)}));
        // Both cuts go to the first item of the product: 0 + 25 + 20 = 45. Item 13 stays at 0,
        // although its own cut is the one marked as taken back.
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("QUANTIDADE").asFloat(), 45) << "the items are read again";
    });
    EXPECT_EQ(itensDo(110), "11:2:P:45 12:3:U:6 13:2:P:0");
    EXPECT_EQ(resgatada(13), "2");
}

TEST_F(CortesForm, TheDiscardAsksAndMovesTheSelectedCutsToTheDiscardedTab)
{
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        naProxima<TF_DigitacaoPedidoListaCortesProdutos>([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
            f.btnDescartar->click();
            // The whole list of messages is compared, so no confirmation was asked before the
            // empty selection was noticed.
            EXPECT_EQ(dialogs->texts(), QStringList{"Não há itens selecionados para realizar o descarte!"});
            f.btnRecuperar->click();
            EXPECT_EQ(dialogs->texts().last(), "Não há itens selecionados para recuperar!");
            // The filter leaves one row, so "select all" marks only item 12.
            f.cxGridPendentes->setFilterText(f.cxGridPendentes->columnIndex("SEQUENCIAL_ITEM_PEDIDO"), "12");
            f.btnSelecionarTodos->click();
            // Answers are queued before the click that needs them, as the question is asked and
            // answered within it.
            dialogs->answers.push_back(ui::No);
            f.btnDescartar->click();
            EXPECT_EQ(f.Q_Pendentes->recordCount(), 4) << "No keeps the cuts";
            dialogs->answers.push_back(ui::Yes);
            // Nothing is selected again here: the refused discard has to leave the mark in place.
            f.btnDescartar->click();
            EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Confirmation);
            EXPECT_EQ(dialogs->last()->text, QString::fromUtf8("Os itens selecionados serão descartados e não aparecerão mais como "
                                                               "corte a ser resgatado. Confirma Operação?"));
            EXPECT_EQ(f.Q_Pendentes->recordCount(), 3);
            // Both lists are read again by the discard: the cut leaves one and appears in the
            // other without reopening the form.
            ASSERT_EQ(f.Q_Descartados->recordCount(), 1);
            EXPECT_EQ(f.Q_Descartados->fieldByName("USUARIO_DESCARTE").asString(), "KORVA_APP");
            EXPECT_EQ(f.Q_Descartados->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 12);
        });
        d.btnListaCortesProdutos->click();
    });
    EXPECT_EQ(abertos, 1);
}

TEST_F(CortesForm, TheCutFormChecksWhatRemainsAndCutsOnEnter)
{
    // 70 kg on the item, 30 already cut from an original 100, so 70 is the most that can still be
    // cut.
    corte(21, 110, 2, "P", 30, "10", 20, 70, 100);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        naProxima<TF_DigitacaoPedidoCorteProduto>([&](TF_DigitacaoPedidoCorteProduto& f) {
            EXPECT_EQ(orders::F_DigitacaoPedidoCorteProduto, &f);
            EXPECT_EQ(f.lblProduto->text(), "20 - ALCATRA");
            EXPECT_EQ(f.lblQuantidadeOriginal->text(), "100,000 QUILOS");
            EXPECT_EQ(f.lblQuantidadeCortada->text(), "30,000 QUILOS");
            // Kilos take three decimals, which makes 70,001 the smallest value above the limit.
            EXPECT_EQ(f.nedtQtdeCortar->decimals(), 3);
            test::focus(f.nedtQtdeCortar);
            test::typeText(f.nedtQtdeCortar, "70,001");
            // Enter here has two outcomes: with the justification empty it only moves the focus
            // there, without a message.
            test::keyClick(f.nedtQtdeCortar, Qt::Key_Return);
            EXPECT_TRUE(dialogs->shown.empty()) << "Enter without a justification moves on";
            EXPECT_EQ(f.focusWidget(), f.mmJustificativa);
            test::typeText(f.mmJustificativa, "FALTA");
            // With both fields filled, Enter tries the cut, and 70.001 is refused against the 70
            // that remain. The form stays open for a correction.
            test::keyClick(f.mmJustificativa, Qt::Key_Return);
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_EQ(dialogs->last()->text, QString::fromUtf8("Operação não permitida! A Quantidade de Corte não pode ser maior "
                                                               "que a Quantidade Original do item do pedido!"));
            EXPECT_TRUE(f.isVisible());
            // Exactly the limit: the cut goes through and the form closes itself.
            f.nedtQtdeCortar->setValue(70);
            test::keyClick(f.mmJustificativa, Qt::Key_Return);
            EXPECT_FALSE(f.isVisible());
        });
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(21)}));
        ASSERT_TRUE(d.btnCortarProdutoPedido->isEnabled());
        d.btnCortarProdutoPedido->click();
        EXPECT_EQ(abertos, 1);
        EXPECT_EQ(orders::F_DigitacaoPedidoCorteProduto, nullptr);
        // The items are read again after the cut, so the row is located anew before its quantity
        // is read.
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(21)}));
        EXPECT_EQ(d.Q_Item_Pedido->fieldByName("QUANTIDADE").asFloat(), 0);
    });
    // The item ends with its full 100 cut and is marked as dispatched, since nothing is left to
    // deliver.
    EXPECT_EQ(adminScalar("SELECT trim_scale(quantidade_corte) || '|' || expedido || '|' || justificativa_corte"
                          "  FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 21"),
              "100|1|FALTA\n\n") << "each Enter in the memo is a new line";
}

TEST_F(CortesForm, TheCutFormRefusesNothingAndAnEmptyJustification)
{
    corte(21, 110, 3, "U", 0, "12.5", 5, 10, 10);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        naProxima<TF_DigitacaoPedidoCorteProduto>([&](TF_DigitacaoPedidoCorteProduto& f) {
            // Product 3 is sold by the unit, so the field takes whole numbers only.
            EXPECT_EQ(f.nedtQtdeCortar->decimals(), 0);
            EXPECT_EQ(f.lblQuantidade->text(), "10 UNIDADE");
            // The quantity is checked before the justification: both are missing here, but only
            // the quantity is named.
            f.btnCortarProduto->click();
            EXPECT_EQ(dialogs->last()->text, QString::fromUtf8("A quantidade à cortar deve ser maior que zero!"));
            f.nedtQtdeCortar->setValue(4);
            f.btnCortarProduto->click();
            EXPECT_EQ(dialogs->last()->text, "A Justificativa deve ser preenchida!");
            // The focus moves to the field that has to be filled.
            EXPECT_EQ(f.focusWidget(), f.mmJustificativa);
            EXPECT_TRUE(f.isVisible());
        });
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(21)}));
        d.btnCortarProdutoPedido->click();
    });
    EXPECT_EQ(abertos, 1);
    // Neither refused click wrote anything: item 21 still has its 10 units.
    EXPECT_EQ(itensDo(110), "11:2:P:0 12:3:U:6 13:2:P:0 21:3:U:10");
}

TEST_F(CortesForm, ARecoveryNamesTheWeightCutsItCannotCountInBoxes)
{
    // A null average weight: the 7 kg can't be turned into boxes, so this cut can't be recovered.
    corte(14, 110, 2, "P", 7, "NULL", 20);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        naProxima<TF_DigitacaoPedidoListaCortesProdutos>([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
            f.btnSelecionarTodos->click();   // 14, 13, 12, 11 and 16 of order 101
            f.btnRecuperar->click();
            // One cut that can't be counted doesn't hold back the others; the recovery goes ahead
            // and the form closes.
            EXPECT_FALSE(f.isVisible());
        });
        d.btnListaCortesProdutos->click();
    });
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Information);
    // The text names the product by its code, 20, and not by the internal number 2 given to the
    // fixture.
    EXPECT_EQ(dialogs->last()->text, QString::fromUtf8("Os cortes abaixo não têm peso médio de estoque, suas caixas não podem "
                                                       "ser calculadas e não foram recuperados:\r\nProduto 20 do pedido 110"));
    EXPECT_EQ(resgatada(14), "null");
    EXPECT_EQ(resgatada(11), "3");
    EXPECT_EQ(resgatada(16), "2") << "a cut of another order of the client comes into this one";
    // Item 12 gets its own 4 and the 2 from order 101: 6 + 4 + 2 = 12. Item 11 again takes the 45
    // kg of its product, without the 7 kg of item 14.
    EXPECT_EQ(itensDo(110), "11:2:P:45 12:3:U:12 13:2:P:0 14:2:P:0");
}

} // namespace

// The order detail's minimum prices and mix recalculation, wired: every item's minimum price in
// one statement when the items open, a price of 1000 or more below its minimum painted red with
// the message panel, and "&Calcular" saving the planned quantity, repricing every item at its
// minimum (truncated) in one go and leaving the order's total at the items' sum; nothing at all
// for an order that may no longer be changed.
#include "tests/orders/order_fixture.h"
#include "tests/support/statement_counter.h"
#include "platform/ui/data_grid.h"
#include <QImage>
#include <QToolButton>
#include <tuple>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

class PrecoMinimoForm : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Order 101 open: item 1 of 10 kg (6.67 units of 1.5 kg) at 2.50, item 2 of 4 units at 1000.50.
        // Product 1 costs at least 1200.25 below 5 units and 2.123456 from 5 units on.
        admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0, quantidade_prevista = 100 WHERE sequencial_pedido = 101;
UPDATE korva_ven.item_pedido SET valor_unitario = 1000.5 WHERE sequencial_item_pedido = 2;
UPDATE korva_rh.funcionario SET permite_liberar_preco_venda = 1;
INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, quantidade_minima, preco_minimo,
                                            preco_minimo_tabela, peso_minimo_negociado)
  VALUES (91, 1, 0, 1200.25, 1300, 0), (91, 1, 5, 2.123456, 2.5, 1.25);
)SQL");
    }
    TF_DigitacaoPedidoDetalhe* detail(QDialog* d) { return qobject_cast<TF_DigitacaoPedidoDetalhe*>(d); }
    // Opens order 101 for a change and runs `f` on the detail while it shows.
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& f) { abreDetalhe(101, f); }
    QString itens()
    {
        return adminScalar("SELECT string_agg(concat_ws(':', sequencial_item_pedido, valor_unitario, valor_unitario_minimo,"
                           " valor_unitario_tabela, peso_minimo_negociado), ' ' ORDER BY sequencial_item_pedido)"
                           " FROM korva_ven.item_pedido WHERE sequencial_pedido = 101");
    }
    static QColor texto(ui::DataGrid* g, int row)
    {
        return g->model()->data(g->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
    }
};

TEST_F(PrecoMinimoForm, EveryItemsMinimumPriceInOneStatementAndAPriceBelowItPaintedRed)
{
    test::StatementCounter contador(*database);
    abre([&](TF_DigitacaoPedidoDetalhe& f) {
        int chamadas = 0;
        for (const QString& s : contador.statements())
            if (s.contains("PKG_TABELA_PRECO_PPL_TABELA_PRECO"))
                chamadas += contador.count(s);
        EXPECT_EQ(chamadas, 1) << "one statement for every item";
        db::Query& q = *f.Q_Item_Pedido;
        ASSERT_EQ(q.recordCount(), 2);
        // each item for its own units: 6.67 units reach the band of 5, 4 units do not
        EXPECT_EQ(q.valueAt(0, q.fieldByName("PRECO_MINIMO").index()).toDouble(), 2.123456);
        EXPECT_EQ(q.valueAt(1, q.fieldByName("PRECO_MINIMO").index()).toDouble(), 1200.25);
        auto* g = f.findChild<ui::DataGrid*>("cxGridItens");
        ASSERT_NE(g, nullptr);
        g->clearSelection();
        EXPECT_NE(texto(g, 0), QColor(Qt::red)) << "2.50 is not below 2.1235";
        EXPECT_EQ(texto(g, 1), QColor(Qt::red)) << "1000.50 is below 1200.25";
        auto* painel = f.findChild<QWidget*>("pnlMensagemGrid");
        ASSERT_NE(painel, nullptr);
        EXPECT_TRUE(painel->isVisible());
        // a user who may not release prices sees no red
        f.vPERMITE_LIBERAR_PRECO_VENDA = false;
        EXPECT_NE(texto(g, 1), QColor(Qt::red));
    });
    EXPECT_EQ(itens(), "1:2.5 2:1000.5") << "the minimum prices are shown, never stored";
}

TEST_F(PrecoMinimoForm, ASelectedRowBelowItsMinimumPaintsItsTextRedOnTheSelectionColour)
{
    abre([&](TF_DigitacaoPedidoDetalhe& f) {
        auto* g = f.findChild<ui::DataGrid*>("cxGridItens");
        ASSERT_NE(g, nullptr);
        g->resize(900, 200);
        g->selectRow(1);   // 1000.50 below 1200.25
        ASSERT_TRUE(g->isRecordSelected(1));
        // The pixels of a cell of each row as the grid paints them: the selection's dark blue
        // behind, and text in red (below the minimum) or white (the other row, selected too).
        auto cores = [&](int row) {
            const QModelIndex i = g->model()->index(row, g->columnIndex("VALOR_UNITARIO"));
            const QImage img = g->viewport()->grab(g->visualRect(i)).toImage();
            int fundo = 0, vermelho = 0, branco = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    fundo += c == QColor(10, 36, 106);
                    vermelho += c.red() > 180 && c.green() < 70 && c.blue() < 110;
                    branco += c.red() > 200 && c.green() > 200 && c.blue() > 200;
                }
            return std::tuple{fundo, vermelho, branco};
        };
        const auto [fundo1, vermelho1, branco1] = cores(1);
        EXPECT_GT(fundo1, 0) << "the selection's background";
        EXPECT_GT(vermelho1, 0) << "the price below its minimum stays red when selected";
        EXPECT_EQ(branco1, 0);
        g->selectRow(0);
        const auto [fundo0, vermelho0, branco0] = cores(0);
        EXPECT_GT(fundo0, 0);
        EXPECT_EQ(vermelho0, 0);
        EXPECT_GT(branco0, 0) << "a selected row at or above its minimum: white text";
    });
}

TEST_F(PrecoMinimoForm, CalcularSavesThePlannedQuantityAndRepricesEveryItemInOneGo)
{
    admin("UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1"
          " WHERE sequencial_tabela_preco = 91");
    abre([&](TF_DigitacaoPedidoDetalhe& f) {
        auto* calcular = f.findChild<QToolButton*>("btnCalcular");
        ASSERT_TRUE(calcular && calcular->isEnabled());
        // 10.67 units reached: 100 - 11 left
        EXPECT_EQ(f.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 89);
        dialogs->answers.push_back(ui::No);
        calcular->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text.toStdString(),
                  "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade prevista e "
                  "prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova quantidade prevista).");
        EXPECT_EQ(itens(), "1:2.5 2:1000.5") << "refused: nothing saved";
        EXPECT_EQ(adminScalar("SELECT quantidade_prevista FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "100");

        dialogs->answers.push_back(ui::Yes);
        calcular->click();
        EXPECT_EQ(adminScalar("SELECT quantidade_prevista FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "11");
        // both items at the minimum for 10.67 units, truncated to 4 decimals
        EXPECT_EQ(itens(), "1:2.1234:2.123456:2.5:1.25 2:2.1234:2.123456:2.5:1.25");
        db::Query& q = *f.Q_Item_Pedido;
        EXPECT_EQ(q.fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asFloat(), 21.23 + 8.49);
        EXPECT_EQ(f.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 21.23 + 8.49) << "the order's total follows its items";
        EXPECT_EQ(f.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat(), 0);
    });
}

TEST_F(PrecoMinimoForm, CalcularDoesNothingOnAnOrderThatMayNoLongerBeChanged)
{
    admin("UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'P', variacao_unidade_vendida = 1"
          " WHERE sequencial_tabela_preco = 91;"
          "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, numero_lacre) VALUES (9, 1, 'L-9');"
          "UPDATE korva_ven.pedido SET sequencial_romaneio = 9 WHERE sequencial_pedido = 101");
    abre([&](TF_DigitacaoPedidoDetalhe& f) {
        EXPECT_FALSE(f.alterarPedido()) << "the manifest is sealed";
        auto* calcular = f.findChild<QToolButton*>("btnCalcular");
        ASSERT_NE(calcular, nullptr);
        calcular->setEnabled(true);
        dialogs->shown.clear();
        calcular->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(itens(), "1:2.5 2:1000.5");
    EXPECT_EQ(adminScalar("SELECT quantidade_prevista FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "100");
}

} // namespace

// "Montagem" of the manifest detail: it saves the manifest and shows the load assembly for
// it; afterwards the detail shows the new load.
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/abort.h"
#include "tests/manifests/montagem_fixture.h"
#include <QApplication>

namespace korva::test {

class DetailAssemblyTest : public AssemblyTest {
protected:
    // Both extras are appended to fixed lists, so each must begin with a comma and they must name
    // as many columns as values, as in ", situacao" with ", 'C'".
    int manifesto(const QString& extraCols = {}, const QString& extraVals = {})
    {
        return addManifest("sequencial_transportadora, placa_veiculo, uf_placa, observacoes, valor_frete, data_saida"
                               + extraCols,
                           "10, 'ABC1D23', 'SC', 'NOTA', 5, korva.trunc(korva.sysdate())" + extraVals);
    }
    // Filters on today because manifesto() sets today as the departure date.
    void abre(int n) { listar(today, today, n); }
};

TEST_F(DetailAssemblyTest, MontagemSavesTheManifestAndAssemblesItsLoad)
{
    const int n = manifesto();
    pedido(1, 11);
    pedido(3, 12);
    openWorkbench();
    abre(n);
    // Stays at -1 if the detail callback never reaches the assignment, so the check after it fails
    // instead of passing unnoticed.
    int linhasDepois = -1;
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* montagem = d->c<QToolButton>("B_MontagemCarga");
        ASSERT_TRUE(montagem->isEnabled());
        // Typed but not saved by the test; finding it in the table at the end proves that the
        // button saved the manifest.
        L().Q_Romaneio->fieldByName("OBSERVACOES").setAsString("ANTES DA MONTAGEM");
        // Must be queued before the click, because the dialog is answered while the click is still
        // being handled.
        dialogs->modalHandlers.push_back([&](QDialog* dlg) {
            auto* m = qobject_cast<manifests::TF_Romaneio_Detalhe_Pedido_Romaneio*>(dlg);
            EXPECT_NE(m, nullptr);
            // ASSERT_NE cannot be used in a lambda that returns int, so a wrong dialog is closed
            // by hand before m is dereferenced.
            if (!m)
                return int(ui::mrCancel);
            EXPECT_EQ(m->windowTitle(), QString("Montagem do Romaneio %1").arg(n));
            EXPECT_EQ(m->Listas->Q_Pedido_Disponivel->recordCount(), 2);
            control<ui::DataGrid>(m, "cxGrid_Disponiveis")->selectAll();
            control<QToolButton>(m, "b_adiciona")->click();
            EXPECT_EQ(control<QLabel>(m, "LBL_Entregas")->text(), "2");
            return int(ui::mrOk);
        });
        montagem->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // Read after the assembly has closed, from the detail's own grid, to show that it was
        // refreshed with the two new orders.
        linhasDepois = d->c<ui::DataGrid>("grdCarga")->query()->recordCount();
        EXPECT_EQ(L().Q_Romaneio->state(), db::DataSetState::Edit) << "back in edit after the save";
    });
    EXPECT_EQ(linhasDepois, 2);
    EXPECT_EQ(col(QString("SELECT observacoes FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)),
              "ANTES DA MONTAGEM");
    EXPECT_EQ(carga(n), "11:1 12:2");
}

TEST_F(DetailAssemblyTest, CancelledManifestHasNoAssembly)
{
    const int n = manifesto(", situacao", ", 'C'");
    openWorkbench();
    listar(today, today, n, true);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        EXPECT_FALSE(d->c<QToolButton>("B_MontagemCarga")->isEnabled());
        // A disabled button sends no click, so the handler is called directly to show that it
        // refuses by itself, with a message and an Abort.
        EXPECT_THROW(d->form->B_MontagemCargaClick(), Abort);
        EXPECT_EQ(dialogs->texts().join("|"), "Não é possível fazer alterações de carga em Romaneios cancelados!");
    });
}

TEST_F(DetailAssemblyTest, InvoicedManifestOpensTheAssemblyWithoutAdding)
{
    const int n = manifesto();
    // One order is already loaded and the other is free, so both buttons would have something to
    // act on; only the invoice explains the disabled add button.
    const int p = pedido(1, 21, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(n));
    pedido(1, 22);
    // The invoice is tied to both the order and the manifest.
    admin(QString("INSERT INTO korva_mat.nota_saida (codigo_empresa, situacao, sequencial_pedido, sequencial_romaneio) "
                  "VALUES (1, 'I', %1, %2)").arg(p).arg(n));
    openWorkbench();
    abre(n);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* montagem = d->c<QToolButton>("B_MontagemCarga");
        ASSERT_TRUE(montagem->isEnabled()) << "removing stays possible";
        dialogs->modalHandlers.push_back([&](QDialog* dlg) {
            EXPECT_FALSE(control<QToolButton>(dlg, "b_adiciona")->isEnabled());
            EXPECT_TRUE(control<QToolButton>(dlg, "b_remove")->isEnabled());
            return int(ui::mrOk);
        });
        montagem->click();
        // The handler leaves the queue when a dialog uses it. Had none opened, the checks inside
        // it would have been skipped silently.
        EXPECT_TRUE(dialogs->modalHandlers.empty()) << "the assembly was shown";
    });
}

} // namespace korva::test

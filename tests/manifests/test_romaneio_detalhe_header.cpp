// The detail's header and general page as a user drives them: the dispatch place and its
// warehouse, and the transshipment box.
#include "tests/manifests/manifest_fixture.h"
#include "platform/ui/field_controls.h"

namespace korva::test {

namespace {

const char* const kColunas = "data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, codigo_motorista, "
                             "placa_veiculo, uf_placa, situacao, liberado, expedido, local_expedicao, "
                             "codigo_modalidade_frete, exportacao, possui_romaneio_transbordo";
const char* const kValores = "korva.sysdate(), 10, 'PR', 1, 1, 'ABC1D23', 'SC', 'A', 0, 0, 'L', 0, 0, 0";

} // namespace

// "Armazém" and "Ambos" open the warehouse edit, "Local" closes it and clears the warehouse;
// a manifest dispatched from the warehouse is then saved with it.
TEST_F(ManifestTest, DispatchPlaceOpensTheWarehouseAndLocalClearsIt)
{
    const int n = addManifest(kColunas, kValores);
    openWorkbench();
    listar(today, today, n);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* radio = control<ui::FieldRadio>(d->form, "cxDBRGLocalExpedicao");
        auto* armazem = control<ui::DBEdit>(d->form, "DBELocalExpedicao");
        db::Query& row = *L().Q_Romaneio;
        EXPECT_FALSE(armazem->isEnabled());
        struct Case {
            int button;
            const char* valor;
            bool habilitado;
        } cases[] = {{1, "A", true}, {0, "L", false}, {2, "M", true}, {0, "L", false}, {1, "A", true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.valor);
            radio->button(c.button)->click();
            EXPECT_EQ(row.fieldByName("LOCAL_EXPEDICAO").asString(), c.valor);
            EXPECT_EQ(armazem->isEnabled(), c.habilitado);
            if (c.habilitado)
                type(armazem, "1");
            else
                EXPECT_TRUE(row.fieldByName("ID_ARMAZEM_EXPORTACAO").isNull()) << "Local clears the warehouse";
        }
        d->B_Grava->click();
        EXPECT_EQ(dialogs->texts(), QStringList());
    });
    EXPECT_EQ(scalar(QString("SELECT local_expedicao || id_armazem_exportacao FROM korva_ven.romaneio "
                             "WHERE sequencial_romaneio = %1").arg(n)),
              "A1");
}

// A transshipment master needs its delivery sector: the box is offered only while the form
// has a field where the sector is typed, for a new manifest and an existing one alike.
TEST_F(ManifestTest, TransshipmentBoxIsOfferedOnlyWithTheDeliverySectorField)
{
    const int n = addManifest(kColunas, kValores);
    openWorkbench();
    listar(today, today, n);
    for (QToolButton* b : {L().B_Novo, L().B_Altera}) {
        SCOPED_TRACE(b->objectName().toStdString());
        withDetail(b, [&](DetalheView* d) {
            EXPECT_EQ(d->chk_Transbordo->isEnabled(), sectorFieldShown(d->form));
        });
    }
}

} // namespace korva::test

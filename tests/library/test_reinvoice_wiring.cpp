// The library installs the manifests' routines of a re-invoiced order where the order detail
// reaches them: the new manifest takes the vehicle of the load the bulletin came back on, the
// undo removes the order; before start-up and after the exit the orders get a clear refusal.
#include "library/library.h"
#include "orders/reinvoice_services.h"
#include "platform/app_error.h"
#include "platform/db/query.h"
#include "tests/support/library_test.h"

using namespace korva;
using korva::test::LibraryTest;

// The steps build on one another: the undo works on what the first call wrote, and the exit
// uninstalls the routines, so it has to come last.
TEST_F(LibraryTest, TheReinvoicedOrderReachesTheManifestRoutinesThroughTheInstalledServices)
{
    // Bulletin 77 leads to order 50 and from there to load 5. Order 60 starts open (fechado 0) and
    // without a manifest, so both changes show afterwards.
    admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'KORVA ALIMENTOS');
-- the load the goods came back on, its order and the return bulletin
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, uf_placa, codigo_veiculo, placa_veiculo,
                                sequencial_transportadora, numero_lacre) VALUES (5, 1, 'SC', 3, 'ABC1234', 10, 'L-1');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio) VALUES (50, 50, 1, 5);
INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, codigo_empresa, sequencial_pedido, operacao,
                                              refaturamento, pendente_refaturamento) VALUES (77, 1, 50, 'D', 1, 1);
-- the re-invoiced order
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, fechado, data_emissao, sequencial_regiao_venda)
  VALUES (60, 60, 1, 0, '2026-03-09 14:25', 10);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, quantidade) VALUES (601, 60, 3);
)SQL");
    sync();

    {
        // The block ends the query's life before the checks and before the undo deletes the row it
        // read.
        db::Query q;
        q.setSql({"SELECT CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 60"});
        q.open();
        orders::GeraRomaneioPedidoRefaturado(orders::pedidoRefaturado(q), 77, 60);
    }
    // Company, departure time and region come from order 60, the vehicle, carrier and seal from
    // load 5. The plate seeded as ABC1234 reads back with a space, and the final 1 is the order
    // now closed. Without a linked manifest the join would yield no row.
    EXPECT_EQ(adminScalar("SELECT concat_ws('|', r.codigo_empresa, to_char(r.data_saida, 'YYYY-MM-DD HH24:MI'),"
                          " r.sequencial_regiao_venda, r.uf_placa, r.codigo_veiculo, r.placa_veiculo,"
                          " r.sequencial_transportadora, r.numero_lacre, p.fechado)"
                          "  FROM korva_ven.pedido p JOIN korva_ven.romaneio r USING (sequencial_romaneio)"
                          " WHERE p.sequencial_pedido = 60"),
              "1|2026-03-09 14:25|10|SC|3|ABC 1234|10|L-1|1");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.boletim_pedido_refaturado WHERE sequencial_pedido = 60"), "1");

    orders::DesfazPedidoRefaturado(77, 60);
    // The seed set the pending flag to 1, so the last 0 is a real change; the first three are the
    // order, its item and its link to the bulletin.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido = 60") + "|" +
                  adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 60") + "|" +
                  adminScalar("SELECT count(*) FROM korva_ven.boletim_pedido_refaturado") + "|" +
                  adminScalar("SELECT pendente_refaturamento FROM korva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 77"),
              "0|0|0|0");

    library::libExit();
    try {
        // An empty order and the unseeded number 61 are enough, because the refusal is expected
        // before the data matters.
        orders::GeraRomaneioPedidoRefaturado(orders::PedidoRefaturado{}, 77, 61);
        FAIL() << "uninstalled at the exit";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Serviço de romaneio do refaturamento não instalado.");
    }
}

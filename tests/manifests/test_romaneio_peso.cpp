// Load totals of a manifest and the weighing comparison.
#include "core/shared_routines.h"
#include "manifests/romaneio_peso.h"
#include "tests/support/test_db.h"
#include <QRegularExpression>

using namespace korva;

namespace {

// Runs the manifest totals and the weighing lookup as SQL against a small seeded database and
// compares single result columns with numbers worked out by hand. SetUp seeds one carrier, one
// vehicle, products and the orders of manifest 1, then puts that manifest in IN-list 1, because
// the totals query has no manifest parameter. total() opens that query afresh and returns one
// column. Tests that need more rows insert them on top of the seed, so their ids must not collide
// with those used here. The weighing tolerance is a plain function and is tested without the
// fixture.
class LoadTotals : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The seeded numbers differ on purpose where two columns could be confused: item 1 has
        // quantity 100 but weight 101, so a total of 1010 instead of 1000 shows that the weight
        // was multiplied by the price.
        admin(R"SQL(
INSERT INTO korva_ven.transportadora (sequencial_transportadora, razao_social, capacidade_carga, capacidade_m3)
  VALUES (10, 'TRANSP', 9000, 40);
INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, capacidade_carga, capacidade_m3)
  VALUES (1, 'TRUCK', 14000, 70);
-- 1: sold by weight; 2: unit of 2.5 kg gross / 2 kg net; 3: box of 10 units whose single unit is 4;
-- 4: single unit of material 30 (1.2 gross, 1 net, 0.01 m3).
INSERT INTO korva_ven.produto (sequencial_produto, codigo_material, codigo_unidade_medida, codigo_unidade_peso,
                               peso_bruto, peso_liquido, volume, quantidade_caixa, quantidade_embalagem) VALUES
  (1, 10, 'KG', 'KG', 1, 1, 0.002, 1, 1),
  (2, 20, 'UN', 'UN', 2.5, 2, 0.004, 1, 1),
  (3, 30, 'CX', 'UN', 12, 10, 0.1, 10, 1),
  (4, 30, 'UN', 'UN', 1.2, 1, 0.01, 1, 1);
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) VALUES (1, 1, korva.sysdate());
INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, sequencial_romaneio) VALUES
  (1, 1, 'A', 1), (2, 1, 'A', 1), (3, 1, 'C', 1), (4, 1, NULL, 1);
INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, tipo_unidade_medida, expedido, quantidade,
                                   quantidade_peso, quantidade_expedido, quantidade_faturar, valor_unitario, modo_embarque) VALUES
  -- dispatched weight item weighed at 101 kg
  (1, 1, 'P', 1, 100, 101, NULL, 100, 10, NULL),
  -- not dispatched unit item, 10 units, weight not yet known (0)
  (1, 2, 'U', 0, 10, 0, NULL, 10, 5, NULL),
  -- 25 units of the box product: 2 whole boxes and 5 units
  (2, 3, 'U', 0, 25, 0, NULL, 25, 1, NULL),
  -- an order that is cancelled counts for nothing, nor one without a status
  (3, 1, 'P', 0, 1000, 0, NULL, 1000, 10, NULL),
  (4, 1, 'P', 0, 500, 0, NULL, 500, 10, NULL);
)SQL");
        // The list is cleared before the insert so that manifest 1 is its sole entry; any number
        // left in it would add its orders to the totals.
        core::LimpaClausulaIn(1);
        core::InsereClausulaIn(1, db::Value(1.0));
    }

    // The carrier is fixed at 10, so a test varies just the transport type and the vehicle. Those
    // two decide whose capacity comes back; the weights do not depend on them.
    double total(const char* column, const QString& tipo, const db::Value& veiculo)
    {
        db::Query q;
        q.setSql(manifests::romaneioPesoSql());
        q.paramByName(QStringLiteral("TIPO_TRANSPORTE")).setAsString(tipo);
        q.paramByName(QStringLiteral("CODIGO_VEICULO")).setValue(veiculo);
        q.paramByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).setValue(db::Value(10.0));
        q.open();
        return q.fieldByName(QString::fromLatin1(column)).asFloat();
    }
};

TEST_F(LoadTotals, SumsWeightsVolumeValueAndCapacityOfTheLiveOrders)
{
    const db::Value truck(1.0);
    // Orders 1 and 2 count. Order 3 has status 'C' and order 4 has a null status, and both are
    // left out here and in the sums below.
    EXPECT_DOUBLE_EQ(total("QUANTIDADE_TOTAL", "PR", truck), 2);
    // 101 kg x 10 + 10 units x 5 + 25 units x 1
    EXPECT_DOUBLE_EQ(total("VALOR_TOTAL", "PR", truck), 1010 + 50 + 25);
    // 101 (weighed) + 10 x 2 (nominal: units x net weight) + boxes: (2 + 5/10) x 1.2
    EXPECT_NEAR(total("PESO_BRUTO", "PR", truck), 101 + 20 + 3, 1e-9);
    // 101 + 10 x 2 + (2 + 0.5) x 1
    EXPECT_NEAR(total("PESO_LIQUIDO", "PR", truck), 101 + 20 + 2.5, 1e-9);
    // 101 x 0.002 + 10 x 2.5 x 0.004 + 2.5 x 0.01
    EXPECT_NEAR(total("VOLUME_M3", "PR", truck), 0.202 + 0.1 + 0.025, 1e-9);
    EXPECT_DOUBLE_EQ(total("CAPACIDADE_CARGA", "PR", truck), 14000);
    // Free capacity is the vehicle's capacity less the gross weight, 101 + 20 + 3 = 124, which
    // leaves 13876.
    EXPECT_NEAR(total("CAPACIDADE_DISPONIVEL", "PR", truck), 14000 - 124, 1e-9);
    // Third party, or a vehicle code that is no registered vehicle: the carrier's capacity.
    EXPECT_DOUBLE_EQ(total("CAPACIDADE_CARGA", "TE", truck), 9000);
    // Vehicle 77 has no row in equipamento, so own transport falls back to the carrier's 9000 kg
    // and 40 m3 instead of giving null or zero.
    EXPECT_DOUBLE_EQ(total("CAPACIDADE_CARGA", "PR", db::Value(77.0)), 9000);
    EXPECT_DOUBLE_EQ(total("CAPACIDADE_M3", "PR", db::Value(77.0)), 40);
}

TEST(WeighingComparison, AgreesWithinFortyKilos)
{
    struct Case { double carga, balanca; bool confere; };
    // The limit is inclusive in both directions: a difference of exactly 40 agrees and 40.01 does
    // not. An empty load follows the same rule, so 0 against 40 agrees.
    for (const Case& c : {Case{1000, 1040, true}, Case{1000, 960, true}, Case{1000, 1040.01, false},
                          Case{1000, 959.99, false}, Case{0, 40, true}, Case{1000.5, 960.5, true}})
        EXPECT_EQ(manifests::pesagemConfere(c.carga, c.balanca), c.confere) << c.carga << " " << c.balanca;
}

} // namespace

// The weighing lookup of the detail: the departure day and the day before, whole days,
// the latest weighing of the plate; the day range is one the date index can serve.
TEST_F(LoadTotals, WeighingLookupTakesWholeDaysThroughTheDateIndex)
{
    // Rows 1 to 4 write the same plate in three ways and sit one second either side of a day
    // boundary. Row 5 belongs to another company and row 6 has another plate, so neither may ever
    // be found.
    admin("INSERT INTO korva_pec.pesagem (id_pesagem, codigo_empresa, placa, peso_bruto, peso_liquido, data_peso_bruto)"
          " VALUES (1, 1, 'ABC-1234', 10, 1, '2026-03-09 23:59:59'), (2, 1, 'ABC 1234', 10, 2, '2026-03-10 00:00:00'),"
          "        (3, 1, 'ABC1234', 10, 3, '2026-03-11 23:59:59'), (4, 1, 'ABC1234', 10, 4, '2026-03-12 00:00:00'),"
          "        (5, 2, 'ABC1234', 10, 5, '2026-03-11 10:00:00'), (6, 1, 'XYZ1234', 10, 6, '2026-03-11 10:00:00')");
    // Each row's net weight equals its id, so the returned number tells which weighing was chosen;
    // 0 means that no row matched.
    auto lookup = [&](QDateTime from, QDateTime to) {
        db::Query q;
        q.setSql(manifests::romaneioPesagemSql());
        q.paramByName("PLACA").setAsString("ABC1234");
        q.paramByName("CODIGO_EMPRESA").setAsInteger(1);
        q.paramByName("DATA_INICIAL").setAsDateTime(from);
        q.paramByName("DATA_FINAL").setAsDateTime(to);
        q.open();
        return q.isEmpty() ? 0 : q.fieldByName("PESO_LIQUIDO").asInteger();
    };
    const QDateTime noon10(QDate(2026, 3, 10), QTime(12, 0)), noon11(QDate(2026, 3, 11), QTime(12, 0));
    EXPECT_EQ(lookup(noon10, noon11), 3) << "the latest of the whole days, up to 23:59:59 of the last";
    // Both bounds are noon, yet row 2 at 00:00:00 is found, so the start is taken back to
    // midnight.
    EXPECT_EQ(lookup(noon10, noon10), 2) << "from midnight of the first day";
    // The range ends at 08:00 on the 9th and still finds row 1 at 23:59:59, so the end is
    // stretched to the whole day.
    EXPECT_EQ(lookup(QDateTime(QDate(2026, 3, 8), QTime(8, 0)), QDateTime(QDate(2026, 3, 9), QTime(8, 0))), 1);
    EXPECT_EQ(lookup(QDateTime(QDate(2026, 3, 13), QTime()), QDateTime(QDate(2026, 3, 14), QTime())), 0);

    // With six rows the planner would prefer to read the whole table, so sequential scans are
    // discouraged to see whether the index can serve the query at all.
    database->exec("SET enable_seqscan = off");
    db::Query plan;
    plan.setSql(QStringList{"EXPLAIN"} + manifests::romaneioPesagemSql());
    plan.paramByName("PLACA").setAsString("ABC1234");
    plan.paramByName("CODIGO_EMPRESA").setAsInteger(1);
    plan.paramByName("DATA_INICIAL").setAsDateTime(noon10);
    plan.paramByName("DATA_FINAL").setAsDateTime(noon11);
    plan.open();
    QString text;
    // EXPLAIN returns one row per plan line. The newline between them matters, because the dot in
    // the pattern below does not cross it and so both parts must stand on the same plan line.
    for (plan.first(); !plan.eof(); plan.next())
        text += plan.field(0).asString() + '\n';
    EXPECT_TRUE(text.contains("pesagem_empresa_data_ix")) << text.toStdString();
    // The index name alone would not be enough: the index could be searched by company with the
    // date applied afterwards as a filter. The date has to appear in the index condition itself.
    EXPECT_TRUE(text.contains(QRegularExpression("Index Cond: .*data_peso_bruto >="))) << text.toStdString();
}

// A transshipment manifest's totals, one item per manifest: dispatched single units by their
// weighed weights, the others by quantity and product, boxes by the single unit of their
// material; capacity from the vehicle only when it exists and the transport is own ("PR").
TEST_F(LoadTotals, TransshipmentTotalsPerContributionAndCapacity)
{
    admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_material, codigo_unidade_medida, codigo_unidade_peso,
                               peso_bruto, peso_liquido, volume, quantidade_caixa, quantidade_embalagem) VALUES
  (5, 50, 'CX', 'UN', 4, 3.2, 0.04, 4, 1),
  (6, 50, 'UN', 'UN', 1, 0.8, 0.01, 1, 1),
  (7, 70, 'UN', 'UN', 10, 8, 0.001, 1, 5);
)SQL");
    // The item text is pasted into the INSERT below, so its seven values must keep the order of
    // the columns there, between the order number and the unit price.
    struct Case {
        const char* nome;
        const char* item;   // sequencial_produto, tipo_unidade_medida, expedido, quantidade, quantidade_peso_bruto,
                            // quantidade_peso, quantidade_faturar
        double bruto, liquido, volume;
    };
    // Product 7 comes in packages of 5: 10 units are 2 packages, so 2 x 10 = 20 gross and 2 x 8 =
    // 16 net. Fifteen units of product 5 are 3 boxes and 3/4, and 3.75 times the single unit's 1
    // and 0.8 gives 3.75 and 3.0. The volume of items not counted in boxes is the gross weight
    // times the product's volume.
    const Case cases[] = {
        {"dispatched: the weighed weights", "2, 'U', 1, 10, 26, 21, 10", 26, 21, 26 * 0.004},
        {"by weight", "1, 'P', 0, 7, NULL, NULL, 7", 7, 7, 7 * 0.002},
        {"by unit, weight measure KG", "1, 'U', 0, 3, NULL, NULL, 3", 3, 3, 3 * 0.002},
        {"by unit, other measure: per package", "7, 'U', 0, 10, NULL, NULL, 10", 20, 16, 20 * 0.001},
        {"by unit, package of one", "2, 'U', 0, 4, NULL, NULL, 4", 10, 8, 10 * 0.004},
        {"15 units in boxes of 4: 3 boxes and 3 units", "5, 'U', 0, 15, NULL, NULL, 15", 3.75, 3.0, 0.0375},
        {"nothing to invoice", "2, 'U', 0, 4, NULL, NULL, 0", 0, 0, 0},
    };
    // Numbering starts at 101, clear of the seeded rows, and the order takes the same number as
    // its manifest, so each case sums one item alone.
    int romaneio = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        ++romaneio;
        admin(QStringLiteral("INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, sequencial_romaneio) "
                             "VALUES (%1, 1, 'A', %1);"
                             "INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, tipo_unidade_medida, "
                             "expedido, quantidade, quantidade_peso_bruto, quantidade_peso, quantidade_faturar, valor_unitario) "
                             "VALUES (%1, %2, 1)")
                  .arg(romaneio)
                  .arg(QString::fromLatin1(c.item)));
        db::Query q;
        q.setSql(manifests::romaneioTransbordoPesoSql());
        q.paramByName("ROMANEIO").setAsInteger(romaneio);
        q.paramByName("TIPO_TRANSPORTE").setAsString("PR");
        // A null vehicle with own transport also falls back to the carrier, which is why free
        // capacity is checked against 9000 below.
        q.paramByName("CODIGO_VEICULO").setValue(db::Value());
        q.paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(db::Value(10.0));
        q.open();
        EXPECT_NEAR(q.fieldByName("PESO_BRUTO").asFloat(), c.bruto, 1e-9);
        EXPECT_NEAR(q.fieldByName("PESO_LIQUIDO").asFloat(), c.liquido, 1e-9);
        EXPECT_NEAR(q.fieldByName("VOLUME_M3").asFloat(), c.volume, 1e-9);
        EXPECT_NEAR(q.fieldByName("CAPACIDADE_DISPONIVEL").asFloat(), 9000 - c.bruto, 1e-9);
    }

    struct Capacidade {
        const char* tipo;
        db::Value veiculo;
        double carga, m3;
    };
    for (const Capacidade& c : {Capacidade{"PR", db::Value(1.0), 14000, 70}, Capacidade{"PR", db::Value(77.0), 9000, 40},
                                Capacidade{"TE", db::Value(1.0), 9000, 40}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.veiculo.toString().toStdString());
        db::Query q;
        q.setSql(manifests::romaneioTransbordoPesoSql());
        // Manifest 101 is the first case of the loop above, with 26 kg gross and 26 x 0.004 =
        // 0.104 m3. Reordering those cases would change the volume expected here.
        q.paramByName("ROMANEIO").setAsInteger(101);
        q.paramByName("TIPO_TRANSPORTE").setAsString(c.tipo);
        q.paramByName("CODIGO_VEICULO").setValue(c.veiculo);
        q.paramByName("SEQUENCIAL_TRANSPORTADORA").setValue(db::Value(10.0));
        q.open();
        EXPECT_DOUBLE_EQ(q.fieldByName("CAPACIDADE_CARGA").asFloat(), c.carga);
        EXPECT_DOUBLE_EQ(q.fieldByName("CAPACIDADE_M3").asFloat(), c.m3);
        EXPECT_NEAR(q.fieldByName("CAPACIDADE_DISPONIVEL_M3").asFloat(), c.m3 - 26 * 0.004, 1e-9);
    }
}

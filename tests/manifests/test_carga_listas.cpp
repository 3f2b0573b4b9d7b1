// The order lists of load assembly over a small fixture: per-order value, weight, volume and
// holidays; the criteria by filter mode; criteria with the billing-preference filter.
#include "manifests/carga/carga_listas.h"
#include "tests/manifests/montagem_fixture.h"

namespace korva::test {

using namespace manifests::carga;

// Opens the order list of load assembly on a few hand-made orders and compares its computed
// columns and the orders left by each filter. SetUp gives CargaListas a manifest with a fixed
// departure date, which places the holiday window. A test inserts its orders, chooses mode,
// criteria and preference, and only then calls abreLista, since the list shows what the last
// opening read. row() and numbers() read that result back as text.
class OrderListTest : public AssemblyTest {
protected:
    void SetUp() override
    {
        AssemblyTest::SetUp();
        r = romaneio();
        listas = std::make_unique<CargaListas>();
        RomaneioCarga c;
        c.romaneio = r;
        c.empresa = 1;
        c.dataSaida = QDateTime(QDate(2027, 2, 27), QTime(0, 0));
        c.data = QDateTime(today, QTime(0, 0));
        listas->setRomaneio(c);
        listas->filtroDigitacao = "E";
    }
    // Gives "missing" for an order not in the list and "null" for an empty column, so a failed
    // comparison tells the two apart from a real 0.
    QString row(int numero, const char* f)
    {
        db::Query* q = listas->Q_Pedido_Disponivel;
        if (!q->locate("NUMERO_PEDIDO", {db::Value(numero)}))
            return "missing";
        return q->fieldByName(f).isNull() ? "null" : QString::number(q->fieldByName(f).asFloat());
    }
    QStringList numbers()
    {
        QStringList out;
        db::Query* q = listas->Q_Pedido_Disponivel;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName("NUMERO_PEDIDO").index()).toString();
        // Sorted so that the comparison does not depend on the list's own order. It sorts as text,
        // where "10" would come before "2".
        out.sort();
        return out;
    }
    int r = 0;
    std::unique_ptr<CargaListas> listas;
};

TEST_F(OrderListTest, ValueWeightVolumeAndHolidaysPerOrder)
{
    // Worked through: value 8 * 5 = 40, weight 8 * 2/4 = 4, volume 8 / 4 = 2.
    const int caixa = pedido(1, 1, {}, {}, false);
    item(caixa, 1, 8, 5, "U", 8);                 // boxes of 4: weight 2/4 per unit, volume 8/4
    const int kg = pedido(3, 2, {}, {}, false);
    item(kg, 2, 3, 10, "U", 3);                   // KG product sold by unit: value by net weight
    // The 2.5 sold give a volume of 3, as a started volume counts whole; the value is 2.5 * 10 =
    // 25.
    const int peso = pedido(1, 3, {}, {}, false);
    item(peso, 2, 2.5, 10, "P", 2.5);             // sold by weight: volume quantity / gross weight
    const int semBruto = pedido(1, 4, {}, {}, false);
    item(semBruto, 3, 2, 10, "P", 2);             // weight product without gross weight: empty volume
    pedido(4, 5);                                 // delivery place in city 1
    admin("UPDATE korva_ven.pedido SET sequencial_local_entrega = 70 WHERE numero_pedido = 5");
    // City 1: 28 Feb (in the window 27/02..04/03 of 2027) and 29 Feb (no such day in 2027).
    admin("INSERT INTO korva_ven.feriado_cidade (id_cidade, data, descricao) VALUES "
          "(1, DATE '2020-02-28', 'A'), (1, DATE '2024-02-29', 'B'), (2, DATE '2020-03-10', 'C')");
    // Opened only after the holidays and the delivery place are in, as the columns are worked out
    // when the list is read.
    listas->abreLista();
    struct Case { int numero; const char* field; const char* expected; };
    // Holidays match by day and month, so 28 Feb 2020 counts for 2027. Order 5 has its holiday
    // through the city of its delivery place, while 10 March lies outside the window.
    const Case cases[] = {
        {1, "VALOR_TOTAL", "40"}, {1, "PESO_BRUTO", "4"}, {1, "TOTAL_VOLUME", "2"},
        {2, "VALOR_TOTAL", "30"}, {2, "PESO_BRUTO", "3"}, {2, "TOTAL_VOLUME", "3"},
        {3, "VALOR_TOTAL", "25"}, {3, "PESO_BRUTO", "2.5"}, {3, "TOTAL_VOLUME", "3"},
        {4, "TOTAL_VOLUME", "null"}, {4, "PESO_BRUTO", "2"},
        {1, "FERIADO_CIDADE", "1"}, {2, "FERIADO_CIDADE", "0"}, {5, "FERIADO_CIDADE", "1"},
        {5, "CIDADE_LOCAL_ENTREGA", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(row(c.numero, c.field), c.expected) << c.numero << " " << c.field;
    db::Query feriados;
    listas->abreFeriados(feriados, false);
    // Only 28 Feb remains. Were 29 Feb carried over to 1 March it would fall in the window and
    // make this 2.
    EXPECT_EQ(feriados.recordCount(), 1);
}

TEST_F(OrderListTest, CriteriaNarrowOnlyInTheirMode)
{
    pedido(1, 1);
    pedido(3, 2);
    struct Case { const char* modo; int item; bool narrows; };
    // Item 3 is the customer and filters in modes E and R but not in X. The last two rows choose
    // an entry that filters nothing in its mode, so both orders stay.
    const Case cases[] = {{"E", 3, true}, {"R", 3, true}, {"X", 3, false}, {"E", 9, false}, {"R", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.item));
        // The mode is set before the criterion is chosen, because the same item number can mean
        // different things in different modes.
        listas->filtroDigitacao = c.modo;
        listas->limpaFiltros();
        listas->escolheCriterio(1, c.item);
        listas->escolheValor(1, db::Value(1.0));   // customer 1
        listas->abreLista();
        EXPECT_EQ(numbers(), c.narrows ? QStringList({"1"}) : QStringList({"1", "2"}));
    }
    // Position 9 is a real criterion in R but the empty choice in E, which is why the table above
    // pairs item 9 with E and item 10 with R.
    EXPECT_EQ(criterioItens("R").at(9), "Setor de Venda");
    EXPECT_EQ(criterioItens("E").at(9), "< Nenhum >");
}

TEST_F(OrderListTest, SecondCriterionWithThePreferenceFilterIsValid)
{
    pedido(1, 1);
    pedido(3, 2, "preferencia_faturamento", "korva.sysdate() + interval '5 days'");
    pedido(3, 3);
    // Only the second criterion is used and the first stays empty, so the query has to hold
    // together with a gap before it and the preference condition added.
    listas->escolheCriterio(2, 3);
    listas->escolheValor(2, db::Value(3.0));
    // Order 2 is preferred five days ahead, so it is left out here and is the only one under
    // AVencer; order 1 drops out both times by its customer.
    listas->preferencia = Preferencia::Vencidas;
    listas->abreLista();
    EXPECT_EQ(numbers(), QStringList({"3"}));
    listas->preferencia = Preferencia::AVencer;
    listas->abreLista();
    EXPECT_EQ(numbers(), QStringList({"2"}));
    // Both criteria on customers, with different values: nothing.
    listas->escolheCriterio(1, 3);
    // The two criteria must both hold, and no order belongs to customer 1 and customer 3 at once.
    listas->escolheValor(1, db::Value(1.0));
    listas->preferencia = Preferencia::Nenhuma;
    listas->abreLista();
    EXPECT_TRUE(numbers().isEmpty());
}

TEST_F(OrderListTest, PreferenceDatesInPortugueseWhateverTheServerLanguage)
{
    pedido(1, 1, "preferencia_faturamento", "TIMESTAMP '2026-12-17 00:00:00'");
    // With this setting PostgreSQL's own localized month and day names would come out in English,
    // so the expected text can only come from names the query or program supplies.
    database->exec("SET lc_time = 'C'");
    // Choosing the criterion already fills the list of values; abreLista is not needed for it.
    listas->escolheCriterio(1, 7);
    ASSERT_EQ(listas->Q_Valor1->recordCount(), 1);
    EXPECT_EQ(listas->Q_Valor1->fieldByName("DESCRICAO").asString(), "17/12/2026 - DEZ - QUINTA-FEIRA");
}

} // namespace korva::test

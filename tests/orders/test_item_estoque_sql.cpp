// The item entry's campaign and stock statements over a real database: which campaigns cover an
// item (agent, price table, company, product and the bounds of their validity), the campaign
// search, the commercial stock by the installation's version and shipping date, and the quota.
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"
#include "orders/items/item_estoque_sql.h"
#include "platform/db/query.h"

using namespace korva;
namespace sql = korva::orders::items::sql;

namespace {

// The seed rows are shared by all the tests here. Stock lots and sales quotas are not part of
// them, so the two tests that need those insert their own first.
class ItemEstoqueSql : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Keys and visible numbers differ on purpose in what the tests pass: agents go in as
        // entity 500 or 501 while campaigns point to agent codes 1 and 2, and price tables go in
        // as 910 or 920 while campaigns point to 91 and 92. A statement that skipped a join would
        // match nothing. P1 and P3 share material 1, and P2 and P3 have no weight unit.
        admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, codigo_entidade) VALUES (500, 'AGENTE UM', 500), (501, 'AGENTE DOIS', 501);
INSERT INTO korva_fin.representante (codigo_representante, razao_social, id_entidade) VALUES (1, 'UM', 500), (2, 'DOIS', 501);
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa)
  VALUES (91, 910, 'GERAL', 1), (92, 920, 'ESPECIAL', 1);
INSERT INTO korva_mat.material (codigo_material, tipo_material) VALUES (1, 'P'), (2, 'P');
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_material,
                               codigo_unidade_peso, codigo_unidade_medida)
  VALUES (1, 'P1', 'PICANHA', 1.5, 1, 'KG', 'CX'), (2, 'P2', 'ALCATRA', NULL, 2, NULL, 'CX'), (3, 'P3', 'CUPIM', 2, 1, NULL, 'UN');
-- campaign 6 of company 1 from the 10th to the 15th for agent 1, table 910 and P1;
-- campaign 7 the same for agent 2 and table 920; campaign 8 of company 2.
INSERT INTO korva_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial, data_vigencia_final)
  VALUES (6, 1, 'QUEIMA MAIO', '2024-05-10', '2024-05-15'), (7, 1, 'OUTRO AGENTE', '2024-05-12', '2024-05-20'),
         (8, 2, 'OUTRA EMPRESA', '2024-05-01', '2024-05-31');
INSERT INTO korva_ven.campanha_fifo_item (id_campanha_fifo, sequencial_produto) VALUES (6, 1), (7, 1), (8, 1);
INSERT INTO korva_ven.campanha_fifo_tabela_preco (id_campanha_fifo, sequencial_tabela_preco) VALUES (6, 91), (7, 92), (8, 91);
INSERT INTO korva_ven.campanha_fifo_representante (id_campanha_fifo, codigo_representante) VALUES (6, 1), (7, 2), (8, 1);
)SQL");
    }
    // Takes ISO text such as 2024-05-15T18:30:00; text in another form would give an invalid
    // date-time.
    static db::Value data(const char* d) { return db::Value(QDateTime::fromString(QString::fromLatin1(d), Qt::ISODate)); }
    // Fields are joined by a bar and rows by a semicolon, in the order the statement returns them.
    // A result without rows gives an empty string, which the stock test relies on to assert that
    // no row came back.
    static QString linhas(db::Query& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << q.field(i).asString();
            out << cols.join('|');
        }
        return out.join(';');
    }
};

} // namespace

TEST_F(ItemEstoqueSql, ACampaignCoversTheItemWithinItsBoundsInclusive)
{
    struct Caso { int empresa, entidade, tabela; const char* produto; const char* emissao; bool cobre; };
    // The final date is stored as midnight of the 15th, yet 18:30 of that day must still match, so
    // the upper bound has to cover the whole day. Agent and table must also meet in one campaign:
    // for agent 501 with table 910, campaign 7 has the agent and campaign 6 the table, but neither
    // has both.
    const Caso casos[] = {
        {1, 500, 910, "P1", "2024-05-09T23:59:59", false},
        {1, 500, 910, "P1", "2024-05-10T00:00:00", true},   // the first day
        {1, 500, 910, "P1", "2024-05-15T00:00:00", true},   // the last day
        {1, 500, 910, "P1", "2024-05-15T18:30:00", true},   // the last day, late
        {1, 500, 910, "P1", "2024-05-16T00:00:00", false},
        {1, 501, 910, "P1", "2024-05-13T00:00:00", false},  // another agent (campaign 7 is of table 920)
        {1, 500, 920, "P1", "2024-05-13T00:00:00", false},  // another price table
        {1, 501, 920, "P1", "2024-05-13T00:00:00", true},   // campaign 7
        {1, 500, 910, "P2", "2024-05-13T00:00:00", false},  // a product outside the campaign
        {2, 500, 910, "P1", "2024-05-13T00:00:00", true},   // campaign 8 of company 2
        {2, 500, 910, "P1", "2024-06-01T00:00:00", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sql::campanhaAplicavel({db::Value(c.empresa), db::Value(c.entidade), db::Value(c.tabela), data(c.emissao)},
                                         QString::fromLatin1(c.produto)),
                  c.cobre)
            << c.empresa << ' ' << c.entidade << ' ' << c.tabela << ' ' << c.produto << ' ' << c.emissao;
}

TEST_F(ItemEstoqueSql, ACampaignIsValidForTheCompanyTheProductAndTheIssueDay)
{
    struct Caso { int campanha, empresa; const char* produto; const char* emissao; bool vigente; };
    // Here the campaign is already chosen, so agent and price table play no part. Campaign 6 fails
    // for company 2 and for P2 although the day is within its dates, and campaign 9 does not
    // exist, which gives false and not an error.
    const Caso casos[] = {
        {6, 1, "P1", "2024-05-10T00:00:00", true},  {6, 1, "P1", "2024-05-15T23:00:00", true},
        {6, 1, "P1", "2024-05-16T00:00:00", false}, {6, 1, "P1", "2024-05-09T12:00:00", false},
        {6, 2, "P1", "2024-05-12T00:00:00", false}, {6, 1, "P2", "2024-05-12T00:00:00", false},
        {9, 1, "P1", "2024-05-12T00:00:00", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sql::campanhaVigente(db::Value(c.campanha), db::Value(c.empresa), QString::fromLatin1(c.produto),
                                       data(c.emissao)),
                  c.vigente)
            << c.campanha << ' ' << c.empresa << ' ' << c.produto << ' ' << c.emissao;
    EXPECT_EQ(sql::descricaoCampanha(db::Value(6))->toString(), "QUEIMA MAIO");
    // An unknown campaign gives an empty result, so a caller must test it before reading the text.
    EXPECT_FALSE(sql::descricaoCampanha(db::Value(9)));
}

TEST_F(ItemEstoqueSql, TheSearchListsTheCompanysValidCampaignsOfTheProductNewestFirst)
{
    // The 13th lies within campaign 6 (10th to 15th) and campaign 7 (12th to 20th). Campaign 8
    // also covers that day and that product but belongs to company 2, so it stays out.
    const sql::Pesquisa p = sql::pesquisaCampanhas(db::Value(1), db::Value(1), data("2024-05-13T10:00:00"));
    auto q = orders::detalhe::sql::abre(p);
    // neither agent nor table narrow the search
    QStringList achadas;
    for (q->first(); !q->eof(); q->next())
        achadas << q->field(0).asString() + "|" + q->field(1).asString() + "|" +
                       q->field(2).asDateTime().date().toString(Qt::ISODate) + "|" +
                       q->field(3).asDateTime().date().toString(Qt::ISODate);
    EXPECT_EQ(achadas.join(';').toStdString(), "7|OUTRO AGENTE|2024-05-12|2024-05-20;6|QUEIMA MAIO|2024-05-10|2024-05-15");
    EXPECT_EQ(q->field(0).fieldName(), "CÓDIGO");
    // One day after campaign 7 ends on the 20th; campaign 6 ended on the 15th, so the list is
    // empty.
    auto fora = orders::detalhe::sql::abre(sql::pesquisaCampanhas(db::Value(1), db::Value(1), data("2024-05-21T00:00:00")));
    EXPECT_TRUE(fora->isEmpty());
}

TEST_F(ItemEstoqueSql, TheCommercialStockByVersionAndShippingDate)
{
    // Lots of material 1 in warehouse 7 of company 1 and of company 2, produced yesterday, good
    // for three more days.
    admin(R"SQL(
INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto,
    data_producao, data_validade, quantidade, peso, quantidade_reservada, peso_reservado, quantidade_vendida, peso_vendido)
  VALUES (1, 7, 1, 1, date_trunc('day', korva.sysdate()) - interval '1 day', date_trunc('day', korva.sysdate()) + interval '3 days',
          20, 200, 2, 20, 5, 50),
         (2, 7, 1, 1, date_trunc('day', korva.sysdate()) - interval '1 day', NULL, 10, 100, 0, 0, 0, 0),
         (1, 7, 1, 3, date_trunc('day', korva.sysdate()) - interval '1 day', NULL, 4, 8, 0, 0, 0, 0);
)SQL");
    // The version picks the statement. The company parameter is looked up with find and set only
    // if the statement has it; the other three are expected in both versions. A null shipping date
    // is passed on as it is, and the statement then takes today.
    auto estoque = [&](int versao, const char* produto, const db::Value& embarque) {
        db::Query q;
        q.setSql(sql::estoqueVenda(versao));
        if (db::Param* e = q.params().find("CODIGO_EMPRESA"))
            e->setValue(db::Value(1));
        q.paramByName("CODIGO_ALMOXARIFADO").setValue(db::Value(7));
        q.paramByName("CODIGO_PRODUTO").setValue(db::Value(QString::fromLatin1(produto)));
        q.paramByName("DATA_EMBARQUE").setValue(embarque);
        q.open();
        return linhas(q);
    };
    // Today is read from the database's clock, the same one that dated the lots, so that the
    // expiry cases fall on the intended day whatever the clock of the test machine says.
    const QDateTime hoje = database->scalar("SELECT date_trunc('day', korva.sysdate())").toDateTime();
    // Version 1 takes off what is reserved but not what is sold: 20 - 2 = 18 and 200 - 20 = 180.
    // The 5 sold and company 2's lot do not count.
    EXPECT_EQ(estoque(1, "P1", db::Value()), "18|180|KG") << "without a shipping date: today";
    EXPECT_EQ(estoque(1, "P3", db::Value()), "4|8|UN") << "the unit of measure without a weight unit";
    // Version 2 adds 20 - 2 - 5 = 13 of company 1 to the 10 of company 2, giving 23, and by weight
    // 130 + 100 = 230.
    EXPECT_EQ(estoque(2, "P1", db::Value()), "23|230|KG") << "every company of the warehouse, less sold";
    // The third day is the expiry date itself, on which the lot still counts.
    EXPECT_EQ(estoque(1, "P1", db::Value(hoje.addDays(3))), "18|180|KG");
    EXPECT_EQ(estoque(1, "P1", db::Value(hoje.addDays(4))), "") << "the lot is expired by then";
    // Company 1's lot has expired by then; company 2's has no expiry date, so it never drops out
    // and remains alone.
    EXPECT_EQ(estoque(2, "P1", db::Value(hoje.addDays(4))), "10|100|KG");
    EXPECT_EQ(estoque(1, "P2", db::Value()), "") << "no lots: no row";
}

TEST_F(ItemEstoqueSql, TheQuotaWithItsWeightByTheNetWeight)
{
    admin(R"SQL(
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) VALUES (1, 1, '2024-05-15');
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
  VALUES (1, 1, 1), (2, 1, 2);
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
    quantidade_inicial, quantidade_realocada, vendido) VALUES (1, 1, 10, 40, 0, 10), (2, 2, 10, 5, 0, 0);
)SQL");
    // The sector and the campaign are passed as null, so the quota comes from region 10. The
    // availability is stored by day, and the 09:00 in the date must not keep it from being found.
    auto cota = [&](int produto) {
        db::Query q;
        q.setSql(sql::disponibilidade());
        q.paramByName("p_codigo_empresa").setValue(db::Value(1));
        q.paramByName("p_sequencial_produto").setValue(db::Value(produto));
        q.paramByName("p_sequencial_regiao_venda").setValue(db::Value(10));
        q.paramByName("p_sequencial_setor_venda").setValue(db::Value());
        q.paramByName("p_data").setValue(data("2024-05-15T09:00:00"));
        q.paramByName("p_id_campanha_fifo").setValue(db::Value());
        q.open();
        return linhas(q);
    };
    // The quota is 40 + 0 - 10 = 30, and its weight is 30 times the net weight of 1.5, which is
    // 45.
    EXPECT_EQ(cota(1), "30|45|KG");
    // P2 has no weight unit either, so the unit shown is its unit of measure.
    EXPECT_EQ(cota(2), "5|0|CX") << "no net weight counts as 0";
    // Unlike the stock statement, which returns no row without lots, this one still returns a row,
    // with zeros and the product's unit.
    EXPECT_EQ(cota(3), "0|0|UN") << "no quota";
}

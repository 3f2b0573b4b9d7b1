// The host's routines behind the item's commission and stock, as black boxes: the agent's
// commission, the production and commercial balances of the warehouses and the sales quota.
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"

using namespace korva;

namespace {

class HostEstoque : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(R"SQL(
INSERT INTO korva_fin.representante (codigo_representante, razao_social, percentual_comissao) VALUES (1, 'COM', 3.25), (2, 'SEM', NULL);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, codigo_representante)
  VALUES (10, 10, 1, 1), (11, 11, 1, 2), (12, 12, 1, NULL);
-- Material 500: products 1 and 2. Company 1 warehouses 7 and 8, company 2 warehouse 7.
INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material, sequencial_produto,
    data_producao, data_validade, quantidade, peso, quantidade_reservada, peso_reservado, quantidade_vendida, peso_vendido)
  VALUES (1, 7, 500, 1, '2024-05-10', '2024-05-20', 10, 100, 2, 20, 1, 10),
         (1, 8, 500, 1, '2024-05-12 15:00', NULL, 5, 50, 0, 0, 0, 0),
         (1, 7, 500, 2, '2024-05-10', '2024-05-17', 4, 48, 4, 48, 0, 0),
         (1, 7, 500, 1, '2024-05-16', NULL, 100, 1000, 0, 0, 0, 0),
         (2, 7, 500, 1, '2024-05-10', NULL, 30, 300, 0, 0, 3, 30),
         (1, 7, 600, 3, '2024-05-10', NULL, 9, 90, 0, 0, 0, 0);
-- Quota of 2024-05-15, company 1: product 1 region 4 (sector 40 has its own), product 2 region 4.
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) VALUES (1, 1, '2024-05-15');
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
  VALUES (1, 1, 1), (2, 1, 2);
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
    quantidade_inicial, quantidade_realocada, vendido) VALUES (1, 1, 4, 100, -10, 25), (2, 2, 4, 8, NULL, NULL);
INSERT INTO korva_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_regiao_venda,
    sequencial_setor_venda, quantidade_inicial, quantidade_realocada, vendido) VALUES (1, 1, 4, 40, 20, 5, 24);
)SQL");
    }
    QString linhas(const QString& sql)
    {
        db::Query q;
        q.setSql(QStringList{sql});
        q.open();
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

TEST_F(HostEstoque, TheCommissionIsTheAgentsStoredOneAndNullWithoutIt)
{
    auto comissao = [&](int pedido) {
        return database->scalar("SELECT korva_ven.pkg_pedido_comissao(:P, 1, 2)", {{"P", db::Value(pedido)}});
    };
    EXPECT_DOUBLE_EQ(comissao(10).toDouble(), 3.25);
    EXPECT_TRUE(comissao(11).isNull());   // the agent has none
    EXPECT_TRUE(comissao(12).isNull());   // the order has no agent
    EXPECT_TRUE(comissao(99).isNull());   // no such order
}

TEST_F(HostEstoque, ProductionBalanceByCompanyWarehouseMaterialAndDates)
{
    struct Caso { const char* args; const char* rows; };
    const Caso casos[] = {
        // Warehouse 7 on the 15th: product 1 less reserved, product 2 all reserved; the lot of the
        // 16th not yet produced; company 2's lot not counted.
        {"1, 7, 500, '2024-05-15 18:30'", "1|500|8|80;2|500|0|0"},
        // Every warehouse: the lot of warehouse 8 (produced during the 12th) counts.
        {"1, 0, 500, '2024-05-15'", "1|500|13|130;2|500|0|0"},
        // The day itself counts whole: the lot of the 16th is in on the 16th.
        {"1, 7, 500, '2024-05-16'", "1|500|108|1080;2|500|0|0"},
        // Shipping on the 18th: product 2's lot is expired by then, product 1's (good until the
        // 20th) still good.
        {"1, 7, 500, '2024-05-15', '2024-05-18'", "1|500|8|80"},
        {"1, 7, 500, '2024-05-15', '2024-05-21'", ""},
        {"1, 7, 500, '2024-05-09'", ""},
        {"2, 7, 500, '2024-05-15'", "1|500|30|300"},
        {"1, 7, 600, '2024-05-15'", "3|600|9|90"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM korva_mat.pkg_saldo_estoque_ppl_saldo_disponivel(%1) "
                                        "ORDER BY sequencial_produto").arg(QLatin1String(c.args))),
                  QLatin1String(c.rows)) << c.args;
}

TEST_F(HostEstoque, CommercialBalanceCountsEveryCompanyLessSold)
{
    struct Caso { const char* args; const char* rows; };
    const Caso casos[] = {
        // Warehouse 7: company 1 (10 - 2 - 1) and company 2 (30 - 3) for product 1.
        {"7, 500, '2024-05-15'", "1|500|34|340;2|500|0|0"},
        {"0, 500, '2024-05-15'", "1|500|39|390;2|500|0|0"},
        {"7, 500, '2024-05-15', '2024-05-21'", "1|500|27|270"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM korva_mat.pkg_saldo_estoque_ppl_saldo_comercial_disponivel(%1) "
                                        "ORDER BY sequencial_produto").arg(QLatin1String(c.args))),
                  QLatin1String(c.rows)) << c.args;
}

TEST_F(HostEstoque, TheProductionBalanceJoinsAListPerRow)
{
    // As a list calls it: one row per item, lateral, with the four arguments.
    admin("INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, codigo_material) VALUES "
          "(1, '1', 500), (2, '2', 500), (4, '4', 700)");
    EXPECT_EQ(linhas("SELECT p.sequencial_produto, s.qtde_disponivel_producao FROM korva_ven.produto p "
                     "JOIN LATERAL korva_mat.pkg_saldo_estoque_ppl_saldo_disponivel(1, 0, p.codigo_material, "
                     "TIMESTAMP '2024-05-15') s ON s.sequencial_produto = p.sequencial_produto "
                     "ORDER BY 1"),
              "1|13;2|0");
}

TEST_F(HostEstoque, QuotaIsTheSectorsWhereItHasOneElseTheRegionsLessSold)
{
    struct Caso { int produto, regiao, setor; const char* data; double disponivel; };
    const Caso casos[] = {
        {1, 4, 40, "2024-05-15 09:00", 1},    // sector 40: 20 + 5 - 24
        {1, 4, 41, "2024-05-15", 65},         // region 4: 100 - 10 - 25
        {2, 4, 40, "2024-05-15", 8},          // no sector row for product 2: the region's
        {1, 5, 40, "2024-05-15", 0},          // no quota for region 5
        {1, 4, 40, "2024-05-16", 0},          // no availability that day
        {3, 4, 40, "2024-05-15", 0},          // product without quota
    };
    for (const auto& c : casos) {
        const db::Value v = database->scalar(
            "SELECT korva_ven.pkg_disponibilidade_produto_estoque_disponivel_cota(1, :PRODUTO, :REGIAO, :SETOR, "
            "CAST(:DATA AS timestamp), 6)",
            {{"PRODUTO", db::Value(c.produto)}, {"REGIAO", db::Value(c.regiao)}, {"SETOR", db::Value(c.setor)},
             {"DATA", db::Value(QString::fromLatin1(c.data))}});
        EXPECT_DOUBLE_EQ(v.toDouble(), c.disponivel) << c.produto << ' ' << c.regiao << ' ' << c.setor << ' ' << c.data;
        EXPECT_FALSE(v.isNull());
    }
}

// The sums of an order's items kept with the order: after every kind of write to the items or
// to the products they name they equal the sums read from the items themselves, and equal the
// lists' own formulas written out here; writers of one order's items and a change of their
// product at the same time lose nothing.
#include "tests/support/pg_session.h"
#include "tests/support/temp_database.h"
#include "tests/support/test_db.h"
#include <barrier>
#include <thread>

using korva::test::PgSession;

namespace {

class pedido_soma_itens : public korva::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin(QStringLiteral(
            "INSERT INTO korva_ven.produto (sequencial_produto, codigo_unidade_peso, codigo_unidade_medida, peso_bruto, peso_liquido) "
            "VALUES (1, 'KG', 'UN', 2.5, 2), (2, NULL, 'KG', 1.2, 1), (3, NULL, 'UN', NULL, NULL), (4, 'UN', 'KG', 0.75, 0.5);"));
    }

    // Orders whose kept sums differ from the sums read from their items (either way).
    QString divergentes()
    {
        return adminScalar(QStringLiteral(
            "SELECT coalesce(string_agg(DISTINCT sequencial_pedido::text, ','), '') FROM ("
            " (SELECT * FROM korva_ven.pedido_itens_somas EXCEPT SELECT * FROM korva_ven.pedido_itens_somas_calculadas)"
            " UNION ALL"
            " (SELECT * FROM korva_ven.pedido_itens_somas_calculadas EXCEPT SELECT * FROM korva_ven.pedido_itens_somas)) d"));
    }

    // The lists' formulas over the items as they stand, against the kept sums: orders where any
    // differs.
    QString divergentesDasListas()
    {
        return adminScalar(QStringLiteral(R"SQL(
            SELECT coalesce(string_agg(x.sequencial_pedido::text, ','), '') FROM (
              SELECT i.sequencial_pedido, count(*) n,
                     sum(round(CASE WHEN i.tipo_unidade_medida = 'U' AND coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
                                      THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                                    WHEN i.tipo_unidade_medida = 'U' THEN coalesce(i.quantidade_expedido, i.quantidade) * i.valor_unitario
                                    ELSE i.quantidade * i.valor_unitario END, 2)) vp,
                     sum(round(CASE WHEN i.tipo_unidade_medida = 'U' THEN
                                      CASE WHEN coalesce(pr.codigo_unidade_peso, pr.codigo_unidade_medida) = 'KG'
                                           THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                                           ELSE i.valor_unitario * CASE WHEN coalesce(i.quantidade_expedido, 0) = 0
                                                                        THEN i.quantidade ELSE i.quantidade_expedido END END
                                    ELSE i.quantidade * i.valor_unitario END, 2)) vs,
                     sum(round(CASE WHEN i.tipo_unidade_medida = 'U' AND pr.codigo_unidade_medida = 'KG'
                                      THEN i.quantidade * pr.peso_bruto * i.valor_unitario
                                    WHEN i.tipo_unidade_medida = 'U'
                                      THEN i.valor_unitario * CASE WHEN i.quantidade_expedido = 0 THEN i.quantidade
                                                                   ELSE i.quantidade_expedido END
                                    ELSE i.quantidade * i.valor_unitario END, 2)) vc,
                     korva_ven.calcula_peso_itens_pedido(i.sequencial_pedido) pb,
                     sum(CASE WHEN i.expedido = 1 AND i.quantidade_peso > 0 THEN i.quantidade_peso
                              WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
                              ELSE coalesce(i.quantidade, 0) END) ps,
                     sum(CASE WHEN i.expedido = 1 THEN coalesce(nullif(i.quantidade_peso, 0), i.peso_bruto)
                              WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
                              ELSE coalesce(i.quantidade, 0) END) pss
                FROM korva_ven.item_pedido i
                LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
               GROUP BY i.sequencial_pedido) x
            LEFT JOIN korva_ven.pedido_itens_somas s ON s.sequencial_pedido = x.sequencial_pedido
           WHERE (x.n, x.vp, x.vs, x.vc, x.pb, x.ps, x.pss) IS DISTINCT FROM
                 (s.quantia_itens, s.valor_planejamento, s.valor_sem_ordem, s.valor_carregamento, s.peso_bruto, s.peso_setor, s.peso_sem_setor)
        )SQL"));
    }

    QString soma(int pedido, const char* coluna)
    {
        return adminScalar(QStringLiteral("SELECT coalesce(%1::text, 'null') FROM korva_ven.pedido_itens_somas WHERE sequencial_pedido = %2")
                               .arg(QLatin1String(coluna))
                               .arg(pedido));
    }
};

// Every kind of write, each followed by the check: units by gross weight (product in kilos),
// units by the dispatched quantity, weight items, cancelled and weighed items, items without
// quantity or price, an unknown product; then updates, a move to another order, product
// changes (weights, units, a new product for an unknown key, a changed key, a deleted product),
// deletions and an update of a column the sums do not read.
TEST_F(pedido_soma_itens, KeptSumsFollowEveryWriteOfItemsAndProducts)
{
    struct Step {
        const char* what;
        const char* sql;
    };
    const Step steps[] = {
        {"insert",
         "INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, quantidade_peso, quantidade_expedido,"
         " valor_unitario, tipo_unidade_medida, expedido, peso_medio_estoque, peso_bruto, rotulo) VALUES"
         " (10, 1, 3, NULL, NULL, 10.333, 'U', 0, NULL, 7, NULL),"
         " (10, 2, 2, 0, 0, 5, 'U', 1, 1.1, 2.2, NULL),"
         " (10, 3, NULL, 4, NULL, 2, 'P', 1, NULL, NULL, 'CANCELADO'),"
         " (11, 99, 1, NULL, 0, NULL, 'U', 0, NULL, NULL, NULL),"
         " (12, 3, 5, 2.5, 4, 3, 'U', 1, NULL, 9, NULL),"
         " (12, 4, 6, NULL, NULL, 1.5, 'U', 0, 0.4, NULL, NULL),"
         " (13, 4, 10, NULL, NULL, 2, 'P', 0, NULL, NULL, NULL)"},
        {"dispatch", "UPDATE korva_ven.item_pedido SET quantidade_expedido = 2, expedido = 1 WHERE sequencial_pedido = 10"},
        {"weigh", "UPDATE korva_ven.item_pedido SET quantidade_peso = 8.25 WHERE sequencial_pedido = 13"},
        {"cancel", "UPDATE korva_ven.item_pedido SET rotulo = 'CANCELADO' WHERE sequencial_pedido = 12 AND sequencial_produto = 4"},
        // each column the sums read, changed on its own (an update that changes none is skipped)
        {"price", "UPDATE korva_ven.item_pedido SET valor_unitario = coalesce(valor_unitario, 0) + 1 WHERE sequencial_pedido = 10"},
        {"quantity", "UPDATE korva_ven.item_pedido SET quantidade = coalesce(quantidade, 0) + 2 WHERE sequencial_pedido = 12"},
        {"unit kind", "UPDATE korva_ven.item_pedido SET tipo_unidade_medida = 'P' WHERE sequencial_pedido = 12 AND sequencial_produto = 3"},
        {"average stock weight", "UPDATE korva_ven.item_pedido SET peso_medio_estoque = 0.9 WHERE sequencial_pedido = 12"},
        {"item's gross weight", "UPDATE korva_ven.item_pedido SET peso_bruto = 11 WHERE sequencial_pedido = 10 AND expedido = 1"},
        {"product of the item", "UPDATE korva_ven.item_pedido SET sequencial_produto = 2 WHERE sequencial_pedido = 13"},
        {"move to another order", "UPDATE korva_ven.item_pedido SET sequencial_pedido = 11 WHERE sequencial_produto = 3"},
        {"product weights", "UPDATE korva_ven.produto SET peso_bruto = 3, peso_liquido = 2.75 WHERE sequencial_produto = 1"},
        {"product units", "UPDATE korva_ven.produto SET codigo_unidade_peso = NULL WHERE sequencial_produto = 1"},
        {"product for an unknown key",
         "INSERT INTO korva_ven.produto (sequencial_produto, codigo_unidade_medida, peso_bruto, peso_liquido) VALUES (99, 'KG', 4, 3)"},
        {"product key changed", "UPDATE korva_ven.produto SET sequencial_produto = 98 WHERE sequencial_produto = 99"},
        {"product deleted", "DELETE FROM korva_ven.produto WHERE sequencial_produto = 2"},
        {"item deleted", "DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 13"},
        {"column the sums do not read", "UPDATE korva_ven.item_pedido SET desconto = 1"},
    };
    for (const Step& s : steps) {
        admin(QString::fromUtf8(s.sql));
        EXPECT_EQ(divergentes(), QString()) << s.what;
        EXPECT_EQ(divergentesDasListas(), QString()) << s.what;
    }
    // An order whose items were all deleted has no sums; one whose only item gives no value
    // has a null value and a weight of 0 (as the lists' sums give them).
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido_itens_somas WHERE sequencial_pedido = 13")),
              QStringLiteral("0"));
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, tipo_unidade_medida) "
                         "VALUES (14, 3, 2, 'U')"));
    EXPECT_EQ(soma(14, "valor_planejamento"), QStringLiteral("null"));
    EXPECT_EQ(soma(14, "peso_bruto"), QStringLiteral("0"));
    EXPECT_EQ(soma(14, "quantia_itens"), QStringLiteral("1"));

    // Emptying the items empties the sums.
    admin(QStringLiteral("TRUNCATE korva_ven.item_pedido"));
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido_soma_itens")), QStringLiteral("0"));
}

// Two sessions add items to one order while a third changes the weight of their product: the
// second writer waits for the first, the product change waits for the writers that read the
// product, and the kept sums equal the items' own.
TEST_F(pedido_soma_itens, ConcurrentWritersAndAProductChangeLoseNothing)
{
    PgSession one(tdb->adminConninfo());
    PgSession two(tdb->adminConninfo());
    PgSession three(tdb->adminConninfo());
    const QString insert = QStringLiteral(
        "INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, valor_unitario, tipo_unidade_medida) "
        "VALUES (20, 1, %1, 2, 'U')");
    ASSERT_TRUE(one.run(QStringLiteral("BEGIN")));
    ASSERT_TRUE(one.run(insert.arg(3)));
    ASSERT_TRUE(two.run(QStringLiteral("BEGIN")));
    std::thread writer([&] {
        EXPECT_TRUE(two.run(insert.arg(5))) << two.error().toStdString();
        EXPECT_TRUE(two.run(QStringLiteral("COMMIT")));
    });
    std::thread product([&] {
        EXPECT_TRUE(three.run(QStringLiteral("UPDATE korva_ven.produto SET peso_bruto = 4 WHERE sequencial_produto = 1")))
            << three.error().toStdString();
    });
    // Both wait for the first session's locks.
    for (int i = 0; i < 200; ++i) {
        if (adminScalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND wait_event_type = 'Lock'")) == QLatin1String("2"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(one.run(QStringLiteral("COMMIT")));
    writer.join();
    product.join();
    EXPECT_EQ(divergentes(), QString());
    EXPECT_EQ(divergentesDasListas(), QString());
    // 8 units of a product weighed in kilos, 4 kg gross each, at 2.
    EXPECT_EQ(soma(20, "valor_planejamento"), QStringLiteral("64.00"));
    EXPECT_EQ(soma(20, "quantia_itens"), QStringLiteral("2"));
}

} // namespace

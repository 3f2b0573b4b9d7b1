/*
 * Seeds orders and products for taking cut quantities back into an order, and reads the outcome
 * from the database. SetUp builds on the rows of OrderFixture, but adds no cut items and no stock:
 * a test creates those with corte and estoque, then calls recupera. Results are read back as short
 * texts through the admin connection. A test that needs two sessions takes the second from
 * outraConexao and hands it to recupera.
 */
#pragma once
// Cuts of client 7's orders: order 110 (company 1, open) with cut items of ALCATRA (P2, sold by
// weight, 10 kg a box) and LINGUICA (P3, sold by unit, 12.5 kg a box); stock of both today.
#include "tests/orders/order_fixture.h"
#include "orders/lista/cortes/cortes_banco.h"
#include "tests/support/qt_print.h"

namespace korva::test {

class CortesFixture : public OrderFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the SQL below changes its order 101 and product 1 and refers
        // to its table, condition, category and charge kind 91. Order 101 is reopened here as it
        // is the default target of recupera. Setting the sequence to 1000 makes the next generated
        // item key 1001, clear of the small keys tests choose.
        OrderFixture::SetUp();
        admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;
UPDATE korva_ven.produto SET codigo_material = 1, codigo_unidade_medida = 'KG' WHERE sequencial_produto = 1;
INSERT INTO korva_mat.material (codigo_material, tipo_material) VALUES (1, 'P'), (2, 'P'), (3, 'P');
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida)
  VALUES (2, '20', 'ALCATRA', 2, 'KG'), (3, '3', 'LINGUICA', 3, 'UN');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_regiao_venda, usuario_digitacao,
                              sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_categoria_pedido,
                              id_especie_cobranca)
  VALUES (110, 110, 1, 'A', 0, '2024-05-15', 7, 1, 10, 'KORVA_APP', 91, 91, 91, 91),
         (111, 111, 1, 'A', 0, '2024-05-15', 8, 1, 10, 'KORVA_APP', 91, 91, 91, 91);
SELECT setval('korva_ven.sq_item_pedido', 1000);
)SQL");
    }
    // A cut item of `pedido`: cut `corte` (kilos for 'P', boxes for 'U') of `original`.
    void corte(int item, int pedido, int produto, const char* tipo, double corte, const QString& pesoMedio,
               double preco = 10, double quantidade = 0, double original = 100)
    {
        // The item key also sets the age of the cut: item 5 was cut 5 minutes ago, so a higher key
        // means an older cut. pesoMedio goes into the SQL unquoted, which lets a test pass either
        // a number or NULL. The price fills both the unit price and the table price.
        admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                             " tipo_unidade_medida, quantidade, quantidade_original, quantidade_corte, peso_medio_estoque,"
                             " valor_unitario, valor_unitario_tabela, modo_embarque, expedido, data_corte, usuario_corte,"
                             " justificativa_corte)"
                             " VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9, %9, 'L', 0, localtimestamp - interval '%1 minutes',"
                             " 'OUTRO', 'FALTA')")
                  .arg(item).arg(pedido).arg(produto).arg(QString::fromLatin1(tipo)).arg(quantidade).arg(original).arg(corte)
                  .arg(pesoMedio).arg(preco));
    }
    // Stock of a product today in company 1 (boxes and kilos).
    void estoque(int produto, double caixas, double kilos)
    {
        // Old stock is deleted first, so a second call replaces the balance instead of adding to
        // it. The material comes from the product's own row; an unknown product therefore gets no
        // stock row at all.
        admin(QStringLiteral("DELETE FROM korva_mat.saldo_estoque WHERE sequencial_produto = %1;"
                             "INSERT INTO korva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, codigo_material,"
                             " sequencial_produto, data_producao, quantidade, peso)"
                             " SELECT 1, 1, codigo_material, sequencial_produto, localtimestamp - interval '1 day', %2, %3"
                             "   FROM korva_ven.produto WHERE sequencial_produto = %1")
                  .arg(produto).arg(caixas).arg(kilos));
    }
    // Takes the cuts of `itens` back into `pedido` on `d`.
    orders::cortes::PlanoResgate recupera(const std::vector<qint64>& itens, int pedido = 101, db::Database* d = nullptr)
    {
        db::Database& c = d ? *d : *database;
        // The second call is not given the items, so they reach it through what this call leaves
        // in the database. Both must use the same connection and run in this order.
        orders::cortes::preencheChave(c, itens);
        return orders::cortes::recupera(c, db::Value(pedido));
    }
    // "item:quantity" of an order's items, by key.
    std::string itensDo(int pedido)
    {
        // Each entry reads item:product:unit:quantity, so the seeded order 101 gives "1:1:P:10
        // 2:1:U:4". Sorting by key and trimming trailing zeros keep the text stable for
        // comparison.
        return adminScalar(QStringLiteral("SELECT string_agg(sequencial_item_pedido || ':' || sequencial_produto || ':'"
                                          " || tipo_unidade_medida || ':' || trim_scale(quantidade), ' '"
                                          " ORDER BY sequencial_item_pedido)"
                                          "  FROM korva_ven.item_pedido WHERE sequencial_pedido = %1")
                               .arg(pedido)).toStdString();
    }
    std::string resgatada(int item)
    {
        // The word null keeps a quantity that was not set apart from a stored 0.
        return adminScalar(QStringLiteral("SELECT coalesce(trim_scale(quantidade_resgatada)::text, 'null') FROM"
                                          " korva_ven.item_pedido WHERE sequencial_item_pedido = %1")
                               .arg(item)).toStdString();
    }
    std::unique_ptr<db::Database> outraConexao()
    {
        auto d = std::make_unique<db::Database>(QStringLiteral("Data_Base_Outra"));
        // Set before open, because the role has to be enabled as the connection is made.
        d->afterConnect = [](db::Database& x) { enableAppRole(x); };
        d->open(tdb->appConninfo());
        return d;
    }
};

} // namespace korva::test

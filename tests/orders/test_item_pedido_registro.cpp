// The order's items as the detail reads and writes them: the computed columns of the items
// query, the order's weight, the two modify statements, the rules of a new item and of the item
// actions, and the host's price, weight and average-weight routines as black boxes.
#include "orders/detalhe/item_pedido_rules.h"
#include "orders/detalhe/item_pedido_sql.h"
#include "platform/db/error.h"
#include "tests/orders/item_pedido_fixture.h"

using namespace korva;
using namespace korva::orders::detalhe;
using korva::test::ItemFixture;

namespace {

// Checks the item statements and rules one by one, without opening the detail form. Most tests
// change rows with admin, open a fresh items query and compare its computed columns; the edit
// tests also post and apply, then read the table back. The rules for new items, item actions, mix
// and stock are plain functions called with values, and the price and weight routines are called
// for their results alone. A query shows the rows as they were when it opened, so each change made
// behind it needs a new itens().
class ItemRecord : public ItemFixture {
protected:
    double num(db::Query& q, const char* f) { return q.fieldByName(f).asFloat(); }
    // Runs the order's weight statement by itself and returns its first column, so the weight is
    // checked apart from the PESO_ITEM of the items query.
    double peso(int pedido = 101)
    {
        db::Query q;
        q.setSql(sql::peso());
        q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(pedido);
        q.open();
        return q.field(0).asFloat();
    }
};

TEST_F(ItemRecord, ACancelledItemCountsInNoTotalNorWeight)
{
    // The second item would add 3 x 10 = 30 to the total and 3 kg to the weight if its CANCELADO
    // label were ignored.
    admin("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,"
          " valor_unitario, tipo_unidade_medida, expedido, rotulo) VALUES (2, 101, 1, 3, 10, 'P', 0, 'CANCELADO')");
    auto q = itens();
    // The cancelled item is still listed; it is left out of the sums only.
    ASSERT_EQ(q->recordCount(), 2);
    EXPECT_DOUBLE_EQ(num(*q, "VALOR_TOTAL_GERAL_PEDIDO"), 25) << "10 kg at 2.50; the cancelled 30.00 left out";
    EXPECT_DOUBLE_EQ(num(*q, "TOTAL_QUANTIDADE_ITEM"), 5) << "10 kg over the 2 kg average";
    EXPECT_EQ(q->fieldByName("NUM_LINHA").asInteger(), 0);
    // Counting the cancelled item would give 13.
    EXPECT_DOUBLE_EQ(peso(), 10);
}

TEST_F(ItemRecord, UnitsWeightAndFactorOfEachKindOfItem)
{
    // The text in sets goes straight into an UPDATE's SET list, so it has to be valid SQL.
    struct Case {
        const char* what;
        const char* sets;
        double unidades, pesoItem;
    };
    // With no stock average the product's net weight of 2 kg divides: 10 kg make 5 units, and 0.8
    // kg make 0.4, raised to 1. A stock average of 0 does not fall back on the product but gives
    // one unit. Items sold by unit go the other way: 10 x 2.5 = 25 kg. Once dispatched, the
    // dispatched 9 units and 21 kg replace the ordered figures.
    const Case casos[] = {
        {"kilos over the average", "quantidade = 10, tipo_unidade_medida = 'P'", 5, 10},
        {"0.4 of an average unit counts one", "quantidade = 0.8, tipo_unidade_medida = 'P'", 1, 0.8},
        {"no average weight: one unit, no division by zero", "quantidade = 10, tipo_unidade_medida = 'P', peso_medio_estoque = 0", 1, 10},
        {"units at the stock average", "quantidade = 10, tipo_unidade_medida = 'U', peso_medio_estoque = 2.5", 10, 25},
        {"dispatched weight", "quantidade = 10, tipo_unidade_medida = 'U', expedido = 1, quantidade_expedido = 9, quantidade_peso = 21", 9, 21},
    };
    for (const Case& c : casos) {
        SCOPED_TRACE(c.what);
        // The first UPDATE clears the four columns that a case may leave out, so none inherits the
        // dispatch or the average of the one before. Quantity and unit type need no reset because
        // each case sets both.
        admin(QStringLiteral("UPDATE korva_ven.item_pedido SET peso_medio_estoque = NULL, expedido = 0, quantidade_expedido = NULL,"
                             " quantidade_peso = NULL; UPDATE korva_ven.item_pedido SET %1").arg(c.sets));
        auto q = itens();
        EXPECT_DOUBLE_EQ(num(*q, "QUANTIDADE_ITEM"), c.unidades);
        EXPECT_DOUBLE_EQ(num(*q, "PESO_ITEM"), c.pesoItem);
    }
}

TEST_F(ItemRecord, ProductsWithoutWeightOrPackageStillList)
{
    admin("UPDATE korva_ven.produto SET peso_liquido = 0, quantidade_embalagem = 0, codigo_unidade_peso = 'CX'");
    auto q = itens();
    ASSERT_EQ(q->recordCount(), 1);
    // With a net weight of 0 there is nothing to divide the 10 kg by, so the item counts as one
    // unit, as it does with a stock average of 0.
    EXPECT_DOUBLE_EQ(num(*q, "QUANTIDADE_ITEM"), 1);
    EXPECT_DOUBLE_EQ(num(*q, "PESO_BRUTO"), 0);
    EXPECT_DOUBLE_EQ(peso(), 10) << "a weight item weighs its quantity";
}

TEST_F(ItemRecord, ItemsOfAnOrderWhoseTableIsGoneAreListed)
{
    // Only the table's own row goes; the item and the order keep their reference. A join that
    // demanded the table would drop the item from the list.
    admin("DELETE FROM korva_ven.tabela_preco WHERE sequencial_tabela_preco = 91");
    auto q = itens();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_TRUE(q->fieldByName("NUMERO_TABELA").isNull());
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 91) << "the order's table";
}

TEST_F(ItemRecord, AnItemOfItsOwnTableShowsThatTable)
{
    admin("UPDATE korva_ven.item_pedido SET sequencial_tabela_preco = 92");
    auto q = itens();
    // The item's own table 92, number 920, goes before the order's table 91, number 910. With the
    // item's column null the order's table is shown again.
    EXPECT_EQ(q->fieldByName("NUMERO_TABELA").asInteger(), 920);
    admin("UPDATE korva_ven.item_pedido SET sequencial_tabela_preco = NULL");
    q = itens();
    EXPECT_EQ(q->fieldByName("NUMERO_TABELA").asInteger(), 910);
}

// With the company's commission switch off an edit keeps the first quantity; with it on the
// edit stores the new quantity there too and leaves the note and the customer's codes as stored.
TEST_F(ItemRecord, OriginalQuantityFollowsTheCommissionSwitch)
{
    admin("UPDATE korva_ven.item_pedido SET quantidade_original = 10, observacao = 'NOTA', codigo_produto_cliente = 'C1'");
    for (bool comissao : {false, true}) {
        SCOPED_TRACE(comissao);
        // The statements are built afresh on each lap and set before the query opens, so the
        // commission statement replaces only the modify of its own lap.
        upd = sql::updItemPedido();
        if (comissao)
            upd.modifySql = sql::modificaItemPedidoComissao();
        auto q = itens();
        q->edit();
        // Different quantities tell the laps apart: 12 must leave the first quantity at 10, while
        // 14 must appear in both columns.
        q->fieldByName("QUANTIDADE").setAsFloat(comissao ? 14 : 12);
        q->fieldByName("OBSERVACAO").setAsString("OUTRA");
        q->fieldByName("CODIGO_PRODUTO_CLIENTE").setAsString("C2");
        // Typed on both laps but stored on one: the plain statement leaves the commission null,
        // shown as 0.
        q->fieldByName("COMISSAO").setAsFloat(3);
        q->post();
        // applyUpdates sends the posted edit to the database and commitUpdates then clears it from
        // the query's pending changes.
        q->applyUpdates();
        q->commitUpdates();
        EXPECT_EQ(scalar("SELECT concat(quantidade, ' ', quantidade_original, ' ', observacao, ' ', codigo_produto_cliente, ' ',"
                         " coalesce(comissao, 0)) FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 1"),
                  comissao ? "14 14 NOTA C1 3" : "12 10 OUTRA C2 0");
        // The plain statement stored OUTRA and C2, so both columns go back to what the next lap
        // expects. The first quantity is still 10 and needs no reset.
        admin("UPDATE korva_ven.item_pedido SET observacao = 'NOTA', codigo_produto_cliente = 'C1'");
    }
}

TEST_F(ItemRecord, AnEditWritesOnlyWhatChangedOverWhatWasRead)
{
    auto q = itens();
    q->edit();
    q->fieldByName("VALOR_UNITARIO").setAsFloat(3);
    // Another user's change lands between the read and the save, in a column this edit does not
    // touch. It must survive, and it must not count as a conflict.
    admin("UPDATE korva_ven.item_pedido SET observacao = 'OUTRO USUARIO'");
    q->post();
    q->applyUpdates();
    EXPECT_EQ(scalar("SELECT concat(valor_unitario, ' ', observacao, ' ', tipo_unidade_medida) FROM korva_ven.item_pedido"),
              "3 OUTRO USUARIO P") << "the unit code shown as KG stays P";
    auto r = itens();
    r->edit();
    r->fieldByName("VALOR_UNITARIO").setAsFloat(4);
    // Now the other change hits the edited column itself: 3 was read, 5 is stored, so writing 4
    // would overwrite it unseen and the update is refused.
    admin("UPDATE korva_ven.item_pedido SET valor_unitario = 5");
    r->post();
    EXPECT_THROW(r->applyUpdates(), db::RowChangedError);
}

TEST_F(ItemRecord, NewItemGuardsAndDefaults)
{
    EXPECT_EQ(recusaNovoItem("B", false, 0)->text, "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz");
    EXPECT_EQ(recusaNovoItem("B", false, 0)->icon, ui::MsgKind::Error);
    // The third argument is the forecast quantity. It matters only when the second is true: 0
    // refuses the item and 5 lets it in, and without such a table 0 is accepted.
    EXPECT_EQ(recusaNovoItem("N", true, 0)->text,
              "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
              "Produtos) e não foi informado a Quantidade Prevista!");
    EXPECT_EQ(recusaNovoItem("N", true, 5), std::nullopt);
    EXPECT_EQ(recusaNovoItem("N", false, 0), std::nullopt);
    struct Case { bool simplificada, devolucao; const char* metodo; const char* modo; int producaoDia; };
    // Either of the two flags gives the mode B and neither gives L. The production-day value is 1
    // in the first case only.
    for (const Case& c : {Case{true, false, "METODO_J", "B", 1}, Case{false, true, "METODO_C", "B", 0},
                          Case{false, false, "METODO_O", "L", 0}}) {
        const PadroesNovoItem p = padroesNovoItem(c.simplificada, c.devolucao, c.metodo);
        EXPECT_EQ(p.modoEmbarque, c.modo);
        EXPECT_EQ(p.permiteCarregarProducaoDia, c.producaoDia);
    }
}

TEST_F(ItemRecord, RemainingMixAndTotalFormats)
{
    EXPECT_DOUBLE_EQ(restanteMix(100, 87.6), 12);
    // 80 - 88 would be -8; what is left never goes below 0.
    EXPECT_DOUBLE_EQ(restanteMix(80, 87.6), 0);
    EXPECT_DOUBLE_EQ(restanteMix(100, 87.5), 12) << "87.5 rounds to the even 88";
    // The first and third arguments both count: 5860 shows the total with three decimals when the
    // last one is 2 and with two when it is 1.
    EXPECT_EQ(formatosTotal(5860, 2, 2).valorTotal, "###,###0.000");
    EXPECT_EQ(formatosTotal(5860, 2, 1).valorTotal, "#,###,###,##0.00");
    EXPECT_EQ(formatosTotal(1058, 2, 2).valorTotalGeral, "###,##0.00");
}

// Item actions on each move, by the order's state (forma 'R' is invoicing by manifest).
TEST_F(ItemRecord, ItemActionsByTheOrdersState)
{
    // Starts from one base state, lets the caller change what its case is about and returns the
    // resulting actions, so each expectation below names only its difference from that base.
    auto estado = [](auto ajusta) {
        EstadoAcoesItem e;
        e.calculoFaturamento = "METODO_O";
        e.formaFaturamento = "N";
        e.origem = "CA";
        ajusta(e);
        return acoesItem(e);
    };
    // Actions are compared as a whole, so a field not set here is expected to keep its default.
    AcoesItem fechado;
    fechado.adiciona = fechado.exclui = fechado.cortes = fechado.grade = false;
    fechado.altera = true;
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.fechado = 1; }), fechado);
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.derivado = true; e.modoMix = true; }), fechado) << "no mix step";
    // This method leaves the actions at their defaults, although the order is as open as in the
    // next case.
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.calculoFaturamento = "METODO_C"; }), AcoesItem{});
    AcoesItem aberto;
    aberto.painel = aberto.grade = true;
    EXPECT_EQ(estado([](EstadoAcoesItem&) {}), aberto);
    AcoesItem comLotes;
    comLotes.altera = true;
    comLotes.exclui = comLotes.cortes = comLotes.grade = false;
    // Lots keep the item changeable but block its removal, the cuts and the grid; adding stays at
    // its default.
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.lotes = 2; }), comLotes);
    AcoesItem faturado;
    faturado.adiciona = faturado.exclui = faturado.cortes = faturado.grade = false;
    // Differs from the closed order in one field: altera is left at its default instead of being
    // allowed.
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.condicaoPedido = "FATURADO"; }), faturado);
    AcoesItem retorno;
    retorno.adiciona = retorno.cortes = false;
    retorno.altera = retorno.exclui = retorno.grade = true;
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.origem = "BO"; }), retorno);
    // Invoicing by manifest: an order without a seal opened from the entry list takes items.
    AcoesItem porRomaneio = aberto;
    porRomaneio.adiciona = true;
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.formaFaturamento = "R"; }), porRomaneio);
    AcoesItem lacrado;
    lacrado.altera = lacrado.cortes = true;
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.formaFaturamento = "R"; e.temLacre = true; }), lacrado);
    // The origin BO goes before the seal: the result is the same as without manifest invoicing.
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.formaFaturamento = "R"; e.temLacre = true; e.origem = "BO"; }), retorno);
    AcoesItem mix = aberto;
    mix.calcular = true;
    // The mix step needs the order to be open: the derived order above has modoMix too and does
    // not get it.
    EXPECT_EQ(estado([](EstadoAcoesItem& e) { e.modoMix = true; e.temItens = true; }), mix);
}

TEST_F(ItemRecord, StockShortfallNotice)
{
    // an item of 8 units changed to 12 with 3 free: 12 > 8 + 3; to 11: not
    EXPECT_TRUE(faltaEstoque(true, 3, 40, true, 8, 12));
    // Exactly using up what is free is no shortfall: 11 is not more than 8 + 3.
    EXPECT_FALSE(faltaEstoque(true, 3, 40, true, 8, 11));
    EXPECT_TRUE(faltaEstoque(true, 3, 40, false, 0, 4)) << "a new item of 4 with 3 free";
    // The 30 is held against the 40 of free weight; against the 3 free units it would be a
    // shortfall.
    EXPECT_FALSE(faltaEstoque(false, 3, 40, false, 0, 30)) << "weight items count the free weight";
    EXPECT_TRUE(faltaEstoque(true, std::nullopt, std::nullopt, false, 0, 1)) << "no stock row: nothing free";
}

// The host's routines as the items call them.
TEST_F(ItemRecord, PriceFunctionPicksTheBandAndTheDate)
{
    // Two bands join the fixture's own price of 10: from 50 at 9 with no start date, and from 100
    // at 8 starting on 1 June.
    admin("INSERT INTO korva_ven.preco_tabela_produto (sequencial_tabela_preco, sequencial_produto, quantidade_minima,"
          " preco_minimo, data_inicio) VALUES (91, 1, 50, 9, NULL), (91, 1, 100, 8, '2024-06-01')");
    // Returns the release flag and the minimum price as one text, so "1 9" means released at 9.
    auto preco = [&](double quantidade, const char* data, int produto = 1) {
        sql::ConsultaPreco c;
        c.tabela = 91;
        c.produto = produto;
        c.quantidade = quantidade;
        c.data = QDateTime(QDate::fromString(data, Qt::ISODate), QTime(0, 0));
        const sql::PrecoTabela p = sql::consultaPrecoTabela(c);
        return QStringLiteral("%1 %2").arg(p.vendaLiberada).arg(p.precoMinimo);
    };
    EXPECT_EQ(preco(10, "2024-05-15"), "1 10");
    EXPECT_EQ(preco(60, "2024-05-15"), "1 9");
    // A band that has not started is passed over and the next lower one applies, here the 50 band.
    EXPECT_EQ(preco(120, "2024-05-15"), "1 9") << "the 100 band starts in June";
    EXPECT_EQ(preco(120, "2024-06-02"), "1 8");
    EXPECT_EQ(preco(10, "2024-05-15", 99), "0 0") << "a product without prices is not released";
}

TEST_F(ItemRecord, TablePriceGrossWeightAndAverageWeight)
{
    // Only the general price exists so far, so condition 3 gets the table's 10.
    EXPECT_DOUBLE_EQ(sql::valorUnitarioTabela(91, 1, 1, 3, 7, 10), 10);
    admin("INSERT INTO korva_ven.item_preco (sequencial_tabela_preco, sequencial_produto, sequencial_condicao_pagamento, preco)"
          " VALUES (91, 1, 3, 10.5)");
    EXPECT_DOUBLE_EQ(sql::valorUnitarioTabela(91, 1, 1, 3, 7, 10), 10.5) << "the condition's own price first";
    // No price for the product in this table gives 0, not an error.
    EXPECT_DOUBLE_EQ(sql::valorUnitarioTabela(92, 3, 1, 3, 7, 10), 0);
    admin("UPDATE korva_ven.produto SET peso_bruto = 2.1 WHERE sequencial_produto = 1");
    // Gross less net is 2.1 - 2 = 0.1 kg of packaging per package, so 20 + 10 x 0.1 = 21. The
    // tolerance is there because 0.1 has no exact binary form.
    EXPECT_NEAR(sql::pesoBrutoProduto(1, 20, 10), 21, 1e-9) << "20 kg and ten packages of 0.1 kg";
    EXPECT_DOUBLE_EQ(sql::pesoBrutoProduto(99, 20, 10), 0);
    admin("INSERT INTO korva_mat.peso_medio_produto VALUES (1, 1, 3, '2024-05-01', 2.4), (1, 1, 3, '2024-05-20', 2.6)");
    // Null becomes -1, which no real average can be, so a missing average is not mistaken for a
    // weight of 0.
    auto medio = [&](const char* data) {
        return database->scalar(QStringLiteral("SELECT coalesce(korva_ven.pkg_item_pedido_peso_medio(1, 1, '%1', 3), -1)")
                                    .arg(data)).toDouble();
    };
    // The latest average dated no later than the day asked for is used: on 15 May the one of 1
    // May, from 20 May on the other.
    EXPECT_DOUBLE_EQ(medio("2024-05-15"), 2.4);
    EXPECT_DOUBLE_EQ(medio("2024-06-01"), 2.6);
    EXPECT_DOUBLE_EQ(medio("2024-04-01"), -1) << "nothing recorded by then";
}

} // namespace

// The indirect export without widgets: when the tab and its references show, the item's
// quantity in kilos, the exact-sum check (both sides at 3 decimals) and its two messages, one
// reference's checks; and the balance of the inbound invoices as the search and a typed
// invoice's exit read it, over the host's tables.
#include "orders/items/exportacao_rules.h"
#include "orders/items/exportacao_sql.h"
#include "tests/orders/recusa_rule.h"
#include "tests/support/test_db.h"

using namespace korva;
using namespace korva::orders::items;
using orders::detalhe::PedidoRecusado;
using db::Value;

namespace {

using test::recusa;

TEST(Exportacao, TheSwitchAtZeroLetsTheCategoryDecide)
{
    // aba is whether the tab shows and grupo whether its references do. The tab needs a switch of
    // 0 or null and the sub-operation EXP; the references need the flag of 1 on top of that, so
    // they do not show without the tab.
    struct Caso {
        Value utiliza, subOperacao, indireta;
        bool aba, grupo;
    };
    const Caso casos[] = {
        {Value(0), Value("EXP"), Value(1), true, true},
        {Value(0), Value("EXP"), Value(0), true, false},
        {Value(0), Value("EXP"), Value(), true, false},
        {Value(), Value("EXP"), Value(1), true, true},     // no value counts as 0
        {Value(0), Value("VEN"), Value(1), false, false},
        {Value(0), Value(), Value(1), false, false},       // no category
        {Value(1), Value("EXP"), Value(1), false, false},  // 1 does not show it
        {Value(2), Value("EXP"), Value(1), false, false},
    };
    for (const Caso& c : casos) {
        const AbaExportacao a = abaExportacao(c.utiliza, c.subOperacao, c.indireta);
        EXPECT_EQ(a.aba, c.aba) << c.utiliza.toString().toStdString() << c.subOperacao.toString().toStdString();
        EXPECT_EQ(a.grupo, c.grupo) << c.utiliza.toString().toStdString() << c.subOperacao.toString().toStdString();
    }
}

TEST(Exportacao, TheItemsKilos)
{
    // The counter proves that the fallback weight is read lazily: with an average of 2.5 the
    // lambda must not run at all. An average of 0 counts as missing, just like null, and the 1.25
    // is used instead.
    int lidas = 0;
    auto semMedia = [&] { ++lidas; return 1.25; };
    EXPECT_DOUBLE_EQ(pesoUnidadeItem(Value(2.5), semMedia), 2.5);
    EXPECT_EQ(lidas, 0) << "read only without an average";
    EXPECT_DOUBLE_EQ(pesoUnidadeItem(Value(0), semMedia), 1.25);
    EXPECT_DOUBLE_EQ(pesoUnidadeItem(Value(), semMedia), 1.25);
    // With true the quantity is already in kilos and 1000 is returned as it is. With false it is
    // worked out from the other two arguments, 40 x 2.5 = 100, and a null there gives 0 instead of
    // an error.
    EXPECT_DOUBLE_EQ(quantidadeQuilos(true, Value(1000), Value(40), 2.5), 1000);
    EXPECT_DOUBLE_EQ(quantidadeQuilos(false, Value(1000), Value(40), 2.5), 100);
    EXPECT_DOUBLE_EQ(quantidadeQuilos(false, Value(1000), Value(), 2.5), 0);
}

TEST(Exportacao, TheReferencesMustAddUpToTheItemAtThreeDecimals)
{
    // Both sides are rounded to 3 decimals before they are compared, so 1000.0004 equals 1000
    // while 1000.001 does not. Rounding also absorbs binary noise such as 0.1 + 0.2 against 0.3.
    // palavra is the word the refusal must contain, smaller or larger, and null where the sum is
    // accepted.
    struct Caso {
        double exportada, pedido;
        const char* palavra;   // none: accepted
    };
    const Caso casos[] = {
        {0, 1000, "menor"},
        {600 + 400, 1000, nullptr},
        {1000.001, 1000, "maior"},
        {999.999, 1000, "menor"},
        {8.642, 7 * 1.2345, nullptr},    // 7 units of 1.2345 kg: 8.6415 at 3 decimals
        {8.641, 7 * 1.2345, "menor"},
        {0.1 + 0.2, 0.3, nullptr},
        {1000.0004, 1000, nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = recusa([&] { validaQuantidadeExportada(c.exportada, c.pedido); });
        if (!c.palavra) {
            // The streamed text is evaluated only when the expectation fails, so r is not
            // dereferenced while it is empty.
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        // This must be an ASSERT, since the lines below read through r.
        ASSERT_TRUE(r) << c.exportada;
        EXPECT_TRUE(r->text.contains(QStringLiteral("está %1 que").arg(c.palavra))) << r->text.toStdString();
        EXPECT_EQ(r->icon, ui::MsgKind::Error);
    }
    // The whole text is compared, including the two spaces before "Por Favor". Quantities are
    // printed without trailing zeros and with a decimal point: 0, 1000 and 1000.5.
    EXPECT_EQ(recusa([] { validaQuantidadeExportada(0, 1000); })->text,
              QString::fromUtf8("Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a "
                                "quantidade do item do Pedido! Quantidade exportada:0, Quantidade do pedido:1000.  Por Favor verifique!"));
    EXPECT_EQ(recusa([] { validaQuantidadeExportada(1000.5, 1000); })->text,
              QString::fromUtf8("Atenção! Na aba exportação, a quantidade informada que será exportada está maior que a "
                                "quantidade do item do Pedido! Quantidade exportada:1000.5, Quantidade do pedido:1000.  Por Favor verifique!"));
    // Halves round away from zero on both sides: 8.6415 goes up to 8.642 and -1.0005 goes down to
    // -1.001. The accepted 8.642 in the table above depends on this.
    EXPECT_DOUBLE_EQ(arredonda3(7 * 1.2345), 8.642);
    EXPECT_DOUBLE_EQ(arredonda3(-1.0005), -1.001);
}

TEST(Exportacao, AReferenceNamesItsRegistrationAndAQuantity)
{
    // A registration of blanks only counts as missing. The quantity of 5 is valid, so the refusal
    // can come from the registration alone, and focus names the control to return to.
    const auto semRe = recusa([] { validaReferencia(Value("  "), Value(5)); });
    ASSERT_TRUE(semRe);
    EXPECT_EQ(semRe->text, QString::fromUtf8("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!"));
    EXPECT_EQ(semRe->focus, QStringList{"DBEditRE"});
    EXPECT_EQ(semRe->icon, ui::MsgKind::Error);
    // Null, zero and a negative quantity share one message. The smallest quantity that 3 decimals
    // can express, 0.001, passes below.
    for (const Value& q : {Value(), Value(0), Value(-1)}) {
        const auto r = recusa([&] { validaReferencia(Value("RE-1"), q); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!"));
        EXPECT_EQ(r->focus, QStringList{"DBEditqtd"});
    }
    EXPECT_FALSE(recusa([] { validaReferencia(Value("RE-1"), Value(0.001)); }));
}

// Invoices 1 to 5 of supplier 9 with 100 kg of material 1 (product P1) each:
// 1 bought for export, 40 exported by an issued invoice and 30 by a cancelled one;
// 2 bought for export (2501.02), 70 referenced by an open order and 30 by a cancelled one;
// 3 a plain purchase (nature 1102); 4 without an electronic invoice; 5 fully referenced.
// Item 50 (order 20) references invoice 1 with 10 (reference 900).
class ExportacaoSql : public test::DbTest {
protected:
    // Balances that follow from these rows: invoice 1 has 100 - 40 - 10 = 50 of material 1, or 60
    // while reference 900 is being changed; invoice 2 has 100 - 70 = 30; invoice 5 has 100 - 100 =
    // 0. The 30 of the cancelled invoice 72 and the 30 of the cancelled order 22 do not count.
    // Invoice 1 also carries 50 kg of material 2, which nothing has used. Changing a quantity here
    // changes the figures expected in the tests below.
    void SetUp() override
    {
        DbTest::SetUp();
        admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material) VALUES (1, 'P1', 'PICANHA', 1),
  (2, 'P2', 'COSTELA', 2);
INSERT INTO korva_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (9, 'FRIGORIFICO NOVE');
INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal) VALUES (1), (2), (3), (5);
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie, especie, data_entrada, codigo_fornecedor, id_nota_fiscal)
  VALUES (1, 1001, '1', 'NFE', '2024-05-01', 9, 1), (2, 1002, '1', 'NFE', '2024-05-02', 9, 2),
         (3, 1003, '1', 'NFE', '2024-05-03', 9, 3), (4, 1004, '1', 'NFE', '2024-05-04', 9, NULL),
         (5, 1005, '1', 'NFE', '2024-05-05', 9, 5);
INSERT INTO korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, quantidade, codigo_unidade_medida, codigo_natureza_operacao)
  VALUES (1, 1, 100, 'KG', 1501), (2, 1, 100, 'KG', 2501.02), (3, 1, 100, 'KG', 1102), (4, 1, 100, 'KG', 1501),
         (5, 1, 100, 'KG', 1501), (1, 2, 50, 'KG', 1501);
INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, situacao) VALUES (71, 'I'), (72, 'C');
INSERT INTO korva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida) VALUES (81, 71), (82, 72);
INSERT INTO korva_mat.item_nota_exportacao (sequencial_item_nota_servico, sequencial_nota_entrada, codigo_material, quantidade_exportada)
  VALUES (81, 1, 1, 40), (82, 1, 1, 30);
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao) VALUES (20, 20, 1, 'A'), (21, 21, 1, 'A'), (22, 22, 1, 'C');
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, tipo_unidade_medida)
  VALUES (50, 20, 1, 100, 'P'), (51, 21, 1, 100, 'P'), (52, 22, 1, 100, 'P'), (53, 21, 1, 100, 'P');
INSERT INTO korva_ven.item_pedido_exportacao (id_item_pedido_exportacao, sequencial_item_pedido, sequencial_nota_entrada,
                                              codigo_material, quantidade_exportada, numero_re)
  VALUES (900, 50, 1, 1, 10, 'RE-900'), (901, 51, 2, 1, 70, 'RE-901'), (902, 52, 2, 1, 30, 'RE-902'),
         (903, 53, 5, 1, 100, 'RE-903');
)SQL");
    }
    // The invoices the search offers to item 50 and their balances.
    std::map<int, double> oferecidas(const QString& produto, const Value& referencia = Value())
    {
        // The search always runs for item 50. referencia is the reference being changed, and null
        // stands for a new one.
        const auto p = sql::pesquisaNotasEntrada(produto, Value(50), referencia);
        auto q = orders::detalhe::sql::abre(p);
        // Keyed by the invoice's sequential number, so the tests compare invoices and balances
        // without depending on the order of the rows.
        std::map<int, double> r;
        for (q->first(); !q->eof(); q->next())
            r[q->fieldByName("Código").asInteger()] = q->fieldByName("Saldo").asFloat();
        return r;
    }
};

TEST_F(ExportacaoSql, TheSearchOffersInvoicesWithABalanceNotReferencedByTheItem)
{
    // invoice 1 is the item's own: not offered; 2 has 100 - 70 (the cancelled order's 30 given back)
    EXPECT_EQ(oferecidas("P1"), (std::map<int, double>{{2, 30}}));
    // the reference being changed counts neither as made nor against the balance: 100 - 40
    EXPECT_EQ(oferecidas(" P1 ", Value(900)), (std::map<int, double>{{1, 60}, {2, 30}}));
    // Item 50 references invoice 1 for material 1 only, so the same invoice is still offered for
    // P2. Its balance is the full 50, because the 40 exported were of the other material.
    EXPECT_EQ(oferecidas("P2"), (std::map<int, double>{{1, 50}}));
    // the product code is a value, never part of the statement
    EXPECT_TRUE(oferecidas("P1' OR '1'='1").empty());
    // A product code that does not exist gives an empty list, not an error.
    EXPECT_TRUE(oferecidas("P9").empty());
}

TEST_F(ExportacaoSql, ATypedInvoiceMeetsTheSearchsConditions)
{
    // Product P1 and item 50 are fixed, so each call below differs only in the invoice and in the
    // reference being changed.
    auto nota = [](int n, const Value& referencia = Value()) {
        return sql::notaEntradaComSaldo(Value(n), "P1", Value(50), referencia);
    };
    const auto dois = nota(2);
    // An empty result means that the invoice was refused, so it must be ruled out before the
    // fields are read.
    ASSERT_TRUE(dois);
    // The lookup takes the sequential number 2 and gives back the printed invoice number 1002; the
    // two must not be mixed up.
    EXPECT_EQ(dois->notaEntrada.toInt(), 1002);
    EXPECT_EQ(dois->fornecedor.toString(), "9-FRIGORIFICO NOVE");
    EXPECT_EQ(dois->serie.toString(), "1");
    EXPECT_EQ(dois->dataEntrada.toDateTime().date(), QDate(2024, 5, 2));
    EXPECT_FALSE(nota(1)) << "already referenced by another reference of the item";
    // Changing reference 900 takes its own 10 kg and its own use of invoice 1 out of the check.
    // Without that, saving an unchanged reference would be refused.
    EXPECT_TRUE(nota(1, Value(900))) << "the reference's own invoice";
    EXPECT_FALSE(nota(3)) << "not bought for export";
    EXPECT_FALSE(nota(4)) << "no electronic invoice";
    EXPECT_FALSE(nota(5)) << "no balance left";
    EXPECT_FALSE(nota(77)) << "no such invoice";
    // Invoice 2 has a balance, but only of material 1, and P2 is made of material 2.
    EXPECT_FALSE(sql::notaEntradaComSaldo(Value(2), "P2", Value(50), Value())) << "not of the product's material";
}

TEST_F(ExportacaoSql, TheReferencesOfAnItemWithTheirInvoices)
{
    db::Query q;
    q.setSql(sql::itensPedidoExportacao());
    // Only reference 900 belongs to item 50; the other three hang on items 51 to 53, so exactly
    // one row may come back.
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Value(50));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("NOTA_ENTRADA").asInteger(), 1001);
    EXPECT_EQ(q.fieldByName("FORNECEDOR").asString(), "9-FRIGORIFICO NOVE");
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE").asFloat(), 100);
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE_EXPORTADA").asFloat(), 10);
    // Category 5 is the only one given these values here, which makes 6 below a category that does
    // not exist.
    admin("UPDATE korva.config_korva SET utiliza_exportacao = 1; INSERT INTO korva_ven.categoria_pedido "
          "(sequencial_categoria_pedido, sub_operacao, venda_exportacao_indireta) VALUES (5, 'EXP', 1)");
    const sql::ConfiguracaoExportacao c = sql::configuracaoExportacao(Value(5));
    EXPECT_EQ(c.subOperacao.toString(), "EXP");
    EXPECT_EQ(c.vendaExportacaoIndireta.toInt(), 1);
    // An unknown category gives a null sub-operation instead of failing, and abaExportacao takes
    // null as a reason to keep the tab hidden.
    EXPECT_TRUE(sql::configuracaoExportacao(Value(6)).subOperacao.isNull());
}

} // namespace

// The price release statements against the database: the reference price of a product, the
// rule that a condition belongs to a table, the user's bands, and the host's minimum price.
#include "approvals/liberacao/liberacao_preco_dados.h"
#include "tests/approvals/approvals_fixture.h"

using namespace korva;
using namespace korva::approvals;

namespace {

class LiberacaoSql : public test::ApprovalsFixture {
protected:
    double preco(int tabela, int produto, int condicao, double unidade = 0)
    {
        auto r = dados::referencia(db::Value(tabela), db::Value(produto), db::Value(condicao), unidade);
        return r ? r->preco : -1;
    }
};

TEST_F(LiberacaoSql, ReferencePriceWithSurchargeDiscountLimitAndQuantityBands)
{
    EXPECT_DOUBLE_EQ(preco(10, 1, 30), 10.00);
    EXPECT_DOUBLE_EQ(preco(10, 1, 60), 10.50) << "ACRESCIMO 5";
    EXPECT_DOUBLE_EQ(preco(10, 1, 90), 10.20) << "ACRESCIMO 5 and LIMITE_DESCONTO 3";
    EXPECT_DOUBLE_EQ(preco(10, 1, 999), 10.00) << "a condition the table does not list adds nothing";
    EXPECT_DOUBLE_EQ(preco(10, 3, 30), -1) << "no item price: no row";
    // Quantity bands 10 / 20 / 30 taking 0, -1 and -2 off the base price (limits included).
    struct Caso { double unidade, preco; };
    for (const Caso& c : {Caso{0, 10}, Caso{10, 10}, Caso{10.001, 9}, Caso{20, 9}, Caso{25, 8}, Caso{400, 8}})
        EXPECT_DOUBLE_EQ(preco(13, 1, 30, c.unidade), c.preco) << c.unidade;
    auto r = dados::referencia(db::Value(10), db::Value(1), db::Value(30), 0);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->precoCusto, 6);
    EXPECT_EQ(r->vendaLiberada.toInt(), 1);

    // Halves go away from zero at the condition's precision: 10.01 x 5% = 0.5005 -> 0.501.
    admin("UPDATE korva_ven.item_preco SET preco = 10.01 WHERE sequencial_item_preco = 1;"
          "UPDATE korva_ven.tabela_preco_condicao SET precisao = 3 WHERE sequencial_condicao_pagamento = 60");
    EXPECT_DOUBLE_EQ(preco(10, 1, 60), 10.511);
    // A discounted item: the discount applies to the base of a quantity table only.
    admin("UPDATE korva_ven.item_preco SET permite_desconto = 1, desconto = 10 WHERE sequencial_item_preco IN (1, 5)");
    EXPECT_DOUBLE_EQ(preco(13, 1, 30, 15), 8.0);
    EXPECT_DOUBLE_EQ(preco(10, 1, 30), 10.01) << "outside quantity tables the undiscounted price counts";
}

TEST_F(LiberacaoSql, ConditionBelongsToTheTableForTheClient)
{
    struct Caso { int cliente, tabela, condicao; bool pertence; const char* nome; };
    for (const Caso& c : {Caso{7, 10, 30, true, "'CA' listing it"}, Caso{7, 10, 99, false, "'CA' without it"},
                          Caso{7, 11, 60, true, "'CO' with an item price on it"}, Caso{7, 11, 30, false, "'CO' without"},
                          Caso{7, 12, 90, true, "'UN' takes any the client may use"},
                          Caso{7, 12, 999, false, "not allowed for the client's situation"},
                          Caso{42, 12, 30, false, "no client"}}) {
        EXPECT_EQ(dados::condicaoPertence(db::Value(c.cliente), db::Value(c.tabela), db::Value(c.condicao)), c.pertence) << c.nome;
    }
    admin("DELETE FROM korva_fin.condicao_situacao WHERE sequencial_condicao_pagamento = 30");
    EXPECT_FALSE(dados::condicaoPertence(db::Value(7), db::Value(10), db::Value(30))) << "listed but not allowed for the client";
}

TEST_F(LiberacaoSql, BandsOfTheUserSingleAndMerged)
{
    faixas("3, 2, 1");
    admin("INSERT INTO korva_ven.faixa_liberacao_preco VALUES (4, 3, 8, 'P');"
          "INSERT INTO korva_ven.faixa_liberacao_preco_user VALUES (4, 'OUTRO')");
    const auto unicas = dados::faixas(ModoFaixas::Individual);
    ASSERT_EQ(unicas.size(), 3u);
    EXPECT_EQ(unicas[0].minimo, 0);
    EXPECT_EQ(unicas[2].minimo, 10);
    const auto mescladas = dados::faixas(ModoFaixas::Mesclado);
    ASSERT_EQ(mescladas.size(), 2u);
    EXPECT_EQ(mescladas[0].tipo, "P");
    EXPECT_EQ(mescladas[0].maximo, 15);
    EXPECT_EQ(mescladas[1].tipo, "V");
    EXPECT_FALSE(dados::permissaoForaFaixa());
    permissao(1);
    EXPECT_TRUE(dados::permissaoForaFaixa());
    admin("DELETE FROM korva_rh.funcionario");
    EXPECT_FALSE(dados::permissaoForaFaixa()) << "no employee row counts as 0";
}

// The host's minimum price stand-in, as a black box: the table's price with the condition's
// surcharge and limit, 0 without one; the 8- and 9-argument calls agree.
TEST_F(LiberacaoSql, MinimumPriceStandIn)
{
    auto minimo = [this](const char* args) {
        return scalar(QStringLiteral("SELECT korva_ven.pkg_tabela_preco_preco_minimo(%1)::text").arg(QString::fromLatin1(args)));
    };
    EXPECT_EQ(minimo("10, 1, 1, 7, 30, now()::timestamp, NULL, NULL, 1").toDouble(), 10.0);
    EXPECT_EQ(minimo("10, 1, 1, 7, 90, now()::timestamp, NULL, NULL").toDouble(), 10.2);
    EXPECT_EQ(minimo("10, 3, 1, 7, 30, now()::timestamp, NULL, NULL").toDouble(), 0.0);
    EXPECT_EQ(minimo("99, 1, 1, 7, 30, now()::timestamp, NULL, NULL, 1").toDouble(), 0.0);
}

// The database fills the releasing user of a new release with the connected one.
TEST_F(LiberacaoSql, NewReleaseTakesTheConnectedUser)
{
    database->exec("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa) VALUES (1, 1)");
    EXPECT_EQ(scalar("SELECT usuario FROM korva_ven.liberacao_preco WHERE id_liberacao_preco = 1"), "KORVA_APP");
}

} // namespace

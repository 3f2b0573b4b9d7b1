// Statements of the order report and the stock balance against the database.
#include "core/shared_routines.h"
#include "orders/lista/relatorio/consulta_saldo_sql.h"
#include "orders/lista/relatorio/relatorio_pedido_sql.h"
#include "tests/orders/relatorio_fixture.h"

namespace korva::test {
namespace {

namespace rsql = orders::relatorio::sql;

// Works on the set of orders stored under key 2. A test fills that set with chave2, runs a report
// statement and compares the rows, so the set has to be in place before the query is opened.
class RelatorioSql : public RelatorioFixture {
protected:
    // Builds the list statement as the report would and returns it already open. Without `other`
    // the query is created on its default connection. With it, the same statement reads the other
    // connection's key 2, and that database has to outlive the returned query.
    std::unique_ptr<db::Query> pedidos(db::Database* other = nullptr)
    {
        auto q = other ? std::make_unique<db::Query>(*other) : std::make_unique<db::Query>();
        q->setSql(rsql::pedidos());
        // The marker is replaced in the query's own text, so this has to come after setSql and
        // before open. The filter put in its place ties the list to key 2.
        core::SubstituiNoSQL(*q, QStringLiteral("/*FILTRO*/"), rsql::filtroChave2());
        rsql::preparaPedidos(*q, 1, false);
        q->open();
        return q;
    }
    // Leaves the cursor past the last row, so a caller that wants to read fields afterwards has to
    // call first() again.
    static std::vector<int> numeros(db::Query& q)
    {
        std::vector<int> r;
        for (q.first(); !q.eof(); q.next())
            r.push_back(q.fieldByName("NUMERO_PEDIDO").asInteger());
        return r;
    }
};

TEST_F(RelatorioSql, OrdersUnderKey2OnceEachWithTheirHeadingColumns)
{
    // The keys go in unsorted. The expected 101, 105 therefore also shows that the order of the
    // list comes from the statement and not from the order of insertion.
    chave2({105, 101, 104});
    auto q = pedidos();
    // 104 is an export order, left out of the list; 105 has two invoices and prints once
    EXPECT_EQ(numeros(*q), (std::vector<int>{101, 105}));
    // numeros ran to the end, so this returns to order 101, whose heading the checks below read.
    q->first();
    EXPECT_EQ(q->fieldByName("RAZAO_SOCIAL_EMPRESA").asString(), QStringLiteral("1 - KORVA R"));
    EXPECT_EQ(q->fieldByName("CNPJ_EMPRESA").asString(), QStringLiteral("12345678000199"));
    EXPECT_EQ(q->fieldByName("CLIENTE_ENDERECO_NUMERO").asString(), QStringLiteral("RUA A, 10"));
    EXPECT_EQ(q->fieldByName("CLIENTE_BAIRRO").asString(), QStringLiteral("CENTRO"));
    EXPECT_EQ(q->fieldByName("FONE_CLIENTE").asString(), QStringLiteral("6733330000"));
    EXPECT_EQ(q->fieldByName("ESPECIE_COBRANCA").asString(), QStringLiteral("BOLETO"));
    EXPECT_EQ(q->fieldByName("DESCRICAO_ESPECIE_COBRANCA").asString(), QStringLiteral("3 - BOLETO"));
    EXPECT_EQ(q->fieldByName("IMPRESSO").asInteger(), 0);
    EXPECT_EQ(q->fieldByName("SELECIONA").asInteger(), 0);
    EXPECT_FALSE(q->fieldByName("SITUACAO_PED").asString().isEmpty());
}

TEST_F(RelatorioSql, ObservationsJoinedWithTwoCarriageReturns)
{
    struct Case {
        const char* pedido;
        const char* expedicao;
        const char* faturamento;
        QString esperado;
    };
    // A null text drops its label together with its separator, as in the second case. A text of
    // blanks drops the label but keeps the separator, so the third result begins with two carriage
    // returns.
    const Case cases[] = {
        {"ENTREGAR CEDO", "DOCA 2", "NF UNICA", QStringLiteral("PEDIDO: ENTREGAR CEDO\r\rEXPEDIÇÃO: DOCA 2\r\rFATURAMENTO: NF UNICA")},
        {"ENTREGAR CEDO", nullptr, "NF UNICA", QStringLiteral("PEDIDO: ENTREGAR CEDO\r\rFATURAMENTO: NF UNICA")},
        {"   ", "DOCA 2", nullptr, QStringLiteral("\r\rEXPEDIÇÃO: DOCA 2")},
        {nullptr, nullptr, nullptr, QString()},
    };
    chave2({101});
    for (const Case& c : cases) {
        // A null pointer becomes the SQL word NULL, while a text goes between quotes unchanged, so
        // the case texts must not contain an apostrophe.
        const auto lit = [](const char* s) { return s ? QStringLiteral("'%1'").arg(QString::fromUtf8(s)) : QStringLiteral("NULL"); };
        // The label EXPEDIÇÃO is fed by the column observacao, and FATURAMENTO by observacao_nota.
        // The three values are put in by one arg call, so a percent sign inside a text would not
        // be taken for a placeholder.
        admin(QStringLiteral("UPDATE korva_ven.pedido SET observacao_pedido = %1, observacao = %2, observacao_nota = %3 "
                             "WHERE sequencial_pedido = 101")
                  .arg(lit(c.pedido), lit(c.expedicao), lit(c.faturamento)));
        // A new query per case, because the text is computed when the statement runs. The field is
        // read without first(), relying on open to stand on the first row.
        auto q = pedidos();
        EXPECT_EQ(q->fieldByName("OBSERVACOES_CONCATENADAS").asString(), c.esperado) << c.esperado.toStdString();
    }
}

TEST_F(RelatorioSql, ItemsOfAllPrintedOrdersWithTaxRates)
{
    chave2({101, 102});
    db::Query q;
    // No order is passed to this query. It has neither a marker to replace nor a parameter to set,
    // and finds its orders through key 2.
    q.setSql(rsql::itensPedidos());
    q.open();
    struct Linha {
        int item;
        int pedido;
        double icms, ipi;
        QString problema, unidade;
        int decimais;
    };
    // The rows stand in the order the statement returns them. The asterisk goes with the rows
    // whose rates are zero, and the number of decimals differs between the orders: 4 in 101, 0 in
    // 102.
    const Linha esperado[] = {
        {1, 101, 0, 0, QStringLiteral("*"), QStringLiteral("CX"), 4},   // product without ICMS group nor classification
        {2, 101, 0, 0, QStringLiteral("*"), QStringLiteral("CX"), 4},
        {4, 101, 12, 10, QString(), QStringLiteral("PC"), 4},
        {5, 102, 12, 10, QString(), QStringLiteral("PC"), 0},
    };
    // Has to stop the test on failure, since the loop below uses the row number as an index into
    // the four expected rows.
    ASSERT_EQ(q.recordCount(), 4);
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        const Linha& e = esperado[i];
        EXPECT_EQ(q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asInteger(), e.item);
        EXPECT_EQ(q.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), e.pedido) << e.item;
        EXPECT_EQ(q.fieldByName("ALIQ_IPI").asFloat(), e.ipi) << e.item;
        EXPECT_EQ(q.fieldByName("TIPO_UNIDADE_MEDIDA_PRODUTO").asString(), e.unidade) << e.item;
        EXPECT_EQ(q.fieldByName("QTDE_DECIMAL").asInteger(), e.decimais) << e.item;
        EXPECT_EQ(q.fieldByName("ALIQ_ICMS").asFloat(), e.icms) << e.item;
        EXPECT_EQ(q.fieldByName("PROBLEMA_CADASTRAL").asString(), e.problema) << e.item;
    }
    // Item 5 of order 102 is the last row. It starts with rates of 12 and 10, so a zero in the
    // checks below can come only from the change made just before.
    q.last();
    EXPECT_EQ(q.fieldByName("COD_NOME_PRODUTO").asString(), QStringLiteral("P2 ALCATRA"));
    // A client of another state finds no rate of the group.
    admin("UPDATE korva_fin.cliente SET uf = 'SP' WHERE codigo_cliente = 7");
    // Rows already read don't follow a later update, so the statement is run again after each
    // change.
    q.close();
    q.open();
    q.last();
    EXPECT_EQ(q.fieldByName("ALIQ_ICMS").asFloat(), 0);
    EXPECT_EQ(q.fieldByName("PROBLEMA_CADASTRAL").asString(), QStringLiteral("*"));

    // IPI only when the installation recovers it and the company is subject to it.
    admin("UPDATE korva_fis.empresa SET contribuinte_ipi = 0");
    q.close();
    q.open();
    q.last();
    EXPECT_EQ(q.fieldByName("ALIQ_IPI").asFloat(), 0);
    // The company's flag goes back to 1 before the installation's is cleared, which shows that
    // either one alone is enough to bring the rate to 0.
    admin("UPDATE korva_fis.empresa SET contribuinte_ipi = 1; UPDATE korva.config_korva SET recupera_ipi = 0");
    q.close();
    q.open();
    q.last();
    EXPECT_EQ(q.fieldByName("ALIQ_IPI").asFloat(), 0);
}

TEST_F(RelatorioSql, PrintedMarkSetsOnlyTheGivenOrdersAndCommits)
{
    db::Query q;
    q.setSql(rsql::pedidoImpresso());
    q.paramByName("CHAVES").setAsString(rsql::chaves({101, 105}));
    q.execSql();
    // Order 102 is the control: it was not among the given keys and must still show 0. The
    // coalesce makes a mark that was never set read the same as an explicit 0.
    EXPECT_EQ(adminScalar("SELECT string_agg(sequencial_pedido || ':' || coalesce(impresso, 0), ',' ORDER BY sequencial_pedido) "
                          "FROM korva_ven.pedido WHERE sequencial_pedido IN (101, 102, 105)"),
              QStringLiteral("101:1,102:0,105:1"));
}

TEST_F(RelatorioSql, Key2IsPrivateToEachConnection)
{
    chave2({101});
    db::Database other(QStringLiteral("Data_Base_Outro"));
    // Has to be assigned before open, so that the role is already enabled when the statements
    // below run on this connection.
    other.afterConnect = [](db::Database& d) { enableAppRole(d); };
    other.open(tdb->appConninfo());
    other.exec("SELECT korva.pkg_korva_set_empresa(1)");
    // Stores 105 under the same key number that this test's own connection uses for 101. If the
    // rows were shared, both lists would show both orders.
    other.exec("SELECT korva.insere_clausula_in_numeros(2, ARRAY[105]::numeric[])");
    auto mine = pedidos();
    auto theirs = pedidos(&other);
    EXPECT_EQ(numeros(*mine), std::vector<int>{101});
    EXPECT_EQ(numeros(*theirs), std::vector<int>{105});
    // a commit of the other connection keeps its rows, and ours stay ours
    other.startTransaction();
    other.commit();
    EXPECT_EQ(numeros(*pedidos()), std::vector<int>{101});
}

class SaldoSql : public RelatorioFixture {
protected:
    // The base SetUp comes first because the rows below refer to data it prepares, such as product
    // 1, which shows up as PICANHA in the expected balances.
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // Region 10 gets three products: COSTELA with 100 + 20 - 30, FRALDA with an initial 0, and
        // product 1 with null reallocated and sold amounts, which must count as 0. FRALDA also has
        // a team row of 40 with 15 sold.
        admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (3, '77', 'COSTELA'), (4, '88', 'FRALDA');
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) VALUES (1, 1, '2024-05-15');
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
  VALUES (1, 1, 3), (2, 1, 4), (3, 1, 1);
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
                                              quantidade_inicial, quantidade_realocada, vendido)
  VALUES (1, 1, 10, 100, 20, 30), (2, 2, 10, 0, 50, NULL), (3, 3, 10, 5, NULL, NULL), (4, 1, 20, 7, 0, 0);
INSERT INTO korva_ven.disponibilidade_equipe_venda (id_disponibilidade_equipe_venda, id_disponibilidade_produto, id_equipe_venda,
                                                    quantidade_inicial, quantidade_realocada, vendido)
  VALUES (1, 2, 1, 40, 0, 15);
)SQL");
    }
    // Runs either balance statement and gives one text per row: label, product, stock, sold,
    // available and user. `chave` names the parameter that differs between the two statements. The
    // label is read by position, so the same code serves both.
    QStringList linhas(const QStringList& sqlText, const char* chave, const db::Value& valor, const QDate& dia = QDate(2024, 5, 15))
    {
        db::Query q;
        q.setSql(sqlText);
        q.paramByName("CODIGO_EMPRESA").setValue(db::Value(1));
        q.paramByName("DATA").setAsDate(dia);
        q.paramByName(chave).setValue(valor);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.field(2).asString(), q.fieldByName("DESCRICAO_PRODUTO").asString())
                       .arg(q.fieldByName("ESTOQUE").asFloat())
                       .arg(q.fieldByName("VENDIDOS").asFloat())
                       .arg(q.fieldByName("DISPONIVEL").asFloat())
                       .arg(q.fieldByName("USUARIO").asString());
        return out;
    }
};

TEST_F(SaldoSql, RegionAndTeamBalances)
{
    // 100 + 20 allocated, 30 sold: 90 left; FRALDA starts at 0 and is not listed despite 50 reallocated
    EXPECT_EQ(linhas(rsql::consultaEstoqueRegiao(), "REGIAO_VENDA", db::Value(10)),
              (QStringList{"010 - NORTE|000077-COSTELA|120|30|90|KORVA_APP", "010 - NORTE|0000P1-PICANHA|5|0|5|KORVA_APP"}));
    EXPECT_EQ(linhas(rsql::consultaEstoqueRegiao(), "REGIAO_VENDA", db::Value(20)),
              QStringList{"020 - SUL|000077-COSTELA|7|0|7|KORVA_APP"});
    // Region 0 finds nothing; it does not stand for all regions.
    EXPECT_TRUE(linhas(rsql::consultaEstoqueRegiao(), "REGIAO_VENDA", db::Value(0)).isEmpty());
    EXPECT_TRUE(linhas(rsql::consultaEstoqueRegiao(), "REGIAO_VENDA", db::Value(10), QDate(2024, 5, 16)).isEmpty());
    // The team is looked up by its code, the text 12, although the balance row refers to it by id
    // 1. FRALDA is listed here because its initial amount for the team is 40: 40 - 15 leaves 25.
    EXPECT_EQ(linhas(rsql::consultaEstoqueEquipe(), "CODIGO_EQUIPE_VENDA", db::Value(QStringLiteral("12"))),
              QStringList{"12 - EQUIPE DOZE|000088-FRALDA|40|15|25|KORVA_APP"});
    EXPECT_TRUE(linhas(rsql::consultaEstoqueEquipe(), "CODIGO_EQUIPE_VENDA", db::Value(QStringLiteral("0"))).isEmpty());
}

} // namespace
} // namespace korva::test

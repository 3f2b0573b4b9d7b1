// The order lists and manifest panels of both add-order dialogs against the plain definition of
// their columns: each item's value and weight with the product joined for every item, and the
// customer's entity, situation, post code and city each joined by itself. One order per kind
// of item (by weight, by the unit of a product weighed in KG, other units dispatched or not,
// without product, without unit, cancelled, weighed) and one per kind of customer (complete,
// without situation, without post code, without entity, missing), and one without items (on
// the panels only), so that a statement that reads the sums or the customer differently
// shows here.
#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "manifests/adiciona_pedido/carregamento_sql.h"
#include "tests/manifests/adiciona_pedido_fixture.h"
#include <QMap>

// Orders name only the fields that differ from the defaults (designated initializers).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace korva;
using namespace korva::test;
using namespace korva::manifests::adiciona_pedido;

namespace {

// One item: product (999: none), unit kind (empty: null), quantity, unit price, dispatched
// quantity (-1: null), weighed quantity, label.
struct Item {
    // 999 matches no product row, so the outer join yields null units and weight, and the value
    // falls to quantity times price.
    int produto;
    // "P" or "U"; SetUp turns the empty string into null, which the value sums treat like "P".
    const char* tipo;
    // A dispatched quantity of 0 and a null one differ. The loading sum replaces only 0 by the
    // ordered quantity, so 2 x 7 with a null dispatch adds nothing there, while the other sum
    // reads null as 0 and gives 14.00.
    double quantidade, valorUnitario, expedido, pesado;
    // The value sums don't look at the label. In "cancelled and weighed" the sum without order is
    // 2 x 2 kg x 1 + 3 x 2 = 10.00, with the cancelled item included; the label and the weighed
    // 7.5 play no part in it.
    const char* rotulo;
};

// One order to create. SetUp stores its number with the case name, and the tests compare lists of
// these names.
struct Caso {
    // Must be unique, since it identifies the order in the name lists and in failure messages.
    const char* nome;
    // 1001 and 1061 are the customers casosDeItens() accepts; 1002, 1003 and 9999 each lack
    // something that a list may require.
    int cliente;
    std::vector<Item> itens;
};

// The first entry also gets the delivery place in SetUp, so moving another case to the top changes
// which one covers it. For product 2 the sum without order goes by gross weight whatever was
// dispatched: 4 x 2 kg x 5 = 40.00.
const std::vector<Caso> kCasos = {
    {"weight item", 1001, {{1, "P", 10, 2.5, 0, 0, ""}}},
    {"unit of a KG product", 1001, {{1, "U", 3, 10, 0, 0, ""}}},
    {"unit of a product weighed in KG, dispatched", 1001, {{2, "U", 4, 5, 2, 0, ""}}},
    {"unit of a box product, dispatched null", 1061, {{3, "U", 2, 7, -1, 0, ""}}},
    {"unit without product", 1001, {{999, "U", 2, 3, 0, 0, ""}}},
    {"weight item without product", 1001, {{999, "P", 5, 2, 0, 0, ""}}},
    {"item without unit kind", 1061, {{3, "", 2, 4, 0, 0, ""}}},
    {"cancelled and weighed", 1001, {{2, "U", 2, 1, 0, 0, "CANCELADO"}, {3, "U", 3, 2, 0, 7.5, ""}}},
    {"only a cancelled item", 1001, {{3, "P", 2, 1, 0, 0, "CANCELADO"}}},
    {"all together", 1061,
     {{1, "P", 1.5, 3, 0, 0, ""}, {1, "U", 2, 1.25, 0, 0, ""}, {2, "U", 3, 4, 0, 0, ""}, {3, "U", 1, 9, 1, 0, ""},
      {999, "U", 1, 1, 0, 0, ""}, {3, "", 4, 1, 0, 0, ""}, {2, "P", 1, 1, 0, 2, ""}}},
    {"no items", 1001, {}},
    {"customer without situation", 1002, {{1, "P", 1, 1, 0, 0, ""}}},
    {"customer without entity", 1003, {{1, "P", 1, 1, 0, 0, ""}}},
    {"missing customer", 9999, {{1, "P", 1, 1, 0, 0, ""}}},
};

// The columns as the Part defines them, per order: plain outer joins, the product joined for
// every item.
const char* kReferencia = R"SQL(
SELECT P.SEQUENCIAL_PEDIDO,
       ENT.CPF_CNPJ, COALESCE(ENT.CPF_CNPJ, ENT.CGC) CGC, ENT.NOME, ENT.FANTASIA, ENT.BAIRRO, ENT.CEP,
       SC.SEQUENCIAL_SITUACAO_CLIENTE, SC.DESCRICAO SITUACAO, CID.DESCRICAO CIDADE, CID.UF,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', LE.CIDADE)
            ELSE CONCAT(ENT.ENDERECO, ' - ', ENT.NUMERO, ' ,', CID.DESCRICAO) END LOCAL_CARREGAMENTO,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL
            THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', COALESCE(LE.CIDADE, CLE.DESCRICAO))
            ELSE CONCAT(CLI.ENDERECO, ' - ', CLI.NUMERO, ' ,', CCL.DESCRICAO) END LOCAL_SEM_ORDEM,
       (SELECT SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND PR.CODIGO_UNIDADE_MEDIDA = 'KG'
                                THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                THEN I.VALOR_UNITARIO * CASE WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE
                                                             ELSE I.QUANTIDADE_EXPEDIDO END
                              ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2))
          FROM KORVA_VEN.ITEM_PEDIDO I LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_CARREGAMENTO,
       (SELECT SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN
                                CASE WHEN COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                                     THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO
                                     ELSE I.VALOR_UNITARIO * CASE WHEN COALESCE(I.QUANTIDADE_EXPEDIDO, 0) = 0
                                                                  THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END END
                              ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2))
          FROM KORVA_VEN.ITEM_PEDIDO I LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_SEM_ORDEM,
       KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO(P.SEQUENCIAL_PEDIDO) PESO
  FROM KORVA_VEN.PEDIDO P
  LEFT JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN KORVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = CLI.ID_ENTIDADE
  LEFT JOIN KORVA_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = CLI.SEQUENCIAL_SITUACAO_CLIENTE
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = ENT.CEP
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO = CEP.CODIGO_CIDADE
  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN KORVA_FIN.CIDADE CLE ON CLE.CODIGO = LE.CODIGO_CIDADE
  LEFT JOIN KORVA_FIN.CIDADE CCL ON CCL.CODIGO = CLI.CODIGO_CIDADE
 WHERE P.CODIGO_EMPRESA = 2
)SQL";

// Null gets a text of its own, so a statement that returns an empty string where the reference has
// null still fails.
QString texto(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Fixed decimals make the comparison one of rounded text, free of the last-digit noise of doubles.
// Null stays distinct from 0.
QString numero(const db::Value& v, int casas)
{
    return v.isNull() ? QStringLiteral("<null>") : QString::number(v.toDouble(), 'f', casas);
}

// SetUp creates one order per case and reads the reference columns for them. A test then reads a
// statement with le(), checks with nomes() which orders came back, and lets confere() compare each
// row with what esperado() derives from the reference. The three flags must describe the same
// statement in le() and confere(), because they decide which columns and null rules apply.
class AdicionaPedidoSomasSql : public AdicionaPedidoTest {
protected:
    void SetUp() override
    {
        // Must come first: the updates below change customers that have to exist already, and an
        // UPDATE that finds no row passes silently.
        AdicionaPedidoTest::SetUp();
        // Customer 1003 points to an entity that the joins don't find but has an address and a
        // situation of its own. Delivery place 501 has a null city name and a city code: the
        // address without order falls back to the name found by that code, while the loading
        // address ends after the comma, as "RUA ENTREGA - 5 ,".
        admin("INSERT INTO korva_fin.situacao_cliente (sequencial_situacao_cliente, descricao) VALUES (7, 'ATIVO');"
              "UPDATE korva_fin.cliente SET sequencial_situacao_cliente = 7 WHERE codigo_cliente IN (1001, 1061);"
              "UPDATE korva_fin.cliente SET sequencial_situacao_cliente = NULL WHERE codigo_cliente = 1002;"
              "INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social, endereco, numero, codigo_cidade,"
              "                               sequencial_situacao_cliente)"
              "  VALUES (1003, 99, 'SEM ENTIDADE', 'RUA X', '3', 2, 7);"
              "INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, codigo_cidade, cidade, endereco,"
              "                                     numero) VALUES (501, 1001, 2, NULL, 'RUA ENTREGA', '5');");
        for (const Caso& c : kCasos) {
            const int k = pedido({.cliente = c.cliente});
            // The helper gives a new order an item of its own. It has to go, or it would add to
            // each total and "no items" would not be empty.
            admin(QStringLiteral("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(k));
            // The NULLIF calls translate the table's markers: an empty unit kind or label and a
            // dispatched quantity of -1 become null.
            for (const Item& i : c.itens)
                admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido,"
                                     " sequencial_produto, tipo_unidade_medida, quantidade, valor_unitario,"
                                     " quantidade_expedido, quantidade_peso, rotulo)"
                                     " VALUES (nextval('korva_ven.sq_item_pedido'), %1, %2, NULLIF('%3', ''), %4, %5,"
                                     " NULLIF(%6, -1), %7, NULLIF('%8', ''))")
                          .arg(k)
                          .arg(i.produto)
                          .arg(QLatin1String(i.tipo))
                          .arg(i.quantidade)
                          .arg(i.valorUnitario)
                          .arg(i.expedido)
                          .arg(i.pesado)
                          .arg(QLatin1String(i.rotulo)));
            // Links the generated order number to its case, which is how later checks name a row.
            pedidos[k] = QString::fromLatin1(c.nome);
        }
        // the first order delivers to a place of its own
        admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_local_entrega = 501 WHERE sequencial_pedido = %1")
                  .arg(pedidos.firstKey()));
        // Read only after the last write above, so that the reference includes the delivery place
        // of the first order.
        db::Query r;
        r.setSql(QString::fromLatin1(kReferencia).split(QLatin1Char('\n')));
        r.open();
        for (r.first(); !r.eof(); r.next()) {
            QMap<QString, QString>& m = referencia[r.fieldByName("SEQUENCIAL_PEDIDO").asInteger()];
            // CPF_CNPJ and CGC are both kept, as are the two addresses, because the dialogs define
            // these columns differently; esperado() picks the one that applies.
            for (const char* c : {"CPF_CNPJ", "CGC", "NOME", "FANTASIA", "BAIRRO", "CEP", "SEQUENCIAL_SITUACAO_CLIENTE",
                                  "SITUACAO", "CIDADE", "UF", "LOCAL_CARREGAMENTO", "LOCAL_SEM_ORDEM"})
                m[QLatin1String(c)] = texto(r.fieldByName(QLatin1String(c)).value());
            for (const char* c : {"VALOR_CARREGAMENTO", "VALOR_SEM_ORDEM"})
                m[QLatin1String(c)] = numero(r.fieldByName(QLatin1String(c)).value(), 2);
            // A null weight stays "<null>" here. Whether it counts as 0 depends on the statement,
            // and esperado() decides that.
            m[QStringLiteral("PESO")] = numero(r.fieldByName("PESO").value(), 3);
        }
    }

    // Each listed order's columns, named as the reference names them.
    QMap<int, QMap<QString, QString>> le(const QStringList& sql, bool carregamento, bool painel,
                                          std::initializer_list<std::pair<const char*, db::Value>> extras = {})
    {
        db::Query q;
        q.setSql(sql);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(2));
        // A panel is selected by manifest, and 900 is the one the panel test creates. A list is
        // selected by issue period instead; yesterday to today takes in the orders of SetUp, which
        // keep the default issue date.
        if (painel) {
            q.paramByName(QStringLiteral("ROMANEIO")).setValue(db::Value(900));
        } else {
            q.paramByName(QStringLiteral("DATA")).setValue(db::Value(QDateTime(today.addDays(-1), QTime(0, 0))));
            q.paramByName(QStringLiteral("DATA_FINAL")).setValue(db::Value(QDateTime(today, QTime(0, 0))));
        }
        // Parameters that only some of the texts have, such as the team or the region.
        for (const auto& [nome, valor] : extras)
            q.paramByName(QLatin1String(nome)).setValue(valor);
        q.open();
        QMap<int, QMap<QString, QString>> r;
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* c) { return q.fieldByName(QLatin1String(c)).value(); };
            QMap<QString, QString>& m = r[f("SEQUENCIAL_PEDIDO").toInt()];
            // The statements' own column names are mapped to the reference's keys, since confere()
            // compares whole maps, keys included.
            m[QStringLiteral("CGC")] = texto(f("CGC_CLIENTE"));
            m[QStringLiteral("NOME")] = texto(f("RAZAO_SOCIAL_CLIENTE"));
            for (const char* c : {"FANTASIA", "BAIRRO", "SEQUENCIAL_SITUACAO_CLIENTE", "CIDADE", "UF"})
                m[QLatin1String(c)] = texto(f(c));
            m[QStringLiteral("SITUACAO")] = texto(f("DESCRICAO_SITUACAO_CLIENTE"));
            m[QStringLiteral("LOCAL")] = texto(f("LOCAL_ENTREGA"));
            m[QStringLiteral("VALOR")] = numero(f("VALOR_TOTAL"), 2);
            m[QStringLiteral("PESO")] = numero(f("PESO_TOTAL_PEDIDO"), 3);
            // Only the lists of the dialog without order are checked for the post code. esperado()
            // adds the key under the same condition; if the two differed, each comparison would
            // fail on the extra key.
            if (!carregamento && !painel)
                m[QStringLiteral("CEP")] = texto(f("CEP"));
        }
        return r;
    }

    // What the reference gives the order in the statement of one dialog (`carregamento`:
    // the loading dialog), with a total null where `valorNulo` keeps it and a weight 0 where
    // the statement reads a missing one as 0.
    QMap<QString, QString> esperado(int pedido, bool carregamento, bool painel, bool pesoZero) const
    {
        // An order that SetUp didn't create gives an empty map here, so its expected texts are
        // empty and don't match a row read from the database.
        const QMap<QString, QString>& ref = referencia.value(pedido);
        QMap<QString, QString> m;
        // The loading dialog shows CPF_CNPJ alone, null included; the other falls back to the
        // entity's CGC.
        m[QStringLiteral("CGC")] = carregamento ? ref.value("CPF_CNPJ") : ref.value("CGC");
        for (const char* c : {"NOME", "FANTASIA", "BAIRRO", "SEQUENCIAL_SITUACAO_CLIENTE", "SITUACAO", "CIDADE", "UF"})
            m[QLatin1String(c)] = ref.value(QLatin1String(c));
        // Without a delivery place, the loading address comes from the entity, with the city of
        // its post code, and the other from the customer row, with the city of its own code.
        // Customer 1061 therefore still has a city in the second although its post code leads to
        // none.
        m[QStringLiteral("LOCAL")] = ref.value(carregamento ? "LOCAL_CARREGAMENTO" : "LOCAL_SEM_ORDEM");
        QString valor = ref.value(carregamento ? "VALOR_CARREGAMENTO" : "VALOR_SEM_ORDEM");
        // Both panels turn a missing sum into 0.00, while the lists keep it null. An order without
        // items has a null sum, as has one whose only item is a box unit with null dispatch in the
        // loading formula.
        if (painel && valor == QLatin1String("<null>"))
            valor = QStringLiteral("0.00");
        m[QStringLiteral("VALOR")] = valor;
        QString peso = ref.value("PESO");
        // Applied apart from the value rule: the statements without order read a missing weight as
        // 0 in lists and panel alike, the loading ones in neither.
        if (pesoZero && peso == QLatin1String("<null>"))
            peso = QStringLiteral("0.000");
        m[QStringLiteral("PESO")] = peso;
        if (!carregamento && !painel)
            m[QStringLiteral("CEP")] = ref.value("CEP");
        return m;
    }

    // Compares the rows that were read and nothing else, so an order missing from the result goes
    // unnoticed here. That is why the tests check nomes() first. EXPECT lets one run report each
    // differing order by its case name.
    void confere(const QMap<int, QMap<QString, QString>>& lidos, bool carregamento, bool painel, bool pesoZero,
                 const char* onde)
    {
        for (auto it = lidos.begin(); it != lidos.end(); ++it)
            EXPECT_EQ(it.value(), esperado(it.key(), carregamento, painel, pesoZero))
                << onde << ": " << qPrintable(pedidos.value(it.key()));
    }

    // Sorted by name because the map runs in order number. An order that SetUp didn't create
    // contributes an empty name and so breaks the comparison.
    QStringList nomes(const QMap<int, QMap<QString, QString>>& lidos) const
    {
        QStringList r;
        for (int k : lidos.keys())
            r << pedidos.value(k);
        r.sort();
        return r;
    }

    // Relies on QMap keeping its keys sorted: SetUp takes firstKey() as the order of the first
    // case.
    QMap<int, QString> pedidos;                          // order -> case
    QMap<int, QMap<QString, QString>> referencia;        // order -> column -> value
};

// The cases with items whose customer is complete, and those plus `outros`, sorted.
QStringList casosDeItens(const QStringList& outros = {})
{
    // Customer 1001 also has the case "no items", so the customer test alone is not enough; the
    // item check leaves that case out. Ten of the fourteen cases remain, plus `outros`.
    QStringList r = outros;
    for (const Caso& c : kCasos)
        if ((c.cliente == 1001 || c.cliente == 1061) && !c.itens.empty())
            r << QString::fromLatin1(c.nome);
    // Same sort as in nomes(), so the two lists can be compared directly.
    r.sort();
    return r;
}

// Each statement is checked twice: which orders it lists, then their columns. The expected names
// differ by text, because the texts differ in the customer data they require.
TEST_F(AdicionaPedidoSomasSql, ListsGiveEachOrderTheValueWeightAndCustomerOfThePlainDefinition)
{
    // The variable has the name of the namespace it is initialized from. This compiles because
    // lookup of a name before :: ignores variables. Team "0" stands for every team.
    const auto carregamento = le(carregamento::pedidosSql(TextoPedidos::Equipe), true, false,
                                 {{"CODIGO_EQUIPE_VENDA", db::Value(QStringLiteral("0"))}});
    // customer, entity and situation required
    EXPECT_EQ(nomes(carregamento), casosDeItens());
    confere(carregamento, true, false, false, "loading dialog");

    // Region 0 is every region, FILTRAR_DATA 1 applies the issue period, and
    // VISUALIZA_PEDIDOS_USUARIO 0 doesn't restrict the list to the user's own orders.
    const auto regiao = le(pedidosSemOrdemSql(ModoLista::Regiao, false), false, false,
                           {{"SEQUENCIAL_REGIAO_VENDA", db::Value(0)}, {"FILTRAR_DATA", db::Value(1)},
                            {"VISUALIZA_PEDIDOS_USUARIO", db::Value(0)}});
    // the region texts take a customer without situation
    EXPECT_EQ(nomes(regiao), casosDeItens({"customer without situation"}));
    // The last flag is true here and false for the loading dialog: this statement gives 0 for a
    // missing weight.
    confere(regiao, false, false, true, "other dialog by region");

    const auto equipe = le(pedidosSemOrdemSql(ModoLista::Equipe, false), false, false,
                           {{"CODIGO_EQUIPE_VENDA", db::Value(QStringLiteral("0"))}, {"FILTRAR_DATA", db::Value(1)},
                            {"VISUALIZA_PEDIDOS_USUARIO", db::Value(0)}});
    // Unlike the region text, the team text requires a situation, so the order of customer 1002
    // must not appear.
    EXPECT_EQ(nomes(equipe), casosDeItens());
    confere(equipe, false, false, true, "other dialog by team");
}

// Panels must not drop an order already in the manifest, even without items, entity or customer,
// so the full case list is expected from both.
TEST_F(AdicionaPedidoSomasSql, PanelsShowEveryOrderOfTheManifestWithTheColumnsOfThePlainDefinition)
{
    // Puts each order of SetUp into manifest 900, the number le() binds for a panel.
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, usuario_visto) "
          "VALUES (900, 2, korva.sysdate(), 'KORVA_APP');"
          "UPDATE korva_ven.pedido SET sequencial_romaneio = 900 WHERE codigo_empresa = 2");
    QStringList todos;
    for (const Caso& c : kCasos)
        todos << QString::fromLatin1(c.nome);
    todos.sort();

    const auto carregamento = le(carregamento::pedidoRomaneioSql(), true, true);
    EXPECT_EQ(nomes(carregamento), todos);
    // For the same panel a missing value is expected as 0.00 but a missing weight still as null.
    confere(carregamento, true, true, false, "loading dialog's panel");

    const auto semOrdem = le(pedidoRomaneioSemOrdemSql(), false, true);
    EXPECT_EQ(nomes(semOrdem), todos);
    // Here both a missing value and a missing weight are expected as 0.
    confere(semOrdem, false, true, true, "other dialog's panel");
}

} // namespace

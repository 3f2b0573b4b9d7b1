// The sales package's load-assembly procedures as black boxes: what an order looks like
// after each of them.
#include "tests/manifests/montagem_fixture.h"

namespace korva::test {

// Adds nothing to the base fixture but a suite name of its own. The tests call the database
// functions directly, without a form, and judge them by the rows left behind.
class PackageTest : public AssemblyTest {};

TEST_F(PackageTest, AttachMovesTheOrderAndDetachTakesItOff)
{
    const int r1 = romaneio(), r2 = romaneio();
    const int p = pedido(1, 501);
    admin(QString("SELECT korva_ven.pkg_pedido_atribui_romaneio(%1, %2)").arg(p).arg(r1));
    EXPECT_EQ(col(QString("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p)),
              QString::number(r1));
    // The order is still on r1 here. Attaching it to r2 needs no detaching first: it takes
    // position 1 on the new manifest and leaves the old one empty.
    admin(QString("SELECT korva_ven.pkg_pedido_atribui_romaneio(%1, %2)").arg(p).arg(r2));
    EXPECT_EQ(carga(r2), "501:1");
    EXPECT_EQ(carga(r1), "");
    admin(QString("SELECT korva_ven.pkg_pedido_desfaz_atribui_romaneio(%1)").arg(p));
    // The null is turned into a word, so that a detached order is told apart from an empty result.
    EXPECT_EQ(col(QString("SELECT coalesce(sequencial_romaneio::text, 'none') FROM korva_ven.pedido "
                          "WHERE sequencial_pedido = %1").arg(p)),
              "none");
}

// Seven orders, of which three may be linked: 601, 602 and 606. They get consecutive positions in
// the order of their numbers, with no gap for the ones passed over.
TEST_F(PackageTest, SectorLinksTheUnassignedOrdersOfItsSectorAndCityOnly)
{
    const int r = romaneio(), outro = romaneio();
    pedido(1, 601);                                                    // sector 1, city 1
    pedido(2, 602);                                                    // sector 1, city 1
    pedido(3, 603);                                                    // sector 2, city 2
    const int ligado = pedido(1, 604);
    // Linked by a plain update and so without a position. Still reading 604:0 at the end shows
    // that the sector call neither took the order nor renumbered it.
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE sequencial_pedido = %2").arg(outro).arg(ligado));
    pedido(1, 605, "preferencia_faturamento", "korva.sysdate() + interval '3 days'");   // billed later: stays
    pedido(1, 606, "situacao", "'F'");                                 // invoiced without manifest: counted and linked
    pedido(1, 607, "pedido_plataforma", "1");                          // platform: never
    admin(QString("SELECT korva_ven.pkg_pedido_atribui_romaneio_setor(1, 1, 1, %1)").arg(r));
    EXPECT_EQ(carga(r), "601:1 602:2 606:3");
    EXPECT_EQ(carga(outro), "604:0");
}

TEST_F(PackageTest, RedeliveryLinksUnderTheBulletinAndIsUndone)
{
    // The order starts on the old manifest at position 4, already invoiced. Linking it to the new
    // manifest must remember the old one, because undoing has to lead back there.
    const int antigo = romaneio(), novo = romaneio();
    const int p = pedido(1, 701, "situacao, sequencial_romaneio, ordem_carregamento",
                         QString("'F', %1, 4").arg(antigo));
    admin(QString("INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, "
                  "codigo_empresa, operacao) VALUES (90, %1, 1, 'R')").arg(p));
    admin(QString("SELECT korva_ven.pkg_pedido_atribui_romaneio_reentrega(%1, %2, 90, 'FULANO', "
                  "TIMESTAMP '2026-12-01 10:00:00')").arg(p).arg(novo));
    // concat_ws leaves out nulls together with their separator, so a column that was not filled
    // shortens the text and fails the comparison.
    EXPECT_EQ(col(QString("SELECT concat_ws('/', sequencial_romaneio, sequencial_romaneio_anterior, reentrega, "
                          "usuario_inclusao_romaneio, data_inclusao_romaneio) FROM korva_ven.pedido "
                          "WHERE sequencial_pedido = %1").arg(p)),
              QString("%1/%2/1/FULANO/2026-12-01 10:00:00").arg(novo).arg(antigo));
    // Linking also writes a control row under the bulletin, holding the old manifest, the new one
    // and situation P.
    EXPECT_EQ(col(QString("SELECT concat_ws('/', sequencial_romaneio, sequencial_romaneio_reentrega, situacao) "
                          "FROM korva_ven.controle_pedido_entregas WHERE id_boletim_ocorrencia_dev = 90")),
              QString("%1/%2/P").arg(antigo).arg(novo));
    admin(QString("SELECT korva_ven.pkg_pedido_desfaz_romaneio_reentrega(%1, %2, 90)").arg(p).arg(novo));
    EXPECT_EQ(col(QString("SELECT concat_ws('/', sequencial_romaneio, reentrega) FROM korva_ven.pedido "
                          "WHERE sequencial_pedido = %1").arg(p)),
              QString("%1/0").arg(antigo));
    // Undoing deletes the control row instead of marking it. Counting the whole table is enough,
    // since this test created a single one.
    EXPECT_EQ(col("SELECT count(*) FROM korva_ven.controle_pedido_entregas"), "0");
}

// Removal: unlinks and closes the gap from the smallest position removed. Only orders in
// situation 'A' are walked; invoiced orders (re-deliveries among them) keep their positions,
// even where a number then repeats.
TEST_F(PackageTest, RemovalRenumbersTheRest)
{
    struct Case {
        const char* name;
        const char* situacoes;     // one per position 1..n
        std::vector<int> remove;   // positions
        const char* expected;
    };
    // In the first case the smallest position removed is 3, so renumbering starts there: order 4
    // moves to 3 and order 6 to 4, while 1 and 2 stay. In the fourth, order 2 is invoiced and
    // keeps position 2; orders 3 and 4 are walked from 1 and become 1 and 2, which repeats the 2.
    const std::vector<Case> cases = {
        {"3 and 5 of 1..6", "AAAAAA", {3, 5}, "1:1 2:2 4:3 6:4"},
        {"first of 1..5", "AAAAA", {1}, "2:1 3:2 4:3 5:4"},
        {"all", "AAA", {1, 2, 3}, ""},
        {"an invoiced order keeps its position, repeated", "AFAA", {1}, "3:1 2:2 4:2"},
        {"an invoiced order after the walk keeps its own", "AAAFA", {2}, "1:1 3:2 5:3 4:4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = romaneio();
        std::vector<int> keys;
        const QString situacoes = QString::fromLatin1(c.situacoes);
        // Order number and position both run from 1, so in the expected text the number before the
        // colon tells where the order stood before the removal.
        for (int i = 1; i <= situacoes.size(); ++i)
            keys.push_back(pedido(1, i, "sequencial_romaneio, ordem_carregamento, situacao",
                                  QString("%1, %2, '%3'").arg(r).arg(i).arg(situacoes[i - 1])));
        QStringList rem;
        // Positions count from 1, the vector from 0.
        for (int pos : c.remove)
            rem << QString::number(keys[size_t(pos - 1)]);
        // The keys go in as a PostgreSQL array literal such as {17,19}. The two nulls stand where
        // the bulletins and re-delivery flags go; these cases have neither.
        admin(QString("SELECT korva_ven.montagem_remove(%1, '{%2}', NULL, NULL)").arg(r).arg(rem.join(',')));
        // renumbered numbers: order number equals the former position
        EXPECT_EQ(carga(r), c.expected);
        // The next case uses the same order numbers again, so the orders of this one are cleared,
        // items before the orders they belong to.
        admin(QString("DELETE FROM korva_ven.item_pedido; DELETE FROM korva_ven.pedido;"));
    }
}

// Removing order 10 at position 0 starts the numbering at 1, not 0. Order 11 has no position and
// gets none. Orders 14 and 12 share position 3 and are settled by number, giving 12:1 and 14:2
// although 14 was inserted first; order 13 drops from 7 to 3.
TEST_F(PackageTest, RemovalOfUnpositionedOrdersRenumbersFromOneAndTiesFollowTheNumber)
{
    const int r = romaneio();
    const int semPos = pedido(1, 10, "sequencial_romaneio, ordem_carregamento", QString("%1, 0").arg(r));
    pedido(1, 11, "sequencial_romaneio, ordem_carregamento", QString("%1, NULL").arg(r));
    pedido(1, 14, "sequencial_romaneio, ordem_carregamento", QString("%1, 3").arg(r));
    pedido(1, 12, "sequencial_romaneio, ordem_carregamento", QString("%1, 3").arg(r));
    pedido(1, 13, "sequencial_romaneio, ordem_carregamento", QString("%1, 7").arg(r));
    admin(QString("SELECT korva_ven.montagem_remove(%1, '{%2}', NULL, NULL)").arg(r).arg(semPos));
    EXPECT_EQ(carga(r), "11:0 12:1 14:2 13:3");
}

TEST_F(PackageTest, RemovalOfARedeliveryRowUndoesItsLink)
{
    const int antigo = romaneio(), novo = romaneio();
    const int p = pedido(1, 801, "situacao, sequencial_romaneio", QString("'F', %1").arg(antigo));
    const int normal = pedido(1, 802, "sequencial_romaneio, ordem_carregamento", QString("%1, 1").arg(novo));
    admin(QString("INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, "
                  "codigo_empresa, operacao) VALUES (91, %1, 1, 'R')").arg(p));
    // The re-delivery is placed after what is already on the load: 802 holds position 1, so 801
    // gets 2.
    admin(QString("SELECT korva_ven.montagem_vincula_reentrega(%1, %2, 91, NULL)").arg(p).arg(novo));
    EXPECT_EQ(carga(novo), "802:1 801:2");
    // The three arrays are parallel: element n of each describes the same row by order key,
    // bulletin and re-delivery flag. The ordinary order therefore needs its own null and f, so
    // that one call can undo the one and unlink the other.
    admin(QString("SELECT korva_ven.montagem_remove(%1, '{%2,%3}', '{91,NULL}', '{t,f}')").arg(novo).arg(p).arg(normal));
    EXPECT_EQ(carga(novo), "");
    EXPECT_EQ(carga(antigo), "801:0");
    // A row that reads "Sim" without a bulletin undoes a re-delivery under no bulletin: there is
    // none, so the order stays on the load (it is not unlinked as an ordinary order).
    const int semBoletim = pedido(1, 803, "sequencial_romaneio, ordem_carregamento, reentrega", QString("%1, 1, 1").arg(novo));
    // The function returns a row for an order it took off, so the count tells whether anything
    // happened. The same order is passed twice, and the flag alone decides: t finds no re-delivery
    // to undo and gives 0, f unlinks it and gives 1.
    EXPECT_EQ(col(QString("SELECT count(*) FROM korva_ven.montagem_remove(%1, '{%2}', '{NULL}', '{t}')").arg(novo).arg(semBoletim)),
              "0");
    EXPECT_EQ(carga(novo), "803:1");
    EXPECT_EQ(col(QString("SELECT count(*) FROM korva_ven.montagem_remove(%1, '{%2}', '{NULL}', '{f}')").arg(novo).arg(semBoletim)),
              "1");
    EXPECT_EQ(carga(novo), "");
}

// Linking answers with a code: 0 for linked, 1 when the order is no longer where the list showed
// it, 2 when its present manifest is routed and the user may not alter it. The final positions,
// 901:1 and 902:2, show that the refused calls used up no position.
TEST_F(PackageTest, LinkStepsRefuseWhatMovedAndRoutedManifests)
{
    const int r = romaneio(), outro = romaneio();
    const int livre = pedido(1, 901);
    const int movido = pedido(1, 902, "sequencial_romaneio", QString::number(outro));
    // listado is the manifest the user's list showed for the order, or NULL if it was listed as
    // available. It is spliced in as SQL text, so the word NULL becomes a real null.
    auto vincula = [&](int p, const QString& listado) {
        return database->scalar(QString("SELECT korva_ven.montagem_vincula_pedido(%1, %2, %3, NULL)").arg(p).arg(r).arg(listado))
            .toString();
    };
    EXPECT_EQ(vincula(movido, "NULL"), "1");            // listed as available, now on another manifest
    // The opposite mismatch: the order was listed on the other manifest but belongs to none.
    EXPECT_EQ(vincula(livre, QString::number(outro)), "1");
    EXPECT_EQ(vincula(livre, "NULL"), "0");
    // No user name was passed in the last argument, so the stamp falls back to the login of the
    // connection.
    EXPECT_EQ(col(QString("SELECT usuario_inclusao_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(livre)),
              "KORVA_APP");
    // The other manifest is routed: moving its order needs the permission.
    admin(QString("INSERT INTO korva_ven.pedido_integracao (sequencial_pedido, situacao_integracao) VALUES (%1, 'E')")
              .arg(movido));
    // The list is right this time, so the refusal comes from the integration row added above,
    // which marks the order's manifest as routed.
    EXPECT_EQ(vincula(movido, QString::number(outro)), "2");
    // The permission is looked up through the employee whose username matches the connection's
    // login. With this row in place the identical call succeeds.
    admin("INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, username, permite_alterar_rom_integrado) "
          "VALUES (40, 'APP', 'KORVA_APP', 1)");
    EXPECT_EQ(vincula(movido, QString::number(outro)), "0");
    EXPECT_EQ(carga(r), "901:1 902:2");
}

// A cancelled target is reported by an exception, unlike the refusals that come back as a code, so
// a caller has to handle both.
TEST_F(PackageTest, CancelledManifestTakesNoOrders)
{
    const int r = addManifest("situacao", "'C'");
    const int p = pedido(1, 950);
    EXPECT_THROW(database->scalar(QString("SELECT korva_ven.montagem_vincula_pedido(%1, %2, NULL, NULL)").arg(p).arg(r)),
                 std::exception);
    EXPECT_EQ(carga(r), "");
}

} // namespace korva::test

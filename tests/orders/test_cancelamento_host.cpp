// The host's routines that cancelling, moving and the card client call, as black boxes.
#include "tests/support/qt_print.h"
#include "tests/support/test_db.h"
#include <QThread>
#include <atomic>

using namespace korva;

namespace {

// Calls the database routines for cancelling, moving, pre-authorisation and replication mode
// directly, without any form. SetUp stores three orders in different states, and the tests call
// the routines over the application's connection. Results are mostly read back through
// adminScalar, so a check does not depend on what the routine itself returns. Two tests open a
// second connection to see what one session's work means for another.
class HostPedido : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Order 4711 is active with a 10 percent card kind, 4712 is already cancelled, and 4713 is
        // in state E with a kind that has no percentage.
        admin(R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'KORVA R', 'MS'), (2, 'KORVA E', 'MS');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, prec_acresc_pre_autorizado)
  VALUES (50, 'CARTAO', 'CT', 1, 10), (52, 'BOLETO', 'BO', 0, NULL);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (1, 'P1', 'PICANHA');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, id_especie_cobranca)
  VALUES (4711, 4711, 1, 'A', 1, 50), (4712, 4712, 1, 'C', 1, 52), (4713, 4713, 1, 'E', 1, 52);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, valor_unitario)
  VALUES (101, 4711, 1, 3, 3.335), (102, 4711, 1, 1, 1000), (103, 4713, 1, 2, 5);
)SQL");
    }
    // Returns "OK" or the error text, so a refusal can be compared like any other value. Catching
    // here also keeps an exception from leaving the second thread in the test with two sessions.
    QString cancela(db::Database& d, int pedido)
    {
        try {
            d.exec("SELECT korva_ven.pkg_pedido_cancelar(:P, '2024-05-16 10:00', 3)", {{"P", db::Value(pedido)}});
            return "OK";
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

} // namespace

TEST_F(HostPedido, CancelMarksTheOrderAndRefusesACancelledOne)
{
    EXPECT_EQ(cancela(*database, 4711), "OK");
    EXPECT_EQ(adminScalar("SELECT concat_ws('|', situacao, usuario_cancelamento, data_cancelamento, "
                          "sequencial_motivo_cancelamento) FROM korva_ven.pedido WHERE sequencial_pedido = 4711"),
              "C|KORVA_APP|2024-05-16 10:00:00|3");
    EXPECT_EQ(cancela(*database, 4711), "O pedido 4711 já está cancelado.");
    EXPECT_EQ(cancela(*database, 4712), "O pedido 4712 já está cancelado.");
    // An order that does not exist gets a message of its own, not the one for a cancelled order.
    EXPECT_EQ(cancela(*database, 9), "Pedido 9 não encontrado.");
}

TEST_F(HostPedido, TwoSessionsCancellingOneOrderAtOnceCancelItOnce)
{
    db::Database outra(QStringLiteral("Outra"));
    // Set before open, because it has to run when the connection is made.
    outra.afterConnect = [](db::Database& d) { test::enableAppRole(d); };
    outra.open(tdb->appConninfo());
    // The first session holds the order's row in its own transaction while the second one
    // calls the procedure: the second waits, then finds the order cancelled.
    database->startTransaction();
    EXPECT_EQ(cancela(*database, 4711), "OK");
    QString segunda;
    // Atomic because this thread reads it while the other may be writing. segunda is a plain
    // string and is read only after wait().
    std::atomic<bool> terminou{false};
    QThread* t = QThread::create([&] {
        segunda = cancela(outra, 4711);
        terminou = true;
    });
    t->start();
    // Gives the second call time to reach the locked row; a call that did not wait would normally
    // have finished by then.
    QThread::msleep(300);
    EXPECT_FALSE(terminou.load());   // waiting for the row
    // Ends the transaction and with it the row lock, so the second call can go on.
    database->commit();
    t->wait();
    delete t;
    EXPECT_EQ(segunda, "O pedido 4711 já está cancelado.");
}

TEST_F(HostPedido, MoveCopiesTheOrderIntoTheTargetAndCancelsTheOrigin)
{
    const QString novo = database->scalar("SELECT korva_ven.pkg_pedido_mover_pedido_empresa(4713, 2)").toString();
    EXPECT_NE(novo, "4713");
    EXPECT_EQ(adminScalar("SELECT concat_ws('|', situacao, codigo_empresa_destino) FROM korva_ven.pedido WHERE sequencial_pedido = 4713"),
              "C|2");
    // The copy keeps the order number and state E but is open again (fechado 0) and points back to
    // its origin.
    EXPECT_EQ(adminScalar("SELECT concat_ws('|', codigo_empresa, situacao, fechado, numero_pedido, sequencial_pedido_origem) "
                          "FROM korva_ven.pedido WHERE sequencial_pedido = " + novo),
              "2|E|0|4713|4713");
    // The final t says that the copied item has a key of its own and not 103.
    EXPECT_EQ(adminScalar("SELECT string_agg(concat_ws('|', quantidade, valor_unitario, sequencial_item_pedido <> 103), ',') "
                          "FROM korva_ven.item_pedido WHERE sequencial_pedido = " + novo),
              "2|5|t");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 4713"), "1");
    // Three refusals: an order already moved and so cancelled, a target equal to the order's own
    // company, and company 99, which is not in the table.
    for (const char* sql : {"SELECT korva_ven.pkg_pedido_mover_pedido_empresa(4713, 2)",
                            "SELECT korva_ven.pkg_pedido_mover_pedido_empresa(4711, 1)",
                            "SELECT korva_ven.pkg_pedido_mover_pedido_empresa(4711, 99)"})
        EXPECT_THROW(database->exec(sql), std::exception) << sql;
}

TEST_F(HostPedido, PreAuthorisationAmountAndRecordedCalls)
{
    // 3 x 3.335 = 10.005 -> 10.01; + 1000 = 1010.01; plus 10% = 1111.011 -> 1111.01.
    EXPECT_EQ(adminScalar("SELECT korva_ven.pkg_pedido_busca_valor_pre_autorizacao(4711)"), "1111.01");
    // 2 x 5 = 10.00, with nothing added because the percentage of kind 52 is NULL.
    EXPECT_EQ(adminScalar("SELECT korva_ven.pkg_pedido_busca_valor_pre_autorizacao(4713)"), "10.00");
    // An unknown order gives NULL here, where cancelling one raises an error.
    EXPECT_TRUE(database->scalar("SELECT korva_ven.pkg_pedido_busca_valor_pre_autorizacao(9)").isNull());
    database->exec("SELECT korva_ven.pkg_pedido_atualiza_perc_pre_autorizacao(4711)");
    database->exec("SELECT korva_ven.pkg_pedido_inserir_notificacao_link_pgto(4711)");
    // ctid is the row's physical place, which in a freshly filled table follows the order of
    // insertion.
    EXPECT_EQ(adminScalar("SELECT string_agg(procedimento || ':' || sequencial_pedido, ',' ORDER BY ctid) FROM korva_ven.chamada_pkg_pedido"),
              "ATUALIZA_PERC_PRE_AUTORIZACAO:4711,INSERIR_NOTIFICACAO_LINK_PGTO:4711");
}

TEST_F(HostPedido, ReplicationModeIsASettingOfTheConnection)
{
    database->exec("SELECT korva.pkg_rpl_enable_replication_mode()");
    EXPECT_EQ(database->scalar("SELECT current_setting('korva.replication_mode')").toString(), "1");
    db::Database outra(QStringLiteral("Outra"));
    outra.afterConnect = [](db::Database& d) { test::enableAppRole(d); };
    outra.open(tdb->appConninfo());
    // The second argument true makes current_setting return NULL for a setting this connection has
    // never made, and coalesce turns that into 0. Without it the query would fail.
    EXPECT_EQ(outra.scalar("SELECT coalesce(current_setting('korva.replication_mode', true), '0')").toString(), "0");
    database->exec("SELECT korva.pkg_rpl_disable_replication_mode()");
    EXPECT_EQ(database->scalar("SELECT current_setting('korva.replication_mode')").toString(), "0");
}

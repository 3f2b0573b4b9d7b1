// Concurrent writers of one manifest. Cancelling against linking and unlinking its orders on
// other connections: a cancelled manifest never holds an order, whichever side comes first.
// Two users saving one manifest: the later save never writes over the earlier one.
#include "manifests/romaneio_cancel.h"
#include "manifests/romaneio_record.h"
#include "tests/manifests/manifest_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <QDialog>
#include <atomic>
#include <barrier>
#include <thread>

using namespace korva;
using namespace korva::test;
using korva::test::FakeHttpServer;

namespace {

class romaneio_concurrency : public DbTest {
protected:
    // Manifests 1..n, active, with order k free (or on its manifest when linked).
    void makeRounds(int n, bool linked)
    {
        admin(QStringLiteral("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
                             "SELECT g, 1, localtimestamp, 'A' FROM generate_series(1, %1) g;"
                             "INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, sequencial_romaneio) "
                             "SELECT g, 1, 'F', %2 FROM generate_series(1, %1) g;")
                  .arg(n)
                  .arg(linked ? QStringLiteral("g") : QStringLiteral("NULL")));
    }
    QString cancelledWithOrders() const
    {
        return adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.romaneio r WHERE r.situacao = 'C' AND EXISTS "
                                          "(SELECT 1 FROM korva_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio)"));
    }
};

} // namespace

// Each round races the library's cancel (this connection) against a link on another
// connection, through the sales package and through a plain update of the order. Exactly one
// of the two wins every round, and no cancelled manifest ends with an order.
TEST_F(romaneio_concurrency, CancelAgainstLinkLeavesNoOrderOnACancelledManifest)
{
    const int rounds = 150;
    makeRounds(rounds, false);
    PgSession other = PgSession::app(*tdb);
    std::barrier sync(2);
    std::vector<int> linked(rounds + 1, 0);
    std::vector<int> cancelled(rounds + 1, 0);
    std::thread linker([&] {
        for (int k = 1; k <= rounds; ++k) {
            sync.arrive_and_wait();
            const QString n = QString::number(k);
            linked[k] = k % 2 ? other.run(QStringLiteral("SELECT korva_ven.pkg_pedido_atribui_romaneio($1, $1)"), {n})
                              : other.run(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = $1 "
                                                         "WHERE sequencial_pedido = $1"), {n});
            sync.arrive_and_wait();
        }
    });
    for (int k = 1; k <= rounds; ++k) {
        sync.arrive_and_wait();
        try {
            cancelled[k] = manifests::GravaCancelamentoRomaneio(1, k);
        } catch (...) {
            cancelled[k] = -1;
        }
        sync.arrive_and_wait();
    }
    linker.join();

    int bothOrNeither = 0, cancels = 0;
    for (int k = 1; k <= rounds; ++k) {
        bothOrNeither += (linked[k] == cancelled[k]);
        cancels += cancelled[k] == 1;
    }
    EXPECT_EQ(bothOrNeither, 0) << "rounds where both or neither side won";
    EXPECT_EQ(cancelledWithOrders().toStdString(), "0");
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.romaneio WHERE situacao = 'C'")).toInt(), cancels);
}

// One side holds its transaction open while the other waits: the waiter sees what the first
// committed. Link first: the cancel waits and is refused. Cancel first: the link (package or
// plain update) waits and is refused.
TEST_F(romaneio_concurrency, TheSideThatWaitsSeesWhatTheOtherCommitted)
{
    makeRounds(3, false);
    PgSession first = PgSession::app(*tdb);
    PgSession second = PgSession::app(*tdb);

    // Link holds manifest 1; the cancel runs meanwhile.
    ASSERT_TRUE(first.run(QStringLiteral("BEGIN")));
    ASSERT_TRUE(first.run(QStringLiteral("SELECT korva_ven.pkg_pedido_atribui_romaneio(1, 1)")));
    bool cancelled = true;
    std::thread canceller([&] { cancelled = manifests::GravaCancelamentoRomaneio(1, 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(first.run(QStringLiteral("COMMIT")));
    canceller.join();
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT situacao FROM korva_ven.romaneio WHERE sequencial_romaneio = 1"))
                  .toStdString(), "A");

    // The cancel holds manifests 2 and 3; links run meanwhile.
    for (const QString& link : {QStringLiteral("SELECT korva_ven.pkg_pedido_atribui_romaneio($1, $1)"),
                                QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = $1 WHERE sequencial_pedido = $1")}) {
        const QString n = link.startsWith(QLatin1String("SELECT")) ? QStringLiteral("2") : QStringLiteral("3");
        ASSERT_TRUE(first.run(QStringLiteral("BEGIN")));
        ASSERT_EQ(first.value(QStringLiteral("SELECT korva_ven.romaneio_cancela($1, 1)"), {n}).toStdString(), "t");
        bool linkedOk = true;
        std::thread linker([&] { linkedOk = second.run(link, {n}); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(first.run(QStringLiteral("COMMIT")));
        linker.join();
        EXPECT_FALSE(linkedOk) << n.toStdString();
        EXPECT_TRUE(second.error().contains(QLatin1String("cancelado"))) << second.error().toStdString();
    }
    EXPECT_EQ(cancelledWithOrders().toStdString(), "0");
}

// Unlinking against cancelling: the cancel succeeds only once the order is off the manifest.
TEST_F(romaneio_concurrency, CancelAgainstUnlinkWaitsForTheUnlink)
{
    const int rounds = 100;
    makeRounds(rounds, true);
    PgSession other = PgSession::app(*tdb);
    std::barrier sync(2);
    std::thread unlinker([&] {
        for (int k = 1; k <= rounds; ++k) {
            sync.arrive_and_wait();
            other.run(QStringLiteral("SELECT korva_ven.pkg_pedido_desfaz_atribui_romaneio($1)"), {QString::number(k)});
            sync.arrive_and_wait();
        }
    });
    for (int k = 1; k <= rounds; ++k) {
        sync.arrive_and_wait();
        manifests::GravaCancelamentoRomaneio(1, k);
        sync.arrive_and_wait();
    }
    unlinker.join();
    EXPECT_EQ(cancelledWithOrders().toStdString(), "0");
    EXPECT_EQ(adminScalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL"))
                  .toStdString(), "0");
}

namespace {

class romaneio_two_saves : public ManifestTest {
protected:
    // Another user saves the manifest through the workbench's own update statements.
    void otherUserSaves(int numero, const std::function<void(db::Query&)>& change)
    {
        db::Database other(QStringLiteral("Data_Base_Outro"));
        other.afterConnect = [](db::Database& d) { enableAppRole(d); };
        other.open(tdb->appConninfo());
        db::Query q(other);
        db::UpdateSql upd;
        manifests::setupRomaneioQuery(q, upd);
        manifests::bindRomaneioFilter(q, db::Value(1), today, today, numero, QStringLiteral("A"));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        q.edit();
        change(q);
        q.post();
        other.startTransaction();
        q.applyUpdates();
        other.commit();
        q.commitUpdates();
    }
    QString stored(int n) const
    {
        return adminScalar(QStringLiteral("SELECT concat_ws('|', observacoes, valor_frete, placa_veiculo, situacao) "
                                          "FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n));
    }
};

const char* const changedMeanwhile =
    "Este registro foi alterado por outro usuário depois de aberto. Nada foi gravado: feche a tela, abra o registro "
    "novamente e refaça a alteração.";

} // namespace

// Two users open the same manifest; the first saves its note and freight value, the second
// then saves its plate change: both are kept, the second save writes only the plate. When
// the first had changed the plate too, the second is refused with the message, nothing of it
// is written and the first user's values stay; saved again after reopening, it goes through.
TEST_F(romaneio_two_saves, TheSecondSaveKeepsTheFirstAndIsRefusedOnTheSameColumn)
{
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, observacoes, valor_frete",
                              "10, 'ABC1D23', 'SC', 'NOTA', 5");
    openWorkbench();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        otherUserSaves(n, [](db::Query& q) {
            q.fieldByName("OBSERVACOES").setAsString("NOTA DO OUTRO");
            q.fieldByName("VALOR_FRETE").setAsFloat(120);
        });
        dialogs->shown.clear();
        L().Q_Romaneio->fieldByName("PLACA_VEICULO").setAsString("XYZ9K88");
        d->B_Grava->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    EXPECT_EQ(stored(n).toStdString(), "NOTA DO OUTRO|120|XYZ9K88|A");

    L().B_Localiza->click();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        otherUserSaves(n, [](db::Query& q) { q.fieldByName("PLACA_VEICULO").setAsString("OUT1A11"); });
        dialogs->shown.clear();
        L().Q_Romaneio->fieldByName("PLACA_VEICULO").setAsString("NEW2B22");
        L().Q_Romaneio->fieldByName("OBSERVACOES").setAsString("MINHA NOTA");
        d->B_Grava->click();
        EXPECT_EQ(dialogs->texts().join("|").toStdString(), changedMeanwhile);
        EXPECT_TRUE(d->form->isVisible()) << "the refused save keeps the form open";
    });
    EXPECT_EQ(stored(n).toStdString(), "NOTA DO OUTRO|120|OUT1A11|A");
    EXPECT_FALSE(L().Q_Romaneio->database().inTransaction());

    // Reopened, the user redoes the change over the current row.
    L().B_Localiza->click();
    dialogs->shown.clear();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        L().Q_Romaneio->fieldByName("PLACA_VEICULO").setAsString("NEW2B22");
        d->B_Grava->click();
    });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(stored(n).toStdString(), "NOTA DO OUTRO|120|NEW2B22|A");
}

// A manifest cancelled while it was open stays cancelled: the note saved meanwhile is
// written, the cancellation is not undone.
TEST_F(romaneio_two_saves, AManifestCancelledMeanwhileStaysCancelled)
{
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, observacoes, valor_frete",
                              "10, 'ABC1D23', 'SC', 'NOTA', 5");
    openWorkbench();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        ASSERT_TRUE(manifests::GravaCancelamentoRomaneio(1, n));
        dialogs->shown.clear();
        L().Q_Romaneio->fieldByName("OBSERVACOES").setAsString("NOTA NOVA");
        d->B_Grava->click();
    });
    EXPECT_EQ(stored(n).toStdString(), "NOTA NOVA|5|ABC1D23|C");
}

// The release asks the registry for three customers while the service answers slowly.
// Meanwhile another connection updates the manifest's orders again and again, each time
// willing to wait at most a moment for a lock: it never has to wait, and the release and the
// orders' outcomes are written in the end.
TEST_F(romaneio_two_saves, OrdersStayFreeWhileTheRegistryAnswersSlowly)
{
    admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    admin("INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, cgc, uf, tipo_pessoa) VALUES "
          "(1, 'MERCADO UM', '55.555.555/0001-01', 'SC', 'J'), (2, 'MERCADO DOIS', '55.555.555/0001-02', 'SC', 'J'), "
          "(3, 'MERCADO TRES', '55.555.555/0001-03', 'SC', 'J');"
          "INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA')");
    FakeHttpServer registry([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response r;
        r.delayMs = 600;
        r.body = "<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE><cSit>1</cSit>"
                 "<UF>SC</UF></infCad></infCons></retConsCad>";
        return r;
    });
    admin(QString("INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo) "
                  "VALUES (1, '127.0.0.1', '%1', 'G')").arg(registry.port()));
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, liberado", "10, 'ABC1D23', 'SC', 0");
    for (int cliente = 1; cliente <= 3; ++cliente)
        admin(QString("UPDATE korva_ven.pedido SET sequencial_categoria_pedido = 1, codigo_cliente = %1 "
                      "WHERE sequencial_pedido = %2").arg(cliente).arg(addOrder(n)));

    PgSession other = PgSession::app(*tdb);
    ASSERT_TRUE(other.run("SET lock_timeout = '150ms'"));
    std::atomic<bool> done{false};
    std::atomic<int> attempts{0};
    QStringList waits;
    std::thread writer([&] {
        while (!done) {
            if (!other.run(QString("UPDATE korva_ven.pedido SET observacao = 'OUTRA SESSAO' WHERE sequencial_romaneio = %1").arg(n)))
                waits << other.error();
            ++attempts;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    openWorkbench();
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        const auto det = test::detalheShown(d);
        if (!det)
            return int(ui::mrCancel);
        dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrOk); });   // the registry dialog
        det->DBCheckBox2->click();
        det->B_Grava->click();
        return int(ui::mrOk);
    });
    L().B_Altera->click();
    done = true;
    writer.join();

    EXPECT_EQ(registry.requestCount(), 3);
    EXPECT_GE(attempts.load(), 10);
    EXPECT_TRUE(waits.isEmpty()) << waits.join("|").toStdString();
    EXPECT_EQ(scalar(QString("SELECT concat(liberado, ':', string_agg(p.situacao_sefaz_expedicao, '' ORDER BY p.sequencial_pedido)) "
                             "FROM korva_ven.romaneio r JOIN korva_ven.pedido p USING (sequencial_romaneio) "
                             "WHERE r.sequencial_romaneio = %1 GROUP BY liberado").arg(n)).toStdString(),
              "1:HHH") << dialogs->texts().join("|").toStdString();
}

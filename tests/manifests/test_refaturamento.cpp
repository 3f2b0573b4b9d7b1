// The manifest of a re-invoiced order: a new or the bulletin's manifest, one link row, the
// whole step or nothing, the undo, and two re-invoicings of one bulletin at once.
#include "manifests/refaturamento.h"
#include "tests/manifests/manifest_fixture.h"
#include "tests/support/pg_session.h"
#include <chrono>
#include <thread>

namespace korva::test {

using namespace manifests;

// Runs without the database fixture: both functions are exercised on plain values.
TEST(Refaturamento, PlateOfSevenCharactersGetsItsBlank)
{
    // The blank goes in after the third character only when the trimmed text has exactly seven. "
    // ABC1D23 " is nine characters as typed and seven once trimmed, so it becomes "ABC 1D23";
    // eight characters, with or without a blank, and the short "AB12" come back as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"ABC1234", "ABC 1234"}, {" ABC1D23 ", "ABC 1D23"}, {"ABC 1234", "ABC 1234"}, {"ABC1D23X", "ABC1D23X"}, {"AB12", "AB12"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(formataPlacaRefaturamento(QString::fromLatin1(in)).toString(), QString::fromLatin1(out)) << in;
    // Blanks only must give a null value, not an empty text.
    EXPECT_TRUE(formataPlacaRefaturamento(QStringLiteral("  ")).isNull());
    // SIM needs the first flag at 1 and the second at 0. The undo test relies on the same rule:
    // with the pending flag reset the description is SIM, otherwise NÃO.
    EXPECT_EQ(descricaoRefaturamento(db::Value(qint64(1)), db::Value(qint64(0))), QStringLiteral("SIM"));
    EXPECT_EQ(descricaoRefaturamento(db::Value(qint64(1)), db::Value(qint64(1))), QStringLiteral("NÃO"));
    EXPECT_EQ(descricaoRefaturamento(db::Value(qint64(0)), db::Value(qint64(0))), QStringLiteral("NÃO"));
    // A null first flag gives an empty text, which is different from NÃO.
    EXPECT_EQ(descricaoRefaturamento(db::Value(), db::Value(qint64(0))), QString());
}

namespace {

// Seeds bulletin 77 and a filled context for the tests. GoogleTest builds a new fixture object for
// each test, so a test may change the context without affecting the next one.
class RefaturamentoTest : public ManifestTest {
protected:
    void SetUp() override
    {
        ManifestTest::SetUp();
        // Both flags start at 1, so a pending flag that is 0 later can only have been reset by the
        // code under test.
        admin("INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, codigo_empresa, operacao, "
              "refaturamento, pendente_refaturamento) VALUES (77, 1, 'D', 1, 1)");
        ctx.pedido.codigoEmpresa = 1;
        ctx.pedido.dataEmissao = QDateTime(QDate(2026, 3, 9), QTime(14, 25));
        ctx.pedido.regiaoVenda = db::Value(qint64(1));
        ctx.origem.ufPlaca = QStringLiteral("SC");
        ctx.origem.codigoVeiculo = db::Value(qint64(1));
        ctx.origem.transportadora = db::Value(qint64(10));
        // Written without its blank, so the "ABC 1234" expected in the manifest shows that the
        // plate is formatted on the way. The trailer plate below has eight characters and must
        // arrive unchanged.
        ctx.origem.placaVeiculo = QStringLiteral("ABC1234");
        ctx.origem.placaCarreta = QStringLiteral("CAR1D23X");
        // An empty seal number must reach the table as NULL; the first manifest test reads it back
        // as "-" through coalesce.
        ctx.origem.numeroLacre = QString();
        ctx.boletim.id = 77;
        ctx.boletim.emEdicao = true;
    }
    // Adds an open order with one item and no manifest and returns its number. Closed 0 and
    // loading order 5 are chosen to differ from the 1 and 0 that joining a manifest writes.
    int novoPedido()
    {
        const int p = addOrder(0);
        admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, fechado = 0, ordem_carregamento = 5 "
                             "WHERE sequencial_pedido = %1;"
                             "INSERT INTO korva_ven.item_pedido (sequencial_pedido, quantidade, expedido) VALUES (%1, 3, 1)")
                  .arg(p));
        return p;
    }
    // Gives one "manifest:order" pair for each link of bulletin 77, in link id order, for example
    // "5:101,5:102". Without links string_agg yields NULL, which the tests compare as an empty
    // text.
    QString links() const
    {
        return scalar("SELECT string_agg(concat_ws(':', sequencial_romaneio, sequencial_pedido), ',' "
                      "ORDER BY id_boletim_pedido_refaturado) FROM korva_ven.boletim_pedido_refaturado "
                      "WHERE id_boletim_ocorrencia_dev = 77");
    }
    QString manifests() const { return scalar("SELECT count(*) FROM korva_ven.romaneio"); }

    // Input and output at once: the undo writes the bulletin's description and pending flag back
    // into it.
    ContextoRefaturamento ctx;
};

} // namespace

TEST_F(RefaturamentoTest, FirstOrderGetsANewReleasedManifestAndTheNextOnesJoinIt)
{
    const int a = novoPedido(), b = novoPedido();
    GeraRomaneioPedidoRefaturado(ctx, 77, a);
    const QString m = scalar(QStringLiteral("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(a));
    ASSERT_FALSE(m.isEmpty());
    // concat_ws skips NULLs, so the two columns expected to be NULL go through coalesce; otherwise
    // their places would vanish from the text and the missing values could not be told apart.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', codigo_empresa, to_char(data_saida, 'YYYY-MM-DD HH24:MI'), "
                                    "sequencial_regiao_venda, usuario_visto, uf_placa, codigo_veiculo, placa_veiculo, "
                                    "placa_carreta, coalesce(placa_carreta2, '-'), sequencial_transportadora, "
                                    "coalesce(numero_lacre, '-'), liberado, expedido) FROM korva_ven.romaneio "
                                    "WHERE sequencial_romaneio = %1").arg(m)),
              QStringLiteral("1|2026-03-09 14:25|1|KORVA_APP|SC|1|ABC 1234|CAR1D23X|-|10|-|1|1"));
    // Joining a manifest closes the order and sets its loading order from 5 back to 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', fechado, ordem_carregamento) FROM korva_ven.pedido "
                                    "WHERE sequencial_pedido = %1").arg(a)),
              QStringLiteral("1|0"));

    GeraRomaneioPedidoRefaturado(ctx, 77, b);
    GeraRomaneioPedidoRefaturado(ctx, 77, b);   // again: no second link
    EXPECT_EQ(links(), QStringLiteral("%1:%2,%1:%3").arg(m).arg(a).arg(b));
    EXPECT_EQ(RetornaRomaneioBoletim(77), m.toLongLong());

    // Once the linked orders are invoiced (or have a cancelled invoice), the next order gets a new manifest.
    admin(QStringLiteral("UPDATE korva_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = %1;"
                         "INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, sequencial_pedido, situacao) VALUES (9001, %2, 'C')")
              .arg(a).arg(b));
    // The two orders are settled in different ways: the first by its own status, the second only
    // by an invoice row, even a cancelled one. With no open link left the lookup returns 0, and
    // the next call makes a new manifest.
    EXPECT_EQ(RetornaRomaneioBoletim(77), 0);
    const int c = novoPedido();
    GeraRomaneioPedidoRefaturado(ctx, 77, c);
    const QString m2 = scalar(QStringLiteral("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(c));
    EXPECT_NE(m2, m);
    // The older links of the first manifest still exist with lower ids, so this also shows that
    // settled links are passed over.
    EXPECT_EQ(RetornaRomaneioBoletim(77), m2.toLongLong());
}

TEST_F(RefaturamentoTest, TheFirstOpenLinkByIdDecides)
{
    const int a = novoPedido(), b = novoPedido();
    const int m1 = addManifest("liberado", "1"), m2 = addManifest("liberado", "1");
    // Link 20 is inserted first and points to the manifest added first, while link 10 points to
    // the second. Getting the second one back shows that the link id decides, not the insertion
    // order or the manifest number.
    admin(QStringLiteral("INSERT INTO korva_ven.boletim_pedido_refaturado (id_boletim_pedido_refaturado, "
                         "id_boletim_ocorrencia_dev, sequencial_romaneio, sequencial_pedido) VALUES (20, 77, %1, %2), (10, 77, %3, %4)")
              .arg(m1).arg(a).arg(m2).arg(b));
    EXPECT_EQ(RetornaRomaneioBoletim(77), m2);
}

TEST_F(RefaturamentoTest, AFailureLeavesNeitherManifestNorLink)
{
    const QString before = manifests();
    try {
        // The error names the linking step, so the unchanged manifest count below shows that the
        // manifest step is undone along with it.
        GeraRomaneioPedidoRefaturado(ctx, 77, 987654);   // no such order
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Only the fixed start is compared; what follows the carriage return is not pinned here.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Problemas ao Relacionar o Pedido com o Romaneio! \r")))
            << e.what();
    }
    EXPECT_EQ(manifests(), before);
    EXPECT_EQ(links(), QString());
    // A transaction left open would take in the statements that follow.
    EXPECT_FALSE(database->inTransaction());

    // Company 0 breaks the constraint added next, so this time the manifest insert itself fails,
    // before any link can be written.
    ctx.pedido.codigoEmpresa = 0;
    admin("ALTER TABLE korva_ven.romaneio ADD CONSTRAINT so_empresa CHECK (codigo_empresa > 0)");
    const int a = novoPedido();
    try {
        GeraRomaneioPedidoRefaturado(ctx, 77, a);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Problemas ao Gerar o Romaneio! \r"))) << e.what();
    }
    EXPECT_EQ(manifests(), before);
    EXPECT_EQ(links(), QString());
}

TEST_F(RefaturamentoTest, UndoRemovesOrderItemsAndLinkAndResetsThePendingFlagOnlyWhenAsked)
{
    for (bool zera : {false, true}) {
        SCOPED_TRACE(zera);
        // Sets the flag again on each pass, so neither pass depends on the one before. Here and in
        // the check below there is no WHERE, which relies on the fixture's bulletin being the only
        // row.
        admin("UPDATE korva_ven.boletim_ocorrencia_dev SET pendente_refaturamento = 1");
        // The second order shares the bulletin and must survive the undo of the first.
        const int a = novoPedido(), outro = novoPedido();
        GeraRomaneioPedidoRefaturado(ctx, 77, a);
        GeraRomaneioPedidoRefaturado(ctx, 77, outro);
        ctx.zeraPendencia = zera;
        // Emptied so that the text checked below comes from this call and not from the previous
        // pass.
        ctx.boletim.descRefaturamento.clear();
        DesfazPedidoRefaturado(ctx, a);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(a)), "0");
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(a)), "0");
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.boletim_pedido_refaturado WHERE sequencial_pedido = %1").arg(a)), "0");
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(outro)), "1");
        EXPECT_EQ(scalar("SELECT pendente_refaturamento FROM korva_ven.boletim_ocorrencia_dev"), zera ? "0" : "1");
        EXPECT_EQ(ctx.boletim.descRefaturamento, zera ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        EXPECT_EQ(ctx.boletim.pendenteRefaturamento.toInt64(), zera ? 0 : 1);
    }
}

// Another session re-invoices for the same bulletin and holds the bulletin until it commits:
// this one waits and then joins the manifest that the other one made, instead of making a second.
TEST_F(RefaturamentoTest, TwoReInvoicingsOfOneBulletinShareOneManifest)
{
    const int a = novoPedido(), b = novoPedido();
    const int m = addManifest("liberado, expedido", "1, 1");
    // The row lock has to be held by a second connection, because a session never waits for its
    // own locks.
    PgSession other = PgSession::app(*tdb);
    ASSERT_TRUE(other.run("BEGIN")) << other.error().toStdString();
    ASSERT_TRUE(other.run("SELECT 1 FROM korva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 77 FOR UPDATE"))
        << other.error().toStdString();
    // Not committed yet, so this session cannot see the link. Without waiting for the bulletin row
    // it would find no manifest to join and create one.
    ASSERT_TRUE(other.run(QStringLiteral("INSERT INTO korva_ven.boletim_pedido_refaturado (id_boletim_ocorrencia_dev, "
                                         "sequencial_romaneio, sequencial_pedido) VALUES (77, %1, %2)").arg(m).arg(a)))
        << other.error().toStdString();
    // The commit needs its own thread because the call below blocks this one. Until the join, only
    // that thread uses the other session, and the join must come before the scope ends, since
    // destroying a joinable thread terminates the program.
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.run("COMMIT");
    });
    const auto start = std::chrono::steady_clock::now();
    GeraRomaneioPedidoRefaturado(ctx, 77, b);
    const auto waited = std::chrono::steady_clock::now() - start;
    committer.join();
    // The sleep may begin before the clock is read, so the measured wait can fall short of 400 ms;
    // 300 leaves room for that and still proves a real wait.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_EQ(links(), QStringLiteral("%1:%2,%1:%3").arg(m).arg(a).arg(b));
}

} // namespace korva::test

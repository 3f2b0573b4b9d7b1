// The assembly's link and removal routine with the overdue-customer check scripted, and 20
// connections assembling their own manifests from the same orders at once.
#include "manifests/montagem/montagem_carga.h"
#include "tests/manifests/montagem_fixture.h"
#include <QRandomGenerator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace std::string_literals;

namespace korva::test {

using manifests::montagem::LinhaPedido;
using manifests::montagem::LinhaSetor;
using manifests::montagem::MontagemCarga;
using manifests::montagem::Resultado;

namespace {

// Answers of the user's side of the overdue check, recorded.
struct ScriptedCheck {
    // ui() reads this and login when a question arrives, so a test can change them between two
    // calls on the same assembly.
    bool answer = true;
    core::ConfirmedLogin login;
    // Question and refusal texts in the order they came, so a test can check both their number and
    // their wording.
    QStringList asked, refused;
    int logins = 0;
    // The three callbacks capture this, so the ScriptedCheck must stay in place and outlive the
    // MontagemCarga that receives them.
    core::OverdueCheckUi ui()
    {
        return {[this](const QString& q) { asked << q; return answer; },
                [this] { ++logins; return login; },
                [this](const QString& t) { refused << t; }};
    }
};

// The internal id also fills numeroPedido, so a row built here does not carry the number given to
// pedido(), such as 11. listado and boletim stay null unless a test sets them.
LinhaPedido linha(int pedido, int cliente, db::Value listado = {}, db::Value boletim = {})
{
    LinhaPedido l;
    l.pedido = pedido;
    l.numeroPedido = pedido;
    l.cliente = cliente;
    l.romaneioListado = listado;
    l.boletim = boletim;
    return l;
}

} // namespace

class AssemblyRoutineTest : public AssemblyTest {
protected:
    // Joins manifest, including user and whether a date is set into one string. An order that was
    // never linked reads "-/-/false", and one linked to manifest 7 by the session user reads
    // "7/KORVA_APP/true".
    QString stamp(int p) const
    {
        return col(QString("SELECT coalesce(sequencial_romaneio::text, '-') || '/' || coalesce(usuario_inclusao_romaneio, "
                           "'-') || '/' || (data_inclusao_romaneio IS NOT NULL)::text FROM korva_ven.pedido "
                           "WHERE sequencial_pedido = %1")
                       .arg(p));
    }
};

// Only the middle order's customer is overdue, so each case shows that the answer about it decides
// that order alone, while the first and third are linked regardless.
TEST_F(AssemblyRoutineTest, SecondOfThreeOrdersOverdue)
{
    struct Case {
        const char* name;
        bool answer;
        bool connected, permitted;
        bool secondLinked;
        // Refusal messages expected. Only a login that connects without holding the permission
        // gives one; a failed login keeps the order out without this message.
        int refusals;
    };
    const Case cases[] = {
        {"No", false, false, false, false, 0},
        {"Yes, permitted", true, true, true, true, 0},
        {"Yes, not permitted", true, true, false, false, 1},
        {"Yes, login failed", true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manifest for each case, so positions start again at 1.
        const int r = romaneio();
        const int a = pedido(1, 11), b = pedido(2, 12), d = pedido(3, 13);
        ScriptedCheck check;
        check.answer = c.answer;
        check.login = {c.connected, c.permitted, "KORVA_GERENTE"};
        MontagemCarga m(*database, r, 1, check.ui());
        // The results come back in the order of the rows passed, which is why they are checked by
        // index below.
        const auto res = m.adicionaPedidos({linha(a, 1), linha(b, 2), linha(d, 3)});
        ASSERT_EQ(res.size(), 3u);
        EXPECT_EQ(res[0].resultado, Resultado::Vinculado);
        EXPECT_EQ(res[1].resultado == Resultado::Vinculado, c.secondLinked);
        EXPECT_EQ(res[2].resultado, Resultado::Vinculado);
        // Customers 1 and 3 raise no question; the single one belongs to customer 2.
        ASSERT_EQ(check.asked.size(), 1);
        EXPECT_EQ(check.asked[0], "O cliente \"2 - MERCADO DEVEDOR\" possui título vencido desde 10/01/2026. "
                                  "Confirma a inclusão deste pedido no Romaneio?");
        // The login is requested only after a yes, so the "No" case must leave the counter at 0.
        EXPECT_EQ(check.logins, c.answer ? 1 : 0);
        EXPECT_EQ(check.refused.size(), c.refusals);
        // refused[0] exists only when a refusal is expected, so the text is compared under this
        // condition.
        if (c.refusals) {
            EXPECT_EQ(check.refused[0], "O usuário informado não possue permissão para incluir Cliente Inadimplente na "
                                        "Montagem de Romaneio!");
        }
        EXPECT_EQ(stamp(a), QString("%1/KORVA_APP/true").arg(r));
        // The overdue order is stamped with the user who confirmed it, not with the session user
        // that the neighbouring orders carry.
        EXPECT_EQ(stamp(b), c.secondLinked ? QString("%1/KORVA_GERENTE/true").arg(r) : QString("-/-/false"));
        // A refused order leaves no gap: without order 12, order 13 takes position 2 instead of 3.
        EXPECT_EQ(carga(r), c.secondLinked ? "11:1 12:2 13:3" : "11:1 13:2");
        // The cases reuse the same order numbers, so each one clears the tables. Items refer to
        // their order and therefore go first.
        admin("DELETE FROM korva_ven.item_pedido; DELETE FROM korva_ven.pedido;");
    }
}

TEST_F(AssemblyRoutineTest, NoQuestionWhenTheCompanyDoesNotCheck)
{
    // With this parameter at 0, the same customer 2 that raises a question in the test above is
    // linked without one.
    admin("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
    const int r = romaneio();
    const int b = pedido(2, 12);
    ScriptedCheck check;
    MontagemCarga m(*database, r, 1, check.ui());
    EXPECT_EQ(m.adicionaPedidos({linha(b, 2)})[0].resultado, Resultado::Vinculado);
    EXPECT_TRUE(check.asked.isEmpty());
}

TEST_F(AssemblyRoutineTest, OrdersThatMovedStayOutAndAreNamed)
{
    const int r = romaneio(), outro = romaneio();
    const int a = pedido(1, 21), b = pedido(1, 22);
    // The order moves to the other manifest behind the routine's back, while the row passed below
    // still has a null romaneioListado.
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE sequencial_pedido = %2").arg(outro).arg(b));
    ScriptedCheck check;
    MontagemCarga m(*database, r, 1, check.ui());
    const auto res = m.adicionaPedidos({linha(a, 1), linha(b, 1)});
    EXPECT_EQ(res[0].resultado, Resultado::Vinculado);
    EXPECT_EQ(res[1].resultado, Resultado::ForaDoLugar);
    // The numbers are matched to the results by position, so both lists need the same order: index
    // 1 is out of place and gives "22".
    EXPECT_EQ(manifests::montagem::mensagemNaoVinculados(res, {"21", "22"}),
              "Não foram adicionados à carga porque já foram alterados por outro usuário: 22.");
    // The order stays where the other user put it. The update set only the manifest, and carga()
    // shows position 0 for it.
    EXPECT_EQ(carga(outro), "22:0");
}

TEST_F(AssemblyRoutineTest, SectorChecksEveryCustomerAndStampsOnlyWhatItLinks)
{
    const int r = romaneio();
    // Customers 1 and 2 both fall in sector 1 and customer 3 in sector 2, so one refusal can be
    // told apart from an unaffected sector.
    const int um = pedido(1, 31), dev = pedido(2, 32), tres = pedido(3, 33);
    // Already on this manifest under another user's name, to show below that linking its sector
    // does not stamp it again.
    const int antes = pedido(1, 34, "sequencial_romaneio, usuario_inclusao_romaneio", QString("%1, 'OUTRO'").arg(r));
    ScriptedCheck check;
    check.answer = false;
    MontagemCarga m(*database, r, 1, check.ui());
    // Sector 1 / city 1 holds the overdue customer 2: refused, the row stays out.
    auto res = m.adicionaSetores({LinhaSetor{db::Value(1), db::Value(1)}, LinhaSetor{db::Value(2), db::Value(2)}});
    EXPECT_EQ(res[0].resultado, Resultado::Recusado);
    EXPECT_EQ(res[1].resultado, Resultado::Vinculado);
    EXPECT_EQ(check.asked.size(), 1);
    // Customer 1 owes nothing, yet its order stays out too: a refused sector row is dropped as a
    // whole, not order by order.
    EXPECT_EQ(stamp(um), "-/-/false");
    EXPECT_EQ(stamp(tres), QString("%1/KORVA_APP/true").arg(r));
    // Confirmed: the overdue customer's orders carry the confirming user, the others the session's.
    check.answer = true;
    check.login = {true, true, "KORVA_GERENTE"};
    res = m.adicionaSetores({LinhaSetor{db::Value(1), db::Value(1)}});
    // The same sector row can be passed again after a refusal, since the first attempt left its
    // orders unlinked.
    EXPECT_EQ(res[0].resultado, Resultado::Vinculado);
    EXPECT_EQ(stamp(um), QString("%1/KORVA_APP/true").arg(r));
    EXPECT_EQ(stamp(dev), QString("%1/KORVA_GERENTE/true").arg(r));
    // This order was on the manifest before the sector was added, so it keeps its earlier user.
    EXPECT_EQ(col(QString("SELECT usuario_inclusao_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(antes)),
              "OUTRO");
}

TEST_F(AssemblyRoutineTest, DispatchWarningNamesOrdersWithLots)
{
    const int r = romaneio();
    const int a = pedido(1, 41, "sequencial_romaneio", QString::number(r));
    const int b = pedido(1, 42, "sequencial_romaneio", QString::number(r));
    // Only the first order's item gets a lot, and that alone must make the order count as
    // dispatched.
    admin(QString("INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, lote) "
                  "SELECT sequencial_item_pedido, 'L1' FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(a));
    ScriptedCheck check;
    MontagemCarga m(*database, r, 1, check.ui());
    // Both rows are passed but only the order with a lot comes back. The text below names it by
    // 41, the number given to pedido(), whereas linha() filled numeroPedido with the id.
    const auto numeros = m.pedidosExpedidos({linha(a, 1), linha(b, 1)});
    ASSERT_EQ(numeros.size(), 1u);
    EXPECT_EQ(manifests::montagem::avisoExpedidos(numeros).toStdString(),
              "Existem 1 pedidos selecionados com situação \"expedido/em expedição\".\rPedidos => 41\r"
              "Deseja remover esses pedidoS desse romaneio?\r\rOBSERVAÇÃO: Retirar esses pedidos não anulará a "
              "expedição dos mesmos que já se encontra baixado no estoque."s);
}

// 20 connections assemble their own manifests from the same 200 orders (single, sector and
// re-delivery links, some removing) through the routine the screen uses.
TEST_F(AssemblyRoutineTest, TwentyConnectionsAssembleConcurrently)
{
    // The customers generated below include number 2 for every fourth order, 50 of the 200. With
    // the check off, none of them raises a question during the run.
    admin("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
    std::vector<int> manifests, orders;
    for (int i = 0; i < 20; ++i)
        manifests.push_back(romaneio());
    // Holds the invoiced orders at the start; the threads draw on them as re-deliveries, and it is
    // not among the manifests compared at the end.
    const int antigo = romaneio();
    // Order numbers run from 1001 to 1200, so the condition "> 1180" below picks exactly the last
    // 20.
    admin("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, codigo_cliente, data_chegada) "
          "SELECT 1000 + g, 1, 'A', 1 + g % 4, korva.sysdate() FROM generate_series(1, 200) g");
    admin("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, quantidade_faturar, "
          "valor_unitario, tipo_unidade_medida) SELECT sequencial_pedido, 1, 1, 1, 1, 'U' FROM korva_ven.pedido");
    // Twenty invoiced orders on an old manifest with a return bulletin each.
    admin(QString("UPDATE korva_ven.pedido SET situacao = 'F', sequencial_romaneio = %1 WHERE numero_pedido > 1180").arg(antigo));
    admin("INSERT INTO korva_ven.boletim_ocorrencia_dev (sequencial_pedido, codigo_empresa, operacao) "
          "SELECT sequencial_pedido, 1, 'R' FROM korva_ven.pedido WHERE numero_pedido > 1180");
    const QString info = tdb->appConninfo();
    struct Rows { int pedido, cliente; db::Value boletim; };
    std::vector<Rows> livres, reentregas;
    {
        // The scope ends the query on the main connection before any thread starts.
        db::Query q(*database);
        // The left join keeps orders without a bulletin. Their null third field sends them to
        // livres (180 orders), and the other 20 go to reentregas.
        q.setSqlText("SELECT p.sequencial_pedido, p.codigo_cliente, b.id_boletim_ocorrencia_dev FROM korva_ven.pedido p "
                     "LEFT JOIN korva_ven.boletim_ocorrencia_dev b ON b.sequencial_pedido = p.sequencial_pedido");
        q.open();
        for (q.first(); !q.eof(); q.next())
            (q.field(2).isNull() ? livres : reentregas)
                .push_back({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).value()});
    }
    // Guards reported and errors, which all threads write. The vectors of orders and manifests
    // need no lock because the threads only read them.
    std::mutex mu;
    std::map<int, std::set<int>> reported;   // manifest -> orders it reported linked and not removed
    std::vector<std::string> errors;
    // Connections are made here (the registry of databases is not shared across threads).
    std::vector<std::unique_ptr<db::Database>> conns;
    // Each thread gets a connection of its own. afterConnect is assigned before open so that the
    // role is already set up when the connection is first used.
    for (int t = 0; t < 20; ++t) {
        conns.push_back(std::make_unique<db::Database>(QString("Conn%1").arg(t)));
        conns.back()->afterConnect = [](db::Database& d) { korva::test::enableAppRole(d); };
        conns.back()->open(info);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        // t is captured by value because the loop goes on changing it; everything else is shared
        // by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            try {
                db::Database& conn = *conns[size_t(t)];
                ScriptedCheck check;
                MontagemCarga m(conn, manifests[size_t(t)], 1, check.ui());
                // What this thread believes is on its manifest: orders reported linked, minus
                // those reported removed. It is compared with the table at the end.
                std::set<int> mine;
                // A fixed seed per thread repeats the same choices on each run; only the
                // interleaving of the threads varies.
                QRandomGenerator rng(quint32(1000 + t));
                for (int round = 0; round < 4; ++round) {
                    std::vector<LinhaPedido> sel;
                    // Picks are made with replacement, so the same order can appear twice in one
                    // selection, besides being chosen by other threads at the same moment.
                    for (int k = 0; k < 15; ++k) {
                        const Rows& r = livres[size_t(rng.bounded(int(livres.size())))];
                        sel.push_back(linha(r.pedido, r.cliente));
                    }
                    const auto res = m.adicionaPedidos(sel);
                    // Orders are taken from every result without looking at its outcome, so
                    // pedidos must hold only orders that were really linked.
                    for (const auto& x : res)
                        mine.insert(x.pedidos.begin(), x.pedidos.end());
                    std::vector<LinhaPedido> re;
                    const Rows& rr = reentregas[size_t(rng.bounded(int(reentregas.size())))];
                    re.push_back(linha(rr.pedido, rr.cliente, {}, rr.boletim));
                    for (const auto& x : m.adicionaReentregas(re))
                        mine.insert(x.pedidos.begin(), x.pedidos.end());
                    // Threads 0, 5, 10 and 15 also link whole sectors, alternating between 1 and 2
                    // from round to round, which makes them compete with the single-order links.
                    if (t % 5 == 0)
                        for (const auto& x : m.adicionaSetores({LinhaSetor{db::Value(1 + round % 2), db::Value(1 + round % 2)}}))
                            mine.insert(x.pedidos.begin(), x.pedidos.end());
                    if (t % 3 == 0 && !mine.empty()) {
                        std::vector<LinhaPedido> rem;
                        int n = 0;
                        // Takes every second order of the sorted set: of five, the first, third
                        // and fifth. mine is not changed while it is being walked.
                        for (int p : mine)
                            if (n++ % 2 == 0) {
                                const bool re = std::any_of(reentregas.begin(), reentregas.end(),
                                                            [p](const Rows& x) { return x.pedido == p; });
                                // Stays null for an ordinary order; a re-delivery must be removed
                                // together with the bulletin it was linked under.
                                db::Value bol;
                                for (const Rows& x : reentregas)
                                    if (x.pedido == p)
                                        bol = x.boletim;
                                rem.push_back(linha(p, 1, {}, re ? bol : db::Value()));
                            }
                        // Only the ids that remove() returns leave the set, so an order it did not
                        // remove is still expected on the manifest.
                        for (double p : m.remove(rem))
                            mine.erase(int(p));
                    }
                }
                std::lock_guard<std::mutex> l(mu);
                reported[manifests[size_t(t)]] = mine;
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the whole process, so it is
                // kept as text and reported after the join.
                std::lock_guard<std::mutex> l(mu);
                errors.push_back(e.what());
            }
        });
    }
    // After the joins no thread is writing, so reported and errors are read without the lock.
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (int r : manifests) {
        SCOPED_TRACE(r);
        QStringList expected;
        for (int p : reported[r])
            expected << QString::number(p);
        // Compares as numbers to match the ORDER BY of the query; as text, "10" would come before
        // "9".
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        // Fails both when an order reported linked is missing and when one is present that no call
        // reported, including one that another manifest took over.
        EXPECT_EQ(col(QString("SELECT coalesce(string_agg(sequencial_pedido::text, ' ' ORDER BY sequencial_pedido), '') "
                              "FROM korva_ven.pedido WHERE sequencial_romaneio = %1").arg(r)),
                  expected.join(' '));
        // no repeated position among the approved orders (re-deliveries keep theirs)
        EXPECT_EQ(col(QString("SELECT count(*) = count(DISTINCT ordem_carregamento) FROM korva_ven.pedido "
                              "WHERE sequencial_romaneio = %1 AND situacao = 'A'").arg(r)),
                  "t") << carga(r).toStdString();
    }
    // Several threads may link the same re-delivery, yet each pair of bulletin and order may have
    // at most one control row.
    EXPECT_EQ(col("SELECT count(*) FROM (SELECT id_boletim_ocorrencia_dev, sequencial_pedido FROM "
                  "korva_ven.controle_pedido_entregas GROUP BY 1, 2 HAVING count(*) > 1) d"),
              "0");
}

} // namespace korva::test

// The stock the reservation dialogs offer and the reservation writers, against the database: one
// box per rule that keeps a box out, the pallets' free boxes, the search, the pallet walk, a box
// or pallet taken meanwhile skipped and named, a reservation whole or not at all, the wait for a
// pallet's lock, and 20 connections reserving boxes and pallets of one product at once.
#include "orders/items/reserva_sql.h"
#include "tests/orders/reserva_fixture.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_db.h"
#include <barrier>
#include <random>
#include <set>
#include <thread>

using namespace korva;
using namespace korva::orders::items;

namespace {

class ReservaEstoque : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        admin("INSERT INTO korva_ven.parametros (codigo_empresa) VALUES (1);"
              "INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (1, 'P1', 'PICANHA'),"
              " (2, 'P2', 'MIUDOS');"
              "UPDATE korva_ven.produto SET principal = 0 WHERE sequencial_produto = 2;"
              "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade)"
              " VALUES (1, 101, 1, 20), (2, 101, 1, 20);" +
              test::estoqueReserva());
    }
    // Column `coluna` of the dialog's query for the product, in its order (search text optional).
    QStringList oferta(const QStringList& sql, const QString& filtro, const char* coluna, int produto = 1,
                       const QString& pesquisa = {})
    {
        db::Query q;
        QStringList s = sql;
        if (!pesquisa.isEmpty())
            s[s.indexOf(sql::kFiltroReserva)] = filtro;
        q.setSql(s);
        q.paramByName("SEQUENCIAL_PRODUTO").setValue(db::Value(produto));
        if (!pesquisa.isEmpty())
            q.paramByName("PESQUISA").setValue(db::Value("%" + pesquisa + "%"));
        q.open();
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << q.valueAt(i, q.fieldByName(coluna).index()).toString();
        return r;
    }
    QStringList caixas(const QString& pesquisa = {}, int produto = 1)
    {
        return oferta(sql::caixasLivres(), sql::filtroCaixa(), "NUMERO_CAIXA", produto, pesquisa);
    }
    QStringList pallets(const char* coluna = "ID_PALLET", const QString& pesquisa = {})
    {
        return oferta(sql::palletsLivres(), sql::filtroPallet(), coluna, 1, pesquisa);
    }
    QString reservasPallet(int item = 1)
    {
        return adminScalar(QString("SELECT string_agg(id_pallet || '=' || quantidade_reservada, ' ' ORDER BY id_item_reserva_pallet)"
                                   " FROM korva_ven.item_reserva_pallet WHERE sequencial_item_pedido = %1").arg(item));
    }
    QString reservasCaixa(int item = 1)
    {
        return adminScalar(QString("SELECT string_agg(id_lote_entrada::text, ' ' ORDER BY id_item_reserva_caixa)"
                                   " FROM korva_ven.item_reserva_caixa WHERE sequencial_item_pedido = %1").arg(item));
    }
    static sql::CaixaEscolhida caixa(qint64 k) { return {k, k / 100, QString::number(k).rightJustified(6, '0')}; }
};

// Every rule of the dialogs keeps out exactly its box; the boxes beside them stay offered.
TEST_F(ReservaEstoque, OneBoxPerRuleIsNotOffered)
{
    admin(test::pallet(100, 1) + test::pallet(101, 1) + test::pallet(102, 1, 12) + test::pallet(103, 1, 13) +
          test::pallet(104, 1, 14) + test::pallet(105, 1) + test::pallet(106, 1) + test::pallet(107, 1) +
          test::pallet(108, 1) + test::pallet(109, 1, 11) + R"SQL(
UPDATE korva_pcp.pallet SET situacao = 'X' WHERE id_pallet = 101;
UPDATE korva_pcp.pallet SET situacao = 'I', id_endereco_almoxarifado = NULL WHERE id_pallet = 108;
UPDATE korva_pcp.lote_entrada SET id_endereco_almoxarifado = 15 WHERE id_pallet = 108;
INSERT INTO korva_ven.lote_separacao_ocorrencia (id_pallet, data_estorno) VALUES (105, NULL), (106, localtimestamp);
INSERT INTO korva_ven.item_reserva_pallet (sequencial_item_pedido, id_pallet, quantidade_reservada) VALUES (2, 107, 1);
-- more boxes on pallet 100, each kept out by one rule of its own
INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet, data_impressa, data_etiqueta,
                                    data_producao, expedido, cancelado)
  VALUES (10002, '010002', 1, 100, NULL, NULL, localtimestamp - interval '23 hours', 0, 0),
         (10003, '010003', 1, 100, NULL, NULL, localtimestamp - interval '3 days', 1, 0),
         (10004, '010004', 1, 100, NULL, NULL, localtimestamp - interval '3 days', 0, 1),
         (10005, '010005', 1, 100, NULL, NULL, localtimestamp - interval '3 days', 0, 0),
         (10006, '010006', 1, 100, NULL, localtimestamp - interval '25 hours', localtimestamp, 0, 0),
         (10007, '010007', 1, 100, localtimestamp, NULL, localtimestamp - interval '3 days', 0, 0),
         (10008, '010008', 1, 100, NULL, NULL, NULL, 0, 0),
         (10009, '010009', 2, 100, NULL, NULL, localtimestamp - interval '3 days', 0, 0);
INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada, data_cancelamento) VALUES (2, 10005, localtimestamp);
)SQL");
    struct Caso { const char* caixa; bool oferecida; const char* porque; } casos[] = {
        {"010001", true, "a box of its own, produced 3 days ago"},
        {"010002", false, "younger than the product's 24 hours of incubation"},
        {"010003", false, "shipped"},
        {"010004", false, "cancelled"},
        {"010005", false, "reserved as a box (the reservation was cancelled, it still counts)"},
        {"010006", true, "the label's date (25 hours ago) comes before the production's"},
        {"010007", false, "the printed date (now) comes first"},
        {"010008", false, "without any production date"},
        {"010101", false, "pallet not in stock ('X')"},
        {"010201", false, "cold room not for sale"},
        {"010301", false, "the company's separation cold room"},
        {"010401", false, "a warehouse of a company without parameters"},
        {"010501", false, "pallet with an open separation occurrence"},
        {"010601", true, "pallet whose separation occurrence was reversed"},
        {"010701", false, "pallet reserved"},
        {"010801", true, "pallet 'I' without an address: the box's own address"},
        {"010901", true, "beside the others on address 11"},
    };
    const QStringList oferecidas = caixas();
    for (const Caso& c : casos)
        EXPECT_EQ(oferecidas.contains(c.caixa), c.oferecida) << c.caixa << ": " << c.porque;
    EXPECT_EQ(caixas({}, 2), QStringList()) << "a product that is not a main product";
    // sorted by production date (oldest first), then address
    EXPECT_EQ(oferecidas, QStringList({"010001", "010601", "010901", "010801", "010006"}));
    // the same rules for the pallets
    EXPECT_EQ(pallets(), QStringList({"100", "106", "109", "108"}));
}

TEST_F(ReservaEstoque, PalletsShowTheirFreeBoxesAndSearchesKeepWhatContainsTheText)
{
    admin(test::pallet(12, 5) + test::pallet(120, 3, 15, 4) + test::pallet(7, 2, 11, 5) +
          "INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada) VALUES (2, 1201);");
    EXPECT_EQ(pallets(), QStringList({"7", "120", "12"}));
    EXPECT_EQ(pallets("DISPONIVEL"), QStringList({"2", "3", "4"})) << "a box reserved alone is not free";
    // a product moved by lot counts each box's QUANTIDADE
    admin("UPDATE korva_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto = 1;"
          "UPDATE korva_pcp.lote_entrada SET quantidade = 10 WHERE id_pallet = 7");
    EXPECT_EQ(pallets("DISPONIVEL"), QStringList({"20", "3", "4"}));
    EXPECT_EQ(pallets("ID_PALLET", "12"), QStringList({"120", "12"}));
    EXPECT_EQ(caixas("12"), QStringList({"012001", "012002", "012003", "001202", "001203", "001204", "001205"}));
    EXPECT_EQ(caixas("0701"), QStringList({"000701"}));
}

// The walk of the pallet dialog: 12 and 12 for an item of 20 reserve 12 and 8; with 20 already
// reserved nothing more is reserved.
TEST_F(ReservaEstoque, PalletsOfTwelveAndTwelveForTwentyReserveTwelveAndEight)
{
    admin(test::pallet(31, 12) + test::pallet(32, 12) + test::pallet(33, 12));
    sql::ResultadoPallets r = sql::reservaPallets(*database, db::Value(1), db::Value(1), 20, {31, 32, 33});
    ASSERT_EQ(r.reservas.size(), 2u);
    EXPECT_EQ(reservasPallet(), "31=12 32=8");
    EXPECT_TRUE(r.tomados.empty());
    r = sql::reservaPallets(*database, db::Value(1), db::Value(1), 20, {33});
    EXPECT_TRUE(r.reservas.empty());
    EXPECT_EQ(reservasPallet(), "31=12 32=8");
    // a box reserved alone counts for the item too: 20 units with 3 boxes leave 17
    admin("INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada) VALUES (2, 3301), (2, 3302), (2, 3303)");
    sql::reservaCaixas(*database, db::Value(2), db::Value(1), {});
    r = sql::reservaPallets(*database, db::Value(2), db::Value(1), 20, {33});
    EXPECT_EQ(reservasPallet(2), "33=9") << "pallet 33 has 9 boxes left free, less than the 17 missing";
}

// What another user took between the listing and "&Reservar" is skipped and named; the rest is
// reserved in the dialog's order.
TEST_F(ReservaEstoque, WhatWasTakenMeanwhileIsSkippedAndNamed)
{
    admin(test::pallet(41, 12) + test::pallet(42, 12) + test::pallet(43, 12) + test::pallet(44, 3));
    // meanwhile: a box of 41 reserved alone, pallet 42 reserved whole, a box of 43 shipped, 44 sent to separation
    admin("INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada) VALUES (2, 4105);"
          "INSERT INTO korva_ven.item_reserva_pallet (sequencial_item_pedido, id_pallet, quantidade_reservada) VALUES (2, 42, 12);"
          "UPDATE korva_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 4301;"
          "INSERT INTO korva_ven.lote_separacao_ocorrencia (id_pallet) VALUES (44)");
    const sql::ResultadoCaixas c =
        sql::reservaCaixas(*database, db::Value(1), db::Value(1), {caixa(4302), caixa(4105), caixa(4201), caixa(4301), caixa(4106), caixa(4401)});
    EXPECT_EQ(c.tomadas, QStringList({"004105", "004201", "004301", "004401"}));
    EXPECT_EQ(reservasCaixa(), "4302 4106") << "in the dialog's order";
    EXPECT_EQ(mensagemCaixasTomadas(c.tomadas).toStdString(),
              "As caixas abaixo foram reservadas ou retiradas do estoque por outro usuário e não entraram nesta reserva:\r\n"
              "004105, 004201, 004301, 004401");
    // pallet 42 is taken, 44 is in separation: the walk goes on to 41 and 43 (10 free each) for
    // the 18 missing (20 less the 2 boxes reserved above)
    const sql::ResultadoPallets p = sql::reservaPallets(*database, db::Value(1), db::Value(1), 20, {42, 44, 41, 43});
    EXPECT_EQ(p.tomados, std::vector<qint64>({42, 44}));
    EXPECT_EQ(reservasPallet(), "41=10 43=8");
    const QString somente = QString::fromStdString(mensagemPalletsTomados(p.tomados).toStdString());
    EXPECT_TRUE(somente.endsWith("\r\n42, 44")) << somente.toStdString();
}

// A failure inside a reservation leaves nothing of it stored.
TEST_F(ReservaEstoque, AReservationCommitsWholeOrNotAtAll)
{
    admin(test::pallet(51, 4) + test::pallet(52, 4) +
          "CREATE FUNCTION korva_ven.falha_reserva() RETURNS trigger LANGUAGE plpgsql AS $$"
          " BEGIN IF NEW.id_lote_entrada = 5203 OR NEW.id_pallet = 52 THEN RAISE EXCEPTION 'falhou'; END IF; RETURN NEW; END $$;"
          "CREATE TRIGGER falha_caixa BEFORE INSERT ON korva_ven.item_reserva_caixa FOR EACH ROW EXECUTE FUNCTION korva_ven.falha_reserva();"
          "CREATE TRIGGER falha_pallet BEFORE INSERT ON korva_ven.item_reserva_pallet FOR EACH ROW EXECUTE FUNCTION korva_ven.falha_reserva();");
    EXPECT_THROW(sql::reservaCaixas(*database, db::Value(1), db::Value(1), {caixa(5101), caixa(5102), caixa(5203)}),
                 std::exception);
    EXPECT_THROW(sql::reservaPallets(*database, db::Value(1), db::Value(1), 20, {51, 52}), std::exception);
    EXPECT_EQ(reservasCaixa(), "");
    EXPECT_EQ(reservasPallet(), "");
    EXPECT_FALSE(database->inTransaction());
}

// A pallet locked by another user's reservation: the box reservation waits for it and, after the
// wait, finds the pallet reserved and skips its box.
TEST_F(ReservaEstoque, ABoxReservationWaitsForItsPalletsLockAndChecksAgain)
{
    admin(test::pallet(61, 4));
    test::PgSession outra = test::PgSession::app(*tdb);
    ASSERT_TRUE(outra.run("BEGIN"));
    ASSERT_TRUE(outra.run("SELECT 1 FROM korva_pcp.pallet WHERE id_pallet = 61 FOR UPDATE")) << outra.error().toStdString();
    ASSERT_TRUE(outra.run("INSERT INTO korva_ven.item_reserva_pallet (sequencial_item_pedido, id_pallet, quantidade_reservada)"
                          " VALUES (2, 61, 4)"));
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        outra.run("COMMIT");
    });
    const auto inicio = std::chrono::steady_clock::now();
    const sql::ResultadoCaixas r = sql::reservaCaixas(*database, db::Value(1), db::Value(1), {caixa(6101), caixa(6102)});
    const auto esperou = std::chrono::steady_clock::now() - inicio;
    confirma.join();
    EXPECT_GE(esperou, std::chrono::milliseconds(300)) << "the reservation did not wait for the pallet's lock";
    EXPECT_TRUE(r.reservadas.empty());
    EXPECT_EQ(r.tomadas, QStringList({"006101", "006102"}));
    EXPECT_EQ(reservasCaixa(), "");
}

// 20 connections reserve boxes and pallets of one product at once through the dialogs' routines,
// half of them boxes directly, half whole pallets (some of the same boxes): no box ends reserved
// twice, every reservation reported is stored (and nothing else), and whatever was reported as
// taken was indeed reserved by another connection.
TEST_F(ReservaEstoque, TwentyConnectionsNeverReserveABoxTwice)
{
    const int palletsN = 10, porPallet = 12, conexoes = 20;
    QString estoque;
    for (int p = 1; p <= palletsN; ++p)
        estoque += test::pallet(700 + p, porPallet);
    admin(estoque + QString("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                            " quantidade) SELECT 100 + g, 101, 1, 20 FROM generate_series(1, %1) g;").arg(conexoes));
    std::vector<std::unique_ptr<db::Database>> conns;
    for (int t = 0; t < conexoes; ++t) {
        conns.push_back(std::make_unique<db::Database>(QString("Reserva%1").arg(t)));
        conns.back()->afterConnect = [](db::Database& d) { test::enableAppRole(d); };
        conns.back()->open(tdb->appConninfo());
    }
    std::vector<sql::ResultadoCaixas> rc(conexoes);
    std::vector<sql::ResultadoPallets> rp(conexoes);
    std::vector<std::string> erros(conexoes);
    std::barrier largada(conexoes);
    std::vector<std::thread> threads;
    for (int t = 0; t < conexoes; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 sorte(unsigned(t) * 7919u + 17u);
            const db::Value item(100 + t + 1);
            try {
                if (t % 2 == 0) {
                    std::vector<sql::CaixaEscolhida> escolha;
                    std::set<qint64> vistas;
                    while (escolha.size() < 15) {
                        const qint64 k = (700 + 1 + qint64(sorte() % palletsN)) * 100 + 1 + qint64(sorte() % porPallet);
                        if (vistas.insert(k).second)
                            escolha.push_back(caixa(k));
                    }
                    largada.arrive_and_wait();
                    rc[size_t(t)] = sql::reservaCaixas(*conns[size_t(t)], item, db::Value(1), escolha);
                } else {
                    std::vector<qint64> escolha;
                    while (escolha.size() < 3) {
                        const qint64 p = 700 + 1 + qint64(sorte() % palletsN);
                        if (std::find(escolha.begin(), escolha.end(), p) == escolha.end())
                            escolha.push_back(p);
                    }
                    largada.arrive_and_wait();
                    rp[size_t(t)] = sql::reservaPallets(*conns[size_t(t)], item, db::Value(1), 20, escolha);
                }
            } catch (const std::exception& e) {
                erros[size_t(t)] = e.what();
            }
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < conexoes; ++t)
        ASSERT_EQ(erros[size_t(t)], "") << "connection " << t;

    // no box twice: no box reserved alone twice, no pallet reserved twice, and a pallet reserved
    // after some of its boxes were reserved alone only for the boxes it still had free
    EXPECT_EQ(adminScalar("SELECT count(*) FROM (SELECT id_lote_entrada FROM korva_ven.item_reserva_caixa"
                          " GROUP BY id_lote_entrada HAVING count(*) > 1) x"), "0");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM (SELECT id_pallet FROM korva_ven.item_reserva_pallet"
                          " GROUP BY id_pallet HAVING count(*) > 1) x"), "0");
    EXPECT_EQ(adminScalar(QString("SELECT count(*) FROM korva_ven.item_reserva_pallet rp"
                                  " WHERE rp.quantidade_reservada + (SELECT count(*) FROM korva_ven.item_reserva_caixa rc"
                                  " JOIN korva_pcp.lote_entrada le ON le.id_lote_entrada = rc.id_lote_entrada"
                                  " WHERE le.id_pallet = rp.id_pallet) > %1").arg(porPallet)),
              "0");
    // a box reserved alone was reserved before its pallet: the pallet's reservation leaves it out
    EXPECT_NE(adminScalar("SELECT count(*) FROM korva_ven.item_reserva_pallet"), "0");
    // what each connection reported is exactly what is stored for its item
    int reservadas = 0;
    for (int t = 0; t < conexoes; ++t) {
        QStringList esperado;
        if (t % 2 == 0) {
            for (qint64 k : rc[size_t(t)].reservadas)
                esperado << QString::number(k);
            EXPECT_EQ(reservasCaixa(100 + t + 1), esperado.join(' ')) << "connection " << t;
            EXPECT_EQ(rc[size_t(t)].reservadas.size() + size_t(rc[size_t(t)].tomadas.size()), 15u);
            reservadas += int(rc[size_t(t)].reservadas.size());
        } else {
            qint64 total = 0;
            for (const ReservaPallet& r : rp[size_t(t)].reservas) {
                esperado << QString("%1=%2").arg(r.pallet).arg(r.quantidade);
                total += r.quantidade;
            }
            EXPECT_EQ(reservasPallet(100 + t + 1), esperado.join(' ')) << "connection " << t;
            EXPECT_LE(total, 20);
            reservadas += int(rp[size_t(t)].reservas.size());
        }
    }
    EXPECT_GT(reservadas, 0);
    // a box reported as taken is reserved by someone (it was free when the connections started)
    for (int t = 0; t < conexoes; t += 2)
        for (const QString& n : rc[size_t(t)].tomadas)
            EXPECT_EQ(adminScalar(QString("SELECT count(*) FROM korva_pcp.lote_entrada le WHERE le.numero_caixa = '%1' AND"
                                          " (EXISTS (SELECT 1 FROM korva_ven.item_reserva_caixa rc WHERE rc.id_lote_entrada = le.id_lote_entrada)"
                                          "  OR EXISTS (SELECT 1 FROM korva_ven.item_reserva_pallet rp WHERE rp.id_pallet = le.id_pallet))").arg(n)),
                      "1") << n.toStdString();
}

} // namespace

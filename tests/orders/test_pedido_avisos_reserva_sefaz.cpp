// The order list's routines around an order: the warnings of a new order, the reserved
// invoice number (also two saves reserving one number at once) and the registry situation of
// a client against a fake registry manager on 127.0.0.1 (codes, failures, a slow answer that
// holds no row of the save).
#include "orders/lista/avisos_reserva_sefaz_rules.h"
#include "core/U_SEFAZ.h"
#include "platform/db/database.h"
#include "tests/orders/pedido_chain_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/pg_session.h"
#include <QElapsedTimer>
#include <thread>

using namespace korva;
using korva::test::FakeHttpServer;
using korva::test::HeaderChain;
namespace rules = korva::orders::rules;

namespace {

// Runs the order list's warnings, invoice number reservation and client registry query against a
// test database and a local fake HTTP server. cadastro() builds the registry's XML answer, the
// fixture points the company's parameters at the fake server, and each test then calls the rules
// and reads the resulting rows back through SQL. Warnings are gathered in a vector and refusals
// arrive as PedidoRecusado exceptions. The concurrency tests use a second database session to hold
// or take what the save needs, so there the order of transactions, commits and answers is what is
// being tested.
QString cadastro(const QString& stat, const QString& sit)
{
    // One test compares the stored file with the text of this function, so the answer must be kept
    // exactly as sent, without reformatting.
    return "<retConsCad><infCons><cStat>" + stat + "</cStat><xMotivo>motivo</xMotivo><infCad><IE>1</IE><cSit>" + sit +
           "</cSit><xNome>X</xNome><UF>MS</UF></infCad></infCons></retConsCad>";
}

class ListaPedidoRotinas : public HeaderChain {
protected:
    FakeHttpServer server;
    core::TF_SEFAZ sefaz;
    std::vector<QString> avisos;
    // Appends to avisos and never empties it, so a test that calls a rule several times has to
    // clear the vector between its checks.
    rules::Avisa avisa = [this](const QString& t) { avisos.push_back(t); };

    void SetUp() override
    {
        // The base set-up has to come first, because the statements below update rows that must
        // already exist.
        HeaderChain::SetUp();
        // The port is filled in from the running server. The client is made tipo_pessoa J because
        // an individual (F) is enabled without any query, which would leave the registry tests
        // with nothing to exercise.
        admin(QString("UPDATE korva_fis.empresa SET cgc = '11222333000181';"
                      "INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)"
                      " VALUES (1, '127.0.0.1', '%1', 'G', 'u', 'p');"
                      "UPDATE korva_fin.cliente SET tipo_pessoa = 'J', cgc = '11222333000272';"
                      "UPDATE korva_rh.funcionario SET id_entidade = 500;")
                  .arg(server.port()));
        // Well below the 3000 ms delay of the slow-answer test, so that test ends by timeout
        // rather than by a late answer.
        sefaz.readTimeoutMs = 1500;
    }
    void responde(const QByteArray& corpo, int status = 200, int atrasoMs = 0)
    {
        // Captures by value because the handler is called after responde() has returned and its
        // parameters are gone.
        server.setHandler([=](const FakeHttpServer::Request&) {
            FakeHttpServer::Response r;
            r.body = corpo;
            r.status = status;
            r.delayMs = atrasoMs;
            return r;
        });
    }
    QString situacao(double cliente = 7) { return rules::ConsultaSituacaoSefazCliente(1, cliente, rules::consultaPeloRegistro(sefaz)); }
    QString linhas(const char* tabela) { return scalar(QString("SELECT count(*) FROM %1").arg(tabela)); }
};

TEST_F(ListaPedidoRotinas, PendingOrdersOfEarlierDaysGiveTheDaysOfTheNearestCancellation)
{
    // The three switches are, in order, the pending-order warning, the future-delivery warning and
    // automatic cancellation, which adds the sentence with the number of days.
    const rules::ParametrosAvisos alerta{1, 0, 1};
    rules::verificaPedidoPedentes(alerta, 1, avisa);
    ASSERT_EQ(avisos.size(), 1u) << "order 101 of an earlier day, long past its cancellation";
    const QString texto = "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    // A cancellation date already in the past is reported as 0 days, not as a negative number.
    EXPECT_EQ(avisos[0], texto + " Não havendo atualizações o pedido será cancelado em 0 dias!");

    // The agent's 3 days override the company's 5: order 102, due today, has 3 days left and order
    // 101, due tomorrow, has 4. Order 103 was due nine days ago and would pull the figure down to
    // 0 if orders issued today were counted.
    admin("UPDATE korva_ven.pedido SET data_entrega = CURRENT_DATE + 1 WHERE sequencial_pedido = 101;"
          "UPDATE korva_ven.parametros SET dias_cancelamento_pedido = 5;"
          "INSERT INTO korva_ven.pedido (sequencial_pedido, codigo_empresa, situacao, data_emissao, data_entrega, codigo_representante)"
          "  VALUES (102, 1, 'E', CURRENT_DATE - 2, CURRENT_DATE, 1), (103, 1, 'E', CURRENT_DATE, CURRENT_DATE - 9, 1);"
          "INSERT INTO korva_ven.parametros_excecao_agente_can (codigo_representante, codigo_empresa, dias_cancelamento)"
          "  VALUES (1, 1, 3)");
    avisos.clear();
    rules::verificaPedidoPedentes(alerta, 1, avisa);
    EXPECT_EQ(avisos, std::vector<QString>{texto + " Não havendo atualizações o pedido será cancelado em 3 dias!"})
        << "the agent's own days; the nearest of 102 (3) and 101 (4); 103 is of today";
    avisos.clear();
    rules::verificaPedidoPedentes({1, 0, 0}, 1, avisa);
    EXPECT_EQ(avisos, std::vector<QString>{texto}) << "without automatic cancellation";
    avisos.clear();
    // Without a WHERE, this puts every order in a manifest, so none is left to warn about.
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 1");
    rules::verificaPedidoPedentes(alerta, 1, avisa);
    rules::verificaPedidoPedentes({0, 0, 1}, 1, avisa);
    EXPECT_TRUE(avisos.empty()) << "orders in a manifest, or the warning off";
}

TEST_F(ListaPedidoRotinas, OrdersOfEarlierDaysForAFutureDeliveryWarn)
{
    rules::verificaPedidoEntregaFutura({0, 1, 0}, 1, avisa);
    EXPECT_TRUE(avisos.empty());
    // The warning needs both halves, an order created before today and a delivery still ahead; the
    // two calls that follow share this data and differ in the switch alone.
    admin("UPDATE korva_ven.pedido SET data_criacao = CURRENT_DATE - 1, data_entrega = CURRENT_DATE + 3");
    rules::verificaPedidoEntregaFutura({0, 0, 0}, 1, avisa);
    EXPECT_TRUE(avisos.empty()) << "the company does not warn";
    rules::verificaPedidoEntregaFutura({0, 1, 0}, 1, avisa);
    EXPECT_EQ(avisos, std::vector<QString>{"Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, "
                                           "verifique os pedidos para evitar futuros problemas!"});
}

TEST_F(ListaPedidoRotinas, AReservedNumberIsOneOrdersReplacedOnReSaveAndRemovedWhenCleared)
{
    // The members are the order, the company, the series and the number, in that order.
    const rules::NumeroReservado n{db::Value(101), db::Value(1), db::Value("1"), db::Value(55)};
    rules::geraRegistroNumeroReservado(n);
    // A second row would show up in the aggregate below as a second entry after a semicolon.
    rules::geraRegistroNumeroReservado(n);
    EXPECT_EQ(scalar("SELECT string_agg(concat(serie, '/', numero_inicial, '/', numero_final, '/', motivo, '/', usuario_criacao,"
                     " '/', codigo_empresa), ';') FROM korva_mat.inutilizacao_nfe"),
              "1/55/55/Numeração Reservada para o Pedido 101/KORVA_APP/1")
        << "saved again: its own row replaced";
    // Same series and number, different order: the refusal has to name order 101, the holder.
    // ADD_FAILURE catches the case where no exception is thrown.
    try {
        rules::geraRegistroNumeroReservado({db::Value(102), db::Value(1), db::Value("1"), db::Value(55)});
        ADD_FAILURE() << "another order's number";
    } catch (const PedidoRecusado& r) {
        EXPECT_EQ(r.recusa, aviso("Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 101! Verifique!"));
    }
    // Number 0 stands for a cleared field. The call no longer carries 55, so the row to remove has
    // to be found through the order.
    rules::geraRegistroNumeroReservado({db::Value(101), db::Value(1), db::Value("1"), db::Value(0)});
    EXPECT_EQ(linhas("korva_mat.inutilizacao_nfe"), "0") << "a cleared number removes the reservation";
}

TEST_F(ListaPedidoRotinas, TwoSavesReservingOneNumberAtOnceLeaveOneReservation)
{
    // Another save has reserved 1/77 and not committed yet; this one waits for it, then is refused.
    test::PgSession outro = test::PgSession::app(*tdb);
    ASSERT_TRUE(outro.run("BEGIN"));
    // PostgreSQL does not show an uncommitted row to other sessions, so a plain read by this save
    // cannot see that 77 is taken until the commit below.
    ASSERT_TRUE(outro.run("INSERT INTO korva_mat.inutilizacao_nfe (id_inutilizacao_nfe, serie, numero_inicial, numero_final, motivo,"
                          " sequencial_pedido) VALUES (900, '1', 77, 77, 'Numeração Reservada para o Pedido 102', 102)"))
        << outro.error().toStdString();
    // The commit needs its own thread, as the main one is blocked in the reservation until the
    // other session finishes.
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        outro.run("COMMIT");
    });
    database->startTransaction();
    QElapsedTimer t;
    t.start();
    std::optional<PedidoRecusa> r;
    try {
        rules::verificaNumeroReservado({db::Value(101), db::Value(1), db::Value("1"), db::Value(77)});
        rules::gravaNumeroReservado({db::Value(101), db::Value(1), db::Value("1"), db::Value(77)});
    } catch (const PedidoRecusado& e) {
        r = e.recusa;
    }
    // The thread uses outro by reference, so it must end before the session is used or destroyed,
    // and a std::thread destroyed while still joinable terminates the program.
    commit.join();
    database->rollback();
    EXPECT_GE(t.elapsed(), 300) << "it waited for the other save";
    EXPECT_EQ(r, aviso("Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 102! Verifique!"));
    // After the rollback the table must hold the row of order 102 alone, with no trace of the
    // refused attempt.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido::text, ',') FROM korva_mat.inutilizacao_nfe WHERE numero_inicial = 77"),
              "102");
}

TEST_F(ListaPedidoRotinas, TheRegistrysCodesGiveTheSituationAndItsRows)
{
    // ocorrencias and bloqueios are the row counts expected after one query, starting from empty
    // tables.
    struct Caso {
        QByteArray corpo;
        int status;
        const char* situacao;
        int ocorrencias, bloqueios;
    };
    const Caso casos[] = {
        {cadastro("111", "1").toUtf8(), 200, "H", 1, 0},   // 0: active
        {cadastro("111", "0").toUtf8(), 200, "B", 1, 1},   // 1: inactive
        {cadastro("259", "").toUtf8(), 200, "H", 1, 0},    // -1: not a taxpayer in the state
        {"falha", 500, "N", 0, 0},                          // an error of the manager: not checked
    };
    for (const Caso& c : casos) {
        // The same client is queried in every case, so the cache is emptied along with the result
        // tables; an answer kept from one case could otherwise stand in for the next.
        admin("DELETE FROM korva_fin.ocorrencia_cliente; DELETE FROM korva_fin.historico_bloqueio_cliente; DELETE FROM korva.cache_cadastro");
        responde(c.corpo, c.status);
        EXPECT_EQ(situacao(), c.situacao) << c.corpo.toStdString();
        EXPECT_EQ(linhas("korva_fin.ocorrencia_cliente"), QString::number(c.ocorrencias)) << c.corpo.toStdString();
        EXPECT_EQ(linhas("korva_fin.historico_bloqueio_cliente"), QString::number(c.bloqueios)) << c.corpo.toStdString();
    }
    // The rows of an inactive answer.
    admin("DELETE FROM korva_fin.ocorrencia_cliente; DELETE FROM korva.cache_cadastro");
    responde(cadastro("111", "0").toUtf8());
    EXPECT_EQ(situacao(), "B");
    // The file is compared inside the database, with dollar quoting so the XML needs no escaping,
    // and a match prints as the final t. The file name joins the client's cgc and the current
    // date.
    EXPECT_EQ(scalar("SELECT concat(tipo_consulta, '/', tipo_ocorrencia, '/', historico, '/', usuario, '/', nome_arquivo, '/',"
                     " arquivo = $$" + cadastro("111", "0") + "$$) FROM korva_fin.ocorrencia_cliente"),
              "Z/0/Consulta Automática Sefaz/KORVA_APP/11222333000272" + QDate::currentDate().toString("ddMMyyyy") + ".xml/t");
    // The block history was not emptied before this query. It holds a single row because the last
    // case of the table cleared it and, being a failure, wrote none, so a blocking case added at
    // the end of that table would break this check.
    EXPECT_EQ(scalar("SELECT concat(tipo, '/', motivo, '/', tipo_motivo, '/', usuario) FROM korva_fin.historico_bloqueio_cliente"),
              "B/NEGATIVADO - INATIVO NA SEFAZ/7/KORVA_APP");

    // Codes the manager's layer does not give here: 2 is enabled with its occurrence, 9 not checked.
    for (int codigo : {2, 9}) {
        admin("DELETE FROM korva_fin.ocorrencia_cliente");
        // The query is passed in as a function, so any code can be tried without the server; its
        // last parameter takes the lines of the answer.
        const QString s = rules::ConsultaSituacaoSefazCliente(1, 7, [&](double, const QString&, const QString&, QStringList& d) {
            d = QStringList{"<a>", "</a>"};
            return codigo;
        });
        EXPECT_EQ(s, codigo == 2 ? "H" : "N");
        EXPECT_EQ(linhas("korva_fin.ocorrencia_cliente"), codigo == 2 ? "1" : "0");
    }
}

TEST_F(ListaPedidoRotinas, AnIndividualIsEnabledWithoutAQuery)
{
    admin("UPDATE korva_fin.cliente SET tipo_pessoa = 'F'");
    // The server would call this client inactive, so the H below cannot have come from an answer.
    responde(cadastro("111", "0").toUtf8());
    EXPECT_EQ(situacao(), "H");
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(linhas("korva_fin.ocorrencia_cliente"), "0");
}

TEST_F(ListaPedidoRotinas, AFailingWriteOrASlowRegistryGivesNAndTheSaveGoesOn)
{
    // The failure must happen inside an open transaction: PostgreSQL rejects all further
    // statements after an error unless it is rolled back to a savepoint, and the SELECT 1 below
    // proves that the save can go on.
    database->startTransaction();
    // Refuses rows of client 7, the one situacao() asks about by default. The answer itself is
    // active and would give H, so the N comes from the failed write.
    admin("ALTER TABLE korva_fin.ocorrencia_cliente ADD CONSTRAINT recusa_teste CHECK (codigo_cliente <> 7)");
    responde(cadastro("111", "1").toUtf8());
    EXPECT_EQ(situacao(), "N");
    EXPECT_EQ(database->scalar("SELECT 1").toString(), "1") << "the save's transaction goes on";
    // The constraint goes, so that the next N can be put down to the slow answer, and the cache is
    // emptied so that the server is asked again.
    admin("ALTER TABLE korva_fin.ocorrencia_cliente DROP CONSTRAINT recusa_teste; DELETE FROM korva.cache_cadastro");
    responde(cadastro("111", "1").toUtf8(), 200, 3000);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(situacao(), "N") << "no answer in time";
    // Less than the 3000 ms delay, which shows that the query gave up at its own limit of 1500 ms
    // instead of waiting for the answer.
    EXPECT_LT(t.elapsed(), 2900);
    database->commit();
}

TEST_F(ListaPedidoRotinas, NoRowOfTheSaveIsHeldWhileTheRegistryAnswers)
{
    // The whole chain of a new order with a reserved number; while the registry delays its
    // answer, another session reserves the same number and touches the order: nothing waits.
    ctx.numeroReservadoVisivel = true;
    ctx.ativaConsultaSEFAZ = [](double) { return true; };
    // The early check is made to do nothing, so the refusal at the end has to come from the write
    // of the reservation.
    ctx.verificaNumeroReservado = [] {};
    auto novo = pedido(-1);
    auto base = pedido(101);
    // Copies from order 101 the fields a new order needs to pass the chain, so that the reserved
    // number is what decides the result.
    for (const char* f : {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_REGIAO_VENDA",
                          "SEQUENCIAL_CATEGORIA_PEDIDO", "NUMERO_TABELA", "CODIGO_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA",
                          "CODIGO_ENTIDADE_CLIENTE", "CODIGO_ENTIDADE_REPRESENTANTE"})
        novo->fieldByName(f).setValue(base->fieldByName(f).value());
    novo->fieldByName("SEQUENCIAL_PEDIDO").setAsInteger(950);
    novo->fieldByName("SERIE_RESERVADO_NOTA").setAsString("1");
    novo->fieldByName("NUMERO_RESERVADO_NOTA").setAsInteger(88);
    // The order, series and number repeat the values set on the fields above and must be changed
    // together with them.
    ctx.gravaNumeroReservado = [&] {
        rules::gravaNumeroReservado({db::Value(950), db::Value(1), db::Value("1"), db::Value(88)});
    };
    sefaz.adiaCache = true;
    // Raised from 1500 because the handler works before it answers: three statements that may each
    // wait 300 ms for a lock, plus the 300 ms delay, come to about 1200 ms.
    sefaz.readTimeoutMs = 5000;
    ctx.consultaSituacaoSefazCliente = [&](qint64 empresa, const db::Value& cliente) {
        return rules::ConsultaSituacaoSefazCliente(double(empresa), cliente.toDouble(), rules::consultaPeloRegistro(sefaz));
    };
    test::PgSession outro = test::PgSession::app(*tdb);
    // Turns a blocked statement into an error, so run() returns false. Without it the handler
    // could wait for a lock held by the save while the save waits for the handler's answer, a
    // cycle the database cannot detect.
    ASSERT_TRUE(outro.run("SET lock_timeout = '300ms'"));
    bool reservou = false, tocou = false;
    server.setHandler([&](const FakeHttpServer::Request&) {
        // This session has no open transaction, so the insert commits at once and the number
        // really belongs to order 101 when the save comes to write it.
        reservou = outro.run("INSERT INTO korva_mat.inutilizacao_nfe (id_inutilizacao_nfe, serie, numero_inicial, numero_final,"
                             " motivo, sequencial_pedido) VALUES (901, '1', 88, 88, 'Numeração Reservada para o Pedido 101', 101)");
        // Setting data to itself changes nothing but still needs the row locks, so a cache row
        // held by the save would make this fail.
        tocou = outro.run("SELECT 1 FROM korva_ven.pedido WHERE sequencial_pedido = 101 FOR UPDATE") &&
                outro.run("UPDATE korva.cache_cadastro SET data = data");
        FakeHttpServer::Response r;
        r.body = cadastro("111", "1").toUtf8();
        r.delayMs = 300;
        return r;
    });
    database->startTransaction();
    std::optional<PedidoRecusa> r = recusa(*novo);
    database->rollback();
    EXPECT_TRUE(reservou) << outro.error().toStdString();
    EXPECT_TRUE(tocou) << outro.error().toStdString();
    EXPECT_EQ(server.requestCount(), 1);
    // Pins the order of the chain: the registry is asked first and the number written afterwards.
    // Reserving 88 before the query would leave an uncommitted row in the way of the other
    // session's insert, and reservou would be false.
    EXPECT_EQ(r, aviso("Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 101! Verifique!"))
        << "the number taken meanwhile: the save is refused, never a second reservation";
}

} // namespace

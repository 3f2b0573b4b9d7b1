// The payment-link client against the fake acquirer: what each operation sends and what it
// writes into the order and its card history.
#include "payments/cielo_checkout.h"
#include "tests/payments/checkout_fixture.h"
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

using namespace korva;
using namespace korva::payments;
using korva::test::FakeHttpServer;
using korva::test::jsonAnswer;

namespace {

using Metodo = QString (TCieloCheckout::*)(const QString&, QString&);

// Each test picks an operation by member pointer, runs it through roda and then compares the
// requests the fake acquirer received with the rows left in the database.
class CieloCheckout : public test::CheckoutFixture {
protected:
    // A new client is made for each call, so nothing a client remembers can pass from one
    // operation to the next; what carries over between calls is the database and the fake
    // acquirer. The result is "OK" or the message for the user.
    QString roda(Metodo m, const QString& pedido = "4711")
    {
        TCieloCheckout c;
        retorno.clear();
        const QString r = (c.*m)(pedido, retorno);
        // The HTTP status has to be copied here because the client is gone when the method
        // returns.
        status = c.statusUltimaRequisicao();
        return r;
    }
    // Gives one text per history row in id order: operation, status, value, link, brand,
    // authorization code. concat_ws leaves out NULL fields together with their separator, and only
    // the last three are turned into empty texts. A row without a value therefore reads "C|5|||",
    // one with a value "C|5|80.00|||".
    QStringList historico(int seq = 4711) const
    {
        return rows(QStringLiteral("SELECT concat_ws('|', operacao, status, valor, coalesce(link_preautorizacao, ''), "
                                   "coalesce(bandeira, ''), coalesce(codigo_autorizacao, '')) FROM korva_ven.historico_transacao_cartao WHERE sequencial_pedido = %1 "
                                   "ORDER BY id_historico_transacao_cartao").arg(seq));
    }
    // Puts order 4711 in the state it has after a link was created, without calling the acquirer.
    // An empty order number is written as NULL, not as an empty text. The order's situacao is left
    // as it is.
    void comLink(const QString& cartao = "P", const QString& orderNumber = QString())
    {
        admin(QStringLiteral("UPDATE korva_ven.pedido SET id_link = 'lnk-7', url_link = 'https://pay.example/lnk-7', "
                             "cartao_situacao = '%1', order_number_link = %2 WHERE sequencial_pedido = 4711")
                  .arg(cartao, orderNumber.isEmpty() ? QStringLiteral("NULL") : "'" + orderNumber + "'"));
    }
    QString retorno;
    int status = 0;
};

} // namespace

TEST_F(CieloCheckout, CreatingALinkSendsTheOrderAsAProductAndRecordsTheLink)
{
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "OK");
    const auto reqs = acquirer->requests();
    // This has to be an ASSERT: with no request recorded, reqs[0] below would read past the end.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/api/public/v1/products");
    // The weight 500 is the sum of ,400 and ,100 kg in grams. The price 123450 is the 1234.50 of
    // the history row below in cents; it is not the sum of the two printed amounts, which is
    // 1.122,27.
    const QByteArray esperado =
        R"J({"Type":"Asset","name":"Pedido (4711)","description":"PICANHA BOVINA RESFR -       ,400(KG) - R$   1.000,00|)J"
        R"J(LINGUICA             -       ,100(KG) - R$     122,27|","showDescription":"true","price":"123450",)J"
        R"J("weight":"500","shipping":{"type":"Free"},"SoftDescriptor":"Pedido4711"})J";
    EXPECT_EQ(reqs[0].body, esperado);
    EXPECT_EQ(pedido("situacao, cartao_situacao, id_link, url_link"), "E|P|lnk-1|https://pay.example/lnk-1");
    // Creating a link writes operation A with status 1, pending, and is the one place in these
    // tests where the history row carries the link itself.
    EXPECT_EQ(historico(), QStringList{"A|1|1234.50|https://pay.example/lnk-1||"});
    // Without "expirationDate" the link holds 15 days.
    EXPECT_EQ(adminScalar("SELECT vigencia_autorizacao - data FROM korva_ven.historico_transacao_cartao"), "15 days");
    // ctid is the physical place of a row, used here as the order of insertion: the percentage is
    // updated first and the notification follows.
    EXPECT_EQ(rows("SELECT procedimento FROM korva_ven.chamada_pkg_pedido ORDER BY ctid"),
              (QStringList{"ATUALIZA_PERC_PRE_AUTORIZACAO", "INSERIR_NOTIFICACAO_LINK_PGTO"}));
}

TEST_F(CieloCheckout, LargeOrdersPrintWeightsAndValuesInFull)
{
    // The third item costs 12345.678 x 100 = 1.234.567,80, which needs more digits than the usual
    // orders and so tests the width of the number formats.
    admin("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, "
          "valor_unitario, tipo_unidade_medida, expedido) VALUES (3, 4711, 1, 12345.678, 100, 'P', 0)");
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "OK");
    const QString descricao = QJsonDocument::fromJson(acquirer->requests().at(0).body).object().value("description").toString();
    EXPECT_TRUE(descricao.contains("PICANHA BOVINA RESFR -  12.345,678(KG) - R$ 1.234.567,80|")) << descricao.toStdString();
    // PostgreSQL's to_char prints # signs when a number doesn't fit its format, so a single one
    // would mean a format that is too narrow.
    EXPECT_FALSE(descricao.contains('#'));
    // 12345.678 kg are 12345678 g, and the 500 g of the two other items make 12346178. The text
    // must have neither an exponent nor thousands separators.
    EXPECT_EQ(QJsonDocument::fromJson(acquirer->requests().at(0).body).object().value("weight").toString(), "12346178");
}

TEST_F(CieloCheckout, ChecksBeforeAnyRequestGiveTheirMessages)
{
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink, "999"), "Pedido não foi encontrado, Verifique.");
    // A text that is no number gets the same message as an unknown order; it must not surface as a
    // conversion error.
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink, "abc"), "Pedido não foi encontrado, Verifique.");
    EXPECT_EQ(roda(&TCieloCheckout::ExcluirLinkPagamento), "ID Link Checkout Cielo não localizado, Verifique.");
    // An id made of blanks counts as no id. Otherwise it would end up in the request path.
    admin("UPDATE korva_ven.pedido SET id_link = '   '");
    EXPECT_EQ(roda(&TCieloCheckout::AtualizarLinkPagamento), "ID Link Checkout Cielo não localizado, Verifique.");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber),
              "Order Number Link não gerado para o pedido, Verifique.");
    // The order has both link and order number now, so the cancelled card state is the only thing
    // left that stops the void.
    comLink("C", "ord-1");
    EXPECT_EQ(roda(&TCieloCheckout::CancelarTransacao), "A Transação já está cancelado no sistema Cielo, Verifique.");
    admin("UPDATE korva_ven.pedido SET id_especie_cobranca = 51");
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
    // The requests are counted over the whole test, so this one line covers all the refusals
    // above; the history must have stayed empty as well.
    EXPECT_EQ(acquirer->requests().size(), 0u);
    EXPECT_EQ(historicos(), 0);
}

// The status word decides three things together: the order's situacao, its card state and the
// history row. Paid and Authorized approve the order, Denied cancels it with card state R, Voided
// and Chargeback cancel both. Pending and Not Finished leave everything alone, the order number
// included.
TEST_F(CieloCheckout, PaymentQueryOfTheLinkByStatusGroup)
{
    // A null historico means that no row may be written for that status.
    struct Caso { const char* status; const char* pedido; const char* historico; };
    const Caso casos[] = {
        {"Paid", "A|A|ord-lnk-7", "P|2|123.45|||"},      {"Authorized", "A|A|ord-lnk-7", "P|7|123.45|||"},
        {"Denied", "C|R|ord-lnk-7", "C|3|123.45|||"},    {"Voided", "C|C|ord-lnk-7", "C|5|123.45|||"},
        {"Chargeback", "C|C|ord-lnk-7", "C|8|123.45|||"}, {"Pending", "E|P", nullptr},
        {"Not Finished", "E|P", nullptr},
    };
    for (const Caso& c : casos) {
        // comLink below restores the link and the card state but not situacao, so without this
        // reset a case would start from the result of the one before.
        admin("UPDATE korva_ven.pedido SET situacao = 'E', order_number_link = NULL; DELETE FROM korva_ven.historico_transacao_cartao");
        comLink();
        acquirer->setPaymentStatus(c.status);
        EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "OK") << c.status;
        EXPECT_EQ(pedido("situacao, cartao_situacao, order_number_link"), c.pedido) << c.status;
        EXPECT_EQ(historico(), c.historico ? QStringList{c.historico} : QStringList()) << c.status;
    }
    EXPECT_EQ(acquirer->requests().back().target, "/api/public/v1/products/lnk-7/payments");
    // Replication mode was switched off again on the operation's connection (a setting of its own).
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.historico_transacao_cartao WHERE data_evento IS NULL"), "0");
}

TEST_F(CieloCheckout, ALinkTheAcquirerNoLongerKnowsExpiresOnceItsValidityHasPassed)
{
    comLink();
    // The validity is taken from the history row of operation A, so the test needs one; it has an
    // hour left at first.
    admin("INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, "
          "vigencia_autorizacao, valor) VALUES (nextval('korva_ven.sq_historico_transacao_cartao'), 4711, 'A', korva.sysdate() + interval '1 hour', 10)");
    acquirer->script("GET", "/api/public/v1/products/lnk-7/payments", jsonAnswer(404, {}));
    // Still valid: the 404 is an error and nothing is written.
    EXPECT_TRUE(roda(&TCieloCheckout::ConsultarPagamentoIDLink).contains("Erro ao executar "));
    EXPECT_EQ(pedido("situacao, cartao_situacao"), "E|P");
    // Moving the validity one second into the past is the only change, and the same 404 now counts
    // as an expired link.
    admin("UPDATE korva_ven.historico_transacao_cartao SET vigencia_autorizacao = korva.sysdate() - interval '1 second'");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
    // The operation reports "OK" although the HTTP status is still 404, so a caller who needs to
    // know must ask for the status separately.
    EXPECT_EQ(status, 404);
    EXPECT_EQ(pedido("situacao, cartao_situacao"), "C|C");
    // Status 4 and the value 0.00 agree with the document RetornaJsonLinkExpirado builds, whose
    // status is EXPIRED and whose price is "0".
    EXPECT_EQ(historico().last(), "C|4|0.00|||");
}

// The paid amount comes from the history row and the invoice total from the receivable titles
// linked to the order. Equal totals void everything, a smaller invoice voids that amount, and a
// larger one is refused before anything is sent.
TEST_F(CieloCheckout, VoidPathsByTheInvoicesTotal)
{
    // nota is the invoice total in cents. A null alvo marks the case in which no request may go
    // out.
    struct Caso { int nota; const char* resultado; const char* alvo; };
    const Caso casos[] = {{10000, "OK", "/api/public/v2/orders/ord%2F1/void"},
                          {8000, "OK", "/api/public/v2/orders/ord%2F1/void?amount=8000"},
                          {12000, "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.", nullptr}};
    int titulo = 0;
    for (const Caso& c : casos) {
        admin("DELETE FROM korva_ven.historico_transacao_cartao; DELETE FROM korva_fin.relacionamento_titulo_receber;");
        // The slash in the order number must reach the server as %2F, or it would split the path.
        comLink("A", "ord/1");
        // The titles of earlier rounds stay in titulo_receber, as only their links to the order
        // are deleted, so each round needs a new number.
        ++titulo;
        // The history holds 100, that is 10000 cents, against 100, 80 and 120 for the invoice. arg
        // replaces every %1 with the title number in one go, so the value goes to %2.
        admin(QStringLiteral("INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, "
                             "operacao, valor) VALUES (nextval('korva_ven.sq_historico_transacao_cartao'), 4711, 'P', 100);"
                             "INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, valor) VALUES (%1, %2);"
                             "INSERT INTO korva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_pedido) "
                             "VALUES (%1, 4711)").arg(titulo).arg(c.nota / 100.0));
        const size_t antes = acquirer->requests().size();
        EXPECT_EQ(roda(&TCieloCheckout::CancelarTransacao), QString::fromUtf8(c.resultado)) << c.nota;
        if (c.alvo) {
            EXPECT_EQ(acquirer->requests().back().target, c.alvo);
            EXPECT_EQ(acquirer->requests().back().body, "{}");
            EXPECT_EQ(pedido("cartao_situacao"), "C");
            // The history keeps the amount that was voided, not the amount paid: for 8000 the row
            // ends in 80.00.
            EXPECT_EQ(historico().last(), QStringLiteral("C|5|%1|||").arg(c.nota / 100.0, 0, 'f', 2));
        } else {
            // A refused void must leave both the request count and the card state as they were.
            EXPECT_EQ(acquirer->requests().size(), antes);
            EXPECT_EQ(pedido("cartao_situacao"), "A");
        }
    }
}

// The HTTP status is 200 in every round, so the result hangs on the status number in the body
// alone. These are the numbers RetornaCodigoStatus gives: 1 and 6 count as still in process, while
// 3, 4, 5 and 8 each have their own text.
TEST_F(CieloCheckout, CaptureErrorsWriteNothing)
{
    comLink("A", "ord-1");
    admin("INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, valor) "
          "VALUES (nextval('korva_ven.sq_historico_transacao_cartao'), 4711, 'P', 50)");
    const struct { int status; const char* texto; } casos[] = {
        {1, "Transação em processamento"}, {6, "Transação em processamento"}, {3, "Transação não autorizada"},
        {4, "Transação expirada"}, {5, "Transação cancelada pelo logista"}, {8, "Transação cancelada pelo cliente"}};
    for (const auto& c : casos) {
        acquirer->script("PUT", "/api/public/v2/orders/ord-1/capture",
                         jsonAnswer(200, QByteArray(R"({"status":)") + QByteArray::number(c.status) + "}"));
        EXPECT_EQ(roda(&TCieloCheckout::CapturarTransacao), "Erro ao capturar a transação: " + QString::fromUtf8(c.texto));
    }
    // The one row is the P row inserted above; none of the six failed captures added another.
    EXPECT_EQ(historicos(), 1);
    acquirer->script("PUT", "/api/public/v2/orders/ord-1/capture", jsonAnswer(200, R"({"status":2})"));
    EXPECT_EQ(roda(&TCieloCheckout::CapturarTransacao), "OK");
    // The answer carries no amount, so the 50.00 can only come from the P row already in the
    // history.
    EXPECT_EQ(historico().last(), "V|2|50.00|||");
}

// The token and its validity are kept in integracao_api and compared with the database clock. A
// token that is still valid is used as it is; one that has run out, or has no validity at all, is
// replaced before the query is sent.
TEST_F(CieloCheckout, TokenASecondAheadIsUsedOneASecondBehindIsRenewed)
{
    comLink();
    admin("UPDATE korva_mat.integracao_api SET validade_token = korva.sysdate() + interval '2 second'");
    acquirer->setPaymentStatus("Pending");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
    // A single request means that no token was fetched on the way.
    ASSERT_EQ(acquirer->requests().size(), 1u);
    EXPECT_EQ(acquirer->requests()[0].header("authorization"), "Bearer token-0");

    admin("UPDATE korva_mat.integracao_api SET validade_token = korva.sysdate() - interval '1 second'");
    acquirer->setNextToken("token-novo", 1200);
    // From here on the fake accepts only the new token, so going on with the old one would make
    // the query fail.
    acquirer->requireToken("token-novo");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
    const auto reqs = acquirer->requests();
    // The fake keeps its list across both calls: the first query, then the token request, then the
    // second query. The token has to be there before the query that uses it.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[1].path, "/api/public/v2/token");
    EXPECT_EQ(reqs[1].body, "{}");
    EXPECT_EQ(reqs[2].header("authorization"), "Bearer token-novo");
    // The new token lives for 1200 seconds; the window of ten seconds allows for the time that
    // passes between storing it and this check.
    EXPECT_EQ(adminScalar("SELECT token || '|' || (validade_token - korva.sysdate() BETWEEN interval '1190 seconds' AND "
                          "interval '1200 seconds') FROM korva_mat.integracao_api"),
              "token-novo|true");
    // The token request is not logged (its answer holds the token); the query is.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_mat.integracao_log WHERE json_retorno LIKE '%token-novo%'"), "0");

    // A missing validity counts as run out, which forces a token request and lets the wrong
    // credentials show.
    admin("UPDATE korva_mat.integracao_api SET validade_token = NULL");
    acquirer->setCredentials("cliente", "outra");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "Falha ao gerar novo token.");
    // The fourth request is the refused token request. The payment query itself must not follow
    // without a token.
    EXPECT_EQ(acquirer->requests().size(), 4u);
    // Without the registered resource there is no address to ask, so the message is the same but
    // the count stays at 4.
    admin("DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso = 'Token'");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "Falha ao gerar novo token.");
    EXPECT_EQ(acquirer->requests().size(), 4u);
}

TEST_F(CieloCheckout, DeletingALink)
{
    comLink();
    EXPECT_EQ(roda(&TCieloCheckout::ExcluirLinkPagamento), "OK");
    EXPECT_EQ(acquirer->requests().back().method, "DELETE");
    EXPECT_EQ(acquirer->requests().back().target, "/api/public/v1/products/lnk-7");
    // Both link fields go back to NULL, shown as "-", so that a new link can be created for the
    // order.
    EXPECT_EQ(pedido("coalesce(id_link, '-'), coalesce(url_link, '-'), cartao_situacao"), "-|-|C");
    // The row has no value, since no money was moved; that is why only three separators follow the
    // status.
    EXPECT_EQ(historico(), QStringList{"C|5|||"});
    // A link the acquirer answers 404 for is gone already: cleared here too.
    comLink();
    acquirer->script("DELETE", "/api/public/v1/products/lnk-7", jsonAnswer(404, {}));
    EXPECT_EQ(roda(&TCieloCheckout::ExcluirLinkPagamento), "OK");
    EXPECT_EQ(pedido("coalesce(id_link, '-'), cartao_situacao"), "-|C");
    // Without the resource registered nothing is sent and the link is cleared here.
    comLink();
    admin("DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso = 'ExcluirLinkPagamento'");
    const size_t antes = acquirer->requests().size();
    EXPECT_EQ(roda(&TCieloCheckout::ExcluirLinkPagamento), "OK");
    EXPECT_EQ(acquirer->requests().size(), antes);
    EXPECT_EQ(pedido("coalesce(id_link, '-'), cartao_situacao"), "-|C");
    // Each of the three deletions wrote its row, whether the acquirer confirmed it, answered 404
    // or was not asked.
    EXPECT_EQ(historicos(), 3);
}

TEST_F(CieloCheckout, PaymentByOrderNumberWritesTheCardStateAlsoWhereItWasEmpty)
{
    // The card state is set to an empty text here and then to NULL in the next step, since it is a
    // NULL state the query has to overwrite.
    comLink("", "ord-1");
    admin("UPDATE korva_ven.pedido SET cartao_situacao = NULL");
    acquirer->script("GET", "/api/public/v2/orders/ord-1",
                     jsonAnswer(200, R"({"cart":{"items":[{"unitPrice":"4550"}]},"payment":{"createdDate":"2024-05-15T13:00:00Z",)"
                                     R"("finishedDate":"2024-05-15T13:05:00Z","status":"Authorized","authorizationCode":"A1",)"
                                     R"("brand":"Visa"}})"));
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber), "OK");
    // Only the card state changes to A. Unlike the query by link, this one leaves the order's
    // situacao at E for an authorized payment.
    EXPECT_EQ(pedido("situacao, cartao_situacao"), "E|A");
    // The value comes from the cart item: unitPrice "4550" in cents is 45.50. Brand and
    // authorization code are kept as they arrive.
    EXPECT_EQ(historico(), QStringList{"F|7|45.50||Visa|A1"});
    // Written again, the row is added though the state is the same.
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber), "OK");
    EXPECT_EQ(historicos(), 2);
    // The value depends on the first cart item, so an answer with an empty cart is refused before
    // anything is written.
    acquirer->script("GET", "/api/public/v2/orders/ord-1", jsonAnswer(200, R"({"cart":{"items":[]},"payment":{}})"));
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber), "Retorno da API sem itens no carrinho.");
    EXPECT_EQ(historicos(), 2);
}

TEST_F(CieloCheckout, AcquirerDatesAreKeptInTheServersLocalTime)
{
    // A database setting reaches only sessions that start afterwards, so this has to run before
    // the operation opens its connection. The DO block is needed because ALTER DATABASE takes a
    // literal name, not current_database().
    admin("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone = %L', current_database(), 'America/Sao_Paulo'); END $$");
    comLink();
    // The answer names its own expiry date, which must be stored in place of the 15 days used when
    // it is absent.
    acquirer->script("POST", "/api/public/v1/products",
                     jsonAnswer(201, R"({"id":"lnk-9","shortUrl":"u","price":"100","expirationDate":"2024-05-20T15:00:00Z"})"));
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "OK");
    acquirer->setPaymentStatus("Paid");
    EXPECT_EQ(roda(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
    // São Paulo is three hours behind UTC on this date, so 15:00Z is kept as 12:00.
    EXPECT_EQ(adminScalar("SELECT to_char(vigencia_autorizacao, 'YYYY-MM-DD HH24:MI') FROM korva_ven.historico_transacao_cartao "
                          "WHERE operacao = 'A'"),
              "2024-05-20 12:00");
    // The event time goes through the same conversion: 10:00 local time is 13:00 UTC.
    EXPECT_EQ(adminScalar("SELECT to_char(data_evento, 'YYYY-MM-DD HH24:MI') FROM korva_ven.historico_transacao_cartao "
                          "WHERE operacao = 'P'"),
              "2024-05-15 10:00");
}

TEST_F(CieloCheckout, EmptyAnswersAndAMissingConnectionGiveTheirMessages)
{
    // The status says created, but without a body there is no link id to store, so the operation
    // must not report success.
    acquirer->script("POST", "/api/public/v1/products", jsonAnswer(201, {}));
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "Retorno da API vazio. Por favor verifique.");
    // Not registered: nothing is sent and the writer finds no answer.
    admin("DELETE FROM korva_mat.integracao_recurso WHERE upper(nome_recurso) = 'CRIARLINKPAGAMENTO'");
    const size_t enviados = acquirer->requests().size();
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "Retorno da API vazio. Por favor verifique.");
    EXPECT_EQ(acquirer->requests().size(), enviados);
    // "12,5" is no whole number of cents. The id and the address in the same answer are usable,
    // and still none of it may be stored.
    acquirer->script("POST", "/api/public/v1/products", jsonAnswer(201, R"({"id":"x","shortUrl":"u","price":"12,5"})"));
    // Registers the resource deleted above once more; without it the operation would stop at the
    // empty-answer message and never read the price.
    admin("INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) "
          "VALUES (99, 1, 'CriarLinkPagamento', 'public/v1/products')");
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "Valor \"price\" inválido no retorno da API.");
    EXPECT_EQ(historicos(), 0);
    // The link id must still be missing: a bad price may not leave an order with half of the
    // answer.
    EXPECT_EQ(pedido("coalesce(id_link, '-')"), "-");
    // With the connection closed the operation must answer with a message and not throw into its
    // caller.
    database->close();
    EXPECT_EQ(roda(&TCieloCheckout::CriarLinkPagamento), "Não foi possível conectar ao banco de dados.");
}

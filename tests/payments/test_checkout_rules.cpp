// The checkout connection's and the card client's decisions as tables, without database or network.
#include "payments/checkout_rules.h"
#include "payments/cielo_rules.h"
#include "payments/checkout_conn.h"
#include <gtest/gtest.h>

using namespace korva::payments;

// The rows stand on both sides of the range limits, so a limit moved by one fails here: 299 is
// still done while 300 is pending at the client, 414 is the last client status, 415 to 499 fall to
// the unknown text, and 500 to 511 belong to the server.
TEST(CheckoutRules, StatusSituationTable)
{
    // resolve is 0 for the 2xx rows and 1 for the other rows, the unknown statuses included, so
    // those stay marked as still to be resolved.
    struct Caso { int status; const char* situacao; const char* mensagem; int resolve; };
    const Caso casos[] = {
        {200, "Integração Concluida", "Integração OK", 0},          {201, "Integração Concluida", "Integração OK", 0},
        {299, "Integração Concluida", "Integração OK", 0},          {300, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {404, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {414, "Integração Pendente (Cliente)", "Integração com pendências", 1},
        {415, "ERRO DESCONHECIDO", "Integração com pendências", 1}, {499, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {500, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {511, "Integração Pendente (Servidor)", "Integração com pendências", 1},
        {512, "ERRO DESCONHECIDO", "Integração com pendências", 1}, {0, "ERRO DESCONHECIDO", "Integração com pendências", 1},
        {199, "ERRO DESCONHECIDO", "Integração com pendências", 1},
    };
    for (const Caso& c : casos) {
        const rules::SituacaoLog s = rules::situacaoPorStatus(c.status);
        EXPECT_EQ(s.situacao, QString::fromUtf8(c.situacao)) << c.status;
        EXPECT_EQ(s.ultimaMensagem, QString::fromUtf8(c.mensagem)) << c.status;
        EXPECT_EQ(s.resolveIntegracao, c.resolve) << c.status;
    }
}

// Letters are accepted in either case, and a whole word such as "Get" works like its letter. "P"
// and an empty text both end at code 4, so empty input is sent as PATCH and not refused.
TEST(CheckoutRules, MethodsWordsAndOperations)
{
    const struct { const char* letra; int codigo; const char* http; const char* palavra; } casos[] = {
        {"I", 0, "POST", "INCLUSÃO"}, {"u", 1, "PUT", "ALTERAÇÃO"}, {"Get", 2, "GET", "CONSULTA"},
        {"D", 3, "DELETE", "EXCLUSÃO"}, {"P", 4, "PATCH", "PATCH"}, {"", 4, "PATCH", "PATCH"}};
    for (const auto& c : casos) {
        EXPECT_EQ(rules::RetornaMetodo(QString::fromLatin1(c.letra)), c.codigo) << c.letra;
        EXPECT_EQ(rules::metodoHttp(c.codigo), QString::fromLatin1(c.http));
        EXPECT_EQ(rules::palavraOperacao(c.codigo), QString::fromUtf8(c.palavra));
    }
    // With a second argument, that text goes in front of the operation word, separated by one
    // space.
    EXPECT_EQ(rules::palavraOperacao(2, "PEDIDO"), QStringLiteral("PEDIDO CONSULTA"));
    EXPECT_EQ(TVelantroCheckoutConn::RetornaOperacao("Delete"), "delete");
    EXPECT_EQ(TVelantroCheckoutConn::RetornaOperacao("I"), "insert");
    // A text that is neither insert nor delete gives "update"; there is no error value for the
    // caller to check.
    EXPECT_EQ(TVelantroCheckoutConn::RetornaOperacao("x"), "update");
    // The id goes in as the text "12" and comes out as a JSON number. The comparison is on the
    // whole text, so the order of the members counts too.
    EXPECT_EQ(TVelantroCheckoutConn::RetornaHeadJson("NF", "I", "12").toJson(),
              R"({"documento":"NF","operacao":"I","id_integracao":12})");
}

TEST(CheckoutRules, RequestUrls)
{
    // An empty last part must not leave a slash at the end of the address.
    EXPECT_EQ(rules::urlRequisicao("https://h/api", "public/v1/products", ""), "https://h/api/public/v1/products");
    // A resource registered with a leading slash gives the same address as one without it, with no
    // double slash in the joint.
    EXPECT_EQ(rules::urlRequisicao("https://h/api", "/public/v1/products", "lnk-1/payments"),
              "https://h/api/public/v1/products/lnk-1/payments");
    EXPECT_EQ(rules::semBarraFinal("https://h/api/"), "https://h/api");
    // Only one slash is taken off, so an address that ends in two keeps one.
    EXPECT_EQ(rules::semBarraFinal("https://h/api//"), "https://h/api/");
}

TEST(CheckoutRules, ErrorAndExpiredLinkDocumentsKeepTheirMemberOrder)
{
    // The expected text is turned into UTF-8 bytes because the message holds an accent; errorCode
    // is a text, not a number.
    EXPECT_EQ(rules::RetornaJsonErro("URL API não informado."),
              QStringLiteral(R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})").toUtf8());
    // The moment is built in UTC but handed over as local time, so the function has to convert it
    // back: 13:04:05.120 must come out again whatever the zone of the machine.
    const QDateTime utc(QDate(2024, 5, 15), QTime(13, 4, 5, 120), Qt::UTC);
    EXPECT_EQ(rules::RetornaJsonLinkExpirado("", utc.toLocalTime()),
              R"({"$id":"1","productId":"","createdDate":"2024-05-15T13:04:05.120Z","orders":[{"$id":"2","orderNumber":"",)"
              R"("createdDate":"2024-05-15T13:04:05.120Z","payment":{"$id":"3","price":"0","numberOfPayments":"1",)"
              R"("createdDate":"2024-05-15T13:04:05.120Z","status":"EXPIRED"}}]})");
}

// Portuguese and English words lead to the same codes, without regard to case. A word outside the
// table, like "Refunded", and an empty text give 0, so 0 has to be read as "not recognised".
TEST(CardRules, StatusCodes)
{
    const struct { const char* texto; int codigo; } casos[] = {
        {"Pending", 1}, {"PENDENTE", 1}, {"paid", 2}, {"Pago", 2}, {"Denied", 3}, {"negado", 3}, {"Expired", 4},
        {"EXPIRADO", 4}, {"Canceled", 5}, {"cancelado", 5}, {"Anulado", 5}, {"VOIDED", 5}, {"Não Finalizado", 6},
        {"NOT FINISHED", 6}, {"Autorizado", 7}, {"Authorized", 7}, {"Chargeback", 8}, {"Refunded", 0}, {"", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(rules::RetornaCodigoStatus(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

TEST(CardRules, ProductDocumentInItsOrder)
{
    // The price is in cents and the weight in grams, both already as text: "123450" is 1234.50.
    const rules::DadosProduto p{"4711", "PICANHA - 1,000(KG)|", "123450", "500"};
    // The flag adds showDescription between description and price and changes nothing else. The
    // raw strings need the J delimiter because the name ends in a bracket followed by a quote,
    // which would close a plain raw string too early.
    EXPECT_EQ(rules::jsonProduto(p, true).toJson(),
              R"J({"Type":"Asset","name":"Pedido (4711)","description":"PICANHA - 1,000(KG)|","showDescription":"true",)J"
              R"J("price":"123450","weight":"500","shipping":{"type":"Free"},"SoftDescriptor":"Pedido4711"})J");
    EXPECT_EQ(rules::jsonProduto(p, false).toJson(),
              R"J({"Type":"Asset","name":"Pedido (4711)","description":"PICANHA - 1,000(KG)|","price":"123450",)J"
              R"J("weight":"500","shipping":{"type":"Free"},"SoftDescriptor":"Pedido4711"})J");
}

TEST(CardRules, TransactionPathsAndKeysFromAnswersEncoded)
{
    // The first amount is what was paid and the second what is to be taken back, in cents. Equal
    // amounts need no parameter, 8000 of 10000 is sent as a partial amount, and 12000 of 10000
    // gives no path at all, so callers must test the result before using it.
    EXPECT_EQ(rules::caminhoTransacao("ord-1", "void", 10000, 10000).value(), "ord-1/void");
    EXPECT_EQ(rules::caminhoTransacao("ord-1", "void", 10000, 8000).value(), "ord-1/void?amount=8000");
    EXPECT_FALSE(rules::caminhoTransacao("ord-1", "void", 10000, 12000).has_value());
    // An id that comes from an answer must stay one path segment: its slashes, question mark and
    // equals sign are encoded, so it can't lead to another resource or add a parameter.
    EXPECT_EQ(rules::caminhoTransacao("a/../b?x=1", "capture", 5, 5).value(), "a%2F..%2Fb%3Fx%3D1/capture");
    // Outer blanks are cut before encoding, while the inner one becomes %20.
    EXPECT_EQ(rules::segmento(" lnk 1#x "), "lnk%201%23x");
}

// The search goes down into objects and into the objects of an array, and gives back text. An
// empty text can mean not found, not a plain value, or a broken document; callers can't tell these
// apart.
TEST(CardRules, FieldSearchWalksTheDocumentInOrder)
{
    const QString pagamentos = R"({"$id":"1","orders":[{"orderNumber":"ord-9","payment":{"status":"Paid"}}]})";
    EXPECT_EQ(rules::getCamposJsonString(pagamentos, "orderNumber"), "ord-9");
    // The name asked for is trimmed and compared without regard to case.
    EXPECT_EQ(rules::getCamposJsonString(pagamentos, " ORDERNUMBER "), "ord-9");
    EXPECT_EQ(rules::getCamposJsonString(pagamentos, "status"), "Paid");
    // A member naming an object or an array is never itself the answer.
    EXPECT_EQ(rules::getCamposJsonString(pagamentos, "payment"), "");
    EXPECT_EQ(rules::getCamposJsonString(pagamentos, "orders"), "");
    // The first match in document order wins (not in the order of the names).
    EXPECT_EQ(rules::getCamposJsonString(R"({"z":{"id":"first"},"a":{"id":"second"}})", "id"), "first");
    // Numbers are returned as their text, so the caller gets "12.5" and not a number.
    EXPECT_EQ(rules::getCamposJsonString(R"({"n":12.5,"b":true})", "n"), "12.5");
    // Errors on the way give nothing.
    EXPECT_EQ(rules::getCamposJsonString(R"({"orders":[],"orderNumber":"x"})", "orderNumber"), "");
    // Here orderNumber does exist behind the array, but an array element that is not an object
    // ends the whole search before it is reached, just as the empty array does.
    EXPECT_EQ(rules::getCamposJsonString(R"({"orders":["a"],"orderNumber":"x"})", "orderNumber"), "");
    EXPECT_EQ(rules::getCamposJsonString("[1]", "x"), "");
    EXPECT_EQ(rules::getCamposJsonString("garbage", "x"), "");
    // Non-ASCII characters become "?".
    EXPECT_EQ(rules::getCamposJsonString(R"({"nome":"São"})", "nome"), "S?o");
}

// A date without a zone counts as UTC and one with an offset is converted, so 10:00 at -03:00
// becomes 13:00Z like the other two. Unreadable text throws instead of giving an empty date.
TEST(CardRules, AnswerDatesAreReadAsUtc)
{
    EXPECT_EQ(rules::dataUtc("2024-05-15T13:00:00Z", "d"), "2024-05-15T13:00:00.000Z");
    EXPECT_EQ(rules::dataUtc("2024-05-15T13:00:00", "d"), "2024-05-15T13:00:00.000Z");
    EXPECT_EQ(rules::dataUtc("2024-05-15T10:00:00-03:00", "d"), "2024-05-15T13:00:00.000Z");
    EXPECT_THROW(rules::dataUtc("ontem", "d"), CheckoutFalha);
    EXPECT_THROW(rules::objetoResposta(""), CheckoutFalha);
    try {
        rules::objetoResposta("  ");
    } catch (const CheckoutFalha& f) {
        EXPECT_EQ(f.mensagem(), "Retorno da API vazio. Por favor verifique.");
    }
    // The amount may arrive as a text or as a number. It must be whole cents, so "12.5" is refused
    // and not rounded.
    EXPECT_EQ(rules::centavos(QJsonValue("123450"), "price"), 123450);
    EXPECT_EQ(rules::centavos(QJsonValue(990), "price"), 990);
    EXPECT_THROW(rules::centavos(QJsonValue("12.5"), "price"), CheckoutFalha);
}

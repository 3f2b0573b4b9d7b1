// Cancelling and moving an order as tables, without widgets: the list's guards and questions,
// and the card steps before the order is cancelled.
#include "orders/lista/cancelamento_rules.h"
#include "tests/support/qt_print.h"
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

using namespace korva::orders::rules;

namespace {

// Drives the cancel and move rules with scripted answers and compares the exact sequence of what
// they ask, warn and call. In the two cancelling tests each table row fills a fresh script object,
// which is turned into the callbacks the rule takes; the rule runs once and the script's log is
// compared with the row's expected list. The callbacks write into the script object that made
// them, so that object must stay alive and in place while the rule runs. The move rules take plain
// values and return their text, so they are checked directly.
struct Roteiro {
    QStringList eventos;
    std::deque<bool> respostas;
    QString boletim;
    int notas = 0;
    qint64 roteirizador = 0;
    // Every callback captures this, so the returned context is only usable while this object lives
    // and is not moved or copied in its place.
    CancelaContexto contexto()
    {
        CancelaContexto c;
        // Questions, notices and actions share one log, told apart by prefix: "?" for a question,
        // "!" for a notice, none for an action. One list therefore also proves their order.
        c.pergunta = [this](const QString& t) {
            eventos << "?" + t;
            // A question beyond the scripted answers gets yes. It is still logged, so an
            // unexpected question makes the row fail instead of passing silently.
            const bool r = respostas.empty() ? true : respostas.front();
            if (!respostas.empty())
                respostas.pop_front();
            return r;
        };
        c.aviso = [this](const QString& t) { eventos << "!" + t; };
        c.boletim = [this](qint64) { return boletim; };
        c.notasAtivas = [this](qint64) { return notas; };
        c.roteirizador = [this](qint64) { return roteirizador; };
        c.abreDialogo = [this](qint64 p) { eventos << QStringLiteral("dialogo %1").arg(p); };
        c.reabre = [this] { eventos << "reabre"; };
        return c;
    }
};

} // namespace

TEST(CancelaPedido, GuardsAndQuestionsOfTheList)
{
    // The first event of each row, since this question comes before any other check.
    const QString pergunta = "?Deseja cancelar o pedido selecionado ?";
    struct Caso {
        const char* nome;
        QString condicao;
        std::deque<bool> respostas;
        QString boletim;
        int notas;
        qint64 roteirizador;
        QStringList esperado;
    };
    // Each row is name, order state, answers, bulletin, active invoices, router number, expected
    // log. In the last row the second answer is no: the dialog is skipped, yet "reabre" is still
    // expected, unlike a no to the first question, which ends everything.
    const Caso casos[] = {
        {"não", "ABERTO", {false}, "", 0, 0, {pergunta}},
        {"aberto", "ABERTO", {true}, "", 0, 0, {pergunta, "dialogo 4711", "reabre"}},
        {"boletim", "ABERTO", {true}, "77", 0, 0,
         {pergunta, "!Não é possivel Cancelar o Pedido 4711, ele esta vinculado ao Boletim de Ocorrencia 77"}},
        {"faturado com notas", "FATURADO", {true}, "", 2, 0,
         {pergunta, "!É necessário cancelar a(s) nota(s) referente(s) a este pedido! "}},
        {"faturado, notas canceladas", "FATURADO", {true, true}, "", 0, 0,
         {pergunta, "?Confirma o cancelamento do pedido?", "dialogo 4711", "reabre"}},
        {"faturado, segunda recusa", "FATURADO", {true, false}, "", 0, 0, {pergunta, "?Confirma o cancelamento do pedido?"}},
        {"roteirizador sim", "EXPEDIDO", {true, true}, "", 0, 31,
         {pergunta,
          "?O pedido que está tentando cancelar está vinculado ao roteirizador 31, deseja realmente cancelar o pedido?",
          "dialogo 4711", "reabre"}},
        {"roteirizador não", "EXPEDIDO", {true, false}, "", 0, 31,
         {pergunta,
          "?O pedido que está tentando cancelar está vinculado ao roteirizador 31, deseja realmente cancelar o pedido?",
          "reabre"}},
    };
    for (const Caso& c : casos) {
        // A new script per row, so neither events nor leftover answers leak into the next one.
        Roteiro r;
        r.respostas = c.respostas;
        r.boletim = c.boletim;
        r.notas = c.notas;
        r.roteirizador = c.roteirizador;
        B_CancelaClick(4711, c.condicao, r.contexto());
        // The whole list is compared, so a missing, extra or reordered event fails. The row's name
        // tells which one.
        EXPECT_EQ(r.eventos, c.esperado) << c.nome;
    }
}

namespace {

// The card operations as a script: each returns its text or raises, and every call is noted.
struct Cartao {
    // The card as it reads on the first call of leCartao and on the later ones.
    CartaoPedido antes, depois;
    // "OK" is the answer that lets the steps go on; other texts are put here to script a refusal.
    QString consulta = "OK", cancela = "OK", exclui = "OK";
    bool consultaLanca = false, cancelaLanca = false, excluiLanca = false;
    QString orderNumberDaConsulta = "ord-1";
    QStringList chamadas;
    int leituras = 0;
    OperacoesCartao operacoes()
    {
        OperacoesCartao op;
        // Builds one operation. It takes pointers to this object's text and flag, so values
        // changed later are still seen, but a copy of the object needs its own call of
        // operacoes().
        auto passo = [this](const char* nome, const QString* texto, const bool* lanca) {
            return [this, nome, texto, lanca](const QString& pedido, QString& json) -> QString {
                // Noted before the raise, so a call that fails by exception still shows in the
                // log.
                chamadas << QString::fromLatin1(nome) + " " + pedido;
                if (*lanca)
                    throw std::runtime_error("sem conexão");
                // Filled in whatever text is returned, so a failed query also leaves an order
                // number in the JSON.
                json = QStringLiteral(R"({"orders":[{"orderNumber":"%1"}]})").arg(orderNumberDaConsulta);
                return *texto;
            };
        };
        op.consultarPagamentoIDLink = passo("consulta", &consulta, &consultaLanca);
        op.cancelarTransacao = passo("void", &cancela, &cancelaLanca);
        op.excluirLinkPagamento = passo("exclui", &exclui, &excluiLanca);
        // Enough of a parser for the one JSON built above: split at the quotes, part 1 is orders,
        // part 3 is orderNumber and part 5 is its value, such as ord-1.
        op.campoJson = [](const QString& json, const QString& campo) {
            return campo == "orderNumber" ? json.section('"', 5, 5) : QString();
        };
        // The counter belongs to the object, so each row's copy starts again at the first reading.
        op.leCartao = [this](const QString&) { return leituras++ == 0 ? antes : depois; };
        return op;
    }
};

// The defaults give a card with no order number yet and state "P"; rows name only what differs.
CartaoPedido cartao(const char* tipo, int api, const char* link, const char* orderNumber = "", const char* situacao = "P")
{
    return {QString::fromLatin1(tipo), api, QString::fromLatin1(link), QString::fromLatin1(orderNumber), QString::fromLatin1(situacao)};
}

} // namespace

TEST(CancelaPedido, CardStepsBeforeTheOrderIsCancelled)
{
    struct Caso {
        const char* nome;
        Cartao c;
        bool resultado;
        QStringList chamadas;
        QString falha;   // empty: no failure
    };
    // Without a second card, every reading returns the first one. In "consulta e void" the card
    // thus still has no number after the query, and the void can only come from the number in the
    // JSON.
    auto com = [](CartaoPedido antes, CartaoPedido depois = {}) {
        Cartao c;
        c.antes = antes;
        c.depois = depois.tipo.isEmpty() ? antes : depois;
        return c;
    };
    Cartao consultaFalha = com(cartao("CT", 1, "lnk-7"));
    consultaFalha.consulta = R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})";
    Cartao consultaLanca = com(cartao("CT", 1, "lnk-7"));
    consultaLanca.consultaLanca = true;
    Cartao voidFalha = com(cartao("CT", 1, "lnk-7", "ord-1"));
    voidFalha.cancela = "Falha ao gerar novo token.";
    Cartao voidLanca = com(cartao("CT", 1, "lnk-7", "ord-1"));
    voidLanca.cancelaLanca = true;
    // The void answers with a text other than "OK" that says the transaction is already cancelled.
    // The row expects this to count as done, so a repeated attempt can go on to delete the link.
    Cartao jaCancelado = com(cartao("CT", 1, "lnk-7", "ord-1", "C"));
    jaCancelado.cancela = "A Transação já está cancelado no sistema Cielo, Verifique.";
    Cartao excluiFalha = com(cartao("CT", 1, "lnk-7", "ord-1"));
    excluiFalha.exclui = "Falha ao gerar novo token.";
    Cartao excluiLanca = com(cartao("CT", 1, "lnk-7", "ord-1"));
    excluiLanca.excluiLanca = true;
    // The query succeeds but names no order, so there is nothing to void and only the link is
    // deleted.
    Cartao semNumero = com(cartao("CT", 1, "lnk-7"));
    semNumero.orderNumberDaConsulta = "";
    // Successful rows end with "exclui" when there is a link to remove. A failed query or void
    // stops the chain before it, and a card of another API gives false with no call at all.
    const Caso casos[] = {
        {"boleto", com(cartao("BO", 0, "")), true, {}, {}},
        {"outra API", com(cartao("CT", 2, "lnk-7")), false, {}, {}},
        {"sem link", com(cartao("CT", 1, "  ")), true, {}, {}},
        {"número guardado", com(cartao("CT", 1, "lnk-7", "ord-1")), true, {"void 4711", "exclui 4711"}, {}},
        {"consulta e void", com(cartao("CT", 1, "lnk-7")), true, {"consulta 4711", "void 4711", "exclui 4711"}, {}},
        {"consulta sem pedido pago", semNumero, true, {"consulta 4711", "exclui 4711"}, {}},
        {"recusado pela consulta", com(cartao("CT", 1, "lnk-7"), cartao("CT", 1, "lnk-7", "ord-1", "R")), true,
         {"consulta 4711", "exclui 4711"}, {}},
        {"cartão recusado", com(cartao("CT", 1, "lnk-7", "ord-1", "R")), true, {"exclui 4711"}, {}},
        {"já cancelado (nova tentativa)", jaCancelado, true, {"void 4711", "exclui 4711"}, {}},
        {"consulta falha", consultaFalha, false, {"consulta 4711"},
         "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \r{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"Erro ao executar \"}"},
        {"consulta lança", consultaLanca, false, {"consulta 4711"}, "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \rsem conexão"},
        {"void falha", voidFalha, false, {"void 4711"}, "Erro cancelamento Cielo (CancelarTransacao) \rFalha ao gerar novo token."},
        {"void lança", voidLanca, false, {"void 4711"}, "Erro cancelamento Cielo (CancelarTransacao) \rsem conexão"},
        {"exclusão falha", excluiFalha, false, {"void 4711", "exclui 4711"},
         "Erro cancelamento Cielo(ExcluirLinkPagamento) \rFalha ao gerar novo token."},
        {"exclusão lança", excluiLanca, false, {"void 4711", "exclui 4711"}, "Erro cancelamento Cielo(ExcluirLinkPagamento) \rsem conexão"},
    };
    for (const Caso& k : casos) {
        // The copy comes before operacoes(), because the operations point into the object they
        // were made from. The log read below is that of this copy.
        Cartao c = k.c;
        QString falha;
        bool r = false;
        try {
            r = CancelaPagamentoCartao("4711", c.operacoes());
        } catch (const FalhaCartao& f) {
            falha = f.texto();
        }
        // Checked for failures too: the calls made up to the failure are part of the rule.
        EXPECT_EQ(c.chamadas, k.chamadas) << k.nome;
        EXPECT_EQ(falha, k.falha) << k.nome;
        // When a failure is expected nothing was returned and r is just its initial false, so the
        // result is compared only otherwise.
        if (k.falha.isEmpty())
            EXPECT_EQ(r, k.resultado) << k.nome;
    }
}

TEST(MoverPedido, GuardsAndQuestion)
{
    EXPECT_EQ(recusaMover(12, "EXPEDIDO", 1),
              "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 12! Por favor verifique.");
    EXPECT_EQ(recusaMover(0, "CANCELADO", 1),
              "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.");
    // Same state text as the accepted case that follows; only the third argument differs. It is
    // the zero there, not "ABERTO", that brings the refusal.
    EXPECT_EQ(recusaMover(0, "ABERTO", 0),
              "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.");
    // An empty text means the order may be moved.
    EXPECT_EQ(recusaMover(0, "ABERTO", 1), "");
    EXPECT_EQ(perguntaMover("4711", "1", "2"),
              "O Pedido 4711 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a operação?");
}

// The price release rules without a database: the discount measures, the bands of a single
// release and of the spreadsheet, the save's checks in order, and the spreadsheet's gates.
#include "approvals/liberacao/liberacao_planilha_rules.h"
#include "approvals/liberacao/liberacao_preco_rules.h"
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::approvals;

namespace {

// Builds a band measured in percent ("P"), compared with the discount percentage. Both limits
// count as inside: pct(5, 10) covers 10.00 released at 9.00, which is exactly 10%.
FaixaLiberacao pct(double a, double b) { return {a, b, QStringLiteral("P")}; }
// Builds a band measured in money ("V"), compared with the amount taken off, not with the released
// price: val(0, 1) covers 10.00 to 9.00 because the difference is 1.00.
FaixaLiberacao val(double a, double b) { return {a, b, QStringLiteral("V")}; }

TEST(LiberacaoMedidas, PercentageAndValueRoundedToTwoDecimals)
{
    struct Caso { double ref, lib, pct, val; };
    // 3.00 to 2.99 is 0.01 / 3.00 = 0.333...%, kept as 0.33, and 12.00 to 9.50 is 2.50 / 12.00 =
    // 20.833...%, kept as 20.83. A released price above the reference gives 0 in both measures,
    // not a negative discount.
    for (const Caso& c : {Caso{10.00, 9.00, 10.0, 1.0}, Caso{3.00, 2.99, 0.33, 0.01}, Caso{12.00, 9.50, 20.83, 2.5},
                          Caso{10.00, 10.00, 0, 0}, Caso{10.00, 11.00, 0, 0}}) {
        const MedidasDesconto m = medidasDesconto(c.ref, c.lib);
        EXPECT_DOUBLE_EQ(m.percentual, c.pct) << c.ref << " " << c.lib;
        EXPECT_DOUBLE_EQ(m.valor, c.val) << c.ref << " " << c.lib;
    }
}

struct CasoFaixa {
    const char* nome;
    std::vector<FaixaLiberacao> faixas;
    double ref, lib;
    bool permissao;
    ModoFaixas modo;
    Aprovacao esperado;
    // The ending of the refusal text after the fixed prefix; nullptr selects the whole text of
    // mensagemSemFaixa() instead. It is read for refused cases only, so the empty strings of the
    // other rows are not compared with anything.
    const char* mensagem;
};

TEST(LiberacaoFaixas, BandCasesSingleAndMerged)
{
    const QString fora = QStringLiteral("Usuário não tem permissão de liberação de preço de ");
    // At 7% the bands 0-5 and 10-15 leave a gap, so the single mode refuses or falls back on the
    // permission. The bands of a Mesclado case are handed over already joined: avaliaFaixas is
    // tested on 0-15 here, not on the joining itself.
    const std::vector<CasoFaixa> casos = {
        {"5-10 covers 10% (maximum included)", {pct(5, 10)}, 10.00, 9.00, false, ModoFaixas::Individual, Aprovacao::Coberta, ""},
        {"0-9.99 misses 10%", {pct(0, 9.99)}, 10.00, 9.00, false, ModoFaixas::Individual, Aprovacao::Recusada, "10%"},
        {"0.33% refused", {pct(0.5, 5)}, 3.00, 2.99, false, ModoFaixas::Individual, Aprovacao::Recusada, "0,33%"},
        {"no band", {}, 3.00, 2.99, false, ModoFaixas::Individual, Aprovacao::Recusada, nullptr},
        {"no band, permission", {}, 3.00, 2.99, true, ModoFaixas::Individual, Aprovacao::ForaAlcada, ""},
        {"0-5 and 10-15 at 7%, single", {pct(0, 5), pct(10, 15)}, 100, 93, false, ModoFaixas::Individual, Aprovacao::Recusada, "7%"},
        {"0-5 and 10-15 at 7%, single, permission", {pct(0, 5), pct(10, 15)}, 100, 93, true, ModoFaixas::Individual,
         Aprovacao::ForaAlcada, ""},
        {"merged 0-15 at 7%", {pct(0, 15)}, 100, 93, false, ModoFaixas::Mesclado, Aprovacao::Coberta, ""},
        {"value band shows the released price", {val(0, 1)}, 12.00, 9.50, false, ModoFaixas::Individual, Aprovacao::Recusada,
         "R$ 9,5000"},
        {"value band covers 1.00", {val(0, 1)}, 10.00, 9.00, false, ModoFaixas::Individual, Aprovacao::Coberta, ""},
        // Merged kinds: the kind listed last decides, even when the first covers.
        {"merged, first covers, last does not", {val(0, 5), pct(20, 30)}, 10.00, 9.00, false, ModoFaixas::Mesclado,
         Aprovacao::Recusada, "10%"},
        {"single, first covers", {val(0, 5), pct(20, 30)}, 10.00, 9.00, false, ModoFaixas::Individual, Aprovacao::Coberta, ""},
    };
    for (const CasoFaixa& c : casos) {
        int perguntas = 0;
        // The permission is passed as a callable rather than a value, so that the counter shows
        // whether the evaluation asked for it.
        const ResultadoFaixa r = avaliaFaixas(c.faixas, c.ref, c.lib, [&] { ++perguntas; return c.permissao; }, c.modo);
        EXPECT_EQ(r.aprovacao, c.esperado) << c.nome;
        if (c.esperado == Aprovacao::Coberta) {
            EXPECT_EQ(perguntas, 0) << c.nome << ": a covering band never reads the permission";
        }
        if (c.esperado == Aprovacao::Recusada) {
            // Percentages are written with a decimal comma and without trailing zeros ("7%",
            // "0,33%"), while a value band quotes the price with four decimals.
            const QString esperado = c.mensagem ? fora + QString::fromUtf8(c.mensagem) : mensagemSemFaixa();
            EXPECT_EQ(r.mensagem.toStdString(), esperado.toStdString()) << c.nome;
        }
    }
    // The loop compares against mensagemSemFaixa() itself, so a wrong text there would pass
    // unnoticed; this line pins the literal.
    EXPECT_EQ(mensagemSemFaixa().toStdString(), "Usuário não tem permissão para liberação de preço.");
}

// A row that passes every step, and services that let it.
struct Gravacao {
    LiberacaoEmGravacao row;
    ServicosGravacao s;
    // Wide enough to cover the 10% discount of the base row; tests narrow or empty it to reach the
    // other outcomes.
    std::vector<FaixaLiberacao> faixas{pct(0, 50)};
    // ativo governs the client only, because the entity service below answers yes for the agent
    // 500 in either case.
    bool permissao = false, ativo = true, pertence = true;
    std::optional<TabelaPreco> tabela = TabelaPreco{db::Value(10), QStringLiteral("CA"), 0, {}};
    // Log of the service calls in the order they were made, with their telling argument. The
    // permission and the condition check are not logged, so they never show up in the expected
    // lists.
    std::vector<QString> chamadas;
    // The lambdas capture this and read the members when called, so a test can change a member
    // after construction and the services follow. For the same reason a Gravacao must not be
    // copied or moved: the copy's services would still read the original.
    Gravacao()
    {
        row.entidadeCliente = db::Value(700);
        row.entidadeRepresentante = db::Value(500);
        row.codigoCliente = db::Value(7);
        row.sequencialProduto = db::Value(1);
        row.precoAnterior = db::Value(10.0);
        row.precoLiberado = db::Value(9.0);
        row.numeroTabela = db::Value(10);
        row.codigoEmpresa = db::Value(1);
        row.sequencialTabela = db::Value(10);
        row.sequencialCondicao = db::Value(30);
        // Called once for the client (700) and once for the agent (500). Letting 500 through keeps
        // an inactive client from being mixed up with an inactive agent.
        s.entidadeAtiva = [this](const db::Value& c) { chamadas.push_back("ativa " + c.toString()); return ativo || c.toInt() == 500; };
        s.faixas = [this] { chamadas.push_back("faixas"); return faixas; };
        s.permissao = [this] { return permissao; };
        s.tabela = [this](const db::Value&, const db::Value& e) {
            // A null company is logged as "-", which lets the tests tell a lookup without company
            // from one made for company 1.
            chamadas.push_back("tabela " + (e.isNull() ? QStringLiteral("-") : e.toString()));
            return tabela;
        };
        // Answers 12.5 whatever it is asked, a price different from the row's 10.0, so a reference
        // found in the result must have come from this service.
        s.referencia = [this](const db::Value&, const db::Value&, const db::Value&, double u) {
            chamadas.push_back("referencia " + QString::number(u));
            return std::optional<PrecoReferencia>(PrecoReferencia{12.5, 7, db::Value(1)});
        };
        s.condicaoPertence = [this](const db::Value&, const db::Value&, const db::Value&) { return pertence; };
    }
    // Turns the outcome of the checks into a comparable value: the refusal carried by the
    // exception, or a default Recusa when nothing was thrown. What the save would write back is
    // dropped here.
    Recusa recusa()
    {
        try {
            preGravacaoLiberacao(row, s);
        } catch (const LiberacaoRecusada& e) {
            return e.recusa;
        }
        return {};
    }
};

TEST(LiberacaoPreGravacao, RefusalsInOrderWithTheirTexts)
{
    using ui::MsgKind;
    struct Caso {
        const char* nome;
        std::function<void(Gravacao&)> prepara;
        Recusa esperada;
    };
    // Order is proved by rows that break two steps at once: with both product and price missing
    // the product is reported, and with neither bands nor table the band refusal comes first. The
    // forecast quantity case needs a row with variation 1 and a minimum weight of 0.
    const std::vector<Caso> casos = {
        {"inactive client", [](Gravacao& g) { g.ativo = false; },
         {"Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgKind::Error, ""}},
        {"inactive agent", [](Gravacao& g) { g.s.entidadeAtiva = [](const db::Value& c) { return c.toInt() != 500; }; },
         {"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgKind::Error, ""}},
        {"no product, before the price", [](Gravacao& g) { g.row.sequencialProduto = {}; g.row.precoLiberado = {}; },
         {"Não foi informado o produto. Por favor, verifique!", MsgKind::Error, "DBEdit2"}},
        {"no released price", [](Gravacao& g) { g.row.precoLiberado = {}; },
         {"Não foi informado o Preço Liberado. Por favor, verifique!", MsgKind::Error, "DBEdit4"}},
        {"band refused before the table", [](Gravacao& g) { g.faixas = {}; g.tabela.reset(); },
         {"Usuário não tem permissão para liberação de preço.", MsgKind::Warning, ""}},
        {"no table", [](Gravacao& g) { g.tabela.reset(); },
         {"Tabela de Preço não existente ou não permitida para a empresa selecionada! ", MsgKind::Error, ""}},
        {"condition not of the table", [](Gravacao& g) { g.pertence = false; },
         {"Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", MsgKind::Warning, ""}},
        {"forecast quantity needed", [](Gravacao& g) { g.row.variacaoUnidadeVendida = 1; g.row.pesoMinimo = db::Value(0); },
         {"A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.", MsgKind::Error, ""}},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so that one preparation does not leak into the next.
        Gravacao g;
        c.prepara(g);
        EXPECT_EQ(g.recusa(), c.esperada) << c.nome;
    }
    // Control case: without it, the refusals above could come from a fault in the base row instead
    // of from the preparation.
    Gravacao passa;
    EXPECT_EQ(passa.recusa(), Recusa{}) << "the base row passes";
}

TEST(LiberacaoPreGravacao, WhatTheSaveWritesBack)
{
    // A covering band: the user is recorded, the flag is 0, and the checks of the record still run.
    Gravacao g;
    g.row.recalculaReferencia = true;
    ResultadoGravacao r = preGravacaoLiberacao(g.row, g.s);
    EXPECT_TRUE(r.registraUsuario);
    EXPECT_EQ(r.foraAlcada, 0);
    ASSERT_TRUE(r.referencia);
    EXPECT_DOUBLE_EQ(r.referencia->preco, 12.5);
    // The whole log is compared, which fixes the order as well as the set of calls: client, agent,
    // bands, table without company, and a reference priced for quantity 0.
    EXPECT_EQ(g.chamadas, (std::vector<QString>{"ativa 700", "ativa 500", "faixas", "tabela -", "referencia 0"}));

    // Outside the bands with the permission: flag 1. A table by company when decentralised;
    // a variation table prices the forecast quantity.
    Gravacao f;
    // The base row's 10% now lies outside 0-5, so only the permission set on the next line lets
    // the save go on.
    f.faixas = {pct(0, 5)};
    f.permissao = true;
    f.s.tabelaDescentralizada = true;
    f.tabela->variacaoUnidadeVendida = 1;
    f.row.variacaoUnidadeVendida = 1;
    f.row.pesoMinimo = db::Value(40);
    f.row.recalculaReferencia = true;
    r = preGravacaoLiberacao(f.row, f.s);
    EXPECT_EQ(r.foraAlcada, 1);
    // Positions 3 and 4 follow the two entity checks and the reading of the bands; another logged
    // call before them would shift both.
    EXPECT_EQ(f.chamadas[3].toStdString(), "tabela 1");
    EXPECT_EQ(f.chamadas[4].toStdString(), "referencia 40");

    // No discount: no bands read, no user recorded, the flag goes back to 0; a 'UN' table clears the condition.
    Gravacao n;
    n.row.precoLiberado = db::Value(10.0);
    n.tabela->tipoPreco = QStringLiteral("UN");
    // The same answer that refuses a 'CA' table in the list of refusals is let through for 'UN':
    // the condition is cleared instead of rejected.
    n.pertence = false;
    r = preGravacaoLiberacao(n.row, n.s);
    EXPECT_FALSE(r.registraUsuario);
    EXPECT_EQ(r.foraAlcada, 0);
    EXPECT_TRUE(r.limpaCondicao);
    EXPECT_FALSE(r.referencia);
    EXPECT_EQ(std::count(n.chamadas.begin(), n.chamadas.end(), QStringLiteral("faixas")), 0);
}

TEST(LiberacaoPlanilhaRegras, RowChecksAndWriteGates)
{
    ServicosPlanilha s;
    bool pertence = true;
    s.condicaoPertence = [&] { return pertence; };
    s.faixasMescladas = [] { return std::vector<FaixaLiberacao>{pct(0, 15)}; };
    s.permissao = [] { return false; };
    // A null first field discards the row, even though its prices alone would make a 10% discount.
    EXPECT_EQ(preGravacaoPlanilha({db::Value(), 10, 9}, s).destino, DestinoLinha::Descarta);
    // Both prices at zero is not a refusal: the row is kept, its commission is zeroed and the flag
    // stays 0.
    ResultadoPlanilha r = preGravacaoPlanilha({db::Value("1"), 0, 0}, s);
    EXPECT_TRUE(r.zeraComissao);
    EXPECT_EQ(r.foraAlcada, 0);
    EXPECT_EQ(preGravacaoPlanilha({db::Value("1"), 100, 93}, s).foraAlcada, 0);
    // pertence stays false from here to the end, yet the last row call passes once
    // condicaoInformada is false again: the condition is checked only when one was given.
    s.condicaoInformada = true;
    pertence = false;
    EXPECT_THROW(preGravacaoPlanilha({db::Value("1"), 10, 9}, s), LiberacaoRecusada);
    s.condicaoInformada = false;
    // 7% was inside 0-15 and is outside 0-5, so the same prices now need the permission and come
    // back with flag 1.
    s.faixasMescladas = [] { return std::vector<FaixaLiberacao>{pct(0, 5)}; };
    s.permissao = [] { return true; };
    EXPECT_EQ(preGravacaoPlanilha({db::Value("1"), 100, 93}, s).foraAlcada, 1);

    // Gives the refusal text, or an empty string when the write is allowed.
    auto gate = [](EscritaPlanilha e, qint64 empresa, framework::ScreenRights d) -> QString {
        try {
            confereEscritaPlanilha(e, empresa, d);
        } catch (const LiberacaoRecusada& r) {
            return r.recusa.texto;
        }
        return {};
    };
    // The rights are negative flags, so a default ScreenRights forbids nothing. Saving is stopped
    // by either noInsert or noUpdate and ignores noDelete; both kinds of write need a company
    // other than 0.
    EXPECT_EQ(gate(EscritaPlanilha::Grava, 1, {}), QString());
    EXPECT_EQ(gate(EscritaPlanilha::Grava, 0, {}), QStringLiteral("Selecione uma empresa para gravar liberações de preço."));
    EXPECT_EQ(gate(EscritaPlanilha::Grava, 1, {.noInsert = true}), QStringLiteral("Usuário sem permissão para gravar liberações de preço."));
    EXPECT_EQ(gate(EscritaPlanilha::Grava, 1, {.noUpdate = true}), QStringLiteral("Usuário sem permissão para gravar liberações de preço."));
    EXPECT_EQ(gate(EscritaPlanilha::Grava, 1, {.noDelete = true}), QString());
    EXPECT_EQ(gate(EscritaPlanilha::Exclui, 1, {.noDelete = true}), QStringLiteral("Usuário sem permissão para excluir liberações de preço."));
    EXPECT_EQ(gate(EscritaPlanilha::Exclui, 0, {}), QStringLiteral("Selecione uma empresa para excluir liberações de preço."));
}

} // namespace

// Rules of the order list and the order detail, as tables of cases, without widgets.
#include "orders/detalhe/digitacao_pedido_detalhe_rules.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "platform/app_error.h"
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::orders;

namespace {

// Checks the decision functions behind the order list and the order detail by calling them
// directly with literal inputs, often as rows of a local case table, and comparing the returned
// text, struct or enum. Dates enter as ISO text through d(), which yields an invalid QDate for
// empty text, and the delivery-date test uses that for a missing date. Today's date and the
// working-day calendar are passed in as arguments, so the expected values do not depend on the day
// of the run. Some tests change one struct step by step, so the order of their statements matters.
QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

TEST(OrderListRules, PeriodsForAWednesday)
{
    const QDate t = d("2024-05-15");   // Wednesday
    struct Case { int item; const char* ini; const char* fim; };
    // Counting from Wednesday the 15th, item 2 starts on Monday the 13th and ends today, while
    // item 3 is the whole Monday to Sunday before it, the 6th to the 12th. Item 4 also stops at
    // today, but item 5 covers the full previous month, up to 30 April.
    for (const Case& c : {Case{0, "2024-05-15", "2024-05-15"}, Case{1, "2024-05-14", "2024-05-14"},
                          Case{2, "2024-05-13", "2024-05-15"}, Case{3, "2024-05-06", "2024-05-12"},
                          Case{4, "2024-05-01", "2024-05-15"}, Case{5, "2024-04-01", "2024-04-30"},
                          Case{6, "2024-02-03", "2024-01-01"}}) {
        // The two typed dates go to every item, so an item from 0 to 5 that picked them up would
        // fail. Item 6 returns them untouched, even with the start (3 February) after the end (1
        // January).
        const rules::Periodo p = rules::periodo(c.item, t, d("2024-02-03"), d("2024-01-01"));
        EXPECT_EQ(p.data, d(c.ini)) << c.item;
        EXPECT_EQ(p.dataFinal, d(c.fim)) << c.item;
    }
    // Last month across a year end.
    EXPECT_EQ(rules::periodo(5, d("2024-01-10"), {}, {}).data, d("2023-12-01"));
}

TEST(OrderListRules, FieldAndOperatorGiveAConditionWithABoundValue)
{
    struct Case { int campo; const char* op; const char* texto; const char* marcador; const char* condicao; db::Value valor; };
    // The field number picks the column, the marker and the type of the bound value: 0, 3 and 4
    // compare as text, 1, 2, 5 and 6 as integers. The LIKE wildcards travel in the value, so
    // "Iniciado" with 12 binds 12%. For field 5 the text E-12 gives 12, not minus 12, and its
    // NULLIF is needed because PostgreSQL refuses to cast an empty string to NUMERIC.
    const Case cases[] = {
        {0, "=", " 123 ", "/*FILTRO_PEDIDO*/", " AND CAST(PEDIDO.NUMERO_PEDIDO AS VARCHAR) = :VALOR_BUSCA ", db::Value("123")},
        {0, "Iniciado", "12", "/*FILTRO_PEDIDO*/", " AND CAST(PEDIDO.NUMERO_PEDIDO AS VARCHAR) LIKE :VALOR_BUSCA ", db::Value("12%")},
        {1, ">=", "4", "/*FILTRO*/", " AND SEQUENCIAL_CATEGORIA_PEDIDO >= :VALOR_BUSCA ", db::Value(qint64(4))},
        {2, "<>", "77", "/*FILTRO_ROMANEIO*/", " AND ROMANEIO.SEQUENCIAL_ROMANEIO <> :VALOR_BUSCA ", db::Value(qint64(77))},
        {3, "Contendo", "5", "/*FILTRO*/", " AND CAST(CODIGO_CLIENTE AS VARCHAR) LIKE :VALOR_BUSCA ", db::Value("%5%")},
        {4, "=", "11.222", "/*FILTRO*/", " AND CAST(CGC_CLIENTE AS VARCHAR) = :VALOR_BUSCA ", db::Value("11.222")},
        {4, "Finalizado", "81", "/*FILTRO*/", " AND CAST(CGC_CLIENTE AS VARCHAR) LIKE :VALOR_BUSCA ", db::Value("%81")},
        {5, "=", "E-12", "/*FILTRO*/",
         " AND NULLIF(CODIGO_EQUIPE_VENDA, '') IS NOT NULL AND CAST(NULLIF(CODIGO_EQUIPE_VENDA, '') AS NUMERIC) = :VALOR_BUSCA ",
         db::Value(qint64(12))},
        {6, "<", "30", "/*FILTRO*/", " AND SEQUENCIAL_REGIAO_VENDA < :VALOR_BUSCA ", db::Value(qint64(30))},
    };
    for (const Case& c : cases) {
        const auto r = rules::condicaoBusca(c.campo, QString::fromUtf8(c.op), QString::fromUtf8(c.texto));
        ASSERT_TRUE(r) << c.campo << c.op;
        EXPECT_EQ(r->marcador, c.marcador) << c.campo << c.op;
        EXPECT_EQ(r->condicao, c.condicao) << c.campo << c.op;
        EXPECT_EQ(r->valor.toString(), c.valor.toString()) << c.campo << c.op;
        // The kind is compared apart from the text, since a number and a string can read the same
        // through toString() and still bind differently.
        EXPECT_EQ(r->valor.kind(), c.valor.kind()) << c.campo << c.op;
    }
    // Blank text means no condition at all, an empty result rather than an error; callers have to
    // tell this apart from the exception that a malformed number raises below.
    EXPECT_FALSE(rules::condicaoBusca(0, "=", "   "));
    // The typed text never becomes SQL: a quote is only a value, a non-number for a number field is refused.
    EXPECT_EQ(rules::condicaoBusca(4, "=", "1' OR '1'='1")->valor.toString(), "1' OR '1'='1");
    // The whole text has to be a number: the leading 1 is not taken on its own with the rest
    // dropped.
    EXPECT_THROW(rules::condicaoBusca(1, "=", "1 OR 1=1"), AppError);
    // An operator outside the list falls back to equality.
    EXPECT_EQ(rules::condicaoBusca(1, "; DROP", "4")->condicao, " AND SEQUENCIAL_CATEGORIA_PEDIDO = :VALOR_BUSCA ");
}

TEST(OrderListRules, NumberOrManifestWithATextSwitchOffPeriodAndSituation)
{
    EXPECT_FALSE(rules::filtrosPeriodoAtivos(0, "12"));
    EXPECT_FALSE(rules::filtrosPeriodoAtivos(2, "5"));
    // Spaces do not count as a typed text, so field 0 leaves the period and situation filters on.
    EXPECT_TRUE(rules::filtrosPeriodoAtivos(0, "  "));
    EXPECT_TRUE(rules::filtrosPeriodoAtivos(3, "7"));
}

TEST(OrderListRules, SituationBoxes)
{
    std::array<bool, 8> none{};
    std::array<bool, 8> all;
    all.fill(true);
    // No box ticked and all eight ticked mean the same thing, no restriction, so both give an
    // empty result instead of an IN list.
    EXPECT_FALSE(rules::filtroSituacao(none));
    EXPECT_FALSE(rules::filtroSituacao(all));
    // Ticks the first n boxes for n from 1 to 7, the range in which a condition must exist; 0 and
    // 8 are the two unrestricted ends checked above.
    for (int n = 1; n <= 7; ++n) {
        std::array<bool, 8> m{};
        for (int i = 0; i < n; ++i)
            m[size_t(i)] = true;
        const auto f = rules::filtroSituacao(m);
        ASSERT_TRUE(f) << n;
        // Each situation name stands between two apostrophes, so three ticked boxes give six
        // apostrophes and a count of 3. This holds as long as no name contains an apostrophe
        // itself.
        EXPECT_EQ(f->count('\'') / 2, n);
    }
    std::array<bool, 8> m{};
    m[1] = m[3] = true;
    EXPECT_EQ(*rules::filtroSituacao(m), " AND L.SITUACAO_PED IN ('Pendente', 'Em Expedição') ");
}

TEST(OrderListRules, TeamAndRegionForDialogsAndNewOrders)
{
    struct Case { int campo; const char* texto; const char* eqp; const char* reg; qint64 regiao; };
    // The text counts as a team for field 5 and as a region for field 6; otherwise the function
    // answers "0". The text is trimmed but not checked, so "abc" passes through regVenda unchanged
    // and turns into region 0 in regiaoNovoPedido.
    for (const Case& c : {Case{5, " 12 ", "12", "0", 0}, Case{6, " 3 ", "0", "3", 3}, Case{6, "", "0", "0", 0},
                          Case{0, "9", "0", "0", 0}, Case{6, "abc", "0", "abc", 0}}) {
        EXPECT_EQ(rules::eqpVenda(c.campo, c.texto), c.eqp);
        EXPECT_EQ(rules::regVenda(c.campo, c.texto), c.reg);
        // A region that is not a number gives region 0.
        EXPECT_EQ(rules::regiaoNovoPedido(rules::regVenda(c.campo, c.texto)), c.regiao);
    }
}

TEST(OrderListRules, ButtonStatesOfTheFocusedOrder)
{
    // One order is changed step by step from here on, and each check relies on the values left by
    // the steps before it.
    rules::PedidoFocado p;
    p.vazio = false;
    p.situacao = "A";
    p.situacaoPedido = "C";
    p.condicaoPedido = "ABERTO";
    auto b = rules::estadoBotoes(p, true);
    EXPECT_TRUE(b.gerarRomaneio && b.cancela && b.altera);
    EXPECT_FALSE(rules::estadoBotoes(p, false).cancela);
    // Being in a manifest does not by itself block gerarRomaneio: with romExpedido at 1 the button
    // goes off, and with 0 it comes back although the manifest number is still set.
    p.sequencialRomaneio = db::Value(5);
    p.romExpedido = db::Value(1);
    EXPECT_FALSE(rules::estadoBotoes(p, true).gerarRomaneio);
    p.romExpedido = db::Value(0);
    EXPECT_TRUE(rules::estadoBotoes(p, true).gerarRomaneio);
    p.idContrato = db::Value(3);
    EXPECT_FALSE(rules::estadoBotoes(p, true).altera);
    p.situacao = "C";
    p.situacaoPedido = "CA";
    p.condicaoPedido = "CANCELADO";
    b = rules::estadoBotoes(p, true);
    EXPECT_FALSE(b.cancela || b.gerarRomaneio);
    // Cancelled needs all three codes.
    p.condicaoPedido = "FATURADO";
    // Two of the three codes still say cancelled here (C and CA), yet cancela is on again because
    // the condition reads FATURADO.
    EXPECT_TRUE(rules::estadoBotoes(p, true).cancela);
}

TEST(OrderListRules, ChangeGates)
{
    struct Case { const char* cond; int modo; const char* aprov; const char* sit; const char* palavra;
                  bool alterar; bool aprovado; rules::Altera r; };
    using A = rules::Altera;
    // The rows come in pairs that differ in little. EXPEDIDO is refused until alterar is true, and
    // an ABERTO order with modo 2 is refused the same way. An order with aprov S and the word
    // Aprovado needs the aprovado flag, and alterar does not replace it; with the word Incompleto,
    // or with aprov N, it opens with both flags false.
    for (const Case& c : {Case{"EXPEDIDO", 0, "N", "A", "Expedido", false, true, A::NegadoExpedido},
                          Case{"EXPEDIDO", 0, "N", "A", "Expedido", true, false, A::Abre},
                          Case{"ABERTO", 2, "N", "A", "Aprovado", false, true, A::NegadoExpedido},
                          Case{"ABERTO", 0, "S", "A", "Aprovado", true, false, A::NegadoAprovado},
                          Case{"ABERTO", 0, "S", "A", "Aprovado", false, true, A::Abre},
                          Case{"ABERTO", 0, "S", "A", "Incompleto", false, false, A::Abre},
                          Case{"ABERTO", 0, "N", "A", "Aprovado", false, false, A::Abre}}) {
        // modo is the second column of the table but the last member of PedidoAlteracao, so the
        // initializer must keep this order.
        rules::PedidoAlteracao p{c.cond, c.aprov, c.sit, c.palavra, c.modo};
        EXPECT_EQ(rules::decideAltera(p, c.alterar, c.aprovado), c.r) << c.cond << c.modo << c.aprov << c.palavra;
    }
}

TEST(OrderListRules, NewOrderNumberingAndIssueDate)
{
    // A null or blank sequence name falls back to the default one, while a filled name is returned
    // as it stands, letter case included.
    EXPECT_EQ(rules::sequenciaPedido(db::Value()), "Korva_Ven.SQ_Pedido");
    EXPECT_EQ(rules::sequenciaPedido(db::Value(" ")), "Korva_Ven.SQ_Pedido");
    EXPECT_EQ(rules::sequenciaPedido(db::Value("korva_ven.sq_pedido_e")), "korva_ven.sq_pedido_e");
    // The later of the two dates wins, whichever argument holds it: the 15th against the 20th
    // gives the 20th, the 15th against the 1st stays the 15th.
    EXPECT_EQ(rules::dataEmissaoNovoPedido(d("2024-05-15"), d("2024-05-20")), d("2024-05-20"));
    EXPECT_EQ(rules::dataEmissaoNovoPedido(d("2024-05-15"), d("2024-05-01")), d("2024-05-15"));
}

TEST(OrderListRules, DeliveryDateLimit)
{
    // The finance function's next working day: a weekday stays, a weekend moves to Monday.
    auto util = [](const QDate& x) { return x.dayOfWeek() == 6 ? x.addDays(2) : x.dayOfWeek() == 7 ? x.addDays(1) : x; };
    const QString msgUteis = "Data de Entrega ultrapassou o limite permitido de 2 dias úteis! Verificar o Parametro "
                             "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!";
    const QString msgCorridos = "Data de Entrega ultrapassou o limite permitido de 2 dias! Verificar o Parametro "
                                "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!";
    // A null msg means the date is accepted; otherwise it points to the exact text expected, which
    // differs between working and calendar days.
    struct Case { const char* emissao; const char* entrega; const char* tipo; const QString* msg; };
    // Working days have to be counted one by one: from Friday the 17th the first is Monday the
    // 20th and the second Tuesday the 21st. Adding two days at once would reach Sunday the 19th,
    // move to Monday and wrongly refuse the 21st. Type C does no such move and accepts that
    // Sunday.
    const Case cases[] = {
        {"2024-05-17", "2024-05-21", "U", nullptr},        // Friday + 2 working days = Tuesday
        {"2024-05-17", "2024-05-22", "U", &msgUteis},
        {"2024-05-17", "2024-05-19", "C", nullptr},        // calendar days
        {"2024-05-17", "2024-05-20", "C", &msgCorridos},
        {"2024-05-17", "2024-05-16", "U", &msgUteis},       // before the issue date
        {"2024-05-15", "2024-05-15", "C", nullptr},
        {"2024-05-15", "", "C", &msgCorridos},            // the box ticked without a date
    };
    for (const Case& c : cases) {
        // The limit is 2 days in every row, and an empty delivery text arrives here as an invalid
        // QDate, which must be refused rather than skipped.
        const auto r = rules::validaDataEntrega(d(c.emissao), d(c.entrega), 2, c.tipo, util);
        if (c.msg) {
            ASSERT_TRUE(r) << c.emissao << c.entrega;
            EXPECT_EQ(*r, *c.msg);
        } else {
            EXPECT_FALSE(r) << c.emissao << c.entrega << r.value_or(QString()).toStdString();
        }
    }
}

TEST(OrderDetailRules, CustomerPurchaseOrderNumber)
{
    const QString msg = "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!";
    struct Case { int exige; bool itens; const char* pedido; bool recusa; };
    // A refusal needs both the requirement and at least the items flag; the text then counts as
    // missing when it is empty, blank or the filler S/N.
    for (const Case& c : {Case{1, true, "S/N", true}, Case{1, true, "", true}, Case{1, true, "  ", true},
                          Case{1, true, "PC-77", false}, Case{1, false, "", false}, Case{0, true, "", false}}) {
        const auto r = detalhe::validaPedidoCliente(c.exige, c.itens, c.pedido);
        EXPECT_EQ(bool(r), c.recusa) << c.exige << c.itens << c.pedido;
        if (r)
            EXPECT_EQ(*r, msg);
    }
}

TEST(OrderDetailRules, MemoWidthsAndNegotiatedQuantity)
{
    // The width is shared by two memos plus one for each flag that is set, with the fraction
    // dropped: 1000 / 2 = 500, 1000 / 3 = 333, 1000 / 4 = 250.
    EXPECT_EQ(detalhe::larguraObservacao(1000, 0, 0), 500);
    EXPECT_EQ(detalhe::larguraObservacao(1000, 1, 0), 333);
    EXPECT_EQ(detalhe::larguraObservacao(1000, 1, 1), 250);

    auto q = detalhe::quantidadeNegociada(db::Value(), true, 0, 0, true);
    EXPECT_TRUE(q.painelVisivel && q.calcularHabilitado && q.quantidadeEditavel);
    EXPECT_FALSE(q.quantidadePrevistaOk);
    EXPECT_EQ(q.legendaFechar, "&Fechar");
    q = detalhe::quantidadeNegociada(db::Value(), true, 5, 1, true);
    EXPECT_TRUE(q.quantidadePrevistaOk);
    EXPECT_FALSE(q.calcularHabilitado || q.quantidadeEditavel);
    EXPECT_EQ(q.legendaFechar, "&Reabrir");
    // With a value in the first argument the panel is hidden and quantidadePrevistaOk is true,
    // even though the quantity is 0 as in the first call, where it was false.
    q = detalhe::quantidadeNegociada(db::Value(9), true, 0, 0, true);
    EXPECT_FALSE(q.painelVisivel);
    EXPECT_TRUE(q.quantidadePrevistaOk);
}

TEST(OrderDetailRules, ItemButtons)
{
    // The same struct is carried through all the checks, so a new step must reset what earlier
    // ones set, as the cleared condicaoPedido does before the R checks.
    detalhe::SituacaoItens s;
    s.calculoFaturamento = "METODO_C";
    EXPECT_FALSE(detalhe::botoesItens(s).muda);
    s.calculoFaturamento = "METODO_J";
    s.formaFaturamento = "N";
    s.origem = "CA";
    EXPECT_TRUE(detalhe::botoesItens(s).aberto);
    s.origem = "CO";
    EXPECT_FALSE(detalhe::botoesItens(s).aberto);
    s.origem = "CA";
    s.condicaoPedido = "FATURADO";
    EXPECT_FALSE(detalhe::botoesItens(s).aberto);
    s.formaFaturamento = "R";
    s.condicaoPedido.clear();
    EXPECT_TRUE(detalhe::botoesItens(s).aberto);
    // Under R a filled numeroLacre closes the items, modoEmbarque 1 opens them again despite it,
    // and pedidoRefaturado 1 closes them whatever the other two say here.
    s.numeroLacre = db::Value("L1");
    EXPECT_FALSE(detalhe::botoesItens(s).aberto);
    s.modoEmbarque = 1;
    EXPECT_TRUE(detalhe::botoesItens(s).aberto);
    s.pedidoRefaturado = 1;
    EXPECT_FALSE(detalhe::botoesItens(s).aberto);
}

} // namespace

TEST(OrderDetailRules, ShowingDecisionsOfTheOpening)
{
    const QString sem = "Você não possui permissão para Solicitar Crédito!";
    const QString com = "Criar Solicitação de Crédito";
    struct Case {
        detalhe::ContextoExibicao c;
        bool colunas, rede, creditoVisivel, creditoPermitido, especie;
        const QString* dica;
    };
    // Builds a context from five flags in a fixed order; the rows below are bare numbers, so
    // swapping two parameters would silently change their meaning.
    auto ctx = [](int multi, int rede, int ativar, int solicitar, int busca) {
        detalhe::ContextoExibicao c;
        c.multiTabelaAppPedido = multi;
        c.distribuicaoRede = rede;
        c.ativarControleAnaliCredito = ativar;
        c.solicitarCredito = solicitar;
        c.buscaEspecieCobrancaVenda = busca;
        return c;
    };
    // The price table columns appear for multi 1 but not for 2. Credit visibility follows ativar
    // and permission follows solicitar, independently: the last row is permitted, with the
    // matching hint, while not visible.
    const Case cases[] = {
        {ctx(0, 0, 0, 0, 0), false, false, false, false, true, &sem},
        {ctx(1, 0, 0, 0, 0), true, false, false, false, true, &sem},
        {ctx(2, 1, 0, 0, 0), false, true, false, false, true, &sem},
        {ctx(0, 0, 1, 0, 0), false, false, true, false, true, &sem},
        {ctx(0, 0, 1, 1, 0), false, false, true, true, true, &com},
        {ctx(0, 0, 0, 1, 1), false, false, false, true, false, &com},
    };
    // The row number is what identifies a failing case, since a context has no text of its own to
    // print.
    int i = 0;
    for (const Case& c : cases) {
        const detalhe::Exibicao e = detalhe::exibicao(c.c);
        EXPECT_EQ(e.colunasTabelaPreco, c.colunas) << i;
        EXPECT_EQ(e.ajustaColunas, !c.colunas) << i;
        EXPECT_EQ(e.distribuicaoRede, c.rede) << i;
        EXPECT_EQ(e.creditoVisivel, c.creditoVisivel) << i;
        EXPECT_EQ(e.creditoPermitido, c.creditoPermitido) << i;
        EXPECT_EQ(e.creditoDica, *c.dica) << i;
        EXPECT_EQ(e.especieCobrancaHabilitada, c.especie) << i;
        ++i;
    }
}

// The save chain's refusals as values, without forms: each broken rule gives its text,
// caption, icon, buttons and the control to focus; its questions go through the injected
// callable and a "No" ends the save silently.
#include "manifests/romaneio_record.h"
#include "manifests/romaneio_save_chain.h"
#include "platform/abort.h"
#include "tests/manifests/manifest_fixture.h"

using namespace korva;
using namespace korva::manifests;

namespace {

// Runs the save chain against a plain query. A test opens a row in edit, changes the row or the
// context, and reads the outcome through run. Questions from the chain land in the questions
// vector and get whatever answer holds at that moment.
class SaveRefusals : public test::ManifestTest {
protected:
    // The manifest row of the list query, in edit.
    void openRow(int n)
    {
        setupRomaneioQuery(q, upd);
        // The filter narrows company 1, today and status A down to number n, so rows added earlier
        // by the same test do not disturb the count of one.
        bindRomaneioFilter(q, db::Value(1), today, today, n, QStringLiteral("A"));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        q.edit();
    }
    // Turns the chain's exception into a value: a refusal comes back filled, a chain that reaches
    // its end gives nullopt. Abort is not caught, so a question answered "No" passes through to
    // the caller.
    std::optional<RomaneioRefusal> run(const RomaneioSaveContext& ctx)
    {
        try {
            runRomaneioSaveChain(q, ctx);
        } catch (const RomaneioRefused& r) {
            return r.refusal;
        }
        return std::nullopt;
    }
    RomaneioSaveContext context()
    {
        RomaneioSaveContext ctx;
        ctx.transportadoraEditText = QStringLiteral("10");
        // The lambda holds this, so the context must not outlive the fixture. It reads the answer
        // when the question is asked, which lets a test change the reply between runs.
        ctx.ask = [this](const ui::Message& m) {
            questions.push_back(m);
            return answer;
        };
        return ctx;
    }
    void TearDown() override
    {
        // An assertion that fails halfway leaves the row in edit; the change is dropped here
        // before the base fixture tears down.
        if (q.active())
            q.cancel();
        ManifestTest::TearDown();
    }
    db::Query q;
    db::UpdateSql upd;
    std::vector<ui::Message> questions;
    bool answer = false;
};

} // namespace

TEST_F(SaveRefusals, EachBrokenRuleGivesItsTypedRefusal)
{
    struct Case {
        const char* name;
        std::function<void(db::Query&, RomaneioSaveContext&)> change;
        RomaneioRefusal expected;
    };
    // The field name is kept as a bare pointer, which holds because the callers pass string
    // literals; the value is copied into the closure.
    auto set = [](const char* field, db::Value v) {
        return [field, v](db::Query& q, RomaneioSaveContext&) { q.fieldByName(field).setValue(v); };
    };
    const ui::Buttons ok{ui::Ok};
    const std::vector<Case> cases{
        {"seal with orders open", set("NUMERO_LACRE", "L-1"),
         {"Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
          "Expedição. Por favor, verifique!",
          ".:: Advertência ::.", ui::MsgKind::Warning, ok, "DBEdit9"}},
        {"freight-bill order required",
         [](db::Query& q, RomaneioSaveContext& ctx) {
             // Carrier 12 with the order edit visible and no order number breaks the rule. The
             // next case gives order 502 instead, so it gets past the required check and fails on
             // the order's state.
             q.fieldByName("SEQUENCIAL_TRANSPORTADORA").setAsInteger(12);
             ctx.pedidoCteVisible = true;
         },
         {"Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de Transporte.\r\nÉ necessário "
          "informar o Pedido CT-e. ",
          "Informação", ui::MsgKind::Information, ok, "edtPedidoCTe"}},
        {"freight-bill order closed",
         [](db::Query& q, RomaneioSaveContext&) {
             q.fieldByName("SEQUENCIAL_TRANSPORTADORA").setAsInteger(12);
             q.fieldByName("ID_CTE_PEDIDO").setAsInteger(502);
         },
         {"Atenção! O Pedido CT-e informado já está Fechado.", "Confirmação", ui::MsgKind::Confirmation, ok,
          "edtPedidoCTe"}},
        {"warehouse required", set("LOCAL_EXPEDICAO", "A"),
         {"Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por favor, verifique!", "Erro",
          ui::MsgKind::Error, ok, ""}},
        {"inactive vehicle", set("CODIGO_VEICULO", 2),
         {"Atenção! Veículo encontra-se Inativo no sistema. Verifique!", "Atenção", ui::MsgKind::Warning, ok, ""}},
        {"carrier required",
         [](db::Query&, RomaneioSaveContext& ctx) { ctx.transportadoraEditText = QStringLiteral("  "); },
         {"Atenção! Transportadora não informada, verifique!", "Atenção", ui::MsgKind::Warning, ok, ""}},
        {"own master", set("SEQUENCIAL_ROMANEIO_MESTRE", db::Value()),   // the number is set below
         {"Atenção! O Romaneio não pode ser Mestre dele mesmo. Verifique!", "Atenção", ui::MsgKind::Warning, ok,
          "DBEdit8"}},
        {"operation type required",
         [](db::Query&, RomaneioSaveContext& ctx) { ctx.integracaoMultiCte = true; },
         {"Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.", "Informação",
          ui::MsgKind::Information, ok, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, complete enough that the one change made below is what the
        // chain stops on.
        const int n = addManifest("sequencial_transportadora, tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, "
                                  "situacao, liberado, expedido, local_expedicao, codigo_modalidade_frete",
                                  "10, 'PR', 1, 'ABC1D23', 'SC', 'A', 0, 0, 'L', 0");
        addOrder(n, 0);   // open in dispatch
        openRow(n);
        RomaneioSaveContext ctx = context();
        c.change(q, ctx);
        // The manifest's number exists only after the insert, so the table carries a null and the
        // loop puts n in. The case is found by its name: rename both together.
        if (QString::fromLatin1(c.name) == QLatin1String("own master"))
            q.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").setAsInteger(n);
        const std::optional<RomaneioRefusal> r = run(ctx);
        ASSERT_TRUE(r.has_value());
        // Comparing the text first gives a readable mismatch; the comparison of the whole value
        // then covers caption, icon, buttons and focus.
        EXPECT_EQ(r->text.toStdString(), c.expected.text.toStdString());
        EXPECT_EQ(*r, c.expected);
        EXPECT_TRUE(questions.empty());
        q.cancel();
        q.close();
    }
}

// The date change is a question: "No" ends the save without a message, "Yes" goes on.
TEST_F(SaveRefusals, ADateChangeIsAskedThroughTheInjectedQuestion)
{
    const int n = addManifest("sequencial_transportadora, tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, "
                              "situacao, local_expedicao, codigo_modalidade_frete",
                              "10, 'PR', 1, 'ABC1D23', 'SC', 'A', 'L', 0");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        questions.clear();
        answer = yes;
        // The filter admits today's manifests only, so the second pass finds the row again because
        // the first pass cancelled its new date without writing it.
        openRow(n);
        q.fieldByName("DATA").setAsDateTime(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
        if (yes) {
            EXPECT_FALSE(run(context()).has_value());
        } else {
            EXPECT_THROW(run(context()), Abort);
        }
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].text.startsWith("A Data do Romaneio Foi Alterada de: "));
        EXPECT_TRUE(questions[0].text.endsWith(" para 09/03/2026 deseja Continuar?"));
        EXPECT_EQ(questions[0].caption, "Informação");
        EXPECT_EQ(questions[0].kind, ui::MsgKind::Information);
        EXPECT_EQ(questions[0].buttons, (ui::Buttons{ui::Yes, ui::No}));
        q.cancel();
        q.close();
    }
    EXPECT_TRUE(dialogs->shown.empty());
}

/*
 * Drives the manifest list and its detail form as a user would, by clicking buttons and typing
 * into edits, and then checks the stored rows with SQL. Dialogs are scripted beforehand: handlers
 * for modal forms and answers for messages are queued before the click that needs them, and the
 * messages shown are recorded in the order they appear. Test data has to be in the database before
 * the workbench opens or the list is reloaded. A parameterized suite runs the save checks from one
 * valid row that each case breaks in its own way, while the remaining tests cover creation,
 * release, cancelling, list filters and colours.
 */
#include "tests/support/closed_port.h"
#include "core/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "manifests/U_InformaMotivoCancelamento.h"
#include "manifests/romaneio_cancel.h"
#include "manifests/romaneio_record.h"
#include "platform/abort.h"
#include "tests/manifests/manifest_fixture.h"
#include <QApplication>
#include <QLabel>
#include "tests/framework/ui_keys.h"

using namespace korva;
using namespace korva::manifests;
using korva::test::ManifestTest;
using korva::test::DetalheView;

namespace {

// Gives a field as text, so codes and letters are compared alike: carrier 10 is expected as "10".
QString cell(db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); }

} // namespace

TEST_F(ManifestTest, NovoCreatesAManifestWithItsDefaultsAndSavesIt)
{
    admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    openWorkbench();
    ASSERT_EQ(L().combo_empresas->currentData().toInt(), 1);

    int numero = 0;
    // The callback runs while the detail form is open, so its fields and controls can be checked
    // live. The number is carried out by reference for the database checks that follow.
    withDetail(L().B_Novo, [&](DetalheView* d) {
        db::Query& q = *L().Q_Romaneio;
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        // The number is already there in the insert state, before anything is saved.
        numero = q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
        // The company's default carrier, the freight letter and the server's date are filled in.
        EXPECT_EQ(cell(q, "SEQUENCIAL_TRANSPORTADORA"), "10");
        EXPECT_EQ(cell(q, "RAZAO_SOCIAL_TRANSPORTADORA"), "TRANSPORTES RAPIDO LTDA");
        EXPECT_EQ(cell(q, "FRETE"), "D");
        EXPECT_EQ(q.fieldByName("DATA").asDateTime().date(), today);
        EXPECT_EQ(d->DBText3->text(), QString::number(numero));
        EXPECT_EQ(d->DBCheckBox2->text(), "Liberar para o Faturamento");
        EXPECT_FALSE(d->GBX_CancelamentoRomaneio->isVisibleTo(d->form));

        // Typing goes through the edits' exit steps, which is how the driver's name below gets
        // filled from the code. The codes 1, 1 and 3 come back from the stored row as vehicle,
        // driver and first deliverer.
        type(d->DBEdit4, "1");
        type(d->DBEdit5, "1");
        type(d->DBEdit6, "3");
        q.fieldByName("UF_PLACA").setAsString("SC");
        type(d->DBDateEdit2, today.addDays(1).toString("dd/MM/yyyy"));
        EXPECT_EQ(cell(q, "MOTORISTA_NOME"), "JOAO MOTORISTA");
        d->B_Grava->click();
        // A clean save shows neither a question nor a refusal; if one appears, its text is printed
        // with the failure.
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // The sequence still stands at the number shown in the form, so the save drew no second one.
    EXPECT_EQ(numero, scalar("SELECT last_value FROM korva_ven.sq_romaneio").toInt());
    // concat_ws skips nulls, so a column left null would shorten the string and fail the
    // comparison. This one check therefore also proves that all nineteen columns were given a
    // value.
    EXPECT_EQ(scalar(QString("SELECT concat_ws('|', codigo_empresa, exportacao, tipo_transporte, expedido, liberado, "
                             "valor_frete, local_expedicao, possui_romaneio_transbordo, situacao, codigo_modalidade_frete, "
                             "frete, sequencial_transportadora, codigo_veiculo, codigo_motorista, codigo_entregador, "
                             "placa_veiculo, uf_placa, to_char(data_saida, 'YYYY-MM-DD'), to_char(data, 'YYYY-MM-DD')) "
                             "FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                         .arg(numero)),
              // The vehicle chosen after the carrier gives its own plate (the carrier's default goes).
              QString("1|0|PR|0|0|0|L|0|A|0|D|10|1|1|3|ABC1D23|SC|%1|%2")
                  .arg(today.addDays(1).toString(Qt::ISODate), today.toString(Qt::ISODate)));
    // The list shows it after the save, in the colour of a manifest in assembly.
    L().B_Localiza->click();
    EXPECT_TRUE(listedNumbers().contains(QString::number(numero)));
}

TEST_F(ManifestTest, NewManifestOfACompanyWithoutParametersGetsModalityZero)
{
    openWorkbench();
    db::Query& q = *L().Q_Romaneio;
    // The row is inserted straight on the query so that the defaults can be asked for company 3
    // while the workbench stands on another one. It is cancelled afterwards and nothing is stored.
    q.insert();
    applyNewRomaneioDefaults(q, db::Value(3));
    EXPECT_EQ(cell(q, "CODIGO_MODALIDADE_FRETE"), "0");
    EXPECT_EQ(cell(q, "CODIGO_EMPRESA"), "3");
    q.cancel();
    admin("UPDATE korva_ven.parametros SET frete_padrao = 2 WHERE codigo_empresa = 1");
    // The parameter was changed after the workbench had opened, so the function has to read the
    // table again to return 2.
    EXPECT_EQ(freteModalidadePadrao(db::Value(1)), 2.0);
}

TEST_F(ManifestTest, ASchemaDefaultKeepsManifestsOfOtherPathsActive)
{
    // The status column is left out on purpose. The list shows active manifests at first, so the
    // row appears only if the schema's default fills in the status.
    const int n = scalar("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data) VALUES "
                         "(nextval('korva_ven.sq_romaneio'), 1, korva.sysdate()) RETURNING sequencial_romaneio")
                      .toInt();
    openWorkbench();
    EXPECT_TRUE(listedNumbers().contains(QString::number(n)));
}

// --- the save checks, each with its message, its kind and the control that gets the focus ---

struct ChainCase {
    const char* name;
    const char* setup;                  // SQL on the manifest {N} before it is opened
    // Runs with the detail form open, just before the save is clicked. It may type into the form,
    // which triggers the exit steps, or set the row's fields directly, which does not.
    std::function<void(DetalheView*, db::Query&)> change;
    const char* message;
    ui::MsgKind kind;
    const char* focus;                  // control expected to hold the focus, or ""
    const char* caption = "";           // expected caption, or "" when not fixed
    std::function<void(db::Query&)> after = {};   // the cached row after the refusal
};

// Found by the test framework through the argument's type. Without it, a failing case would be
// printed as raw bytes instead of its name.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the base fixture except the parameter; what differs between the cases is held in
// ChainCase.
class SaveChainTest : public ManifestTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SaveChainTest, RefusesWithItsMessageAndWritesNothing)
{
    const ChainCase& c = GetParam();
    // A row that passes the checks as it stands, so a refusal can be traced to the case's setup
    // and change.
    const int n = addManifest("data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, codigo_motorista, "
                              "placa_veiculo, uf_placa, situacao, liberado, expedido, local_expedicao, "
                              "codigo_modalidade_frete, exportacao, possui_romaneio_transbordo",
                              "korva.sysdate(), 10, 'PR', 1, 1, 'ABC1D23', 'SC', 'A', 0, 0, 'L', 0, 0, 0");
    // An empty setup string means no extra SQL. Otherwise all occurrences of {N} get the
    // manifest's number, which is not known when the case table is built.
    if (*c.setup)
        admin(QString::fromLatin1(c.setup).replace("{N}", QString::number(n)));
    // The whole row is reduced to one hash, taken after the setup so that the setup's own changes
    // do not count. A write to any column during the refused save would change it.
    const QString before = scalar(QString("SELECT md5(r::text) FROM korva_ven.romaneio r WHERE sequencial_romaneio = %1").arg(n));
    openWorkbench();
    // The case's manifest must be the one row listed, since the edit button works on the current
    // row. This also holds when the setup adds a transshipment child, because children are not
    // listed.
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    QString focused;
    size_t shownBeforeSave = 0, shownAfterSave = 0;
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // Messages shown while the form was opening are dropped, so the counts below start with
        // the case's own change.
        dialogs->shown.clear();
        c.change(d, *L().Q_Romaneio);
        // Typing can already bring up a message from a field's exit check. If the change shows
        // one, this is 1, the save's message has index 1 and the count after the save must be 2.
        shownBeforeSave = dialogs->shown.size();
        // A question met on the way would end the save without a refusal; it would then take the
        // place of the expected message and fail the comparisons of text and buttons.
        dialogs->answers.push_back(ui::No);     // questions on the way are answered No
        d->B_Grava->click();
        shownAfterSave = dialogs->shown.size();
        // Asks the form for its own focus widget, which works even when the test window is not the
        // active one. It is read here, while the form is still open.
        if (QWidget* w = d->form->focusWidget())
            focused = w->objectName();
        EXPECT_TRUE(d->form->isVisible()) << "a refused save keeps the form open";
        EXPECT_TRUE(L().Q_Romaneio->state() == db::DataSetState::Edit) << "the row stays in edit";
        if (c.after)
            c.after(*L().Q_Romaneio);
    });
    // The save showed exactly one message: the step's own.
    // (Closing the form afterwards runs the focused field's exit check again.)
    ASSERT_EQ(shownAfterSave, shownBeforeSave + 1) << dialogs->texts().join("|").toStdString();
    // The assertion above guarantees that this index exists.
    const ui::Message& m = dialogs->shown[shownBeforeSave].message;
    EXPECT_EQ(m.text.toStdString(), std::string(c.message));
    EXPECT_EQ(int(m.kind), int(c.kind));
    EXPECT_EQ(m.buttons, ui::Buttons{ui::Ok});
    // The caption is checked for the cases that fix one. It is converted from UTF-8 because it can
    // hold accented letters.
    if (*c.caption) {
        EXPECT_EQ(m.caption, QString::fromUtf8(c.caption));
    }
    // An empty focus name leaves the focus unchecked; it does not claim that the focus stayed
    // where it was.
    if (*c.focus) {
        EXPECT_EQ(focused, QString::fromLatin1(c.focus));
    }
    // Same hash as before the form was opened: the refusal wrote nothing to the manifest.
    EXPECT_EQ(scalar(QString("SELECT md5(r::text) FROM korva_ven.romaneio r WHERE sequencial_romaneio = %1").arg(n)), before);
}

auto setField(const char* name, const char* value)
{
    // A null value clears the field, which differs from setting blanks. The two plate state cases
    // rely on this: one passes nullptr, the other two spaces, and both must be refused. The
    // pointers are captured as they are, so pass literals.
    return [=](DetalheView*, db::Query& q) {
        if (value)
            q.fieldByName(name).setAsString(value);
        else
            q.fieldByName(name).clear();
    };
}

// Sets columns of the row as a lookup would (code and name), without the edits' exit steps.
auto setFields(std::vector<std::pair<const char*, const char*>> values)
{
    // The list is copied into the closure, because the case runs long after this function has
    // returned.
    return [=](DetalheView*, db::Query& q) {
        for (const auto& [name, value] : values)
            q.fieldByName(name).setAsString(value);
    };
}

// A registry check that finds one blocked customer.
struct BlockedCustomerCheck : RomaneioRegistryCheck {
    // The lookup does nothing and the verdict is fixed, so the case needs no outside service. The
    // number of unchecked customers is zero, which leaves the block as the sole ground for
    // refusing.
    void consultar(qint64) override {}
    bool bloqueado() const override { return true; }
    // This text ends up at the end of the refusal message, after the carriage return.
    QString sMsg() const override { return "1 - CLIENTE BLOQUEADO"; }
    qint64 qtdeNaoConsultado() const override { return 0; }
    bool validarPedidosSemConsulta() override { return false; }
};

// The argument is turned into text and the statement ends with a semicolon, so further SQL
// literals can follow directly, as in MODALITY(9) OLD_WEIGHING. The {N} is filled in later by the
// test body.
#define MODALITY(m) "UPDATE korva_ven.romaneio SET codigo_modalidade_frete = " #m " WHERE sequencial_romaneio = {N};"
// Five days is past the limit of three that the message names. Weighing 2 is aged and not
// cancelled, so it fails on its age.
#define OLD_WEIGHING "UPDATE korva_pec.pesagem SET data_criacao = korva.sysdate() - interval '5 days' WHERE id_pesagem = 2;"
const char* const kPesagemAntiga =
    "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!";

// The function at the end uses the case name as the test's name, so names must be unique and made
// of letters and digits. To add a rule, add a case that breaks just that rule on the base row; a
// second broken rule could answer first and hide it.
INSTANTIATE_TEST_SUITE_P(
    Rules, SaveChainTest,
    ::testing::Values(
        ChainCase{"SealWithOrdersOpenInDispatch",
                  // A line of business that shows the seal edit.
                  "UPDATE korva_fis.empresa SET ramo_atividade = 'SOAP' WHERE codigo_empresa = 1; "
                  "INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, expedido, sequencial_romaneio) VALUES (1, 1, 0, {N})",
                  [](DetalheView* d, db::Query&) {
                      // The seal edit appears for some lines of business only, which is why the
                      // setup changes the company's. Typing into a hidden edit would prove
                      // nothing.
                      ASSERT_TRUE(d->DBEdit9->isVisibleTo(d->form));
                      ManifestTest::type(d->DBEdit9, "LACRE-1");
                      // Moves the focus away from the seal edit. If DBEdit9 holds it after the
                      // save, the refusal put it there.
                      d->DBEdit4->setFocus();
                  },
                  "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
                  "Expedição. Por favor, verifique!",
                  ui::MsgKind::Warning, "DBEdit9", ".:: Advertência ::.",
                  [](db::Query& q) { EXPECT_TRUE(q.fieldByName("NUMERO_LACRE").isNull()) << "the seal stays cleared"; }},
        ChainCase{"SealOfATransshipmentChildsOpenOrder",
                  "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, sequencial_romaneio_mestre, "
                  "transbordo_carga) VALUES (nextval('korva_ven.sq_romaneio'), 1, korva.sysdate(), {N}, 1); "
                  "INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, expedido, sequencial_romaneio) "
                  "VALUES (1, 1, 0, currval('korva_ven.sq_romaneio'))",
                  setField("NUMERO_LACRE", "LACRE-1"),
                  "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
                  "Expedição. Por favor, verifique!",
                  ui::MsgKind::Warning, "", ".:: Advertência ::."},
        ChainCase{"FreightBillOrderRequired", "",
                  [](DetalheView* d, db::Query&) { ManifestTest::type(d->DBEdit2, "12"); },
                  "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de Transporte.\r\nÉ "
                  "necessário informar o Pedido CT-e. ",
                  ui::MsgKind::Information, "edtPedidoCTe"},
        ChainCase{"FreightBillOrderUnknown", "",
                  [](DetalheView* d, db::Query& q) {
                      // Carrier 12 is the one that requires a freight-bill order. Order 505 is not
                      // registered, while 501 to 504 exist and each fail a later check.
                      ManifestTest::type(d->DBEdit2, "12");
                      q.fieldByName("ID_CTE_PEDIDO").setAsInteger(505);
                  },
                  "Atenção! Pedido CT-e não cadastrado.", ui::MsgKind::Information, "edtPedidoCTe"},
        ChainCase{"FreightBillOrderOfAnotherCarrier", "",
                  [](DetalheView* d, db::Query& q) {
                      // Order 501 exists but was issued by a carrier other than 12, so the
                      // comparison of the two fails.
                      ManifestTest::type(d->DBEdit2, "12");
                      q.fieldByName("ID_CTE_PEDIDO").setAsInteger(501);
                  },
                  "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.",
                  ui::MsgKind::Confirmation, "edtPedidoCTe"},
        ChainCase{"FreightBillOrderClosed", "",
                  [](DetalheView* d, db::Query& q) {
                      // The confirmation kind sets the message's look and not its choices: the
                      // test body still demands a single Ok button, here and in the other cases of
                      // that kind.
                      ManifestTest::type(d->DBEdit2, "12");
                      q.fieldByName("ID_CTE_PEDIDO").setAsInteger(502);
                  },
                  "Atenção! O Pedido CT-e informado já está Fechado.", ui::MsgKind::Confirmation, "edtPedidoCTe"},
        ChainCase{"FreightBillOrderCancelled", "",
                  [](DetalheView* d, db::Query& q) {
                      // Order 503 exists and belongs to carrier 12, as the earlier checks let it
                      // through; its cancelled state is what stops the save.
                      ManifestTest::type(d->DBEdit2, "12");
                      q.fieldByName("ID_CTE_PEDIDO").setAsInteger(503);
                  },
                  "Atenção! O Pedido CT-e informado foi Cancelado.", ui::MsgKind::Confirmation, "edtPedidoCTe"},
        ChainCase{"FreightBillOrderWithoutBalance", "",
                  [](DetalheView* d, db::Query& q) {
                      // Order 504 passes the checks on carrier and state and is refused for its
                      // balance alone.
                      ManifestTest::type(d->DBEdit2, "12");
                      q.fieldByName("ID_CTE_PEDIDO").setAsInteger(504);
                  },
                  "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", ui::MsgKind::Information, "edtPedidoCTe"},
        ChainCase{"WarehouseRequired", "", setField("LOCAL_EXPEDICAO", "A"),
                  "Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por favor, verifique!",
                  ui::MsgKind::Error, ""},
        ChainCase{"SectorRequiredWithTransshipment", "", setField("POSSUI_ROMANEIO_TRANSBORDO", "1"),
                  "Atenção: Para Romaneio que possui Transbordo de Carga é necessário informar o Setor de Entrega! Por "
                  "favor, verifique!",
                  ui::MsgKind::Error, ""},
        ChainCase{"StateOfThePlate", "", setField("UF_PLACA", nullptr),
                  "Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por favor, verifique!",
                  ui::MsgKind::Error, ""},
        ChainCase{"StateOfThePlateBlank", "", setField("UF_PLACA", "  "),
                  "Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por favor, verifique!",
                  ui::MsgKind::Error, ""},
        // A weighing that exists and is not cancelled, so only the shared weighing check refuses it.
        ChainCase{"WeighingRefusedByTheSharedCheck", OLD_WEIGHING, setField("ID_PESAGEM", "2"), kPesagemAntiga,
                  ui::MsgKind::Warning, ""},
        // An emptied weighing is checked as weighing 0, which does not exist.
        ChainCase{"EmptiedWeighing", "UPDATE korva_ven.romaneio SET id_pesagem = 2 WHERE sequencial_romaneio = {N}",
                  setField("ID_PESAGEM", nullptr), "A Pesagem informada não está cadastrada!", ui::MsgKind::Warning, ""},
        ChainCase{"InactiveCarrier", "",
                  setFields({{"SEQUENCIAL_TRANSPORTADORA", "11"}, {"RAZAO_SOCIAL_TRANSPORTADORA", "TRANSPORTES PARADO LTDA"}}),
                  "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                  ui::MsgKind::Error, ""},
        // Rows whose crew or vehicle became inactive after they were typed: the exits of the code
        // fields refuse them as they are typed, the save refuses them as they are kept.
        ChainCase{"InactiveDriver", "", setFields({{"CODIGO_MOTORISTA", "2"}, {"MOTORISTA_NOME", "PEDRO INATIVO"}}),
                  "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                  ui::MsgKind::Error, ""},
        ChainCase{"InactiveFirstDeliverer", "",
                  setFields({{"CODIGO_ENTREGADOR", "4"}, {"ENTREGADOR_NOME", "LUIS INATIVO"}}),
                  "Atenção! Esse Entregador 1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                  ui::MsgKind::Error, ""},
        ChainCase{"InactiveSecondDeliverer", "",
                  setFields({{"CODIGO_ENTREGADOR2", "4"}, {"ENTREGADOR_NOME2", "LUIS INATIVO"}}),
                  "Atenção! Esse Entregador 2 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                  ui::MsgKind::Error, ""},
        ChainCase{"UnknownVehicle", "", setField("CODIGO_VEICULO", "99"),
                  "Atenção! Veículo não localizado. Verifique!", ui::MsgKind::Warning, ""},
        ChainCase{"InactiveVehicle", "", setField("CODIGO_VEICULO", "2"),
                  "Atenção! Veículo encontra-se Inativo no sistema. Verifique!", ui::MsgKind::Warning, ""},
        ChainCase{"CancelledWeighing",
                  "UPDATE korva_ven.romaneio SET id_pesagem = 1 WHERE sequencial_romaneio = {N}; "
                  "UPDATE korva_pec.pesagem SET cancelado = 1 WHERE id_pesagem = 1",
                  setField("OBSERVACOES", "nova"), "Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!",
                  ui::MsgKind::Warning, ""},
        ChainCase{"CarrierRequired", "", [](DetalheView* d, db::Query&) { ManifestTest::type(d->DBEdit2, ""); },
                  "Atenção! Transportadora não informada, verifique!", ui::MsgKind::Warning, ""},
        ChainCase{"DateRequired", "", setField("DATA", nullptr), "Atenção! Data não informada, verifique!",
                  ui::MsgKind::Warning, ""},
        ChainCase{"OwnMaster", "", [](DetalheView*, db::Query& q) {
                      // The row's own number is copied while the test runs, because it is not
                      // known when the table is built.
                      q.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").setValue(q.fieldByName("SEQUENCIAL_ROMANEIO").value());
                  },
                  "Atenção! O Romaneio não pode ser Mestre dele mesmo. Verifique!", ui::MsgKind::Warning, "DBEdit8"},
        ChainCase{"OperationTypeRequired",
                  "UPDATE korva_ven.parametros SET ativar_integracao_multi_cte = 1 WHERE codigo_empresa = 1",
                  setField("OBSERVACOES", "nova"),
                  "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
                  ui::MsgKind::Information, ""},
        ChainCase{"OperationTypeZero",
                  "UPDATE korva_ven.parametros SET ativar_integracao_multi_cte = 1 WHERE codigo_empresa = 1",
                  setField("ID_TIPO_OPERACAO_TRANSP", "0"),
                  "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
                  ui::MsgKind::Information, ""},
        // Freight by third parties (2) or no transport (9) keeps these checks.
        ChainCase{"Modality9StillChecksTheRegistryOnRelease",
                  MODALITY(9) "UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1; "
                  "INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, expedido, sequencial_romaneio) VALUES (1, 1, 1, {N})",
                  [](DetalheView* d, db::Query&) {
                      // The global form is used because this lambda is not a member of the
                      // fixture. The check has to be installed before the save is clicked, and it
                      // is given as a factory that hands over a new object on each call.
                      F_Romaneio->setRegistryCheck([] { return std::make_unique<BlockedCustomerCheck>(); });
                      // Ticking the box only marks the release on the row. The blocked customer is
                      // reported by the save, where the message count is taken.
                      d->DBCheckBox2->click();
                  },
                  "OPERAÇÃO NÃO PERMITIDA! Não é possível Liberar para o Faturamento. O Romaneio possui Cliente(s) "
                  "Bloqueado(s). \r1 - CLIENTE BLOQUEADO",
                  ui::MsgKind::Error, ""},
        ChainCase{"Modality9StillChecksAChangedWeighing", MODALITY(9) OLD_WEIGHING, setField("ID_PESAGEM", "2"),
                  kPesagemAntiga, ui::MsgKind::Warning, ""},
        ChainCase{"Modality2StillChecksTheVehicle", MODALITY(2), setField("CODIGO_VEICULO", "2"),
                  "Atenção! Veículo encontra-se Inativo no sistema. Verifique!", ui::MsgKind::Warning, ""},
        ChainCase{"Modality9StillChecksTheWeighingExists",
                  MODALITY(9) "UPDATE korva_ven.romaneio SET id_pesagem = 1 WHERE sequencial_romaneio = {N}; "
                  "UPDATE korva_pec.pesagem SET cancelado = 1 WHERE id_pesagem = 1",
                  setField("OBSERVACOES", "nova"), "Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!",
                  ui::MsgKind::Warning, ""},
        ChainCase{"Modality2StillChecksTheDate", MODALITY(2), setField("DATA", nullptr),
                  "Atenção! Data não informada, verifique!", ui::MsgKind::Warning, ""},
        ChainCase{"Modality9StillChecksTheOperationType",
                  MODALITY(9) "UPDATE korva_ven.parametros SET ativar_integracao_multi_cte = 1 WHERE codigo_empresa = 1",
                  setField("OBSERVACOES", "nova"),
                  "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
                  ui::MsgKind::Information, ""}),
    [](const ::testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.name); });

#undef MODALITY
#undef OLD_WEIGHING

TEST_F(ManifestTest, InactiveCarrierStopsTheOpeningWithoutLeavingThePreviousLoadOnScreen)
{
    admin("UPDATE korva_ven.parametros SET hora_saida_faturamento = 1 WHERE codigo_empresa = 1");
    // Only the time of day matters here; the date in front of it is a filler. 07:30 must show in
    // the first manifest and be gone in the second.
    const int a = addManifest("sequencial_transportadora, liberado, horario_saida",
                              "10, 1, TIMESTAMP '1899-12-30 07:30:00'");
    addOrder(a);
    addOrder(a);
    // Carrier 11 is inactive, so opening this manifest is stopped with a message.
    const int b = addManifest("sequencial_transportadora, liberado", "11, 0");
    openWorkbench();
    // The list puts the highest number first, so the cursor would stand on the second manifest;
    // the first one has to be located before it is opened.
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(a)}));
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // Proves that two orders and a time really were loaded. Without that, finding nothing left
        // over later would mean little.
        EXPECT_EQ(d->Q_Pedido->recordCount(), 2);
        EXPECT_EQ(d->Edt_HoraSaida->time(), QTime(7, 30));
    });
    EXPECT_TRUE(F->releaseMarkers().shown);   // the release box is hidden but still reads LIBERADO

    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(b)}));
    // The texts are compared as a whole below, so whatever the first opening showed must go.
    dialogs->shown.clear();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // The message comes while the form is opening and the form is still shown, so what is left
        // on screen can be examined.
        EXPECT_EQ(dialogs->texts().join("|").toStdString(),
                  "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");
        // Both outcomes are accepted: the order query closed, or open without rows.
        EXPECT_FALSE(d->Q_Pedido->active() && d->Q_Pedido->recordCount() > 0);
        EXPECT_FALSE(F->releaseMarkers().shown);
        EXPECT_FALSE(F->releaseMarkers().now);
        EXPECT_EQ(d->Edt_HoraSaida->time(), QTime(0, 0));   // not the previous manifest's time
    });
}

TEST_F(ManifestTest, AFailedWriteRollsTheWholeSaveBack)
{
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa", "10, 'ABC1D23', 'SC'");
    openWorkbench();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // The extra writes of the screen join the transaction; here one of them fails after the row was written.
        d->form->setCommitHook([&](CommitKind kind) {
            EXPECT_EQ(kind, CommitKind::Grava);
            // Matches no row and changes nothing; it just puts one more statement through the same
            // connection before the failure.
            L().Q_Romaneio->database().exec("UPDATE korva_ven.pedido SET numero_pedido = 1 WHERE false");
            // Thrown after the manifest row was written but before the commit, so the rollback has
            // to take that row back as well.
            throw std::runtime_error("falha depois da gravação");
        });
        L().Q_Romaneio->fieldByName("OBSERVACOES").setAsString("GRAVADO PELA METADE");
        d->B_Grava->click();
        // Removed before the form closes, so that the failing hook cannot run again.
        d->form->setCommitHook({});
    });
    // An observation that was never stored is null and reads as "-". If the half-done save had
    // survived, the text set above would be here.
    EXPECT_EQ(scalar(QString("SELECT coalesce(observacoes, '-') FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)),
              "-");
    // A transaction left open would swallow the next save on this connection.
    EXPECT_FALSE(L().Q_Romaneio->database().inTransaction());
}

TEST_F(ManifestTest, ReleaseOfAManifestWithOrdersAsksTheRegistryCheck)
{
    admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, liberado", "10, 'ABC1D23', 'SC', 0");
    addOrder(n);
    // Answers "blocked" and notes which manifest it was asked about. It writes through a pointer
    // to a local of the test, which must outlive the check.
    struct Check : RomaneioRegistryCheck {
        qint64* seen;
        explicit Check(qint64* s) : seen(s) {}
        void consultar(qint64 r) override { *seen = r; }
        bool bloqueado() const override { return true; }
        QString sMsg() const override { return "1 - CLIENTE BLOQUEADO"; }
        qint64 qtdeNaoConsultado() const override { return 0; }
        bool validarPedidosSemConsulta() override { return false; }
    };
    qint64 consultado = 0;
    openWorkbench();
    // The factory builds a new check when the save asks for one, so the result is kept outside the
    // object, in consultado.
    F->setRegistryCheck([&] { return std::make_unique<Check>(&consultado); });
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // The panel must be visible before its box is clicked. On failure the messages from the
        // opening are printed, since they usually tell why.
        ASSERT_TRUE(d->Panel2->isVisibleTo(d->form)) << dialogs->texts().join("|").toStdString();
        d->DBCheckBox2->click();
        // The marker follows the tick at once, before the save has decided anything.
        EXPECT_TRUE(F->releaseMarkers().now);
        d->B_Grava->click();
    });
    // The save handed the manifest's own number to the check.
    EXPECT_EQ(consultado, qint64(n));
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(),
              "OPERAÇÃO NÃO PERMITIDA! Não é possível Liberar para o Faturamento. O Romaneio possui Cliente(s) "
              "Bloqueado(s). \r1 - CLIENTE BLOQUEADO");
    // The tick lived in the row's edit only; the refused save left the stored flag at 0.
    EXPECT_EQ(scalar(QString("SELECT liberado FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "0");
}

// --- cancelling ---

TEST_F(ManifestTest, CancelWithAMotiveMarksTheManifestAndReloadsTheList)
{
    const int n = addManifest("sequencial_transportadora", "10");
    openWorkbench();
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    // The handler runs once the motive dialog is open. It returns mrNone because the second click
    // on OK has already ended the dialog with its own result.
    dialogs->modalHandlers.push_back([](QDialog* d) {
        auto* m = qobject_cast<TF_InformaMotivoCancelamento*>(d);
        EXPECT_EQ(m->DBLKMotivo->count(), 2);
        m->B_OK->click();                          // without a motive: refused, stays open
        // Index 1 is the second motive, stored below as motive 2.
        m->DBLKMotivo->setCurrentIndex(1);
        m->B_OK->click();
        return int(ui::mrNone);
    });
    // Answers are used in order: Ok for the complaint about the missing motive, Yes for the
    // confirmation.
    dialogs->answers.push_back(ui::Ok);
    dialogs->answers.push_back(ui::Yes);
    L().B_Exclui->click();
    // Guards the two accesses below; with fewer messages the indexes would run past the end.
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Por favor, informe o Motivo do Cancelamento!");
    EXPECT_EQ(dialogs->shown[1].message.text, QString("Confirma o Cancelamento do Romaneio %1?").arg(n));
    EXPECT_EQ(dialogs->shown[1].message.caption, "Cancelar Romaneio");
    // Status, motive, user and the presence of a date are written together. The last part is a
    // boolean, which PostgreSQL prints as t.
    EXPECT_EQ(scalar(QString("SELECT concat_ws('|', situacao, id_motivo_cancelamento, usuario_cancelamento, "
                             "data_cancelamento IS NOT NULL) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                         .arg(n)),
              "C|2|KORVA_APP|t");
    EXPECT_TRUE(listedNumbers().isEmpty());
    // The global pointer is null again once the dialog is gone, so nothing can reach a destroyed
    // form through it.
    EXPECT_EQ(F_InformaMotivoCancelamento, nullptr);

    // Listed with the cancelled ones, red, with "Detalhes" and no cancel.
    listar(today, today, 0, true);
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    EXPECT_EQ(L().B_Altera->text(), "&Detalhes");
    EXPECT_FALSE(L().B_Exclui->isEnabled());
}

TEST_F(ManifestTest, CancelIsRefusedWhileOrdersAreLinkedOrWithoutPermission)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    openWorkbench();
    // A motive is chosen and the question is answered Yes, so it is the linked order that stops
    // the cancelling.
    dialogs->modalHandlers.push_back([](QDialog* d) {
        auto* m = qobject_cast<TF_InformaMotivoCancelamento*>(d);
        m->DBLKMotivo->setCurrentIndex(0);
        m->B_OK->click();
        return int(ui::mrNone);
    });
    dialogs->answers.push_back(ui::Yes);
    L().B_Exclui->click();
    EXPECT_EQ(dialogs->shown.back().message.text,
              QString("Operação não permitida! O Romaneio %1 possui Pedidos vinculados a ele!\rPor favor, utilize a "
                      "opção de Remover Pedidos do Romaneio e repita a operação!")
                  .arg(n));
    // The status is unchanged although the user went through every step.
    EXPECT_EQ(scalar(QString("SELECT situacao FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "A");

    // Closing the motive dialog with "Cancela", or with Esc, cancels nothing.
    dialogs->modalHandlers.push_back([](QDialog* d) {
        qobject_cast<TF_InformaMotivoCancelamento*>(d)->B_Cancela->click();
        return int(ui::mrNone);
    });
    // Cleared so that the next checks can demand that no message appears, not even the
    // confirmation.
    dialogs->shown.clear();
    L().B_Exclui->click();
    EXPECT_TRUE(dialogs->shown.empty());
    bool closedByEsc = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* m = qobject_cast<TF_InformaMotivoCancelamento*>(d);
        m->DBLKMotivo->setCurrentIndex(0);
        // The combo needs an active window and the focus, or the Esc key would not reach it.
        m->activateWindow();
        m->DBLKMotivo->setFocus();
        test::keyClick(m->DBLKMotivo, Qt::Key_Escape);
        // Read inside the handler, while the dialog still exists: Esc must have hidden it with the
        // cancel result.
        closedByEsc = !m->isVisible() && m->result() == ui::mrCancel;
        // No blank strip under the buttons: the buttons end near the dialog's bottom.
        const int buttonsBottom = m->B_OK->mapTo(m, QPoint(0, m->B_OK->height())).y();
        EXPECT_LE(m->height() - buttonsBottom, 16);
        return int(ui::mrNone);
    });
    L().B_Exclui->click();
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(dialogs->shown.empty());

    // No handler is queued for the next click. Without permission the refusal comes before the
    // motive dialog would open.
    admin("DELETE FROM korva_ven.permissao_cancelar_romaneio");
    L().B_Exclui->click();
    EXPECT_EQ(dialogs->shown.back().message.text,
              "Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as Permissões nos Parametros "
              "Comerciais!");
    // No manifest is dated in this period, so the list is empty and no row is current. The
    // permission is still missing, yet the message is about the selection: that check comes first.
    listar(today.addDays(-30), today.addDays(-29));
    L().B_Exclui->click();
    EXPECT_EQ(dialogs->shown.back().message.text, "Selecione um registro para Cancelar!");
}

TEST_F(ManifestTest, DeleteGuardRefusesLoadedManifests)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    addOrder(n);
    // The guard is called directly with a number and needs no form. It shows its message and then
    // throws Abort, which stops the caller's delete.
    EXPECT_THROW(VerificaExclusaoRomaneio(n), Abort);
    EXPECT_EQ(dialogs->shown.back().message.text,
              "Este romaneio possui 2 pedidos relacionados em sua carga!\rRemova esses pedidos da carga para excluir o "
              "romaneio.");
    EXPECT_EQ(dialogs->shown.back().message.caption, ".:: Advertência ::.");
    // A manifest without orders, so the guard gets past the first check and reaches the one on
    // certificates.
    const int m = addManifest("sequencial_transportadora", "10");
    admin(QString("INSERT INTO korva_ven.romaneio_certificado (sequencial_romaneio, numero_certificado) VALUES (%1, 'C1')").arg(m));
    EXPECT_THROW(VerificaExclusaoRomaneio(m), Abort);
    EXPECT_EQ(dialogs->shown.back().message.text,
              "Este romaneio possui 1 certificados sanitários relacionados!\rRemova esses certificados sanitários para "
              "excluir o romaneio.");
    // A number that does not exist has neither orders nor certificates, so the guard lets it pass.
    EXPECT_NO_THROW(VerificaExclusaoRomaneio(999999));
}

// --- the list: period, number, status and the colours of the states ---

TEST_F(ManifestTest, ListFiltersByPeriodNumberAndStatusWithTheStateColours)
{
    // A piece of SQL and not a date value: it is spliced into the insert below, so yesterday is
    // reckoned by the database's clock.
    const QString ontem = "korva.sysdate() - interval '1 day'";
    const int montagem = addManifest("sequencial_transportadora, liberado", "10, 0");
    const int liberado = addManifest("sequencial_transportadora, liberado", "10, 1");
    const int faturado = addManifest("sequencial_transportadora, liberado", "10, 1");
    // addOrder creates the order and returns its number while the statement is being put together,
    // so the order exists before the invoice refers to it.
    admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) VALUES (%1, %2, 'I')")
              .arg(addOrder(faturado)).arg(faturado));
    // Only invoices of re-delivered orders: not invoiced.
    const int reentrega = addManifest("sequencial_transportadora, liberado", "10, 1");
    const int pr = addOrder(reentrega);
    // Three changes make this a re-delivery: the order's flag, the delivery control row and the
    // invoice. The manifest has an invoice, yet it must keep the colour of a released one.
    admin(QString("UPDATE korva_ven.pedido SET reentrega = 1 WHERE sequencial_pedido = %1; "
                  "INSERT INTO korva_ven.controle_pedido_entregas (sequencial_pedido, sequencial_romaneio_reentrega, situacao) "
                  "VALUES (%1, %2, 'A'); "
                  "INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) VALUES (%1, %2, 'I')")
              .arg(pr).arg(reentrega));
    // A transshipment child's invoice makes its master invoiced; the child is not listed.
    const int mestre = addManifest("sequencial_transportadora, liberado", "10, 0");
    const int filho = addManifest("sequencial_transportadora, sequencial_romaneio_mestre, transbordo_carga",
                                  QString("10, %1, 1").arg(mestre));
    // The invoice is recorded on the child, not on the master, so the master can turn black only
    // if the children are looked at.
    admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) VALUES (%1, %2, 'I')")
              .arg(addOrder(filho)).arg(filho));
    // Cancelled but with an invoice, to show that the cancelled colour wins over the invoiced one.
    const int cancelado = addManifest("sequencial_transportadora, situacao", "10, 'C'");
    admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) VALUES (%1, %2, 'I')")
              .arg(addOrder(cancelado)).arg(cancelado));
    // Written with its own insert because it needs yesterday's date.
    const int antigo = scalar(QString("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
                                      "VALUES (nextval('korva_ven.sq_romaneio'), 1, %1, 'A') RETURNING sequencial_romaneio")
                                  .arg(ontem)).toInt();
    // Right date and right status but another company, so it must be missing from the list below.
    const int outraEmpresa = scalar("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
                                    "VALUES (nextval('korva_ven.sq_romaneio'), 2, korva.sysdate(), 'A') "
                                    "RETURNING sequencial_romaneio").toInt();
    Q_UNUSED(outraEmpresa);

    openWorkbench();
    auto num = [](int n) { return QString::number(n); };
    // Highest number first. Of the nine manifests four are left out: the child, the cancelled one,
    // yesterday's and the one of company 2.
    EXPECT_EQ(listedNumbers(), (QStringList{num(mestre), num(reentrega), num(faturado), num(liberado), num(montagem)}));

    // Asks the grid for the text colour of one manifest's row. Record numbers start at 1 and grid
    // rows at 0, and the current row is painted in its selection colours, so the cursor is moved
    // off the row first. For the third record, row is 2 and the cursor goes to record 1; for the
    // first record it goes to record 2.
    auto colourOf = [&](int n) {
        db::Query& q = *L().Q_Romaneio;
        EXPECT_TRUE(q.locate("SEQUENCIAL_ROMANEIO", {db::Value(n)}));
        const int other = q.recNo() == 1 ? 1 : 0;   // paint it as an unselected row
        const int row = q.recNo() - 1;
        q.setRecNo(other + 1);
        ui::RowStyle s;
        L().grdRomaneio->rowStyle(row, s);
        return s.foreground;
    };
    EXPECT_EQ(colourOf(montagem), QColor(0, 0, 255));
    EXPECT_EQ(colourOf(liberado), QColor(0, 128, 0));
    EXPECT_EQ(colourOf(faturado), QColor(Qt::black));
    // Green despite its invoice, because the invoiced order is a re-delivery.
    EXPECT_EQ(colourOf(reentrega), QColor(0, 128, 0));
    // Black although its own release flag is 0: the child's invoice decides.
    EXPECT_EQ(colourOf(mestre), QColor(Qt::black));

    // A selected row: white on navy.
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(montagem)}));
    // Here the cursor stays on the located record, so the same call gives the selection colours.
    ui::RowStyle sel;
    L().grdRomaneio->rowStyle(L().Q_Romaneio->recNo() - 1, sel);
    EXPECT_EQ(sel.foreground, QColor(Qt::white));
    EXPECT_EQ(sel.background, QColor(0x0A, 0x24, 0x6A));
    EXPECT_EQ(L().B_Altera->text(), "&Altera");
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(faturado)}));
    // An invoiced manifest can be looked at but not changed, so the button's caption follows the
    // current row and cancelling is off.
    EXPECT_EQ(L().B_Altera->text(), "&Detalhes");
    EXPECT_FALSE(L().B_Exclui->isEnabled());

    listar(today, today, liberado);
    EXPECT_EQ(listedNumbers(), QStringList{num(liberado)});
    listar(today.addDays(-1), today.addDays(-1));
    EXPECT_EQ(listedNumbers(), QStringList{num(antigo)});
    // The number does not override the period: the manifest exists today and is not found in
    // yesterday's list.
    listar(today.addDays(-1), today.addDays(-1), liberado);
    EXPECT_TRUE(listedNumbers().isEmpty());
    listar(today, today, 0, true);
    EXPECT_EQ(listedNumbers(), QStringList{num(cancelado)});
    EXPECT_EQ(colourOf(cancelado), QColor(255, 0, 0));
    // A cancelled manifest keeps its red text even when selected, unlike the white of other rows.
    ui::RowStyle selCancel;
    L().grdRomaneio->rowStyle(L().Q_Romaneio->recNo() - 1, selCancel);
    EXPECT_EQ(selCancel.foreground, QColor(255, 0, 0));

    // The radio buttons reload by themselves.
    L().RB_Ativos->click();
    // The same five active manifests as at the start, without a click on the search button.
    EXPECT_EQ(listedNumbers().size(), 5);
}

TEST_F(ManifestTest, MeatPackerReleasesForDispatchAndTheSealIsShown)
{
    admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    const int n = scalar("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, sequencial_transportadora, "
                         "liberado, expedido, situacao) VALUES (nextval('korva_ven.sq_romaneio'), 2, korva.sysdate(), 10, 0, 0, 'A') "
                         "RETURNING sequencial_romaneio").toInt();
    // The session's company is switched before the workbench opens, since the company box takes
    // its first value from there.
    database->exec("SELECT korva.pkg_korva_set_empresa(2)");
    openWorkbench();
    ASSERT_EQ(L().combo_empresas->currentData().toInt(), 2);
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // The same check box serves both kinds of company. In company 2 it has another caption and
        // is bound to EXPEDIDO instead of the release for invoicing.
        EXPECT_EQ(d->DBCheckBox2->text(), "Liberar para a Expedição");
        EXPECT_EQ(d->DBCheckBox2->fieldName(), "EXPEDIDO");
        // The row was stored with 0 and reads 1 in the open form: here the release for invoicing
        // is set without the user.
        EXPECT_EQ(L().Q_Romaneio->fieldByName("LIBERADO").asInteger(), 1);
        EXPECT_TRUE(d->DBEdit9->isVisibleTo(d->form));
        EXPECT_FALSE(F->releaseMarkers().shown);
    });
}

TEST_F(ManifestTest, NovoInsideTheDetailSavesAndStartsAnotherManifest)
{
    openWorkbench();
    int first = 0, second = 0;
    withDetail(L().B_Novo, [&](DetalheView* d) {
        db::Query& q = *L().Q_Romaneio;
        first = q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
        q.fieldByName("OBSERVACOES").setAsString("PRIMEIRA CARGA");
        // One click does two things: it saves the manifest being entered and then starts a new
        // one, which is why the row is in insert state again.
        d->B_Novo->click();
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        second = q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
        // The defaults are applied to the second manifest too, so it does not start blank or with
        // the first one's values.
        EXPECT_EQ(cell(q, "SITUACAO"), "A");
        EXPECT_EQ(cell(q, "FRETE"), "D");
        EXPECT_EQ(d->DBText3->text(), QString::number(second));
    });
    EXPECT_GT(second, first);
    EXPECT_EQ(scalar(QString("SELECT observacoes FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(first)),
              "PRIMEIRA CARGA");
    // The second was never saved: closing discarded it.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(second)), "0");
}

TEST_F(ManifestTest, DeletingALoadedManifestFromTheListIsRefused)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    openWorkbench();
    // Deletes through the list's own query and not through a button, which shows that the guard is
    // tied to the query itself.
    EXPECT_THROW(L().Q_Romaneio->remove(), Abort);
    EXPECT_EQ(dialogs->shown.back().message.caption, ".:: Advertência ::.");
    // Abort was thrown before the delete reached the database.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "1");
}

TEST_F(ManifestTest, LegendShowsTheFourStates)
{
    openWorkbench();
    QStringList captions;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        // The labels come in the order in which the dialog holds them, and those without text are
        // skipped; the comparison below depends on that order.
        for (QLabel* l : d->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                captions << l->text();
        return int(ui::mrOk);
    });
    L().B_Legenda->click();
    EXPECT_EQ(captions, (QStringList{"Em Montagem", "Liberado para Faturamento", "Faturado", "Cancelado"}));
}

TEST_F(ManifestTest, ReleaseWithCustomersThatCouldNotBeCheckedAsksAndKeepsTheManifestWhenRefused)
{
    admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    admin("INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, cgc, uf, tipo_pessoa) "
          "VALUES (1, 'MERCADO UM', '55.555.555/0001-55', 'SC', 'J')");
    admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA')");
    // Holds a local port on which nothing answers, so the connection fails in a predictable way.
    // It must live until the save below has run.
    korva::test::ClosedPort managerDown;   // the company's document manager cannot be reached
    // Sends the company's document manager to that port, so the customer's check cannot be
    // completed.
    admin(QString("INSERT INTO korva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo) "
                  "VALUES (1, '127.0.0.1', '%1', 'G')").arg(managerDown.port()));
    const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, liberado", "10, 'ABC1D23', 'SC', 0");
    admin(QString("UPDATE korva_ven.pedido SET sequencial_categoria_pedido = 1 WHERE sequencial_pedido = %1").arg(addOrder(n)));
    openWorkbench();
    QString shownForm;
    // The detail is handled by hand here because the save opens a second modal dialog on top of
    // it.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        const auto det = test::detalheShown(d);
        if (!det)
            return int(ui::mrCancel);
        // Queued from inside the first handler, just before the save, so it is there for the
        // dialog that the save opens.
        dialogs->modalHandlers.push_back([&](QDialog* sefaz) {
            shownForm = sefaz->objectName();
            return int(ui::mrOk);
        });
        det->DBCheckBox2->click();
        // The answer must be queued before the save is clicked, because the question comes up
        // during that click.
        dialogs->answers.push_back(ui::No);
        det->B_Grava->click();
        // The refused save leaves the form open, so the handler closes it with a cancel result.
        return int(ui::mrCancel);
    });
    L().B_Altera->click();
    // Other messages may come along, so the list is searched for the question instead of being
    // compared as a whole.
    EXPECT_TRUE(dialogs->texts().contains(
        "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?"))
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar(QString("SELECT liberado FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "0");
    // Stays empty if the second handler did not run, that is, if no check dialog was opened.
    EXPECT_FALSE(shownForm.isEmpty()) << "the registry check dialog is shown";
    // The check's own records stay although the save was refused.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_fin.ocorrencia_cliente WHERE codigo_cliente = 1"), "1");
    EXPECT_EQ(core::F_ExpedicaoNovoConsultaClienteSefaz, nullptr);
}

TEST_F(ManifestTest, NumberSearchOffersThePeriodsManifestsAndFillsTheNumberOnly)
{
    const int ativo = addManifest("sequencial_transportadora, observacoes", "10, 'CARGA DA MANHA'");
    const int cancelado = addManifest("sequencial_transportadora, situacao", "10, 'C'");
    openWorkbench();
    QStringList offered;
    // Column 0 of the search holds the manifest's number. Both manifests are collected and the
    // cancelled one is picked, which shows that the search does not look at the status.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
        for (int r = 0; r < p->Query->recordCount(); ++r)
            offered << p->Query->valueAt(r, 0).toString();
        EXPECT_TRUE(p->Query->locate("Código", {db::Value(cancelado)}));
        p->B_OK->click();
        return int(ui::mrNone);
    });
    L().b_Romaneio->click();
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QString::number(ativo), QString::number(cancelado)}));
    // The number edit holds a double, hence the conversion.
    EXPECT_EQ(L().NumEdit1->value(), double(cancelado));
    // Nothing is searched until "Localiza"; with "Ativos" the cancelled number lists nothing.
    EXPECT_EQ(listedNumbers(), QStringList{QString::number(ativo)});
    L().B_Localiza->click();
    EXPECT_TRUE(listedNumbers().isEmpty());
}

TEST_F(ManifestTest, OrdersCountedAndOrdersStillToInvoice)
{
    const int n = addManifest("sequencial_transportadora", "10");
    const int outro = addManifest("sequencial_transportadora", "10");
    // Four orders, one for each situation: not yet invoiced, invoiced on this manifest, invoiced
    // on another one, and one whose item is labelled as cancelled.
    const int aFaturar = addOrder(n), faturadoAqui = addOrder(n), faturadoFora = addOrder(n), cancelado = addOrder(n);
    admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_pedido, quantidade) VALUES (%1, 1), (%2, 1), (%3, 1);"
                  "INSERT INTO korva_ven.item_pedido (sequencial_pedido, quantidade, rotulo) VALUES (%4, 1, 'CANCELADO');"
                  "INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) VALUES "
                  "(%2, %5, 'I'), (%3, %6, 'I')")
              .arg(aFaturar).arg(faturadoAqui).arg(faturadoFora).arg(cancelado).arg(n).arg(outro));
    openWorkbench();
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(n)}));
    // All four orders are counted, the one with the cancelled item included.
    EXPECT_EQ(cell(*L().Q_Romaneio, "CONSULTA_SEFAZ"), "4");
    // Only the first order still needs an invoice: two have one, wherever it was recorded, and the
    // cancelled item needs none.
    EXPECT_EQ(cell(*L().Q_Romaneio, "POSSUI_PEDIDO_SEM_FATURAR"), "1");
    // Of the two invoices just one is recorded on this manifest; the other belongs to the second
    // manifest.
    EXPECT_EQ(cell(*L().Q_Romaneio, "SEQUENCIAL_NOTA_SAIDA"), "1");
}

TEST_F(ManifestTest, CancellingChangesNothingOnceAnOrderIsLinked)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    // The order arrived after the list's check: the statement itself refuses.
    EXPECT_FALSE(manifests::GravaCancelamentoRomaneio(1, n));
    // The motive is null and concat_ws leaves it out, so a bare "A" shows both that the status
    // held and that no motive was written.
    EXPECT_EQ(scalar(QString("SELECT concat_ws('|', situacao, id_motivo_cancelamento) FROM korva_ven.romaneio "
                             "WHERE sequencial_romaneio = %1").arg(n)),
              "A");
    // With the order unlinked, the same call with the same arguments goes through.
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL WHERE sequencial_romaneio = %1").arg(n));
    EXPECT_TRUE(manifests::GravaCancelamentoRomaneio(1, n));
    EXPECT_EQ(scalar(QString("SELECT situacao FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "C");
}

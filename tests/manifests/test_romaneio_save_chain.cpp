// What the manifest save lets through and what it corrects: the freight modalities that
// switch checks off, the registry check on release, the columns filled or cleared before
// the write, and the list's computed columns those checks and screens read.
#include "manifests/romaneio_save_chain.h"
#include "manifests/romaneio_save_sql.h"
#include "tests/manifests/manifest_fixture.h"

using namespace korva;
using namespace korva::manifests;
using korva::test::ManifestTest;
using korva::test::DetalheView;

namespace {

// Drives the manifest save through the real detail form and then reads the database to see what
// was written. valid() inserts a manifest that passes the checks, edit() opens it and runs a
// test's steps on the form and its dataset, and saves() adds the click on save and expects no
// message. stored() reads the table, while listed() reads the computed columns of the open list.
// Messages are recorded by the dialog double, whose answers must be queued before the click that
// asks. Rows a list test relies on are inserted before the workbench opens, because opening loads
// the list.
class SaveChain : public ManifestTest {
protected:
    // A manifest every check accepts, with extra columns.
    int valid(const QString& columns = {}, const QString& values = {})
    {
        // Extra columns are appended to this list, and SQL refuses a column named twice in one
        // INSERT. A test that needs another value for one already here, such as the freight
        // modality, has to use an UPDATE afterwards.
        QString c = "data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, codigo_motorista, "
                    "placa_veiculo, uf_placa, situacao, liberado, expedido, local_expedicao, codigo_modalidade_frete, "
                    "exportacao, possui_romaneio_transbordo";
        QString v = "korva.sysdate(), 10, 'PR', 1, 1, 'ABC1D23', 'SC', 'A', 0, 0, 'L', 0, 0, 0";
        if (!columns.isEmpty()) {
            c += ", " + columns;
            v += ", " + values;
        }
        return addManifest(c, v);
    }
    // Opens the manifest's detail (the workbench first, when needed) and runs fn there.
    void edit(int n, const std::function<void(DetalheView*, db::Query&)>& fn)
    {
        // A test may have opened the workbench already, for instance to install its registry
        // check; opening it again here is avoided so that this wiring is kept.
        if (!F)
            openWorkbench();
        ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(n)})) << n;
        // Stays false if the form never runs the callback or fn leaves by an exception. Without
        // it, expectations inside fn that were never reached would count as passed.
        bool ranThrough = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            // Messages shown while the form opened are dropped, so fn can count from zero the ones
            // its own steps cause.
            dialogs->shown.clear();
            fn(d, *L().Q_Romaneio);
            ranThrough = true;
        });
        EXPECT_TRUE(ranThrough) << "the steps on the open form ended early: " << dialogs->texts().join("|").toStdString();
    }
    // Changes the manifest, saves it and expects the save to pass without a message.
    void saves(int n, const std::function<void(DetalheView*, db::Query&)>& fn)
    {
        edit(n, [&](DetalheView* d, db::Query& q) {
            fn(d, q);
            d->B_Grava->click();
            EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
            // Silence alone does not prove a save; the dataset returns to browsing once the row is
            // posted, whereas a refused save leaves it in edit or insert state.
            EXPECT_EQ(q.state(), db::DataSetState::Browse) << "the row was written";
        });
    }
    // The expression is put into the SELECT as it stands, so it may combine several columns.
    // Columns that can be null are wrapped in coalesce by the tests that need to see them, since
    // concat_ws leaves nulls out.
    QString stored(int n, const QString& expr)
    {
        return scalar(QString("SELECT %1 FROM korva_ven.romaneio WHERE sequencial_romaneio = %2").arg(expr).arg(n));
    }
    QString listed(int n, const char* column)
    {
        // Moves the list to manifest n and leaves it there, so successive calls for different
        // manifests each read their own row.
        EXPECT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(n)})) << n;
        return L().Q_Romaneio->fieldByName(QString::fromLatin1(column)).asString();
    }
};

// What the registry check answered and how it was used.
struct RegistryScript {
    // Kept outside the check because the save destroys the check before the test can look at it.
    // By default nothing is blocked, every customer was consulted and the permission is refused.
    bool bloqueado = false;
    qint64 naoConsultados = 0;
    bool permite = false;
    int created = 0, released = 0, validacoes = 0;
    qint64 romaneio = 0;
};

// Holds the script by reference, so the script must outlive it, and a change the test makes to the
// script reaches checks that are created later. Constructor and destructor count, which shows
// whether each check handed out was also given back.
struct ScriptedRegistryCheck : RomaneioRegistryCheck {
    RegistryScript& s;
    explicit ScriptedRegistryCheck(RegistryScript& script) : s(script) { ++s.created; }
    ~ScriptedRegistryCheck() override { ++s.released; }
    void consultar(qint64 r) override { s.romaneio = r; }
    bool bloqueado() const override { return s.bloqueado; }
    QString sMsg() const override { return "1 - CLIENTE BLOQUEADO"; }
    qint64 qtdeNaoConsultado() const override { return s.naoConsultados; }
    bool validarPedidosSemConsulta() override
    {
        // Counts how often the permission was asked for, so a test can tell a refusal before the
        // question from a refusal after it.
        ++s.validacoes;
        return s.permite;
    }
};

const char* const kPesagemAntiga =
    "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!";

} // namespace

// --- freight by third parties (2) and no transport (9) ---

struct SkipCase {
    // Becomes part of the test name through the generator below, so it must be unique and hold
    // just letters, digits and underscores.
    const char* name;
    int modalidade;
    std::function<void(DetalheView*, db::Query&)> change;   // breaks rules a modality 0 load must keep
};

// GoogleTest finds this by the namespace of SkipCase and prints the name in failures; without it
// the parameter would appear as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class ModalitySkip : public SaveChain, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ModalitySkip, LoadsWithoutOwnFreightSaveWhatOtherLoadsMayNot)
{
    const SkipCase& c = GetParam();
    const int n = valid();
    // The modality is already among the columns valid() inserts, so it is changed here rather than
    // passed as an extra column.
    admin(QString("UPDATE korva_ven.romaneio SET codigo_modalidade_frete = %1 WHERE sequencial_romaneio = %2")
              .arg(c.modalidade).arg(n));
    // Read after the change and before the save, so the stored row is compared with what the form
    // really held: 11, 12 or nothing, depending on the case.
    QString carrier;
    saves(n, [&](DetalheView* d, db::Query& q) {
        c.change(d, q);
        carrier = q.fieldByName("SEQUENCIAL_TRANSPORTADORA").asString();
        q.fieldByName("OBSERVACOES").setAsString("GRAVADO");
    });
    // The note proves that this save reached the table. concat_ws skips nulls, so a manifest
    // without a carrier gives "GRAVADO" with no separator after it.
    EXPECT_EQ(stored(n, "concat_ws('|', observacoes, sequencial_transportadora)"),
              carrier.isEmpty() ? QString("GRAVADO") : "GRAVADO|" + carrier);
}

namespace {

// Breaks several rules in one load, so the save passes only if all of these checks are off
// together. The fields are set directly on the dataset, without going through the form's edits.
void breakFreightBillOrderCrewAndPlaces(DetalheView*, db::Query& q)
{
    q.fieldByName("ID_CTE_PEDIDO").setAsInteger(505);                  // not registered
    q.fieldByName("LOCAL_EXPEDICAO").setAsString("A");                 // warehouse without its id
    q.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").setAsInteger(1);       // without a delivery sector
    q.fieldByName("UF_PLACA").clear();                                 // plate without its state
    q.fieldByName("SEQUENCIAL_TRANSPORTADORA").setAsInteger(11);       // inactive carrier, driver, deliverers
    q.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").setAsString("TRANSPORTES PARADO LTDA");
    q.fieldByName("CODIGO_MOTORISTA").setAsInteger(2);
    q.fieldByName("MOTORISTA_NOME").setAsString("PEDRO INATIVO");
    q.fieldByName("CODIGO_ENTREGADOR").setAsInteger(4);
    q.fieldByName("ENTREGADOR_NOME").setAsString("LUIS INATIVO");
    q.fieldByName("CODIGO_ENTREGADOR2").setAsInteger(4);
    q.fieldByName("ENTREGADOR_NOME2").setAsString("LUIS INATIVO");
}

// The carrier is typed into the form so that the form reacts and shows the freight-bill order,
// which is then left empty. isHidden() is used because isVisible() would also depend on the parent
// widgets being shown.
void carrierWithoutItsFreightBillOrder(DetalheView* d, db::Query&)
{
    ManifestTest::type(d->DBEdit2, "12");
    EXPECT_FALSE(d->edtPedidoCTe->isHidden());
}

void noCarrier(DetalheView* d, db::Query&) { ManifestTest::type(d->DBEdit2, ""); }

} // namespace

// The three changes each run under modality 2 and modality 9, six cases in all, because both
// modalities have to switch the same checks off.
INSTANTIATE_TEST_SUITE_P(
    Modalities, ModalitySkip,
    ::testing::Values(SkipCase{"ThirdParties_OrderPlacesAndCrew", 2, breakFreightBillOrderCrewAndPlaces},
                      SkipCase{"NoTransport_OrderPlacesAndCrew", 9, breakFreightBillOrderCrewAndPlaces},
                      SkipCase{"ThirdParties_MissingFreightBillOrder", 2, carrierWithoutItsFreightBillOrder},
                      SkipCase{"NoTransport_MissingFreightBillOrder", 9, carrierWithoutItsFreightBillOrder},
                      SkipCase{"ThirdParties_NoCarrier", 2, noCarrier},
                      SkipCase{"NoTransport_NoCarrier", 9, noCarrier}),
    [](const ::testing::TestParamInfo<SkipCase>& i) { return std::string(i.param.name); });

// --- seal, weighing and freight-bill order ---

TEST_F(SaveChain, ChangingAFilledSealIsNotCheckedAgainstOpenOrders)
{
    // Starts with a seal already stored, so the save replaces one filled value by another while an
    // order is linked. Filling an empty seal would be a different case.
    const int n = valid("numero_lacre", "'LACRE-1'");
    addOrder(n, 0);
    saves(n, [](DetalheView*, db::Query& q) { q.fieldByName("NUMERO_LACRE").setAsString("LACRE-2"); });
    EXPECT_EQ(stored(n, "numero_lacre"), "LACRE-2");
}

TEST_F(SaveChain, NewManifestChecksItsWeighingOnlyWhenItsModalityIsChecked)
{
    // Five days is beyond the three-day limit named in the message, so the weighing exists but is
    // too old to be used by a checked modality.
    admin("UPDATE korva_pec.pesagem SET data_criacao = korva.sysdate() - interval '5 days' WHERE id_pesagem = 2");
    openWorkbench();
    int n = 0;
    withDetail(L().B_Novo, [&](DetalheView* d) {
        db::Query& q = *L().Q_Romaneio;
        // The number is already there while the row is still being inserted. It is kept so that
        // the stored row can be found after the form closes.
        n = q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
        q.fieldByName("UF_PLACA").setAsString("SC");
        q.fieldByName("NUMERO_LACRE").setAsString("LACRE-NOVO");    // no orders yet: the seal may be written
        q.fieldByName("ID_PESAGEM").setAsInteger(2);
        dialogs->shown.clear();
        d->B_Grava->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), kPesagemAntiga);
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        // The refused row stays in insert state with its values, so the second attempt below
        // changes just the modality and saves the same manifest.
        EXPECT_EQ(q.state(), db::DataSetState::Insert);

        // Without own freight the weighing only has to exist.
        q.fieldByName("CODIGO_MODALIDADE_FRETE").setAsInteger(9);
        dialogs->shown.clear();
        d->B_Grava->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // n is still 0 if the form did not open, and the query below would then look for a manifest
    // that does not exist.
    ASSERT_GT(n, 0);
    EXPECT_EQ(stored(n, "concat_ws('|', id_pesagem, numero_lacre, codigo_modalidade_frete)"), "2|LACRE-NOVO|9");
}

TEST_F(SaveChain, ACarrierOfTheGroupNeedsNoFreightBillOrder)
{
    EXPECT_TRUE(TransportadoraTerceira(12));
    EXPECT_FALSE(TransportadoraTerceira(13));     // its tax number is company 1's
    EXPECT_FALSE(TransportadoraTerceira(999));    // no such carrier
    const int n = valid();
    saves(n, [](DetalheView* d, db::Query&) {
        ManifestTest::type(d->DBEdit2, "13");
        EXPECT_FALSE(d->edtPedidoCTe->isHidden()) << "the carrier is set up to issue freight bills";
    });
    // The coalesce turns a missing freight-bill order into 0. Without it concat_ws would drop the
    // null, and the result would not show the column at all.
    EXPECT_EQ(stored(n, "concat_ws('|', sequencial_transportadora, coalesce(id_cte_pedido, 0))"), "13|0");
}

// --- columns corrected before the write ---

TEST_F(SaveChain, AZeroTimeIsStoredEmpty)
{
    // The column starts at 07:00, so an empty value afterwards must come from the save and not
    // from the insert. 1899-12-30 is the base date these time-only values carry.
    const int n = valid("horario_saida", "timestamp '1899-12-30 07:00:00'");
    saves(n, [](DetalheView*, db::Query& q) {
        // The time of day 0, as another screen or a calculation may leave it.
        q.fieldByName("HORARIO_SAIDA").setAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        // Same base date but a time other than zero: it has to survive as 08:30, which shows that
        // the time of day decides and not the date.
        q.fieldByName("HORARIO_SAIDA_REMESSA").setAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(8, 30)));
    });
    EXPECT_EQ(stored(n, "concat_ws('|', coalesce(to_char(horario_saida, 'HH24:MI'), '-'), "
                        "to_char(horario_saida_remessa, 'HH24:MI'))"),
              "-|08:30");
}

TEST_F(SaveChain, TheContainerOfAnExportOrderGivesContainerAndSeals)
{
    // Only company 1 gets an export parameter row, and this is what makes company 2 the one that
    // does not export in the containers below.
    admin("INSERT INTO korva_ven.parametro_exportacao (codigo_empresa) VALUES (1)");
    const int exportado = valid();
    const int a = addOrder(exportado), b = addOrder(exportado);
    // The first container belongs to a company that does not export: it is passed over.
    admin(QString("INSERT INTO korva_ven.container (codigo_empresa, sequencial_pedido, numero_container, lacre, lacre_sif) "
                  "VALUES (2, %1, 'OUTRA', 'OUTRA-AG', 'OUTRA-SIF'), (1, %2, 'CONT-1', 'AG-1', 'SIF-1')")
              .arg(a).arg(b));
    // Filled with old container data and no container row for its order, so clearing can be told
    // apart from columns that were empty all along.
    const int comum = valid("numero_container, numero_lacre_agencia, numero_lacre", "'VELHO', 'AG-VELHO', 'LACRE-2'");
    addOrder(comum);

    // A typed seal gives way to the container's SIF seal.
    saves(exportado, [](DetalheView*, db::Query& q) { q.fieldByName("NUMERO_LACRE").setAsString("DIGITADO"); });
    EXPECT_EQ(stored(exportado, "concat_ws('|', numero_container, numero_lacre_agencia, numero_lacre)"), "CONT-1|AG-1|SIF-1");
    // Without a container, container and agency seal are cleared and the seal is kept.
    saves(comum, [](DetalheView*, db::Query& q) { q.fieldByName("OBSERVACOES").setAsString("X"); });
    EXPECT_EQ(stored(comum, "concat_ws('|', coalesce(numero_container, '-'), coalesce(numero_lacre_agencia, '-'), "
                            "numero_lacre)"),
              "-|-|LACRE-2");
}

TEST_F(SaveChain, AChangedDateIsConfirmedAndNoKeepsTheStoredDate)
{
    const int n = valid();
    // The time is fixed at 08:05 because the question prints the stored date with its time; the
    // insert's own sysdate would make the text unpredictable.
    admin(QString("UPDATE korva_ven.romaneio SET data = date_trunc('day', korva.sysdate()) + interval '8 hours 5 minutes' "
                  "WHERE sequencial_romaneio = %1").arg(n));
    const QDate amanha = today.addDays(1);
    const QString pergunta = QString("A Data do Romaneio Foi Alterada de: %1 08:05:00 para %2 deseja Continuar?")
                                 .arg(today.toString("dd/MM/yyyy"), amanha.toString("dd/MM/yyyy"));
    edit(n, [&](DetalheView* d, db::Query& q) {
        q.fieldByName("DATA").setAsDateTime(QDateTime(amanha, QTime(0, 0)));
        // The first answer is No: the form stays in edit state with tomorrow's date still in the
        // field, while the table keeps 08:05.
        dialogs->answers.push_back(ui::No);
        d->B_Grava->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        const ui::Message& m = dialogs->shown[0].message;
        EXPECT_EQ(m.text, pergunta);
        EXPECT_EQ(m.kind, ui::MsgKind::Information);
        EXPECT_EQ(m.buttons, (ui::Buttons{ui::Yes, ui::No}));
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        EXPECT_EQ(stored(n, "to_char(data, 'HH24:MI')"), "08:05");

        // The typed date was not thrown away, so saving again asks the same question. The list of
        // messages is not cleared in between, hence two in total.
        dialogs->answers.push_back(ui::Yes);
        d->B_Grava->click();
        EXPECT_EQ(dialogs->shown.size(), 2u);
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
    });
    EXPECT_EQ(stored(n, "to_char(data, 'YYYY-MM-DD HH24:MI')"), amanha.toString(Qt::ISODate) + " 00:00");
}

TEST_F(SaveChain, TheTransportOperationTypeIsDroppedWithoutTheIntegration)
{
    // The type is stored by the insert and not touched on the form, so the 0 read afterwards means
    // that the save itself cleared it. The next test differs by the integration setting alone.
    const int n = valid("id_tipo_operacao_transp", "1");
    saves(n, [](DetalheView*, db::Query& q) { q.fieldByName("OBSERVACOES").setAsString("X"); });
    EXPECT_EQ(stored(n, "coalesce(id_tipo_operacao_transp, 0)"), "0");
}

TEST_F(SaveChain, TheTransportOperationTypeIsKeptWithTheIntegration)
{
    // Set before saves() opens the workbench, so the setting is in place whenever the form or the
    // save reads it.
    admin("UPDATE korva_ven.parametros SET ativar_integracao_multi_cte = 1 WHERE codigo_empresa = 1");
    const int n = valid("id_tipo_operacao_transp", "1");
    saves(n, [](DetalheView*, db::Query& q) { q.fieldByName("OBSERVACOES").setAsString("X"); });
    EXPECT_EQ(stored(n, "coalesce(id_tipo_operacao_transp, 0)"), "1");
}

// --- the registry check on release ---

class ReleaseCheck : public SaveChain {
protected:
    // The base set-up runs first, and the release setting is switched on before a test opens the
    // workbench, because it governs the release box that these tests click.
    void SetUp() override
    {
        SaveChain::SetUp();
        admin("UPDATE korva.config_korva SET utiliza_liberacao_romaneio = 1");
    }
    void openWithScript()
    {
        openWorkbench();
        // A factory and not one object: the save asks for a new check each time, and
        // script.created counts these requests. The lambda points at the fixture, so tests can
        // still change the script after this call.
        F->setRegistryCheck([this] { return std::make_unique<ScriptedRegistryCheck>(script); });
    }
    RegistryScript script;
};

TEST_F(ReleaseCheck, AManifestWithoutOrdersIsReleasedWithoutTheCheck)
{
    const int n = valid();
    openWithScript();
    // The manifest has no orders, so there is no customer to consult; created staying at 0 shows
    // that the factory is not even called.
    saves(n, [](DetalheView* d, db::Query&) { d->DBCheckBox2->click(); });
    EXPECT_EQ(script.created, 0);
    EXPECT_EQ(stored(n, "liberado"), "1");
}

TEST_F(ReleaseCheck, AnOrderLinkedWhileTheFormIsOpenStillGetsTheCheck)
{
    const int n = valid();
    openWithScript();
    script.bloqueado = true;
    edit(n, [&](DetalheView* d, db::Query& q) {
        // The list row was read before the order existed and still says that nothing needs
        // consulting. The save has to look at the orders again, or this release would slip through
        // without the check.
        EXPECT_EQ(q.fieldByName("CONSULTA_SEFAZ").asString(), "0");
        addOrder(n);                                  // linked by another screen meanwhile
        d->DBCheckBox2->click();
        d->B_Grava->click();
    });
    EXPECT_EQ(script.romaneio, double(n));
    // The check blocked the release, and the object has to be given back on this path too.
    EXPECT_EQ(script.released, script.created);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    EXPECT_EQ(stored(n, "liberado"), "0");
}

TEST_F(ReleaseCheck, TickingAgainInTheSameShowingIsARelease)
{
    const int n = valid();
    addOrder(n);
    openWithScript();
    // Three clicks go from unset to set, unset and set again. The save must compare the final
    // state with the stored one, not rely on the first click having been dealt with.
    edit(n, [&](DetalheView* d, db::Query& q) {
        d->DBCheckBox2->click();
        d->DBCheckBox2->click();
        d->DBCheckBox2->click();
        // The check passes, a later step refuses: the check is released all the same.
        q.fieldByName("DATA").clear();
        d->B_Grava->click();
        EXPECT_EQ(dialogs->texts().join("|"), "Atenção! Data não informada, verifique!");
    });
    EXPECT_EQ(script.romaneio, double(n));
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(script.released, 1);
}

// Three attempts on one open form: No, then Yes without the permission, then Yes with it. Messages
// are not cleared between them, so the counts grow from one attempt to the next.
TEST_F(ReleaseCheck, UncheckedCustomersNeedYesAndAPermittedUser)
{
    const int n = valid();
    addOrder(n);
    openWithScript();
    script.naoConsultados = 1;
    const QString pergunta =
        "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?";
    edit(n, [&](DetalheView* d, db::Query& q) {
        d->DBCheckBox2->click();
        // No: refused without asking for the permission.
        dialogs->answers.push_back(ui::No);
        d->B_Grava->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, pergunta);
        EXPECT_EQ(dialogs->shown[0].message.buttons, (ui::Buttons{ui::Yes, ui::No}));
        EXPECT_EQ(script.validacoes, 0);
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        // Yes, but the confirming login is given up: the user is told that nothing was saved.
        dialogs->answers.push_back(ui::Yes);
        d->B_Grava->click();
        EXPECT_EQ(script.validacoes, 1);
        // The first question, the second question and the warning make three, so the warning is at
        // index 2.
        ASSERT_EQ(dialogs->shown.size(), 3u);
        EXPECT_EQ(dialogs->shown[2].message.text,
                  "O Romaneio não foi gravado: a liberação dos pedidos não consultados na Sefaz foi cancelada.");
        EXPECT_EQ(dialogs->shown[2].message.kind, ui::MsgKind::Warning);
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        EXPECT_EQ(stored(n, "liberado"), "0");
        // Yes with the permission: released.
        script.permite = true;
        dialogs->answers.push_back(ui::Yes);
        d->B_Grava->click();
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
    });
    // Each attempt creates its own check and gives it back, whether it ended in a refusal or in a
    // save; an answer is not carried over to the next attempt.
    EXPECT_EQ(script.created, 3);
    EXPECT_EQ(script.released, 3);
    EXPECT_EQ(stored(n, "liberado"), "1");
}

// --- columns of the list that tell invoicing, monitoring and traceability ---

TEST_F(SaveChain, ListColumnsOfReDeliveryInvoicesMonitoringAndTraceability)
{
    // The manifest is passed as text and pasted in without quotes, so that a caller can give
    // either a number or NULL.
    auto nota = [&](int pedido, const QString& romaneio, const char* situacao) {
        admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_pedido, sequencial_romaneio, situacao) "
                      "VALUES (%1, %2, '%3')").arg(pedido).arg(romaneio, situacao));
    };
    auto controle = [&](int pedido, const QString& romaneio, const QString& reentrega, const char* situacao) {
        admin(QString("INSERT INTO korva_ven.controle_pedido_entregas (sequencial_pedido, sequencial_romaneio, "
                      "sequencial_romaneio_reentrega, situacao) VALUES (%1, %2, %3, '%4')")
                  .arg(pedido).arg(romaneio, reentrega, situacao));
    };
    // Finished delivery control of an invoiced order, naming the manifest as its own or as the re-delivery one.
    const int fPropria = valid(), fReentrega = valid(), aberta = valid(), semNota = valid();
    int p = addOrder(fPropria);
    controle(p, QString::number(fPropria), "NULL", "F");
    nota(p, "NULL", "I");
    // One order of aberta carries two controls: a finished one naming fReentrega as re-delivery
    // and an open one naming aberta itself. The invoice names no manifest, so only the finished
    // control can link it, and it counts for fReentrega although that manifest has no order.
    p = addOrder(aberta);
    controle(p, "NULL", QString::number(fReentrega), "F");
    nota(p, "NULL", "I");
    controle(p, QString::number(aberta), "NULL", "A");
    // The counterpart of the first case: the control is finished, but the order has no invoice, so
    // nothing may be reported.
    controle(addOrder(semNota), QString::number(semNota), "NULL", "F");
    // Invoices issued ("I") or not, on the manifest or on a transshipment child.
    const int cancelada = valid(), emitida = valid(), mestre = valid();
    nota(addOrder(cancelada), QString::number(cancelada), "C");
    nota(addOrder(emitida), QString::number(emitida), "I");
    // The invoice is on the child alone. The master must still report it, which keeps a master
    // from looking uninvoiced when its load went out through a transshipment.
    const int filho = addManifest("sequencial_romaneio_mestre, transbordo_carga", QString("%1, 1").arg(mestre));
    nota(addOrder(filho), QString::number(filho), "I");
    // Monitoring state, with and without a carrier, and the traceability state.
    admin("UPDATE korva_ven.transportadora SET utiliza_sistema_monitoramento = 1 WHERE sequencial_transportadora = 12");
    const int semTransp = addManifest("status_monitoramento", "'A'");
    const int enviado = valid("status_monitoramento", "'A'");
    const int manual = valid("status_monitoramento", "'M'");
    const int canceladoMoni = valid("status_monitoramento", "'C'");
    const int monitorado = addManifest("sequencial_transportadora", "12");
    admin(QString("INSERT INTO korva_ven.safetrace (sequencial_romaneio, situacao) VALUES (%1, 'P'), (%2, 'E'), (%3, 'X')")
              .arg(semTransp).arg(enviado).arg(manual));
    openWorkbench();

    // Joins four columns in this order: invoice on the manifest, issued invoice, re-delivery
    // invoice and either kind. In the cases below the last is 1 whenever the first or the third
    // is.
    auto invoicing = [&](int n) {
        return QStringList{listed(n, "SEQUENCIAL_NOTASAIDA"), listed(n, "ALTERA_TRANSBORDO"),
                           listed(n, "SEQUENCIAL_NOTA_REENTREGA"), listed(n, "SEQUENCIAL_NOTA_SAIDA")}
            .join('|');
    };
    EXPECT_EQ(invoicing(fPropria), "0|0|1|1");
    EXPECT_EQ(invoicing(fReentrega), "0|0|1|1");
    EXPECT_EQ(invoicing(aberta), "0|0|0|0");
    EXPECT_EQ(invoicing(semNota), "0|0|0|0");
    // A cancelled invoice still counts as an invoice of the manifest but not as an issued one, so
    // the second column stays 0, unlike the next case.
    EXPECT_EQ(invoicing(cancelada), "1|0|0|1");
    EXPECT_EQ(invoicing(emitida), "1|1|0|1");
    EXPECT_EQ(invoicing(mestre), "1|1|0|1");

    // Has status 'A' like the next manifest but no carrier, and without a carrier no monitoring
    // state is shown.
    EXPECT_EQ(listed(semTransp, "SITUACAO_INTEGRACAO"), "");
    EXPECT_EQ(listed(enviado, "SITUACAO_INTEGRACAO"), "Enviado");
    EXPECT_EQ(listed(manual, "SITUACAO_INTEGRACAO"), "Enviado Manualmente");
    EXPECT_EQ(listed(canceladoMoni, "SITUACAO_INTEGRACAO"), "Cancelado");
    EXPECT_EQ(listed(fPropria, "SITUACAO_INTEGRACAO"), "");      // carrier not followed by the service
    // Carrier 12 is followed by the service and the manifest has no status yet, which reads as
    // pending. The carrier's flag matters here, while a stored status above shows even for carrier
    // 10.
    EXPECT_EQ(listed(monitorado, "SITUACAO_INTEGRACAO"), "Pendente");

    EXPECT_EQ(listed(semTransp, "SITUACAO_SAFETRACE"), "Pendente");
    EXPECT_EQ(listed(enviado, "SITUACAO_SAFETRACE"), "Enviado");
    // A traceability row with a state other than 'P' or 'E' reads the same as having no row at
    // all, as the next line shows.
    EXPECT_EQ(listed(manual, "SITUACAO_SAFETRACE"), "N/A");
    EXPECT_EQ(listed(canceladoMoni, "SITUACAO_SAFETRACE"), "N/A");
}

#ifdef QT_NO_DEBUG
// A save wired without its registry check is a programming error, never a user message.
TEST_F(SaveChain, AReleaseWithoutARegistryCheckWiredIsAProgrammingError)
{
    const int n = valid();
    addOrder(n);
    openWorkbench();
    db::Query& q = *L().Q_Romaneio;
    ASSERT_TRUE(q.locate("SEQUENCIAL_ROMANEIO", {db::Value(n)}));
    // The chain is called directly here, without the form, so the test has to put the row into
    // edit state itself.
    q.edit();
    RomaneioSaveContext ctx;
    // Unset before and set now is the pair that counts as a release, so the chain needs the
    // registry check, and none was put in the context.
    ctx.liberacao = {false, true};
    EXPECT_THROW(runRomaneioSaveChain(q, ctx), std::logic_error);
    EXPECT_TRUE(dialogs->shown.empty());
    // The exception leaves the row in edit state; the edit is cancelled so that the dataset is not
    // closed with a pending change.
    q.cancel();
}
#endif

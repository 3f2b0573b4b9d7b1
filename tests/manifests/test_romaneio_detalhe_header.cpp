// The detail's header and general page as a user drives them: the dispatch place and its
// warehouse, and the transshipment box.
#include "tests/support/caption_walk.h"
#include "tests/manifests/manifest_fixture.h"
#include "manifests/U_InformaMotivoCancelamento.h"
#include "manifests/romaneio_detalhe_sql.h"
#include "platform/ui/field_controls.h"
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>

namespace korva::test {

namespace {

const char* const kColunas = "data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, codigo_motorista, "
                             "placa_veiculo, uf_placa, situacao, liberado, expedido, local_expedicao, "
                             "codigo_modalidade_frete, exportacao, possui_romaneio_transbordo";
const char* const kValores = "korva.sysdate(), 10, 'PR', 1, 1, 'ABC1D23', 'SC', 'A', 0, 0, 'L', 0, 0, 0";

} // namespace

// "Armazém" and "Ambos" open the warehouse edit, "Local" closes it and clears the warehouse;
// a manifest dispatched from the warehouse is then saved with it.
TEST_F(ManifestTest, DispatchPlaceOpensTheWarehouseAndLocalClearsIt)
{
    const int n = addManifest(kColunas, kValores);
    openWorkbench();
    listar(today, today, n);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* radio = control<ui::FieldRadio>(d->form, "cxDBRGLocalExpedicao");
        auto* armazem = control<ui::DBEdit>(d->form, "DBELocalExpedicao");
        db::Query& row = *L().Q_Romaneio;
        EXPECT_FALSE(armazem->isEnabled());
        struct Case {
            int button;
            const char* valor;
            bool habilitado;
        } cases[] = {{1, "A", true}, {0, "L", false}, {2, "M", true}, {0, "L", false}, {1, "A", true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.valor);
            radio->button(c.button)->click();
            EXPECT_EQ(row.fieldByName("LOCAL_EXPEDICAO").asString(), c.valor);
            EXPECT_EQ(armazem->isEnabled(), c.habilitado);
            if (c.habilitado)
                type(armazem, "1");
            else
                EXPECT_TRUE(row.fieldByName("ID_ARMAZEM_EXPORTACAO").isNull()) << "Local clears the warehouse";
        }
        d->B_Grava->click();
        EXPECT_EQ(dialogs->texts(), QStringList());
    });
    EXPECT_EQ(scalar(QString("SELECT local_expedicao || id_armazem_exportacao FROM korva_ven.romaneio "
                             "WHERE sequencial_romaneio = %1").arg(n)),
              "A1");
}

// A transshipment master needs its delivery sector: the box is offered only while the form
// has a field where the sector is typed, for a new manifest and an existing one alike.
TEST_F(ManifestTest, TransshipmentBoxIsOfferedOnlyWithTheDeliverySectorField)
{
    const int n = addManifest(kColunas, kValores);
    openWorkbench();
    listar(today, today, n);
    for (QToolButton* b : {L().B_Novo, L().B_Altera}) {
        SCOPED_TRACE(b->objectName().toStdString());
        withDetail(b, [&](DetalheView* d) {
            EXPECT_EQ(d->chk_Transbordo->isEnabled(), sectorFieldShown(d->form));
        });
    }
}

// The vehicle's description is the fleet's own: whatever the fleet's function says.
TEST_F(ManifestTest, VehicleDescriptionIsTheFleetsOwn)
{
    admin("CREATE OR REPLACE FUNCTION korva_fro.descricao_equipamento(p_codigo_equipamento numeric) RETURNS text "
          "LANGUAGE sql STABLE AS $$ SELECT 'FROTA ' || p_codigo_equipamento || ' ' || repeat('X', 120) $$");
    const int n = addManifest("codigo_veiculo", "1");
    openWorkbench();
    listar(today, today, n);
    const QString d = L().Q_Romaneio->fieldByName("VEICULO_DESCRICAO").asString();
    EXPECT_TRUE(d.startsWith("FROTA 1 XXX")) << d.toStdString();
    EXPECT_EQ(d.size(), 100) << "cut to its column";
}

// The freight modalities are listed by code whatever version a row was registered for: an
// older layout version sees 0, 1, 2 and 9, a later one every code.
TEST_F(ManifestTest, FreightModalitiesFollowTheLayoutVersionsFirstDigitOnly)
{
    admin("INSERT INTO korva_fis.modalidade_frete_nfe (codigo_modalidade_frete, versao_xml_nfe, descricao) "
          "VALUES (5, '5.00', 'OUTRA')");
    struct Case {
        const char* versao;
        QStringList codigos;
    } cases[] = {{"3.10", {"0", "1", "2", "9"}}, {"4.00", {"0", "1", "2", "3", "4", "5", "9"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versao);
        db::Query q;
        q.setSql(manifests::modalidadeFreteSql());
        q.paramByName("VERSAO_XML_NFE").setAsString(c.versao);
        q.open();
        QStringList got;
        for (q.first(); !q.eof(); q.next())
            got << q.field(0).asString();
        EXPECT_EQ(got, c.codigos);
    }
}

// The list, the detail's pages and the cancellation dialogs show their captions whole; the
// dialogs keep a margin and the cancellation motive reads in black, not greyed out.
TEST_F(ManifestTest, CaptionsOfTheListTheDetailAndTheDialogsAreWhole)
{
    admin("UPDATE korva.config_korva SET ordem_carregamento_romaneio = 1");
    const int n = addManifest("data_saida, sequencial_transportadora, situacao, id_motivo_cancelamento, "
                              "usuario_cancelamento, data_cancelamento",
                              "korva.sysdate(), 10, 'C', 1, 'KORVA_APP', korva.sysdate()");
    addOrder(n);
    openWorkbench();
    listar(today, today, n, true);
    EXPECT_EQ(cutTexts(F), QStringList());
    withDetail(L().B_Altera, [&](DetalheView* d) {
        d->form->show();
        for (QWidget* page : {d->TabSheet1, d->TabSheet2}) {
            d->PageControl1->setCurrentWidget(page);
            EXPECT_EQ(cutTexts(d->form), QStringList()) << page->objectName().toStdString();
        }
        EXPECT_EQ(d->grdCarga->column(d->grdCarga->columnIndex("ORDEM_CARREGAMENTO")).caption, "Ordem Carregamento");
        dialogs->modalHandlers.push_back([&](QDialog* m) {
            m->show();
            EXPECT_EQ(cutTexts(m), QStringList());
            auto* memo = control<QPlainTextEdit>(m, "MM_Motivo");
            EXPECT_TRUE(memo->isEnabled() && memo->isReadOnly()) << "readable, not greyed";
            EXPECT_EQ(memo->toPlainText(), "Motivo: DESISTENCIA DO CLIENTE");
            EXPECT_GT(memo->mapTo(m, QPoint(0, 0)).x(), 0) << "a margin";
            return int(ui::mrOk);
        });
        d->form->LBLMotivoClick();
    });
    ui::FormPtr<manifests::TF_InformaMotivoCancelamento> f(ui::Form::create<manifests::TF_InformaMotivoCancelamento>(F));
    dialogs->modalHandlers.push_back([&](QDialog* m) {
        m->show();
        EXPECT_EQ(cutTexts(m), QStringList());
        EXPECT_GT(control<QComboBox>(m, "DBLKMotivo")->mapTo(m, QPoint(0, 0)).x(), 40) << "a margin before the label";
        return int(ui::mrCancel);
    });
    f->MotivoCancelamento();
}

} // namespace korva::test

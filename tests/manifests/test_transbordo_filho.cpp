// Transshipment children on the real forms and database: including one from the master's page
// (its defaults, the checks before it is written in their order, the box afterwards), the
// child's own detail (carrier and vehicle exits) and what opening a manifest enables.
#include "manifests/transbordo/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "manifests/transbordo/U_Romaneio_Detalhe_Transbordo.h"
#include "platform/abort.h"
#include "tests/manifests/manifest_fixture.h"
#include <QApplication>
#include <QDir>

using namespace korva;
using namespace korva::test;
using manifests::TF_Romaneio_Detalhe_Transbordo;

namespace {

// Fixture for the child's tests. They nest: onDetail opens the master's page from the listing, and
// onChild, called inside it, clicks a button of that page and works on the child's modal form. The
// callbacks run while the dialogs are open, so what they capture must outlive the click. An ASSERT
// inside a callback leaves only that callback, not the test.
class TransbordoFilho : public ManifestTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the rows below build on carriers, people and vehicles
        // 1 and 2, which are not inserted here. The crew rows give each vehicle a different case:
        // 1 names driver and deliverer, 3 only a driver, 4 two codes that are no employees, and 2
        // has no row.
        ManifestTest::SetUp();
        // Carriers 10 and 11 have a transshipment freight method for company 1; 12 a row without
        // one; 13 none at all.
        admin(QStringLiteral(
            "INSERT INTO korva_ven.transportadora_frete_venda (sequencial_transportadora, codigo_empresa, "
            "id_calculo_transbordo) VALUES (10, 1, 7), (11, 1, 7), (12, 1, NULL), (13, 2, 7);"
            "INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa, capacidade_carga) "
            "VALUES (3, 'CARRETA', 'KKK-1111', 'MS', 30000), (4, 'VAN', 'VVV-2222', 'RS', 1500);"
            "INSERT INTO korva_ven.parametro_equipamento (codigo_equipamento, codigo_motorista, codigo_entregador) "
            "VALUES (1, 1, 3), (3, 1, NULL), (4, 99, 98);"));
    }
    // The region is pasted into the SQL as text, so "NULL" becomes a real null and "0" a zero. The
    // other columns are the values a new child is expected to take over, such as freight 'C',
    // transport 'PR' and a departure of today.
    int mestre(const QString& regiao = QStringLiteral("5"))
    {
        return addManifest(QStringLiteral("situacao, possui_romaneio_transbordo, sequencial_transportadora, "
                                          "sequencial_regiao_venda, data_saida, frete, tipo_transporte, expedido, liberado, id_setor_entrega"),
                           QStringLiteral("'A', 1, 10, %1, korva.trunc(korva.sysdate()), 'C', 'PR', 0, 1, 1").arg(regiao));
    }
    // Writes a child straight to the table, past the checks of the form, so it can also carry a
    // carrier that the form would refuse. The extra columns and values are appended as they are:
    // both must start with a comma and agree in number and order, as in ",
    // sequencial_transportadora" with ", 10".
    int filho(int m, const QString& extraCols = {}, const QString& extraVals = {})
    {
        return addManifest(QStringLiteral("situacao, transbordo_carga, sequencial_romaneio_mestre, tipo_transporte") + extraCols,
                           QStringLiteral("'A', 1, %1, 'PR'").arg(m) + extraVals);
    }
    // Lists today's manifests narrowed to this number, so the manifest must be dated today to be
    // found. The workbench is opened on the first call and reused by later calls of the same test.
    void onDetail(int numero, const std::function<void(DetalheView*)>& fn)
    {
        if (!F)
            openWorkbench();
        listar(today, today, numero);
        // Puts the listing on the master's row: B_Altera is then clicked for it, and the tests
        // read the master's own values from this row to compare them with the child's.
        ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(numero)}));
        bool ran = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            ran = true;
            fn(d);
        });
        // Without this a detail that never opened would skip the whole callback and the test would
        // pass without checking anything.
        ASSERT_TRUE(ran);
    }
    // Clicks `button` of the master's page; `fn` works on the child's form while it is shown.
    void onChild(DetalheView* d, const char* button, const std::function<void(TF_Romaneio_Detalhe_Transbordo*)>& fn)
    {
        bool shown = false;
        // The handler is queued before the click because the form is shown and dealt with during
        // the click. It returns cancel whatever the callback did, so a test that wants its changes
        // written must press a button that saves inside the callback.
        dialogs->modalHandlers.push_back([&](QDialog* dlg) {
            auto* f = qobject_cast<TF_Romaneio_Detalhe_Transbordo*>(dlg);
            EXPECT_NE(f, nullptr);
            if (f) {
                shown = true;
                // Qt gives keyboard focus only within the active window. The focus checks and the
                // field exits in the callbacks depend on this.
                QApplication::setActiveWindow(f);
                fn(f);
            }
            return int(ui::mrCancel);
        });
        d->c<QToolButton>(button)->click();
        // A disabled button ignores click(), so the callback would be skipped without a word; the
        // button's name is added to tell which one failed.
        EXPECT_TRUE(shown) << button;
    }
    static db::Field& fld(TF_Romaneio_Detalhe_Transbordo* f, const char* name)
    {
        return f->MainTable->fieldByName(QString::fromLatin1(name));
    }
    static ui::DBEdit* edit(TF_Romaneio_Detalhe_Transbordo* f, const char* name) { return control<ui::DBEdit>(f, name); }
    // Joins the messages shown so far. It is empty when there were none, so comparing it with an
    // empty text also proves that nothing was shown.
    QString texts() const { return dialogs->texts().join(QStringLiteral(" | ")); }
};

} // namespace

TEST_F(TransbordoFilho, NewChildTakesCompanyMasterDatesFreightAndFlagsAndARegionAboveZero)
{
    struct Case {
        const char* regiao;
        const char* esperada;
    };
    // Only a region above zero is handed down: 5 arrives as "5", while 0 and null both leave the
    // child's field empty.
    for (const Case& c : {Case{"5", "5"}, Case{"0", ""}, Case{"NULL", ""}}) {
        SCOPED_TRACE(c.regiao);
        const int m = mestre(QString::fromLatin1(c.regiao));
        // Peeks at the next number without using it up, which nextval would do. It has to be read
        // after the master is created and before the child's form opens, since any number drawn in
        // between would shift the expected one.
        const QString proximo = scalar(QStringLiteral("SELECT last_value + 1 FROM korva_ven.sq_romaneio"));
        onDetail(m, [&](DetalheView* d) {
            onChild(d, "b_incluitransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
                EXPECT_EQ(f->MainTable->state(), db::DataSetState::Insert);
                EXPECT_EQ(fld(f, "SEQUENCIAL_ROMANEIO").asString(), proximo);
                EXPECT_EQ(fld(f, "CODIGO_EMPRESA").asInteger(), 1);
                EXPECT_EQ(fld(f, "TRANSBORDO_CARGA").asInteger(), 1);
                EXPECT_EQ(fld(f, "SEQUENCIAL_REGIAO_VENDA").asString(), QString::fromLatin1(c.esperada));
                EXPECT_EQ(fld(f, "SEQUENCIAL_ROMANEIO_MESTRE").asInteger(), m);
                EXPECT_EQ(fld(f, "DATA").asDateTime(), L().Q_Romaneio->fieldByName("DATA").asDateTime());
                EXPECT_EQ(fld(f, "DATA_SAIDA").asDateTime(), L().Q_Romaneio->fieldByName("DATA_SAIDA").asDateTime());
                EXPECT_EQ(fld(f, "FRETE").asString(), QStringLiteral("C"));
                EXPECT_EQ(fld(f, "TIPO_TRANSPORTE").asString(), QStringLiteral("PR"));
                EXPECT_EQ(fld(f, "EXPEDIDO").asInteger(), 0);
                EXPECT_EQ(fld(f, "LIBERADO").asInteger(), 1);
                EXPECT_EQ(f->focusWidget(), edit(f, "DBEditTransportadora"));
            });
            // Left without saving: nothing written, the number used up.
            EXPECT_EQ(d->c<db::Query>("Q_RomaneioTransbordo")->recordCount(), 0);
        });
        // Counted in the table itself after both forms are closed, so a row written late or
        // missing from the page's query would still be noticed.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio_mestre = %1").arg(m)),
                  QStringLiteral("0"));
    }
}

TEST_F(TransbordoFilho, ChecksBeforeTheChildIsWrittenInTheirOrderThenTheBoxAndTheLoad)
{
    const int m = mestre();
    onDetail(m, [&](DetalheView* d) {
        EXPECT_FALSE(d->c<QToolButton>("b_alteratransbordo")->isEnabled()) << "no child to alter yet";
        int numero = 0;
        onChild(d, "b_incluitransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            // Kept for the checks after the form has closed: the new child has its number from the
            // moment the form opens, before it is saved.
            numero = fld(f, "SEQUENCIAL_ROMANEIO").asInteger();
            // Saving from the remarks: no field's exit runs before the checks.
            control<QWidget>(f, "DBMemo1")->setFocus();
            // Each step mends what the previous refusal named; the form stays open in edit.
            struct Step {
                const char* campo;
                const char* valor;   // set before saving
                const char* mensagem;
            };
            // A row with a message sets its value, saves and expects that refusal; a row without
            // one only repairs the value. For example, carrier 11 is refused as inactive, the next
            // row puts 10 in its place without saving, and driver 2 is then the only thing wrong
            // at the next save. The first row sets nothing and saves the form without a carrier.
            const Step steps[] = {
                {nullptr, nullptr, "Atenção! É obrigatório informar uma transportadora!"},
                {"SEQUENCIAL_TRANSPORTADORA", "12",
                 "Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta Transportadora! "
                 "Verifique cadastro de Transportadora, aba Frete Venda!"},
                {"SEQUENCIAL_TRANSPORTADORA", "11",
                 "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
                {"SEQUENCIAL_TRANSPORTADORA", "10", nullptr},
                {"CODIGO_MOTORISTA", "2",
                 "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
                {"CODIGO_MOTORISTA", "1", nullptr},
                {"CODIGO_ENTREGADOR", "4",
                 "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
                {"CODIGO_ENTREGADOR", "3", nullptr},
                {"CODIGO_ENTREGADOR2", "4",
                 "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
            };
            for (const Step& s : steps) {
                SCOPED_TRACE(s.valor ? s.valor : "empty");
                // The value goes straight into the dataset field and not through the edit, so the
                // message counted below comes from the save and not from leaving a field.
                if (s.campo)
                    fld(f, s.campo).setValue(db::Value(qint64(QByteArray(s.valor).toLongLong())));
                if (!s.mensagem)
                    continue;
                // Emptied before each save so that the count of one belongs to this refusal alone.
                dialogs->shown.clear();
                control<QToolButton>(f, "B_Grava")->click();
                ASSERT_EQ(dialogs->shown.size(), 1u) << texts().toStdString();
                EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), std::string(s.mensagem));
                EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
                EXPECT_TRUE(f->isVisible());
                // A refusal must neither post nor cancel the new record: it stays in insert with
                // the values set so far, and the next step goes on from there.
                EXPECT_EQ(f->MainTable->state(), db::DataSetState::Insert);
            }
            // Removes the last refused value. What remains is carrier 10, driver 1 and deliverer
            // 3, all accepted above, so this save shows no message and closes the form.
            fld(f, "CODIGO_ENTREGADOR2").clear();
            fld(f, "PLACA_VEICULO").setAsString(QStringLiteral("FIL1H00"));
            dialogs->shown.clear();
            control<QToolButton>(f, "B_Grava")->click();
            EXPECT_TRUE(dialogs->shown.empty()) << texts().toStdString();
            EXPECT_FALSE(f->isVisible());
        });
        // concat_ws leaves nulls out instead of showing a gap, so a missing driver would shorten
        // the list to 1,1,master,10,3,FIL1H00,A and fail the comparison. The final A is the
        // situation, which this test never sets itself.
        EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws(',', codigo_empresa, transbordo_carga, sequencial_romaneio_mestre, "
                                        "sequencial_transportadora, codigo_motorista, codigo_entregador, placa_veiculo, "
                                        "situacao) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                             .arg(numero)),
                  QStringLiteral("1,1,%1,10,1,3,FIL1H00,A").arg(m));
        // With a child and no authorised invoice the box is locked; the child can be altered.
        EXPECT_FALSE(d->chk_Transbordo->isEnabled());
        EXPECT_TRUE(d->c<QToolButton>("b_alteratransbordo")->isEnabled());
        EXPECT_EQ(d->c<db::Query>("Q_RomaneioTransbordo")->recordCount(), 1);
        // The load covers the child: an order linked to it shows on the master's page.
        addOrder(numero);
        // The order was written directly to the database, so the page has to read its orders again
        // before the grid can show it.
        d->form->atualizarPedidos();
        EXPECT_EQ(d->c<ui::DataGrid>("grdCarga")->query()->recordCount(), 1);

        // Deleting the child (its order moved back first) frees the box again.
        admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE sequencial_romaneio = %2").arg(m).arg(numero));
        d->c<QToolButton>("b_excluitransbordo")->click();
        EXPECT_TRUE(d->chk_Transbordo->isEnabled());
        EXPECT_FALSE(d->c<QToolButton>("b_alteratransbordo")->isEnabled());
    });
}

// Takes one child through three carriers in a row: 11 is refused, 13 is accepted with a warning,
// and 10 is the one it started with. Each step relies on the plate and carrier left by the one
// before, so their order matters.
TEST_F(TransbordoFilho, InactiveCarrierKeepsTheFocusAndMissingMethodKeepsTheCarrierCopiesThePlateAndReopensTotals)
{
    const int m = mestre();
    const int c = filho(m, QStringLiteral(", sequencial_transportadora, placa_veiculo, uf_placa"),
                        QStringLiteral(", 10, 'OLD0001', 'PR'"));
    onDetail(m, [&](DetalheView* d) {
        onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            EXPECT_EQ(fld(f, "SEQUENCIAL_ROMANEIO").asInteger(), c);
            // The carrier the child had when it was opened. The last step returns to it and
            // expects the plate typed by hand to stay, whereas the change to 13 replaced the
            // plate.
            EXPECT_EQ(f->old_transportadora, 10.0);
            auto* transportadora = edit(f, "DBEditTransportadora");
            auto* veiculo = edit(f, "DBEditVeiculo");
            EXPECT_EQ(f->Q_Peso->fieldByName("CAPACIDADE_CARGA").asFloat(), 12000) << "carrier 10, no vehicle";

            // Inactive: refused, the focus comes back to the carrier.
            transportadora->setFocus();
            QApplication::processEvents();
            transportadora->setText(QStringLiteral("11"));
            // setText does not emit textEdited, which Qt sends only for input by the user, so it
            // is emitted by hand to make the new code count as typed.
            emit transportadora->textEdited(transportadora->text());
            veiculo->setFocus();
            QApplication::processEvents();
            // A second pass, so that work queued while the first one handled the exit is also done
            // before messages and focus are checked.
            QApplication::processEvents();
            ASSERT_EQ(dialogs->shown.size(), 1u) << texts().toStdString();
            EXPECT_EQ(dialogs->shown[0].message.text,
                      QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "));
            EXPECT_EQ(f->focusWidget(), transportadora);
            EXPECT_EQ(fld(f, "PLACA_VEICULO").asString(), QStringLiteral("OLD0001")) << "nothing copied on a refusal";

            // No freight method (carrier 13 has one for another company only): warned, the carrier
            // stays with its name, its plate replaces the child's, the totals are read again.
            admin(QStringLiteral("UPDATE korva_ven.transportadora SET placa_veiculo = 'CTE9Z99', uf_placa = 'SP' "
                                 "WHERE sequencial_transportadora = 13"));
            dialogs->shown.clear();
            type(transportadora, QStringLiteral("13"));
            ASSERT_EQ(dialogs->shown.size(), 1u) << texts().toStdString();
            EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(
                QStringLiteral("Atenção! É necessário configurar o Método de Cálculo Frete Transbordo")));
            // The message that blocks a save is only a warning when the field is left: the carrier
            // stays in the record, unlike the inactive one above.
            EXPECT_EQ(fld(f, "SEQUENCIAL_TRANSPORTADORA").asInteger(), 13);
            EXPECT_EQ(fld(f, "RAZAO_SOCIAL_TRANSPORTADORA").asString(), QStringLiteral("FROTA PROPRIA"));
            EXPECT_EQ(fld(f, "PLACA_VEICULO").asString(), QStringLiteral("CTE9Z99"));
            EXPECT_EQ(fld(f, "UF_PLACA").asString(), QStringLiteral("SP"));
            EXPECT_EQ(f->Q_Peso->fieldByName("CAPACIDADE_CARGA").asFloat(), 9000) << "carrier 13's capacity";

            // Back to the carrier it had: a typed plate stays.
            fld(f, "PLACA_VEICULO").setAsString(QStringLiteral("TYP0001"));
            dialogs->shown.clear();
            type(transportadora, QStringLiteral("10"));
            EXPECT_TRUE(dialogs->shown.empty()) << texts().toStdString();
            EXPECT_EQ(fld(f, "PLACA_VEICULO").asString(), QStringLiteral("TYP0001"));
            // Writes a picture of the form to the temporary directory under a fixed name, so each
            // run replaces the last one. No check depends on it.
            f->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_transbordo_filho.png")));
        });
    });
}

// Leaving the vehicle field fills driver, deliverer, plate and capacity. The six cases share one
// child: each is cancelled without saving, so the next one starts again from carrier 10 without a
// vehicle.
TEST_F(TransbordoFilho, VehicleCrewAndCapacity)
{
    struct Case {
        const char* nome;
        const char* veiculo;
        const char* motoristaAntes;   // typed before the vehicle ("" none)
        const char* placaAntes;
        const char* motorista;        // after: codes and names, plate, capacity
        const char* nomeMotorista;
        const char* entregador;
        const char* nomeEntregador;
        const char* placa;
        double capacidade;
    };
    // Note the plates: vehicle 3 is stored as KKK-1111 and arrives as KKK 1111, while vehicle 4,
    // whose crew codes match nobody, keeps its dash. In the typed driver's case driver 3 stays and
    // neither deliverer nor plate is filled, yet the capacity still changes to the 14000 of
    // vehicle 1.
    const Case cases[] = {
        {"driver and deliverer", "1", "", "", "1", "JOAO MOTORISTA", "3", "ANA ENTREGADORA", "ABC1D23", 14000},
        {"a row naming only a driver gives that driver", "3", "", "", "1", "JOAO MOTORISTA", "", "", "KKK 1111", 30000},
        {"codes that are no employees: cleared, the vehicle's own plate", "4", "", "", "", "", "", "", "VVV-2222", 1500},
        {"no crew row: cleared, a typed plate kept", "2", "", "TYP0002", "", "", "", "", "TYP0002", 6000},
        {"a typed driver keeps the crew", "1", "3", "", "3", "", "", "", "", 14000},
        {"unknown vehicle: the carrier's capacity", "77", "", "", "", "", "", "", "", 12000},
    };
    const int m = mestre();
    filho(m, QStringLiteral(", sequencial_transportadora"), QStringLiteral(", 10"));
    onDetail(m, [&](DetalheView* d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nome);
            onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
                f->MainTable->edit();
                for (const char* campo : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "PLACA_VEICULO", "UF_PLACA"})
                    fld(f, campo).clear();
                // The driver must be in place before the vehicle is typed, because the exit of the
                // vehicle field decides by what it finds there.
                if (*c.motoristaAntes)
                    type(edit(f, "DBEditMotorista"), QString::fromLatin1(c.motoristaAntes));
                if (*c.placaAntes)
                    fld(f, "PLACA_VEICULO").setAsString(QString::fromLatin1(c.placaAntes));
                dialogs->shown.clear();
                type(edit(f, "DBEditVeiculo"), QString::fromLatin1(c.veiculo));
                EXPECT_TRUE(dialogs->shown.empty()) << texts().toStdString();
                EXPECT_EQ(fld(f, "CODIGO_MOTORISTA").asString(), QString::fromLatin1(c.motorista));
                // With a driver typed beforehand the table holds no expected name; its empty text
                // is a filler there, so only the code is compared.
                if (!*c.motoristaAntes) {
                    EXPECT_EQ(fld(f, "MOTORISTA_NOME").asString(), QString::fromLatin1(c.nomeMotorista));
                }
                EXPECT_EQ(fld(f, "CODIGO_ENTREGADOR").asString(), QString::fromLatin1(c.entregador));
                EXPECT_EQ(fld(f, "ENTREGADOR_NOME").asString(), QString::fromLatin1(c.nomeEntregador));
                EXPECT_EQ(fld(f, "PLACA_VEICULO").asString(), QString::fromLatin1(c.placa));
                EXPECT_EQ(f->Q_Peso->fieldByName("CAPACIDADE_CARGA").asFloat(), c.capacidade);
            });
        }
    });
}

// Another user saved the child while it was open here: a save of other columns keeps that
// user's note; one of the same column is refused with the message and writes nothing; the
// form stays open.
TEST_F(TransbordoFilho, AChildChangedMeanwhileIsNotOverwritten)
{
    const int m = mestre();
    const int c = filho(m, QStringLiteral(", sequencial_transportadora, observacoes"), QStringLiteral(", 10, 'NOTA'"));
    onDetail(m, [&](DetalheView* d) {
        onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            // Changes the row behind the open form, which still holds 'NOTA' as the value it read.
            // The note set below then collides with this one.
            admin(QStringLiteral("UPDATE korva_ven.romaneio SET observacoes = 'NOTA DO OUTRO' WHERE sequencial_romaneio = %1").arg(c));
            fld(f, "PLACA_VEICULO").setAsString(QStringLiteral("XYZ9K88"));
            fld(f, "OBSERVACOES").setAsString(QStringLiteral("MINHA NOTA"));
            control<QWidget>(f, "DBMemo1")->setFocus();
            dialogs->shown.clear();
            control<QToolButton>(f, "B_Grava")->click();
            EXPECT_EQ(texts(), QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi gravado: "
                                              "feche a tela, abra o registro novamente e refaça a alteração."));
            EXPECT_TRUE(f->isVisible());
        });
    });
    // The plate had no conflict of its own but is not written either: the save is refused as a
    // whole. The column is still null and concat_ws drops it, which leaves the other user's note
    // without a separator.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', observacoes, placa_veiculo) FROM korva_ven.romaneio "
                                    "WHERE sequencial_romaneio = %1").arg(c)),
              QStringLiteral("NOTA DO OUTRO"));
    onDetail(m, [&](DetalheView* d) {
        onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            // The child was opened afresh and has read 'NOTA DO OUTRO'. This time only the plate
            // is changed in the form, so the newer note is no conflict and both changes end up in
            // the row.
            admin(QStringLiteral("UPDATE korva_ven.romaneio SET observacoes = 'NOTA TERCEIRA' WHERE sequencial_romaneio = %1").arg(c));
            fld(f, "PLACA_VEICULO").setAsString(QStringLiteral("XYZ9K88"));
            dialogs->shown.clear();
            control<QToolButton>(f, "B_Grava")->click();
            EXPECT_EQ(texts(), QString());
        });
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', observacoes, placa_veiculo) FROM korva_ven.romaneio "
                                    "WHERE sequencial_romaneio = %1").arg(c)),
              QStringLiteral("NOTA TERCEIRA|XYZ9K88"));
}

// The assembly button saves the child, opens the selection on it and, once that closes, reads the
// orders again and leaves the child in edit.
TEST_F(TransbordoFilho, ChildOrdersAndAssemblyOpenTheSelectionOnTheSavedChild)
{
    const int m = mestre();
    const int c = filho(m, QStringLiteral(", sequencial_transportadora"), QStringLiteral(", 10"));
    addOrder(c);
    addOrder(c);
    onDetail(m, [&](DetalheView* d) {
        onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            EXPECT_EQ(f->Q_Pedido->recordCount(), 2);
            EXPECT_EQ(f->Q_Pedido->fieldByName("VALOR_PEDIDO").displayFormat, QStringLiteral("#,###,###,##0.00"));
            EXPECT_NE(f->Q_Pedido->findField("FAX"), nullptr);
            EXPECT_NE(f->Q_Pedido->findField("CAIXA_POSTAL"), nullptr);
            ui::DataGrid* grade = nullptr;   // the child's order grid (the selection has grids of its own)
            for (ui::DataGrid* g : f->findChildren<ui::DataGrid*>("DBGrid1"))
                if (g->query() == f->Q_Pedido)
                    grade = g;
            ASSERT_NE(grade, nullptr);
            EXPECT_EQ(grade->column(grade->columnIndex("CGC")).width, 110);
            EXPECT_EQ(grade->column(grade->columnIndex("VALOR_PEDIDO")).width, 66);
            // The capacities are shown with a point for thousands and a comma for decimals, so
            // 12000 reads 12.000,00.
            EXPECT_EQ(control<QLabel>(f, "DBTextCapacidade")->text(), QStringLiteral("12.000,00"));
            EXPECT_EQ(control<QLabel>(f, "DBTextCapacidadeM3")->text(), QStringLiteral("60,00"));
            fld(f, "OBSERVACOES").setAsString(QStringLiteral("ANTES DA SELECAO"));
            dialogs->shown.clear();
            bool selecao = false;
            // Queued while the child's own handler is still running: the selection opens on top of
            // the child's form during the click on b_montagem below.
            dialogs->modalHandlers.push_back([&](QDialog* dlg) {
                auto* s = qobject_cast<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo*>(dlg);
                EXPECT_NE(s, nullptr);
                if (!s)
                    return int(ui::mrCancel);
                selecao = true;
                // Saved before the selection opens, on the child, its master and totals.
                EXPECT_EQ(scalar(QStringLiteral("SELECT observacoes FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(c)),
                          QStringLiteral("ANTES DA SELECAO"));
                EXPECT_EQ(int(s->contexto.filho.romaneio), c);
                EXPECT_EQ(int(s->contexto.romaneioMestre), m);
                // The same query object and not a second one, so the selection and the child's
                // form work on one set of totals.
                EXPECT_EQ(s->contexto.pesoQuery, f->Q_Peso);
                // An order moved meanwhile shows when the selection closes.
                addOrder(c);
                return int(ui::mrOk);
            });
            control<QToolButton>(f, "b_montagem")->click();
            EXPECT_TRUE(selecao);
            EXPECT_TRUE(dialogs->shown.empty()) << texts().toStdString();
            EXPECT_EQ(f->MainTable->state(), db::DataSetState::Edit);
            // The two orders from the start plus the one added while the selection was open.
            EXPECT_EQ(f->Q_Pedido->recordCount(), 3);
            // The selection was created once with this form and is shown again, as it stands.
            auto* criada = f->findChild<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo*>();
            ASSERT_NE(criada, nullptr);
            QDialog* segunda = nullptr;
            dialogs->modalHandlers.push_back([&](QDialog* dlg) {
                segunda = dlg;
                return int(ui::mrOk);
            });
            control<QToolButton>(f, "b_montagem")->click();
            // Compares the objects themselves: the second click shows the very form found among
            // the children, and the count below confirms that no other was created.
            EXPECT_EQ(segunda, criada);
            EXPECT_EQ(f->findChildren<manifests::TF_Romaneio_Detalhe_Pedido_Transbordo*>().size(), 1);
        });
    });
}

// A carrier without a transshipment freight method cannot be saved, so the assembly is refused
// with the check's own message: no selection, nothing written, the child still in edit.
TEST_F(TransbordoFilho, AssemblyOnACarrierWithoutFreightMethodIsRefusedWithTheMessage)
{
    const int m = mestre();
    const int c = filho(m, QStringLiteral(", sequencial_transportadora, observacoes"), QStringLiteral(", 12, 'NOTA'"));
    onDetail(m, [&](DetalheView* d) {
        onChild(d, "b_alteratransbordo", [&](TF_Romaneio_Detalhe_Transbordo* f) {
            fld(f, "OBSERVACOES").setAsString(QStringLiteral("ALTERADA"));
            control<QWidget>(f, "DBMemo1")->setFocus();
            bool selecao = false;
            // A trap: if the selection did open, this would record it and close it again instead
            // of leaving the dialog unanswered.
            dialogs->modalHandlers.push_back([&](QDialog*) {
                selecao = true;
                return int(ui::mrCancel);
            });
            dialogs->shown.clear();
            control<QToolButton>(f, "b_montagem")->click();
            // An unused handler is still in the queue and must be taken out, or a later dialog
            // could be given to it.
            if (!selecao)
                dialogs->modalHandlers.pop_back();
            EXPECT_FALSE(selecao);
            ASSERT_EQ(dialogs->shown.size(), 1u) << texts().toStdString();
            EXPECT_EQ(dialogs->shown[0].message.text,
                      QStringLiteral("Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta "
                                     "Transportadora! Verifique cadastro de Transportadora, aba Frete Venda!"));
            EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->MainTable->state(), db::DataSetState::Edit);
            EXPECT_EQ(fld(f, "OBSERVACOES").asString(), QStringLiteral("ALTERADA"));
        });
    });
    // Read from the table after the forms are closed: the text typed into the form never reached
    // the row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT observacoes FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(c)),
              QStringLiteral("NOTA"));
}

TEST_F(TransbordoFilho, OpeningAManifestUnderInvoicingFormREnablesItsTransshipmentAsItsInvoicesAllow)
{
    // Set before the first onDetail opens the workbench, so everything opened in this test works
    // under form R.
    admin(QStringLiteral("UPDATE korva.config_korva SET forma_faturamento = 'R'"));
    struct Case {
        const char* nome;
        const char* nota;   // the master's invoice state ("" none)
        bool habilitado;
    };
    // The cases run on the same workbench and go from enabled to disabled and back to enabled, so
    // opening a manifest has to set the controls both ways and not merely switch them off.
    for (const Case& k : {Case{"not invoiced", "", true}, Case{"invoiced, not authorised", "G", false},
                          Case{"authorised invoices", "I", true}}) {
        SCOPED_TRACE(k.nome);
        // Each case has a master of its own, so the invoice of one does not count for the next.
        const int m = mestre();
        if (*k.nota)
            admin(QStringLiteral("INSERT INTO korva_mat.nota_saida (codigo_empresa, situacao, sequencial_romaneio) "
                                 "VALUES (1, '%1', %2)").arg(QString::fromLatin1(k.nota)).arg(m));
        onDetail(m, [&](DetalheView* d) {
            // b_alteratransbordo is left out because these masters have no child, and without one
            // it is disabled in any case.
            for (const char* name : {"b_incluitransbordo", "b_excluitransbordo"})
                EXPECT_EQ(d->c<QToolButton>(name)->isEnabled(), k.habilitado) << name;
            EXPECT_EQ(d->Panel1->isEnabled(), k.habilitado);
            EXPECT_EQ(d->TabSheet1->isEnabled(), k.habilitado);
            EXPECT_EQ(d->chk_Transbordo->isEnabled(), k.habilitado);
        });
        // The child's form is never shown in this test, so it is looked up by object name among
        // the top-level widgets, which include hidden ones. It exists even after the detail has
        // closed, and its assembly button must follow the same rule as the page.
        auto* f = qobject_cast<TF_Romaneio_Detalhe_Transbordo*>(
            [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("F_Romaneio_Detalhe_Transbordo"))
                        return w;
                // The cast gives both returns of the lambda the same type; a bare nullptr would
                // not compile beside the QWidget pointer above.
                return static_cast<QWidget*>(nullptr);
            }());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(control<QToolButton>(f, "b_montagem")->isEnabled(), k.habilitado);
    }
}

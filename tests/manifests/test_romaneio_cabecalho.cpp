// The header lookups of the manifest detail: each code field's exit as a table of cases with
// its exact message and focus, what it fills, the master candidates by manifest type, the
// search buttons and F3.
#include "manifests/romaneio_cabecalho_sql.h"
#include "platform/ui/data_controls.h"
#include "tests/manifests/manifest_fixture.h"
#include <QApplication>
#include <QShortcut>

namespace korva::test {

namespace {

// One field exit: what is typed into which control, and what must be shown and filled afterwards.
// The kind is compared only when a message is expected, and an empty column list means that no
// column is checked.
struct ExitCase {
    const char* name;
    const char* edit;
    const char* typed;
    const char* message;   // "" when the exit passes
    ui::MsgKind kind;
    std::vector<std::pair<const char*, const char*>> row;   // columns afterwards ("" = null)
};

} // namespace

// Opens the workbench on one seeded manifest, which the tests then edit through the detail dialog.
// Most of the checks read the row being edited, so they see values that have not been saved.
class HeaderLookupTest : public ManifestTest {
protected:
    void SetUp() override
    {
        ManifestTest::SetUp();
        // Vehicle 1 gets a crew of driver 1 and deliverer 3. Weighings 7 and 8 belong to the same
        // company and differ in what matters here: 8 is cancelled.
        admin("INSERT INTO korva_ven.parametro_equipamento (codigo_equipamento, codigo_motorista, codigo_entregador) "
              "VALUES (1, 1, 3);"
              "INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, uf_placa, tara, "
              "cancelado, data_criacao) VALUES (7, 1, 1, 'QQQ1234', 'PR', 9000, 0, korva.sysdate()), "
              "(8, 1, 1, 'CAN0001', 'RS', 9000, 1, korva.sysdate());");
        // Plate, state and weighing are filled from the start, so a case that expects them empty
        // proves that the exit cleared them.
        n = addManifest("data_saida, sequencial_transportadora, tipo_transporte, codigo_veiculo, placa_veiculo, uf_placa, "
                        "id_pesagem",
                        "korva.sysdate(), 10, 'PR', 1, 'ABC1D23', 'SC', 2");
        // Opened last, after the rows it has to show are in the database.
        openWorkbench();
    }
    // Reads the dataset's current row, not the table, and gives "" for a null column, which is how
    // the case table writes null.
    QString value(const char* column) { return L().Q_Romaneio->fieldByName(column).asString(); }
    int n = 0;
};

TEST_F(HeaderLookupTest, ExitsCheckAndFill)
{
    // Messages are compared whole, including the trailing blank some of them have. A failed exit
    // may still fill columns: the inactive driver's name is shown with the error, while a
    // cancelled weighing clears itself, the plate and the state. An unknown driver or delivery
    // sector is no error; the exit passes and leaves the looked-up columns null.
    const std::vector<ExitCase> cases = {
        {"unknown vehicle", "DBEdit4", "99", "Atenção! Veículo não localizado. Verifique!", ui::MsgKind::Warning, {}},
        {"inactive vehicle", "DBEdit4", "2", "Atenção! Veículo encontra-se Inativo no sistema. Verifique!",
         ui::MsgKind::Warning, {}},
        {"inactive driver", "DBEdit5", "2",
         "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         ui::MsgKind::Error, {{"MOTORISTA_NOME", "PEDRO INATIVO"}}},
        {"inactive first deliverer", "DBEdit6", "4",
         "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         ui::MsgKind::Error, {}},
        {"inactive second deliverer", "DBE_Entregador2", "4",
         "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         ui::MsgKind::Error, {}},
        {"unknown driver passes with no name", "DBEdit5", "999", "", ui::MsgKind::Plain, {{"MOTORISTA_NOME", ""}}},
        {"delivery sector", "edt_SetorEntrega", "S01", "", ui::MsgKind::Plain,
         {{"ID_SETOR_ENTREGA", "1"}, {"DESCRICAO_SETOR_ENTREGA", "CENTRO"}}},
        {"unknown delivery sector", "edt_SetorEntrega", "X9", "", ui::MsgKind::Plain,
         {{"ID_SETOR_ENTREGA", ""}, {"DESCRICAO_SETOR_ENTREGA", ""}}},
        {"cancelled weighing", "DBEdit13", "8", "ATENÇÃO! Pesagem Balanção informada foi Cancelada.", ui::MsgKind::Error,
         {{"ID_PESAGEM", ""}, {"PLACA_VEICULO", ""}, {"UF_PLACA", ""}}},
        {"weighing gives plate and state", "DBEdit13", "7", "", ui::MsgKind::Plain,
         {{"PLACA_VEICULO", "QQQ1234"}, {"UF_PLACA", "PR"}}},
        {"master unknown", "DBEdit8", "999999", "Atenção! Romaneio mestre incompatível.", ui::MsgKind::Information,
         {{"SEQUENCIAL_ROMANEIO_MESTRE", ""}}},
        {"freight-bill order unknown", "edtPedidoCTe", "999", "Atenção! Pedido CT-e não cadastrado.",
         ui::MsgKind::Information, {}},
        {"freight-bill order of another issuer", "edtPedidoCTe", "505",
         "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.", ui::MsgKind::Confirmation, {}},
        {"freight-bill order closed", "edtPedidoCTe", "502", "Atenção! O Pedido CT-e informado já está Fechado.",
         ui::MsgKind::Confirmation, {}},
        {"freight-bill order cancelled", "edtPedidoCTe", "503", "Atenção! O Pedido CT-e informado foi Cancelado.",
         ui::MsgKind::Confirmation, {}},
        {"freight-bill order without balance", "edtPedidoCTe", "504",
         "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", ui::MsgKind::Information, {}},
    };
    // Each case opens the detail again and cancels its edits, so it starts from the stored
    // manifest whatever the case before it typed.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        withDetail(L().B_Altera, [&](DetalheView* d) {
            // The seeded manifest has carrier 10. The carrier has to be changed before the order
            // number is typed, because the order's issuer is checked against it.
            if (QString(c.edit) == "edtPedidoCTe")
                type(d->DBEdit2, "12");   // the carrier that issues freight bills
            // Drops what opening the detail or typing the carrier may have shown, so the count
            // below belongs to the exit under test.
            dialogs->shown.clear();
            auto* e = d->c<ui::DBEdit>(c.edit);
            e->setFocus();
            type(e, c.typed);
            if (*c.message) {
                // ASSERT rather than EXPECT, because the next lines read the first entry, which
                // does not exist when nothing was shown.
                ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
                EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), std::string(c.message));
                EXPECT_EQ(int(dialogs->shown[0].message.kind), int(c.kind));
                // A refused value keeps the focus in its field, so the user has to deal with it
                // there.
                EXPECT_EQ(d->form->focusWidget(), e);
            } else {
                EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
            }
            // Must be read before the cancel below, which throws these values away.
            for (auto [col, v] : c.row)
                EXPECT_EQ(value(col), QString::fromUtf8(v)) << col;
            L().Q_Romaneio->cancel();
            dialogs->shown.clear();
            d->form->setFocus();
        });
    }
}

TEST_F(HeaderLookupTest, VehicleGivesItsPlateAndCrewUnlessUnchanged)
{
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // The same vehicle left unchanged keeps plate, state and weighing.
        d->DBEdit4->setFocus();
        // Vehicle 1 is already on the manifest. If this counted as a change, weighing 2 would be
        // cleared, as happens with vehicle 3 further down.
        type(d->DBEdit4, "1");
        EXPECT_EQ(value("PLACA_VEICULO"), "ABC1D23");
        EXPECT_EQ(value("ID_PESAGEM"), "2");
        // Another vehicle replaces them; its crew row fills driver and deliverer with their names.
        admin("INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa, ativo_inativo) "
              "VALUES (3, 'CARRETA', 'XYZ-9A99', 'PR', 'A');"
              "INSERT INTO korva_ven.parametro_equipamento (codigo_equipamento, codigo_motorista, codigo_entregador) "
              "VALUES (3, 1, 0)");
        // Emptied so that the driver found below can only come from the crew row of vehicle 3.
        L().Q_Romaneio->fieldByName("CODIGO_MOTORISTA").clear();
        type(d->DBEdit4, "3");
        // The vehicle's plate is stored as "XYZ-9A99"; the exit puts a blank in place of the
        // hyphen.
        EXPECT_EQ(value("PLACA_VEICULO"), "XYZ 9A99");
        EXPECT_EQ(value("UF_PLACA"), "PR");
        // The weighing went with the previous vehicle, so changing the vehicle must drop it.
        EXPECT_EQ(value("ID_PESAGEM"), "");
        // A crew row naming one employee only gives that one and clears the other.
        EXPECT_EQ(value("CODIGO_MOTORISTA"), "1");
        EXPECT_EQ(value("MOTORISTA_NOME"), "JOAO MOTORISTA");
        // Deliverer 0 in the crew row stands for nobody: the column ends up null, not 0.
        EXPECT_EQ(value("CODIGO_ENTREGADOR"), "");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        L().Q_Romaneio->cancel();
    });
}

TEST_F(HeaderLookupTest, OwnNumberIsNoMasterAndTheSecondDelivererF3RespectsItsButton)
{
    withDetail(L().B_Altera, [&](DetalheView* d) {
        d->c<ui::DBEdit>("DBEdit8")->setFocus();
        // The manifest's own number gets its own message, not the general one about an
        // incompatible master, and the field is emptied all the same.
        type(d->c<ui::DBEdit>("DBEdit8"), QString::number(n));
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, "Atenção! O Romaneio não pode ser Mestre dele mesmo. Verifique!");
        EXPECT_EQ(value("SEQUENCIAL_ROMANEIO_MESTRE"), "");
        dialogs->shown.clear();
        auto* b = d->c<QToolButton>("b_entregador2");
        b->setEnabled(false);
        auto* f3 = d->c<QShortcut>("DBE_Entregador2_F3");
        const size_t antes = dialogs->modalForms.size();
        // Emitting the signal skips Qt's key handling, so what is tested is the connected code: it
        // has to respect the disabled button by itself.
        emit f3->activated();
        // The list of modal forms keeps growing during a test, so the count is compared with the
        // one taken just before and not with zero.
        EXPECT_EQ(dialogs->modalForms.size(), antes) << "no search opened through a disabled button";
        L().Q_Romaneio->cancel();
    });
}

TEST_F(HeaderLookupTest, SearchButtonWritesThePickAndRunsTheExit)
{
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // Queued before the click, because the search is modal and the click returns only after it
        // has closed. The handler plays the user: it moves to code 2 and accepts.
        dialogs->modalHandlers.push_back([](QDialog* dlg) {
            auto* q = control<db::Query>(dlg, "Query");
            EXPECT_TRUE(q->locate("Código", {db::Value(2)}));
            return int(ui::mrOk);
        });
        d->c<QToolButton>("b_motorista")->click();
        EXPECT_EQ(value("CODIGO_MOTORISTA"), "2");
        // Code 2 is the inactive driver, so the warning proves that a picked value goes through
        // the same exit as a typed one. The code stays in the field despite the error.
        ASSERT_EQ(dialogs->shown.size(), 1u) << "the exit ran on the pick";
        EXPECT_EQ(dialogs->shown[0].message.text,
                  "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
        L().Q_Romaneio->cancel();
    });
}

// The master candidates of the day by manifest type: "A" and "P" are offered, "F" and "I" not.
TEST_F(HeaderLookupTest, MasterCandidatesByType)
{
    // The orders added below refer to these three rows by id 1.
    admin("INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, tipo) VALUES (1, 'CA');"
          "INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA');"
          "INSERT INTO korva_ven.produto (sequencial_produto) VALUES (1);");
    // Builds a manifest with one order per status given, each with one item of quantity 5 to
    // invoice, and returns its number. Only status "F" also gets an invoice row, in situation "I".
    auto manifesto = [&](bool semPlaca, const QStringList& situacoes) {
        const int m = addManifest("placa_veiculo, uf_placa, numero_lacre",
                                  semPlaca ? "NULL, 'SC', 'L1'" : "'AAA1111', 'SC', 'L1'");
        for (const QString& s : situacoes) {
            const QString p = scalar(QString("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, "
                                             "sequencial_romaneio, id_especie_cobranca, sequencial_categoria_pedido) "
                                             "VALUES (1, 1, '%1', %2, 1, 1) RETURNING sequencial_pedido").arg(s).arg(m));
            admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade_faturar) "
                          "VALUES (%1, 1, 5)").arg(p));
            if (s == "F")
                admin(QString("INSERT INTO korva_mat.nota_saida (sequencial_pedido, situacao) VALUES (%1, 'I')").arg(p));
        }
        return m;
    };
    // One open order is enough to keep a manifest on offer, even next to an invoiced one.
    const int aberto = manifesto(false, {"A", "F"});          // type A: kept
    const int semPlaca = manifesto(true, {"A"});   // type P: kept
    const int faturado = manifesto(false, {"F", "F"});        // every order invoiced and printed: I
    // Without orders the manifest has no type that qualifies, so it is not offered although it has
    // a plate, a state and a seal.
    const int vazio = manifesto(false, {});                   // no counted order
    const QDate hoje = today;
    EXPECT_TRUE(manifests::leMestre(1, hoje, aberto).found);
    EXPECT_TRUE(manifests::leMestre(1, hoje, semPlaca).found);
    // A missing plate does not rule the manifest out; NULL comes back as an empty text.
    EXPECT_EQ(manifests::leMestre(1, hoje, semPlaca).placa, "");
    EXPECT_FALSE(manifests::leMestre(1, hoje, faturado).found);
    EXPECT_FALSE(manifests::leMestre(1, hoje, vazio).found);
    // Number and day are those of a manifest found above; only the company differs, so the company
    // alone rules it out.
    EXPECT_FALSE(manifests::leMestre(2, hoje, aberto).found) << "of the company picked";
}

} // namespace korva::test

namespace korva::test {

// With the delivery-sector field a manifest with transshipment can be saved: the save
// asks for the sector, the field gives it.
TEST_F(HeaderLookupTest, TransshipmentManifestSavesWithItsDeliverySector)
{
    withDetail(L().B_Altera, [&](DetalheView* d) {
        // Set straight on the dataset, since this test is about the save and not about the control
        // for this flag.
        L().Q_Romaneio->fieldByName("POSSUI_ROMANEIO_TRANSBORDO").setAsInteger(1);
        auto* setor = d->c<ui::DBEdit>("edt_SetorEntrega");
        setor->setFocus();
        // The user types the code "S01"; the exit turns it into sector id 1, and that id is what
        // the save needs.
        type(setor, "S01");
        // Only messages from the save itself may count below.
        dialogs->shown.clear();
        d->B_Grava->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // Reads the table, not the dataset, to prove that the save reached it. With a NULL sector
    // concat_ws would give just "1", so the comparison would fail.
    EXPECT_EQ(scalar(QString("SELECT concat_ws('|', possui_romaneio_transbordo, id_setor_entrega) FROM korva_ven.romaneio "
                             "WHERE sequencial_romaneio = %1").arg(n)),
              "1|1");
}

} // namespace korva::test

namespace korva::test {

// The weighing search lists the company's weighings of the last three days with a tare, not
// cancelled; with a vehicle only those of the row's plate (and state); a quote in the plate
// stays a quote.
TEST_F(HeaderLookupTest, WeighingAndMasterSearchLists)
{
    // Each row breaks one condition. Weighing 9 has the right company but is five days old; 10 is
    // recent but belongs to company 2. It shares plate and state with weighing 7, so the plate
    // searches also show that the company still filters.
    admin("INSERT INTO korva_pec.pesagem (id_pesagem, id_categoria_pesagem, codigo_empresa, placa, uf_placa, tara, "
          "data_criacao) VALUES (9, 1, 1, 'OLD0001', 'SC', 9000, korva.sysdate() - interval '5 days'), "
          "(10, 1, 2, 'QQQ1234', 'PR', 9000, korva.sysdate())");
    // Company, plate, state and the master's day and numbers are bound, never written into the text.
    auto ids = [&](const manifests::PesquisaSql& p) {
        // The plate may reach the query only as a parameter, so no part of it may appear in the
        // SQL text.
        EXPECT_FALSE(p.sql.contains(QStringLiteral("QQQ"))) << p.sql.toStdString();
        db::Query q;
        q.setSqlText(p.sql);
        // Binds by name whatever parameters the builder returned, because their number depends on
        // which filters are in use.
        for (int i = 0; i < p.params.count(); ++i)
            q.paramByName(p.params.at(i).name()).setValue(p.params.at(i).value());
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("Pesagem").asString();
        return out;
    };
    // With the last argument false there is no vehicle, and the plate and state do not filter. The
    // list runs from the highest number down; cancelled weighing 8 is left out along with 9 and
    // 10.
    EXPECT_EQ(ids(manifests::pesquisaPesagemSql(1, {}, {}, false)), QStringList({"7", "2", "1"}));
    EXPECT_EQ(ids(manifests::pesquisaPesagemSql(1, "QQQ1234", "PR", true)), QStringList({"7"}));
    // An empty state drops the state condition instead of looking for weighings without a state.
    EXPECT_EQ(ids(manifests::pesquisaPesagemSql(1, "QQQ1234", "", true)), QStringList({"7"}));
    // Bound as one value, the text equals no stored plate and the list is empty. Written into the
    // SQL, its OR would have become a condition that is true for every row.
    EXPECT_TRUE(ids(manifests::pesquisaPesagemSql(1, "X' OR '1'='1", "", true)).isEmpty());

    // The master search never lists the manifest itself.
    admin("INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, tipo) VALUES (1, 'CA');"
          "INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, 'VENDA');"
          "INSERT INTO korva_ven.produto (sequencial_produto) VALUES (1);");
    const int outro = addManifest("placa_veiculo, uf_placa, numero_lacre", "'BBB2222', 'SC', 'L2'");
    // Both manifests get the same kind of open order with one item, so both would qualify. That
    // the list then lacks the edited one can only be due to its number being passed to the search.
    for (int m : {n, outro}) {
        const QString p = scalar(QString("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, "
                                         "sequencial_romaneio, id_especie_cobranca, sequencial_categoria_pedido) VALUES "
                                         "(1, 1, 'A', %1, 1, 1) RETURNING sequencial_pedido").arg(m));
        admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade_faturar) "
                      "VALUES (%1, 1, 5)").arg(p));
    }
    const manifests::PesquisaSql mestre = manifests::pesquisaMestreSql(1, today, n);
    EXPECT_TRUE(mestre.sql.contains(QStringLiteral(":CODIGO_EMPRESA")));
    db::Query q;
    q.setSqlText(mestre.sql);
    for (int i = 0; i < mestre.params.count(); ++i)
        q.paramByName(mestre.params.at(i).name()).setValue(mestre.params.at(i).value());
    q.open();
    QStringList nums;
    for (q.first(); !q.eof(); q.next())
        nums << q.field(0).asString();
    EXPECT_EQ(nums, QStringList({QString::number(outro)}));
    // The lookup itself does not exclude the edited manifest. A typed own number is therefore
    // refused by the field's exit, with the message checked in the own-number test above.
    EXPECT_TRUE(manifests::leMestre(1, today, n).found) << "typed, the own number qualifies as a candidate";
}

} // namespace korva::test

namespace korva::test {

TEST_F(HeaderLookupTest, WarehouseSearchFollowsTheDispatchPlace)
{
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* b = d->c<QToolButton>("B_Armazem");
        // The manifest starts with local dispatch, where there is no warehouse to search for.
        EXPECT_FALSE(b->isEnabled()) << "Local";
        d->c<QRadioButton>("cxDBRGLocalExpedicao_A")->click();
        EXPECT_TRUE(b->isEnabled());
        auto* e = d->c<ui::DBEdit>("DBELocalExpedicao");
        e->setFocus();
        type(e, "1");
        // The exit looks up the name for warehouse code 1, which gives the switch back to local
        // dispatch something to clear.
        EXPECT_EQ(value("NOME_ARMAZEM"), "ARMAZEM DO PORTO");
        d->c<QRadioButton>("cxDBRGLocalExpedicao_L")->click();
        EXPECT_FALSE(b->isEnabled());
        // Going back to local dispatch must also empty the name, or the row would still show a
        // warehouse that no longer applies.
        EXPECT_EQ(value("NOME_ARMAZEM"), "");
        L().Q_Romaneio->cancel();
    });
}

} // namespace korva::test

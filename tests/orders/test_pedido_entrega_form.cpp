// The order detail's delivery, freight and optional fields wired to their rules (offscreen):
// the date box, the place boxes with the search and labels, the freight modality and its
// charge, the section line and the table it fixes, F3 and the exit of the remittance
// customer, the return note's refusal, and the client's order number written at once.
#include "core/framework/C_PesquisaGlobal5.h"
#include "tests/orders/pedido_cabecalho_form_fixture.h"
#include <QCheckBox>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <optional>

using namespace korva;

namespace {

// Drives the real order detail form without a screen and checks that its controls call the rules
// and show their results. The fixture's altera and novo open an order to change or a new one and
// run the test's lambda on it; digita types into a box. A search is answered by a handler, so
// escolhe has to be called before the click that opens it. Values still in edit are read with
// campo and saved ones with pedido, and comparing them shows when something is written. Messages
// gather in dialogs->shown, which tests clear before counting.
class DeliveryForm : public test::HeaderFormFixture {
protected:
    QStringList oferecidos;
    // The next search lists its rows' first column into `oferecidos` and picks the row whose
    // column `chave` (the first when empty) holds `codigo` (none: cancels).
    void escolhe(std::optional<int> codigo, const QString& chave = {})
    {
        // The handler runs later, inside the search dialog, when escolhe has already returned.
        // That is why codigo and chave are captured by value.
        dialogs->modalHandlers.push_back([this, codigo, chave](QDialog* d) {
            auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
            oferecidos.clear();
            for (int r = 0; r < p->Query->recordCount(); ++r)
                oferecidos << p->Query->valueAt(r, 0).toString();
            // Sorted as text, so expected lists must be in text order: "7", "71", "8" and not 7,
            // 8, 71.
            oferecidos.sort();
            if (!codigo)
                return int(ui::mrCancel);
            // The first column is not a code in every search. The section search lists
            // descriptions there, so the caller names the column to look in.
            EXPECT_TRUE(p->Query->locate(chave.isEmpty() ? p->Query->field(0).fieldName() : chave, {db::Value(*codigo)}));
            p->B_OK->click();
            // The click on OK has already accepted the row, so the handler adds no result of its
            // own. Only the cancel path returns one.
            return int(ui::mrNone);
        });
    }
    // Picks the modality `codigo` in the freight list, as a user's close-up does.
    static void modalidade(Detalhe* f, int codigo)
    {
        auto* c = f->dblkModalidadeFrete;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(QString::number(codigo) + " - ")) {
                // setCurrentIndex alone does not emit activated, which Qt keeps for a user's
                // choice. Without the explicit signal the list would change but a handler
                // connected to it would not run.
                c->setCurrentIndex(i);
                emit c->activated(i);
                return;
            }
        // Reached only when no item matched, since a match returns from inside the loop.
        ADD_FAILURE() << "no modality " << codigo;
    }
    // `col` goes into the statement as it is, so it may be any SQL expression and not just a
    // column name; the tests pass to_char calls and joined texts.
    QString pedido(const QString& col, int key = 101)
    {
        return adminScalar(QString("SELECT %1 FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(col).arg(key));
    }
    QString campo(Detalhe* f, const char* c) { return f->MainTable->fieldByName(c).asString(); }
};

TEST_F(DeliveryForm, DateBoxAndFreightModalityDecideTheirFields)
{
    // The order starts charged with a value of 50, so that modality 1 has something to undo.
    admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0, data_entrega = '2024-05-16', codigo_modalidade_frete = 0, cobrar_frete_venda = 1,
                            valor_frete = 50 WHERE sequencial_pedido = 101;
UPDATE korva_ven.parametros SET utiliza_frete_pedido = 1, versao_xml_nfe = '4.00';
UPDATE korva_rh.funcionario SET visualiza_frete_pedido = 1;
)SQL");
    altera([&](Detalhe* f) {
        EXPECT_TRUE(f->CheckBox1->isChecked());
        EXPECT_TRUE(f->AdrockDBDateTimeEdit1->isEnabled());
        EXPECT_EQ(f->dblkModalidadeFrete->count(), 6) << "0 to 4 and 9 with the layout 4.00";
        EXPECT_EQ(f->dblkModalidadeFrete->currentText().left(4), "0 - ");
        EXPECT_TRUE(f->chkCobrarFrete->isChecked() && f->chkCobrarFrete->isEnabled());
        EXPECT_FALSE(f->edtValorFrete->isReadOnly());

        // One choice has to reach five places: the tick and the enabling of the charge box, the
        // two fields in the row and the read-only state of the value box.
        modalidade(f, 1);
        EXPECT_FALSE(f->chkCobrarFrete->isChecked());
        EXPECT_FALSE(f->chkCobrarFrete->isEnabled());
        EXPECT_EQ(campo(f, "COBRAR_FRETE_VENDA"), "0");
        EXPECT_EQ(campo(f, "VALOR_FRETE"), "0") << "modality 1 zeroes the value";
        EXPECT_TRUE(f->edtValorFrete->isReadOnly());

        // Going from 1 to 3 enables the charge box again but does not bring the tick back. The
        // value box therefore stays read-only until the click below.
        modalidade(f, 3);
        EXPECT_TRUE(f->chkCobrarFrete->isEnabled()) << "0 and 3 let the freight be charged on an open order";
        EXPECT_TRUE(f->edtValorFrete->isReadOnly()) << "until the charge is ticked";
        f->chkCobrarFrete->click();
        EXPECT_EQ(campo(f, "COBRAR_FRETE_VENDA"), "1");
        EXPECT_FALSE(f->edtValorFrete->isReadOnly());

        f->CheckBox1->click();
        EXPECT_FALSE(f->CheckBox1->isChecked());
        EXPECT_TRUE(f->MainTable->fieldByName("DATA_ENTREGA").isNull()) << "an unchecked date is cleared";
        EXPECT_FALSE(f->AdrockDBDateTimeEdit1->isEnabled());
        // None of these steps may ask or warn. If a message did appear, its text is printed with
        // the failure.
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        f->B_Grava->click();
    });
    // Four columns are compared as one text: no date, modality 3, charge 1, value 0.00. The value
    // is 0 because modality 1 zeroed it and nothing was typed afterwards. The coalesce is needed
    // since a null date would make the whole joined text null.
    EXPECT_EQ(pedido("coalesce(to_char(data_entrega, 'DD'), '-') || '/' || codigo_modalidade_frete || '/' || cobrar_frete_venda "
                     "|| '/' || valor_frete::numeric(10, 2)"),
              "-/3/1/0.00");
}

// An order with a delivery date ticks the date box as it opens: the credit view is still read
// once for the opening, and afresh by a click of the box and by the next opening.
TEST_F(DeliveryForm, TheCreditIsReadOnceAtOpeningAndAfreshAfterwards)
{
    admin("UPDATE korva_ven.pedido SET data_entrega = '2024-05-16' WHERE sequencial_pedido = 101");
    int leituras = 0;
    // Counts the statements that mention the credit package, so the test sees the reads themselves
    // and not just their result.
    database->statementSent = [&](const QString& sql) {
        if (sql.contains("PKG_PEDIDO_VENCIMENTO_TITULOS"))
            ++leituras;
    };
    auto disponivel = [](Detalhe* f) { return f->Q_Credito_Cliente->fieldByName("VALOR_DISPONIVEL").asFloat(); };
    altera([&](Detalhe* f) {
        EXPECT_TRUE(f->CheckBox1->isChecked());
        EXPECT_EQ(leituras, 1) << "one read for the opening";
        EXPECT_LE(disponivel(f), 0);
        // The limit is changed behind the open form. A value above 0 after the click can then only
        // come from a new read, not from the one made at opening.
        admin("UPDATE korva_fin.cliente SET limite_credito = 1000 WHERE codigo_cliente = 7");
        f->CheckBox1->click();
        EXPECT_EQ(leituras, 2) << "the box reads the credit again";
        EXPECT_GT(disponivel(f), 0) << "with the new limit";
        // Back to 0, so the next opening must show no credit; a value kept from the last read
        // would still be above 0.
        admin("UPDATE korva_fin.cliente SET limite_credito = 0 WHERE codigo_cliente = 7");
    });
    // The counter goes on across openings, so it is reset to count the second one alone.
    leituras = 0;
    altera([&](Detalhe* f) {
        EXPECT_EQ(leituras, 1);
        EXPECT_LE(disponivel(f), 0) << "the next opening reads the limit as it is now";
    });
    // The callback holds a reference to the local counter, which ends with this test, so it must
    // be removed before then.
    database->statementSent = nullptr;

    // The replicated source: the host's refresh of the history runs once for the opening.
    admin("UPDATE korva_ven.parametros SET utiliza_limite_credito_rpl = 1");
    altera([&](Detalhe* f) {
        // The rows are counted as well, because the flag alone could not show a second run.
        EXPECT_TRUE(f->vExecutouAtualizacaoLimiteCredCliente);
        EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.historico_limite_credito_rpl"), "1");
    });
}

TEST_F(DeliveryForm, ADerivedOrdersNewDateIsSavedAtOnce)
{
    // Order 102 as origin makes 101 a derived order, and fechado = 0 keeps it open.
    admin("UPDATE korva_ven.pedido SET sequencial_pedido_origem = 102, fechado = 0, data_entrega = '2024-05-15'"
          " WHERE sequencial_pedido = 101");
    altera([&](Detalhe* f) {
        // A precondition: the immediate save is for a derived order that is not being closed, so
        // the test stops here if the closing button is active.
        ASSERT_FALSE(f->B_FecharPedido->isEnabled());
        digita(f->AdrockDBDateTimeEdit1, "16/05/2024");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // Read from the database while the form is still open and before B_Grava is clicked, so
        // the date can only have been written by leaving the box.
        EXPECT_EQ(pedido("to_char(data_entrega, 'YYYY-MM-DD')"), "2024-05-16") << "saved before the header's save";
        EXPECT_EQ(f->MainTable->state(), db::DataSetState::Edit) << "and back in edit";
        EXPECT_TRUE(f->DataEntrega_OK);
        digita(f->AdrockDBDateTimeEdit1, "16/05/2024");
    });
    // An ordinary order waits for the header's save.
    admin("UPDATE korva_ven.pedido SET sequencial_pedido_origem = NULL WHERE sequencial_pedido = 101");
    // The 15th is typed but the database still holds the 16th, saved in the first half. Without an
    // origin the new date stays in the form's row.
    altera([&](Detalhe* f) {
        digita(f->AdrockDBDateTimeEdit1, "15/05/2024");
        EXPECT_EQ(pedido("to_char(data_entrega, 'YYYY-MM-DD')"), "2024-05-16");
    });
}

TEST_F(DeliveryForm, PlaceBoxesSearchAndLabels)
{
    // Place 902 belongs to client 8 and must appear neither in the list nor in the search.
    admin(R"SQL(
INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, cep, uf)
  VALUES (900, 7, 'RUA B', '9', 'CENTRO', 'DOURADOS', '79800', 'MS'), (901, 7, 'RUA C', '1', 'JARDIM', 'MARACAJU', '79150', 'MS'),
         (902, 8, 'RUA D', '2', 'PORTO', 'CORUMBA', '79300', 'MS');
UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;
)SQL");
    altera([&](Detalhe* f) {
        EXPECT_TRUE(f->check_enderecoprincipal->isChecked() && f->check_enderecoprincipal->isEnabled());
        EXPECT_FALSE(f->check_outro->isChecked() || f->check_outro->isEnabled());
        EXPECT_FALSE(f->DBLookupComboBox2->isEnabled() || f->B_Local_Entrega->isEnabled());

        // Only the ticked box is enabled, so unticking the main address is how the user gets to
        // another place. The click swaps both boxes and opens the list and the search.
        f->check_enderecoprincipal->click();   // unchecked: another place
        EXPECT_TRUE(f->check_outro->isChecked() && f->check_outro->isEnabled());
        EXPECT_FALSE(f->check_enderecoprincipal->isChecked() || f->check_enderecoprincipal->isEnabled());
        EXPECT_TRUE(f->DBLookupComboBox2->isEnabled() && f->B_Local_Entrega->isEnabled());
        EXPECT_EQ(f->DBLookupComboBox2->count(), 2) << "the client's places";

        escolhe(901);
        // One pick has to fill the key in the row and all four labels, which are taken from the
        // place chosen and not from the first one, 900.
        f->B_Local_Entrega->click();
        EXPECT_EQ(oferecidos, (QStringList{"900", "901"})) << "the client's places only";
        EXPECT_EQ(campo(f, "SEQUENCIAL_LOCAL_ENTREGA"), "901");
        EXPECT_EQ(f->lb_bairro_local_entrega->text(), "Bairro: JARDIM");
        EXPECT_EQ(f->lb_cidade_local_entrega->text(), "Cidade: MARACAJU");
        EXPECT_EQ(f->lb_cep_local_entrega->text(), "Cep: 79150");
        EXPECT_EQ(f->lb_uf_local_entrega->text(), "UF: MS");

        // The way back drops the key as well as the labels; otherwise the order would show the
        // main address and still save 901.
        f->check_outro->click();   // back to the main address
        EXPECT_TRUE(f->check_enderecoprincipal->isChecked());
        EXPECT_TRUE(f->MainTable->fieldByName("SEQUENCIAL_LOCAL_ENTREGA").isNull());
        EXPECT_EQ(f->lb_bairro_local_entrega->text(), "");
        f->check_enderecoprincipal->click();
        // The second pick is 900 and not 901 again, so the value saved at the end cannot be left
        // over from the first pick.
        escolhe(900);
        f->B_Local_Entrega->click();
        f->B_Grava->click();
    });
    EXPECT_EQ(pedido("sequencial_local_entrega"), "900");
}

TEST_F(DeliveryForm, ThePlaceSearchAsksForTheClientFirst)
{
    novo([&](Detalhe* f) {
        // Another place can be ticked before there is a client. The button is enabled then, and
        // the client is asked for only when it is clicked.
        f->check_enderecoprincipal->click();
        ASSERT_TRUE(f->B_Local_Entrega->isEnabled());
        dialogs->shown.clear();
        f->B_Local_Entrega->click();
        // An ASSERT, because the lines below read shown[0], which would be out of range if no
        // message came.
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "É necessário informar o Cliente!");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        // The form's own focusWidget is asked, which works even when the window is not active, as
        // in an offscreen run.
        EXPECT_EQ(f->focusWidget(), f->DBEdit4);
    });
}

TEST_F(DeliveryForm, ASectionOfTheClientFixesThePriceTable)
{
    // Here the link does name a table, key 31 with number 30, so picking the section has to fill
    // in the price table too.
    admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (31, 30, 'ATACADO', 1);
INSERT INTO korva_ven.secao_comercial (id_secao_comercial, descricao) VALUES (4, 'ACOUGUE');
INSERT INTO korva_ven.secao_comercial_cliente (id_secao_comercial, codigo_cliente, sequencial_tabela_preco) VALUES (4, 7, 31);
)SQL");
    novo([&](Detalhe* f) {
        digita(f->DBEdit1, "500");
        digita(f->DBEdit4, "700");
        // isVisibleTo asks whether the panel would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_TRUE(f->Panel_Secao->isVisibleTo(f)) << "a client with sections shows the section line";
        EXPECT_FALSE(f->DBEdit5->isEnabled()) << "the section gives the table";
        EXPECT_FALSE(f->B_TabelaPreco->isEnabled());
        // The search shows the description first, so the row with code 4 has to be looked up in
        // its code column.
        escolhe(4, QString::fromUtf8("Código"));
        f->b_secao->click();
        EXPECT_EQ(oferecidos, QStringList{"ACOUGUE"});
        EXPECT_EQ(campo(f, "DESCRICAO_SECAO_COMERCIAL"), "ACOUGUE");
        EXPECT_EQ(campo(f, "NUMERO_TABELA"), "30");
        EXPECT_EQ(campo(f, "DESCRICAO_TABELA_PRECO"), "ATACADO");
        EXPECT_EQ(campo(f, "SEQUENCIAL_TABELA_PRECO"), "31");
        // The table's flag must be set as well, although its box is locked and nobody typed into
        // it: the section has supplied the table.
        EXPECT_TRUE(f->Secao_OK && f->TabelaPreco_OK);
    });
}

TEST_F(DeliveryForm, RemittanceCustomerF3SearchAndExit)
{
    // 71 and 72 share one entity, but only 71 is linked to the representative, so a lookup by
    // entity would let 72 through. The block history row belongs to 71 and brings up the registry
    // panel.
    admin(R"SQL(
INSERT INTO korva_ven.entidade (id_entidade, nome, fantasia, cpf_cnpj) VALUES (710, 'REMESSA LTDA', 'REMESSA', '44');
INSERT INTO korva_fin.cliente (codigo_cliente, id_entidade, razao_social) VALUES (71, 710, 'REMESSA LTDA'), (72, 710, 'SEM VINCULO');
INSERT INTO korva_fin.cliente_representante (codigo_cliente, codigo_representante) VALUES (71, 1);
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, codigo_cliente, tipo_motivo, motivo, tipo)
  VALUES (1, '2024-05-01', 71, 7, 'NEGATIVADO - INATIVO NA SEFAZ', 'B');
)SQL");
    altera([&](Detalhe* f) {
        auto* f3 = f->findChild<QShortcut*>("DBEdit15_F3");
        ASSERT_NE(f3, nullptr);
        f->SpeedButton4->setEnabled(false);
        // The shortcut's signal is emitted directly, so no key press or active window is needed.
        emit f3->activated();
        EXPECT_TRUE(oferecidos.isEmpty()) << "F3 acts only while the button is enabled";
        f->SpeedButton4->setEnabled(true);
        escolhe(71);
        emit f3->activated();
        EXPECT_EQ(oferecidos, (QStringList{"7", "71", "8"})) << "the representative's clients by their own code";
        // The pick alone fills in the code, the name and the panel; nobody types into the box or
        // leaves it.
        EXPECT_EQ(campo(f, "CODIGO_CLIENTE_REMESSA"), "71");
        EXPECT_EQ(campo(f, "RAZAO_CLIENTE_REMESSA"), "REMESSA LTDA");
        EXPECT_TRUE(f->tabRemessaContaOrdemPanelSituacaoSEFAZ->isVisibleTo(f->tabRemessaContaOrdem))
            << "a customer once inactive at the registry";

        dialogs->shown.clear();
        // A miss after a hit must undo everything the hit set: code, name and registry panel.
        // Anything left of 71 would show a customer the order no longer has.
        digita(f->DBEdit15, "72");
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, "Cliente não Encontrado");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
        EXPECT_TRUE(f->MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").isNull());
        EXPECT_TRUE(f->MainTable->fieldByName("RAZAO_CLIENTE_REMESSA").isNull());
        EXPECT_FALSE(f->tabRemessaContaOrdemPanelSituacaoSEFAZ->isVisibleTo(f->tabRemessaContaOrdem));
    });
}

TEST_F(DeliveryForm, ReturnNoteRefusedKeepsTheFocusAndAValidOneIsDescribed)
{
    // Note 11 is open and note 12 closed, both of client 7, so the refusal below is about the
    // situation alone. The order already carries 11 when it is opened.
    admin(R"SQL(
INSERT INTO korva_mat.categoria_nota_entrada (id_categoria_nota_entrada, descricao, solicitar_boletim_ocorrencia) VALUES (1, 'DEV', 1);
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, especie, serie, nota_entrada, data_entrada, codigo_cliente,
                                    codigo_empresa, situacao, id_categoria_nota_entrada)
  VALUES (11, 'NFE', '1', 4455, '2024-05-10', 7, 1, 'A', 1), (12, 'NFE', '1', 4456, '2024-05-11', 7, 1, 'F', 1);
UPDATE korva_ven.pedido SET nota_devolucao = 11 WHERE sequencial_pedido = 101;
)SQL");
    altera([&](Detalhe* f) {
        EXPECT_TRUE(f->pnlNotaDevolucao->isVisibleTo(f)) << "an order with a return note shows it";
        // The description is there before anything is typed, so it was filled in while the order
        // was opening.
        EXPECT_EQ(campo(f, "DESC_ENTRADA_DEV"), "Nota: 4455 Série: 1");
        dialogs->shown.clear();
        // A refusal has four effects that belong together: the message, the flag set to false, the
        // focus kept in the box and the typed key left there to correct.
        digita(f->DBNotaDevolucao, "12");
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente "
                                                  "informado neste pedido! Por favor Verifique!");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
        EXPECT_FALSE(f->NotaDevolucao_Ok);
        EXPECT_EQ(f->focusWidget(), f->DBNotaDevolucao);
        EXPECT_EQ(campo(f, "NOTA_DEVOLUCAO"), "12") << "the key stays in the field";
        dialogs->shown.clear();
        // The valid key has to set the flag back to true; left false, it would keep marking the
        // note as refused after the correction.
        digita(f->DBNotaDevolucao, "11");
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_TRUE(f->NotaDevolucao_Ok);
        EXPECT_EQ(campo(f, "DESC_ENTRADA_DEV"), "Nota: 4455 Série: 1");
    });
}

TEST_F(DeliveryForm, TheClientsOrderNumberOfAReinvoicedOrderIsWrittenOnExit)
{
    // The order gets an origin and has no authorised invoice here, which is the case in which the
    // number is written at once.
    admin("UPDATE korva_ven.pedido SET sequencial_pedido_origem = 102, fechado = 0 WHERE sequencial_pedido = 101");
    altera([&](Detalhe* f) {
        EXPECT_TRUE(f->DBEdit12->isEnabled() && !f->DBEdit12->isReadOnly());
        // The leading zeros show that the text is stored as typed and never turned into a number.
        digita(f->DBEdit12, "000789");
        EXPECT_EQ(pedido("pedido_cliente"), "000789") << "written at once, as typed";
        // Emptying the box and leaving it does not touch the database, so the former number stays.
        digita(f->DBEdit12, "");
        EXPECT_EQ(pedido("pedido_cliente"), "000789") << "emptying writes nothing";
    });
    // The stored number is set to a third text, so neither "000789" from the first half nor the
    // "123" typed next can pass for it. The authorised outgoing invoice is the one condition that
    // changes.
    admin("UPDATE korva_ven.pedido SET pedido_cliente = 'S/N' WHERE sequencial_pedido = 101;"
          "INSERT INTO korva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, situacao, sequencial_pedido) VALUES (9, 1, 'I', 101);"
          "INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, tipo_documento, situacao) VALUES (1, 9, 1, 'A')");
    // The order is opened again after the invoice was inserted. The typed number now waits in the
    // form's row for the header's save.
    altera([&](Detalhe* f) {
        digita(f->DBEdit12, "123");
        EXPECT_EQ(pedido("pedido_cliente"), "S/N") << "an authorised invoice: saved with the header only";
    });
}

} // namespace

// The order list opening the order detail (offscreen): number search, change gates, new order
// and save, the customer purchase-order check, the transfer-order lock, the memo boxes, the
// delivery-date limit, a save racing another writer, and the manifest detail's consultation.
#include "orders/lista/consulta_pedido.h"
#include "tests/orders/order_fixture.h"
#include "platform/ui/data_controls.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// Each test queues a handler in dialogs->modalHandlers before the call that opens the detail. The
// handler receives the open form, acts on it and returns the modal result. Values it captures by
// reference are checked after the opening call returns.
class OrderDetail : public test::OrderFixture {
protected:
    // Gives null for a dialog of another class. The handlers use the result unchecked, so they
    // must be queued only for calls that open the order detail.
    TF_DigitacaoPedidoDetalhe* detail(QDialog* d) { return qobject_cast<TF_DigitacaoPedidoDetalhe*>(d); }
    // Reads the stored row, not the form's dataset, so it shows what a save really wrote. The
    // first argument goes straight into the SELECT list, so a whole SQL expression works as well
    // as a column name.
    QString pedido(const QString& col, int key = 101)
    {
        return adminScalar(QString("SELECT %1 FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(col).arg(key));
    }
};

TEST_F(OrderDetail, NumberSearchWithOneHitOpensTheOrder)
{
    openList();
    list->ComboCampo->setCurrentIndex(0);
    list->ComboOperador->setCurrentText("=");
    list->Word_Search->setText("101");
    QString aberto;
    // The number is copied out while the form is still open, because it cannot be read from the
    // form after the call returns. mrCancel then ends the dialog without a save.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        aberto = detail(d)->MainTable->fieldByName("NUMERO_PEDIDO").asString();
        return int(ui::mrCancel);
    });
    list->Word_SearchKeyDown();
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe"}));
    EXPECT_EQ(aberto, "101");
    // Two hits ("Iniciado") open nothing.
    list->ComboOperador->setCurrentText("Iniciado");
    list->Word_Search->setText("10");
    list->Word_SearchKeyDown();
    // modalForms keeps growing through the test, so a size still at 1 means the second search
    // added no form to the one opened for order 101.
    EXPECT_EQ(dialogs->modalForms.size(), 1u);
    EXPECT_EQ(orders::F_DigitacaoPedidoDetalhe, nullptr);
}

TEST_F(OrderDetail, ChangeGatesWarnAndTheListIsSearchedAgain)
{
    // Two conditions meet here: the order's category requires approval, and the employee may not
    // change approved orders. The employee update has no WHERE, so it applies whichever employee
    // belongs to the logged-in user.
    admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa, necessita_aprovacao)"
          " VALUES (3, 'APROVA', 1, 'S');"
          "UPDATE korva_ven.pedido SET sequencial_categoria_pedido = 3 WHERE sequencial_pedido = 101;"
          "UPDATE korva_rh.funcionario SET altera_pedido_aprovado = 0");
    openList();
    search();
    // B_AlteraClick acts on the list's current record, so the test stops here if order 101 cannot
    // be reached.
    ASSERT_TRUE(locate(101));
    list->B_AlteraClick();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text.toStdString(),
              "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do funcionário!");
    EXPECT_TRUE(dialogs->modalForms.empty());
    // The refusal leaves two traces in the list: the button is off, and after the new search the
    // cursor stands on order 101 again.
    EXPECT_FALSE(list->B_Altera->isEnabled());
    EXPECT_EQ(field("NUMERO_PEDIDO"), "101");

    // The approval settings from above still stand, so order 101 now meets both gates. The last
    // message expected is the one for a dispatched order, brought about by the manifest link and
    // alterar_pedidos = 0.
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (9, 1);"
          "UPDATE korva_ven.pedido SET sequencial_romaneio = 9 WHERE sequencial_pedido = 101;"
          "UPDATE korva_rh.funcionario SET alterar_pedidos = 0");
    search();
    ASSERT_TRUE(locate(101));
    list->B_AlteraClick();
    // back() is needed because the approval message from the first half is still at the front of
    // the shown messages.
    EXPECT_EQ(dialogs->shown.back().message.text.toStdString(),
              "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do funcionário!");
    EXPECT_TRUE(dialogs->modalForms.empty());
    // While "&Altera" is off a double-click opens nothing; on another order it opens again.
    dialogs->shown.clear();
    list->view_PedidoCellDblClick();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(dialogs->modalForms.empty());
    list->show();
    // The button's state belongs to the current record, not to the session: order 102 has neither
    // the approval category nor the manifest link, so moving to it turns the button on again.
    ASSERT_TRUE(locate(102));
    EXPECT_TRUE(list->B_Altera->isEnabled());
    dialogs->modalHandlers.push_back([](QDialog*) { return int(ui::mrCancel); });
    list->view_PedidoCellDblClick();
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe"}));
    list->hide();
}

TEST_F(OrderDetail, NewOrderGetsItsDefaultsAndSavesWithItsMemos)
{
    admin("UPDATE korva.config_korva SET controla_numeracao_pedido = 1");
    openList();
    list->FormShow();
    search();
    list->ComboPeriodo->setCurrentIndex(0);   // today: the new order is listed again afterwards
    QString situacao, palavra;
    // The whole entry happens inside the modal call: read the defaults, fill the fields, queue the
    // answer, save. The handler returns mrNone because the click on B_Grava has already dealt with
    // the form.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        db::Query& mt = *f->MainTable;
        // Both status fields are read before anything is typed, so they show what the opening
        // itself put into the new record.
        situacao = mt.fieldByName("SITUACAO").asString();
        palavra = mt.fieldByName("SITUACAO_PED").asString();
        EXPECT_TRUE(f->DBEdit4->isEnabled());
        mt.fieldByName("CODIGO_CLIENTE").setValue(db::Value(7));
        mt.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(db::Value(700));
        mt.fieldByName("CODIGO_REPRESENTANTE").setValue(db::Value(1));
        // the agent's field, focused at opening, holds the agent's entity when the focus leaves it
        mt.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(db::Value(500));
        // the registries without which the list does not show an order
        for (const char* f : {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "SEQUENCIAL_CATEGORIA_PEDIDO",
                              "ID_ESPECIE_COBRANCA"})
            mt.fieldByName(f).setValue(db::Value(91));
        // the table and condition as typed (the save takes their keys from them)
        mt.fieldByName("NUMERO_TABELA").setValue(db::Value(91));
        mt.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(db::Value(91));
        mt.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(db::Value(10));
        // The memo text lives in the list's Q_Observacoes, not in the detail's MainTable. The save
        // started from the detail must therefore write both datasets, which the stored
        // observacao_pedido confirms below.
        list->Q_Observacoes->fieldByName("OBSERVACAO_PEDIDO").setAsString("ENTREGAR CEDO");
        // The answer must be queued before the click, because the question comes up while the
        // click is still running.
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?": saved open
        f->B_Grava->click();
        return int(ui::mrNone);
    });
    list->B_NovoClick();
    ASSERT_EQ(dialogs->modalForms.size(), 1u);
    // The new key is not known in advance. It is found as the highest one below 101, which relies
    // on the new order being numbered below the fixture's 101. An empty result means nothing was
    // saved, and the texts shown are printed to tell why.
    const QString proximo = adminScalar("SELECT max(sequencial_pedido) FROM korva_ven.pedido WHERE sequencial_pedido < 101");
    ASSERT_FALSE(proximo.isEmpty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(situacao, "A");
    EXPECT_EQ(palavra, "Incompleto");
    // Comparing the whole list also proves that no warning appeared beside the closing question.
    EXPECT_EQ(dialogs->texts(), QStringList{"Fechar o pedido?"});
    EXPECT_EQ(pedido("numero_pedido", proximo.toInt()), proximo);
    // Six columns are checked at once: situacao A, fechado 0, mercado I, tipo_frete C,
    // pedido_cliente S/N and usuario_digitacao KORVA_APP. In PostgreSQL a null in any part makes
    // the whole || result null, so one missing default fails the comparison.
    EXPECT_EQ(pedido("situacao || fechado || mercado || tipo_frete || pedido_cliente || usuario_digitacao", proximo.toInt()),
              "A0ICS/NKORVA_APP");
    EXPECT_EQ(pedido("observacao_pedido", proximo.toInt()), "ENTREGAR CEDO");
    EXPECT_EQ(pedido("codigo_modalidade_frete", proximo.toInt()), "9");
    // Saving a new order also writes one row to ocorrencia_pedido; a second row would mean the
    // save recorded the same order twice.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.ocorrencia_pedido WHERE sequencial_pedido = " + proximo), "1");
    // Searched again and focused on the new order.
    EXPECT_EQ(field("SEQUENCIAL_PEDIDO"), proximo);
}

TEST_F(OrderDetail, NovoSavesAndStartsAnotherThenSairLeaves)
{
    // The company's parameters name the sequence that numbers its orders. Starting at 5000 keeps
    // the new keys apart from the fixture's orders, and the grant is needed because the sequence
    // is created through the admin connection.
    admin("UPDATE korva_ven.parametros SET sq_pedido = 'korva_ven.sq_outra' WHERE codigo_empresa = 1;"
          "CREATE SEQUENCE korva_ven.sq_outra START 5000; GRANT USAGE ON SEQUENCE korva_ven.sq_outra TO korva_user");
    openList();
    search();
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        f->MainTable->fieldByName("CODIGO_CLIENTE").setValue(db::Value(7));
        f->MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(db::Value(700));
        f->MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(db::Value(500));
        f->MainTable->fieldByName("CODIGO_REPRESENTANTE").setValue(db::Value(1));
        for (const char* c : {"NUMERO_TABELA", "CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_CATEGORIA_PEDIDO", "ID_ESPECIE_COBRANCA"})
            f->MainTable->fieldByName(c).setValue(db::Value(91));
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Novo->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Fechar o pedido?"});
        EXPECT_EQ(f->MainTable->state(), db::DataSetState::Insert);
        // Key 5000 went to the order just saved. The second order already holds 5001 while it is
        // still in Insert state, so a key is drawn when an order is started, not when it is saved.
        EXPECT_EQ(f->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asString(), "5001");
        EXPECT_TRUE(list->novo);
        dialogs->answers.push_back(ui::No);   // leaving drops the second, untouched order
        f->B_Sair->click();
        return int(ui::mrNone);
    });
    list->B_NovoClick();
    EXPECT_EQ(pedido("codigo_cliente", 5000), "7");
    // Only 5000 is stored. Key 5001 was drawn but its order was dropped on leaving, so gaps in the
    // numbering are normal.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido >= 5000"), "1");

    // A company sequence that names no sequence refuses the new order.
    admin("UPDATE korva_ven.parametros SET sq_pedido = 'korva_ven.pedido' WHERE codigo_empresa = 1");
    dialogs->shown.clear();
    list->B_Novo->click();
    // korva_ven.pedido exists, but as a table, so the name must be checked as a sequence and not
    // just as any object. If no message was shown, the empty string makes the comparison fail
    // without following a null pointer.
    EXPECT_EQ(dialogs->last() ? dialogs->last()->text : QString(), "Sequence korva_ven.pedido não existe!");
}

TEST_F(OrderDetail, CustomerPurchaseOrderIsRequiredWhenTheClientAsks)
{
    // The requirement is a flag on the client, not on the order, so the test depends on order 101
    // belonging to client 7.
    admin("UPDATE korva_fin.cliente SET exige_inf_pedido_compra_xml = 1 WHERE codigo_cliente = 7;"
          "UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101");
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        // No answer is queued for this click. The purchase-order check comes before the closing
        // question, so the refusal is the only thing shown and the form stays open for the
        // correction.
        f->B_Grava->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(dialogs->shown.size(), 1u);
        f->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-77");
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Grava->click();
        EXPECT_FALSE(f->isVisible());
        return int(ui::mrNone);
    });
    list->B_AlteraClick();
    // The second save adds its own question to the shown messages, so the count is only a lower
    // bound and the refusal is the first entry.
    ASSERT_GE(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
                                              "verifique!");
    EXPECT_EQ(pedido("pedido_cliente"), "PC-77");
}

// A user without the update right sees the order read-only: leaving is never held back by
// the purchase-order check that user could not satisfy; with the right, the check holds.
TEST_F(OrderDetail, AReadOnlyOpeningIsNotTrappedByThePurchaseOrderCheck)
{
    admin("UPDATE korva_fin.cliente SET exige_inf_pedido_compra_xml = 1 WHERE codigo_cliente = 7;"
          "UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101");
    for (int semDireito : {1, 0}) {
        // This runs on the application's connection and not through admin(). A 1 in the middle
        // argument takes the update right away, and the second pass gives it back with 0.
        database->exec(QString("SELECT korva.pkg_korva_set_direitos(0, %1, 0)").arg(semDireito));
        openList();
        search();
        ASSERT_TRUE(locate(101));
        dialogs->shown.clear();
        bool fechou = false;
        // The form is left through its own button, and its visibility is read right after the
        // click. mrCancel then ends the modal call even in the pass where the check kept the form
        // open.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* f = detail(d);
            f->B_Sair->click();
            fechou = !f->isVisible();
            return int(ui::mrCancel);
        });
        dialogs->answers.push_back(ui::No);
        list->B_AlteraClick();
        // With semDireito 1 the form closes and the message is absent; with 0 the form stays and
        // the message is there. The two expectations are opposites, so each pass would fail if the
        // check ignored the right.
        EXPECT_EQ(fechou, semDireito == 1) << semDireito;
        EXPECT_EQ(dialogs->texts().join("|").contains("É obrigatório informar o Pedido Cliente"), semDireito == 0)
            << dialogs->texts().join("|").toStdString();
        // The global pointer is cleared before the list is destroyed, so it never points at a dead
        // form when the next pass opens a new list.
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
    }
}

TEST_F(OrderDetail, TransferOrderIsViewOnlyAndMemoBoxesShareTheWidth)
{
    // The row in ordem_transferencia that names order 101 is what makes it a transfer order; the
    // order's own row is not changed. The two parameters switch on the body and invoicing memo
    // boxes.
    admin("INSERT INTO korva_pcp.ordem_transferencia VALUES (1, 101);"
          "UPDATE korva_ven.parametros SET ped_exibir_obs_corpo = 1, ped_exibir_obs_faturamento = 1");
    openList();
    search();
    ASSERT_TRUE(locate(101));
    // The flags start with the opposite of the expected values, so the test fails if the handler
    // never runs.
    bool categoria = true, sairOk = false;
    int larguras[4] = {};
    bool corpo = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        categoria = !f->DBEdit3->isReadOnly();
        sairOk = f->B_Sair->isEnabled();
        // isVisibleTo(f) asks whether a box would show together with the form, so the answer does
        // not depend on the form itself being on screen.
        corpo = f->gbObsCorpo->isVisibleTo(f) && f->gbObsFaturamento->isVisibleTo(f);
        int i = 0;
        for (QGroupBox* g : {f->gbObsPedido, f->gbObsExpedicao, f->gbObsCorpo, f->gbObsFaturamento})
            larguras[i++] = g->maximumWidth();
        return int(ui::mrCancel);
    });
    list->B_AlteraClick();
    EXPECT_EQ(dialogs->shown.at(0).message.text, "Pedido Gerado Automaticamente através do processo de Ordem de "
                                                 "Transferência. Somente é permitido visualizar os dados");
    EXPECT_FALSE(categoria);
    EXPECT_TRUE(sairOk);
    EXPECT_TRUE(corpo);
    // Only equality is checked, since the width itself depends on the layout. Four untouched zeros
    // would be equal too; the flags above prove that the handler filled the array.
    EXPECT_TRUE(larguras[0] == larguras[1] && larguras[1] == larguras[2] && larguras[2] == larguras[3]);
}

TEST_F(OrderDetail, DeliveryDateBeyondTheLimitFailsTheSave)
{
    admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101");
    openList();
    search();
    ASSERT_TRUE(locate(101));   // issued Wednesday 15/05/2024; 2 working days: Friday 17/05
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        f->CheckBox1->click();
        // Counting working days from Wednesday 15/05: Thursday is 1, Friday is 2, the weekend is
        // skipped, and Monday 20/05 is 3, one over the limit.
        f->MainTable->fieldByName("DATA_ENTREGA").setValue(db::Value(QDate(2024, 5, 20)));
        f->B_Grava->click();
        EXPECT_TRUE(f->isVisible());
        // The refused save must leave the dataset in Edit, so the user can correct the date and
        // save again without reopening the order.
        EXPECT_EQ(f->MainTable->state(), db::DataSetState::Edit);
        // Friday 17/05 is exactly the second working day, which shows that the limit itself is
        // still allowed.
        f->MainTable->fieldByName("DATA_ENTREGA").setValue(db::Value(QDate(2024, 5, 17)));
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Grava->click();
        return int(ui::mrNone);
    });
    list->B_AlteraClick();
    ASSERT_GE(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Data de Entrega ultrapassou o limite permitido de 2 dias úteis! Verificar o "
                                              "Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
    EXPECT_EQ(pedido("to_char(data_entrega, 'YYYY-MM-DD')"), "2024-05-17");
}

// Another connection commits a change while the order is open here; this save writes only
// what it changed: a change of other columns (memos, discount, the manifest link and loading
// position) stays beside it; a change of a column this save changes too refuses the save
// with the message, and nothing of it (header or memos) is written.
TEST_F(OrderDetail, ASaveKeepsAnotherWritersChangeAndIsRefusedOnTheSameColumn)
{
    // Manifest 9 is created once, outside the loop, so that the last case can link the order to
    // it. The reset in each pass only removes the link.
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (9, 1)");
    // The rows fill this struct by position, so a new member needs a value in the same place in
    // every row. A null in one of the three typed values means this side leaves that field alone.
    struct Case {
        const char* what;
        const char* meanwhile;   // the other connection's committed change
        const char* pedidoCliente, *observacao, *desconto;   // typed here (null: untouched)
        bool refused;
        const char* stored;      // pedido_cliente|desconto_promocional|observacao_pedido|romaneio|ordem
    } cases[] = {
        {"memo and discount there, purchase order here",
         "UPDATE korva_ven.pedido SET observacao_pedido = 'OBS DO OUTRO', desconto_promocional = 7", "PC-1", nullptr,
         nullptr, false, "PC-1|7.00|OBS DO OUTRO|-|0"},
        {"purchase order there, memo and discount here", "UPDATE korva_ven.pedido SET pedido_cliente = 'PC-OUTRO'",
         nullptr, "MINHA OBS", "5", false, "PC-OUTRO|5.00|MINHA OBS|-|0"},
        {"purchase order on both sides", "UPDATE korva_ven.pedido SET pedido_cliente = 'PC-OUTRO'", "PC-1", "MINHA OBS",
         nullptr, true, "PC-OUTRO|0.00|-|-|0"},
        {"memo on both sides", "UPDATE korva_ven.pedido SET observacao_pedido = 'OBS DO OUTRO'", "PC-1", "MINHA OBS",
         nullptr, true, "S/N|0.00|OBS DO OUTRO|-|0"},
        {"manifest link and position there", "UPDATE korva_ven.pedido SET sequencial_romaneio = 9, ordem_carregamento = 3",
         "PC-1", "MINHA OBS", nullptr, false, "PC-1|0.00|MINHA OBS|9|3"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same stored row. Without the reset a case would find the
        // values its predecessor left, and the expected strings would no longer hold.
        admin("UPDATE korva_ven.pedido SET pedido_cliente = 'S/N', desconto_promocional = 0, observacao_pedido = NULL,"
              " sequencial_romaneio = NULL, ordem_carregamento = 0, fechado = 0 WHERE sequencial_pedido = 101");
        openList();
        search();
        ASSERT_TRUE(locate(101));
        dialogs->shown.clear();
        bool aberto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* f = detail(d);
            // The other writer must commit after the detail has read the order and before it
            // saves. Any earlier, and the change would simply be part of the values read at
            // opening. The case texts carry no WHERE; it is added here to keep them to order 101.
            admin(QString::fromUtf8(c.meanwhile) + " WHERE sequencial_pedido = 101");
            if (c.pedidoCliente)
                f->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString(c.pedidoCliente);
            // The text passes through toInt(), so a case can only give a whole discount: "5" is
            // stored as 5.00.
            if (c.desconto)
                f->MainTable->fieldByName("DESCONTO_PROMOCIONAL").setValue(db::Value(QString(c.desconto).toInt()));
            if (c.observacao)
                list->Q_Observacoes->fieldByName("OBSERVACAO_PEDIDO").setAsString(c.observacao);
            f->B_Grava->click();
            aberto = f->isVisible();
            return int(ui::mrCancel);
        });
        dialogs->answers.push_back(ui::No);
        list->B_AlteraClick();
        EXPECT_EQ(aberto, c.refused) << c.what << dialogs->texts().join("|").toStdString();
        // The comparison works both ways: a refused case must show this message first, and an
        // accepted one must not.
        EXPECT_EQ(!dialogs->shown.empty() && dialogs->shown[0].message.text.startsWith(
                                                 "Este registro foi alterado por outro usuário depois de aberto."),
                  c.refused)
            << c.what << ": " << dialogs->texts().join("|").toStdString();
        // concat_ws skips nulls, which would shift the later parts, so coalesce puts a dash in
        // their place. After the case with the purchase order on both sides the row reads
        // PC-OUTRO|0.00|-|-|0: the memo typed here is absent although only pedido_cliente
        // collided.
        EXPECT_EQ(pedido("concat_ws('|', pedido_cliente, to_char(desconto_promocional, 'FM990.00'), "
                         "coalesce(observacao_pedido, '-'), coalesce(sequencial_romaneio::text, '-'), ordem_carregamento)"),
                  c.stored)
            << c.what;
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
    }
}

TEST_F(OrderDetail, ConsultationHoldsExactlyTheOrderAndSavesNothing)
{
    for (int key : {101, 104}) {   // 104 is an export order
        int linhas = 0;
        QString numero;
        // Again the starting values are the opposite of what is expected, so a consultation that
        // opens no form cannot pass.
        bool gravaLigado = true, somenteLeitura = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* f = detail(d);
            linhas = f->MainTable->recordCount();
            numero = f->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asString();
            gravaLigado = f->B_Grava->isEnabled() || f->Grava1->isEnabled() || f->Novo1->isEnabled();
            somenteLeitura = f->DBEdit3->isReadOnly();
            // The memo is changed on purpose during a consultation. Leaving must neither ask about
            // it nor store it, which the empty message list and the dash read back below confirm.
            // This test opens no list, so the form is reached through the global pointer.
            orders::F_DigitacaoPedido->Q_Observacoes->fieldByName("OBSERVACAO_PEDIDO").setValue(db::Value("NAO"));
            f->B_Sair->click();
            return int(ui::mrNone);
        });
        EXPECT_TRUE(orders::consultaPedido({1, key, 10, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
        EXPECT_EQ(linhas, 1) << key;
        EXPECT_EQ(numero, QString::number(key));
        EXPECT_FALSE(gravaLigado);
        EXPECT_TRUE(somenteLeitura);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(pedido("coalesce(observacao_pedido, '-')", key), "-");
        // The consultation opens a list form behind the detail, and it must have cleared the
        // global pointer by the time it returns.
        EXPECT_EQ(orders::F_DigitacaoPedido, nullptr);
    }
    // Another company's order, or one of another day, is not found.
    EXPECT_FALSE(orders::consultaPedido({2, 101, 10, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
    EXPECT_FALSE(orders::consultaPedido({1, 101, 10, QDateTime(QDate(2024, 5, 16), QTime(0, 0))}));
    // The two found orders account for both forms, so the consultations that returned false opened
    // nothing.
    EXPECT_TRUE(dialogs->modalForms.size() == 2);
}

// The consultation reads the order through a statement of its own: the same columns and values
// as the order's row in the list (apart from the search's own echoes and the list's totals).
TEST_F(OrderDetail, ConsultationReadsTheListsRowOfTheOrder)
{
    for (int key : {101}) {
        openList();
        search();
        ASSERT_TRUE(locate(key)) << key;
        // The row is copied as text by field name, because the list is destroyed before the
        // consultation opens its own form and its fields cannot be read afterwards.
        std::map<QString, QString> naLista;
        for (db::Field* f : list->MainTable->fields())
            if (!f->isCalculated())
                naLista[f->fieldName()] = f->asString();
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
        std::map<QString, QString> naConsulta;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            for (db::Field* f : detail(d)->MainTable->fields())
                if (!f->isCalculated())
                    naConsulta[f->fieldName()] = f->asString();
            return int(ui::mrCancel);
        });
        ASSERT_TRUE(orders::consultaPedido({1, key, 10, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
        // The column is erased from both maps, so the final comparison still covers the names of
        // all the remaining columns.
        for (const char* eco : {"DATA", "DATA_FINAL", "RE", "EV"})
            naLista.erase(QString::fromLatin1(eco)), naConsulta.erase(QString::fromLatin1(eco));
        // Two empty maps would also be equal; this makes sure a real row of more than 100 columns
        // was read.
        ASSERT_GT(naLista.size(), 100u);
        EXPECT_EQ(naConsulta, naLista) << key;
    }
}

TEST_F(OrderDetail, ConsultationContractOfTheListQuery)
{
    openList();
    const QString sql = list->MainTableOriginal.join('\n');
    // Both markers stand alone on their lines in both branches.
    for (const char* m : {"/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/"}) {
        // The list's count() matches whole lines, while the string's count() finds the marker
        // anywhere. Both giving 2 means that no marker shares its line with other text.
        EXPECT_EQ(list->MainTableOriginal.count(m), 2) << m;
        EXPECT_EQ(sql.count(m), 2) << m;
    }
    for (const char* p : {":DATA", ":DATA_FINAL", ":REGIAO_VENDA", ":CODIGO_EQUIPE_VENDA", ":CODIGO_EMPRESA",
                          ":SOMENTE_AGUARDANDO_LIBERACAO", ":CONSULTA"})
        EXPECT_TRUE(sql.contains(p)) << p;
}

} // namespace

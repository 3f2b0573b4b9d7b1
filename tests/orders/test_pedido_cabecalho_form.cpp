// The order detail's header wired to its rules (offscreen): the save chain on "&Grava", the
// price table, condition and charge kind exits writing the order's stored keys, F3, the
// charge kind authorised at activation, the first-item rule and the credit refresh button.
#include "tests/orders/order_fixture.h"
#include "platform/abort.h"
#include "platform/db/error.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// Drives the order detail through its buttons, edit exits and shortcuts and compares the messages
// shown, the dataset fields and the rows stored afterwards. altera opens order 101 from the list
// and runs a test's callback while the dialog is modal; digita imitates typing in it, and pedido
// reads the stored order back. Answers and dialog handlers are queued in dialogs before the action
// that uses them, and dialogs->shown gathers the messages until a test clears it. What was stored
// is checked after altera returns, when the form has closed.
class HeaderForm : public test::OrderFixture {
protected:
    TF_DigitacaoPedidoDetalhe* detail(QDialog* d) { return qobject_cast<TF_DigitacaoPedidoDetalhe*>(d); }
    // col is pasted into the SELECT, so an expression over several columns works as well as a
    // single name. It reads the stored row, not the form's unsaved values.
    QString pedido(const QString& col, int key = 101)
    {
        return adminScalar(QString("SELECT %1 FROM korva_ven.pedido WHERE sequencial_pedido = %2").arg(col).arg(key));
    }
    // Opens order 101, open, in the detail and runs fn there.
    void altera(const std::function<void(TF_DigitacaoPedidoDetalhe*)>& fn)
    {
        // Reopens the order first, as these tests edit and save it. Rows a test needs at opening
        // must be written before altera is called.
        admin("UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101");
        openList();
        search();
        // A fatal assertion leaves only this helper, so the calling test goes on with whatever
        // follows altera.
        ASSERT_TRUE(locate(101));
        // Set only after fn has returned, so the check at the end also catches a dialog that never
        // opened.
        bool rodou = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            fn(detail(d));
            rodou = true;
            return int(ui::mrNone);
        });
        list->B_AlteraClick();
        EXPECT_TRUE(rodou) << dialogs->texts().join("|").toStdString();
    }
    // Types `text` into the edit and leaves it (its exit runs as the focus leaves).
    void digita(TF_DigitacaoPedidoDetalhe* f, const char* edit, const QString& text)
    {
        auto* e = f->findChild<ui::DBEdit*>(edit);
        e->setFocus();
        e->setText(text);
        // In Qt setText does not emit textEdited, so the signal of a user's typing is sent by
        // hand.
        emit e->textEdited(text);
        // The text has to be in the dataset field before the exit runs, because the exit works
        // with the field's value.
        e->updateRecord();
        // The exit is called directly, without waiting for a real focus change. A refused value
        // does not end the test: it can go on to check the message and the focus.
        ui::guarded(e, [e] { e->onExit(e); });
    }
};

TEST_F(HeaderForm, NovoThenGravaAtOnceIsRefusedAndStoresNothing)
{
    openList();
    search();
    // Taken before the form opens, so the comparison at the end does not depend on how many orders
    // the fixture holds.
    const QString antes = adminScalar("SELECT count(*) FROM korva_ven.pedido");
    bool aberta = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        // Queued before the click, which asks the question while it runs. The question comes
        // before the region message, so the refusal appears even though the user chose not to
        // close the order.
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Grava->click();
        // Recorded inside the handler, because the dialog is closed by the time the list's click
        // returns.
        aberta = f->isVisible();
        EXPECT_EQ(f->MainTable->state(), db::DataSetState::Insert);
        return int(ui::mrNone);
    });
    list->B_NovoClick();
    EXPECT_TRUE(aberta) << "the refused save keeps the form open";
    // Fatal, since the next lines index both messages.
    ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text, "Fechar o pedido?");
    EXPECT_EQ(dialogs->shown[1].message.text, " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para "
                                              "o cliente ou informe uma região \r na tela de seleção de pedidos.");
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Information);
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido"), antes) << "nothing stored";
}

TEST_F(HeaderForm, AChainRefusalFocusesItsFieldAndKeepsTheOrder)
{
    admin("INSERT INTO korva_ven.categoria_pedido (sequencial_categoria_pedido, descricao, ativa) VALUES (4, 'VELHA', 0)");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        // Set in the dataset without running the category's exit, so the refusal has to come from
        // the save.
        f->MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(4);
        f->B_Grava->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->focusWidget(), f->DBEdit3);
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().message.text, "Atenção! Esta categoria está desativada!");
    });
    // Read after the form has closed: the 4 stayed in the dataset and never reached the table.
    EXPECT_EQ(pedido("sequencial_categoria_pedido"), "91") << "the order keeps its category";
}

TEST_F(HeaderForm, PriceTableConditionAndKindWriteTheStoredKeys)
{
    // The typed numbers differ from the keys on purpose: table number 30 has key 31 and condition
    // code 28 has key 3. Table 30 is linked to client 7, while number 40 has no link and must be
    // refused. Condition 3 is linked to both the client situation and table 31.
    admin(R"SQL(
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco,
                                    variacao_unidade_vendida) VALUES (31, 30, 'TABELA TRINTA', 1, 'CA', 1), (41, 40, 'QUARENTA', 1, 'UN', 0);
INSERT INTO korva_fin.cliente_tabela_preco (codigo_cliente, sequencial_tabela_preco) VALUES (7, 31);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (3, 28, '28 DIAS');
INSERT INTO korva_ven.parcela_condicao (sequencial_condicao_pagamento, numero_parcela, dias) VALUES (3, 1, 28);
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento) VALUES (1, 3);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (31, 3);
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, valida_minimo_parcelas, valor_minimo_parcela)
  VALUES (92, 'CARTAO', 'CT', 1, 1234.5);
INSERT INTO korva_fin.especie_cobranca_repres (codigo_representante, id_especie_cobranca) VALUES (1, 92);
-- the price table and the condition are chosen while the order has no items
DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101;
)SQL");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        digita(f, "DBEdit5", "40");
        // Exactly one message also shows that opening the order produced none.
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown.back().message.text, "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
        EXPECT_EQ(f->focusWidget(), f->DBEdit5);
        // Cleared so that the emptiness checks below speak only of the values typed from here on.
        dialogs->shown.clear();
        digita(f, "DBEdit5", "30");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(f->MainTable->fieldByName("SEQUENCIAL_TABELA_PRECO").asInteger(), 31);
        EXPECT_EQ(f->MainTable->fieldByName("DESCRICAO_TABELA_PRECO").asString(), "TABELA TRINTA");
        EXPECT_TRUE(f->TabelaPreco_OK);
        digita(f, "DBEdit6", "28");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // The user types the code 28 and the order keeps the key 3.
        EXPECT_EQ(f->MainTable->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 3);
        digita(f, "DBEdit11", "92");
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // The minimum of 1234.5 is shown as text with a point for thousands and a comma for
        // decimals.
        EXPECT_EQ(f->MainTable->fieldByName("DESCR_VALOR_MIN_PARCELA").asString(), "1.234,50");
        EXPECT_EQ(f->MainTable->fieldByName("DESCRICAO_CARTAO_SITUACAO").asString(), "Aguardando geração do link.");
        // isVisibleTo asks whether the panel would show along with the form, so the result does
        // not depend on the form itself being on screen.
        EXPECT_TRUE(f->pnlSituacaoPagamento->isVisibleTo(f));
        dialogs->answers.push_back(ui::No);   // "Fechar o pedido?"
        f->B_Grava->click();
    });
    // Joins the three keys into one value, so a single comparison covers the whole save: 31 for
    // number 30, 3 for code 28 and 92 as typed.
    EXPECT_EQ(pedido("sequencial_tabela_preco || '/' || sequencial_condicao_pagamento || '/' || id_especie_cobranca"),
              "31/3/92");
}

TEST_F(HeaderForm, F3OpensTheFieldsSearchWithItsBoundValues)
{
    // Leaves representative 1 with table 31 as the only link, so a search that ignored the
    // representative would list more than one row.
    admin(R"SQL(
DELETE FROM korva_ven.tabela_preco_representante;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa) VALUES (31, 30, 'TRINTA', 1);
INSERT INTO korva_ven.tabela_preco_representante (codigo_representante, sequencial_tabela_preco) VALUES (1, 31);
DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 101;
)SQL");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        // Starts at -1 so that a search that never opened differs from one that opened with no
        // rows.
        int linhas = -1;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            linhas = d->findChild<db::Query*>()->recordCount();
            return int(ui::mrCancel);
        });
        // The shortcut is found by the edit's name plus _F3 and fired directly, so no key press or
        // focus is needed.
        emit f->findChild<QShortcut*>("DBEdit5_F3")->activated();
        EXPECT_EQ(linhas, 1) << "the representative's one table";
        EXPECT_EQ(f->MainTable->fieldByName("NUMERO_TABELA").asString(), "91") << "a cancelled search changes nothing";
    });
}

TEST_F(HeaderForm, AnOpenedOrdersKindMustBeTheRepresentatives)
{
    // Removes the links of every representative, so the kind stored in order 101 is authorised for
    // none.
    admin("DELETE FROM korva_fin.especie_cobranca_repres");
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        // Drops what the opening has already shown, so the count of one below belongs to the
        // direct call alone.
        dialogs->shown.clear();
        EXPECT_THROW(f->FormActivate(), korva::Abort) << "the activation ends, the form stays";
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown.back().message.text, "Essa Espécie Cobrança não é autorizada para este Cliente!");
        EXPECT_EQ(dialogs->shown.back().message.kind, ui::MsgKind::Error);
        // The edit must be enabled as well as focused, or the user could not correct the kind.
        EXPECT_TRUE(f->DBEdit11->isEnabled());
        EXPECT_EQ(f->focusWidget(), f->DBEdit11);
    });
}

TEST_F(HeaderForm, TheFirstItemOpensOnceWhenTheHeaderIsComplete)
{
    openList();
    search();
    int cliques = 0;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = detail(d);
        // Counts the button's clicks, so the test sees the rule's effect without depending on an
        // item dialog. The counter lives outside the handler and outlasts the dialog.
        QObject::connect(f->btnIncluiItem, &QToolButton::clicked, [&] { ++cliques; });
        // Qt ignores click() on a disabled button, so the count would stay at 0 even with a
        // complete header.
        f->btnIncluiItem->setEnabled(true);
        // Sets five of the six flags by hand instead of filling the header; the charge kind is
        // held back to show that one missing part is enough to stop the rule.
        f->Agente_OK = f->Cliente_OK = f->Categoria_OK = f->TabelaPreco_OK = f->CondicaoPagamento_OK = true;
        f->regraPrimeiroItem();
        EXPECT_EQ(cliques, 0) << "the charge kind is still missing";
        f->EspeciePagamento_OK = true;
        f->regraPrimeiroItem();
        EXPECT_EQ(cliques, 1);
        return int(ui::mrNone);
    });
    list->B_NovoClick();
}

TEST_F(HeaderForm, CreditRefreshAsksTwiceAndRefreshesOnItsOwnSession)
{
    // Written before altera, because the refresh that runs by itself takes place as the order
    // opens.
    admin("UPDATE korva_ven.parametros SET utiliza_limite_credito_rpl = 1");
    auto historicos = [this] { return adminScalar("SELECT count(*) FROM korva_ven.historico_limite_credito_rpl"); };
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_EQ(historicos(), "1") << "refreshed once as the order opened";
        EXPECT_TRUE(f->vExecutouAtualizacaoLimiteCredCliente);
        EXPECT_TRUE(f->btnAtualizaLimiteCredito->isVisibleTo(f));
        // Replaces the form's wait with an empty function, so the test does not spend time on it.
        f->esperaAtualizacaoCredito = [] {};
        // Assigned instead of appended, so no answer left from an earlier step can be taken by
        // this question.
        dialogs->answers = {ui::No};
        f->btnAtualizaLimiteCredito->click();
        EXPECT_EQ(dialogs->shown.back().message.text,
                  "Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?");
        EXPECT_EQ(dialogs->shown.back().message.caption, ".:: Atenção ::.");
        // The second question appears because the opening already refreshed this client. Yes then
        // No must leave the history at one row.
        dialogs->answers = {ui::Yes, ui::No};
        f->btnAtualizaLimiteCredito->click();
        EXPECT_EQ(dialogs->shown.back().message.text, "O cliente deste pedido já atualizou os dados recentemente. Deseja "
                                                      "realmente atualizar os dados novamente?");
        EXPECT_EQ(historicos(), "1") << "not again without the second Yes";
        dialogs->answers = {ui::Yes, ui::Yes};
        f->btnAtualizaLimiteCredito->click();
        // One row from the opening plus one from the confirmed click; the two declined attempts
        // added none.
        EXPECT_EQ(historicos(), "2");
        EXPECT_EQ(f->Q_Credito_Cliente->fieldByName("SITUACAO_ATUALIZACAO").asInteger(), 1);
        EXPECT_TRUE(f->MainTable->state() == db::DataSetState::Edit) << "the order's edit goes on";
    });
}

} // namespace

namespace {

TEST_F(HeaderForm, ADatabaseErrorInThePerOrderCheckIsRaisedNotTakenAsNoLimit)
{
    altera([&](TF_DigitacaoPedidoDetalhe* f) {
        // Closed so that the check has to read the limit again; with the dataset open it could
        // answer from the row already loaded.
        f->Q_Credito_Cliente->close();
        // Renaming the function makes that read fail with a real database error, which must not
        // pass for a client without a limit.
        admin("ALTER FUNCTION korva_fin.pkg_cliente_limite_credito(numeric) RENAME TO limite_fora");
        EXPECT_THROW(f->UltrapassouLimitePedido(1), db::DbError);
        // The name is restored at once, since the checks below need the function. A failed
        // EXPECT_THROW does not leave the test, so this line still runs.
        admin("ALTER FUNCTION korva_fin.limite_fora(numeric) RENAME TO pkg_cliente_limite_credito");
        admin("UPDATE korva_fin.cliente SET limite_pedido = 1000 WHERE codigo_cliente = 7");
        f->Q_Credito_Cliente->close();
        // The argument is added to the order's total T: passing 1000.01 - T gives 1000.01, above
        // the limit of 1000. With T at 400, for example, 600.01 exceeds it and 600 does not, so
        // reaching the limit exactly is still allowed.
        EXPECT_TRUE(f->UltrapassouLimitePedido(f->MainTable->fieldByName("VALOR_TOTAL").asFloat() * -1 + 1000.01));
        EXPECT_FALSE(f->UltrapassouLimitePedido(f->MainTable->fieldByName("VALOR_TOTAL").asFloat() * -1 + 1000));
    });
}

} // namespace

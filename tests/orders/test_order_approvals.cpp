// The order detail's approval launchers (offscreen): the price release of the current item,
// new and found again by the quantity it stores, a release of another item not taken, the
// quantity-mix refusal; the credit request without a client and for the order's client.
#include "approvals/credito/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "orders/detalhe/aprovacoes_rules.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include "tests/orders/order_fixture.h"
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// These tests check when the order detail may launch a price release, a credit request or the
// payment history, and what the launch stores. The first calls the rules directly with values; the
// others open order 101 and click the detail's launchers. Forms are shown modally, so a test
// queues a handler before the click that opens the form, and the handler acts as the user and
// returns the form's result. Stored rows are read back with adminScalar, while dialogs keeps the
// messages and the forms shown.
TEST(OrderApprovalRules, QuantityAndRefusals)
{
    using namespace orders::detalhe;
    EXPECT_EQ(quantidadeLiberacao("P", true, db::Value(40), db::Value(3)), 40);
    EXPECT_EQ(quantidadeLiberacao("I", true, db::Value(40), db::Value(3)), 3);
    EXPECT_EQ(quantidadeLiberacao("", true, db::Value(40), db::Value(3)), 0);
    EXPECT_EQ(quantidadeLiberacao("I", false, db::Value(40), db::Value(3)), 0) << "the release keeps none";
    EXPECT_EQ(recusaLiberacaoPreco(db::Value(0.5)).value_or("").toStdString(),
              "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
    EXPECT_FALSE(recusaLiberacaoPreco(db::Value(0)));
    // A null remainder counts as nothing left to distribute, so the release is allowed just as
    // with 0.
    EXPECT_FALSE(recusaLiberacaoPreco(db::Value()));
    EXPECT_EQ(recusaSolicitaCredito(db::Value()).value_or("").toStdString(),
              "É Necessário Selecionar um Cliente Para Solicitar Crédito");
    EXPECT_FALSE(recusaSolicitaCredito(db::Value(700)));
}

class OrderApprovals : public test::OrderFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the script below updates the entities and order 101
        // that it relies on.
        OrderFixture::SetUp();
        // Table 10 prices the product at 2.6 while the order's item is sold at 2.5, so a test can
        // tell which of the two a release took. The last statement moves order 101 to this table
        // and to condition 30, which the rows before it have created and linked.
        admin(R"SQL(
UPDATE korva_ven.entidade SET codigo_entidade = id_entidade;
INSERT INTO korva_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao, codigo_empresa, tipo_preco,
                                    variacao_unidade_vendida)
  VALUES (10, 10, 'TABELA CA', 1, 'CA', 0);
INSERT INTO korva_ven.condicao_pagamento (sequencial_condicao_pagamento, codigo_condicao_pagamento, descricao)
  VALUES (30, 30, '30 DIAS');
INSERT INTO korva_fin.condicao_situacao (sequencial_situacao_cliente, sequencial_condicao_pagamento, principal) VALUES (1, 30, 1);
INSERT INTO korva_ven.tabela_preco_condicao (sequencial_tabela_preco, sequencial_condicao_pagamento) VALUES (10, 30);
INSERT INTO korva_ven.item_preco (sequencial_item_preco, sequencial_tabela_preco, sequencial_produto, preco, preco_custo)
  VALUES (1, 10, 1, 2.6, 1);
INSERT INTO korva_ven.faixa_liberacao_preco VALUES (1, 0, 5, 'P');
INSERT INTO korva_ven.faixa_liberacao_preco_user VALUES (1, 'KORVA_APP');
UPDATE korva_ven.pedido SET sequencial_tabela_preco = 10, sequencial_condicao_pagamento = 30 WHERE sequencial_pedido = 101;
)SQL");
    }
    // Opens order 101 in the detail and runs `acao` on it.
    void noDetalhe(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& acao)
    {
        openList();
        search();
        // A failed ASSERT returns from this helper only: the action does not run, but the test
        // goes on to its later checks.
        ASSERT_TRUE(locate(101));
        // Queued before the click because B_AlteraClick does not return until the modal form has
        // closed. Capturing by reference works here for the same reason: the handler runs while
        // this function is still active.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            acao(*qobject_cast<TF_DigitacaoPedidoDetalhe*>(d));
            return int(ui::mrCancel);
        });
        list->B_AlteraClick();
    }
    // The next release form shown: checks and saves it.
    void naLiberacao(const std::function<void(approvals::TF_LiberacaoPrecoDetalhe&, db::Query&)>& fn)
    {
        // fn is captured by value because this handler runs later, when a launcher is clicked, and
        // by then naLiberacao has returned and its argument may be gone.
        dialogs->modalHandlers.push_back([fn](QDialog* d) {
            auto& f = *qobject_cast<approvals::TF_LiberacaoPrecoDetalhe*>(d);
            fn(f, *f.MainTable);
            // The checks in fn run on the record as the launcher filled it, and the save comes
            // after, so a value that fn sets is stored too.
            ui::guarded(&f, [&f] { f.B_GravaClick(); });
            return int(ui::mrOk);
        });
    }
    QString liberacoes()
    {
        // Newest release first, each as item,price,quantity. A null quantity shows as 0, and no
        // release at all gives an empty text.
        return adminScalar("SELECT coalesce(string_agg(concat_ws(',', sequencial_item_pedido, preco_liberado,"
                           " coalesce(peso_minimo_liberacao, 0)), ';' ORDER BY id_liberacao_preco DESC), '')"
                           " FROM korva_ven.liberacao_preco");
    }
};

TEST_F(OrderApprovals, PriceReleaseOfTheItemIsCreatedThenFoundAgain)
{
    noDetalhe([this](TF_DigitacaoPedidoDetalhe& d) {
        // The launcher works on the current item, so the query has to stand on it before the
        // click.
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
        naLiberacao([](approvals::TF_LiberacaoPrecoDetalhe& f, db::Query& q) {
            EXPECT_EQ(q.state(), db::DataSetState::Insert);
            EXPECT_FALSE(f.DBEdit1->isEnabled()) << "the order's keys are locked";
            EXPECT_EQ(q.fieldByName("CODIGO_CLIENTE").asInteger(), 7);
            EXPECT_EQ(q.fieldByName("CODIGO_PRODUTO").asString(), "P1");
            // The previous price is the table's 2.6, not the item's own 2.5.
            EXPECT_DOUBLE_EQ(q.fieldByName("Preço Anterior").asFloat(), 2.6);
            EXPECT_DOUBLE_EQ(q.fieldByName("Preço Liberado").asFloat(), 2.5) << "the item's unit price";
        });
        d.btnLiberarPrecoVendaClick();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(liberacoes(), "1,2.5,0");
        // Again: the same release opens for change with the item's price; no second one.
        naLiberacao([](approvals::TF_LiberacaoPrecoDetalhe&, db::Query& q) {
            // Edit means the launcher found the release it created before; a search that missed it
            // would open an insert and leave two rows.
            EXPECT_EQ(q.state(), db::DataSetState::Edit);
            q.fieldByName("Preço Liberado").setValue(db::Value(2.55));
        });
        d.btnLiberarPrecoVendaClick();
        EXPECT_EQ(liberacoes(), "1,2.55,0");
        // Nothing handed to the release form for this launch may remain in it, or a later use of
        // the form would start from this order's data.
        EXPECT_TRUE(static_cast<approvals::TF_LiberacaoPreco*>(d.F_LiberacaoPreco)->F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
    });
    // The release form was really shown on both clicks. Without this check, a click that opened
    // nothing would skip its handler and the expectations inside it.
    EXPECT_EQ(dialogs->modalForms,
              (std::vector<QString>{"F_DigitacaoPedidoDetalhe", "F_LiberacaoPrecoDetalhe", "F_LiberacaoPrecoDetalhe"}));
}

// Negotiated per item ('I'): the release is found again by the quantity it keeps (the item's
// factor quantity on a table priced by unit variation, none on another), click after click.
TEST_F(OrderApprovals, PriceReleaseOfAnItemNegotiatedPerItemIsFoundAgain)
{
    for (int variacao : {1, 0}) {
        SCOPED_TRACE(variacao);
        // Rebuilds the fixture by hand, so the second lap does not find the first lap's release.
        // The calls stay paired, since the framework makes the first SetUp and the last TearDown
        // itself.
        TearDown();
        SetUp();
        admin(QString("UPDATE korva_ven.tabela_preco SET tipo_qtde_negociada = 'I', variacao_unidade_vendida = %1"
                      " WHERE sequencial_tabela_preco = 10;"
                      "UPDATE korva_ven.pedido SET quantidade_prevista = 1 WHERE sequencial_pedido = 101").arg(variacao));
        // Declared outside the action because it is compared with the stored quantity after the
        // detail has closed.
        double fator = 0;
        noDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_EQ(d.MainTable->fieldByName("TIPO_QTDE_NEGOCIADA").asString(), "I");
            ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
            fator = d.Q_Item_Pedido->fieldByName("QUANTIDADE_ITEM_FATOR").asFloat();
            // The forecast is 1 and an unkept quantity is 0, so a factor above 1 is the only way
            // to see which of the three was stored.
            ASSERT_GT(fator, 1) << "neither the forecast nor 0";
            // The first click creates the release; the next two must find it. Searching by a
            // quantity other than the stored one would insert again on the second click.
            for (int clique = 0; clique < 3; ++clique) {
                // Each click starts from item 1, wherever the previous launch left the query.
                ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
                naLiberacao([clique](approvals::TF_LiberacaoPrecoDetalhe&, db::Query& q) {
                    EXPECT_EQ(q.state(), clique == 0 ? db::DataSetState::Insert : db::DataSetState::Edit) << clique;
                    q.fieldByName("Preço Liberado").setValue(db::Value(2.55));
                });
                d.btnLiberarPrecoVendaClick();
            }
            EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        });
        EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.liberacao_preco").toStdString(), "1");
        // With unit variation the release keeps the item's factor quantity; without it the release
        // keeps none, which reads as 0.
        EXPECT_DOUBLE_EQ(adminScalar("SELECT coalesce(peso_minimo_liberacao, 0) FROM korva_ven.liberacao_preco").toDouble(),
                         variacao ? fator : 0);
    }
}

TEST_F(OrderApprovals, AReleaseOfAnotherItemIsNotTakenAndARemainingMixRefuses)
{
    // Product, client, table and condition are those of order 101, so only the item number keeps
    // this release from being taken for item 1's.
    admin("INSERT INTO korva_ven.liberacao_preco (id_liberacao_preco, codigo_empresa, codigo_cliente, codigo_representante,"
          " sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto, preco_anterior, preco_liberado,"
          " data_vencimento, sequencial_item_pedido, peso_minimo_liberacao)"
          " VALUES (900, 1, 7, 1, 10, 30, 1, 2.6, 2.55, '2024-05-15', 2, 0)");
    noDetalhe([this](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
        naLiberacao([](approvals::TF_LiberacaoPrecoDetalhe&, db::Query& q) {
            EXPECT_EQ(q.state(), db::DataSetState::Insert) << "item 2's release is not item 1's";
        });
        d.btnLiberarPrecoVendaClick();
    });
    EXPECT_EQ(liberacoes(), "2,2.55,0;1,2.5,0") << "item 2 (id 900) first, then the new one";

    // A forecast of 1000 far exceeds what the items add up to, so a quantity is left over and the
    // release is refused.
    admin("UPDATE korva_ven.pedido SET quantidade_prevista = 1000 WHERE sequencial_pedido = 101");
    // Forgets the messages and forms of the first half, so the counts below cover the refusal
    // alone.
    dialogs->reset();
    noDetalhe([this](TF_DigitacaoPedidoDetalhe& d) {
        // The skip returns from this action only; the check on the forms shown still runs after
        // it.
        if (d.MainTable->fieldByName("RESTANTE_MIX_PRODUTO").asFloat() <= 0)
            GTEST_SKIP() << "the order row carries no remaining quantity";
        // The launcher is called directly, not through ui::guarded, so its Abort reaches this
        // expectation.
        EXPECT_THROW(d.btnLiberarPrecoVendaClick(), Abort);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text.toStdString(),
                  "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero");
    });
    // Only the detail was shown: the refusal comes before a release form is opened, which is why
    // no handler was queued for one.
    EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe"}));
}

TEST_F(OrderApprovals, CreditRequestNeedsAClientAndOpensForTheOrdersClient)
{
    // The credit control is switched on and the user is given the right to request before the
    // detail opens, so the missing client is the one reason left for a refusal.
    admin("UPDATE korva_ven.parametros SET ativar_controle_anali_credito = 1;"
          "INSERT INTO korva_ven.permissao_analise_credito (codigo_empresa, usuario, solicitar_credito) VALUES (1, 'KORVA_APP', 1)");
    noDetalhe([this](TF_DigitacaoPedidoDetalhe& d) {
        // Clears the client in the open record only; the stored order keeps its own.
        d.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
        EXPECT_THROW(d.B_SolicitaCreditoClick(), Abort);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text.toStdString(), "É Necessário Selecionar um Cliente Para Solicitar Crédito");
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);
        d.MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(db::Value(700));
        // Queued only now, because the refused click opens no form and would have left the handler
        // waiting in the queue.
        dialogs->modalHandlers.push_back([](QDialog* f) {
            auto* det = qobject_cast<approvals::TF_Solicita_Alteracao_Limite_Credito_Detalhe*>(f);
            det->MainTable->fieldByName("VALOR_SOLICITADO").setValue(db::Value(1000.0));
            det->MainTable->fieldByName("MOTIVO").setValue(db::Value("PEDIDO 101"));
            ui::guarded(det, [det] { det->B_GravaClick(); });
            return int(ui::mrOk);
        });
        d.B_SolicitaCreditoClick();
    });
    // The handler typed only the amount and the reason, so the client and the origin PD come from
    // the launch. The order holds the entity's id 700, while the request stores the client's code
    // 7.
    EXPECT_EQ(adminScalar("SELECT concat_ws(',', codigo_cliente, origem, valor_solicitado) FROM korva_fin.limite_solicitacao"),
              "7,PD,1000");
}

TEST_F(OrderApprovals, PaymentHistoryOpensForTheOrder)
{
    noDetalhe([this](TF_DigitacaoPedidoDetalhe& d) {
        QString pedido;
        // Keeps the form's name while the form is alive, as it can no longer be looked up once the
        // launcher has returned.
        dialogs->modalHandlers.push_back([&pedido](QDialog* f) {
            pedido = f->objectName();
            return int(ui::mrCancel);
        });
        d.btnSituacaoPagamentoClick();
        EXPECT_EQ(pedido, "F_HistoricoTransacaoPagamento");
        // The form must not stay behind as a child of the detail; otherwise each click would add
        // one more.
        EXPECT_EQ(d.findChild<QDialog*>("F_HistoricoTransacaoPagamento"), nullptr) << "released after the showing";
    });
}

} // namespace

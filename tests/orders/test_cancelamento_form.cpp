// "&Cancela" and "&Mover" of the order list with the real dialogs, the database and the fake
// acquirer: what the user sees and what reaches the acquirer and the database.
#include "orders/lista/U_DigitacaoPedidoCancelamento.h"
#include "orders/lista/U_DigitacaoPedidoMover.h"
#include "orders/lista/cancelamento_rules.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include "tests/orders/order_fixture.h"
#include "tests/support/fake_acquirer.h"
#include "tests/support/qt_print.h"
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

using namespace korva;
using korva::test::jsonAnswer;

namespace {

// Drives the order list and its cancel and move dialogs against the database and a fake acquirer
// that keeps each request. SetUp turns order 101 into a card order with a payment link, so
// cancelling it involves the acquirer as well as the order row. A test queues its answers and
// dialog handlers in dialogs before the click that needs them, because that click runs the whole
// dialog before it returns. It then compares the messages shown, the requests in order of arrival
// and the stored row.
class CancelaPedidoForm : public test::OrderFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the script below updates order 101 and does not
        // insert it.
        OrderFixture::SetUp();
        // Started before the script runs, because its base URL is written into the url column
        // there.
        acquirer = std::make_unique<test::FakeAcquirer>(dir.path());
        qputenv("KORVA_CHECKOUT_CA_FILE", acquirer->caFile().toLocal8Bit());
        qputenv("KORVA_CHECKOUT_TIMEOUT_MS", "1500");
        // Two card kinds differ in tipo_integracao_api: 50 has type 1, 51 has type 2. Three
        // reasons are stored but the dialog does not offer reason 1, so row 1 of its combo is
        // reason 2 and row 2 is reason 3. Order 101 starts with card state P and no order number
        // set here, which is why a first cancellation has to query the payment.
        admin(QStringLiteral(R"SQL(
INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, token, validade_token)
  VALUES (1, 'CIELO', '%1', 'cliente', 'segredo', 'token-0', korva.sysdate() + interval '1 hour');
INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) VALUES
  (4, 1, 'ExcluirLinkPagamento', 'public/v1/products'), (5, 1, 'ConsultarPagamentoIDLink', 'public/v1/products'),
  (8, 1, 'CancelarTransacao', 'public/v2/orders');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, tipo_integracao_api, id_integracao_api)
  VALUES (50, 'CARTAO CHECKOUT', 'CT', 1, 1), (51, 'CARTAO OUTRA API', 'CT', 2, 1);
INSERT INTO korva_ven.motivo_cancelamento (sequencial_motivo_cancelamento, descricao)
  VALUES (1, 'INTERNO'), (2, 'DESISTENCIA'), (3, 'PRECO');
UPDATE korva_ven.pedido SET id_especie_cobranca = 50, id_link = 'lnk-7', cartao_situacao = 'P' WHERE sequencial_pedido = 101;
INSERT INTO korva_ven.historico_transacao_cartao (id_historico_transacao_cartao, sequencial_pedido, operacao, valor)
  VALUES (nextval('korva_ven.sq_historico_transacao_cartao'), 101, 'A', 123.45);
)SQL").arg(acquirer->baseUrl()));
    }
    void TearDown() override
    {
        OrderFixture::TearDown();
        // Released after the base tear-down, so the acquirer is still there while the base class
        // cleans up.
        acquirer.reset();
    }
    // Chooses the reason at that row and confirms; the dialog's state is kept for the test.
    void confirmaNoDialogo(int motivo, bool* ficouAberto = nullptr)
    {
        // Only queued here; it runs when a later click opens the dialog. The bool behind
        // ficouAberto must therefore outlive that click.
        dialogs->modalHandlers.push_back([motivo, ficouAberto](QDialog* d) {
            auto* f = static_cast<orders::TF_DigitacaoPedidoCancelamento*>(d);
            // motivo is a row of the combo and not a reason number: 0 is the blank row, 2 is
            // reason 3.
            f->cmbMotivo->setCurrentIndex(motivo);
            f->btnConfirmar->click();
            // Read straight after the click, since this tells a refused confirmation (still
            // visible) from one that closed the dialog.
            if (ficouAberto)
                *ficouAberto = f->isVisible();
            return int(ui::mrNone);
        });
    }
    // Joins the given columns with a bar. concat_ws skips NULLs, so a column that may be NULL
    // needs a coalesce in the argument, or the later values move one place to the left.
    QString pedido101(const char* colunas) const
    {
        return adminScalar(QStringLiteral("SELECT concat_ws('|', %1) FROM korva_ven.pedido WHERE sequencial_pedido = 101").arg(colunas));
    }
    // Gives each request as method and target, oldest first. The list grows over the whole test:
    // clearScripts removes the scripted answers but not the requests already received.
    QStringList caminhos() const
    {
        QStringList r;
        for (const auto& q : acquirer->requests())
            r << QString::fromLatin1(q.method + ' ' + q.target);
        return r;
    }

    // Declared before the acquirer, so the directory is destroyed after it.
    QTemporaryDir dir;
    std::unique_ptr<test::FakeAcquirer> acquirer;
};

} // namespace

TEST_F(CancelaPedidoForm, ACardOrderIsVoidedAndItsLinkDeletedBeforeItIsCancelled)
{
    openList();
    search();
    ASSERT_TRUE(locate(101));
    ASSERT_TRUE(list->B_Cancela->isEnabled());
    EXPECT_EQ(list->B_Cancela->toolTip(), "Cancelar Pedido");
    // Answers the list's own question, which comes before the dialog opens.
    dialogs->answers.push_back(ui::Yes);
    confirmaNoDialogo(2);
    list->B_Cancela->click();
    EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_DigitacaoPedidoCancelamento"});
    // The query comes first because the order number needed by the void is not stored yet;
    // ord-lnk-7 comes from its answer and ends up in order_number_link below.
    EXPECT_EQ(caminhos(), (QStringList{"GET /api/public/v1/products/lnk-7/payments", "PUT /api/public/v2/orders/ord-lnk-7/void",
                                       "DELETE /api/public/v1/products/lnk-7"}));
    EXPECT_EQ(pedido101("situacao, sequencial_motivo_cancelamento, usuario_cancelamento, cartao_situacao, "
                        "coalesce(id_link, '-'), order_number_link"),
              "C|3|KORVA_APP|C|-|ord-lnk-7");
    // The list is reopened on the same order, now cancelled.
    EXPECT_EQ(field("NUMERO_PEDIDO"), "101");
    EXPECT_EQ(field("SITUACAO_PED"), "Cancelado");
    EXPECT_FALSE(list->B_Cancela->isEnabled());
    // The global form pointer must be null again once the dialog has finished.
    EXPECT_EQ(orders::F_DigitacaoPedidoCancelamento, nullptr);
}

TEST_F(CancelaPedidoForm, WithoutAReasonTheDialogStaysOpenAndNothingHappens)
{
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->answers.push_back(ui::Yes);
    bool aberto = false;
    confirmaNoDialogo(0, &aberto);
    list->B_Cancela->click();
    EXPECT_TRUE(aberto);
    // Entry 0 is the list's question answered with Yes, so the dialog's complaint is entry 1.
    EXPECT_EQ(dialogs->shown.at(1).message.text, "É Necessário Informar o Motivo de Cancelamento!");
    EXPECT_TRUE(acquirer->requests().empty());
    EXPECT_EQ(pedido101("situacao"), "A");
}

TEST_F(CancelaPedidoForm, AFailedCardStepKeepsTheDialogOpenAndTheOrder)
{
    // The query still gets its normal answer; only the void fails, with status 500.
    acquirer->script("PUT", "/api/public/v2/orders/ord-lnk-7/void", jsonAnswer(500, "indisponivel"));
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->answers.push_back(ui::Yes);
    bool aberto = false;
    confirmaNoDialogo(2, &aberto);
    list->B_Cancela->click();
    EXPECT_TRUE(aberto);
    const ui::Message* m = dialogs->last();
    ASSERT_NE(m, nullptr);
    // The 404 belongs to the expected text and is not the HTTP status, which was 500 here. Only
    // "indisponivel" comes from the scripted answer.
    EXPECT_EQ(m->text, "Erro cancelamento Cielo (CancelarTransacao) \r"
                       "{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"Erro ao executar indisponivel\"}");
    EXPECT_EQ(m->kind, ui::MsgKind::Error);
    // The card state went from P to A although the cancellation failed: what the query found is
    // kept, and the second attempt builds on it.
    EXPECT_EQ(pedido101("situacao, cartao_situacao, id_link"), "A|A|lnk-7");
    EXPECT_EQ(acquirer->requests().size(), 2u);   // no deletion after the failed void

    // A second attempt once the acquirer is back: the payment number is stored, no query.
    acquirer->clearScripts();
    // The first attempt used up its answer and handler, so both are queued again.
    dialogs->answers.push_back(ui::Yes);
    confirmaNoDialogo(2);
    list->B_Cancela->click();
    // mid(2) drops the query and the failed void of the first attempt.
    EXPECT_EQ(caminhos().mid(2), (QStringList{"PUT /api/public/v2/orders/ord-lnk-7/void", "DELETE /api/public/v1/products/lnk-7"}));
    EXPECT_EQ(pedido101("situacao"), "C");
}

TEST_F(CancelaPedidoForm, AHalfDoneCancellationIsRetriedWithoutASecondVoid)
{
    // Here the void succeeds and only the deletion of the link fails.
    acquirer->script("DELETE", "/api/public/v1/products/lnk-7", jsonAnswer(503, "manutencao"));
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->answers.push_back(ui::Yes);
    confirmaNoDialogo(2);
    list->B_Cancela->click();
    // This text has no space before the parenthesis, unlike the one for a failed void.
    EXPECT_TRUE(dialogs->last()->text.startsWith("Erro cancelamento Cielo(ExcluirLinkPagamento) \r"));
    // The order is still active but its card is already C. That stored state is what keeps the
    // retry from voiding the payment again.
    EXPECT_EQ(pedido101("situacao, cartao_situacao"), "A|C");
    acquirer->clearScripts();
    dialogs->answers.push_back(ui::Yes);
    confirmaNoDialogo(2);
    list->B_Cancela->click();
    EXPECT_EQ(caminhos(), (QStringList{"GET /api/public/v1/products/lnk-7/payments", "PUT /api/public/v2/orders/ord-lnk-7/void",
                                       "DELETE /api/public/v1/products/lnk-7", "DELETE /api/public/v1/products/lnk-7"}));
    EXPECT_EQ(pedido101("situacao"), "C");
}

TEST_F(CancelaPedidoForm, ADeletionAnswered404CountsAsDone)
{
    // With an order number stored no query is needed, and state R rules out the void, so the
    // deletion is the only request left.
    admin("UPDATE korva_ven.pedido SET order_number_link = 'ord-1', cartao_situacao = 'R' WHERE sequencial_pedido = 101");
    acquirer->script("DELETE", "/api/public/v1/products/lnk-7", jsonAnswer(404, {}));
    orders::TF_DigitacaoPedidoCancelamento* d = ui::Form::create<orders::TF_DigitacaoPedidoCancelamento>();
    ui::FormPtr<orders::TF_DigitacaoPedidoCancelamento> guarda(d);
    d->pedido = 101;
    // The dialog is used without the list here, so the test calls FormShow itself, before it picks
    // a row.
    d->FormShow();
    d->cmbMotivo->setCurrentIndex(1);
    d->btnConfirmarClick();
    // A refused card is not voided.
    EXPECT_EQ(caminhos(), QStringList{"DELETE /api/public/v1/products/lnk-7"});
    EXPECT_EQ(pedido101("situacao, cartao_situacao, coalesce(id_link, '-')"), "C|C|-");
}

TEST_F(CancelaPedidoForm, CardOfAnotherApiTypeIsToldAndNotCancelled)
{
    // Kind 51 is also a card, but its tipo_integracao_api is 2.
    admin("UPDATE korva_ven.pedido SET id_especie_cobranca = 51 WHERE sequencial_pedido = 101");
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->answers.push_back(ui::Yes);
    // Starts as true, so the false expected below proves that the handler ran and the dialog
    // closed. A failed void, by contrast, leaves it open.
    bool aberto = true;
    confirmaNoDialogo(2, &aberto);
    list->B_Cancela->click();
    EXPECT_FALSE(aberto);
    EXPECT_EQ(dialogs->shown.at(1).message.text, orders::rules::kOutraApiCartao);
    EXPECT_EQ(pedido101("situacao"), "A");
    EXPECT_TRUE(acquirer->requests().empty());
}

TEST_F(CancelaPedidoForm, TheSecondOfTwoUsersIsToldTheOrderIsCancelledAlready)
{
    // User B's dialog is open on the order while user A cancels it.
    ui::FormPtr<orders::TF_DigitacaoPedidoCancelamento> b(ui::Form::create<orders::TF_DigitacaoPedidoCancelamento>());
    b->pedido = 101;
    b->FormShow();
    b->cmbMotivo->setCurrentIndex(2);
    {
        ui::FormPtr<orders::TF_DigitacaoPedidoCancelamento> a(ui::Form::create<orders::TF_DigitacaoPedidoCancelamento>());
        a->pedido = 101;
        a->FormShow();
        a->cmbMotivo->setCurrentIndex(1);
        a->btnConfirmarClick();
    }
    ASSERT_EQ(pedido101("situacao, sequencial_motivo_cancelamento"), "C|2");
    // Counted after A has finished, so that any request made by B would show as a difference.
    const size_t pedidos = acquirer->requests().size();
    // B's dialog was filled before A cancelled, so the refusal must come from the order's present
    // state. It is expected as a shown message, not as an exception that leaves the test.
    ui::guarded(b.get(), [&] { b->btnConfirmarClick(); });
    EXPECT_EQ(acquirer->requests().size(), pedidos);   // nothing more at the acquirer
    EXPECT_EQ(dialogs->last()->text, "O pedido 101 já está cancelado.");
    // B had chosen row 2, reason 3; A's reason 2 must survive.
    EXPECT_EQ(pedido101("situacao, sequencial_motivo_cancelamento"), "C|2");
}

TEST_F(CancelaPedidoForm, TheReasonListOffersABlankFirstAndNotReasonOne)
{
    ui::FormPtr<orders::TF_DigitacaoPedidoCancelamento> d(ui::Form::create<orders::TF_DigitacaoPedidoCancelamento>());
    d->FormShow();
    QStringList itens;
    for (int i = 0; i < d->cmbMotivo->count(); ++i)
        itens << d->cmbMotivo->itemText(i);
    // The blank row is a single space, not an empty text. INTERNO, reason 1, is in the table but
    // must not be offered.
    EXPECT_EQ(itens, (QStringList{" ", "DESISTENCIA", "PRECO"}));
    EXPECT_EQ(d->cmbMotivo->currentIndex(), 0);
    EXPECT_EQ(d->windowTitle(), "Motivo Cancelamento Pedido");
}

TEST_F(CancelaPedidoForm, MovingAClosedOrderToAnotherCompany)
{
    admin("SELECT setval('korva_ven.sq_item_pedido', 1000)");   // past the fixture's items
    openList();
    search();
    ASSERT_TRUE(locate(103));   // open: refused
    list->B_MoverPedido->click();
    EXPECT_EQ(dialogs->last()->text,
              "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.");
    // The refusal comes before the move dialog is opened.
    EXPECT_TRUE(dialogs->modalForms.empty());
    ASSERT_TRUE(locate(101));
    QStringList empresas;
    // Captures by reference, which works because the handler runs inside the click below, while
    // empresas still exists.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = static_cast<orders::TF_DigitacaoPedidoMover*>(d);
        for (int i = 0; i < f->ComboEmpresa->count(); ++i)
            empresas << f->ComboEmpresa->itemText(i);
        EXPECT_EQ(f->lbPedido->text(), "101");
        EXPECT_EQ(f->lbEmpresa->text(), "1 - (01) KORVA R");
        // Answering No must leave the dialog open, so the same dialog can confirm again with Yes.
        dialogs->answers.push_back(ui::No);
        f->B_Confirmar->click();
        EXPECT_TRUE(f->isVisible());
        dialogs->answers.push_back(ui::Yes);
        f->B_Confirmar->click();
        return int(ui::mrNone);
    });
    list->B_MoverPedido->click();
    // The order's own company, 1, is not offered as a target.
    EXPECT_EQ(empresas, QStringList{"(02) KORVA E"});
    // The question is the last message but one, as another message follows it once the move is
    // done.
    EXPECT_EQ(dialogs->shown.at(dialogs->shown.size() - 2).message.text,
              "O Pedido 101 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a operação?");
    EXPECT_EQ(pedido101("situacao, codigo_empresa_destino"), "C|2");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE codigo_empresa = 2 AND sequencial_pedido_origem = 101"), "1");
    // The list was read again: the moved order shows cancelled and cannot be moved twice.
    EXPECT_EQ(field("SITUACAO_PED"), "Cancelado");
    list->B_MoverPedido->click();
    EXPECT_EQ(dialogs->last()->text,
              "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.");
}

TEST_F(CancelaPedidoForm, WithoutAnotherCompanyThereIsNoTarget)
{
    // Ties the user to company 1 alone. That is the order's own company, so no target remains.
    admin("INSERT INTO korva.usuario_empresa (username, codigo_empresa) VALUES ('KORVA_APP', 1)");
    openList();
    search();
    ASSERT_TRUE(locate(101));
    dialogs->modalHandlers.push_back([](QDialog* d) {
        auto* f = static_cast<orders::TF_DigitacaoPedidoMover*>(d);
        EXPECT_EQ(f->ComboEmpresa->count(), 0);
        // Confirming with an empty combo must give a message and leave the order as it was.
        f->B_Confirmar->click();
        return int(ui::mrNone);
    });
    list->B_MoverPedido->click();
    EXPECT_EQ(dialogs->last()->text, orders::rules::kSemEmpresaDestino);
    EXPECT_EQ(pedido101("situacao"), "A");
}

// The return bulletin's actions of the order detail: the rules of a re-invoiced item, the host's
// quantity still to re-invoice (black box), and on the real detail the bulletin's products taken
// in with the order's manifest (all of it or nothing), the registry refusal before anything is
// linked, the undone order when the manifest fails, and the composition of an item.
#include "tests/orders/order_fixture.h"
#include "tests/framework/ui_keys.h"
#include "tests/support/pg_session.h"
#include "orders/detalhe/boletim_rules.h"
#include "orders/detalhe/boletim_sql.h"
#include <QGroupBox>
#include <QToolButton>
#include <chrono>
#include <thread>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
namespace d = korva::orders::detalhe;

namespace {

// The registry code has three outcomes: "B" refuses, "N" asks the user, and the tested rest, the
// empty code included, goes on. Keep the empty code in the list, since an order without a registry
// situation must not be stopped.
TEST(BoletimRegras, RegistrySituationRefusesAsksOrGoesOn)
{
    EXPECT_EQ(d::registroBoletim("B"), d::RegistroBoletim::Bloqueado);
    EXPECT_EQ(d::registroBoletim("N"), d::RegistroBoletim::Pergunta);
    for (const char* s : {"H", "F", ""})
        EXPECT_EQ(d::registroBoletim(s), d::RegistroBoletim::Segue) << s;
}

// One pending quantity is run through unit type, traceability, returned loading mode and billing
// unit, to show which source feeds which field of the new item.
TEST(BoletimRegras, ReinvoicedItemByUnitTypeTraceabilityAndBilling)
{
    // Pending quantity, weight and gross weight, in that order. They differ from each other, so
    // each expected number below shows which of the three was taken.
    const d::QuantidadeRefaturar q{2.5, 6, 6.5};
    // The first five columns describe the returned line and the rest what the new item must hold.
    // A null billing quantity on the returned item stays null on the new one.
    struct Caso {
        const char* tipo;
        bool rastreia;
        const char* modoDevolvido;
        const char* unidadeBo;
        db::Value qtdFaturamentoDevolvido;
        double quantidade;
        const char* modo;
        int trava;
        double expedido, peso;
        db::Value qtdFaturamento;
    } casos[] = {
        // weight items take the weight, others the quantity; bulk when not traced
        {"P", false, "L", "KG", db::Value(), 6, "B", 0, 2.5, 6, db::Value()},
        {"U", false, "L", "CX", db::Value(1), 2.5, "B", 0, 2.5, 6, db::Value(3.0)},
        // traced: loaded with its lots, nothing dispatched; goods returned in bulk stay in bulk
        {"U", true, "L", "KG", db::Value(1), 2.5, "L", 1, 0, 0, db::Value(7.0)},
        {"U", true, "B", "KG", db::Value(), 2.5, "B", 0, 2.5, 6, db::Value()},
    };
    for (const Caso& c : casos) {
        // A fresh line for each case, so that nothing set for one case carries over to the next.
        d::LinhaBoletim l;
        l.tipoUnidadeMedida = c.tipo;
        l.rastreabilidade = c.rastreia;
        l.modoEmbarqueDevolvido = c.modoDevolvido;
        l.codigoUnidadeMedidaBo = c.unidadeBo;
        // The bulletin's own 3 and 7 differ from the pending 2.5 and 6 on purpose. The billing
        // quantity comes from the bulletin: 3 when its unit is CX, 7 when it is KG, and then only
        // if the returned item had a billing quantity.
        l.quantidadeBo = 3;
        l.pesoBo = 7;
        l.valorUnitario = db::Value(12.5);
        l.quantidadeFaturamento = c.qtdFaturamentoDevolvido;
        const d::ItemRefaturado i = d::itemRefaturado(l, q);
        const std::string caso = std::string(c.tipo) + (c.rastreia ? " traced " : " ") + c.modoDevolvido + " " + c.unidadeBo;
        EXPECT_EQ(i.quantidade, c.quantidade) << caso;
        EXPECT_EQ(i.quantidadePesoBruto, 6.5) << caso;
        EXPECT_EQ(i.modoEmbarque, c.modo) << caso;
        EXPECT_EQ(i.travaQtdeItemRefaturado, c.trava) << caso;
        // The rule hands over 2.5 unrounded; the whole number seen later in the item's row (2.5
        // stored as 3) arises after this step.
        EXPECT_EQ(i.quantidadeExpedido, c.expedido) << caso;
        EXPECT_EQ(i.quantidadePeso, c.peso) << caso;
        // Nullness is compared before the value, because an unset billing quantity and a zero one
        // are different results.
        EXPECT_EQ(i.quantidadeFaturamento.isNull(), c.qtdFaturamento.isNull()) << caso;
        if (!c.qtdFaturamento.isNull()) {
            EXPECT_EQ(i.quantidadeFaturamento.toDouble(), c.qtdFaturamento.toDouble()) << caso;
        }
        EXPECT_EQ(i.valorUnitario.toDouble(), 12.5);
    }
    // Nothing is left when either the quantity or the weight is zero or below, even if the other
    // is still positive. The gross weight has no say: 0.001 of both with a gross weight of 0 still
    // counts as pending.
    EXPECT_TRUE(d::nadaARefaturar({0, 5, 5}));
    EXPECT_TRUE(d::nadaARefaturar({5, -1, 5}));
    EXPECT_FALSE(d::nadaARefaturar({0.001, 0.001, 0}));
    // The value is rounded to cents. A tie goes to the even cent, and 0.125 is exact in binary, so
    // the second check is a true tie and not a floating-point accident.
    EXPECT_EQ(d::valorPendenteItem(2.5, 10.005), 25.01);   // 25.0125
    EXPECT_EQ(d::valorPendenteItem(0.5, 0.25), 0.12);      // 0.125, halves to even
}

// Order 101 (client 7, open) with its two items of P1, opened from return bulletin 900 of the
// invoiced order 107 (manifest 77, vehicle ABC1234): P1 (already an item of 101), P2 (2.3 units
// at 7.00), P3 (2.5 units at 5.00) and P4, which order 108, linked to the bulletin, has already
// re-invoiced whole.
class Boletim : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // The sequence is moved to 1000 so that items made by the action never collide with the
        // hand-numbered ones and can be told apart by their key. Order 108's item 81 is of type P,
        // so its quantity 6 is a weight and covers the 6 kg of P4 returned. P5 is a composition of
        // P1 and P6, used by the last test.
        admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0 WHERE sequencial_pedido = 101;
SELECT setval('korva_ven.sq_item_pedido', 1000);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido, peso_bruto,
                               permite_carregar_producao_dia)
  VALUES (2, 'P2', 'COSTELA', 2, 2.2, 1), (3, 'P3', 'ALCATRA', 2, 2, 0), (4, 'P4', 'MAMINHA', 2, 2, 0),
         (5, 'P5', 'KIT CHURRASCO', 1, 1, 0), (6, 'P6', 'LINGUICA', 1, 1, 1);
INSERT INTO korva_ven.composicao (sequencial_produto, sequencial_produto_filho, quantidade) VALUES (5, 1, 2), (5, 6, 3);
INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, placa_veiculo) VALUES (77, 1, 'ABC1234');
INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado, data_emissao,
                              codigo_cliente, codigo_representante, sequencial_regiao_venda, sequencial_romaneio)
  VALUES (107, 107, 1, 'F', 1, '2024-05-10', 7, 1, 10, 77), (108, 108, 1, 'A', 1, '2024-05-11', 7, 1, 10, NULL);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   valor_unitario, valor_unitario_tabela, tipo_unidade_medida, modo_embarque, expedido)
  VALUES (71, 107, 1, 10, 30, 31, 'P', 'L', 1), (72, 107, 2, 5, 7, 7.5, 'U', 'L', 1), (73, 107, 3, 5, 5, 5, 'U', 'L', 1),
         (74, 107, 4, 10, 9, 9, 'P', 'L', 1), (81, 108, 4, 6, 9, 9, 'P', 'B', 1);
INSERT INTO korva_ven.motivo_devolucao_venda (codigo_motivo_devolucao, descricao) VALUES (1, 'AVARIA');
INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, codigo_empresa, operacao,
                                             codigo_motivo_devolucao, refaturamento, pendente_refaturamento)
  VALUES (900, 107, 1, 'D', 1, 1, 1);
INSERT INTO korva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev, sequencial_produto, sequencial_item_pedido,
                                                  quantidade, peso, codigo_unidade_medida, valor_unitario)
  VALUES (900, 1, 71, 2, 4, 'KG', 30), (900, 2, 72, 2.3, 4.6, 'CX', 7), (900, 3, 73, 2.5, 5, 'CX', 5),
         (900, 4, 74, 3, 6, 'KG', 9);
INSERT INTO korva_ven.boletim_pedido_refaturado (id_boletim_ocorrencia_dev, sequencial_romaneio, sequencial_pedido)
  VALUES (900, NULL, 108);
)SQL");
    }

    // Opens order 101 for a change in the detail of a list in bulletin mode (bulletin 900);
    // `f` runs while it shows, then the detail is left without saving.
    void abreDetalheBO(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& f)
    {
        openList();
        // The origin and the bulletin are set on the list before the order is opened, as the
        // detail takes its bulletin mode from the list that opens it.
        list->origem = "BO";
        list->idBoletimOcorrenciaDev = db::Value(900);
        search();
        ASSERT_TRUE(locate(101));
        // Without this flag a detail that never opened would skip the checks in `f` and the test
        // would pass having verified nothing.
        bool aberto = false;
        // The handler is queued before the click because the modal detail runs inside it. For the
        // same reason the captures by reference are still alive when it is called.
        dialogs->modalHandlers.push_back([&](QDialog* w) {
            aberto = true;
            auto* det = qobject_cast<TF_DigitacaoPedidoDetalhe*>(w);
            test::activate(det);
            f(*det);
            // Queued after `f`, so that the questions asked inside `f` do not use up this answer.
            dialogs->answers.push_back(ui::No);   // leaving: no save
            return int(ui::mrCancel);
        });
        list->B_AlteraClick();
        EXPECT_TRUE(aberto) << dialogs->texts().join("|").toStdString();
    }
    // Order 101's items as one string: product, quantity, unit type, loading mode, dispatched
    // flag, dispatched quantity, weight and quantity lock. SQL's concat turns a null into nothing,
    // so "1:10:P::0:::0" is 10 of P1 with no loading mode, dispatched quantity or weight. Sorting
    // by product and then key keeps the two P1 items in a fixed order.
    std::string itens()
    {
        return adminScalar("SELECT string_agg(concat(sequencial_produto, ':', quantidade, ':', tipo_unidade_medida, ':',"
                           " modo_embarque, ':', expedido, ':', quantidade_expedido, ':', quantidade_peso, ':',"
                           " trava_qtde_item_refaturado), ' '"
                           " ORDER BY sequencial_produto, sequencial_item_pedido)"
                           " FROM korva_ven.item_pedido WHERE sequencial_pedido = 101")
            .toStdString();
    }
    // Closed flag, manifest and dispatched flag of order 101, with "-" for no manifest: "0:-:0" is
    // the untouched order.
    std::string pedido()
    {
        return adminScalar("SELECT concat(fechado, ':', coalesce(sequencial_romaneio::text, '-'), ':', expedido)"
                           " FROM korva_ven.pedido WHERE sequencial_pedido = 101")
            .toStdString();
    }
    // The seed holds one manifest, 77, so a count of 1 means that the action left no new one.
    QString romaneios() { return adminScalar("SELECT count(*) FROM korva_ven.romaneio"); }
    // Counts the links of order 101 alone; the seeded link of order 108 would otherwise hide a
    // missing or leftover one.
    QString vinculos()
    {
        return adminScalar("SELECT count(*) FROM korva_ven.boletim_pedido_refaturado WHERE sequencial_pedido = 101");
    }
};

TEST_F(Boletim, HostQuantityStillToReinvoiceIsTheReturnLessWhatLinkedOrdersHold)
{
    // The client is passed as SQL text so that a literal NULL can be given. The second argument
    // names an order to leave out of the count, and 0 leaves out none. Rounding to three places
    // fixes the printed form.
    auto sp = [&](int produto, int pedido, const char* cliente) {
        return adminScalar(QString("SELECT concat_ws(':', round(p_quantidade_refaturar, 3), round(p_peso_refaturar, 3),"
                                   " round(p_qtde_peso_bruto_refatura, 3))"
                                   " FROM korva_ven.pkg_boletim_pedido_refaturado_quantidaderefaturamento(900, %1, %2, %3)")
                               .arg(produto)
                               .arg(pedido)
                               .arg(cliente));
    };
    // P2 weighs 2.2 gross per unit, so the 2.3 units returned give 5.06.
    EXPECT_EQ(sp(2, 0, "NULL"), "2.300:4.600:5.060") << "nothing re-invoiced: the return, gross weight with packaging";
    EXPECT_EQ(sp(4, 0, "NULL"), "0.000:0.000:0.000") << "order 108 holds the whole 6 kg of P4";
    EXPECT_EQ(sp(4, 108, "NULL"), "3.000:6.000:6.000") << "order 108 itself is not counted";
    admin("UPDATE korva_ven.item_pedido SET quantidade = 1.5 WHERE sequencial_item_pedido = 81");
    // Item 81 now holds 1.5 of the 6 kg, so three quarters remain: 2.25 of 3 units and 4.5 of 6
    // kg. The share is worked out by weight and then applied to the quantity too.
    EXPECT_EQ(sp(4, 0, "NULL"), "2.250:4.500:4.500") << "a quarter of the weight re-invoiced";
    admin("UPDATE korva_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 108");
    EXPECT_EQ(sp(4, 0, "NULL"), "3.000:6.000:6.000") << "a cancelled order re-invoices nothing";
    // rows meant for another client count only for it; rows without one for everybody
    admin("INSERT INTO korva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev, sequencial_produto, quantidade, peso,"
          " cliente_destino_refaturamento) VALUES (900, 2, 1, 2, 8)");
    // The row added for client 8 is left out for client 7. For client 8 it joins the general row:
    // 2.3 + 1 = 3.3 units, 4.6 + 2 = 6.6 kg, and 3.3 x 2.2 = 7.26 gross.
    EXPECT_EQ(sp(2, 0, "7"), "2.300:4.600:5.060");
    EXPECT_EQ(sp(2, 0, "8"), "3.300:6.600:7.260");
    EXPECT_EQ(sp(9, 0, "NULL"), "0.000:0.000:0.000") << "a product not in the bulletin";
}

TEST_F(Boletim, TheBulletinsProductsComeInWithTheManifestAllInOneStep)
{
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        ASSERT_TRUE(det.gbAdicionaItensBO->isVisibleTo(&det));
        ASSERT_TRUE(det.B_AdicionaItens->isEnabled());
        // The starting total, to which the new items' values are added below.
        EXPECT_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 65);
        det.B_AdicionaItens->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        // P1 is already an item, P4 has nothing left: P2 and P3 come in, 2.3 -> 2 and 2.5 -> 3 dispatched
        EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0 2:2.3:U:B:1:2:4.6:0 3:2.5:U:B:1:3:5:0");
        EXPECT_EQ(det.Q_Item_Pedido->recordCount(), 4) << "the items are read again";
        // P2 adds 2.3 x 7 = 16.10 and P3 adds 2.5 x 5 = 12.50. The shown order must carry the new
        // total without being opened again.
        EXPECT_DOUBLE_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 65 + 16.1 + 12.5);
    });
    // the order closed on a new manifest with the returned delivery's vehicle, linked to the bulletin;
    // without re-invoice traceability it leaves dispatched
    const QString romaneio = adminScalar("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = 101");
    // The manifest's number is read back instead of written into the test, since it is generated
    // during the action.
    EXPECT_EQ(pedido(), ("1:" + romaneio + ":1").toStdString());
    // The seeded plate has no space; on the new manifest the letters and digits are separated by
    // one.
    EXPECT_EQ(adminScalar("SELECT placa_veiculo FROM korva_ven.romaneio WHERE sequencial_romaneio = " + romaneio), "ABC 1234");
    EXPECT_EQ(adminScalar("SELECT concat_ws(':', id_boletim_ocorrencia_dev, sequencial_romaneio) FROM"
                          " korva_ven.boletim_pedido_refaturado WHERE sequencial_pedido = 101"),
              "900:" + romaneio);
    // The table price 7.5 is found only on the invoiced item 72, while the loading permission
    // comes from the product. The billing quantity is empty because item 72 has none.
    EXPECT_EQ(adminScalar("SELECT concat(permite_carregar_producao_dia, ':', valor_unitario, ':', valor_unitario_tabela, ':',"
                          " quantidade_faturamento, ':', round(quantidade_peso_bruto, 2))"
                          " FROM korva_ven.item_pedido WHERE sequencial_pedido = 101 AND sequencial_produto = 2"),
              "1:7:7.5::5.06");
}

// Another user takes P2 into the order meanwhile: the action waits for that user's lock on the
// order and, after the wait, finds P2 there and leaves it out.
TEST_F(Boletim, ASecondUserOnTheSameOrderIsWaitedForAndItsItemsNotTakenTwice)
{
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        // A session of its own is needed, as a transaction does not wait for locks it holds
        // itself.
        test::PgSession outro = test::PgSession::app(*tdb);
        ASSERT_TRUE(outro.run("BEGIN"));
        ASSERT_TRUE(outro.run("SELECT 1 FROM korva_ven.pedido WHERE sequencial_pedido = 101 FOR UPDATE"));
        // Still uncommitted at the click, so this item cannot be seen until the other session
        // commits. A product check made before the wait would miss it and take P2 twice.
        ASSERT_TRUE(outro.run("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                              " quantidade, valor_unitario, tipo_unidade_medida, expedido) VALUES (50, 101, 2, 1, 7, 'U', 0)"))
            << outro.error().toStdString();
        // The click blocks this thread while it waits for the lock, so the commit has to come from
        // another one; done here after the click, it would never be reached.
        std::thread fim([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outro.run("COMMIT");
        });
        const auto inicio = std::chrono::steady_clock::now();
        det.B_AdicionaItens->click();
        fim.join();
        // The clock starts slightly after the thread does, so the bound is 250 ms and not the full
        // 300.
        EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(250)) << "waited for the lock";
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // P2 is the other user's single unit, with no loading mode, and P3 still comes in from the
    // bulletin.
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0 2:1:U::0:::0 3:2.5:U:B:1:3:5:0");
}

TEST_F(Boletim, WithTraceabilityTheItemsWaitForTheirLotsAndTheOrderIsNotDispatched)
{
    // Item 73 is turned into bulk so that one run covers both paths: P2 was loaded with lots and
    // P3 was not.
    admin("UPDATE korva_ven.parametros SET rastreabilidade_refaturamento = 1 WHERE codigo_empresa = 1;"
          "UPDATE korva_ven.item_pedido SET modo_embarque = 'B' WHERE sequencial_item_pedido = 73");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) { det.B_AdicionaItens->click(); });
    // P2 waits with dispatched quantity and weight 0 and its quantity locked, whereas P3 goes out
    // at once in bulk with 3 and 5.
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0 2:2.3:U:L:1:0:0:1 3:2.5:U:B:1:3:5:0");
    // The manifest's number has no fixed value, so just the last character, the order's dispatched
    // flag, is compared.
    EXPECT_EQ(pedido().substr(pedido().size() - 1), "0");
}

TEST_F(Boletim, ABlockedClientIsRefusedBeforeAnyManifestIsMade)
{
    admin("UPDATE korva_ven.pedido SET situacao_sintegra = 'B' WHERE sequencial_pedido = 101");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        det.B_AdicionaItens->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text,
                  QString::fromUtf8("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz."));
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    });
    // The counts are taken from the database after the detail is closed, so they show what was
    // really kept and not what the form displays.
    EXPECT_EQ(romaneios(), "1") << "only the returned delivery's";
    EXPECT_EQ(vinculos(), "0");
    EXPECT_EQ(pedido(), "0:-:0");
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0");
}

TEST_F(Boletim, AClientNotConsultedAsksAndOnlyYesGoesOn)
{
    admin("UPDATE korva_ven.pedido SET situacao_sintegra = 'N' WHERE sequencial_pedido = 101");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        // The answer is queued before the click because the question is asked while the click is
        // being handled.
        dialogs->answers.push_back(ui::No);
        det.B_AdicionaItens->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        const auto& m = dialogs->shown[0].message;
        EXPECT_EQ(m.text, QString::fromUtf8("Não foi possível consultar o Cliente na Sefaz.\r\nDeseja continuar a digitação do "
                                            "pedido?\r\nObs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o "
                                            "cliente tenha restrição."));
        EXPECT_EQ(m.caption, "");
        EXPECT_EQ(m.kind, ui::MsgKind::Confirmation);
        EXPECT_EQ(m.buttons, (ui::Buttons{ui::Yes, ui::No}));
        EXPECT_EQ(vinculos(), "0");
        // The same button is used again on the same open detail: a No must leave it in a state
        // from which the action can still run.
        dialogs->answers.push_back(ui::Yes);
        det.B_AdicionaItens->click();
        // Going on records the situation as "F", one of the codes that pass without a question.
        EXPECT_EQ(det.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "F");
        EXPECT_EQ(vinculos(), "1");
    });
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "4");
}

TEST_F(Boletim, AManifestThatCannotBeMadeUndoesTheOrder)
{
    // NOT VALID spares the existing manifest 77 from the check but applies it to new rows.
    // Generated numbers are positive, so any new manifest fails.
    admin("ALTER TABLE korva_ven.romaneio ADD CONSTRAINT sem_romaneio_novo CHECK (sequencial_romaneio < 0) NOT VALID");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        det.B_AdicionaItens->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(
            QString::fromUtf8("Não foi possível incluir o pedido. \r\nProblemas ao Gerar o Romaneio! ")))
            << dialogs->shown[0].message.text.toStdString();
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
        EXPECT_EQ(det.MainTable->state(), db::DataSetState::Browse) << "nothing of the order is left to save";
    });
    // The order itself is deleted together with its items, the two it had before the action
    // included; this goes further than the other failures, which put the order back as it was.
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido = 101"), "0");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_pedido = 101"), "0");
    EXPECT_EQ(romaneios(), "1");
    // The bulletin was seeded as pending (1) and is expected to be 0 after this path.
    EXPECT_EQ(adminScalar("SELECT pendente_refaturamento FROM korva_ven.boletim_ocorrencia_dev"
                          " WHERE id_boletim_ocorrencia_dev = 900"),
              "0");
}

TEST_F(Boletim, AFailureInTheLoopIsShownAndLeavesNothingBehind)
{
    // P3's item cannot be written: P2's item, the manifest and the link go back with it
    admin("ALTER TABLE korva_ven.item_pedido ADD CONSTRAINT sem_p3 CHECK (sequencial_produto <> 3) NOT VALID");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        det.B_AdicionaItens->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        // The constraint's name in the message shows that the database's own error reaches the
        // user and that the failure is the one provoked here.
        EXPECT_TRUE(dialogs->shown[0].message.text.contains("sem_p3")) << dialogs->shown[0].message.text.toStdString();
        // P2 had been accepted before P3 failed, so the total on the form must fall back from
        // 81.10 to 65 along with the rows.
        EXPECT_DOUBLE_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 65);
        EXPECT_EQ(det.Q_Item_Pedido->recordCount(), 2);
    });
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0");
    EXPECT_EQ(pedido(), "0:-:0");
    EXPECT_EQ(romaneios(), "1");
    EXPECT_EQ(vinculos(), "0");
}

// The client's limit per order (90) takes P2 (65 + 16.10) but not P3 (+ 12.50): the refusal is
// shown, the row cancelled and everything the action wrote before it undone.
TEST_F(Boletim, ACreditRefusalOfALaterProductUndoesTheWholeAction)
{
    // With P2 the order is worth 81.10, within 90; with P3 it would reach 93.60. The refusal
    // therefore comes after a product has been written, which is what puts the undo to the test.
    admin("UPDATE korva_fin.cliente SET limite_pedido = 90 WHERE codigo_cliente = 7");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        det.B_AdicionaItens->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        EXPECT_EQ(dialogs->shown[0].message.caption, QString::fromUtf8(".:: Advertência ::."));
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        EXPECT_DOUBLE_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 65);
        // The query that walks the bulletin's products must be closed on the refusal path too, not
        // just after a full run.
        EXPECT_EQ(det.Q_IncluirItemRefaturamento->active(), false);
    });
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0");
    EXPECT_EQ(pedido(), "0:-:0");
    EXPECT_EQ(vinculos(), "0");
}

TEST_F(Boletim, ACompositionReplacesTheItemByItsChildrenOrNothingChanges)
{
    // Two units at 20 add 40 to the order, which makes it worth 105 until the item is replaced.
    admin("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,"
          " valor_unitario, tipo_unidade_medida, modo_embarque, expedido) VALUES (9, 101, 5, 2, 20, 'U', 'B', 0)");
    abreDetalheBO([&](TF_DigitacaoPedidoDetalhe& det) {
        ASSERT_TRUE(det.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(1)}));
        // Enabled by hand because the button stays disabled until the item panel is enabled as a
        // whole.
        det.b_Composicao->setEnabled(true);
        det.b_Composicao->click();
        ASSERT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("Este produto não possui composição!")});
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);
        dialogs->reset();
        // a child that cannot be written keeps the parent
        admin("ALTER TABLE korva_ven.item_pedido ADD CONSTRAINT sem_p6 CHECK (sequencial_produto <> 6) NOT VALID");
        // The action works on the current item, so the cursor is moved from item 1, which has no
        // composition, to the composed one.
        ASSERT_TRUE(det.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(9)}));
        det.b_Composicao->click();
        EXPECT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_pedido WHERE sequencial_item_pedido = 9"), "1");
        EXPECT_DOUBLE_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 105);
        admin("ALTER TABLE korva_ven.item_pedido DROP CONSTRAINT sem_p6");
        dialogs->reset();
        // The item is located again after the failed attempt, so that the retry does not depend on
        // where the cursor was left.
        ASSERT_TRUE(det.Q_Item_Pedido->locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(9)}));
        EXPECT_TRUE(det.b_Composicao->isEnabled());
        det.b_Composicao->click();
        EXPECT_EQ(dialogs->texts().join("|").toStdString(), "");
        EXPECT_EQ(det.Q_Item_Pedido->recordCount(), 4);
        // The children come in at price 0, so the order loses the parent's 40 and gains nothing.
        EXPECT_DOUBLE_EQ(det.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 65);
    });
    // The children start with quantity 0, not with the 2 and 3 of the composition, and in bulk
    // like their parent. The new P1 item is listed after the older two because its key is above
    // 1000.
    EXPECT_EQ(itens(), "1:10:P::0:::0 1:4:U::0:::0 1:0:U:B:0:::0 6:0:U:B:0:::0");
    // Keys above 1000 select the items made by the action. The loading permission follows each
    // child product: 0 for P1 and 1 for P6.
    EXPECT_EQ(adminScalar("SELECT string_agg(concat(sequencial_produto, ':', valor_unitario, ':', permite_carregar_producao_dia),"
                          " ' ' ORDER BY sequencial_produto) FROM korva_ven.item_pedido"
                          " WHERE sequencial_pedido = 101 AND sequencial_item_pedido > 1000"),
              "1:0:0 6:0:1");
}

} // namespace

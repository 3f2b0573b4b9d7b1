// The loading dialog's panel on the real database: "<" and "<<", up and down, the release
// for dispatch with its registry and freight checks, and closing.
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "platform/db/database.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace korva;
using namespace korva::manifests;
using korva::test::CarregamentoTest;
using korva::test::control;

namespace {

// Drives the loading dialog through its buttons and compares labels, recorded messages and
// database rows with what each step should leave. PainelTest::monta puts three orders on a new
// manifest and returns its number; the tests then click, some after changing rows through admin
// behind the open panel. Releases run against a CheckRoteiro, whose answers roteiro scripts before
// b_Enviar is clicked. The last test drops the fixture's dialog and builds one with its own
// policy, to see the loading order reversed on release.
QToolButton* botao(const auto& f, const char* nome) { return control<QToolButton>(f, nome); }

// A registry check with a scripted outcome.
struct CheckRoteiro : RomaneioRegistryCheck {
    bool bloq = false;
    qint64 naoConsultados = 0;
    bool libera = true;
    // Points at a counter outside the check, because the factory makes the check and hands it
    // over, out of the test's reach. consultar() dereferences it, so it must be set before the
    // check is used.
    int* consultas = nullptr;
    void consultar(qint64) override { ++*consultas; }
    bool bloqueado() const override { return bloq; }
    // The blocked-customers message carries this text after its own sentence, which is why that
    // message is expected to end in "\r7\r".
    QString sMsg() const override { return QStringLiteral("7\r"); }
    qint64 qtdeNaoConsultado() const override { return naoConsultados; }
    bool validarPedidosSemConsulta() override { return libera; }
};

} // namespace

class PainelTest : public CarregamentoTest {
protected:
    // The dialog with orders 211, 212, 213 on a new manifest (positions 1, 2, 3).
    int monta()
    {
        // The orders must exist before abre(), so that the list already holds them when they are
        // selected.
        pedido(211);
        pedido(212);
        pedido(213);
        abre();
        seleciona({211, 212, 213});
        botao(F, "b_Adiciona")->click();
        return F->sequencial_romaneio.toInt();
    }
    void roteiro(bool bloq, qint64 naoConsultados, bool libera)
    {
        // The factory runs later, at the click on b_Enviar, when the parameters of roteiro are
        // gone; they are captured by value. The counter is reached through this.
        F->setRegistryCheck([=, this] {
            auto c = std::make_unique<CheckRoteiro>();
            c->bloq = bloq;
            c->naoConsultados = naoConsultados;
            c->libera = libera;
            c->consultas = &consultas;
            return c;
        });
    }
    // GoogleTest builds a new fixture for each test, so the count starts at 0 and a 1 means one
    // consultation by this test's release.
    int consultas = 0;
};

TEST_F(PainelTest, RemoveRenumbersTheRestAndDeletesTheUsersEmptiedManifest)
{
    const int r = monta();
    // Changed after the panel was filled, so the weight expected below rests on what the removal
    // reads back.
    admin("UPDATE korva_ven.item_pedido SET quantidade = 4 WHERE sequencial_pedido = 213");
    selecionaPainel({212});
    botao(F, "b_Remove")->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    // The gap is closed: 213 moves from position 3 to 2.
    EXPECT_EQ(posicoes(r), "211:1,213:2");
    // concat() turns NULL into nothing, so ":0" means that order 212 has no manifest and that its
    // position is back to 0.
    EXPECT_EQ(scalar("SELECT concat(sequencial_romaneio, ':', ordem_carregamento) FROM korva_ven.pedido"
                     " WHERE sequencial_pedido = 212"),
              ":0");
    EXPECT_EQ(listados(), (QStringList{"212"}));
    EXPECT_EQ(control<QLabel>(F, "Label4")->text(), "2");
    EXPECT_EQ(control<QLabel>(F, "Label5")->text(), "14,000 KG");
    // Nothing selected: the message, nothing removed.
    control<ui::DataGrid>(F.get(), "DBGrid2")->clearSelection();
    botao(F, "b_Remove")->click();
    // The first removal showed no message, so this one is the refusal of the empty selection.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !");
    // Emptied: the user's own manifest is deleted and the panel closes.
    selecionaPainel({211, 213});
    botao(F, "b_Remove")->click();
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "0");
    EXPECT_FALSE(F->painelAberto());
    EXPECT_EQ(control<QLabel>(F, "Label4")->text(), "0");
    // The closed panel resets to a fixed "0.000", with a point and no unit, unlike the "0,000 KG"
    // that formataPeso(0) gives.
    EXPECT_EQ(control<QLabel>(F, "Label5")->text(), "0.000");
    EXPECT_TRUE(botao(F, "B_Sair")->isEnabled());
    EXPECT_FALSE(botao(F, "b_Enviar")->isEnabled());
    // With the manifest deleted there is none left for this button to take up.
    EXPECT_FALSE(botao(F, "b_Romaneio")->isVisible());
}

TEST_F(PainelTest, AnInvoicedOrderRefusesTheWholeRemoval)
{
    const int r = monta();
    admin("UPDATE korva_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = 212");
    // Reads the rows again, so that the panel knows 212 is invoiced and can name it without asking
    // the database function.
    F->ReposicionaRegistro();
    selecionaPainel({211, 212});
    botao(F, "b_Remove")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Operação não Permitida! O Pedido (212), está Faturado!");
    // Order 211 could have gone, yet it stays at 1: one invoiced order stops the removal before
    // anything is written.
    EXPECT_EQ(posicoes(r), "211:1,212:2,213:3");
    // The database refuses it as well when the order was invoiced after the panel was read.
    admin("UPDATE korva_ven.pedido SET situacao = 'A' WHERE sequencial_pedido = 212");
    // The panel reads 'A' here and the next statement sets 'F', which leaves it with an outdated
    // status.
    F->ReposicionaRegistro();
    admin("UPDATE korva_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = 212");
    selecionaPainel({211, 212});
    // Calls the removal function directly on the dialog's connection, past the panel's own check.
    // It has to raise an error rather than skip 212, or 211 would be taken off alone.
    EXPECT_THROW(F->Q_Pedido_Romaneio->database().exec(
                     "SELECT * FROM korva_ven.adiciona_pedido_remove(:R, '{211,212}', false)", {{"R", db::Value(r)}}),
                 std::exception);
    EXPECT_EQ(posicoes(r), "211:1,212:2,213:3");
}

TEST_F(PainelTest, RemoveAllLeavesOrdersWithLotRowsAndClosesThePanel)
{
    const int r = monta();
    admin("INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, quantidade)"
          " VALUES (1, 212, 1)");
    // Lets the panel see the lot row before the button is used; the next test covers a row that
    // arrives later.
    F->ReposicionaRegistro();
    botao(F, "b_Remove_Todos")->click();
    // 211 and 213 leave, and 212 moves up from position 2 to 1.
    EXPECT_EQ(posicoes(r), "212:1");
    // The manifest still carries an order, so it is not deleted even though the panel closes.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
    EXPECT_FALSE(F->painelAberto());
    EXPECT_EQ(control<QLabel>(F, "Label4")->text(), "0");
}

TEST_F(PainelTest, RemoveAllKeepsAnOrderWhoseLotRowCameAfterThePanelWasRead)
{
    const int r = monta();
    F->ReposicionaRegistro();
    // Dispatch takes a lot of order 213 while the panel still shows it without one.
    admin("INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, quantidade)"
          " SELECT 2, min(sequencial_item_pedido), 1 FROM korva_ven.item_pedido WHERE sequencial_pedido = 213");
    // Selecting one order makes no difference to b_Remove_Todos: 212 is taken off as well.
    selecionaPainel({211});
    botao(F, "b_Remove_Todos")->click();
    // The lot row is found at removal time, although the panel doesn't know it. 213 stays and
    // moves from 3 to 1.
    EXPECT_EQ(posicoes(r), "213:1");
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
}

TEST_F(PainelTest, AnotherUsersEmptiedManifestIsKept)
{
    const int r = monta();
    // Changes the manifest's user after monta() created it; that is the one difference from a
    // manifest which is deleted once emptied.
    admin(QString("UPDATE korva_ven.romaneio SET usuario_visto = 'OUTRO' WHERE sequencial_romaneio = %1").arg(r));
    botao(F, "b_Remove_Todos")->click();
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio = %1").arg(r)), "0");
}

TEST_F(PainelTest, UpAndDownStopAtTheEnds)
{
    const int r = monta();
    // This is the dialog's own query, so moving its cursor is what switches the two buttons,
    // without a click in the grid.
    db::Query* q = F->Q_Pedido_Romaneio;
    q->first();
    EXPECT_FALSE(botao(F, "b_Sobe")->isEnabled());
    EXPECT_TRUE(botao(F, "b_Desce")->isEnabled());
    q->last();
    EXPECT_TRUE(botao(F, "b_Sobe")->isEnabled());
    EXPECT_FALSE(botao(F, "b_Desce")->isEnabled());
    // Down on the first: it swaps with the second and the cursor stays on it.
    q->first();
    botao(F, "b_Desce")->click();
    EXPECT_EQ(posicoes(r), "212:1,211:2,213:3");
    EXPECT_EQ(q->fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 211);
    // The cursor followed 211 to position 2, so going up undoes the swap and brings it back to the
    // top, where b_Sobe is disabled again.
    botao(F, "b_Sobe")->click();
    EXPECT_EQ(posicoes(r), "211:1,212:2,213:3");
    EXPECT_FALSE(botao(F, "b_Sobe")->isEnabled());
}

TEST_F(PainelTest, ClosingIsRefusedWhileThePanelShowsOrdersAndTheReleaseClosesIt)
{
    const int r = monta();
    roteiro(false, 0, true);
    F->close();
    EXPECT_TRUE(F->isVisible());
    // The refusal is silent: the window stays open and no message is recorded.
    EXPECT_TRUE(dialogs->shown.empty());
    control<QLineEdit>(F, "Edit1")->setText("SAIDA AS 6H");
    botao(F, "b_Enviar")->click();
    EXPECT_EQ(consultas, 1);
    // Reads both columns at once: the release flag and the text typed in Edit1, which the release
    // stores as observacoes.
    EXPECT_EQ(scalar(QString("SELECT concat(expedido, '|', observacoes) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1")
                         .arg(r)),
              "1|SAIDA AS 6H");
    EXPECT_FALSE(F->painelAberto());
    EXPECT_TRUE(control<QLineEdit>(F, "Edit1")->text().isEmpty());
    EXPECT_EQ(control<QLabel>(F, "Label4")->text(), "3") << "the totals keep their values";
    EXPECT_TRUE(botao(F, "B_Sair")->isEnabled());
    // The same call that was refused above now closes the window, because the panel no longer
    // shows orders.
    F->close();
    EXPECT_FALSE(F->isVisible());
}

TEST_F(PainelTest, ReleaseStopsOnBlockedCustomersAndAsksForUncheckedOnes)
{
    const int r = monta();
    // Holds the statement, not its result; each scalar(expedido) below reads the flag again.
    const QString expedido = QString("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r);
    roteiro(true, 0, true);
    botao(F, "b_Enviar")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              QString("OPERAÇÃO NÃO PERMITIDA! O Romaneio (%1) possui Cliente(s) Bloqueado(s). \r7\r").arg(r));
    EXPECT_EQ(scalar(expedido), "0");
    // Unchecked customers: No stops; Yes with a refused confirmation stops; Yes confirmed releases.
    roteiro(false, 2, false);
    // Clears the blocked-customers message, so that the count of 1 below belongs to the question.
    dialogs->reset();
    dialogs->answers = {ui::No};
    botao(F, "b_Enviar")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?");
    dialogs->answers = {ui::Yes};
    botao(F, "b_Enviar")->click();
    // Answering Yes is not enough: validarPedidosSemConsulta() returns false here and the flag
    // stays 0.
    EXPECT_EQ(scalar(expedido), "0");
    roteiro(false, 2, true);
    dialogs->answers = {ui::Yes};
    botao(F, "b_Enviar")->click();
    EXPECT_EQ(scalar(expedido), "1");
}

TEST_F(PainelTest, RomaneioButtonTakesUpAnOpenManifestWhoseReleaseTheFreightCheckStops)
{
    const int r = monta();
    romaneio(950, "KORVA_APP", "expedido = 1");   // released: not offered
    // Another company's manifest, and below it another user's; neither may be offered.
    romaneio(951, "KORVA_APP", "codigo_empresa = 2");
    romaneio(952, "OUTRO");
    int freteConsultado = 0;
    contexto.validaTipoFrete = [&](qint64 romaneio) {
        freteConsultado = int(romaneio);
        return false;   // the order list's check has told the user
    };
    // Opens the dialog again once contexto has its freight check, so that manifest r has to be
    // taken up through the button.
    abre();
    EXPECT_TRUE(botao(F, "b_Romaneio")->isVisible());
    QStringList oferecidos;
    // The search dialog is modal and would hold up the click on b_Romaneio, so its handler is
    // queued beforehand.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
        // The company is a bound value, not text of the statement.
        EXPECT_TRUE(p->Query->sqlText().contains(":CODIGO_EMPRESA")) << p->Query->sqlText().toStdString();
        for (int i = 0; i < p->Query->recordCount(); ++i)
            oferecidos << p->Query->valueAt(i, 0).toString();
        EXPECT_TRUE(p->Query->locate("Romaneio", {db::Value(r)}));
        p->B_OK->click();
        return int(ui::mrNone);
    });
    botao(F, "b_Romaneio")->click();
    // Compares the whole list: 950, 951 and 952 are absent and r is offered once.
    EXPECT_EQ(oferecidos, QStringList{QString::number(r)});
    EXPECT_TRUE(F->existe_romaneio);
    EXPECT_EQ(noPainel(), (QStringList{"211", "212", "213"}));
    EXPECT_FALSE(botao(F, "B_Sair")->isEnabled());
    // click() does nothing on a disabled button, so without this the unchanged flag at the end
    // would say nothing about the freight check.
    ASSERT_TRUE(botao(F, "b_Enviar")->isEnabled());
    roteiro(false, 0, true);
    botao(F, "b_Enviar")->click();
    EXPECT_EQ(freteConsultado, r);
    // The freight check comes first; when it returns false, the registry is not consulted.
    EXPECT_EQ(consultas, 0);
    EXPECT_EQ(scalar(QString("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "0");
}

TEST_F(PainelTest, ReleaseCommitsOnlyItsOwnWork)
{
    const int r = monta();
    roteiro(false, 0, true);
    db::Database& d = F->Q_Pedido_Romaneio->database();
    // Opens a transaction on the connection the dialog itself uses, as another operation still in
    // progress would.
    d.startTransaction();
    d.exec("UPDATE korva_ven.romaneio SET observacoes = 'PENDENTE' WHERE sequencial_romaneio = :R", {{"R", db::Value(r)}});
    botao(F, "b_Enviar")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].message.text.startsWith("Há outra gravação em andamento"));
    EXPECT_TRUE(d.inTransaction()) << "the other operation's transaction is left to it";
    d.rollback();
    // Had the release committed, PENDENTE would have survived the rollback. An empty text after
    // the bar and a flag of 0 show that neither was written.
    EXPECT_EQ(scalar(QString("SELECT concat(expedido, '|', observacoes) FROM korva_ven.romaneio"
                             " WHERE sequencial_romaneio = %1").arg(r)),
              "0|");
}

// A dialog whose release reverses the loading order by a company parameter.
class PoliticaInverte : public adiciona_pedido::PoliticaCarregamento {
public:
    // Matches the column utiliza_ordem_entrega, which this test fills in korva_ven.parametros
    // further down.
    QString parametroInverteOrdem() const override { return QStringLiteral("UTILIZA_ORDEM_ENTREGA"); }
    adiciona_pedido::Mensagens mensagens() const override
    {
        adiciona_pedido::Mensagens m;
        // Sets just the text this test expects; the other messages keep their defaults.
        m.semParametroInverteOrdem = QStringLiteral("SEM PARAMETROS");
        return m;
    }
};

TEST_F(PainelTest, ReleaseReversesTheOrderInItsTransactionAndRollsBackWithoutParameters)
{
    pedido(211);
    pedido(212);
    pedido(213);
    // Ends the fixture's dialog first, so that one loading dialog at a time works on these orders.
    F.reset();
    auto* f = ui::Form::create<adiciona_pedido::TF_AdicionaPedidoCore>(std::make_unique<PoliticaInverte>(), contexto);
    // Owns the form until the test ends, also when an ASSERT returns early.
    ui::FormPtr<adiciona_pedido::TF_AdicionaPedidoCore> dono(f);
    f->show();
    // The default answers of CheckRoteiro let the release through, so it gets as far as reversing
    // the order.
    f->setRegistryCheck([this] {
        auto c = std::make_unique<CheckRoteiro>();
        c->consultas = &consultas;
        return c;
    });
    control<ui::DataGrid>(f, "DBGrid1")->selectAll();
    control<QToolButton>(f, "b_Adiciona")->click();
    const int r = f->sequencial_romaneio.toInt();
    ASSERT_GT(r, 0);
    // Without a row for company 1 the parameter can't be read, which must stop the release after
    // its transaction has begun.
    admin("DELETE FROM korva_ven.parametros WHERE codigo_empresa = 1");
    control<QToolButton>(f, "b_Enviar")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "SEM PARAMETROS");
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
    // The failed release must not leave its transaction open, or the second click would run into
    // it.
    EXPECT_FALSE(f->Q_Pedido_Romaneio->database().inTransaction());
    EXPECT_EQ(scalar(QString("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "0");
    admin("INSERT INTO korva_ven.parametros (codigo_empresa, utiliza_ordem_entrega) VALUES (1, 1)");
    control<QToolButton>(f, "b_Enviar")->click();
    // With three orders the new position is 4 minus the old one: 211 goes from 1 to 3, 213 from 3
    // to 1, and 212 stays at 2.
    EXPECT_EQ(posicoes(r), "213:1,212:2,211:3");
    EXPECT_EQ(scalar(QString("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
}

// The orders page of the manifest detail on the real forms: removal with its refusals,
// password, motive and history, the routed manifest, the loading-order moves and the
// dispatch place of each order.
#include "manifests/pedidos/U_InformarMotivoRemocaoPedido.h"
#include "manifests/pedidos/U_Login_Romaneio.h"
#include "manifests/order_entry_services.h"
#include "manifests/pedidos/pedidos_romaneio_rules.h"
#include "tests/manifests/manifest_fixture.h"
#include "tests/support/temp_database.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace korva::test {

using manifests::TF_InformarMotivoRemocaoPedido;
using manifests::TF_Login_Romaneio;

// Each page test drives the real detail form against the database and judges the outcome by
// querying it again and by the messages the dialogs recorded. A test first sets up orders on
// manifest r, then queues message answers and dialog handlers, and only then clicks, because the
// click runs through every question before it returns. Handlers take dialogs in the order they
// were queued, and fields of the fixture carry what a handler saw back to the test. A test that
// opens the page twice has to hide and free F and set it to null in between.
class CargaPedidosTest : public ManifestTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statements and the manifest below go through what
        // it prepares. The permission, the parameters and the history expectations all use company
        // 1 and KORVA_APP, so changing one means changing the others.
        ManifestTest::SetUp();
        admin("INSERT INTO korva_ven.permissao_remover_pedido_rom (codigo_empresa, usuario) VALUES (1, 'KORVA_APP');"
              "INSERT INTO korva_ven.motivo_remocao_rom_pedido (id_motivo_remocao_rom_pedido, descricao) VALUES "
              "(1, 'PEDIDO ERRADO'), (2, 'FALTA DE ESTOQUE');");
        database->setParams({"SERVER NAME=teste", "DEFAULT COMPANY=1", "USER NAME=KORVA_APP"});
        r = addManifest("data_saida", "korva.trunc(korva.sysdate())");
    }
    // An order on the manifest at a loading position.
    int pedido(int romaneio, int ordem)
    {
        const int p = addOrder(romaneio);
        admin(QString("UPDATE korva_ven.pedido SET ordem_carregamento = %1, numero_pedido = %2 WHERE sequencial_pedido = %2")
                  .arg(ordem)
                  .arg(p));
        return p;
    }
    // Gives the order one item with one lot, which is what holds an ordinary order on its
    // manifest. The order's id doubles as the item's id, so no separate counter is needed.
    void lote(int p)
    {
        admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, quantidade) "
                      "VALUES (%1, %1, 1); INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, lote) "
                      "VALUES (%1, 'L1')")
                  .arg(p));
    }
    // Opens the manifest's detail and runs fn on its orders page.
    void onPage(const std::function<void(DetalheView*)>& fn)
    {
        openWorkbench();
        listar(today, today, r);
        withDetail(L().B_Altera, fn);
    }
    static db::Query* pedidos(DetalheView* d) { return control<db::Query>(d->form, "Q_Pedido"); }
    static ui::DataGrid* grid(DetalheView* d) { return control<ui::DataGrid>(d->form, "grdCarga"); }
    static QToolButton* button(DetalheView* d, const char* name) { return control<QToolButton>(d->form, name); }
    // Sets the check state through the grid's model, as a click on the box would. The row follows
    // the displayed order, so row 0 is the order loaded first under the ascending setting.
    static void tick(DetalheView* d, int row)
    {
        ui::DataGrid* g = grid(d);
        const int col = g->columnIndex("MARCAR");
        g->model()->setData(g->model()->index(row, col), Qt::Checked, Qt::CheckStateRole);
    }
    // Rows are read by index, without stepping through the query, because the move test reads the
    // current order right after calling this.
    static QStringList listed(DetalheView* d, const char* field = "NUMERO_PEDIDO")
    {
        db::Query* q = pedidos(d);
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName(field).index()).toString();
        return out;
    }
    // The answers of one removal: Yes to the question, the password, then the motive.
    void login(const QString& senha, bool thenCancel = false)
    {
        dialogs->modalHandlers.push_back([this, senha, thenCancel](QDialog* dlg) {
            auto* l = qobject_cast<TF_Login_Romaneio*>(dlg);
            // A non-fatal check with an explicit return, because the fatal assertions of
            // GoogleTest work only in functions returning void and this lambda returns an int.
            EXPECT_NE(l, nullptr);
            if (!l)
                return int(ui::mrCancel);
            loginUser = l->EDT_Usuario->text();
            loginUserEnabled = l->EDT_Usuario->isEnabled();
            l->EDT_Senha->setText(senha);
            l->B_OK->click();
            // Read before the cancel click, otherwise it would tell nothing about what OK did with
            // the password.
            loginStayedOpen = l->isVisible();
            if (thenCancel)
                l->B_Cancela->click();
            // The buttons have already answered the dialog, so the handler adds no result of its
            // own.
            return int(ui::mrNone);
        });
    }
    // The index is the position in the motive list, not the id: index 0 ends up in the history as
    // motive 1 and index 1 as motive 2.
    void motivo(int index, bool ok = true)
    {
        dialogs->modalHandlers.push_back([index, ok](QDialog* dlg) {
            auto* m = qobject_cast<TF_InformarMotivoRemocaoPedido*>(dlg);
            EXPECT_NE(m, nullptr);
            if (!m)
                return int(ui::mrCancel);
            m->DBLKMotivo->setCurrentIndex(index);
            (ok ? m->B_OK : m->B_Cancela)->click();
            return int(ui::mrNone);
        });
    }
    // The complete conversation for a manifest that was not routed. A routed one asks a further
    // question after the motive, so those tests queue the steps themselves.
    void removal(int motivoIndex = 0)
    {
        dialogs->answers.push_back(ui::Yes);
        login(cluster().appPassword);
        motivo(motivoIndex);
    }
    // An order without a manifest gives an empty string, which is how the tests recognise a
    // removed order.
    QString manifestOf(int p) const
    {
        return scalar(QString("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p));
    }
    // Each entry reads order:manifest:motive:user, for example 12:5:2:KORVA_APP for order 12 taken
    // off manifest 5 with motive 2. It covers the whole table, and an empty table gives an empty
    // string because string_agg over no rows is null.
    QString history() const
    {
        return scalar("SELECT string_agg(concat(sequencial_pedido, ':', romaneio, ':', id_motivo_remocao_rom, ':', usuario),"
                      " ',' ORDER BY sequencial_pedido) FROM korva_ven.historico_remocao_pedidos");
    }
    // Searches every message recorded so far, for texts that later messages may have followed.
    // Messages of an earlier round count too unless the dialogs are reset.
    bool messageShown(const QString& text) const
    {
        for (const auto& s : dialogs->shown)
            if (s.message.text == text)
                return true;
        return false;
    }

    int r = 0;
    QString loginUser;
    // Starts at the opposite of what the password test expects, as does the next field, so the
    // test fails if the login handler never ran.
    bool loginUserEnabled = true;
    bool loginStayedOpen = false;
};

// Tests the rule functions directly, without opening a form. The rows with several flags set fix
// the precedence: an empty load is reported before a cancelled manifest, and that before
// permission or routing.
TEST_F(CargaPedidosTest, RefusalsOfTheActionsAsATable)
{
    using namespace manifests::pedidos;
    // The flags are the state of the load, and an empty esperado means the action is allowed.
    // Permission matters just for Remover and semRoteiro just for Mover; a routed manifest is not
    // refused for removal here, because the form asks to remove all its orders instead.
    struct Case {
        Acao acao;
        bool vazio, cancelado, permite, semRoteiro;
        std::optional<std::pair<QString, ui::MsgKind>> esperado;
    };
    using R = std::pair<QString, ui::MsgKind>;
    // Shared by viewing and moving. Removal has its own text for a cancelled manifest, so its row
    // spells it out.
    const R cancel{"Não é possível fazer alterações de carga em Romaneios cancelados!", ui::MsgKind::Error};
    const std::vector<Case> cases{
        {Acao::Detalhes, true, true, true, true, R{"Não existem pedidos para serem visualizados!", ui::MsgKind::Information}},
        {Acao::Detalhes, false, true, true, true, cancel},
        {Acao::Detalhes, false, false, false, false, std::nullopt},
        {Acao::Remover, true, false, true, true, R{"Não existem pedidos para serem removidos!", ui::MsgKind::Information}},
        {Acao::Remover, false, true, true, true,
         R{"Não é possível fazer alterações de em Romaneios cancelados!", ui::MsgKind::Error}},
        {Acao::Remover, false, false, false, true,
         R{"Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as Permissões nos "
                "Parâmetros Comerciais!",
                ui::MsgKind::Error}},
        {Acao::Remover, false, false, true, false, std::nullopt},
        {Acao::Mover, true, false, true, true, R{"Não existem pedidos à serem alterados!", ui::MsgKind::Information}},
        {Acao::Mover, false, true, true, true, cancel},
        {Acao::Mover, false, false, false, false,
         R{"Operação não permitida para Romaneios Roteirizados Automaticamente!", ui::MsgKind::Error}},
        {Acao::Mover, false, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Permission and routing are passed as callables, so the rule can leave them unasked when
        // an earlier condition already decides.
        EstadoCarga e{c.vazio, c.cancelado, [&] { return c.permite; }, [&] { return c.semRoteiro; }};
        const auto got = recusaAcao(c.acao, e);
        // Text and icon are compared as a pair, so a refusal with the right words but the wrong
        // kind of message fails too.
        EXPECT_EQ(got ? std::optional<R>(R{got->text, got->icon}) : std::nullopt, c.esperado)
            << int(c.acao) << c.vazio << c.cancelado;
    }
    // The result has three outcomes, and comparing the optional itself keeps false apart from no
    // value: "R" with 0 and 1 gives false, while "N" with the same numbers gives nothing.
    EXPECT_EQ(pedidosLiberados("R", 1, 1), true);
    EXPECT_EQ(pedidosLiberados("R", 0, 0), true);
    EXPECT_EQ(pedidosLiberados("R", 0, 1), false);
    EXPECT_EQ(pedidosLiberados("N", 0, 1), std::nullopt);
}

TEST_F(CargaPedidosTest, PermissionIsCheckedForTheManifestsOwnCompany)
{
    const int p = pedido(r, 1);
    // The user keeps a permission row, but for company 2, while the manifest belongs to company 1.
    // A check by user alone would let the removal through.
    admin("UPDATE korva_ven.permissao_remover_pedido_rom SET codigo_empresa = 2");
    // No tick and no answers are queued, because the refusal has to come before the first
    // question.
    onPage([&](DetalheView* d) { button(d, "B_RemoverPedido")->click(); });
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as "
                                     "Permissões nos Parâmetros Comerciais!");
    EXPECT_EQ(manifestOf(p), QString::number(r));
}

TEST_F(CargaPedidosTest, WrongPasswordKeepsTheDialogOpenAndCancelRemovesNothing)
{
    const int p = pedido(r, 1);
    onPage([&](DetalheView* d) {
        tick(d, 0);
        // The answers stop at the password: no motive handler is queued, since cancelling the
        // login must end the removal there.
        dialogs->answers.push_back(ui::Yes);
        login("errada", true);
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_TRUE(loginStayedOpen);
    EXPECT_EQ(loginUser, "KORVA_APP");
    // The login shows the connected user and locks the field, so nobody can confirm the removal
    // under another name.
    EXPECT_FALSE(loginUserEnabled);
    EXPECT_TRUE(messageShown("Usuário e senha não combinam!"));
    EXPECT_EQ(manifestOf(p), QString::number(r));
    EXPECT_EQ(history(), "");
}

TEST_F(CargaPedidosTest, EmptyPasswordIsRefusedByTheServer)
{
    const int p = pedido(r, 1);
    onPage([&](DetalheView* d) {
        tick(d, 0);
        dialogs->answers.push_back(ui::Yes);
        // Empty text goes the same way as a wrong password, with the same message and the dialog
        // left open, hence the cancel.
        login("", true);
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_TRUE(messageShown("Usuário e senha não combinam!"));
    EXPECT_EQ(manifestOf(p), QString::number(r));
}

TEST_F(CargaPedidosTest, NoMotiveKeepsTheDialogOpenAndNoTickRemovesNothing)
{
    const int p = pedido(r, 1);
    onPage([&](DetalheView* d) {
        // Nothing is ticked, yet password and motive are still asked for; the missing selection
        // does not cut the conversation short.
        dialogs->answers.push_back(ui::Yes);
        login(cluster().appPassword);
        // One handler makes both attempts, because the dialog stays open after the first and no
        // second one is shown.
        dialogs->modalHandlers.push_back([](QDialog* dlg) {
            auto* m = qobject_cast<TF_InformarMotivoRemocaoPedido*>(dlg);
            m->B_OK->click();   // no motive
            EXPECT_TRUE(m->isVisible());
            m->DBLKMotivo->setCurrentIndex(0);
            m->B_OK->click();
            return int(ui::mrNone);
        });
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_TRUE(messageShown("Por favor, informe o Motivo do Cancelamento!"));
    EXPECT_TRUE(messageShown("Não existe nenhum Pedido Selecionado, verifique!"));
    EXPECT_EQ(manifestOf(p), QString::number(r));
}

TEST_F(CargaPedidosTest, TickedOrdersGoOneByOneAndAnOrderWithLotsStops)
{
    // Orders a and b are ticked and only b has a lot. Order a leaves and stays removed, b stops
    // the run, and c is untouched because it was never ticked.
    const int a = pedido(r, 1);
    const int b = pedido(r, 2);
    const int c = pedido(r, 3);
    lote(b);
    admin(QString("INSERT INTO korva_ven.item_romaneio (sequencial_romaneio, quantidade) VALUES (%1, 5)").arg(r));
    QStringList after;
    onPage([&](DetalheView* d) {
        tick(d, 0);
        tick(d, 1);
        removal(1);
        button(d, "B_RemoverPedido")->click();
        after = listed(d);
    });
    EXPECT_EQ(manifestOf(a), "");
    // Removal clears the manifest but leaves the loading position on the order.
    EXPECT_EQ(scalar(QString("SELECT ordem_carregamento FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(a)), "1");
    EXPECT_EQ(manifestOf(b), QString::number(r));
    EXPECT_EQ(manifestOf(c), QString::number(r));
    EXPECT_EQ(history(), QString("%1:%2:2:KORVA_APP").arg(a).arg(r));
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text,
              "Não é possível concluir a operação, pois existem Pedidos com Itens Expedidos para esse Romaneio!");
    EXPECT_EQ(after, QStringList({QString::number(b), QString::number(c)}));   // reloaded
    // The manifest's items survive here because b and c are still on it; the next test shows them
    // going with the last order.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.item_romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
}

TEST_F(CargaPedidosTest, LastOrdinaryOrderTakesTheManifestsItemsAlong)
{
    const int a = pedido(r, 1);
    // The same item row as in the previous test, but with a single order on the manifest, so its
    // removal leaves the manifest empty and the count drops from 1 to 0.
    admin(QString("INSERT INTO korva_ven.item_romaneio (sequencial_romaneio, quantidade) VALUES (%1, 5)").arg(r));
    onPage([&](DetalheView* d) {
        tick(d, 0);
        removal();
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_EQ(manifestOf(a), "");
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.item_romaneio WHERE sequencial_romaneio = %1").arg(r)), "0");
}

TEST_F(CargaPedidosTest, RedeliveryIsUndoneAndKeepsTheManifestsItems)
{
    // The order starts on origem and is then assigned to r as a re-delivery. Removing it from r
    // must put it back on origem rather than leave it without a manifest.
    const int origem = addManifest("data_saida", "korva.trunc(korva.sysdate())");
    const int p = pedido(origem, 1);
    // The statements depend on their order: bulletin 70 has to exist before the assignment that
    // names it.
    admin(QString("UPDATE korva_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = %1;"
                  "INSERT INTO korva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, "
                  "codigo_empresa, operacao) VALUES (70, %1, 1, 'R');"
                  "SELECT korva_ven.pkg_pedido_atribui_romaneio_reentrega(%1, %2, 70, 'KORVA_APP', korva.sysdate());"
                  "INSERT INTO korva_ven.item_romaneio (sequencial_romaneio, quantidade) VALUES (%2, 5);")
              .arg(p)
              .arg(r));
    lote(p);   // a re-delivery is not held back by its lots
    onPage([&](DetalheView* d) {
        tick(d, 0);
        removal();
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_EQ(manifestOf(p), QString::number(origem));
    // The history names r, the manifest the order was taken from, not the one it returned to.
    EXPECT_EQ(history(), QString("%1:%2:1:KORVA_APP").arg(p).arg(r));
    // The items stay although r has lost its only order, unlike after the removal of an ordinary
    // last order.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM korva_ven.item_romaneio WHERE sequencial_romaneio = %1").arg(r)), "1");
}

TEST_F(CargaPedidosTest, RoutedManifestRemovesEveryOrderOnYesAndNothingOnNo)
{
    const int a = pedido(r, 1);
    const int b = pedido(r, 2);
    // One routed order is enough to make the whole manifest count as routed, so a is bound by the
    // rule as well.
    admin(QString("INSERT INTO korva_ven.retorno_roteirizador_pedido (sequencial_pedido) VALUES (%1)").arg(b));
    // No has to come first: it leaves both orders in place for the Yes round, whereas the reverse
    // would start the second round with an empty manifest.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        onPage([&](DetalheView* d) {
            dialogs->answers.push_back(ui::Yes);
            login(cluster().appPassword);
            motivo(0);
            // Queued behind the first Yes, this answers the extra question about removing all the
            // orders.
            dialogs->answers.push_back(yes ? ui::Yes : ui::No);
            button(d, "B_RemoverPedido")->click();   // nothing ticked
        });
        EXPECT_TRUE(messageShown("Não é permitido remover individualmente os pedidos desse Romaneio porque ele foi "
                                 "roteirizado automaticamente. Será necessário remover TODOS os pedidos de uma só vez. "
                                 "Confirma a operação?"));
        EXPECT_EQ(manifestOf(a), yes ? "" : QString::number(r));
        EXPECT_EQ(manifestOf(b), yes ? "" : QString::number(r));
        EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.historico_remocao_pedidos"), yes ? "2" : "0");
        F->hide();
        F->free();
        F = nullptr;
        // Clears the recorded messages, otherwise the question from the first round would satisfy
        // the check in the second.
        dialogs->reset();
    }
}

TEST_F(CargaPedidosTest, RoutedManifestWithLotsRemovesNothing)
{
    const int a = pedido(r, 1);
    const int b = pedido(r, 2);
    // The lot is on b and the routing row on a, yet neither order may leave. A routed manifest
    // goes as a whole or not at all, unlike ticked orders, where those before the blocked one are
    // gone already.
    lote(b);
    admin(QString("INSERT INTO korva_ven.retorno_roteirizador_pedido (sequencial_pedido) VALUES (%1)").arg(a));
    onPage([&](DetalheView* d) {
        dialogs->answers.push_back(ui::Yes);
        login(cluster().appPassword);
        motivo(0);
        dialogs->answers.push_back(ui::Yes);
        button(d, "B_RemoverPedido")->click();
    });
    EXPECT_EQ(manifestOf(a), QString::number(r));
    EXPECT_EQ(manifestOf(b), QString::number(r));
    EXPECT_EQ(history(), "");
}

TEST_F(CargaPedidosTest, AdiantaAndRetardaSwapWithTheNeighbourAndKeepTheOrderCurrent)
{
    const int a = pedido(r, 1);
    const int b = pedido(r, 2);
    const int c = pedido(r, 3);
    QStringList depoisAdianta, depoisRetarda, depoisTopo;
    QString atual;
    onPage([&](DetalheView* d) {
        db::Query* q = pedidos(d);
        // Makes c current once. The later clicks do not locate it again, so they work only if each
        // move keeps the moved order current.
        q->locate("SEQUENCIAL_PEDIDO", {db::Value(qint64(c))});
        button(d, "B_AdiantarOrdemCarregamento")->click();
        depoisAdianta = listed(d);
        atual = q->fieldByName("SEQUENCIAL_PEDIDO").asString();
        button(d, "B_AdiantarOrdemCarregamento")->click();
        button(d, "B_AdiantarOrdemCarregamento")->click();   // already first: stays
        depoisTopo = listed(d);
        button(d, "B_RetardarOrdemCarregamento")->click();
        depoisRetarda = listed(d);
    });
    // From A, B, C the first move gives A, C, B and the second C, A, B; the third changes nothing,
    // and moving back gives A, C, B.
    const QString A = QString::number(a), B = QString::number(b), C = QString::number(c);
    EXPECT_EQ(depoisAdianta, QStringList({A, C, B}));
    EXPECT_EQ(atual, C);
    EXPECT_EQ(depoisTopo, QStringList({C, A, B}));
    EXPECT_EQ(depoisRetarda, QStringList({A, C, B}));
    // The positions are listed by order id, not by position: a has 1, b has 3 and c has 2, hence
    // 1,3,2.
    EXPECT_EQ(scalar(QString("SELECT string_agg(ordem_carregamento::text, ',' ORDER BY sequencial_pedido) FROM "
                             "korva_ven.pedido WHERE sequencial_romaneio = %1")
                         .arg(r)),
              "1,3,2");
}

TEST_F(CargaPedidosTest, MovesAreRefusedOnARoutedManifest)
{
    const int a = pedido(r, 1);
    // Gives the first order a neighbour to swap with, so the refusal cannot be put down to the end
    // of the list.
    pedido(r, 2);
    admin(QString("INSERT INTO korva_ven.retorno_roteirizador_pedido (sequencial_pedido) VALUES (%1)").arg(a));
    onPage([&](DetalheView* d) { button(d, "B_RetardarOrdemCarregamento")->click(); });
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Operação não permitida para Romaneios Roteirizados Automaticamente!");
    EXPECT_EQ(scalar(QString("SELECT ordem_carregamento FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(a)), "1");
}

TEST_F(CargaPedidosTest, EmptyPositionsCountAsZeroAndTheSwitchTurnsTheOrder)
{
    const int a = pedido(r, 2);
    const int b = pedido(r, 1);
    const int c = pedido(r, 0);
    // Position 0 is replaced by null to test the empty case. PostgreSQL sorts nulls last when
    // ascending, which would give B, A, C; counted as zero, c comes first instead.
    admin(QString("UPDATE korva_ven.pedido SET ordem_carregamento = NULL WHERE sequencial_pedido = %1").arg(c));
    const QString A = QString::number(a), B = QString::number(b), C = QString::number(c);
    // Switch 0 sorts the positions 0, 1, 2 upwards to C, B, A, and switch 1 turns them round to A,
    // B, C.
    for (const auto& [sw, expected] : {std::pair{0, QStringList{C, B, A}}, std::pair{1, QStringList{A, B, C}}}) {
        admin(QString("UPDATE korva.config_korva SET ordem_carregamento_romaneio = %1").arg(sw));
        QStringList got;
        onPage([&](DetalheView* d) { got = listed(d); });
        EXPECT_EQ(got, expected) << sw;
        // The window is discarded so that the next round opens a new one after the switch has
        // changed.
        F->hide();
        F->free();
        F = nullptr;
    }
}

TEST_F(CargaPedidosTest, ExpedirShowsOnlyForBothPlacesAndWritesTheOrdersPlace)
{
    const int a = pedido(r, 1);
    const int b = pedido(r, 2);
    // With 'M' on the manifest the place is chosen per order and the column shows; with 'L', set
    // further down, it is hidden.
    admin(QString("UPDATE korva_ven.romaneio SET local_expedicao = 'M' WHERE sequencial_romaneio = %1").arg(r));
    bool visible = false;
    onPage([&](DetalheView* d) {
        ui::DataGrid* g = grid(d);
        const int col = g->columnIndex("LOCAL_EXPEDICAO");
        visible = g->column(col).visible;
        g->model()->setData(g->model()->index(0, col), 1, Qt::EditRole);   // "Armazem"
        tick(d, 1);                                                        // a tick writes the place too
        // Row 0 is read back after row 1 was ticked, so the chosen place must outlast a write to
        // another order. The grid shows "Armazem" while the table holds 'A'.
        EXPECT_EQ(g->model()->index(0, col).data().toString(), "Armazem");
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(scalar(QString("SELECT local_expedicao FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(a)), "A");
    // Order b was never given a place by hand; the tick alone stored 'L'.
    EXPECT_EQ(scalar(QString("SELECT local_expedicao FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(b)), "L");

    admin(QString("UPDATE korva_ven.romaneio SET local_expedicao = 'L' WHERE sequencial_romaneio = %1").arg(r));
    F->hide();
    F->free();
    F = nullptr;
    onPage([&](DetalheView* d) { visible = grid(d)->column(grid(d)->columnIndex("LOCAL_EXPEDICAO")).visible; });
    EXPECT_FALSE(visible);
}

TEST_F(CargaPedidosTest, CancelledManifestClosesTheOrderButtons)
{
    pedido(r, 1);
    admin(QString("UPDATE korva_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = %1").arg(r));
    // Both start true, so the expectations fail if the page never opens and the lambda does not
    // run.
    bool any = true, column = true;
    // The steps of onPage are written out because the listing needs its extra argument here, which
    // onPage does not pass.
    openWorkbench();
    listar(today, today, r, true);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        any = false;
        // One enabled button is enough to turn the result true, so all four have to be closed.
        for (const char* n : {"B_RemoverPedido", "B_DetalhesCarga", "B_AdiantarOrdemCarregamento",
                              "B_RetardarOrdemCarregamento"})
            any = any || button(d, n)->isEnabled();
        column = grid(d)->column(grid(d)->columnIndex("MARCAR")).visible;
    });
    EXPECT_FALSE(any);
    EXPECT_FALSE(column);
}

} // namespace korva::test

namespace korva::test {

// The consultation goes through order entry's service with the order, the list's company,
// the order's region and its issue day; an order of a transshipment child too.
TEST_F(CargaPedidosTest, DetalhesOpensTheCurrentOrderThroughOrderEntry)
{
    std::vector<manifests::OrderConsultation> asked;
    manifests::OrderEntryServices s;
    // Stands in for order entry and records each request, so the test can inspect the values
    // without opening another form.
    s.consultOrder = [&](const manifests::OrderConsultation& c) {
        asked.push_back(c);
        return true;
    };
    manifests::setOrderEntryServices(s);
    // The services are set globally, so they are withdrawn even when a failed assertion leaves the
    // test early. The guard is declared after asked and therefore runs before that vector, which
    // the service refers to, is destroyed.
    auto unwire = qScopeGuard([] { manifests::setOrderEntryServices({}); });
    // A transshipment child of r. Its order appears on r's page although it belongs to filho.
    const int filho = addManifest("sequencial_romaneio_mestre, transbordo_carga", QString("%1, 1").arg(r));
    pedido(r, 1);
    const int p = pedido(filho, 2);
    admin(QString("UPDATE korva_ven.pedido SET sequencial_regiao_venda = 7, data_emissao = '2026-03-04 15:30' "
                  "WHERE sequencial_pedido = %1")
              .arg(p));
    onPage([&](DetalheView* d) {
        // The page also holds an order of r itself, so p has to be made current before the click.
        pedidos(d)->locate("SEQUENCIAL_PEDIDO", {db::Value(qint64(p))});
        button(d, "B_DetalhesCarga")->click();
    });
    // Fatal, because the lines below read the first element.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].order, p);
    EXPECT_EQ(asked[0].company, 1);
    EXPECT_EQ(asked[0].salesRegion, 7);
    EXPECT_EQ(asked[0].issueDate, QDateTime(QDate(2026, 3, 4), QTime(15, 30)));   // the order list drops the time
}

TEST_F(CargaPedidosTest, DetalhesRefusesAnEmptyLoad)
{
    bool called = false;
    manifests::OrderEntryServices s;
    // The assignment both marks the call and returns true, so any consultation would be noticed.
    s.consultOrder = [&](const manifests::OrderConsultation&) { return called = true; };
    manifests::setOrderEntryServices(s);
    auto unwire = qScopeGuard([] { manifests::setOrderEntryServices({}); });
    // No order was added to r, so the refusal must come before the service is reached.
    onPage([&](DetalheView* d) { button(d, "B_DetalhesCarga")->click(); });
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Não existem pedidos para serem visualizados!");
    EXPECT_FALSE(called);
}

} // namespace korva::test

// "Adiciona Pedido ao Romaneio" on the real database and the real form: what it does apart
// from the loading dialog (own orders, the list's period, the Marchant split, positions of a
// company without a loading order, the reversal on release, the closing question).
#include "core/framework/NumEdit.h"
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "manifests/adiciona_pedido/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "tests/manifests/adiciona_pedido_fixture.h"
#include "tests/support/find_control.h"
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolButton>

// Cases name only the fields that differ from the defaults (designated initializers).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace korva;
using namespace korva::test;
using namespace korva::manifests::adiciona_pedido;

namespace {

// Opens the real form over the fixture's orders and works it through its controls, then checks
// grids, messages and tables. Tests create their orders and adjust contexto before calling abre().
class SemOrdemForm : public AdicionaPedidoTest {
protected:
    void SetUp() override
    {
        AdicionaPedidoTest::SetUp();
        contexto.empresa = 2;
        contexto.filtro = "R";
        contexto.regiao = "0";
        contexto.data = contexto.dataFinal = today.addDays(-60);   // the period edits: not what the dialog reads
        contexto.dataPesquisa = today.addDays(-7);                 // the list's last search
        contexto.dataPesquisaFinal = today;
        // Answers true for any order, so the freight type plays no part in these tests.
        contexto.validaTipoFrete = [](qint64) { return true; };
    }
    void TearDown() override
    {
        // The form is destroyed first, so that it is gone when the base class takes its own setup
        // down.
        F.reset();
        AdicionaPedidoTest::TearDown();
    }
    void abre()
    {
        // Can be called again within a test. The new form is created before the old one is
        // released, so both exist for a moment.
        F.reset(ui::Form::create<TF_AdicionaPedidoRomaneio>(contexto));
        F->show();
    }
    // Finds a control of the form by object name; the default type suits the buttons, other
    // controls name theirs.
    template <class T = QToolButton>
    T* c(const char* nome) const { return control<T>(F.get(), nome); }
    ui::DataGrid* grade(const char* nome) const { return c<ui::DataGrid>(nome); }
    void seleciona(std::initializer_list<int> pedidos, const char* g = "DBGrid1")
    {
        // Replaces the selection with the rows of the given orders. Rows are selected in grid
        // order, whatever the order of the arguments, and an order missing from the grid is passed
        // over silently. Record r of the query is taken to be row r of the grid.
        ui::DataGrid* grid = grade(g);
        db::Query* q = grid->query();
        grid->clearSelection();
        for (int r = 0; r < q->recordCount(); ++r)
            if (std::find(pedidos.begin(), pedidos.end(), q->valueAt(r, q->fieldByName("SEQUENCIAL_PEDIDO").index()).toInt())
                != pedidos.end())
                grid->selectionModel()->select(grid->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<int> pedidosEm(const char* g) const
    {
        // A query that is not open gives an empty list instead of being read.
        QList<int> r;
        db::Query* q = grade(g)->query();
        if (q->active())
            for (int i = 0; i < q->recordCount(); ++i)
                r << q->valueAt(i, q->fieldByName("SEQUENCIAL_PEDIDO").index()).toInt();
        return r;
    }
    // "pedido:ordem" of the manifest's orders by position.
    QString posicoes(const QString& romaneio) const
    {
        // Orders sharing a position are sorted by key, so the text is stable. An order with a NULL
        // position drops out, because the concatenation is NULL and string_agg skips it. The key
        // is pasted into the SQL, so an empty one leaves the condition incomplete; check it first.
        return scalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento, ',' ORDER BY ordem_carregamento,"
                      " sequencial_pedido) FROM korva_ven.pedido WHERE sequencial_romaneio = " + romaneio);
    }
    QString romaneioDe(int pedido) const
    {
        // An order on no manifest gives an empty string, which the tests use to tell that it
        // stayed out.
        return scalar(QStringLiteral("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(pedido));
    }

    ContextoLista contexto;
    ui::FormPtr<TF_AdicionaPedidoRomaneio> F;
};

TEST_F(SemOrdemForm, AbreNoPeriodoDaPesquisaComOsProprios)
{
    // Created first, so it has the lower key, but with the higher value: key order and value order
    // come out opposite, which makes the sort below visible.
    const int meu = pedido({.diasEmissao = 3, .valor = 20});
    const int doVendedor = pedido({.usuario = "VENDEDOR", .valor = 5});
    const int foraDaPesquisa = pedido({.diasEmissao = 30});
    const int naoFechado = pedido({.fechado = 0});
    (void)foraDaPesquisa, (void)naoFechado;
    admin("UPDATE korva_rh.funcionario SET visualizar_pedidos = 1");
    abre();
    EXPECT_EQ(F->windowTitle(), "Adiciona Pedido ao Romaneio");
    EXPECT_EQ(F->objectName(), "F_AdicionaPedidoRomaneio");
    EXPECT_TRUE(c("b_enviar") != nullptr);
    EXPECT_FALSE(c("b_Remove")->isEnabled());
    EXPECT_FALSE(c("b_Remove_Todos")->isEnabled());
    auto* meus = c<QCheckBox>("chkMeusPedidos");
    EXPECT_EQ(meus->text(), "Visualizar Somente  meus Pedidos");
    EXPECT_TRUE(meus->isEnabled());
    // The order issued 30 days ago is missing although the period edits go back 60: the last
    // search, 7 days back, decides. The open order is missing as well.
    EXPECT_EQ(pedidosEm("DBGrid1"), (QList<int>{meu, doVendedor}));
    EXPECT_EQ(grade("DBGrid1")->column(5).caption, "Nome Fantasia");
    EXPECT_EQ(grade("DBGrid1")->column(12).caption, "Tipo Comissão");

    // A title click sorts the order list by that column (value: 50.00 before 200.00).
    emit grade("DBGrid1")->titleClicked(3);
    EXPECT_EQ(pedidosEm("DBGrid1"), (QList<int>{doVendedor, meu}));
    meus->click();
    EXPECT_EQ(pedidosEm("DBGrid1"), QList<int>{meu});
    meus->click();
    // Ticking and unticking the box reads the list again, and it comes back in key order, not in
    // the order of the title click.
    EXPECT_EQ(pedidosEm("DBGrid1"), (QList<int>{meu, doVendedor}));

    // A user who sees only his own orders cannot untick the box.
    contexto.visualizaPedidosUsuario = 1;
    // The form is opened anew because the restriction is part of the context it is created with.
    abre();
    EXPECT_TRUE(c<QCheckBox>("chkMeusPedidos")->isChecked());
    EXPECT_FALSE(c<QCheckBox>("chkMeusPedidos")->isEnabled());
    EXPECT_EQ(pedidosEm("DBGrid1"), QList<int>{meu});
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(SemOrdemForm, MarchantSeparadosDoRomaneio)
{
    const int m1 = pedido({.cliente = 1061, .representante = 2});
    const int m2 = pedido({.cliente = 1061, .representante = 2});
    const int outro = pedido({});
    abre();
    // Two Marchant orders alone: refused, nothing written.
    seleciona({m1, m2});
    // The selection holds nothing that can go on a shared manifest, so the add stops before
    // creating one.
    c("b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.romaneio"), "0");

    // With another order: the other goes on, the two are named.
    seleciona({m1, m2, outro});
    // The message lists the refused orders by key, while the remaining one creates the manifest
    // and appears in the second grid.
    c("b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].message.text,
              QStringLiteral(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: "
                             "%1, %2, não serão incluidos no romaneio!")
                  .arg(m1)
                  .arg(m2));
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Information);
    const QString r = romaneioDe(outro);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(romaneioDe(m1), "");
    EXPECT_EQ(pedidosEm("DBGrid2"), QList<int>{outro});

    // ">>" into the shown manifest: the Marchant orders stay out again, and are named.
    c("b_Adiciona_Todos")->click();
    // Just the two Marchant orders are left in the first grid, so this add moves nothing and adds
    // exactly one message.
    ASSERT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(romaneioDe(m1), "");
    EXPECT_EQ(romaneioDe(m2), "");
}

TEST_F(SemOrdemForm, RomaneioComMarchantNaoRecebeNada)
{
    const int m = pedido({.cliente = 1061, .representante = 2});
    const int a = pedido({}), b = pedido({});
    abre();
    // A Marchant order selected alone is accepted without a message and gets a manifest of its
    // own.
    seleciona({m});
    c("b_Adiciona")->click();
    ASSERT_TRUE(dialogs->shown.empty());
    const QString r = romaneioDe(m);
    ASSERT_FALSE(r.isEmpty());
    // Both ways of adding are tried on ordinary orders while that manifest is shown. Each is
    // refused with its own message, hence two in all.
    seleciona({a});
    c("b_Adiciona")->click();
    c("b_Adiciona_Todos")->click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    for (const auto& s : dialogs->shown) {
        EXPECT_EQ(s.message.text, "O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
        EXPECT_EQ(s.message.kind, ui::MsgKind::Information);
    }
    EXPECT_EQ(romaneioDe(a), "");
    EXPECT_EQ(romaneioDe(b), "");
}

TEST_F(SemOrdemForm, PosicoesSemOrdemDeCarregamento)
{
    const int a = pedido({}), b = pedido({}), c1 = pedido({}), d = pedido({}), e = pedido({});
    abre();
    // The add that creates the manifest: 1 and 2; then ">" after them; ">>" appends the rest.
    seleciona({b, a});
    this->c("b_Adiciona")->click();
    const QString r = romaneioDe(a);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(posicoes(r), QStringLiteral("%1:1,%2:2").arg(a).arg(b));
    seleciona({c1});
    this->c("b_Adiciona")->click();
    EXPECT_EQ(posicoes(r), QStringLiteral("%1:1,%2:2,%3:3").arg(a).arg(b).arg(c1));
    this->c("b_Adiciona_Todos")->click();
    EXPECT_EQ(posicoes(r), QStringLiteral("%1:1,%2:2,%3:3,%4:4,%5:5").arg(a).arg(b).arg(c1).arg(d).arg(e));
    EXPECT_TRUE(this->c("b_enviar")->isEnabled());
    // Five orders of 10 KG each, written with three decimals after a comma.
    EXPECT_EQ(c<QLabel>("Label4")->text(), "5");
    EXPECT_EQ(c<QLabel>("Label5")->text(), "50,000 KG");
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();

    // Released with the company's delivery order: the positions reversed.
    this->c("b_enviar")->click();
    // With five orders, position p becomes 6 - p: a goes from 1 to 5, c1 stays at 3.
    EXPECT_EQ(posicoes(r), QStringLiteral("%1:1,%2:2,%3:3,%4:4,%5:5").arg(e).arg(d).arg(c1).arg(b).arg(a));
    EXPECT_EQ(scalar("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = " + r), "1");
}

TEST_F(SemOrdemForm, ManifestoEscolhidoContinuaDepoisDoMaior)
{
    // The permission is set both in the employee table and in the context handed to the form.
    admin("UPDATE korva_rh.funcionario SET alterar_pedidos = 1");
    contexto.alterarPedidos = 1;
    admin("INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, usuario_visto,"
          " sequencial_regiao_venda) VALUES (950, 2, korva.sysdate(), korva.sysdate(), 'KORVA_APP', 1)");
    // One order at position 4 leaves a gap on purpose: the next position is the highest plus one,
    // 5, where counting the orders would give 2.
    const int antigo = pedido({});
    admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = 950, ordem_carregamento = 4"
                         " WHERE sequencial_pedido = %1").arg(antigo));
    const int a = pedido({}), b = pedido({});
    abre();
    // Answers and handlers are queued before the click, because the dialogs open and finish while
    // the click is being handled.
    dialogs->answers.push_back(ui::No);   // not a new manifest: the picker
    // Types manifest 950 into the picker and confirms it. A dialog of another kind is cancelled,
    // so an unexpected one cannot pass for the picker.
    dialogs->modalHandlers.push_back([](QDialog* d) {
        auto* picker = dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio*>(d);
        if (!picker)
            return int(ui::mrCancel);
        picker->NumEdit1->setValue(950.0);
        picker->B_Sair->click();
        return int(ui::mrOk);
    });
    c("b_Adiciona_Todos")->click();
    EXPECT_EQ(posicoes("950"), QStringLiteral("%1:4,%2:5,%3:6").arg(antigo).arg(a).arg(b))
        << dialogs->texts().join("|").toStdString();
}

TEST_F(SemOrdemForm, FecharPerguntaEnviarOuRetirar)
{
    // The same three orders go through three rounds: taken off, partly kept by a lot row, and
    // released.
    const int a = pedido({}), b = pedido({}), lote = pedido({});
    abre();
    c("b_Adiciona_Todos")->click();
    const QString r = romaneioDe(a);
    ASSERT_FALSE(r.isEmpty());
    // No: the orders come off and the user's emptied manifest is deleted.
    dialogs->answers.push_back(ui::No);
    // Closing asks the question; the queued answer is used up by it, so each close below needs an
    // answer of its own.
    F->close();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, "Deseja enviar o romaneio gerado para expedição ?");
    EXPECT_EQ(romaneioDe(a), "");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = " + r), "0");
    EXPECT_FALSE(F->isVisible());

    // An order already being dispatched (lot rows) stays on its manifest; the others come off.
    abre();
    c("b_Adiciona_Todos")->click();
    // Kept to show that the order with the lot row remains on this very manifest.
    const QString r2 = romaneioDe(lote);
    admin(QStringLiteral("INSERT INTO korva_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, lote, quantidade)"
                         " SELECT 1, sequencial_item_pedido, 'L1', 1 FROM korva_ven.item_pedido WHERE sequencial_pedido = %1")
              .arg(lote));
    F->ReposicionaRegistro();   // the panel shows the lot row
    dialogs->answers.push_back(ui::No);
    F->close();
    EXPECT_EQ(romaneioDe(lote), r2);
    EXPECT_EQ(romaneioDe(b), "");
    EXPECT_FALSE(F->isVisible());

    // Yes releases the manifest; a company without sales parameters refuses and stays open.
    admin("DELETE FROM korva_ven.item_pedido_lote");
    // Puts the three orders back in the first grid for the last round. The lot row was deleted
    // first, or it would still hold its order.
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, ordem_carregamento = 0");
    abre();
    c("b_Adiciona_Todos")->click();
    const QString r3 = romaneioDe(a);
    admin("DELETE FROM korva_ven.parametros WHERE codigo_empresa = 2");
    // Messages pile up over the whole test, so the next close is measured from here: the question
    // and then the warning make two.
    const size_t antes = dialogs->shown.size();
    dialogs->answers.push_back(ui::Yes);
    F->close();
    ASSERT_EQ(dialogs->shown.size(), antes + 2);
    EXPECT_EQ(dialogs->shown.back().message.text,
              "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ");
    EXPECT_EQ(dialogs->shown.back().message.kind, ui::MsgKind::Warning);
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(scalar("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = " + r3), "0");
    // With the parameters back but the delivery order off, the same form can be released on a
    // second close. The positions then stay 1, 2, 3 instead of being reversed.
    admin("INSERT INTO korva_ven.parametros (codigo_empresa, utiliza_ordem_entrega) VALUES (2, 0)");
    dialogs->answers.push_back(ui::Yes);
    F->close();
    EXPECT_EQ(scalar("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = " + r3), "1");
    EXPECT_EQ(posicoes(r3), QStringLiteral("%1:1,%2:2,%3:3").arg(a).arg(b).arg(lote));
    EXPECT_FALSE(F->isVisible());
}

} // namespace

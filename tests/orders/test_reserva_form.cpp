// The item entry's " Reservas " group and its two dialogs wired (offscreen), and the item's sales
// order and slaughter destination: pallets of 12 and 12 for an item of 20 ("Faltam:" 08 after the
// first, "0" after both), a box found by its number and reserved, then deleted; a box taken
// meanwhile named; "Desativar Validação da Ordem de Venda"; the sales-order search; the
// destination's check.
#include "core/framework/C_PesquisaGlobal5.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "orders/items/reserva_paginas.h"
#include "orders/items/reserva_sql.h"
#include "tests/framework/ui_keys.h"
#include "tests/orders/item_entrada_form_fixture.h"
#include "tests/orders/reserva_fixture.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoDetalheProduto;

namespace {

// Each test opens item 1 with a quantity of 20 against two pallets of 12 boxes, so neither pallet
// covers the item alone and both together exceed it. A box's key is its pallet's number times 100
// plus its position: 3205 is the fifth box of pallet 32.
class ReservaForm : public test::ItemEntryForm {
protected:
    void SetUp() override
    {
        ItemEntryForm::SetUp();
        // The base SetUp has already created the item and the employee updated here. Pallet 32
        // goes to address 15, so the two pallets show different addresses in the grids.
        admin("UPDATE korva_ven.item_pedido SET quantidade = 20 WHERE sequencial_item_pedido = 1;"
              "UPDATE korva_rh.funcionario SET visualiza_criterio_expedicao = 1, permite_desativar_validacao = 1;" +
              test::estoqueReserva() + test::pallet(31, 12) + test::pallet(32, 12, 15));
    }
    // Opens item 1 of order 101 in the item entry; `f` runs while it shows.
    void abreItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& f) { ItemEntryForm::abreItem(false, f); }
    template <typename T = QWidget>
    static T* c(QWidget* f, const char* nome) { return test::control<T>(f, nome); }
    static QString texto(QWidget* f, const char* label) { return c<QLabel>(f, label)->text(); }
    // The rows of a dialog's or the form's grid: the values of one column.
    static QStringList coluna(db::Query* q, const char* campo)
    {
        // Reads by row number and leaves the current row alone, so checking a grid doesn't change
        // which row a later delete acts on.
        QStringList r;
        for (int i = 0; i < q->recordCount(); ++i)
            r << q->valueAt(i, q->fieldByName(campo).index()).toString();
        return r;
    }
    // Ticks the dialog's rows whose `campo` is in `valores`.
    static void marca(orders::items::ReservaSelecao* d, const char* campo, const QStringList& valores)
    {
        db::Query& q = *d->Q_Selecao;
        for (int i = 0; i < q.recordCount(); ++i)
            if (valores.contains(q.valueAt(i, q.fieldByName(campo).index()).toString())) {
                // valueAt counts rows from 0 and setRecNo from 1, hence the + 1. The row has to be
                // current before edit, and post stores the tick before the loop moves on.
                q.setRecNo(i + 1);
                q.edit();
                q.fieldByName("SELECIONADO").setAsString("1");
                q.post();
            }
    }
};

TEST_F(ReservaForm, PalletsOfTwelveForAnItemOfTwentyLeaveEightThenNothing)
{
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_EQ(texto(&f, "lbTotalItem"), "20");
        EXPECT_EQ(texto(&f, "lbFaltam"), "20");
        QStringList vistos;
        // The click on the reserve button doesn't return until the dialog is closed, so what
        // happens inside the dialog is queued beforehand. Values needed afterwards, such as
        // `vistos`, are carried out by reference.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaPallet*>(d);
            EXPECT_NE(p, nullptr);
            EXPECT_EQ(p->windowTitle(), "Detalhe - Seleção de Pallet");
            EXPECT_EQ(c<QToolButton>(p, "B_Grava")->text(), "&Reservar");
            EXPECT_FALSE(c<QToolButton>(p, "B_Novo")->isVisible());
            EXPECT_EQ(c<QPushButton>(p, "B_Pesquisa")->text(), "&Pesquisar Pallet");
            // Two columns in one list: the pallet numbers first, then their free boxes, which
            // gives 31, 32, 12, 12.
            vistos = coluna(p->Q_Selecao, "ID_PALLET") + coluna(p->Q_Selecao, "DISPONIVEL");
            marca(p, "ID_PALLET", {"31"});
            // The confirmation is asked during the click below, so its answer has to be waiting by
            // then.
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();
            EXPECT_EQ(dialogs->last()->text, "Deseja incluir os Pallet's selecionados na reserva?");
            EXPECT_FALSE(p->isVisible());
            return p->result();
        });
        f.btnReservaPallet->click();
        EXPECT_EQ(vistos, QStringList({"31", "32", "12", "12"}));
        // 20 - 12 leaves 8, shown with two digits. Once nothing is missing the label is a plain 0.
        EXPECT_EQ(texto(&f, "lbFaltam"), "08");
        EXPECT_EQ(coluna(f.Q_ReservaPallet, "ID_PALLET"), QStringList({"31"}));
        EXPECT_EQ(coluna(f.Q_ReservaPallet, "QTDE") + coluna(f.Q_ReservaPallet, "QUANTIDADE_RESERVADA"),
                  QStringList({"12", "12"}));
        EXPECT_EQ(coluna(f.Q_ReservaPallet, "CAMARA") + coluna(f.Q_ReservaPallet, "ENDERECO"),
                  QStringList({"CAMARA 1", "RUA A-01"}));
        // the rest: "Selecionar Todos" ticks pallet 32, which gives 8 of its 12
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaPallet*>(d);
            // Pallet 31 is now reserved and no longer offered, so selecting all can tick only
            // pallet 32.
            EXPECT_EQ(coluna(p->Q_Selecao, "ID_PALLET"), QStringList({"32"}));
            c<QPushButton>(p, "b_SelecionarTodos")->click();
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();
            return p->result();
        });
        f.btnReservaPallet->click();
        // The second pallet has 12 free boxes but the item lacks only 8, so 8 are reserved and the
        // total stays at 20.
        EXPECT_EQ(coluna(f.Q_ReservaPallet, "QUANTIDADE_RESERVADA"), QStringList({"12", "8"}));
        EXPECT_EQ(texto(&f, "lbFaltam"), "0");
        // deleting the first gives its 12 back
        dialogs->answers.push_back(ui::Yes);
        // The delete acts on the grid's current row, here pallet 31. The 8 of pallet 32 remain, so
        // 20 - 8 = 12 are missing again.
        f.btnExcluiReservaPallet->click();
        EXPECT_EQ(dialogs->last()->text, "Deseja excluir o Pallet da reserva?");
        EXPECT_EQ(texto(&f, "lbFaltam"), "12");
    });
    // Read after the item entry has closed, to show that reserving and deleting were stored by
    // themselves.
    EXPECT_EQ(adminScalar("SELECT string_agg(id_pallet || '=' || quantidade_reservada, ' ') FROM korva_ven.item_reserva_pallet"),
              "32=8") << "reservations stay whatever becomes of the item's save";
}

TEST_F(ReservaForm, ABoxFoundByItsNumberIsReservedThenDeleted)
{
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaCaixa*>(d);
            EXPECT_NE(p, nullptr);
            EXPECT_EQ(p->windowTitle(), "Detalhe - Seleção de Caixas");
            // Two pallets of 12 boxes, all free at this point.
            EXPECT_EQ(p->Q_Selecao->recordCount(), 24);
            auto* busca = c<QLineEdit>(p, "Word_Search");
            test::focus(busca);
            test::typeText(busca, "3205");
            // Return in the search field must run the search and not close the dialog or reserve
            // anything, which is why the dialog is checked to be still visible.
            test::keyClick(busca, Qt::Key_Return);   // searches; the dialog stays
            EXPECT_TRUE(p->isVisible());
            // The search matches part of the number, so 3205 finds 003205 without its leading
            // zeros.
            EXPECT_EQ(coluna(p->Q_Selecao, "NUMERO_CAIXA"), QStringList({"003205"}));
            // Ticking and then clearing the one row found leaves nothing selected. The
            // confirmation is still answered with yes, and the form's grid must stay empty.
            c<QPushButton>(p, "b_SelecionarTodos")->click();
            c<QPushButton>(p, "b_DesmarcarTodos")->click();
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();   // nothing ticked: nothing reserved
            return p->result();
        });
        f.btnReservaCaixa->click();
        EXPECT_EQ(f.Q_ReservaCaixa->recordCount(), 0);
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaCaixa*>(d);
            p->Word_Search->setText("3205");
            // Calls the search handler directly; the way through the keyboard was covered by the
            // first dialog.
            p->B_PesquisaClick();
            // With the search in force, selecting all reaches just the box found. Otherwise more
            // than one box would be reserved and the missing amount below would not be 19.
            c<QPushButton>(p, "b_SelecionarTodos")->click();
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();
            EXPECT_EQ(dialogs->last()->text, "Deseja incluir as Caixas selecionados na reserva?");
            return p->result();
        });
        f.btnReservaCaixa->click();
        EXPECT_EQ(coluna(f.Q_ReservaCaixa, "ID_LOTE_ENTRADA") + coluna(f.Q_ReservaCaixa, "ID_PALLET") +
                      coluna(f.Q_ReservaCaixa, "ENDERECO"),
                  QStringList({"3205", "32", "RUA A-02"}));
        EXPECT_EQ(texto(&f, "lbFaltam"), "19");
        dialogs->answers.push_back(ui::Yes);
        f.btnExcluiReservaCaixa->click();
        EXPECT_EQ(dialogs->last()->text, "Deseja excluir a Caixa da reserva?");
        EXPECT_EQ(f.Q_ReservaCaixa->recordCount(), 0);
        EXPECT_EQ(texto(&f, "lbFaltam"), "20");
    });
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.item_reserva_caixa"), "0");
}

// The box dialog reads its first page at once and the rest after the last box read: for every
// size of the first page, the first page is the whole list's head and both together the whole
// list, in its order, also where boxes tie on production date across addresses (one without a
// description, which sorts last).
TEST_F(ReservaForm, TheBoxDialogsPagesMakeTheWholeListInItsOrder)
{
    // Moves the 12 boxes whose key divides by 3 to one shared, older date, so they head the list
    // and tie with each other. Address 16 has no description, which puts a null into the sort and
    // into the point where one page ends and the next begins.
    admin("INSERT INTO korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, descricao, id_camara, codigo_almoxarifado)"
          " VALUES (16, NULL, 1, 1);" +
          test::pallet(33, 12, 16) +
          "UPDATE korva_pcp.lote_entrada SET data_producao = date_trunc('day', localtimestamp) - interval '5 days'"
          " WHERE id_lote_entrada % 3 = 0;");
    // The reference is the same list read by a plain query without pages, so the dialog is
    // compared with the statement's own order.
    db::Query inteira(nullptr, QStringLiteral("Data_Base"));
    inteira.setSql(orders::items::sql::caixasLivres());
    inteira.paramByName("SEQUENCIAL_PRODUTO").setValue(db::Value(1));
    inteira.open();
    const QStringList todas = coluna(&inteira, "ID_LOTE_ENTRADA");
    // Stops here if the data is not as planned, since the comparisons below would then prove
    // nothing about ties.
    ASSERT_EQ(todas.size(), 36);
    // the tie of every third box, by address ("RUA A-01", "RUA A-02", none), then by key
    ASSERT_EQ(todas.mid(0, 12), QStringList({"3102", "3105", "3108", "3111", "3201", "3204", "3207", "3210", "3303",
                                             "3306", "3309", "3312"}));

    ui::FormPtr<orders::TF_DigitacaoPedidoDetalheReservaCaixa> d(
        ui::Form::create<orders::TF_DigitacaoPedidoDetalheReservaCaixa>(nullptr));
    // The first page ends inside the tie for 1, 2, 3 and 5, exactly at its end for 12, and after
    // it for 17. 35 leaves one box for the rest, 36 leaves none, and 50 asks for more than there
    // are.
    for (int n : {1, 2, 3, 5, 12, 17, 35, 36, 50}) {
        SCOPED_TRACE(n);
        // The page source has to be set before abre, which reads the first page through it. The
        // same dialog serves all sizes, so abre must also replace the rows of the previous round.
        d->Q_Selecao->paging.source = std::make_shared<orders::items::PaginasCaixas>(n);
        d->abre(db::Value(1));
        EXPECT_EQ(coluna(d->Q_Selecao, "ID_LOTE_ENTRADA"), todas.mid(0, n));
        // Reads what the first page left. A box skipped, repeated or out of place where the pages
        // meet would make the list differ from the reference.
        d->Q_Selecao->fetchAll();
        EXPECT_EQ(coluna(d->Q_Selecao, "ID_LOTE_ENTRADA"), todas);
    }
}

// "Selecionar Todos" on a first page ticks every free box, the ones not read yet too, and
// "&Reservar" reserves them all.
TEST_F(ReservaForm, SelectAllOnTheFirstPageReservesEveryFreeBox)
{
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaCaixa*>(d);
            // The dialog came up with its own page size. Setting pages of 5 and opening the list
            // again makes sure that 19 of the 24 boxes are still unread when all are selected.
            p->Q_Selecao->paging.source = std::make_shared<orders::items::PaginasCaixas>(5);
            p->abre(db::Value(1));
            EXPECT_EQ(p->Q_Selecao->recordCount(), 5);
            c<QPushButton>(p, "b_SelecionarTodos")->click();
            // The list now has 24 rows, all ticked, so the button read the remaining boxes before
            // marking them.
            EXPECT_EQ(coluna(p->Q_Selecao, "SELECIONADO"), QStringList(24, "1"));
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();
            return p->result();
        });
        f.btnReservaCaixa->click();
        EXPECT_EQ(f.Q_ReservaCaixa->recordCount(), 24);
    });
    // Distinct keys are counted, so a box stored twice would not hide a missing one. The range
    // takes in both pallets, from 3101 to 3112 and from 3201 to 3212.
    EXPECT_EQ(adminScalar("SELECT count(DISTINCT id_lote_entrada) FROM korva_ven.item_reserva_caixa"
                          " WHERE sequencial_item_pedido = 1 AND id_lote_entrada BETWEEN 3101 AND 3212"),
              "24");
}

// Another user reserved one of the ticked boxes while the dialog was open: the others are
// reserved and the taken one is named.
TEST_F(ReservaForm, ABoxTakenWhileTheDialogWasOpenIsNamed)
{
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<orders::TF_DigitacaoPedidoDetalheReservaCaixa*>(d);
            marca(p, "NUMERO_CAIXA", {"003101", "003102", "003103"});
            // Has to come after the ticks and before the save: the dialog still shows 3102 as
            // free, and the reservation itself must find out that item 2 now holds it.
            admin("INSERT INTO korva_ven.item_reserva_caixa (sequencial_item_pedido, id_lote_entrada) VALUES (2, 3102)");
            dialogs->answers.push_back(ui::Yes);
            c<QToolButton>(p, "B_Grava")->click();
            return p->result();
        });
        f.btnReservaCaixa->click();
        EXPECT_EQ(coluna(f.Q_ReservaCaixa, "ID_LOTE_ENTRADA"), QStringList({"3101", "3103"}));
        // One message is the confirmation and the other the warning. This check has to stop the
        // test, because the lines below read the second entry.
        ASSERT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Warning);
        EXPECT_TRUE(dialogs->shown[1].message.text.endsWith("\r\n003102")) << dialogs->shown[1].message.text.toStdString();
        // Two of the three ticked boxes were reserved, so 20 - 2 = 18. The box held by item 2
        // doesn't count for this item.
        EXPECT_EQ(texto(&f, "lbFaltam"), "18");
    });
}

TEST_F(ReservaForm, SalesOrderSwitchSearchAndSlaughterDestination)
{
    // Sales order 6 contains only product 99, so it must not be offered even though the item
    // currently points to it. The three destinations cover a null, a 0 and a 1 in the active flag.
    admin("UPDATE korva_ven.produto SET tipo_classificacao = 'CCO';"
          "INSERT INTO korva_ven.ordem_venda (id_ordem_venda, descricao) VALUES (5, 'CONTRATO CINCO'), (6, 'CONTRATO SEIS');"
          "INSERT INTO korva_ven.ordem_venda_item (id_ordem_venda, sequencial_produto) VALUES (5, 1), (6, 99);"
          "INSERT INTO korva_pec.destino_abate (id_destino_abate, descricao, sigla, ativo)"
          " VALUES (1, 'EUROPA', 'UE', NULL), (2, 'CHINA', 'CN', 0), (3, 'CHILE', 'CL', 1);"
          "UPDATE korva_ven.item_pedido SET id_ordem_venda = 6 WHERE sequencial_item_pedido = 1");
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        EXPECT_TRUE(f.pnlDesativarValidacaoOrdemVenda->isVisible());
        EXPECT_TRUE(f.destinoAbate->isVisible());
        EXPECT_TRUE(f.DBEdit9->isEnabled());
        // only the sales orders of the item's product are offered
        QStringList oferecidos;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<framework::TF_PesquisaGlobal5*>(d);
            oferecidos = coluna(p->Query, "Código") + coluna(p->Query, "Descrição");
            // Places the search on sales order 5 through the name of its first column, so that OK
            // takes that row.
            EXPECT_TRUE(p->Query->locate(p->Query->field(0).fieldName(), {db::Value(5)}));
            p->B_OK->click();
            return int(ui::mrNone);
        });
        f.b_OrdemVenda->click();
        EXPECT_EQ(oferecidos, QStringList({"5", "CONTRATO CINCO"}));
        // Picking the order in the search also fills in its description, replacing what belonged
        // to order 6.
        EXPECT_EQ(f.MainTable->fieldByName("DESC_ORDEM_VENDA").asString(), "CONTRATO CINCO");
        // switching the validation off clears and locks the sales order; on again unlocks it
        f.DBCheckBox2->click();
        EXPECT_EQ(f.MainTable->fieldByName("DESATIVAR_CONTRATO").asString(), "1");
        // Both the key and the description are emptied, so no sales order stays on the item while
        // its validation is off.
        EXPECT_TRUE(f.MainTable->fieldByName("ID_ORDEM_VENDA").isNull());
        EXPECT_TRUE(f.MainTable->fieldByName("DESC_ORDEM_VENDA").isNull());
        EXPECT_FALSE(f.DBEdit9->isEnabled());
        EXPECT_FALSE(f.b_OrdemVenda->isEnabled());
        f.DBCheckBox2->click();
        EXPECT_TRUE(f.DBEdit9->isEnabled());
        EXPECT_TRUE(f.b_OrdemVenda->isEnabled());
        // destinations: an inactive one is refused and cleared, a null state counts as active
        struct Caso { const char* codigo; bool aceito; const char* descricao; } casos[] = {
            {"2", false, ""}, {"1", true, "EUROPA"}, {"3", true, "CHILE"}, {"", true, ""},
        };
        for (const Caso& k : casos) {
            // Forgets the messages of the previous case, so an accepted code can be checked by the
            // absence of any message.
            dialogs->reset();
            test::focus(f.dbedtDestinoAbate);
            f.dbedtDestinoAbate->selectAll();
            if (*k.codigo)
                test::typeText(f.dbedtDestinoAbate, k.codigo);
            else
                test::keyClick(f.dbedtDestinoAbate, Qt::Key_Delete);
            // Leaving the field is what starts the check. DBEdit9 has to be enabled to take the
            // focus, and the second click on the switch above saw to that.
            test::focus(f.DBEdit9);
            if (k.aceito) {
                EXPECT_TRUE(dialogs->shown.empty()) << k.codigo;
                // The last case deletes the code after CHILE was accepted, so the empty
                // description also shows that the old one is not left behind.
                EXPECT_EQ(f.MainTable->fieldByName("DESCRICAO_DESTINO_ABATE").asString(), k.descricao) << k.codigo;
            } else {
                EXPECT_EQ(dialogs->texts(), QStringList{"Destino Abate não cadastrado ou inativo!"});
                EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
                EXPECT_TRUE(f.MainTable->fieldByName("ID_DESTINO_ABATE").isNull());
                // The refused code comes first among the cases, so the ones after it also show
                // that the field accepts a new entry after a refusal.
                EXPECT_EQ(f.focusWidget(), f.dbedtDestinoAbate) << "the exit aborts";
            }
        }
    });
}

TEST_F(ReservaForm, AShippedItemLocksItsSalesOrderAndDestinationButNotTheSwitch)
{
    // The row linking box 3101 to the item is what puts the item in expedition and locks its
    // fields. The item gets sales order 5 directly, so there is a value that could be lost.
    admin("UPDATE korva_ven.produto SET tipo_classificacao = 'CCO';"
          "UPDATE korva_ven.item_pedido SET id_ordem_venda = 5 WHERE sequencial_item_pedido = 1;"
          "INSERT INTO korva_ven.item_pedido_lote (sequencial_item_pedido, id_lote_entrada) VALUES (1, 3101)");   // in expedition
    abreItem([&](TF_DigitacaoPedidoDetalheProduto& f) {
        EXPECT_FALSE(f.DBEdit9->isEnabled());
        EXPECT_FALSE(f.b_OrdemVenda->isEnabled());
        EXPECT_FALSE(f.dbedtDestinoAbate->isEnabled());
        EXPECT_FALSE(f.btnDestinoAbate->isEnabled());
        EXPECT_TRUE(f.DBCheckBox2->isEnabled());
        // Unlike on an item not yet shipped, where the switch empties the sales order, here order
        // 5 has to survive the click.
        f.DBCheckBox2->click();   // only the flag changes
        EXPECT_EQ(f.MainTable->fieldByName("DESATIVAR_CONTRATO").asString(), "1");
        EXPECT_EQ(f.MainTable->fieldByName("ID_ORDEM_VENDA").asString(), "5");
    });
}

} // namespace

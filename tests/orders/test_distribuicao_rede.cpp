// The chain-store distribution against the database and on the order detail (offscreen): the
// grid's statement, the completion of the rows, the checked and committed quantities, the
// store picker and its confirmation, whole and under a concurrent confirmation.
#include "orders/detalhe/distribuicao/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_sql.h"
#include "orders/detalhe/distribuicao/grade_distribuicao.h"
#include "orders/lista/consulta_pedido.h"
#include "platform/ui/data_grid.h"
#include "tests/orders/order_fixture.h"
#include "tests/support/pg_session.h"
#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalhe;
using orders::TF_DigitacaoPedidoDetalhesRedeLojas;
using orders::distribuicao::kClienteBloqueado;
using orders::distribuicao::kLimiteLojas;
using orders::distribuicao::kTotalExcedido;

namespace {

class DistribuicaoRede : public test::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Order 101 (client 7, head office '11.222.333/0001-81') open and distributed; its chain:
        // stores 301 to 304 (304 blocked since its latest entry), client 8 of no chain.
        admin(R"SQL(
UPDATE korva_ven.pedido SET fechado = 0, distribuicao_rede = 1 WHERE sequencial_pedido = 101;
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, cgc_matriz) VALUES
  (301, 'C LOJA CENTRO LTDA', 'SUPERMERCADO CENTRO', '11.222.333/0002-01', '11.222.333/0001-81'),
  (302, 'A LOJA NORTE LTDA', 'NORTE', '11.222.333/0003-01', '11.222.333/0001-81'),
  (303, 'B LOJA SUL LTDA', 'SUL', '11.222.333/0004-01', '11.222.333/0001-81'),
  (304, 'D LOJA BLOQUEADA LTDA', 'BLOQUEADA', '11.222.333/0005-01', '11.222.333/0001-81');
INSERT INTO korva_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, tipo, codigo_cliente) VALUES
  (1, '2024-01-01', 'D', 304), (3, '2024-02-01', 'D', 304), (2, '2024-02-01', 'B', 304),
  (4, '2024-01-01', 'B', 303), (5, '2024-03-01', 'D', 303), (6, '2024-02-01', 'B', 304);
)SQL");
    }
    void TearDown() override
    {
        orders::F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
        OrderFixture::TearDown();
    }

    // Opens order 101 for a change and runs `look` on the shown detail.
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe*)>& look)
    {
        openList();
        search();
        ASSERT_TRUE(locate(101));
        bool visto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            look(qobject_cast<TF_DigitacaoPedidoDetalhe*>(d));
            visto = true;
            return int(ui::mrCancel);
        });
        dialogs->answers.push_back(ui::No);
        list->B_AlteraClick();
        ASSERT_TRUE(visto) << dialogs->texts().join("|").toStdString();
        orders::F_DigitacaoPedido = nullptr;
        list.reset();
    }
    static void mostraAba(TF_DigitacaoPedidoDetalhe* f)
    {
        f->PageControl1->setCurrentWidget(f->Tab_Produto);
        f->PageControl1->setCurrentWidget(f->tabDistribuicaoRede);
    }
    // A distribution row of an item with stores by column ("1=301, 7=303") and quantities.
    void linha(int item, const QString& lojas, const QString& quantidades = {})
    {
        QString cols = "id_pedido_distribuicao_rede, sequencial_item_pedido",
                vals = QStringLiteral("nextval('korva_ven.sq_pedido_distribuicao_rede'), %1").arg(item);
        for (const QString& par : lojas.split(',', Qt::SkipEmptyParts)) {
            cols += ", codigo_cliente_" + par.section('=', 0, 0).trimmed();
            vals += ", " + par.section('=', 1, 1).trimmed();
        }
        for (const QString& par : quantidades.split(',', Qt::SkipEmptyParts)) {
            cols += ", quantidade_" + par.section('=', 0, 0).trimmed();
            vals += ", " + par.section('=', 1, 1).trimmed();
        }
        admin(QStringLiteral("INSERT INTO korva_ven.pedido_distribuicao_rede (%1) VALUES (%2)").arg(cols, vals));
    }
    // Columns of the rows of order 101's items, as "item:value|item:value" by item.
    QString porItem(const QString& coluna)
    {
        return adminScalar(QStringLiteral("SELECT string_agg(d.sequencial_item_pedido || ':' || coalesce(d.%1::text, '-'),"
                                          " '|' ORDER BY d.sequencial_item_pedido)"
                                          "  FROM korva_ven.pedido_distribuicao_rede d"
                                          "  JOIN korva_ven.item_pedido i USING (sequencial_item_pedido)"
                                          " WHERE i.sequencial_pedido = 101").arg(coluna));
    }
    // Typing `texto` into store column `coluna` of the grid's row `row`.
    static bool digita(TF_DigitacaoPedidoDetalhe* f, int row, int coluna, const QString& texto)
    {
        ui::DataGrid* g = f->gradeDistribuicao()->distribuicao();
        return g->model()->setData(g->model()->index(row, f->gradeDistribuicao()->colunaQuantidade(coluna)), texto,
                                   Qt::EditRole);
    }
    static int lojaRow(TF_DigitacaoPedidoDetalhesRedeLojas* p, int loja)
    {
        db::Query& q = *p->Q_RedesLojas;
        const int c = q.fieldByName("CODIGO_CLIENTE").index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, c).toInt() == loja)
                return r;
        return -1;
    }
    static bool marca(TF_DigitacaoPedidoDetalhesRedeLojas* p, int loja, bool marcado)
    {
        ui::DataGrid* g = p->cxGridRedesLojas;
        return g->model()->setData(g->model()->index(lojaRow(p, loja), g->columnIndex("SELECIONADO")),
                                   marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Opens the picker from the detail, runs `acao` on it and leaves through `sair` or confirms.
    void picker(TF_DigitacaoPedidoDetalhe* f, const std::function<void(TF_DigitacaoPedidoDetalhesRedeLojas*)>& acao,
                bool confirma = true)
    {
        bool visto = false;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            auto* p = qobject_cast<TF_DigitacaoPedidoDetalhesRedeLojas*>(d);
            EXPECT_TRUE(p);
            if (!p)
                return int(ui::mrCancel);
            acao(p);
            (confirma ? p->B_Adicionar : p->B_Sair)->click();
            visto = true;
            return int(ui::mrNone);
        });
        f->btnDestinos->click();
        EXPECT_TRUE(visto) << dialogs->texts().join("|").toStdString();
    }
};

// The grid's statement: one row per item with its distribution row, stores and derived columns.
TEST_F(DistribuicaoRede, TheGridReadsEveryItemWithItsUnitsAndWeight)
{
    admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) VALUES (2, 'P2', 'SEM PESO', 0);
INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade,
                                   tipo_unidade_medida, expedido, quantidade_peso, quantidade_expedido, peso_medio_estoque)
  VALUES (10, 101, 2, 7, 'P', 0, NULL, NULL, NULL),    -- sold by weight, no weight at all
         (11, 101, 1, 0.6, 'P', 0, NULL, NULL, NULL),  -- less than one unit of 1.5
         (12, 101, 1, 5, 'U', 1, 4.2, 3, NULL),        -- dispatched
         (13, 101, 1, 5, 'U', 1, 0, 0, NULL),          -- dispatched, nothing weighed
         (14, 101, 1, 3, 'U', 0, NULL, NULL, 2);       -- its own average weight
)SQL");
    linha(1, "1=301, 7=303", "1=2, 7=3.5");
    db::Query q(*database);
    q.setSql(orders::distribuicao::sql::itemDistribuicaoRede());
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(101);
    q.open();
    struct Row { int item; const char* und; double qtde, peso; };
    const Row esperado[] = {{1, "KG", 10 / 1.5, 10}, {2, "UN", 4, 6},   {10, "KG", 1, 7},  {11, "KG", 1, 0.6},
                            {12, "UN", 3, 4.2},      {13, "UN", 5, 5}, {14, "UN", 3, 6}};
    ASSERT_EQ(q.recordCount(), 7);
    for (int r = 0; r < 7; ++r) {
        q.setRecNo(r + 1);
        const Row& e = esperado[r];
        EXPECT_EQ(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), e.und) << e.item;
        EXPECT_NEAR(q.fieldByName("QUANTIDADE_ITEM").asFloat(), e.qtde, 1e-9) << e.item;
        EXPECT_NEAR(q.fieldByName("PESO_ITEM").asFloat(), e.peso, 1e-9) << e.item;
    }
    q.first();
    EXPECT_EQ(q.fieldByName("CODIGO_PRODUTO").asString(), "P1");
    EXPECT_EQ(q.fieldByName("NOME_FANTASIA_1").asString(), "SUPERMERCADO CENTRO");
    EXPECT_EQ(q.fieldByName("NOME_FANTASIA_7").asString(), "SUL");
    EXPECT_TRUE(q.fieldByName("NOME_FANTASIA_2").isNull());
    EXPECT_DOUBLE_EQ(q.fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 5.5);
    q.next();
    EXPECT_TRUE(q.fieldByName("ID_PEDIDO_DISTRIBUICAO_REDE").isNull());   // no row yet
    EXPECT_DOUBLE_EQ(q.fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 0);
}

// The chain of a client with a head-office tax number: every client under that number, the
// order's client included; a column number outside 1 to 50 names no column in a statement.
TEST_F(DistribuicaoRede, TheChainOfAHeadOfficeAndTheColumnsAStatementMayName)
{
    admin("UPDATE korva_fin.cliente SET cgc_matriz = '11.222.333/0001-81' WHERE codigo_cliente = 7");
    db::Query q(*database);
    q.setSql(orders::distribuicao::sql::redesLojas());
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(101);
    q.open();
    QStringList lojas;
    for (q.first(); !q.eof(); q.next())
        lojas << q.fieldByName("CODIGO_CLIENTE").asString();
    EXPECT_EQ(lojas.join(','), "302,303,301,304,7");
    for (int n : {0, 51, -7}) {
        EXPECT_THROW(orders::distribuicao::sql::gravaColunaCliente(n), std::out_of_range) << n;
        EXPECT_THROW(orders::distribuicao::sql::liberaColuna(n), std::out_of_range) << n;
    }
    EXPECT_TRUE(orders::distribuicao::sql::liberaColuna(50).contains("CODIGO_CLIENTE_50 = NULL, QUANTIDADE_50 = NULL"));
}

// The tab's opening makes the missing rows, copies the stores to them and commits; the grid
// shows one column per store, captioned code and name, in a band 80 wide per store.
TEST_F(DistribuicaoRede, OpeningTheTabCompletesTheRowsAndShowsTheStores)
{
    linha(1, "1=301, 2=302, 7=303");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        ASSERT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabDistribuicaoRede)));
        mostraAba(f);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:301|2:301");   // committed: read by another session
        EXPECT_EQ(porItem("codigo_cliente_7"), "1:303|2:303");
        EXPECT_EQ(porItem("codigo_cliente_3"), "1:-|2:-");
        auto* grade = f->gradeDistribuicao();
        ui::DataGrid* g = grade->distribuicao();
        std::vector<int> shown;
        for (int n = 1; n <= 50; ++n)
            if (!g->isColumnHidden(grade->colunaQuantidade(n)))
                shown.push_back(n);
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 7}));
        EXPECT_EQ(g->column(grade->colunaQuantidade(1)).caption, "301\nSUPERMERCAD");
        EXPECT_EQ(g->column(grade->colunaQuantidade(7)).caption, "303\nSUL");
        EXPECT_TRUE(grade->bandaVisivel());
        EXPECT_EQ(grade->larguraBanda(), 240);
        EXPECT_EQ(grade->fixa()->column(5).caption, "Total   Distribuido");
        EXPECT_EQ(f->Q_ItemDistribuicaoRede->recordCount(), 2);
    });
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido_distribuicao_rede"), "2");
}

TEST_F(DistribuicaoRede, AStoreInColumnSevenAloneShowsColumnSevenAndNoStoreHidesTheBand)
{
    linha(1, "7=303");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        auto* grade = f->gradeDistribuicao();
        for (int n = 1; n <= 50; ++n)
            EXPECT_EQ(grade->distribuicao()->isColumnHidden(grade->colunaQuantidade(n)), n != 7) << n;
        EXPECT_EQ(grade->larguraBanda(), 80);
        admin("UPDATE korva_ven.pedido_distribuicao_rede SET codigo_cliente_7 = NULL");
        mostraAba(f);
        EXPECT_FALSE(grade->bandaVisivel());
    });
}

// A cancelled order's stores are not copied to its new rows.
TEST_F(DistribuicaoRede, ACancelledOrdersStoresAreNotCopied)
{
    admin("UPDATE korva_ven.pedido SET situacao = 'C' WHERE sequencial_pedido = 101");
    linha(1, "1=301");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:301|2:-");
    });
}

// Quantities typed in the grid: checked against the item's quantity in the Part's words,
// written and committed at once, a negative one refused.
TEST_F(DistribuicaoRede, TypedQuantitiesAreCheckedAndCommittedAtOnce)
{
    linha(1, "1=301, 2=302", "2=7");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        EXPECT_TRUE(digita(f, 0, 1, "3"));                 // 3 + 7 = the item's 10
        EXPECT_EQ(porItem("quantidade_1"), "1:3|2:-");
        EXPECT_EQ(f->Q_ItemDistribuicaoRede->fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 10);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        digita(f, 0, 1, "3,001");
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->last()->text, kTotalExcedido);
        EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Error);
        digita(f, 0, 1, "-1");
        ASSERT_EQ(dialogs->shown.size(), 2u);
        EXPECT_EQ(dialogs->last()->text, kTotalExcedido);
        EXPECT_TRUE(digita(f, 1, 2, "4"));                 // the second item: 4 units
        EXPECT_EQ(porItem("quantidade_1"), "1:3|2:-");
        EXPECT_EQ(porItem("quantidade_2"), "1:7|2:4");
        EXPECT_TRUE(digita(f, 0, 1, ""));                  // a cleared cell
        EXPECT_EQ(porItem("quantidade_1"), "1:-|2:-");
    });
}

// Leaving the grid with a changed cell posts it.
TEST_F(DistribuicaoRede, LeavingTheGridPostsAPendingRow)
{
    linha(1, "1=301");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        f->Q_ItemDistribuicaoRede->first();
        f->Q_ItemDistribuicaoRede->fieldByName("QUANTIDADE_1").setValue(2.5);
        f->cxGridDistribuicaoRedeExit();
        EXPECT_EQ(f->Q_ItemDistribuicaoRede->state(), db::DataSetState::Browse);
        EXPECT_EQ(porItem("quantidade_1"), "1:2.5|2:-");
    });
}

// "&Grava" writes a quantity still pending in the grid before it saves the order.
TEST_F(DistribuicaoRede, SavingTheOrderPostsAPendingQuantity)
{
    linha(1, "1=301");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        f->Q_ItemDistribuicaoRede->first();
        f->Q_ItemDistribuicaoRede->fieldByName("QUANTIDADE_1").setValue(4.0);
        dialogs->answers.push_back(ui::No);   // not closing the order
        f->B_Grava->click();
        EXPECT_EQ(f->Q_ItemDistribuicaoRede->state(), db::DataSetState::Browse);
    });
    EXPECT_EQ(porItem("quantidade_1"), "1:4|2:-");
}

// The box switches the order's flag and the tab.
TEST_F(DistribuicaoRede, TheBoxSwitchesTheFlagAndTheTab)
{
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        const int aba = f->PageControl1->indexOf(f->tabDistribuicaoRede);
        f->cbDistribuicaoRede->setEnabled(true);
        f->cbDistribuicaoRede->click();   // unchecked
        EXPECT_EQ(f->MainTable->fieldByName("DISTRIBUICAO_REDE").asInteger(), 0);
        EXPECT_FALSE(f->PageControl1->isTabVisible(aba));
        EXPECT_FALSE(f->Q_ItemDistribuicaoRede->active());
        f->cbDistribuicaoRede->click();
        EXPECT_EQ(f->MainTable->fieldByName("DISTRIBUICAO_REDE").asInteger(), 1);
        EXPECT_TRUE(f->PageControl1->isTabVisible(aba));
        EXPECT_TRUE(f->Q_ItemDistribuicaoRede->active());
        f->cbDistribuicaoRede->setEnabled(false);
        f->cbDistribuicaoRede->setChecked(false);
        f->ckbDistribuicaoRedeClick();    // ignored while disabled
        EXPECT_EQ(f->MainTable->fieldByName("DISTRIBUICAO_REDE").asInteger(), 1);
    });
}

// The store grid is built when a distribution is shown: locked in a consultation as the form's
// other grids are, editable once the box is ticked on an order that had none.
TEST_F(DistribuicaoRede, TheStoreGridIsBuiltWhenShownAndLockedInAConsultation)
{
    using orders::distribuicao::GradeDistribuicao;
    linha(1, "1=301");
    bool visto = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TF_DigitacaoPedidoDetalhe*>(d);
        EXPECT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->tabDistribuicaoRede)));
        const auto grades = f->findChildren<ui::DataGrid*>();
        for (ui::DataGrid* g : f->gradeDistribuicao()->findChildren<ui::DataGrid*>()) {
            EXPECT_TRUE(grades.contains(g));
            EXPECT_TRUE(g->readOnly()) << g->objectName().toStdString();
        }
        visto = true;
        return int(ui::mrCancel);
    });
    ASSERT_TRUE(orders::consultaPedido({1, 101, 10, QDateTime(QDate(2024, 5, 15), QTime(0, 0))}));
    EXPECT_TRUE(visto);

    admin("UPDATE korva_ven.pedido SET distribuicao_rede = 0 WHERE sequencial_pedido = 101");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        EXPECT_TRUE(f->findChildren<GradeDistribuicao*>().isEmpty());
        f->cbDistribuicaoRede->setEnabled(true);
        f->cbDistribuicaoRede->click();
        const auto grades = f->findChildren<GradeDistribuicao*>();
        ASSERT_EQ(grades.size(), 1);
        EXPECT_FALSE(grades[0]->distribuicao()->readOnly());
        EXPECT_TRUE(f->Q_ItemDistribuicaoRede->active());
    });
}

// The picker lists the chain by head office, chosen stores first; blocked stores and a 51st
// store cannot be ticked; two stores ticked at once take two columns; the stores of new rows.
TEST_F(DistribuicaoRede, ThePickerListsTheChainAndWritesTheStoresChosen)
{
    linha(1, "3=303");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        mostraAba(f);
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_EQ(p->windowTitle(), "Redes Lojas");
            db::Query& q = *p->Q_RedesLojas;
            QStringList lista;
            for (q.first(); !q.eof(); q.next())
                lista << q.fieldByName("CODIGO_CLIENTE").asString() + ":" + q.fieldByName("SELECIONADO").asString() + ":" +
                             q.fieldByName("DESCRICAO_SIT_CLIENTE").asString();
            EXPECT_EQ(lista.join('|'), "303:1:Desbloqueado|302:0:Desbloqueado|301:0:Desbloqueado|304:0:Bloqueado");
            EXPECT_EQ(p->qtdeAdicionada, 1);
            EXPECT_FALSE(marca(p, 304, true));
            EXPECT_EQ(dialogs->last()->text, kClienteBloqueado);
            EXPECT_EQ(p->qtdeAdicionada, 1);
            EXPECT_EQ(q.valueAt(lojaRow(p, 304), q.fieldByName("SELECIONADO").index()).toInt(), 0);
            ui::RowStyle s;
            p->cxGridRedesLojas->rowStyle(lojaRow(p, 304), s);
            EXPECT_EQ(s.foreground, QColor(255, 0, 0));
            EXPECT_TRUE(marca(p, 302, true));
            EXPECT_TRUE(marca(p, 301, true));
            EXPECT_EQ(p->qtdeAdicionada, 3);
        });
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:302|2:302");
        EXPECT_EQ(porItem("codigo_cliente_2"), "1:301|2:301");
        EXPECT_EQ(porItem("codigo_cliente_3"), "1:303|2:303");
        // The columns were rebuilt after the picker.
        auto* grade = f->gradeDistribuicao();
        EXPECT_EQ(grade->larguraBanda(), 240);
        EXPECT_EQ(grade->distribuicao()->column(grade->colunaQuantidade(2)).caption, "301\nSUPERMERCAD");
    });
    EXPECT_EQ(dialogs->modalForms.back(), "F_DigitacaoPedidoDetalhesRedeLojas");
    EXPECT_EQ(orders::F_DigitacaoPedidoDetalhesRedeLojas, nullptr);
}

TEST_F(DistribuicaoRede, TheFiftyFirstStoreIsRefused)
{
    // 50 stores of the chain already in the order's columns, one more free.
    QString lojas, colunas;
    for (int n = 1; n <= 50; ++n) {
        admin(QStringLiteral("INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, cgc_matriz) VALUES (%1, 'L%1',"
                             " '11.222.333/0001-81')").arg(1000 + n));
        lojas += QStringLiteral("%1%2=%3").arg(n > 1 ? "," : "").arg(n).arg(1000 + n);
    }
    linha(1, lojas);
    linha(2, lojas);
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_EQ(p->qtdeAdicionada, 50);
            EXPECT_FALSE(marca(p, 301, true));
            EXPECT_EQ(dialogs->last()->text, kLimiteLojas);
            EXPECT_EQ(p->qtdeAdicionada, 50);
            EXPECT_TRUE(marca(p, 1007, false));   // unticking one and ticking another
            EXPECT_TRUE(marca(p, 301, true));
        });
        EXPECT_EQ(porItem("codigo_cliente_7"), "1:301|2:301");
    });
}

// Unticking a store frees its column, its quantities included; unticking every store deletes
// the rows (the columns are rebuilt afterwards, which makes them again, empty); "&Sair" writes
// nothing.
TEST_F(DistribuicaoRede, UntickingClearsTheColumnWithItsQuantities)
{
    linha(1, "1=301, 2=302", "1=4, 2=5");
    linha(2, "1=301, 2=302", "1=1");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) { EXPECT_TRUE(marca(p, 301, false)); }, false);
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:301|2:301");   // "&Sair"
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) { EXPECT_TRUE(marca(p, 301, false)); });
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:-|2:-");
        EXPECT_EQ(porItem("quantidade_1"), "1:-|2:-");
        EXPECT_EQ(porItem("quantidade_2"), "1:5|2:-");
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_TRUE(marca(p, 303, true));   // takes the freed column 1
        });
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:303|2:303");
        EXPECT_EQ(porItem("quantidade_1"), "1:-|2:-");
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_TRUE(marca(p, 302, false));
            EXPECT_TRUE(marca(p, 303, false));
            EXPECT_EQ(p->qtdeAdicionada, 0);
        });
        // The rows went, quantities included; the tab's rebuilding made them again, empty.
        EXPECT_EQ(porItem("codigo_cliente_2"), "1:-|2:-");
        EXPECT_EQ(porItem("quantidade_2"), "1:-|2:-");
        EXPECT_FALSE(f->gradeDistribuicao()->bandaVisivel());
    });
}

// Another user confirms stores for the same order meanwhile: this confirmation waits for the
// order's lock and then places its store in the next free column, not over the other's.
TEST_F(DistribuicaoRede, AConcurrentConfirmationWaitsAndTakesTheNextFreeColumn)
{
    linha(1, "");
    linha(2, "");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        test::PgSession other = test::PgSession::app(*tdb);
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_TRUE(marca(p, 301, true));
            ASSERT_TRUE(other.run("BEGIN"));
            ASSERT_TRUE(other.run("SELECT 1 FROM korva_ven.pedido WHERE sequencial_pedido = 101 FOR UPDATE"))
                << other.error().toStdString();
            ASSERT_TRUE(other.run("UPDATE korva_ven.pedido_distribuicao_rede SET codigo_cliente_1 = 302"));
            std::thread committer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                other.run("COMMIT");
            });
            const auto start = std::chrono::steady_clock::now();
            p->B_Adicionar->click();
            const auto waited = std::chrono::steady_clock::now() - start;
            committer.join();
            EXPECT_GE(waited, std::chrono::milliseconds(300));
        }, false);
        EXPECT_EQ(porItem("codigo_cliente_1"), "1:302|2:302");
        EXPECT_EQ(porItem("codigo_cliente_2"), "1:301|2:301");
    });
}

// A confirmation is one transaction: a failure in its middle leaves the order as it was.
TEST_F(DistribuicaoRede, AFailedConfirmationWritesNothing)
{
    linha(1, "1=301", "1=2");
    admin("CREATE FUNCTION korva_ven.falha_coluna_2() RETURNS trigger LANGUAGE plpgsql AS $$"
          " BEGIN IF NEW.codigo_cliente_2 IS NOT NULL THEN RAISE EXCEPTION 'falhou'; END IF; RETURN NEW; END $$;"
          "CREATE TRIGGER falha_coluna_2 BEFORE UPDATE ON korva_ven.pedido_distribuicao_rede"
          " FOR EACH ROW EXECUTE FUNCTION korva_ven.falha_coluna_2()");
    abre([&](TF_DigitacaoPedidoDetalhe* f) {
        picker(f, [&](TF_DigitacaoPedidoDetalhesRedeLojas* p) {
            EXPECT_TRUE(marca(p, 301, false));   // frees column 1 first
            EXPECT_TRUE(marca(p, 302, true));    // column 1
            EXPECT_TRUE(marca(p, 303, true));    // column 2: fails
        });
        EXPECT_TRUE(dialogs->texts().join("|").contains("falhou")) << dialogs->texts().join("|").toStdString();
    });
    // Column 1 kept its store and quantity (the tab's rebuilding gave item 2 its row since).
    EXPECT_EQ(porItem("codigo_cliente_1"), "1:301|2:301");
    EXPECT_EQ(porItem("quantidade_1"), "1:2|2:-");
    EXPECT_EQ(porItem("codigo_cliente_2"), "1:-|2:-");
}

} // namespace

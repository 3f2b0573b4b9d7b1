// ">>" links the whole list on the server: ten thousand orders without reading them into the
// dialog, the same rows and positions as the walk over the rows read, each check's message,
// and orders another session takes meanwhile left out and named.
#include "tests/manifests/adiciona_pedido/adiciona_pedido_fixture.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include "tests/support/pg_session.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QToolButton>
#include <chrono>
#include <thread>

using namespace korva;
using korva::test::CarregamentoTest;
using korva::test::PgSession;
using korva::test::control;

namespace {

QToolButton* botao(const auto& f, const char* nome) { return control<QToolButton>(f, nome); }

// Orders from `de` to `ate` of customer 7 (numbers descending as the keys ascend), one item each.
QString geraPedidos(int de, int ate)
{
    return QString("INSERT INTO korva_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, situacao, fechado,"
                   " data_emissao, data_entrega, codigo_cliente, codigo_representante, sequencial_tabela_preco,"
                   " sequencial_condicao_pagamento, sequencial_categoria_pedido, id_especie_cobranca,"
                   " sequencial_regiao_venda, id_equipe_venda, usuario_digitacao, tipo_frete)"
                   " SELECT g, %1 + %2 - g, 1, 'A', 1, CAST(korva.sysdate() AS date), CAST(korva.sysdate() AS date), 7, 1,"
                   " 1, 1, 1, 1, 10, 1, 'KORVA_APP', 'C' FROM generate_series(%1, %2) g;"
                   "INSERT INTO korva_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                   " quantidade, valor_unitario, tipo_unidade_medida) SELECT g, g, 1, 1, 1, 'P' FROM generate_series(%1, %2) g")
        .arg(de)
        .arg(ate);
}

} // namespace

class AdicionaTodosTest : public CarregamentoTest {
protected:
    // Each linked order of the manifest as "order:position:included by".
    QString vinculo(int romaneio) const
    {
        return scalar(QString("SELECT string_agg(concat_ws(':', sequencial_pedido, ordem_carregamento,"
                              " usuario_inclusao_romaneio), ',' ORDER BY sequencial_pedido) FROM korva_ven.pedido"
                              " WHERE sequencial_romaneio = %1")
                          .arg(romaneio));
    }
    // The manifest 900 (position 5 taken) chosen through the picker, the overdue customer's
    // orders refused.
    void escolhe900(int vencidos)
    {
        dialogs->reset();
        dialogs->answers = {ui::No};
        for (int i = 0; i < vencidos; ++i)
            dialogs->answers.push_back(ui::No);
        escolheNoSeletor(900);
    }
    // Runs while the picker is open (before the manifest is chosen).
    std::function<void()> antesDeEscolher;
};

TEST_F(AdicionaTodosTest, TenThousandOrdersLinkedAsTheWalkOverTheRowsLinksThem)
{
    contexto.alterarPedidos = 1;
    romaneio(900);
    pedido(1, "sequencial_romaneio = 900, ordem_carregamento = 5");
    admin(geraPedidos(10001, 20000));
    // Three orders of an overdue customer, refused: their places stay empty.
    admin("UPDATE korva_ven.pedido SET codigo_cliente = 8 WHERE sequencial_pedido IN (10100, 15000, 19999)");
    vencido(8);

    // The walk: every row read into the dialog, selected and added with ">".
    abre();
    F->Q_Pedidos->fetchAll();
    auto* grade = control<ui::DataGrid>(F.get(), "DBGrid1");
    ASSERT_EQ(F->Q_Pedidos->recordCount(), 10000);
    grade->selectionModel()->select(QItemSelection(grade->model()->index(0, 0), grade->model()->index(9999, 0)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    escolhe900(3);
    botao(F, "b_Adiciona")->click();
    ASSERT_EQ(dialogs->shown.size(), 4u) << dialogs->texts().join("|").toStdString();
    const QString peloCaminho = vinculo(900);
    const QStringList perguntasDoCaminho = dialogs->texts();

    // ">>" on a new dialog, the list read a page only.
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, ordem_carregamento = 0,"
          " usuario_inclusao_romaneio = NULL, data_inclusao_romaneio = NULL WHERE sequencial_pedido > 1");
    abre();
    ASSERT_LT(F->Q_Pedidos->recordCount(), 10000);
    escolhe900(3);
    botao(F, "b_Adiciona_Todos")->click();
    EXPECT_EQ(dialogs->texts(), perguntasDoCaminho);
    EXPECT_EQ(vinculo(900), peloCaminho);
    // The k-th order of the list at 5 + k, the refused ones' places left empty, none shared.
    EXPECT_EQ(scalar("SELECT count(*) || ':' || count(DISTINCT ordem_carregamento) || ':'"
                     " || count(*) FILTER (WHERE ordem_carregamento <> 5 + sequencial_pedido - 10000)"
                     " FROM korva_ven.pedido WHERE sequencial_romaneio = 900 AND sequencial_pedido > 10000"),
              "9997:9997:0");
    EXPECT_EQ(F->Q_Pedido_Romaneio->recordCount(), 9998);
    EXPECT_EQ(listados(), (QStringList{"10100", "15000", "19999"}));

    // Into a manifest created by the add: every order, numbered 1 to n by number, without a gap.
    admin("UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
    contexto.alterarPedidos = 0;
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL, ordem_carregamento = 0 WHERE sequencial_pedido > 1");
    abre();
    dialogs->reset();
    botao(F, "b_Adiciona_Todos")->click();
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar(QString("SELECT count(*) || ':' || count(*) FILTER (WHERE ordem_carregamento = 20001 - sequencial_pedido)"
                             " FROM korva_ven.pedido WHERE sequencial_romaneio = %1")
                         .arg(F->sequencial_romaneio)),
              "10000:10000");
}

// Each check of the walk, on ">>": the message and what is written.
TEST_F(AdicionaTodosTest, EachCheckRefusesOrLeavesOutAsTheWalk)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QStringList mensagens;
        QString vinculo;   // of manifest 900, chosen through the picker
    };
    const QString porRomaneio = " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";
    const std::vector<Caso> casos{
        {"two Marchant orders in the list", [this] {
             pedido(403, "codigo_cliente = 9, codigo_representante = 2");
             pedido(404, "codigo_cliente = 9, codigo_representante = 2");
         },
         {porRomaneio}, "1:5"},
        {"a chosen manifest with a Marchant order", [this] {
             admin("UPDATE korva_ven.pedido SET codigo_cliente = 9, codigo_representante = 2 WHERE sequencial_pedido = 1");
         },
         {"Deseja gerar um novo romaneio? ", porRomaneio}, "1:5"},
        {"another cost object than the manifest's", [this] {
             admin("UPDATE korva_ven.romaneio SET codigo_objeto_custo = 5 WHERE sequencial_romaneio = 900");
             pedido(403, "sequencial_categoria_pedido = 2");   // 5
             pedido(404, "sequencial_categoria_pedido = 1");   // none: checked as 0
         },
         {"Deseja gerar um novo romaneio? ",
          "A categoria do pedido (401) não possui o mesmo objeto de custo do romaneio!"},
         "1:5"},
        {"an overdue customer refused", [this] {
             admin("UPDATE korva_ven.pedido SET codigo_cliente = 8 WHERE sequencial_pedido = 401");
             vencido(8);
         },
         {"Deseja gerar um novo romaneio? ",
          "O cliente \"8 - MERCADO OITO LTDA\" possui título vencido desde %1. Confirma a inclusão deste pedido no Romaneio?"},
         "1:5,402:7:KORVA_APP"},
        {"an order another session took meanwhile", [this] {
             romaneio(901);
             antesDeEscolher = [this] {
                 PgSession outra = PgSession::app(*tdb);
                 outra.value("SELECT count(*) FROM korva_ven.adiciona_pedido_vincula(901, '{402}', '{1}', NULL, NULL, 1, false)");
             };
         },
         {"Deseja gerar um novo romaneio? ",
          "Os pedidos 402 não foram incluídos no romaneio porque já estão em outro romaneio ou foram cancelados por outro "
          "usuário."},
         "1:5,401:6:KORVA_APP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        admin("DELETE FROM korva_ven.item_pedido; DELETE FROM korva_ven.pedido; DELETE FROM korva_ven.romaneio;"
              "DELETE FROM korva_fin.titulo_receber; UPDATE korva_ven.parametros SET valida_cliente_dev_romaneio = 0");
        contexto.alterarPedidos = 1;
        romaneio(900);
        pedido(1, "sequencial_romaneio = 900, ordem_carregamento = 5");
        pedido(401);
        pedido(402);
        dialogs->reset();
        c.prepara();
        abre();
        dialogs->answers = {ui::No, ui::No};   // not a new manifest; an overdue customer not confirmed
        escolheNoSeletor(900);
        auto escolhe = std::move(dialogs->modalHandlers.back());
        dialogs->modalHandlers.back() = [this, escolhe](QDialog* d) {
            if (antesDeEscolher)
                antesDeEscolher();
            return escolhe(d);
        };
        botao(F, "b_Adiciona_Todos")->click();
        QStringList esperadas = c.mensagens;
        esperadas.replaceInStrings("%1", hoje.addDays(-1).toString("dd/MM/yyyy"));
        EXPECT_EQ(dialogs->texts(), esperadas);
        EXPECT_EQ(vinculo(900), c.vinculo);
        dialogs->modalHandlers.clear();
        antesDeEscolher = nullptr;
    }
}

// Two sessions: the order another one holds is waited for (manifests, then orders, by key) and,
// once that session has put it on its manifest, left out; the rest take 1 to n.
TEST_F(AdicionaTodosTest, AnOrderLockedByAnotherSessionIsWaitedForAndLeftOutOnceTaken)
{
    admin(geraPedidos(601, 650));
    romaneio(901);
    abre();
    PgSession outra = PgSession::app(*tdb);
    ASSERT_TRUE(outra.run("BEGIN"));
    ASSERT_EQ(outra.value("SELECT count(*) FROM korva_ven.adiciona_pedido_vincula(901, '{625}', '{1}', NULL, NULL, 1, false)"),
              "1");
    std::thread confirma([&outra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        outra.run("COMMIT");
    });
    QElapsedTimer relogio;
    relogio.start();
    botao(F, "b_Adiciona_Todos")->click();
    const qint64 esperou = relogio.elapsed();
    confirma.join();
    EXPECT_GE(esperou, 300) << "the link waited for the other session's lock";
    EXPECT_EQ(dialogs->texts(), (QStringList{"Os pedidos 626 não foram incluídos no romaneio porque já estão em outro romaneio"
                                             " ou foram cancelados por outro usuário."}));
    EXPECT_EQ(scalar(QString("SELECT count(*) || ':' || count(DISTINCT ordem_carregamento) || ':' || max(ordem_carregamento)"
                             " FROM korva_ven.pedido WHERE sequencial_romaneio = %1")
                         .arg(F->sequencial_romaneio)),
              "49:49:49");
    EXPECT_EQ(posicoes(901), "625:1");
}

// Ctrl+A selects the whole list without reading it; ">" then adds every order. Choosing rows
// afterwards ends it.
TEST_F(AdicionaTodosTest, SelectingAllTakesTheWholeListUnread)
{
    admin(geraPedidos(601, 650));
    abre();
    F->Q_Pedidos->paging.pageSize = 10;
    F->abrePedidos();
    auto* grade = control<ui::DataGrid>(F.get(), "DBGrid1");
    const auto selecionadas = [grade] { return grade->selectionModel()->selectedRows().size(); };
    // Choosing rows after Ctrl+A adds those rows only.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(grade, &ctrlA);
    EXPECT_EQ(selecionadas(), 10);
    seleciona({601, 602});
    botao(F, "b_Adiciona")->click();
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL"), "2");

    QApplication::sendEvent(grade, &ctrlA);
    EXPECT_EQ(selecionadas(), 10);
    ASSERT_TRUE(F->Q_Pedidos->canFetchMore()) << "the rest of the list is not read";
    F->Q_Pedidos->fetchMore();
    EXPECT_EQ(selecionadas(), 20) << "rows read later join the selection";
    botao(F, "b_Adiciona")->click();
    ASSERT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(scalar(QString("SELECT count(*) || ':' || count(DISTINCT ordem_carregamento) || ':' || max(ordem_carregamento)"
                             " FROM korva_ven.pedido WHERE sequencial_romaneio = %1")
                         .arg(F->sequencial_romaneio)),
              "50:50:50");
    EXPECT_TRUE(listados().isEmpty());
}

// The list sorted by a title after Ctrl+A shows nothing selected: ">" then adds nothing, as the
// grid shows, not the whole list.
TEST_F(AdicionaTodosTest, ASortAfterSelectingAllLeavesNothingChosen)
{
    admin(geraPedidos(601, 650));
    abre();
    F->Q_Pedidos->paging.pageSize = 10;
    F->abrePedidos();
    auto* grade = control<ui::DataGrid>(F.get(), "DBGrid1");
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(grade, &ctrlA);
    ASSERT_EQ(grade->selectionModel()->selectedRows().size(), 10);
    emit grade->titleClicked(grade->columnIndex(QStringLiteral("NUMERO_PEDIDO")));
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    F->Q_Pedidos->fetchMore();
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty()) << "rows read later stay unselected";
    dialogs->reset();
    botao(F, "b_Adiciona")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{manifests::adiciona_pedido::semSelecao});
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IS NOT NULL"), "0");
}

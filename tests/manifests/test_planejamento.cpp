// Day planning by delivery sector: the tab of the manifest list on the real form and
// database, its weight rules, and two planners linking the same orders at once.
#include "manifests/planejamento/U_Romaneio_Planejamento.h"
#include "platform/ui/idle_pages.h"
#include "manifests/planejamento/planejamento_rules.h"
#include "manifests/planejamento/planejamento_sql.h"
#include "tests/manifests/manifest_fixture.h"
#include "tests/support/pg_session.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <algorithm>
#include <barrier>
#include <thread>

using namespace korva;
using namespace korva::test;
using namespace korva::manifests::planejamento;

namespace {

// Fixture for the day-planning tests: the base data is written straight to the database, the form
// is then opened with openPlanning(), and tests drive its controls by object name while checking
// both the form's queries and the tables. Rows inserted after the form is open show up there only
// once a list is read again. column() and tick() move the current record of the query they walk,
// and the waiting orders depend on the current sector, so a test that needs a certain current row
// has to choose it after calling them.
class planejamento : public ManifestTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: customer 1 below refers to sector 1, which is not
        // inserted here.
        ManifestTest::SetUp();
        // One customer per situation: sector 1, sector 2 and no sector. Sector 3 is active with no
        // customer, so it can appear only in the list with empty sectors, and sector 4 is
        // inactive. Product 2 is the box of 4 of the same material as product 1.
        admin(R"SQL(
INSERT INTO korva_ven.setor_entrega (id_setor_entrega, codigo_setor_entrega, descricao, codigo_empresa, ativo) VALUES
  (2, 'S02', 'NORTE', 1, 1), (3, 'S03', 'VAZIO', 1, 1), (4, 'S04', 'INATIVO', 1, 0);
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, id_setor_entrega) VALUES
  (1, 'MERCADO CENTRO LTDA', 'MERCADO CENTRO', 1), (2, 'PADARIA NORTE LTDA', 'PADARIA NORTE', 2),
  (3, 'BAR SEM SETOR LTDA', 'BAR SEM SETOR', NULL);
INSERT INTO korva_ven.produto (sequencial_produto, codigo_material, peso_bruto, peso_liquido, volume, quantidade_caixa,
                               codigo_unidade_medida) VALUES
  (1, 1, 2, 1.5, 0.01, 1, 'UN'), (2, 1, 2, 1.5, 0.01, 4, 'CX');
)SQL");
    }
    // A closed order waiting for a manifest, of the customer, with one item of 10 units.
    int waiting(int cliente, const QString& usuario = QStringLiteral("KORVA_APP"))
    {
        // Without a sequencial_romaneio, the order is closed and unassigned, which is what makes
        // it wait. Both dates are the server's today, so it falls inside a delivery period of
        // today. The key comes back through RETURNING and is what the tests use to find the order.
        const int p = scalar(QStringLiteral("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, fechado, "
                                            "data_emissao, data_entrega, codigo_cliente, usuario_digitacao) VALUES "
                                            "(nextval('korva_ven.sq_pedido'), 1, 'A', 1, korva.sysdate(), korva.sysdate(), "
                                            "%1, '%2') RETURNING sequencial_pedido")
                                 .arg(cliente)
                                 .arg(usuario))
                          .toInt();
        // The expected figures of many tests come from this item: value 10 x 3 = 30 and, with no
        // weighed quantity given, weight 10 x 1.5 (net weight of product 1) = 15.
        admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, "
                             "quantidade_faturar, valor_unitario, tipo_unidade_medida) VALUES (%1, 1, 10, 10, 3, 'U')")
                  .arg(p));
        return p;
    }
    // Looks the control up by name on the form F, so it can be used only after the form has been
    // opened.
    template <typename T>
    T* c(const char* name) const { return control<T>(F, name); }
    db::Query* q(const char* name) const { return c<db::Query>(name); }
    void openPlanning()
    {
        // Opening the form is not enough for the planning lists: they are read when the tab
        // becomes the current page, and processing the events lets work queued by that change run
        // before a test looks at the result.
        openWorkbench();
        auto* pages = c<QTabWidget>("PageControl1");
        pages->setCurrentWidget(c<QWidget>("TabPlanejamento"));
        QApplication::processEvents();
    }
    // Ticks the rows of a grid whose column `field` holds one of the values.
    void tick(const char* gridName, const char* field, const QList<qint64>& values)
    {
        // Ticks through the model's check-state role on column 0, as the grid's own check box
        // does, rather than writing the query field. Rows with other values are left as they are,
        // so nothing is unticked here. The current record ends on the last row of the grid.
        auto* g = c<ui::DataGrid>(gridName);
        db::Query* qq = g->query();
        for (int r = 0; r < qq->recordCount(); ++r) {
            // Record numbers count from 1 while model rows count from 0, hence the r + 1 here and
            // the plain r in the index.
            qq->setRecNo(r + 1);
            if (values.contains(qq->fieldByName(QString::fromLatin1(field)).asLargeInt()))
                g->model()->setData(g->model()->index(r, 0), Qt::Checked, Qt::CheckStateRole);
        }
    }
    QStringList column(db::Query* qq, const char* field) const
    {
        // Walks the query record by record and leaves it on its last one; an empty query gives an
        // empty list. For Q_SetorEntrega this also means that the last sector becomes the current
        // one.
        QStringList out;
        for (int r = 1; r <= qq->recordCount(); ++r) {
            qq->setRecNo(r);
            out << qq->fieldByName(QString::fromLatin1(field)).asString();
        }
        return out;
    }
    void chooseSector(qint64 id)
    {
        // Sector 0 stands for the customers without a sector. ASSERT_TRUE is allowed only in a
        // function returning void, and a failure returns from this helper, not from the test that
        // called it.
        ASSERT_TRUE(q("Q_SetorEntrega")->locate(QStringLiteral("ID_SETOR_ENTREGA"), {db::Value(id)}));
    }
    void choosePlanned(int romaneio)
    {
        // Makes the manifest current, because the link and unlink buttons work on the current
        // planned manifest and not on a ticked one.
        ASSERT_TRUE(q("Q_RomaneioPlanejado")->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(romaneio)}));
    }
    manifests::TF_Romaneio_Planejamento* tab() const { return c<manifests::TF_Romaneio_Planejamento>("TabPlanejamento"); }
    // The tab's lists read again with pages of `pagina` waiting orders (the first sector's).
    void searchByPages(int pagina)
    {
        // The size has to be set before the click, since the search is what starts reading from
        // the first page again.
        tab()->tamanhoPagina = pagina;
        c<QToolButton>("B_Localiza")->click();
    }
    // Every row read of a list as the text of each of its columns.
    static QStringList rows(const db::Query* qq)
    {
        // Reads by row and column index without moving the current record, unlike column(). It
        // sees just the rows fetched so far, which lets the paging test compare a partly read
        // list.
        QStringList out;
        for (int r = 0; r < qq->recordCount(); ++r) {
            QStringList l;
            for (int col = 0; col < qq->fieldCount(); ++col)
                l << qq->valueAt(r, col).toString();
            out << l.join('|');
        }
        return out;
    }
};

} // namespace

// Checks the pure rules without form or database, so a failure here points at the rule itself and
// not at the way the tab uses it.
TEST(planejamento_regras, ButtonsSelectionPeriodAndNames)
{
    // The first five fields are the inputs, the last three the expected states of "+", ">" and
    // "<". On the manifests sub-tab "+" needs sectors and ">" needs waiting orders, independently
    // of each other: with no sectors "+" goes off and ">" stays on. On the orders sub-tab both are
    // off, and "<" needs an open order query that is not empty, so the last case turns it off
    // although the empty flag is false.
    struct Case { SubAba aba; bool setores, pedidos, aberta, pedidosRom; bool mais, adiciona, remove; };
    for (const Case& k : {Case{SubAba::Romaneios, false, false, true, true, true, true, false},
                          Case{SubAba::Romaneios, true, false, true, false, false, true, false},
                          Case{SubAba::Romaneios, false, true, true, false, true, false, false},
                          Case{SubAba::Pedidos, false, false, true, false, false, false, true},
                          Case{SubAba::Pedidos, false, false, true, true, false, false, false},
                          Case{SubAba::Pedidos, false, false, false, false, false, false, false}}) {
        // (setores/pedidos/pedidosRom hold "is empty")
        const BotoesPlanejamento b = botoesPlanejamento(k.aba, k.setores, k.pedidos, k.aberta, k.pedidosRom);
        EXPECT_EQ(b.adicionarRomaneio, k.mais);
        EXPECT_EQ(b.adicionarPedidos, k.adiciona);
        EXPECT_EQ(b.removerPedidos, k.remove);
    }
    // Mixed marks tell the three modes apart: from 1, 0, 1 select-all gives 1, 1, 1, select-none
    // gives 0, 0, 0 and invert gives 0, 1, 0.
    const int marks[] = {1, 0, 1};
    for (auto [modo, want] : std::initializer_list<std::pair<ModoSelecao, std::array<int, 3>>>{
             {ModoSelecao::Todos, {1, 1, 1}}, {ModoSelecao::Nenhum, {0, 0, 0}}, {ModoSelecao::Inverte, {0, 1, 0}}})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marcaSelecao(marks[i], modo), want[size_t(i)]);
    // Widening moves just the end that the new day lies beyond: a day three days earlier becomes
    // the start and leaves the end on d, a day two days later becomes the end.
    const QDate d(2026, 12, 17);
    EXPECT_EQ(alargaPeriodo({d, d}, d.addDays(-3)).inicial, d.addDays(-3));
    EXPECT_EQ(alargaPeriodo({d, d}, d.addDays(-3)).final_, d);
    EXPECT_EQ(alargaPeriodo({d, d}, d.addDays(2)).final_, d.addDays(2));
    // An empty sector code still leaves the separator in front, so the remarks of a manifest
    // without sector begin with a space and a dash.
    EXPECT_EQ(observacoesSetor(QString(), QStringLiteral("Sem Setor Definido")), QStringLiteral(" - Sem Setor Definido"));
    // The flag picks which of the two customer name columns is shown; the trade name is the one
    // shown when it is false.
    EXPECT_TRUE(colunasCliente(false).fantasia);
    EXPECT_FALSE(colunasCliente(false).razaoSocial);
    EXPECT_TRUE(colunasCliente(true).razaoSocial);
}

// Weights of a planned manifest by item kind: rule G, the net weight rules, boxes split into
// whole boxes and the exact remaining units.
TEST_F(planejamento, PlannedManifestWeights)
{
    // Each case is a manifest of its own with one order and one item. The expected weights are
    // worked out by hand from the product figures and not by a second query, so they also pin the
    // odd-looking results, such as a gross weight taken from the net weight.
    struct Case {
        const char* name;
        int produto;
        const char* tipo;
        // The quantity to invoice decides whether the item weighs at all: in the last case it is
        // 0, and both weights are 0 although 10 units were ordered and 5 were weighed.
        double quantidade, faturar;
        // Text, so that NULL can be put into the INSERT as it stands. The difference matters: for
        // 10 units a weighed quantity of 0 falls back on 10 x 1.5 = 15 gross, 12.5 is taken as it
        // is, and NULL gives 0 gross. The net weight stays 15 in the three cases.
        QString quantidadePeso;   // "NULL" or a number
        // Dispatched together with mode "L" turns the gross weight to 0 for an item with weighed
        // quantity 0, where the same item not dispatched gives 15; the net weight is not affected.
        int expedido;
        const char* modo;
        // Boxes weigh by the product's own figures, the rest by a quarter of them. 11 units of a
        // box of 4 are 2 boxes and 3 units: gross 2 x 2 + 3 x 0.5 = 5.5, net 2 x 1.5 + 3 x 0.375 =
        // 4.125. 8 units are exactly 2 boxes: 4 and 3. A weight item ("P") takes its quantity, 7,
        // for both.
        double bruto, liquido;
    };
    // Product 1: unit, gross 2, net 1.5. Product 2: box of 4 of material 1.
    const Case cases[] = {
        {"unit not weighed", 1, "U", 10, 10, "0", 0, "N", 15, 15},
        {"unit weighed", 1, "U", 10, 10, "12.5", 0, "N", 12.5, 15},
        {"weight item", 1, "P", 7, 7, "0", 0, "N", 7, 7},
        {"dispatched loose", 1, "U", 10, 10, "0", 1, "L", 0, 15},
        {"empty weighed quantity", 1, "U", 10, 10, "NULL", 0, "N", 0, 15},
        {"boxes with remainder 11 = 2 boxes + 3", 2, "U", 11, 11, "0", 0, "N", 5.5, 4.125},
        {"boxes exact 8", 2, "U", 8, 8, "0", 0, "N", 4, 3},
        {"nothing to invoice", 1, "U", 10, 0, "5", 0, "N", 0, 0},
    };
    // The manifests of earlier cases stay in the database and so in the day's list, which is why
    // the row is found by its key and not by its position.
    for (const Case& k : cases) {
        const int r = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
        const int p = addOrder(r, 0);
        // The item is added here instead of through waiting(), since each case needs its own
        // product, quantities and dispatch data.
        admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, "
                             "quantidade_faturar, quantidade_peso, expedido, modo_embarque, tipo_unidade_medida) VALUES "
                             "(%1, %2, %3, %4, %5, %6, '%7', '%8')")
                  .arg(p).arg(k.produto).arg(k.quantidade).arg(k.faturar).arg(k.quantidadePeso).arg(k.expedido)
                  .arg(QString::fromLatin1(k.modo), QString::fromLatin1(k.tipo)));
        // Runs the list's SQL in a query of its own, without the form, so the parameters the tab
        // would supply have to be set here.
        db::Query planejados;
        planejados.setSql(romaneiosPlanejadosSql());
        planejados.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(db::Value(1));
        // The day is asked from the server's clock, so the test does not depend on the time zone
        // of the machine it runs on.
        planejados.paramByName(QStringLiteral("DATA_BASE")).setValue(db::Value(QDate::fromString(
            scalar(QStringLiteral("SELECT korva.trunc(korva.sysdate())::date::text")), Qt::ISODate)));
        planejados.open();
        ASSERT_TRUE(planejados.locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(r)})) << k.name;
        // Both weights are compared as one text, which shows the pair in a failure message. The
        // default number format keeps six significant digits, enough for 4.125 and free of
        // floating-point noise.
        EXPECT_EQ(QStringLiteral("%1/%2").arg(planejados.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat())
                      .arg(planejados.fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat()),
                  QStringLiteral("%1/%2").arg(k.bruto).arg(k.liquido))
            << k.name;
    }
}

// Entering the tab lists the sectors with waiting orders (and the customers without sector),
// the waiting orders of the current sector and the manifests of the day; "Todos" adds the
// active sectors without orders; a manifest with an invoiced order drops out.
TEST_F(planejamento, ListsSectorsOrdersAndPlannedManifests)
{
    // Two orders for sector 1 and one each for sector 2 and for the customer without sector, which
    // gives the counts 2, 1, 1 and the weights 30, 15, 15 below.
    waiting(1);
    waiting(1);
    waiting(2);
    waiting(3);
    const int planned = addManifest(QStringLiteral("situacao, observacoes"), QStringLiteral("'A', 'ROTA 1'"));
    // The manifest itself is open like the planned one; what excludes it is the 'F' of its order.
    // The third manifest, added below with 'C', is excluded by its own state.
    const int invoiced = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    admin(QStringLiteral("UPDATE korva_ven.pedido SET situacao = 'F' WHERE sequencial_pedido = %1").arg(addOrder(invoiced)));
    addManifest(QStringLiteral("situacao"), QStringLiteral("'C'"));
    // Has to follow the inserts, because the lists are read on entering the tab.
    openPlanning();

    EXPECT_EQ(column(q("Q_SetorEntrega"), "DESCRICAO_SETOR"),
              (QStringList{"CENTRO", "NORTE", "Sem Setor Definido"}));
    EXPECT_EQ(column(q("Q_SetorEntrega"), "QTDE_PEDIDO"), (QStringList{"2", "1", "1"}));
    // Despite its name the column holds 10 x 1.5 = 15 per order; the product's gross weight of 2
    // would give 20.
    EXPECT_EQ(column(q("Q_SetorEntrega"), "PESO_BRUTO"), (QStringList{"30", "15", "15"}));
    EXPECT_EQ(column(q("Q_RomaneioPlanejado"), "SEQUENCIAL_ROMANEIO"), QStringList{QString::number(planned)});
    // Chosen explicitly, because the reads above moved the sector list. The waiting orders then
    // follow the new current sector.
    chooseSector(0);
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "FANTASIA"), QStringList{"BAR SEM SETOR"});
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "SETOR_ENTREGA"), QStringList{"NÃO DEFINDO"});
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "VALOR_TOTAL"), QStringList{"30"});

    // Sector 3 now joins with a count of 0, in its alphabetical place after "Sem Setor Definido",
    // while the inactive sector 4 stays out.
    c<QRadioButton>("rbSetorTodos")->click();
    EXPECT_EQ(column(q("Q_SetorEntrega"), "DESCRICAO_SETOR"),
              (QStringList{"CENTRO", "NORTE", "Sem Setor Definido", "VAZIO"}));
    EXPECT_EQ(column(q("Q_SetorEntrega"), "QTDE_PEDIDO").last(), QStringLiteral("0"));

    // "Razão Social" swaps the customer columns of both order grids.
    auto* g = c<ui::DataGrid>("cxGridPlanPedido");
    EXPECT_TRUE(g->column(g->columnIndex(QStringLiteral("FANTASIA"))).visible);
    c<QRadioButton>("rbClienteRazao")->click();
    EXPECT_FALSE(g->column(g->columnIndex(QStringLiteral("FANTASIA"))).visible);
    EXPECT_TRUE(g->column(g->columnIndex(QStringLiteral("RAZAO_SOCIAL_CLIENTE"))).visible);
    // The orders of the planned manifest, shown for the first time after that choice, follow it
    // and name their manifest.
    c<QTabWidget>("cxPageControl1")->setCurrentWidget(c<QWidget>("cxTabPedidos"));
    auto* r = c<ui::DataGrid>("cxGridPlanPedidoRomaneio");
    EXPECT_FALSE(r->column(r->columnIndex(QStringLiteral("FANTASIA"))).visible);
    EXPECT_TRUE(r->column(r->columnIndex(QStringLiteral("RAZAO_SOCIAL_CLIENTE"))).visible);
    EXPECT_EQ(c<QLabel>("lblRomaneio")->text(), QStringLiteral("Romaneio: %1").arg(planned));
    EXPECT_EQ(c<QLabel>("lblObservacoes")->text(), QStringLiteral("ROTA 1"));
    // Switching back with the orders sub-tab in front must reach its grid directly, not just on
    // its first display as above.
    c<QRadioButton>("rbClienteFantasia")->click();
    EXPECT_TRUE(r->column(r->columnIndex(QStringLiteral("FANTASIA"))).visible);
}

// The sector list, the keys of a sector's waiting orders and a page of them are prepared once,
// and the server's one plan for every value follows each change of sector, of "Setor Entrega"
// and of the delivery dates.
TEST_F(planejamento, ListsPreparedOnceFollowEveryFilter)
{
    waiting(1);
    waiting(2);
    // Delivered three days after the others, so that a delivery period can separate it: today's
    // period keeps sectors 1 and 2, a period three days ahead keeps just the customer without
    // sector.
    const int depois = waiting(3);
    admin(QStringLiteral("UPDATE korva_ven.pedido SET data_entrega = data_entrega + interval '3 days' "
                         "WHERE sequencial_pedido = %1").arg(depois));
    openPlanning();
    // The server's one plan for every value, from the first run on.
    database->exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    // The setting belongs to the session of this connection. The guard puts it back however the
    // test is left, also when an ASSERT returns early, so later statements are planned as usual.
    auto reset = qScopeGuard([&] { database->exec(QStringLiteral("RESET plan_cache_mode")); });
    const QList<std::pair<qint64, QString>> sectors{{1, "MERCADO CENTRO"}, {2, "PADARIA NORTE"}, {0, "BAR SEM SETOR"}};
    // Nine rounds visit each sector three times, so a value comes back after the two others have
    // been used. A prepared statement that kept an earlier value, or a plan fitted to one, would
    // show the wrong customer.
    for (int round = 0; round < 9; ++round) {
        const auto& [id, fantasia] = sectors[round % 3];
        chooseSector(id);
        EXPECT_EQ(column(q("Q_PedidoDisponivel"), "FANTASIA"), QStringList{fantasia}) << round;
    }
    // Even rounds ask for the active sectors too and get 4 rows with the empty sector, odd rounds
    // go back to the 3 that have orders.
    for (int round = 0; round < 8; ++round) {
        c<QRadioButton>(round % 2 ? "rbSetorComPedidos" : "rbSetorTodos")->click();
        EXPECT_EQ(q("Q_SetorEntrega")->recordCount(), round % 2 ? 3 : 4) << round;
    }
    // Turning the dates on takes the order of three days ahead out, and with it the group without
    // sector, which has no other waiting order.
    c<QCheckBox>("ckbplanDataEntrega")->click();
    ASSERT_TRUE(c<QCheckBox>("ckbplanDataEntrega")->isChecked());
    EXPECT_EQ(column(q("Q_SetorEntrega"), "DESCRICAO_SETOR"), (QStringList{"CENTRO", "NORTE"}));
    const QDate hoje = c<QDateEdit>("edtplanDataBase")->date();
    for (int round = 0; round < 8; ++round) {
        const QDate dia = round % 2 ? hoje.addDays(3) : hoje;
        c<QDateEdit>("edtplanDataEntregaInicial")->setDate(dia);
        c<QDateEdit>("edtplanDataEntregaFinal")->setDate(dia);
        // Setting a date from code moves no focus, so the handler for leaving the field is called
        // directly, once both ends are set. Calling it between the two would search an unfinished
        // period.
        tab()->edtplanDataEntregaFinalExit();
        EXPECT_EQ(column(q("Q_SetorEntrega"), "DESCRICAO_SETOR"),
                  round % 2 ? QStringList{"Sem Setor Definido"} : (QStringList{"CENTRO", "NORTE"}))
            << round;
        // One order per sector is left, each of 10 x 1.5 = 15.
        EXPECT_EQ(column(q("Q_SetorEntrega"), "PESO_BRUTO"), round % 2 ? QStringList{"15"} : (QStringList{"15", "15"}))
            << round;
        // the current sector's waiting orders of those dates
        const qint64 setor = q("Q_SetorEntrega")->fieldByName(QStringLiteral("ID_SETOR_ENTREGA")).asLargeInt();
        // The ids that can be current here, 0, 1 and 2, are in the table, so the search finds an
        // entry.
        const auto& esperado = *std::find_if(sectors.begin(), sectors.end(), [&](const auto& x) { return x.first == setor; });
        EXPECT_EQ(column(q("Q_PedidoDisponivel"), "FANTASIA"), QStringList{esperado.second}) << round;
    }
    // pg_prepared_statements shows a session its own statements only, so the count has to run on
    // the form's connection. The text is put through the same parameter rewriting first, because
    // the server stores the statement as it was sent and not with the named parameters.
    auto prepared = [&](const QString& list) {
        return database
            ->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement = :S"),
                     {{QStringLiteral("S"), db::Value(db::rewriteParameters(list, nullptr))}})
            .toInt();
    };
    // (once for the dates left empty, once for the dates given: the parameters' types differ)
    EXPECT_GE(prepared(pedidosDisponiveisChavesSql().join('\n')), 1);
    EXPECT_GE(prepared(q("Q_SetorEntrega")->sqlText()), 1);
    EXPECT_GE(prepared(q("Q_PedidoDisponivel")->sqlText()), 1);
}

// The waiting orders read a page of orders at a time: the first page is the whole read's first
// rows (a page that an order without items thinned is followed until the first screen is
// full), and the other pages come while the window is idle.
TEST_F(planejamento, WaitingOrdersByPagesFirstPageIsTheWholeReadsFirstRows)
{
    // Six orders of one sector, kept in the order of creation, which is also the order of the
    // list.
    QList<qint64> orders;
    for (int i = 0; i < 6; ++i)
        orders << waiting(1);
    // Without items the second order is not offered, but it still takes a place in its page of
    // keys. That makes the first page of two give a single row.
    admin(QStringLiteral("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = %1").arg(orders[1]));
    openPlanning();
    db::Query* lista = q("Q_PedidoDisponivel");
    // The whole list, read before the page size is made small, is the reference for both
    // comparisons below.
    const QStringList todas = rows(lista);
    ASSERT_EQ(column(lista, "SEQUENCIAL_PEDIDO"),
              (QStringList{QString::number(orders[0]), QString::number(orders[2]), QString::number(orders[3]),
                           QString::number(orders[4]), QString::number(orders[5])}));
    searchByPages(2);
    // Page one covers orders 0 and 1 and gives one row, fewer than the two wanted, so page two is
    // read at once and adds orders 2 and 3. Hence three rows and not two, and rows() is used
    // because it does not touch the current record.
    EXPECT_EQ(rows(lista), todas.mid(0, 3));
    // Orders 4 and 5 are still to come; without this check the wait below could pass with nothing
    // left to read.
    ASSERT_TRUE(tab()->PaginasPedidoDisponivel->pending());
    QElapsedTimer t;
    t.start();
    // The remaining pages arrive only while events are processed. The limit of 5 seconds ends the
    // loop if they do not come, and the comparison after it then reports the missing rows.
    while (tab()->PaginasPedidoDisponivel->pending() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(rows(lista), todas);
}

// The selection buttons and ">" walk every waiting order, those of the pages not read yet too.
TEST_F(planejamento, SelectionAndLinkCoverEveryWaitingOrderOfAListReadByPages)
{
    const int r = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    QList<qint64> orders;
    for (int i = 0; i < 5; ++i)
        orders << waiting(1);
    openPlanning();
    searchByPages(2);
    // Makes sure the test really starts from a partly read list of five orders in pages of two;
    // otherwise the button would prove nothing about unread pages.
    ASSERT_TRUE(tab()->PaginasPedidoDisponivel->pending());
    choosePlanned(r);
    // No order is ticked yet, so inverting has to tick the five of them. Orders of unread pages
    // would be missing from the column read next.
    c<QAbstractButton>("btnPedidoInverterSelecao")->click();
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "SELECIONADO"), QStringList(5, QStringLiteral("1")));
    // The manifest is empty, so the positions run from 1 to 5 in list order, and no dialog may
    // appear on the way.
    c<QToolButton>("btnAdicionarPedidosRomaneio")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(ordem_carregamento::text, ',' ORDER BY sequencial_pedido) "
                                    "FROM korva_ven.pedido WHERE sequencial_romaneio = %1")
                         .arg(r)),
              QStringLiteral("1,2,3,4,5"));
}

// A user who sees only his own orders is found by his exact name ("_" matches nothing else).
TEST_F(planejamento, OwnOrdersUserFoundByExactName)
{
    // The name differs from KORVA_APP in one character, where that one has "_". A LIKE comparison
    // would take "_" as a wildcard, match this employee and apply his restriction to the current
    // user.
    admin(QStringLiteral("INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, username, visualiza_pedidos_usuario) "
                         "VALUES (10, 'OUTRO', 'KORVAXAPP', 1)"));
    const int mine = waiting(1);
    const int other = waiting(1, QStringLiteral("OUTRO"));
    openPlanning();
    chooseSector(1);
    // The restriction belongs to somebody else at this point, so the order typed by the other user
    // is listed as well.
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "SEQUENCIAL_PEDIDO"),
              (QStringList{QString::number(mine), QString::number(other)}));
    // The same employee now carries the exact user name, so the restriction applies from the next
    // search on and the other user's order disappears.
    admin(QStringLiteral("UPDATE korva_rh.funcionario SET username = 'KORVA_APP' WHERE codigo_funcionario = 10"));
    c<QToolButton>("B_Localiza")->click();
    chooseSector(1);
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "SEQUENCIAL_PEDIDO"), QStringList{QString::number(mine)});
}

// "+" creates one manifest per ticked sector, on the base date: remarks code " - " description,
// the sector (none for "Sem Setor Definido"), released, freight modality 0.
TEST_F(planejamento, NewManifestsForTickedSectors)
{
    waiting(1);
    waiting(3);
    openPlanning();
    auto* base = c<QDateEdit>("edtplanDataBase");
    // A day other than today, so that the dates checked at the end can come only from the base
    // date.
    const QDate day = today.addDays(1);
    base->setDate(day);
    // Setting the date from code does not emit editingFinished, which is the signal for a finished
    // entry, so it is emitted by hand.
    emit base->editingFinished();
    // The sector selection buttons are enabled only while the sector list has rows.
    auto selecao = [&] {
        QStringList on;
        for (const char* n : {"btnSetorSelecionarTodos", "btnSetorDesmarcarTodos", "btnSetorInverterSelecao"})
            if (c<QAbstractButton>(n)->isEnabled())
                on << n;
        return on.size();
    };
    EXPECT_EQ(selecao(), 3);
    c<QCheckBox>("ckbplanDataEntrega")->click();   // delivery dates of tomorrow: no order waits
    EXPECT_EQ(q("Q_SetorEntrega")->recordCount(), 0);
    EXPECT_EQ(selecao(), 0);
    c<QCheckBox>("ckbplanDataEntrega")->click();
    EXPECT_EQ(selecao(), 3);
    tick("cxGridPlanSetorEntrega", "ID_SETOR_ENTREGA", {1, 0});
    // Puts the list back on the first sector after tick() left it on the last, so that the check
    // after the click can show that creating the manifests moved it.
    chooseSector(1);
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "CODIGO_CLIENTE"), QStringList({"1"}));
    // The answer has to be waiting before the click, because the confirmation is asked and
    // answered while the click is being handled.
    dialogs->answers.push_back(ui::Yes);
    c<QToolButton>("btnAdicionarRomaneio")->click();
    // The walk ended on the last sector ("Sem Setor Definido"): its orders are the ones listed.
    EXPECT_EQ(q("Q_SetorEntrega")->fieldByName("ID_SETOR_ENTREGA").asLargeInt(), 0);
    EXPECT_EQ(column(q("Q_PedidoDisponivel"), "CODIGO_CLIENTE"), QStringList({"3"}));
    EXPECT_EQ(dialogs->shown.back().message.text, confirmaGeracao);
    // concat_ws leaves NULL arguments out, which would shift the columns, so a missing sector is
    // written as the word null. The two rows show both cases: sector 1 with its code in the
    // remarks, and the group without sector with remarks that begin with the separator.
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT string_agg(concat_ws('|', observacoes, coalesce(id_setor_entrega::text, 'null'), liberado, "
                  "codigo_modalidade_frete, to_char(data, 'YYYY-MM-DD'), to_char(data_saida, 'YYYY-MM-DD'), usuario_visto), ';' "
                  "ORDER BY sequencial_romaneio) FROM korva_ven.romaneio")),
              QStringLiteral("S01 - CENTRO|1|1|0|%1|%1|KORVA_APP; - Sem Setor Definido|null|1|0|%1|%1|KORVA_APP")
                  .arg(day.toString(Qt::ISODate)));
    // Both new manifests are dated on the base date, the day that the planned list is showing.
    EXPECT_EQ(q("Q_RomaneioPlanejado")->recordCount(), 2);
    // The ticks are cleared once the manifests exist.
    EXPECT_EQ(column(q("Q_SetorEntrega"), "SELECIONADO"), (QStringList{"0", "0"}));
}

// ">" links the ticked waiting orders after the manifest's last position, stamped with the
// user and the server's time; "<" takes them off again and clears the four columns.
TEST_F(planejamento, LinkAfterLastPositionAndUnlink)
{
    const int r = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    // A gap below position 5 shows that numbering goes on from the highest position and not from
    // the number of orders: the next one is 6, not 2.
    admin(QStringLiteral("UPDATE korva_ven.pedido SET ordem_carregamento = 5 WHERE sequencial_pedido = %1").arg(addOrder(r, 0)));
    const QList<qint64> orders{waiting(1), waiting(1), waiting(1)};
    openPlanning();
    chooseSector(1);
    choosePlanned(r);
    tick("cxGridPlanPedido", "SEQUENCIAL_PEDIDO", orders);
    c<QToolButton>("btnAdicionarPedidosRomaneio")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    // The time is checked as a comparison, t when it is less than a minute old, because its exact
    // value cannot be known. Positions 6, 7 and 8 follow the order of the list.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', ordem_carregamento, usuario_inclusao_romaneio, "
                                    "data_inclusao_romaneio > korva.sysdate() - interval '1 minute'), ';' ORDER BY sequencial_pedido) "
                                    "FROM korva_ven.pedido WHERE sequencial_pedido IN (%1, %2, %3)")
                         .arg(orders[0]).arg(orders[1]).arg(orders[2])),
              QStringLiteral("6|KORVA_APP|t;7|KORVA_APP|t;8|KORVA_APP|t"));
    // The one order the manifest had plus the three linked ones, read from the refreshed list with
    // the same manifest still current.
    EXPECT_EQ(q("Q_RomaneioPlanejado")->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger(), 4);

    // The orders of the planned manifest, position 0 last; unlink two of them.
    choosePlanned(r);
    c<QTabWidget>("cxPageControl1")->setCurrentWidget(c<QWidget>("cxTabPedidos"));
    EXPECT_EQ(column(q("Q_PedidoRomaneioPlanejado"), "ORDEM_CARREGAMENTO"), (QStringList{"5", "6", "7", "8"}));
    // The two buttons change places with the sub-tab: unlinking works on the manifest's orders,
    // linking on the waiting ones.
    EXPECT_TRUE(c<QToolButton>("btnRemoverPedidosRomaneio")->isEnabled());
    EXPECT_FALSE(c<QToolButton>("btnAdicionarPedidosRomaneio")->isEnabled());
    // The first and third linked orders are taken off and the one between them is not ticked, so
    // the unlinking has to go by the ticks and not by a range.
    tick("cxGridPlanPedidoRomaneio", "SEQUENCIAL_PEDIDO", {orders[0], orders[2]});
    c<QToolButton>("btnRemoverPedidosRomaneio")->click();
    // The manifest, the user and the time become NULL, shown here as "-", while the position goes
    // back to 0. An order unlinked this way is waiting again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', coalesce(sequencial_romaneio::text, '-'), ordem_carregamento, "
                                    "coalesce(usuario_inclusao_romaneio, '-'), coalesce(data_inclusao_romaneio::text, '-')), ';' "
                                    "ORDER BY sequencial_pedido) FROM korva_ven.pedido WHERE sequencial_pedido IN (%1, %2)")
                         .arg(orders[0]).arg(orders[2])),
              QStringLiteral("-|0|-|-;-|0|-|-"));
}

// ">" refuses without a planned manifest; an order linked elsewhere meanwhile is reported
// and the others are linked.
TEST_F(planejamento, LinkRefusals)
{
    // No manifest exists yet, so the planned list is empty and there is no current manifest to
    // link to.
    const int a = waiting(1);
    openPlanning();
    chooseSector(1);
    tick("cxGridPlanPedido", "SEQUENCIAL_PEDIDO", {a});
    c<QToolButton>("btnAdicionarPedidosRomaneio")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, semRomaneioSelecionado);

    const int b = waiting(1);
    const int r1 = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    const int r2 = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    // The second order and both manifests were added behind the open form, so the lists have to be
    // read again before anything can be chosen or ticked.
    c<QToolButton>("B_Localiza")->click();
    chooseSector(1);
    choosePlanned(r1);
    tick("cxGridPlanPedido", "SEQUENCIAL_PEDIDO", {a, b});
    // Plays the other planner: the order is taken after it was ticked, so the form still shows it
    // as waiting and the conflict comes up only when the link is made.
    admin(QStringLiteral("UPDATE korva_ven.pedido SET sequencial_romaneio = %1 WHERE sequencial_pedido = %2").arg(r2).arg(a));
    c<QToolButton>("btnAdicionarPedidosRomaneio")->click();
    // One message for the taken order, after the one from the first part. The size is asserted
    // first because the next line indexes the entry.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_TRUE(dialogs->shown[1].message.text.contains(QStringLiteral("já foi vinculado ao Romaneio %1").arg(r2)));
    // The refused order uses up no position: the other one gets position 1 although it came second
    // in the list.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat(sequencial_romaneio, '/', ordem_carregamento) FROM korva_ven.pedido "
                                    "WHERE sequencial_pedido = %1").arg(b)),
              QStringLiteral("%1/1").arg(r1));
}

// Advance and delay move the current order one place and keep it current; the selection
// buttons tick, untick and invert, keeping the current row.
TEST_F(planejamento, AdvanceDelayAndSelectionButtons)
{
    const int r = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    QList<int> o;
    // Positions 1, 2 and 3 are set by hand, so the moves below start from a known sequence.
    for (int i = 1; i <= 3; ++i) {
        o << addOrder(r, 0);
        admin(QStringLiteral("UPDATE korva_ven.pedido SET ordem_carregamento = %1 WHERE sequencial_pedido = %2").arg(i).arg(o.last()));
    }
    openPlanning();
    choosePlanned(r);
    c<QTabWidget>("cxPageControl1")->setCurrentWidget(c<QWidget>("cxTabPedidos"));
    db::Query* pedidos = q("Q_PedidoRomaneioPlanejado");
    // The middle order can move both ways: once up to position 1, then twice down through 2 to 3.
    ASSERT_TRUE(pedidos->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(o[1])}));
    c<QToolButton>("btnAdiantaOrdemPedido")->click();
    // The list is in position order, so the moved order changes its row. The form has to find it
    // again by key; staying on the old row number would leave another order current, and the next
    // click would move that one.
    EXPECT_EQ(pedidos->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger(), o[1]);
    EXPECT_EQ(pedidos->fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).asInteger(), 1);
    c<QToolButton>("btnAtrasaOrdemPedido")->click();
    c<QToolButton>("btnAtrasaOrdemPedido")->click();
    EXPECT_EQ(pedidos->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger(), o[1]);
    EXPECT_EQ(pedidos->fieldByName(QStringLiteral("ORDEM_CARREGAMENTO")).asInteger(), 3);
    // The order that went down to 3 pushed the others up, which leaves o[0], o[2], o[1]. The ticks
    // below depend on this sequence.
    EXPECT_EQ(column(pedidos, "SEQUENCIAL_PEDIDO"),
              (QStringList{QString::number(o[0]), QString::number(o[2]), QString::number(o[1])}));

    pedidos->setRecNo(2);
    tick("cxGridPlanPedidoRomaneio", "SEQUENCIAL_PEDIDO", {o[0], o[1]});
    // tick() left the query on its last row, so row 2 is made current again before the click.
    pedidos->setRecNo(2);
    // The first and third rows are ticked, so 1, 0, 1 turns into 0, 1, 0.
    c<QToolButton>("btnPedidoRomaneioInverterSelecao")->click();
    EXPECT_EQ(column(pedidos, "SELECIONADO"), (QStringList{"0", "1", "0"}));
    // column() moved the record too. Row 2 is set again so that the check after the click can tell
    // a kept row from one left at either end by the walk.
    pedidos->setRecNo(2);
    c<QToolButton>("btnPedidoRomaneioSelecionarTodos")->click();
    EXPECT_EQ(pedidos->recNo(), 2);
    EXPECT_EQ(column(pedidos, "SELECIONADO"), (QStringList{"1", "1", "1"}));
    c<QToolButton>("btnPedidoRomaneioDesmarcarTodos")->click();
    EXPECT_EQ(column(pedidos, "SELECIONADO"), (QStringList{"0", "0", "0"}));
}

// "Altera" and "Cancelar" with the planning tab showing work on the planned manifest, widening
// the list's period; without one they refuse.
TEST_F(planejamento, AlteraAndCancelarFindThePlannedManifest)
{
    openPlanning();
    // There is no manifest at all yet, so the button has nothing to work on and must answer with a
    // message.
    c<QToolButton>("B_Exclui")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, selecioneRomaneioOperacao);

    const int r = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    // Dated two days back, the manifest lies outside the list's period, which is set to start
    // today. Finding it is possible only if that period is widened.
    admin(QStringLiteral("UPDATE korva_ven.romaneio SET data = data - interval '2 days' WHERE sequencial_romaneio = %1").arg(r));
    L().DataInicial->setDate(today);
    auto* base = c<QDateEdit>("edtplanDataBase");
    // Moving the base date brings the manifest into the planned list, where it is the single row
    // and so the current one.
    base->setDate(today.addDays(-2));
    emit base->editingFinished();
    // The detail view needs nothing done in it, hence the empty callback. What counts is the list
    // afterwards: the start of its period moved back to the manifest's date and the manifest is
    // the current row.
    withDetail(L().B_Altera, [](DetalheView*) {});
    EXPECT_EQ(L().DataInicial->date(), today.addDays(-2));
    EXPECT_EQ(L().Q_Romaneio->fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger(), r);
}

// Two planners link overlapping orders to their manifests at once: every order ends on one
// manifest and no manifest repeats a position.
TEST_F(planejamento, TwoPlannersNeverShareAnOrderOrAPosition)
{
    const int r1 = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    const int r2 = addManifest(QStringLiteral("situacao"), QStringLiteral("'A'"));
    // Forty orders, alternating between customers 1 and 2, give the two sessions enough work to
    // overlap.
    QStringList orders;
    for (int i = 0; i < 40; ++i)
        orders << QString::number(waiting(1 + i % 2));
    // Each thread needs a session of its own: a connection serves one statement at a time, so
    // sharing one would queue the calls and nothing would compete.
    PgSession one = PgSession::app(*tdb);
    PgSession two = PgSession::app(*tdb);
    std::barrier sync(2);
    auto planner = [&](PgSession& s, int romaneio, bool reversed) {
        // One planner goes through the list forwards, the other backwards, so both ask for the
        // same orders but meet coming from opposite ends. With the same direction they would
        // mostly trail each other.
        QStringList mine = orders;
        if (reversed)
            std::reverse(mine.begin(), mine.end());
        // Neither thread starts before both are ready; otherwise the first could be done before
        // the second begins.
        sync.arrive_and_wait();
        for (const QString& p : mine)
            s.run(QStringLiteral("SELECT korva_ven.planejamento_vincula_pedido($1, $2)"), {p, QString::number(romaneio)});
    };
    std::thread a([&] { planner(one, r1, false); });
    std::thread b([&] { planner(two, r2, true); });
    // Both threads are joined before the tables are read, so the counts see the finished work of
    // the two sessions.
    a.join();
    b.join();
    // An order has a single manifest column, so a total of 40 means that none was left unassigned.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_romaneio IN (%1, %2)").arg(r1).arg(r2)),
              QStringLiteral("40"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT sequencial_romaneio, ordem_carregamento FROM korva_ven.pedido "
                                    "WHERE sequencial_romaneio IN (%1, %2) GROUP BY 1, 2 HAVING count(*) > 1) d").arg(r1).arg(r2)),
              QStringLiteral("0"));
    // Compares the number of orders with the highest position per manifest and lists those that
    // differ. Together with the absence of repeats this shows positions without gaps: 23 orders
    // must end at position 23, so a lost race may not use up a number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(n::text, ',') FROM (SELECT count(*) n, max(ordem_carregamento) m "
                                    "FROM korva_ven.pedido WHERE sequencial_romaneio IN (%1, %2) GROUP BY sequencial_romaneio) x "
                                    "WHERE n <> m").arg(r1).arg(r2)),
              QString());
}

// The waiting-order and sector lists read each order's items and delivery place once, in the
// statement itself: their figures equal the host's routines and the per-order weight they
// replace, over customers and delivery places with missing parts, weighed, weight, unit,
// cancelled and product-less items, and an order without items.
TEST_F(planejamento, ListFiguresEqualTheHostRoutines)
{
    // Missing parts come in different forms, NULL, empty text and blanks, spread over customer,
    // city and delivery place, because address text built from parts can treat them differently.
    // Customer 6 has no sector, which changes the weight rule, and product 3 has no gross weight.
    admin(R"SQL(
INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'CAMPO GRANDE', 'MS'), (2, ' ', NULL);
INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, id_setor_entrega, endereco, numero, bairro,
                               codigo_cidade, uf) VALUES
  (4, 'CASA A', 'CASA A', 2, 'RUA A', '10', 'CENTRO', 1, NULL),
  (5, 'CASA B', 'CASA B', 2, '  ', NULL, '', 2, 'SP'),
  (6, 'CASA C', 'CASA C', NULL, NULL, '7', NULL, NULL, NULL);
INSERT INTO korva_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade) VALUES
  (901, 4, 'AV B', ' ', 'JARDIM', 'DOURADOS'), (902, 5, NULL, NULL, NULL, NULL), (903, 6, 'RUA X', '1', 'B', 'C');
INSERT INTO korva_ven.produto (sequencial_produto, codigo_material, peso_bruto, peso_liquido, quantidade_caixa,
                               codigo_unidade_medida, codigo_unidade_peso) VALUES
  (3, 2, NULL, 0.5, 1, 'KG', 'KG');
)SQL");
    // Quantities, weights and labels are pieces of SQL text so that NULL can be given. A label
    // carries its own quotes for the same reason.
    struct Item { int produto; const char* tipo; const char* quantidade; const char* peso; int expedido; const char* rotulo; };
    struct Pedido { int cliente; const char* local; std::vector<Item> itens; };
    // Order three points to delivery place 903, which belongs to customer 6 and not to its own
    // customer 4, and has an item of product 99, which does not exist. The last order has no
    // items.
    const std::vector<Pedido> pedidos = {
        {4, "NULL", {{1, "U", "10", "NULL", 0, "NULL"}, {3, "P", "2.5", "0", 0, "NULL"}}},
        {4, "901", {{1, "U", "3", "4.2", 1, "NULL"}, {1, "U", "5", "NULL", 0, "'CANCELADO'"}}},
        {4, "903", {{99, "U", "4", "NULL", 0, "NULL"}, {3, "U", "NULL", "NULL", 1, "'LIBERADO'"}}},
        {5, "902", {{3, "U", "6", "0", 0, "NULL"}}},
        {5, "NULL", {{1, "P", "NULL", "NULL", 0, "NULL"}}},
        {6, "NULL", {{1, "U", "2", "1.5", 1, "NULL"}, {3, "P", "8", "NULL", 1, "NULL"}}},
        {6, "903", {}},
    };
    for (const Pedido& p : pedidos) {
        const int id = waiting(p.cliente);
        // waiting() gives the order a standard item, which has to go so that the case's own items
        // are the only ones.
        admin(QStringLiteral("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = %1;"
                             "UPDATE korva_ven.pedido SET sequencial_local_entrega = %2 WHERE sequencial_pedido = %1")
                  .arg(id)
                  .arg(QString::fromLatin1(p.local)));
        // The item's own gross weight is a fixed 1.25, a value that no product here has, so a sum
        // shows when it was used.
        for (const Item& i : p.itens)
            admin(QStringLiteral("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, tipo_unidade_medida, "
                                 "quantidade, quantidade_peso, expedido, rotulo, peso_bruto, valor_unitario) "
                                 "VALUES (%1, %2, '%3', %4, %5, %6, %7, 1.25, 2)")
                      .arg(id)
                      .arg(i.produto)
                      .arg(QString::fromLatin1(i.tipo), QString::fromLatin1(i.quantidade), QString::fromLatin1(i.peso))
                      .arg(i.expedido)
                      .arg(QString::fromLatin1(i.rotulo)));
    }
    // Adds sector 1 to the comparison with a plain order of 10 x 1.5 = 15.
    waiting(1);
    openPlanning();

    // Sectors: the per-order weight as a subquery of each order, summed per sector.
    const QString referencia = R"SQL(
SELECT string_agg(concat_ws('|', id_setor, qtde, entregas, trim_scale(peso)), ';' ORDER BY id_setor) FROM (
  SELECT a.id_setor, count(DISTINCT a.sequencial_pedido) qtde, count(DISTINCT a.codigo_cliente) entregas,
         coalesce(sum(a.peso), 0) peso
    FROM (SELECT p.sequencial_pedido, p.codigo_cliente, coalesce(c.id_setor_entrega, 0) id_setor,
                 (SELECT sum(CASE WHEN i.expedido = 1 AND coalesce(c.id_setor_entrega, 0) = 0
                                    THEN coalesce(nullif(i.quantidade_peso, 0), i.peso_bruto)
                                  WHEN i.expedido = 1 AND i.quantidade_peso > 0 THEN i.quantidade_peso
                                  WHEN i.tipo_unidade_medida = 'U'
                                    THEN i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
                                  ELSE coalesce(i.quantidade, 0) END)
                    FROM korva_ven.item_pedido i
                    LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
                   WHERE i.sequencial_pedido = p.sequencial_pedido) peso
            FROM korva_ven.pedido p JOIN korva_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
           WHERE p.codigo_empresa = 1 AND p.sequencial_romaneio IS NULL AND p.fechado = 1
             AND p.situacao NOT IN ('C', 'R', 'E')) a
   GROUP BY a.id_setor) x)SQL";
    db::Query* setores = q("Q_SetorEntrega");
    QStringList lista;
    for (int r = 1; r <= setores->recordCount(); ++r) {
        setores->setRecNo(r);
        // Fifteen significant digits without trailing zeros give the same text as trim_scale on
        // the server, so the two sides can be compared as strings.
        lista << QStringList{setores->fieldByName(QStringLiteral("ID_SETOR_ENTREGA")).asString(),
                             setores->fieldByName(QStringLiteral("QTDE_PEDIDO")).asString(),
                             setores->fieldByName(QStringLiteral("TOTAL_ENTREGAS")).asString(),
                             QString::number(setores->fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(), 'g', 15)}
                     .join(QLatin1Char('|'));
    }
    // The form lists the sectors by description and the reference by id, so the rows are put into
    // numeric order of the id first.
    std::sort(lista.begin(), lista.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('|'), 0, 0).toInt() < b.section(QLatin1Char('|'), 0, 0).toInt();
    });
    EXPECT_EQ(lista.join(QLatin1Char(';')), scalar(referencia));

    // Waiting orders: delivery place and weight as the host routines give them.
    int comparados = 0;
    // The cases above belong to sectors 0 and 2; the plain order of sector 1 is left out here.
    for (qint64 setor : {qint64(0), qint64(2)}) {
        chooseSector(setor);
        db::Query* disp = q("Q_PedidoDisponivel");
        for (int r = 1; r <= disp->recordCount(); ++r) {
            disp->setRecNo(r);
            const QString pedido = disp->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString();
            // The reference is asked order by order from the host routine, with the same two keys
            // that the order holds, and cut to 200 characters.
            const QString local = scalar(QStringLiteral(
                "SELECT substr(korva_fin.pkg_cliente_retorna_local_entrega(codigo_cliente, sequencial_local_entrega), 1, 200)"
                "  FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(pedido));
            // The routine's result may be NULL for items without a usable weight; it is read as 0,
            // and trailing zeros are removed to match the number format used for the list.
            const QString peso =
                scalar(QStringLiteral("SELECT trim_scale(coalesce(korva_ven.calcula_peso_itens_pedido(%1), 0))").arg(pedido));
            EXPECT_EQ(disp->fieldByName(QStringLiteral("LOCAL_ENTREGA")).asString(), local) << "order " << pedido.toStdString();
            EXPECT_EQ(QString::number(disp->fieldByName(QStringLiteral("PESO_TOTAL_PEDIDO")).asFloat(), 'g', 15), peso)
                << "order " << pedido.toStdString();
            // Counted because empty lists would run no comparison and still pass. Sector 2 offers
            // five orders and sector 0 one.
            ++comparados;
        }
    }
    EXPECT_EQ(comparados, 6); // the order without items is not offered
}

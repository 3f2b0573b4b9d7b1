// The available lists of load assembly read a page of orders at a time: the first page is the
// whole read's first rows (pages the pending rule thinned followed until the first screen is
// full), the rest comes while the window is idle, the criteria and the preference narrow the
// pages as they narrow the whole list, and the operations meant for the whole list cover every
// order though the first page holds one.
#include "manifests/carga/carga_listas.h"
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "tests/manifests/montagem_fixture.h"
#include "tests/support/find_control.h"
#include <QApplication>
#include <QElapsedTimer>

namespace korva::test {

using namespace manifests::carga;

namespace {

// Every row of a list as the text of each of its columns.
QStringList linhas(const db::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList l;
        for (int c = 0; c < q.fieldCount(); ++c)
            l << q.valueAt(r, c).toString();
        out << l.join('|');
    }
    return out;
}

QStringList numeros(const db::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, q.fieldByName("NUMERO_PEDIDO").index()).toString();
    return out;
}

// The window idle until the list's pages are all in.
void esperaPaginas(const ui::IdlePages& p)
{
    QElapsedTimer t;
    t.start();
    while (p.pending() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

class AssemblyPagesTest : public AssemblyTest {
protected:
    void SetUp() override
    {
        AssemblyTest::SetUp();
        r = romaneio();
        listas = std::make_unique<CargaListas>();
        RomaneioCarga c;
        c.romaneio = r;
        c.empresa = 1;
        c.dataSaida = QDateTime(today, QTime(0, 0));
        c.data = QDateTime(today, QTime(0, 0));
        listas->setRomaneio(c);
        listas->filtroDigitacao = "E";
        // Newest arrival first: 11, 12 ... 17; 12 has no items (no list shows it), 15 and 16
        // arrived at the same moment (their numbers decide); 17 goes to the delivery place of
        // customer 4 in city A (the customer is of city B).
        for (int n : {11, 13, 14, 15, 16, 17})
            pedido(n == 17 ? 4 : 1, n);
        pedido(3, 12, {}, {}, false);
        admin("UPDATE korva_ven.pedido SET data_chegada = (SELECT data_chegada FROM korva_ven.pedido "
              "WHERE numero_pedido = 15) WHERE numero_pedido = 16");
        admin("UPDATE korva_ven.pedido SET sequencial_local_entrega = 70 WHERE numero_pedido = 17");
    }
    // The list read whole in one page, then by pages of `pagina` orders.
    QStringList inteira()
    {
        listas->tamanhoPagina = 1000;
        listas->abreLista();
        EXPECT_FALSE(listas->Paginas->pending());
        return linhas(*listas->Q_Pedido_Disponivel);
    }
    int r = 0;
    std::unique_ptr<CargaListas> listas;
};

TEST_F(AssemblyPagesTest, FirstPageIsTheWholeReadsFirstRowsAndTheRestFollowsWhileIdle)
{
    for (WorkingList kind : {WorkingList::AvailableFirst, WorkingList::Available}) {
        SCOPED_TRACE(int(kind));
        listas->setLista(kind);
        const QStringList todas = inteira();
        ASSERT_EQ(numeros(*listas->Q_Pedido_Disponivel), QStringList({"11", "13", "14", "15", "16", "17"}));
        listas->tamanhoPagina = 2;
        listas->abreLista();
        // Keys 11 and 12 gave one row: the next page fills the first screen.
        EXPECT_EQ(numeros(*listas->Q_Pedido_Disponivel), QStringList({"11", "13", "14"}));
        EXPECT_EQ(linhas(*listas->Q_Pedido_Disponivel), todas.mid(0, 3));
        EXPECT_TRUE(listas->Paginas->pending());
        esperaPaginas(*listas->Paginas);
        EXPECT_FALSE(listas->Paginas->pending());
        EXPECT_EQ(linhas(*listas->Q_Pedido_Disponivel), todas);
    }
}

// Each narrowing on pages of one order gives the rows it gives the whole list, in its order.
TEST_F(AssemblyPagesTest, CriteriaAndPreferenceNarrowThePagesAsTheWholeList)
{
    admin("UPDATE korva_ven.pedido SET preferencia_faturamento = korva.sysdate() + interval '5 days' "
          "WHERE numero_pedido IN (13, 16)");
    struct Case {
        const char* nome;
        int item;              // criterion 1 (-1: none)
        double valor;
        Preferencia preferencia;
        QStringList esperados;
    };
    const Case cases[] = {
        {"customer", 3, 4, Preferencia::Nenhuma, {"17"}},
        {"city of the delivery place", 5, 1, Preferencia::Nenhuma, {"11", "13", "14", "15", "16", "17"}},
        {"city B", 5, 2, Preferencia::Nenhuma, {}},
        {"due", -1, 0, Preferencia::Vencidas, {"11", "14", "15", "17"}},
        {"customer, not yet due", 4, 1, Preferencia::AVencer, {"13", "16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        listas->limpaFiltros();
        if (c.item >= 0) {
            listas->escolheCriterio(1, c.item);
            listas->escolheValor(1, db::Value(c.valor));
        }
        listas->preferencia = c.preferencia;
        const QStringList todas = inteira();
        EXPECT_EQ(numeros(*listas->Q_Pedido_Disponivel), c.esperados);
        listas->tamanhoPagina = 1;
        listas->abreLista();
        EXPECT_EQ(linhas(*listas->Q_Pedido_Disponivel), todas.mid(0, 1));
        esperaPaginas(*listas->Paginas);
        EXPECT_EQ(linhas(*listas->Q_Pedido_Disponivel), todas);
    }
}

// The screen with pages of one order: each operation meant for the whole list, right after the
// first page is shown.
class AssemblyScreenPagesTest : public AssemblyTest {
protected:
    void SetUp() override
    {
        AssemblyTest::SetUp();
        r = romaneio();
        f = ui::Form::create<manifests::TF_Romaneio_Detalhe_Pedido_Romaneio>();
        f->Listas->tamanhoPagina = 1;
        f->contexto = [this] {
            return contextoHoje(r);
        };
        for (int n : {21, 22, 23})
            pedido(1, n);
        pedido(3, 24);   // customer of city B, last in the list
    }
    void TearDown() override
    {
        f->hide();
        f->free();
        AssemblyTest::TearDown();
    }
    // Shown, and the window not idle yet: the list's last page is not in.
    void show()
    {
        f->show();
        ASSERT_LT(f->Listas->Q_Pedido_Disponivel->recordCount(), 4);
        ASSERT_TRUE(f->Listas->Paginas->pending());
    }
    template <class T> T* c(const char* name) { return control<T>(f, name); }
    int r = 0;
    manifests::TF_Romaneio_Detalhe_Pedido_Romaneio* f = nullptr;
};

TEST_F(AssemblyScreenPagesTest, SelectAllAndAddLinksEveryOrder)
{
    show();
    f->Menus.SelecionaTodos1->trigger();
    c<QToolButton>("b_adiciona")->click();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(carga(r), "21:1 22:2 23:3 24:4");
    EXPECT_EQ(f->Listas->Q_Pedido_Disponivel->recordCount(), 0);
    EXPECT_FALSE(c<QToolButton>("b_adiciona")->isEnabled());
}

TEST_F(AssemblyScreenPagesTest, HolidaysOfTheWholeList)
{
    admin("INSERT INTO korva_ven.feriado_cidade (id_cidade, data, descricao) VALUES "
          "(2, korva.trunc(korva.sysdate()) + interval '2 days', 'FESTA B')");
    show();
    QStringList seen;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        db::Query* q = control<ui::DataGrid>(d, "DBGrid1")->query();
        for (int i = 0; i < q->recordCount(); ++i)
            seen << q->valueAt(i, q->fieldByName("FERIADO").index()).toString();
        return int(ui::mrOk);
    });
    c<QToolButton>("b_Feriados")->click();
    EXPECT_EQ(seen, QStringList({"FESTA B"}));
}

// After a removal the list is read again with its cursor on the last order removed, which
// comes after the first page.
TEST_F(AssemblyScreenPagesTest, RemovalFindsTheRemovedOrderPastTheFirstPage)
{
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio = %1, ordem_carregamento = 1 WHERE numero_pedido = 24")
              .arg(r));
    f->show();
    auto* carga = c<ui::DataGrid>("cxGrid_Carga");
    carga->selectRow(0);
    c<QToolButton>("b_remove")->click();
    EXPECT_EQ(this->carga(r), "");
    db::Query* q = f->Listas->Q_Pedido_Disponivel;
    EXPECT_EQ(q->fieldByName("NUMERO_PEDIDO").asInteger(), 24);
    EXPECT_EQ(numeros(*q), QStringList({"21", "22", "23", "24"}));
}

} // namespace korva::test

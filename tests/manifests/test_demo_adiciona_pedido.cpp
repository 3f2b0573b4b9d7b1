// "Adiciona Pedido ao Romaneio" walked on the demo data as its user does, with pictures: the
// meat packer's orders waiting for a manifest, an add that leaves the Marchant's orders out,
// the way out through the closing question, and a release in the reverse loading order.
#include "manifests/adiciona_pedido/U_Adiciona_Pedido_Romaneio.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "tests/support/demo_data.h"
#include "tests/support/find_control.h"
#include "tests/support/test_db.h"
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QToolButton>

using namespace korva;
using namespace korva::manifests::adiciona_pedido;

namespace {

// A single test drives the add-orders form through its grid and buttons, then checks two things:
// the dialogs recorded in `dialogs` and the rows left in the database. The fixture loads the demo
// scripts and sets the company; the test opens the form from one context, selects rows, clicks,
// and reads each order's manifest back with pedidoEm. The stages share the database and must run
// in this order, because the second form can only list 7251 again after the first one has taken it
// off its manifest. The list of shown dialogs grows across stages, so its indexes count from the
// start of the test.
class DemoAdicionaPedido : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const QString& script : test::demoScripts())
            admin(script);
        // The session's company has to agree with ctx.empresa in the test; the two are set
        // separately, so change them together.
        database->exec(QStringLiteral("SELECT korva.pkg_korva_set_empresa(2)"));
    }
    // The result is text so that the test can tell an order on no manifest, which reads as empty,
    // from one that has a manifest number.
    QString pedidoEm(int pedido) const
    {
        return adminScalar(QStringLiteral("SELECT sequencial_romaneio FROM korva_ven.pedido WHERE sequencial_pedido = %1")
                               .arg(pedido));
    }
    // Pending events are handled first so that the picture shows the form after its last change
    // and not before it.
    static void foto(QWidget* w, const char* nome)
    {
        QApplication::processEvents();
        w->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_semordem_%1.png").arg(QLatin1String(nome))));
    }
};

TEST_F(DemoAdicionaPedido, SeparaOMarchantSaiPelaPerguntaELibera)
{
    ContextoLista ctx;
    ctx.empresa = 2;
    ctx.filtro = QStringLiteral("R");
    // Today comes from the database's own clock, so the date range ends on the day the server
    // works with even if this machine's date differs.
    const QDate hoje = QDate::fromString(adminScalar("SELECT to_char(korva.sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
    ctx.data = ctx.dataPesquisa = hoje.addDays(-7);
    ctx.dataFinal = ctx.dataPesquisaFinal = hoje;
    ctx.alterarPedidos = 1;
    ctx.validaTipoFrete = [](qint64) { return true; };
    ui::FormPtr<TF_AdicionaPedidoRomaneio> f(ui::Form::create<TF_AdicionaPedidoRomaneio>(ctx));
    f->resize(1300, 700);
    f->show();
    foto(f.get(), "aberto");

    ui::DataGrid* grade = test::control<ui::DataGrid>(f.get(), "DBGrid1");
    db::Query* q = f->Q_Pedidos;
    QList<int> listados;
    for (int r = 0; r < q->recordCount(); ++r)
        listados << q->valueAt(r, q->fieldByName("SEQUENCIAL_PEDIDO").index()).toInt();
    // The list may hold other orders too; only the presence of these seven and the absence of 7258
    // are fixed.
    for (int p : {7251, 7252, 7253, 7254, 7255, 7256, 7257})
        EXPECT_TRUE(listados.contains(p)) << p;
    EXPECT_FALSE(listados.contains(7258)) << "not closed";

    // The grid and the query are captured by reference, so the same lambda serves the second form
    // once both pointers are reassigned. Each call replaces the earlier selection, and it relies
    // on grid row r being query record r.
    const auto seleciona = [&](QList<int> pedidos) {
        grade->clearSelection();
        for (int r = 0; r < q->recordCount(); ++r)
            if (pedidos.contains(q->valueAt(r, q->fieldByName("SEQUENCIAL_PEDIDO").index()).toInt()))
                grade->selectionModel()->select(grade->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    auto* adiciona = test::control<QToolButton>(f.get(), "b_Adiciona");

    // The Marchant's two orders alone are refused.
    seleciona({7253, 7254});
    adiciona->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.pedido WHERE sequencial_pedido IN (7253, 7254)"
                          " AND sequencial_romaneio IS NOT NULL"),
              "0");

    // With another order: a new manifest takes the other one only.
    seleciona({7251, 7253, 7254});
    dialogs->answers = {ui::Ok, ui::Yes};   // the information; a new manifest
    adiciona->click();
    // The refusal above is still in the list: one dialog from then plus two now make three, and
    // the new ones are at indexes 1 and 2.
    ASSERT_EQ(dialogs->shown.size(), 3u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[1].message.text,
              " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: 7253, 7254, "
              "não serão incluidos no romaneio!");
    // The number is kept because the order no longer leads to the manifest once closing has taken
    // it off.
    const QString romaneio = pedidoEm(7251);
    ASSERT_FALSE(romaneio.isEmpty());
    EXPECT_EQ(pedidoEm(7253), "");
    foto(f.get(), "marchant_separado");

    // Closing asks; "No" takes the order off, deletes the emptied manifest and closes.
    dialogs->answers = {ui::No};
    f->close();
    EXPECT_EQ(dialogs->shown.back().message.text, "Deseja enviar o romaneio gerado para expedição ?");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(pedidoEm(7251), "");
    EXPECT_EQ(adminScalar("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = " + romaneio), "0");

    // Again, and released for dispatch: the company delivers in the reverse loading order.
    f.reset(ui::Form::create<TF_AdicionaPedidoRomaneio>(ctx));
    f->resize(1300, 700);
    f->show();
    // The reset destroyed the first form and its widgets, so grid, query and button are fetched
    // again before the lambda or the button is used.
    grade = test::control<ui::DataGrid>(f.get(), "DBGrid1");
    q = f->Q_Pedidos;
    adiciona = test::control<QToolButton>(f.get(), "b_Adiciona");
    seleciona({7251, 7252});
    // One answer is enough here: no Marchant order is selected, so only the question about a new
    // manifest needs a reply.
    dialogs->answers = {ui::Yes};
    adiciona->click();
    const QString outro = pedidoEm(7251);
    ASSERT_FALSE(outro.isEmpty());
    EXPECT_EQ(pedidoEm(7252), outro);
    foto(f.get(), "dois_pedidos");
    test::control<QToolButton>(f.get(), "b_enviar")->click();
    EXPECT_EQ(adminScalar("SELECT expedido FROM korva_ven.romaneio WHERE sequencial_romaneio = " + outro), "1")
        << dialogs->texts().join("|").toStdString();
    // Orders are joined by loading position: 7251 and 7252 were selected together, and 7252 is
    // expected at position 1 with 7251 at 2.
    EXPECT_EQ(adminScalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento, ',' ORDER BY ordem_carregamento)"
                          " FROM korva_ven.pedido WHERE sequencial_romaneio = " + outro),
              "7252:1,7251:2");
    foto(f.get(), "liberado");
    f->close();
    EXPECT_FALSE(f->isVisible());
}

} // namespace

/*
 * Prepares manifest 1000 for the page tests and gives them a way into one page of its detail.
 * SetUp seeds and adjusts the row before the workbench opens and lists it; onPage then selects
 * that row, opens the detail and hands the page to the test. The other methods read results back,
 * from a log widget by colour or from the stored row.
 */
#include "tests/manifests/monitoring/tab_fixture.h"
#include "tests/manifests/monitoring/trip_fixture.h"
#include <QTextBlock>
#include <QTextDocument>

namespace korva::test {

void TabTest::SetUp()
{
    ManifestTest::SetUp();
    seedTrip(*tdb);
    // The departure date is set to the database's today, so that listar(today, today) below finds
    // the row.
    admin("UPDATE korva_ven.romaneio SET data_saida = korva.sysdate(), tipo_transporte = 'PR', codigo_veiculo = 1, "
          "placa_veiculo = 'ABC1D23', uf_placa = 'SC', situacao = 'A', liberado = 0, expedido = 0, local_expedicao = 'L', "
          "codigo_modalidade_frete = 0, exportacao = 0, possui_romaneio_transbordo = 0, id_pesagem = NULL "
          "WHERE sequencial_romaneio = 1000");
    openWorkbench();
    listar(today, today);
}

void TabTest::onPage(const char* page, const std::function<void(DetalheView*, QWidget*)>& fn)
{
    ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(1000)}));
    bool ran = false;
    withDetail(L().B_Altera, [&](DetalheView* d) {
        auto* tabs = d->c<QTabWidget>("PageControl1");
        QWidget* pagina = d->c<QWidget>(page);
        ASSERT_TRUE(tabs->isTabVisible(tabs->indexOf(pagina))) << page << " is hidden";
        tabs->setCurrentWidget(pagina);
        // Drops messages shown while the detail opened, so fn sees only those it causes.
        dialogs->shown.clear();
        fn(d, pagina);
        ran = true;
    });
    // A failed ASSERT inside the lambda leaves only the lambda, and a detail that never opened
    // skips it; both leave ran false and are caught here.
    EXPECT_TRUE(ran) << dialogs->texts().join("|").toStdString();
}

QStringList TabTest::linesIn(QWidget* page, const char* name, const QColor& color)
{
    QStringList out;
    const QTextDocument* doc = control<QTextEdit>(page, name)->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == color && !it.fragment().text().isEmpty())
                out << b.text();
    // A line is added once per matching fragment, so one drawn in several pieces would repeat.
    // Equal lines logged twice also collapse into one.
    out.removeDuplicates();
    return out;
}

QString TabTest::stored(const char* expr) const
{
    return scalar(QStringLiteral("SELECT %1 FROM korva_ven.romaneio WHERE sequencial_romaneio = 1000").arg(expr));
}

} // namespace korva::test

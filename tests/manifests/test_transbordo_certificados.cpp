// The detail's transshipment children page and sanitary certificates page on the real form
// and database: which pages show, deleting children (a child with orders is refused), the
// box after a delete, and certificates written as posted, empty ones dropped, repeats kept.
#include "tests/manifests/manifest_fixture.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>

using namespace korva;
using namespace korva::test;

namespace {

// Opens a master manifest in the detail form through the workbench and works its pages for
// transshipment children and sanitary certificates. Each test passes its steps to onDetail(),
// which finds the master, presses the change button and runs them while the detail is open.
// Results are checked in the form's queries and again in the tables. Children have to be added
// before onDetail(), since the page lists what exists when the detail opens.
class transbordo_detalhe : public ManifestTest {
protected:
    // Certificate control is switched on and the master is marked as having transshipments, the
    // settings under which the first test expects both pages to be visible.
    void SetUp() override
    {
        ManifestTest::SetUp();
        admin(QStringLiteral("UPDATE korva_ven.parametros SET utiliza_controle_csn = 1 WHERE codigo_empresa = 1"));
        mestre = addManifest(QStringLiteral("situacao, possui_romaneio_transbordo, sequencial_transportadora, id_setor_entrega"),
                             QStringLiteral("'A', 1, 10, 1"));
    }
    // Points to the master made in SetUp and has carrier 10 too, whose name the children list
    // shows.
    int child()
    {
        return addManifest(QStringLiteral("situacao, transbordo_carga, sequencial_romaneio_mestre, sequencial_transportadora"),
                           QStringLiteral("'A', 1, %1, 10").arg(mestre));
    }
    void onDetail(const std::function<void(DetalheView*)>& fn)
    {
        openWorkbench();
        // The change button works on the workbench's current manifest, so the master is made
        // current first.
        ASSERT_TRUE(L().Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", {db::Value(mestre)}));
        // Shows that the steps really ran. Without it, a detail that failed to open would skip
        // each check inside fn and the test would pass.
        bool ran = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            ran = true;
            fn(d);
        });
        ASSERT_TRUE(ran);
    }
    static bool pageVisible(DetalheView* d, const char* name)
    {
        auto* pages = d->c<QTabWidget>("PageControl1");
        return pages->isTabVisible(pages->indexOf(d->c<QWidget>(name)));
    }
    QString certificados() const
    {
        // Ordering by the row's key gives the certificates in the order they were written, and
        // coalesce makes no rows an empty text instead of null.
        return scalar(QStringLiteral("SELECT coalesce(string_agg(certificado_sanitario_nacional, ',' ORDER BY id_romaneio_certificado), '') "
                                     "FROM korva_ven.romaneio_certificado WHERE sequencial_romaneio = %1").arg(mestre));
    }
    int mestre = 0;
};

} // namespace

TEST_F(transbordo_detalhe, ChildrenListedAndDeletedOnlyWithoutOrders)
{
    // Created before b, which gets the order. With the newest first, the page opens on the child
    // that must not be deleted.
    const int a = child();
    const int b = child();
    addOrder(b);
    onDetail([&](DetalheView* d) {
        EXPECT_TRUE(pageVisible(d, "Tab_Transbordo"));
        EXPECT_TRUE(pageVisible(d, "TabSheetCSN"));
        db::Query* filhos = d->c<db::Query>("Q_RomaneioTransbordo");
        ASSERT_EQ(filhos->recordCount(), 2);
        EXPECT_EQ(filhos->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), b);   // newest first
        EXPECT_EQ(filhos->fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").asString(), QStringLiteral("TRANSPORTES RAPIDO LTDA"));

        d->c<QTabWidget>("PageControl1")->setCurrentWidget(d->c<QWidget>("Tab_Transbordo"));
        // The picture is for looking at by hand; no check depends on it.
        d->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_transbordo_filhos.png")));
        // The child with an order is refused with the reason; nothing is deleted.
        d->c<QToolButton>("b_excluitransbordo")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(dialogs->shown[0].message.text.contains(QStringLiteral("possui 1 pedido(s) vinculado(s)")))
            << dialogs->shown[0].message.text.toStdString();
        EXPECT_EQ(filhos->recordCount(), 2);

        // Moves to the child without orders, because the button deletes the current row.
        ASSERT_TRUE(filhos->locate("SEQUENCIAL_ROMANEIO", {db::Value(a)}));
        d->c<QToolButton>("b_excluitransbordo")->click();
        // Still the one dialog from the refusal, so this delete went through without a message.
        EXPECT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(filhos->recordCount(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(a)),
                  QStringLiteral("0"));

        // Without the box the page goes and the master's own master field is free again.
        L().Q_Romaneio->fieldByName("POSSUI_ROMANEIO_TRANSBORDO").setAsInteger(0);
        // The field is changed through the workbench's query, not by clicking the box, so the
        // click handler is called directly to make the form react.
        d->form->chk_TransbordoClick();
        EXPECT_FALSE(pageVisible(d, "Tab_Transbordo"));
        EXPECT_TRUE(d->c<QWidget>("DBEdit8")->isEnabled());
    });
}

// With no children there is no row to delete, and the button has to warn instead of failing on an
// empty list. The box stays enabled, as no child depends on it.
TEST_F(transbordo_detalhe, DeleteWithoutChildrenWarnsAndLeavesTheBoxEnabled)
{
    onDetail([&](DetalheView* d) {
        d->c<QToolButton>("b_excluitransbordo")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Não existe nenhum registro para ser excluído!"));
        EXPECT_EQ(dialogs->shown[0].message.caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_TRUE(d->c<ui::DBCheckBox>("chk_Transbordo")->isEnabled());
    });
}

TEST_F(transbordo_detalhe, CertificatesWrittenAsPostedEmptyDroppedRepeatsKept)
{
    onDetail([&](DetalheView* d) {
        auto* edt = d->c<ui::DBEdit>("edtCSN");
        // Starts a new row with the button and then enters the number in the edit box, leaving the
        // post to the form.
        auto add = [&](const QString& numero) {
            d->c<QToolButton>("btn_Adiciona")->click();
            type(edt, numero);
        };
        add(QStringLiteral("CSN-1"));
        EXPECT_EQ(certificados(), QStringLiteral("CSN-1")) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();   // committed on its post
        add(QStringLiteral("CSN-1"));
        add(QString());
        // The repeated number is kept as a second row and the empty one leaves no trace, in the
        // table or in the form's query.
        EXPECT_EQ(certificados(), QStringLiteral("CSN-1,CSN-1"));
        EXPECT_EQ(d->c<db::Query>("Q_Certificado")->recordCount(), 2);
        d->c<QTabWidget>("PageControl1")->setCurrentWidget(d->c<QWidget>("TabSheetCSN"));
        d->form->grab().save(QDir::temp().absoluteFilePath(QStringLiteral("korva_certificados.png")));

        // A key in the grid starts a new certificate; F3 posts the one typed.
        auto* grid = d->c<QWidget>("DBGrid2");
        // Sent straight to the grid, so the test doesn't depend on which widget has the focus.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(grid, &down);
        EXPECT_EQ(d->c<db::Query>("Q_Certificado")->state(), db::DataSetState::Insert);
        // setText() doesn't emit textEdited in Qt, so the signal is sent by hand to look like
        // typing. updateRecord() then passes the text to the field before F3 posts the row.
        edt->setText(QStringLiteral("CSN-3"));
        emit edt->textEdited(edt->text());
        edt->updateRecord();
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(grid, &f3);
        EXPECT_EQ(certificados(), QStringLiteral("CSN-1,CSN-1,CSN-3"));

        // Typing into the grid enters a new certificate, the first key included.
        QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"));
        QApplication::sendEvent(grid, &c);
        EXPECT_EQ(d->c<db::Query>("Q_Certificado")->state(), db::DataSetState::Insert);
        EXPECT_EQ(edt->text(), QStringLiteral("C"));
        // From here the keys go to the edit box, where the user would be typing by now. Qt's line
        // edit inserts the event's text, so the key code can stay 0.
        for (const QChar ch : QStringLiteral("SN-4")) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edt, &k);
        }
        edt->updateRecord();
        // sendEvent() doesn't take ownership, so the same event on the stack can be sent a second
        // time.
        QApplication::sendEvent(grid, &f3);
        EXPECT_EQ(certificados(), QStringLiteral("CSN-1,CSN-1,CSN-3,CSN-4"));

        d->c<QToolButton>("btn_excluir")->click();   // drops the empty new row, then deletes the current
        // CSN-4, the last one posted, is the row that goes; the repeated CSN-1 pair is untouched.
        EXPECT_EQ(certificados(), QStringLiteral("CSN-1,CSN-1,CSN-3"));
    });
}

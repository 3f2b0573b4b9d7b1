// One order of a manifest opened for consultation from the detail's load page, through the
// services the library installs: the order list narrowed to exactly that order (an export
// order and an order of a transshipment child too), the order detail view-only, nothing
// written on closing, and both order forms gone on every path.
#include "core/U_Erro.h"
#include "library/library.h"
#include "manifests/U_Romaneio.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/guard.h"
#include "tests/manifests/manifest_views.h"
#include "tests/support/demo_data.h"
#include "tests/support/library_test.h"
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <functional>

using namespace korva;
using korva::test::control;
using orders::TF_DigitacaoPedido;
using orders::TF_DigitacaoPedidoDetalhe;

namespace {

// What the order detail showed while it was open.
struct Shown {
    bool opened = false;
    int rows = -1;
    QString order;
    bool sameQueryAsList = false;
    QString origem;
    bool saveOffered = true;      // "Grava", its menu item or "Novo" enabled
    bool exitEnabled = false;     // "Sair"
    bool editsReadOnly = false;
    QString error;                // the failure the error form showed
};

class ManifestOrderConsultation : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        for (const QString& script : test::demoScripts())
            admin(script);
        // The export order 7009 joins manifest 1; manifest 1 gets a transshipment child that
        // carries order 5003; the cancelled manifest 4 keeps an order.
        admin("UPDATE korva_ven.pedido SET sequencial_romaneio = 1, ordem_carregamento = 5 WHERE sequencial_pedido = 7009;"
              "UPDATE korva_ven.romaneio SET possui_romaneio_transbordo = 1 WHERE sequencial_romaneio = 1;"
              "INSERT INTO korva_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida,"
              "  sequencial_romaneio_mestre, transbordo_carga, situacao, local_expedicao)"
              " VALUES (31, 1, korva.trunc(localtimestamp) + interval '11 hours', korva.trunc(localtimestamp), 1, 1, 'A', 'L');"
              "UPDATE korva_ven.pedido SET sequencial_romaneio = 31 WHERE sequencial_pedido = 5003;"
              "UPDATE korva_ven.romaneio SET situacao = 'A' WHERE sequencial_romaneio = 4;"
              "UPDATE korva_ven.pedido SET sequencial_romaneio = 4 WHERE sequencial_pedido = 5010;"
              "UPDATE korva_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = 4;");
        sync();
        library::executaRomaneio(false);
        ASSERT_NE(manifests::F_Romaneio, nullptr);
    }

    // Opens manifest n's detail from the list (cancelled ones from the cancelled list) and
    // runs fn on its load page.
    void onLoadPage(int n, const std::function<void(test::DetalheView&)>& fn)
    {
        test::ListaView l(manifests::F_Romaneio);
        if (n == 4)
            l.RB_Cancelados->click();
        ASSERT_TRUE(l.Q_Romaneio->locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), {db::Value(n)})) << n;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            const auto det = test::detalheShown(d);
            if (det) {
                det->PageControl1->setCurrentWidget(det->TabSheet2);
                QApplication::processEvents();
                fn(*det);
            }
            return int(ui::mrCancel);
        });
        l.B_Altera->click();
        ASSERT_TRUE(dialogs->modalHandlers.empty()) << "the manifest detail did not open";
    }

    static db::Query* orders(test::DetalheView& d) { return control<db::Query>(d.form, "Q_Pedido"); }

    // Clicks "Detalhes" on the order; the order detail, when it opens, is read and closed with "Sair".
    Shown consult(test::DetalheView& d, qint64 order)
    {
        EXPECT_TRUE(orders(d)->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(order)})) << order;
        Shown s;
        bool handled = false;
        dialogs->modalHandlers.push_front([&](QDialog* dlg) {
            handled = true;
            if (dlg == core::F_Erro) {
                s.error = core::F_Erro->sMensagemTecnica;
                return int(ui::mrOk);
            }
            auto* f = qobject_cast<TF_DigitacaoPedidoDetalhe*>(dlg);
            EXPECT_NE(f, nullptr) << dlg->objectName().toStdString();
            if (!f)
                return int(ui::mrCancel);
            watch(f);
            watch(orders::F_DigitacaoPedido);
            s.opened = true;
            s.rows = f->MainTable->recordCount();
            s.order = f->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString();
            s.sameQueryAsList = orders::F_DigitacaoPedido && f->MainTable == orders::F_DigitacaoPedido->MainTable;
            s.origem = orders::F_DigitacaoPedido ? orders::F_DigitacaoPedido->origem : QString();
            s.saveOffered = control<QWidget>(f, "B_Grava")->isEnabled() || control<QAction>(f, "Grava1")->isEnabled() ||
                            control<QAction>(f, "Novo1")->isEnabled() || control<QWidget>(f, "B_Novo")->isEnabled();
            s.exitEnabled = control<QWidget>(f, "B_Sair")->isEnabled();
            s.editsReadOnly = control<ui::DBEdit>(f, "DBEdit3")->isReadOnly();
            // Whatever the user types is not kept.
            orders::F_DigitacaoPedido->Q_Observacoes->fieldByName(QStringLiteral("OBSERVACAO_PEDIDO")).setValue(db::Value("X"));
            control<QAbstractButton>(f, "B_Sair")->click();
            return int(ui::mrNone);
        });
        control<QAbstractButton>(d.form, "B_DetalhesCarga")->click();
        if (!handled)
            dialogs->modalHandlers.pop_front();
        return s;
    }

    void watch(QObject* o)
    {
        if (!o)
            return;
        watched.emplace_back(o);
        QObject::connect(o, &QObject::destroyed, [this] { ++destroyed; });
    }
    // Every order form created is gone, and the globals are clear.
    void expectOrderFormsFreed(const char* where)
    {
        for (const QPointer<QObject>& p : watched)
            EXPECT_TRUE(p.isNull()) << where;
        EXPECT_EQ(destroyed, int(watched.size())) << where;
        int alive = 0;
        for (QWidget* w : QApplication::allWidgets())
            alive += qobject_cast<TF_DigitacaoPedido*>(w) || qobject_cast<TF_DigitacaoPedidoDetalhe*>(w);
        EXPECT_EQ(alive, 0) << where;
        EXPECT_EQ(orders::F_DigitacaoPedido, nullptr) << where;
        EXPECT_EQ(orders::F_DigitacaoPedidoDetalhe, nullptr) << where;
        watched.clear();
        destroyed = 0;
    }
    // The order's row as text, to see that the consultation wrote nothing.
    QString orderRow(qint64 order)
    {
        return adminScalar(QString("SELECT p::text FROM korva_ven.pedido p WHERE sequencial_pedido = %1").arg(order));
    }

    std::vector<QPointer<QObject>> watched;
    int destroyed = 0;
};

TEST_F(ManifestOrderConsultation, EachOrderOfTheLoadOpensAloneViewOnlyAndNothingIsWritten)
{
    // 5001 ordinary, 7009 an export order, 5003 on the transshipment child 31.
    const std::vector<qint64> keys{5001, 7009, 5003};
    std::map<qint64, QString> before;
    for (qint64 k : keys)
        before[k] = orderRow(k);
    onLoadPage(1, [&](test::DetalheView& d) {
        for (qint64 k : keys) {
            const Shown s = consult(d, k);
            const QString key = QString::number(k);
            ASSERT_TRUE(s.opened) << k << " " << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(s.rows, 1) << k;
            EXPECT_EQ(s.order, key);
            EXPECT_TRUE(s.sameQueryAsList) << k;
            EXPECT_EQ(s.origem, "CO");
            EXPECT_FALSE(s.saveOffered) << k;
            EXPECT_TRUE(s.exitEnabled) << k;
            EXPECT_TRUE(s.editsReadOnly) << k;
            expectOrderFormsFreed(key.toLatin1().constData());
        }
    });
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    for (qint64 k : keys)
        EXPECT_EQ(orderRow(k), before[k]) << k;
}

TEST_F(ManifestOrderConsultation, AnOrderGoneMeanwhileIsToldAndLeavesNoForm)
{
    onLoadPage(1, [&](test::DetalheView& d) {
        // Another user cancelled the order's manifest link and deleted it after the page opened.
        admin("DELETE FROM korva_ven.item_pedido WHERE sequencial_pedido = 5001;"
              "DELETE FROM korva_ven.pedido WHERE sequencial_pedido = 5001");
        const Shown s = consult(d, 5001);
        EXPECT_FALSE(s.opened);
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Atenção! Pedido não encontrado."));
        EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
        expectOrderFormsFreed("gone");
    });
}

TEST_F(ManifestOrderConsultation, AFailureWhileOpeningFreesBothForms)
{
    onLoadPage(1, [&](test::DetalheView& d) {
        // The list's query fails on the server.
        admin("ALTER TABLE korva_ven.container RENAME TO container_fora");
        Shown s = consult(d, 5001);
        EXPECT_FALSE(s.opened);
        EXPECT_TRUE(s.error.contains("container")) << s.error.toStdString();
        expectOrderFormsFreed("query");
        admin("ALTER TABLE korva_ven.container_fora RENAME TO container");

        // The detail fails while it is shown.
        dialogs->reset();
        QPointer<QObject> lista, detalhe;
        dialogs->modalHandlers.push_front([&](QDialog* dlg) -> int {
            detalhe = dlg;
            lista = orders::F_DigitacaoPedido;
            watch(dlg);
            watch(orders::F_DigitacaoPedido);
            throw std::runtime_error("falha ao mostrar");
        });
        ASSERT_TRUE(orders(d)->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), {db::Value(5001)}));
        control<QAbstractButton>(d.form, "B_DetalhesCarga")->click();
        EXPECT_EQ(watched.size(), 2u);
        EXPECT_EQ(dialogs->modalForms, (std::vector<QString>{"F_DigitacaoPedidoDetalhe", "F_Erro"}));
        EXPECT_EQ(core::F_Erro->sMensagemTecnica, "falha ao mostrar");
        expectOrderFormsFreed("showing");
        EXPECT_TRUE(lista.isNull());
        EXPECT_TRUE(detalhe.isNull());
        // The page goes on working: the same order opens afterwards.
        dialogs->reset();
        EXPECT_TRUE(consult(d, 5001).opened);
        expectOrderFormsFreed("again");
    });
}

TEST_F(ManifestOrderConsultation, RefusesAnEmptyLoadAndACancelledManifest)
{
    admin("UPDATE korva_ven.pedido SET sequencial_romaneio = NULL WHERE sequencial_romaneio = 2");
    onLoadPage(2, [&](test::DetalheView& d) {
        ASSERT_TRUE(orders(d)->isEmpty());
        control<QAbstractButton>(d.form, "B_DetalhesCarga")->click();
    });
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Não existem pedidos para serem visualizados!"));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);

    // A cancelled manifest keeps its load buttons off; the action itself refuses too.
    dialogs->reset();
    onLoadPage(4, [&](test::DetalheView& d) {
        ASSERT_FALSE(orders(d)->isEmpty());
        EXPECT_FALSE(control<QWidget>(d.form, "B_DetalhesCarga")->isEnabled());
        ui::guarded(d.form, [&] { d.form->B_DetalhesCargaClick(); });
    });
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Não é possível fazer alterações de carga em Romaneios cancelados!"));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Error);
    EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_Romaneio_Detalhe"});
    expectOrderFormsFreed("refused");
}

} // namespace

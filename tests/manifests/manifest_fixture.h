#pragma once
#include "tests/manifests/manifest_views.h"
#include "platform/ui/form.h"
#include "tests/support/test_db.h"
#include <QDate>
#include <functional>

namespace korva::test {

// Companies, carriers, vehicles, crew, weighings, freight-bill orders and motives of
// the manifest tests, and the workbench open on company 1.
class ManifestTest : public DbTest {
public:
    // Types into a data edit and leaves it (its exit step runs).
    static void type(ui::DBEdit* e, const QString& text);

protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the list form and shows it (its showing runs).
    void openWorkbench();
    // A manifest row written straight into the table; returns its number.
    int addManifest(const QString& columns, const QString& values);
    // An order (not dispatched unless told) on a manifest; returns its key.
    int addOrder(int romaneio, int expedido = 1);

    // Opens the detail through a list button; the handler works on the open form.
    void withDetail(QToolButton* button, const std::function<void(DetalheView*)>& fn);
    // The list's controls, found by name on the open workbench.
    ListaView L() const { return ListaView(F); }
    // Lists the manifests of a period and state.
    void listar(const QDate& from, const QDate& to, qint64 numero = 0, bool cancelados = false);
    QStringList listedNumbers() const;
    QString scalar(const QString& sql) const { return adminScalar(sql); }

    manifests::TF_Romaneio* F = nullptr;
    QDate today;
};

} // namespace korva::test

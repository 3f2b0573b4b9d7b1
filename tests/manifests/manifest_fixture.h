#pragma once
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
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
    void withDetail(QToolButton* button, const std::function<void(manifests::TF_Romaneio_Detalhe*)>& fn);
    // Lists the manifests of a period and state.
    void listar(const QDate& from, const QDate& to, double numero = 0, bool cancelados = false);
    QStringList listedNumbers() const;
    QString scalar(const QString& sql) const { return adminScalar(sql); }

    manifests::TF_Romaneio* F = nullptr;
    QDate today;
};

} // namespace korva::test

#pragma once
#include "tests/manifests/manifest_fixture.h"
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>

namespace korva::test {

// The workbench open on the trip fixture's manifest 1000, made one that every save check
// accepts, with the monitoring and traceability pages of its detail.
class TabTest : public ManifestTest {
protected:
    void SetUp() override;
    // Opens the manifest's detail, enters the page and runs fn there.
    void onPage(const char* page, const std::function<void(DetalheView*, QWidget* pagina)>& fn);
    static QPushButton* button(QWidget* page, const char* name) { return control<QPushButton>(page, name); }
    static QString log(QWidget* page, const char* name) { return control<QTextEdit>(page, name)->toPlainText(); }
    // The lines of the log drawn in a colour.
    static QStringList linesIn(QWidget* page, const char* name, const QColor& color);
    QString stored(const char* expr) const;
};

} // namespace korva::test

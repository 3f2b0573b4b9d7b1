#pragma once
// The "Safe Trace" page of the manifest detail: generates, sends, exports or marks as sent
// the traceability documents of the manifest's orders.
#include "manifests/monitoring/detalhe_romaneio.h"
#include <QTimer>
#include <QWidget>

class QPushButton;
class QTextEdit;

namespace korva::db { class Query; }
namespace korva::ui { class DBEdit; class DataSource; }

namespace korva::manifests::monitoring {

class TraceabilityTab : public QWidget {
    Q_OBJECT
public:
    TraceabilityTab(QWidget* parent, DetalheRomaneio detalhe);

    // Whether the page applies to the manifest.
    bool possuiIntegracaoSafeTrace();
    void atualizarSafeTrace();
    // The user switched to the page.
    void entrar();

    void btnRegrarXMLSafeTraceClick();
    void btnEnviarXMLSafeTraceClick();
    void btnMarcarEnviadoSafeTraceClick();
    void btnExportarXMLSafeTraceClick();

private:
    int empresa() const;
    int romaneio() const;
    void linha(const QString& texto, const QColor& cor = Qt::black);

    DetalheRomaneio d_;
    db::Query* Q_SafeTrace;
    ui::DataSource* DS_SafeTrace;
    QPushButton* btnRegrarXMLSafeTrace;
    QPushButton* btnEnviarXMLSafeTrace;
    QPushButton* btnExportarXMLSafeTrace;
    QPushButton* btnMarcarEnviadoSafeTrace;
    QTextEdit* richPregressoSafeTrace;
    QTimer* pontos_;   // a line of dots each second while the library works
};

} // namespace korva::manifests::monitoring

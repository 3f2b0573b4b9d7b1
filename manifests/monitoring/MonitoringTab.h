#pragma once
// The "Monitoramento" page of the manifest detail: sends the trip to the monitoring
// service, records it as sent by hand, cancels it and exports the envelope copies.
#include "manifests/monitoring/detalhe_romaneio.h"
#include <QColor>
#include <QTimer>
#include <optional>
#include <QWidget>

class QPushButton;
class QTextEdit;

namespace korva::ui { class DBEdit; }

namespace korva::manifests::monitoring {

class MonitoringTab : public QWidget {
    Q_OBJECT
public:
    MonitoringTab(QWidget* parent, DetalheRomaneio detalhe);

    // Whether the page applies to the manifest; refreshes the buttons when it does.
    bool exibirAbaMonitoramento();
    void atualizarBotoesMonitoramento();
    // The user switched to the page.
    void entrar();

    void btnEnviaClick();
    void btnMarcarEnviadoClick();
    void btnCancelarClick();
    void btnExportarXMLEnvioClick();
    void btnExportarXMLRetornoClick();
    void Timer1Timer();

private:
    int empresa() const;
    int romaneio() const;
    QString status() const;
    QString arquivoEscolhido(const QString& nome);
    // Writes an outcome into the cached row and saves it (the same values were already
    // written to the manifest by their own statement).
    void registraNaLinha(const QString& situacao);
    void linha(const QString& texto, const QColor& cor = Qt::black);
    void ocupado(bool sim);
    void aguarda(const std::function<void()>& chamada);

    DetalheRomaneio d_;
    ui::DBEdit* txtSituacao;
    ui::DBEdit* txtDataEnvio;
    ui::DBEdit* txtUsuarioEnvio;
    ui::DBEdit* txtDataCancelamento;
    ui::DBEdit* txtUsuarioCancelamento;
    ui::DBEdit* edtProtocoloMonitoramento;
    QPushButton* btnEnvia;
    QPushButton* btnMarcarEnviado;
    QPushButton* btnCancelar;
    QPushButton* btnExportarXMLEnvio;
    QPushButton* btnExportarXMLRetorno;
    QTextEdit* richProgresso;
    QTimer* Timer1;
    QString ultimoArquivo_;   // the save dialog's current file name
};

// The save dialog of the XML exports of both pages: the file chosen in the company's
// export folder, with ".xml" when no extension was typed; empty when cancelled.
QString SaveDialogXML(const QString& pasta, const QString& nome);

} // namespace korva::manifests::monitoring

#pragma once
// The taxpayer-registry check of a manifest's customers, shown as it runs, and the
// release of orders that could not be checked by a permitted user.
#include "core/framework/C_Form5.h"
#include <QString>

class QLabel;
class QProgressBar;
class QTextEdit;

namespace korva::core {

class TF_SEFAZ;

class TF_ExpedicaoNovoConsultaClienteSefaz : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ExpedicaoNovoConsultaClienteSefaz(QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoConsultaClienteSefaz() override;

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;

    // Runs the check of the manifest (shows the dialog when there is something to check).
    void gerenciaConsultaClienteSefaz(double romaneio);
    // Runs the check of romaneioConsulta.
    void executaConsultaSefaz();
    // A user confirms the release of orders that could not be checked with a second login;
    // when that user lacks the permission, they are told so and the caller's operation
    // ends silently. False when the login is cancelled.
    bool validarPedidosSemConsulta();

    bool bloqueado = false;
    QString sMsg;
    double qtdeNaoConsultado = 0;
    double romaneioConsulta = 0;

    QLabel* lblConsultandoRomaneio;
    QProgressBar* barraProgressoConsulta;
    QTextEdit* redtResultado;
    TF_SEFAZ* sefaz;

private:
    void appendLine(const QString& line, const QColor& colour);
    bool checkedThisShowing_ = false;
    bool pending_ = false;    // the check of this showing has not started yet
    bool checking_ = false;
    void runPendingCheck();
};

extern TF_ExpedicaoNovoConsultaClienteSefaz* F_ExpedicaoNovoConsultaClienteSefaz;

} // namespace korva::core

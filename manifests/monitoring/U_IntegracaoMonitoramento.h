#pragma once
// Hands the trip of a loading manifest to the trip-monitoring service and withdraws it,
// keeps readable envelope copies of request and answer, and reads and writes the
// monitoring columns of the manifest. No widgets: the monitoring tab is its caller.
#include "manifests/monitoring/monitoramento_rules.h"
#include "manifests/monitoring/sivira_contract.h"
#include <QString>
#include <functional>

namespace korva::manifests::monitoring {

// Runs a call that waits on the network; the screens pass one that keeps the window
// painting meanwhile. Empty: the call runs as it stands.
using Aguarda = std::function<void(const std::function<void()>&)>;
inline void espera(const Aguarda& aguarda, const std::function<void()>& chamada)
{
    if (aguarda)
        aguarda(chamada);
    else
        chamada();
}

struct ResultadoMonitoramento {
    QString xmlEnvio, xmlRetorno;   // envelope copies (empty when not made)
    int codigo = -1;                // the answer's Id; -1 when nothing was sent
    QString mensagem;
    // The service accepted the trip but writing it on the manifest failed: the row stays as
    // it was and the message names the protocol, so that the user can record it by hand.
    bool naoRegistrado = false;
};

ParametrosMonitoramento LeParametrosMonitoramento(int codigoEmpresa);

// Sends the manifest's trip (ImportarViagem). With grava the outcome is written on the
// manifest; errors come back in the message.
ResultadoMonitoramento EnviaViagemMonitoramento(int codigoEmpresa, int romaneio, bool grava, const Aguarda& aguarda = {});
// Withdraws the trip (CancelarViagem); no request copy is made.
ResultadoMonitoramento CancelaViagemMonitoramento(int idViagem, const QString& identificador, const QString& cnpj,
                                                  int codigoEmpresa, bool grava, const Aguarda& aguarda = {});
// Builds the request copy without calling the service and writes it to the file.
QString GeraXMLEnvioViagem(int codigoEmpresa, int romaneio, const QString& arquivo);

// Fills the trip of a manifest in four statements.
void MontaViagem(Viagem& viagem, int romaneio);

// The readable envelope copy of a request (Login, empty Senha, the object) or of an answer.
QString GeraEnvelopeSOAP(const Viagem& viagem, const QString& login, const QString& arquivo, const QString& ns);
QString GeraEnvelopeSOAP(const Retorno& retorno, TServico servico, const QString& ns);

QString RetornaXMLMonitoramento(bool retorno, int romaneio);
void GravaXMLMonitoramento(const QString& xml, bool retorno, int romaneio);
void GravaEnvioMonitoramento(const QString& xmlEnvio, const QString& xmlRetorno, int codigo, int romaneio);
void GravaCancelamentoMonitoramento(int codigo, int romaneio);
void GravaEnvioManualMonitoramento(int protocolo, int romaneio);
// Writes the text to the file, replacing it whole or leaving the old one on failure.
void GravaArquivoXML(const QString& arquivo, const QString& texto);

} // namespace korva::manifests::monitoring

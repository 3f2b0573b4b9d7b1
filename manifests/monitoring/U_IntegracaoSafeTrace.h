#pragma once
// Meat traceability: builds, per order of a loading manifest, the description of the boxes
// shipped and of the slaughtered animals they came from; stores it per manifest and per
// order; sends it through the traceability library; queues a notice when a send fails;
// exports the stored documents. No widgets: the "Safe Trace" tab is its caller.
#include "manifests/monitoring/U_IntegracaoMonitoramento.h"
#include "manifests/monitoring/safetrace_rules.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace korva::manifests::monitoring {

struct ParametrosSafeTrace {
    int integra = 0;
    QString url, usuario, senha, destinatario;
    int idAutoTexto = 0;
};
ParametrosSafeTrace LeParametrosSafeTrace(int codigoEmpresa);

// Fills the manifest's document with one order (pedido) or every qualifying order (0).
void MontaRomaneioSafeTrace(RomaneioST& romaneio, qint64 pedido, int romaneioNumero);
// A new document of one order; a building error is raised as "Erro na geração dos dados
// de Integração Safe Trace: " and the error's text.
std::unique_ptr<RomaneioST> GeraDadosSafeTrace(qint64 pedido, int romaneioNumero);
// Stores the document on the manifest's row and each order's on the order's row.
void GravaXMLSafeTrace(const RomaneioST& romaneio, int romaneioNumero);

// The qualifying orders of a manifest (key, number, whether the customer itself takes part).
struct PedidoSafeTrace {
    qint64 sequencial = 0;
    QString numero;
    bool clienteAtivo = false;
};
std::vector<PedidoSafeTrace> PedidosSafeTrace(int romaneioNumero);

// Sends every qualifying order of the manifest (regenerating each first when asked, and
// generating any that has no stored document). Returns the number of orders sent and
// accepted. A failure marks the manifest pending, queues the notice and is raised as
// "Falha no envio do XML. Erro: ..."; the four missing settings are raised as they are.
int EnviaSafeTrace(bool regerar, int romaneioNumero, int codigoEmpresa, const Aguarda& aguarda = {});
// Sends the stored document of one order; the answers joined with ", ", empty without
// document. A null answer from the library fails the order.
QString EnviaPedidosSafeTrace(const QString& url, const QString& login, const QString& senha, qint64 pedido,
                              int romaneioNumero, const Aguarda& aguarda = {});
// Queues the failure notice. A database error is shown in a dialog and not raised.
void NotificaFalhaSafeTrace(const QString& destinatario, const QString& resposta, int romaneioNumero,
                            int idAutoTexto, int codigoEmpresa);

QString RetornaXMLSafeTrace(int romaneioNumero);
void AtualizaSituacaoSafeTrace(const QString& situacao, int romaneioNumero);
// "Marcar Enviado": the manifest's row becomes sent, created when missing.
void MarcaEnviadoSafeTrace(int romaneioNumero);
// Writes each stored order document of the manifest to its own file; the names, each
// followed by CR LF. Empty when nothing is stored.
QString ExportaXMLSafeTrace(const QString& arquivo, int romaneioNumero);
// Whether the traceability tab applies to the manifest for the company selected.
bool possuiIntegracaoSafeTrace(int codigoEmpresa, int romaneioNumero);

} // namespace korva::manifests::monitoring

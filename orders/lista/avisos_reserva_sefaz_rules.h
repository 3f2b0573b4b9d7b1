#pragma once
// The order list's routines around an order: the warnings of a new order (pending orders of
// earlier days, orders for a future delivery), the reservation of an outgoing-invoice number
// for the order, and the tax registry's situation of a client (the order's, or its
// remittance client's) with the occurrence and block rows the answer leaves.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace korva::core { class TF_SEFAZ; }

namespace korva::orders::rules {

// The company parameters the warnings read (null as 0).
struct ParametrosAvisos {
    int emitirAlertaPedidoPendente = 0, emitirAlertPedidoDtFutura = 0, cancelarAutPedidos = 0;
};
using Avisa = std::function<void(const QString& texto)>;
void verificaPedidoPedentes(const ParametrosAvisos& p, qint64 empresa, const Avisa& avisa);
void verificaPedidoEntregaFutura(const ParametrosAvisos& p, qint64 empresa, const Avisa& avisa);

// The order's reserved number: checked (another order holding it refuses with a warning),
// and recorded in place of the order's earlier reservation (none when the number is empty
// or 0). Two saves reserving one number at once: the second is refused, never recorded.
struct NumeroReservado {
    db::Value sequencialPedido, codigoEmpresa, serie, numero;
};
void verificaNumeroReservado(const NumeroReservado& n);
void gravaNumeroReservado(const NumeroReservado& n);
void geraRegistroNumeroReservado(const NumeroReservado& n);

// The registry's query: the code (0 active, 1 inactive, 2, -1, 9...) and the answer document.
using ConsultaCnpj = std::function<int(double empresa, const QString& cnpj, const QString& uf, QStringList& documento)>;
// The registry form's query: without a registration, only an answer that the document is not a
// taxpayer there (or a company outside the registry) keeps -1; a failure of the service or the
// network is 9 (not checked).
ConsultaCnpj consultaPeloRegistro(core::TF_SEFAZ& sefaz);
// "H" enabled, "B" not enabled, "N" not queried. The query and its writes run inside a
// savepoint of the save: whatever fails gives "N" and the save goes on.
QString ConsultaSituacaoSefazCliente(double codigoEmpresa, double codigoCliente, const ConsultaCnpj& consulta);
void GravaOcorrenciaConsultaSefaz(const QString& cnpj, const QStringList& documento, double codigoCliente);
void GravaBloqueioInativoSefaz(double codigoCliente);

// The remittance client's situation for the order, and whether the detail shows its
// "inactive at the registry" panel.
struct SituacaoRemessa {
    db::Value situacao;
    bool painelVisivel = false;
};
SituacaoRemessa consultaClienteNotaRemessa(const db::Value& codigoClienteRemessa, const db::Value& categoria,
                                           double codigoEmpresa, const std::function<bool(double categoria)>& ativaConsultaSEFAZ,
                                           const std::function<QString(double empresa, double cliente)>& consultaSituacao);

} // namespace korva::orders::rules

#pragma once
// Statements of the trip-monitoring integration. A trip is read in four statements
// whatever its size: header, deliveries, invoices of every delivery, items of every invoice.
#include <QString>

namespace korva::manifests::monitoring::sql {

// The company's monitoring parameters (:CODIGO_EMPRESA).
QString parametrosEmpresa();
// Trip header of a manifest (:ROMANEIO): one row, or none without region, city or parameters.
QString cabecalhoViagem();
// Deliveries of the trip, one row per key, ordered by their sequence (:ROMANEIO).
QString entregasViagem();
// Invoices of the trip with their delivery key and the sums per delivery and trip (:ROMANEIO).
QString notasViagem();
// Items of every invoice of the trip, with the lot figures of the invoice's order (:ROMANEIO).
QString itensViagem();

// Monitoring columns of the manifest (:ROMANEIO).
QString leXmlEnvio();
QString leXmlRetorno();
QString gravaXmlEnvio();      // :XML
QString gravaXmlRetorno();    // :XML
QString gravaEnvio();         // :XML_ENVIO, :XML_RETORNO, :CODIGO
QString gravaCancelamento();  // :CODIGO > 0 only
QString gravaEnvioManual();   // :PROTOCOLO
// The monitoring columns as written (:ROMANEIO).
QString monitoramentoGravado();

// Orders not invoiced and invoices not transmitted of a manifest (:ROMANEIO), each list
// joined with " / ", whole.
QString pendencias();

} // namespace korva::manifests::monitoring::sql

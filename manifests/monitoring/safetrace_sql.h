#pragma once
// Statements of the meat-traceability integration.
#include <QString>

namespace korva::manifests::monitoring::sql {

QString parametrosSafeTrace();      // :CODIGO_EMPRESA
QString possuiAbateProprio();
// Qualifying orders of a manifest (:ROMANEIO), all or one (:PEDIDO, 0 for all).
QString pedidosSafeTrace();
QString caixasPedido();             // :PEDIDO, :TIPO ('S' own slaughter, 'N' none)
// Production side of the entries of some production tables (:TABELAS, an array text):
// direct boning and second boning, with the slaughter record and the supplying unit's link.
QString entradasProducao();
// Slaughter side of some slaughter records (:REGISTROS, an array text), on any unit's database.
QString entradasAbate();
QString gravaRomaneio();            // :ROMANEIO, :XML
QString gravaPedido();              // :PEDIDO, :XML
QString xmlPedidoEnvio();           // :ROMANEIO, :PEDIDO
QString xmlPedidosExportacao();     // :ROMANEIO
QString xmlRomaneio();              // :ROMANEIO
QString atualizaSituacao();         // :ROMANEIO, :SITUACAO
QString modeloAviso();              // :ID_AUTO_TEXTO
QString idSafeTrace();              // :ROMANEIO
QString insereAviso();
QString possuiIntegracao();         // :CODIGO_EMPRESA, :ROMANEIO
QString estadoSafeTrace();          // :ROMANEIO (the tab's row)

} // namespace korva::manifests::monitoring::sql

namespace korva::manifests::monitoring::sql {
QString marcaEnviado();             // :ROMANEIO
} // namespace korva::manifests::monitoring::sql

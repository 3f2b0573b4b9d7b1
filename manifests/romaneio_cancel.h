#pragma once
// Cancelling a manifest and guarding its delete: rights, linked orders and
// certificates, and the cancellation itself.
#include <QString>

namespace korva::manifests {

// Is there a permission row for the company and the current database user?
bool PermiteCancelarRomaneio(qint64 codigoEmpresa);
// Does any order carry this manifest number?
bool VerificaPedidosVinculados(qint64 sequencialRomaneio);
// Marks the manifest cancelled with the motive, the user and the server's clock;
// runs and commits at once, outside any pending save.
// Cancels the manifest while no order is linked to it; false when an order was
// linked meanwhile (nothing is changed then).
bool GravaCancelamentoRomaneio(qint64 motivo, qint64 sequencialRomaneio);

// Orders and sanitary certificates linked to a manifest.
struct RomaneioVinculos {
    long long pedidos = 0;
    long long certificados = 0;
};
RomaneioVinculos ContaVinculosRomaneio(qint64 sequencialRomaneio);

// The delete guard: refuses (message, abort) while orders or certificates are linked.
void VerificaExclusaoRomaneio(qint64 sequencialRomaneio);

} // namespace korva::manifests

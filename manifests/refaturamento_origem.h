#pragma once
// The load a return bulletin came back on: the manifest of the returned order, whose vehicle,
// plates, seal and carrier a re-invoiced order's new manifest takes.
#include "manifests/refaturamento.h"

namespace korva::manifests {

// Empty (all null) when the bulletin or its order has no manifest.
RomaneioOrigem romaneioOrigemBoletim(qint64 boletim);

} // namespace korva::manifests

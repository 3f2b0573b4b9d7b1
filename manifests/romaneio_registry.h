#pragma once
// The registry check of a manifest's customers as the save checks use it.
#include "manifests/romaneio_save_chain.h"

class QWidget;

namespace korva::manifests {

// The library's registry check dialog for the customers of a manifest.
std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheck();
// The same, owned by another form of the workbench.
std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheckFor(QWidget* owner);

} // namespace korva::manifests

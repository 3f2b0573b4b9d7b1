#pragma once
// The registry check of a manifest's customers as the save checks use it.
#include "manifests/romaneio_save_chain.h"

namespace korva::manifests {

// The library's own check: every customer of the manifest at the state registry.
std::unique_ptr<RomaneioRegistryCheck> makeRomaneioRegistryCheck();

} // namespace korva::manifests

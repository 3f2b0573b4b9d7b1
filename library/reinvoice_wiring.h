#pragma once
// Installs the manifests' routines of a re-invoiced order where the order detail looks for them.

namespace korva::library {

void wireReinvoice();
void unwireReinvoice();

} // namespace korva::library

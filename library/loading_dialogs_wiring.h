#pragma once
// Installs the manifests' add-order dialogs where the order list's launcher looks for them.

namespace korva::library {

void wireLoadingDialogs();
void unwireLoadingDialogs();

} // namespace korva::library

#pragma once
// Installs the order list's services where the manifest dialogs look for them.

namespace korva::library {

void wireOrderEntryServices();
void unwireOrderEntryServices();

} // namespace korva::library

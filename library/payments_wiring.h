#pragma once
// Installs the card payment client and the card history viewer where the order screens look for them.

namespace korva::library {

void wirePayments();
void unwirePayments();

} // namespace korva::library

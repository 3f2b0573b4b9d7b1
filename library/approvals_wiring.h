#pragma once
// Installs the price release and credit-limit request screens where the order detail looks for them.

namespace korva::library {

void wireApprovals();
void unwireApprovals();

} // namespace korva::library

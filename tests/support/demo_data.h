#pragma once
// The demo data set (db/demo), script by script in the order the demo loads it.
#include <QStringList>

namespace korva::test {

QStringList demoScripts();

} // namespace korva::test

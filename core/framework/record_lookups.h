#pragma once
// Lookups the base forms share with every screen: the current company's logo for
// report headers and whether the row a query edits has really changed.
#include <QImage>

namespace korva::db { class Query; }

namespace korva::framework {

// The current company's logo; a null image when there is none or it cannot be read.
QImage RetornaLogotipoEmpresa();
// Whether the current row of an editing or inserting query holds a change.
bool RegistroAlterado(const db::Query* query);

} // namespace korva::framework

#pragma once
// Statements of the manifest list besides the manifest row's own (romaneio_record):
// the company box and the manifest number search.
#include "manifests/romaneio_link.h"
#include <QDate>
#include <QStringList>

namespace korva::manifests {

// The companies the user may work with that have sales parameters, by shown name.
QStringList empresasSql();
// The picked company's row of an open company query (found false when it is not there).
EmpresaRomaneio empresaDaLinha(db::Query& empresas, const db::Value& codigo);

// The manifests of a company and period offered by the number search.
QString pesquisaRomaneioSql(qint64 empresa, const QDate& dataInicial, const QDate& dataFinal);

} // namespace korva::manifests

#pragma once
// Statements of the detail's transshipment children and sanitary certificates.
#include "platform/db/query.h"
#include <QStringList>

namespace korva::manifests::transbordo {

// Parameter SEQUENCIAL_ROMANEIO: the children of the master, newest first.
QStringList romaneioTransbordoSql();
// Modify and insert of a child (a delete goes through excluiRomaneioTransbordo).
db::UpdateSql updRomaneioTransbordo();
// Deletes a child; refused (database error) while orders point to it.
void excluiRomaneioTransbordo(qint64 sequencialRomaneio);

// Parameter SEQUENCIAL_ROMANEIO: the manifest's certificates.
QStringList certificadoSql();
db::UpdateSql updateSqlCertificado();

} // namespace korva::manifests::transbordo

#pragma once
// The drop-down of a motives dialog: the motives' texts with their ids, none chosen at first.
#include "platform/db/query.h"
#include <QComboBox>

namespace korva::manifests {

// Reopens the motives and lists them in the box (key field, text "DESCRICAO").
void listaMotivos(QComboBox* box, db::Query& motivos, const QString& campoChave);
// The chosen motive's id; null when none is chosen or its text is blank.
db::Value motivoEscolhido(const QComboBox* box);

} // namespace korva::manifests

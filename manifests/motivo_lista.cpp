/*
 * Fills a combo box from a query of motives and reads the choice back, each id travelling as its
 * entry's item data.
 */
#include "manifests/motivo_lista.h"

namespace korva::manifests {

void listaMotivos(QComboBox* box, db::Query& motivos, const QString& campoChave)
{
    motivos.close();
    motivos.open();
    box->clear();
    for (motivos.first(); !motivos.eof(); motivos.next())
        box->addItem(motivos.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                     motivos.fieldByName(campoChave).asLargeInt());
    // Qt selects the first entry added to an empty box; clearing that makes motivoEscolhido return
    // null until the user chooses.
    box->setCurrentIndex(-1);
}

db::Value motivoEscolhido(const QComboBox* box)
{
    const QVariant v = box->currentData();
    if (!v.isValid() || box->currentText().trimmed().isEmpty())
        return {};
    return db::Value(qint64(v.toLongLong()));
}

} // namespace korva::manifests

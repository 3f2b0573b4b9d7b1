/*
 * Reads the company's logo from the database, with a failure turned into a null image, and decides
 * from a query's state and field values whether its current row holds a change.
 */
#include "core/framework/record_lookups.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace korva::framework {

QImage RetornaLogotipoEmpresa()
{
    QImage img;
    try {
        db::Query q;
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA_GET_EMPRESA()")});
        // A failure must not spoil a transaction the caller has open.
        db::tryInSavepoint(q.database(), [&] { q.open(); });
        if (!q.active() || q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        img.loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes());
    } catch (...) {
        return {};
    }
    return img;
}

bool RegistroAlterado(const db::Query* query)
{
    if (!query || !query->active() || query->isEmpty())
        return false;
    // In Edit the texts of the old and new values are compared, so a 5 changed to 7 and back to 5
    // is no change. In Insert one non-null field is enough. In other states just the modified flag
    // of a blob can count.
    const auto st = query->state();
    for (const db::Field* f : query->fields()) {
        if (f->isBlob()) {
            if (f->modified())
                return true;
        } else if (st == db::DataSetState::Edit) {
            if (f->value().toString() != f->oldValue().toString())
                return true;
        } else if (st == db::DataSetState::Insert) {
            if (!f->isNull())
                return true;
        }
    }
    return false;
}

} // namespace korva::framework

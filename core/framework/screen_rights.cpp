/*
 * Reads the three screen rights in one query and turns them into flags that forbid when true,
 * returned as a struct or written into the caller's variables.
 */
#include "core/framework/screen_rights.h"
#include "platform/db/query.h"

namespace korva::framework {

ScreenRights readScreenRights()
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral(
        "SELECT COALESCE(korva.pkg_korva_get_no_insert(),0) NO_INSERT, "
        "COALESCE(korva.pkg_korva_get_no_update(),0) NO_UPDATE, "
        "COALESCE(korva.pkg_korva_get_no_delete(),0) NO_DELETE"));
    q.open();
    auto forbidden = [&](const char* name) {
        db::Field& f = q.fieldByName(QString::fromLatin1(name));
        return !f.isNull() && f.asFloat() == 1.0;
    };
    ScreenRights r;
    r.noInsert = forbidden("NO_INSERT");
    r.noUpdate = forbidden("NO_UPDATE");
    r.noDelete = forbidden("NO_DELETE");
    return r;
}

// The flags are written after the read has returned, so a read that throws leaves them as they
// were.
void readScreenRights(bool& noInsert, bool& noUpdate, bool& noDelete)
{
    const ScreenRights r = readScreenRights();
    noInsert = r.noInsert;
    noUpdate = r.noUpdate;
    noDelete = r.noDelete;
}

} // namespace korva::framework

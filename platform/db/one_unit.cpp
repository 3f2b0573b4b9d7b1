#include "platform/db/one_unit.h"

#include "platform/db/database.h"

namespace korva::db {

void runAsOneUnit(Database& db, const std::function<void()>& fn)
{
    if (db.inTransaction()) {
        Savepoint sp(db);
        fn();
        sp.release();
        return;
    }
    db.startTransaction();
    try {
        fn();
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (...) {
            // the first failure is the one to report
        }
        throw;
    }
}

} // namespace korva::db

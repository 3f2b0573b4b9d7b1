#include "tests/support/test_db.h"

namespace korva::test {

void DbTest::SetUp()
{
    tdb = std::make_unique<TempDatabase>();
    dialogs = std::make_unique<ui::ScopedScriptedDialogs>();
    database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->afterConnect = [](db::Database& d) { d.exec(QStringLiteral("SET ROLE korva_user")); };
    database->open(tdb->appConninfo());
}

void DbTest::TearDown()
{
    database.reset();
    dialogs.reset();
    tdb.reset();
}

} // namespace korva::test

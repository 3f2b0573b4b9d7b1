/*
 * Gives each test its own cloned database and a connection whose role is enabled by a hook set
 * before open.
 */
#include "tests/support/test_db.h"

namespace korva::test {

void enableAppRole(db::Database& d)
{
    d.exec(QStringLiteral("SELECT korva.habilita_papel('KORVA_USER', :SENHA)"),
           {{QStringLiteral("SENHA"), db::Value(cluster().rolePassword)}});
}

void DbTest::SetUp()
{
    tdb = std::make_unique<TempDatabase>();
    dialogs = std::make_unique<ui::ScopedScriptedDialogs>();
    database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->afterConnect = [](db::Database& d) { enableAppRole(d); };
    database->open(tdb->appConninfo());
}

void DbTest::TearDown()
{
    // Teardown destroys the Database before the clone it connects to is dropped.
    database.reset();
    dialogs.reset();
    tdb.reset();
}

} // namespace korva::test

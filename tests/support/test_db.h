#pragma once
#include "tests/support/temp_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace korva::test {

// Enables the application role on a connection of the application login (the role's
// password is required by the database).
void enableAppRole(db::Database& d);

// Fixture: a fresh database, a Database "Data_Base" connected as korva_app with the
// application role enabled, and the scripted dialog service installed.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void admin(const QString& sql) const { tdb->admin(sql); }
    QString adminScalar(const QString& sql) const { return tdb->adminScalar(sql); }

    std::unique_ptr<TempDatabase> tdb;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<ui::ScopedScriptedDialogs> dialogs;
};

} // namespace korva::test

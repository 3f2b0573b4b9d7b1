#pragma once
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace korva::test {

// The private cluster started by scripts/test (KORVA_PGHOST, KORVA_PGPORT,
// KORVA_ADMIN_PASSWORD, KORVA_APP_PASSWORD, KORVA_ROLE_PASSWORD, KORVA_TEST_TEMPLATE).
struct Cluster {
    QString host, port, adminPassword, appPassword, rolePassword, templateDb;
};
const Cluster& cluster();

QString conninfo(const QString& dbname, const QString& user, const QString& password);

// A fresh database cloned from the template; dropped when destroyed.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    const QString& name() const { return name_; }
    QString appConninfo() const;     // as korva_app (password included: tests only)
    QString adminConninfo() const;   // as the superuser
    // Runs SQL as the superuser on this database (fixtures); throws on error.
    void admin(const QString& sql) const;
    // First column of the first row, as text ("" for null/no row), as the superuser.
    QString adminScalar(const QString& sql) const;

private:
    QString name_;
};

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
